// The error box: a small modal window of the widget layer's own with the
// error icon, the message word-wrapped in the system's message font and one
// OK button that has the keyboard focus. Enter, Space, Escape and the
// window's close command confirm it.
#pragma once

#include <string>

#include "TForm.h"

class TButton;
class TImage;
class TLabel;

class TErrorBox : public TForm {
public:
    TErrorBox(const std::string& caption, const std::string& text);
    static constexpr std::string_view ClassName = "TErrorBox";

    const std::string& Text() const { return text_; }
    TButton& OkButton() const { return *ok_; }

private:
    void ArrangeFor(const std::string& text);

    std::string text_;
    TImage* icon_ = nullptr;
    TLabel* message_ = nullptr;
    TButton* ok_ = nullptr;
};

// The error icon: a red disc with a white cross, on the box's face colour.
Image MakeErrorIcon(int size, std::uint32_t background);

// A push button in the system's look: clicks on a release over itself, and
// on Enter or Space while it has the keyboard focus.
#pragma once

#include <string>

#include "Graphics.h"
#include "TControl.h"

class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);
    static constexpr std::string_view ClassName = "TButton";

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    TFont Font;
    int TabOrder = -1;
    // Escape clicks the form's visible Cancel button.
    bool Cancel = false;

    bool Pressed() const { return pressed_; }
    void SetPressed(bool value);
    bool Focused() const { return focused_; }
    void SetFocused(bool value);
    // Font changes made after creation must be announced.
    void FontChanged();

    bool IsWindowed() const override { return true; }
    bool IsOpaque() const override { return true; }  // the face fills the whole rectangle
    void Paint(Surface& surface, const Rect& clip) override;

private:
    std::string caption_;
    bool pressed_ = false;
    bool focused_ = false;
};

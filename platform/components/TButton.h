// A push button in the system's look: clicks on a release over itself, and
// on Enter or Space while it has the keyboard focus. Its input rules are
// its own; the form hands it the press, the moves and keys.
#pragma once

#include <string>

#include "TControl.h"
#include "TFont.h"

class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);
    static constexpr std::string_view ClassName = "TButton";

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    int TabOrder() const override { return tabOrder_; }
    void SetTabOrder(int value);
    // Escape clicks the form's visible Cancel button.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value);
    // With ParentFont on, the button takes its form's font.
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);
    TFont Font;

    // Drawn pushed in; drawn with the focus dots.
    bool Pressed() const { return pressed_; }
    bool Focused() const { return focused_; }
    // Font changes made after creation must be announced.
    void FontChanged();

    bool IsWindowed() const override { return true; }
    bool IsOpaque() const override { return true; }  // the face fills the whole rectangle
    void Paint(Surface& surface, const Rect& clip) override;

    void MouseDown(int x, int y, bool doubleClick) override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y) override;
    bool KeyDown(Key key) override;
    void KeyUp(Key key) override;
    bool DialogKey(Key key) override;
    void FocusGained() override;
    void FocusLost() override;
    void CancelMode() override;

private:
    void SetPressed(bool value);
    void SetFocused(bool value);

    std::string caption_;
    int tabOrder_ = -1;
    bool cancel_ = false;
    bool parentFont_ = false;
    bool pressed_ = false;
    bool focused_ = false;
    bool spaceHeld_ = false;  // pressed by Space, which clicks when let go
};

inline constexpr PropertyEntry<TComponent> kButtonProperties[] = {
    PublishFont<&TButton::Font, &TButton::FontChanged>(),
    Publish<&TButton::SetCaption>("Caption", ValueKind::String),
    Publish<&TButton::SetTabOrder>("TabOrder", ValueKind::Count),
    Publish<&TButton::SetParentFont>("ParentFont", ValueKind::Boolean),
};
inline constexpr PublishedClass kButtonClass{TButton::ClassName, kButtonProperties, &kControlClass,
                                             &CreateComponent<TButton>};

// Push button state, its input rules and its drawing.
#include "TButton.h"

#include "ButtonFace.h"
#include "ComponentHost.h"

TButton::TButton(TComponent* AOwner) : TControl(AOwner) {
    // Written straight into the font, since a button under construction has no form yet and
    // nothing to repaint.
    Font.Color = colors::clBtnText;
}

void TButton::SetCaption(std::string value) {
    if (value == caption_) return;
    caption_ = std::move(value);
    Invalidate();
}

// Neither changes the face: the form reads them when keys are pressed.
void TButton::SetTabOrder(int value) { tabOrder_ = value; }
void TButton::SetCancel(bool value) { cancel_ = value; }

void TButton::SetParentFont(bool value) {
    if (value == parentFont_) return;
    parentFont_ = value;
    // Switching on copies the form's font at once. Without a parent only the flag is stored, and
    // switching off keeps the font last copied.
    if (parentFont_ && TakeParentFont(Font)) FontChanged();
}

void TButton::SetPressed(bool value) {
    if (value == pressed_) return;
    pressed_ = value;
    Invalidate();
}

void TButton::SetFocused(bool value) {
    if (value == focused_) return;
    focused_ = value;
    Invalidate();
}

void TButton::FontChanged() {
    Font.Changed();
    Invalidate();
}

void TButton::Paint(Surface& surface, const Rect& clip) {
    const DeviceScale& scale = Parent()->Scale();
    SystemSeam& system = ComponentHost::Required().Seam();
    DrawClassicButtonFace(surface, scale.ToDevice(BoundsRect()), scale.Line(), pressed_, focused_, caption_,
                          Font.Resolve(system, scale), Font.Color, clip);
}

// A push button treats the second press of a double-click as a press.
void TButton::MouseDown(int, int, bool) { SetPressed(true); }

// The click rule is the release's; the face only follows the pointer: up
// while the pointer is off the button, down again when it returns.
void TButton::MouseMove(int x, int y) { SetPressed(UnderPointer(x, y)); }

void TButton::MouseUp(int x, int y) {
    SetPressed(false);
    if (UnderPointer(x, y)) Click();
}

bool TButton::KeyDown(Key key) {
    switch (key) {
        case Key::Enter:
            Click();
            return true;
        case Key::Space:
            spaceHeld_ = true;
            SetPressed(true);
            return true;
        default:
            return false;
    }
}

void TButton::KeyUp(Key key) {
    if (key != Key::Space || !spaceHeld_) return;
    spaceHeld_ = false;
    // The mouse may have pulled the face up meanwhile: then no click.
    if (!pressed_) return;
    SetPressed(false);
    Click();
}

bool TButton::DialogKey(Key key) {
    if (key != Key::Escape || !cancel_ || !Visible()) return false;
    Click();
    return true;
}

void TButton::FocusGained() { SetFocused(true); }

// A button held down by Space comes up when the focus leaves it.
void TButton::FocusLost() {
    if (spaceHeld_) SetPressed(false);
    spaceHeld_ = false;
    SetFocused(false);
}

void TButton::CancelMode() {
    spaceHeld_ = false;
    SetPressed(false);
}

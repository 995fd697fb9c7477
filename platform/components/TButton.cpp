// Push button state and drawing; the form routes input to it.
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
    // Painting needs a parent for the scale and a running host, for Required() throws without one.
    // The bounds are logical pixels until ToDevice converts them.
    const DeviceScale& scale = Parent()->Scale();
    System& system = ComponentHost::Required().Seam();
    DrawClassicButtonFace(surface, scale.ToDevice(BoundsRect()), scale.Line(), pressed_, focused_, caption_,
                          Font.Resolve(system, scale), Font.Color, clip);
}

// The form's input: which control the pointer is over, the capture from press
// to release, and the keyboard focus.
#include "TForm.h"

#include <algorithm>

#include "ComponentHost.h"
#include "DoubleClick.h"
#include "TButton.h"
#include "TControl.h"

TControl* TForm::ControlAt(int x, int y) const {
    for (const bool windowed : {true, false}) {
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
            TControl* control = *it;
            if (control->IsWindowed() == windowed && control->Visible() && control->BoundsRect().Contains(x, y))
                return control;
        }
    }
    return nullptr;
}

void TForm::MouseDown(int x, int y, std::uint64_t timeMs) {
    captured_ = ControlAt(x, y);
    capturedByDoubleClick_ = false;
    // Each button is a window of its own; pictures and labels belong to the
    // form's window. Only two presses in the same window make a double-click.
    auto* button = dynamic_cast<TButton*>(captured_);
    const TComponent* window = button ? static_cast<TComponent*>(button) : this;
    ComponentHost* host = ComponentHost::Running();
    const bool doubleClick = host && host->DoubleClicks().Press(window, timeMs, x, y, host->Seam().DoubleClick());
    if (!captured_) return;
    if (button) {
        // A push button treats the second press of a double-click as a press.
        SetActiveControl(button);
        button->SetPressed(true);
        return;
    }
    if (doubleClick) {
        capturedByDoubleClick_ = true;
        captured_->DblClick();
    }
}

void TForm::MouseMove(int x, int y) {
    // The click rule is the release's; the face only follows the pointer.
    if (auto* button = dynamic_cast<TButton*>(captured_))
        button->SetPressed(button->Visible() && button->BoundsRect().Contains(x, y));
}

void TForm::MouseUp(int x, int y) {
    TControl* target = captured_;
    captured_ = nullptr;
    if (!target) return;
    // The rectangle as it is now: a control that moved since the press counts
    // only if the pointer lies inside its new place.
    const bool inside = target->Visible() && target->BoundsRect().Contains(x, y);
    if (auto* button = dynamic_cast<TButton*>(target)) {
        button->SetPressed(false);
        if (inside) button->Click();
        return;
    }
    if (inside && !capturedByDoubleClick_) target->Click();
}

void TForm::CancelCapture() {
    if (auto* button = dynamic_cast<TButton*>(captured_)) button->SetPressed(false);
    captured_ = nullptr;
    if (spaceHeld_ && activeControl_) activeControl_->SetPressed(false);
    spaceHeld_ = false;
}

void TForm::KeyDown(Key key, bool shift) {
    switch (key) {
        case Key::Tab:
            FocusNext(shift);
            break;
        case Key::Enter:
            if (activeControl_ && activeControl_->Visible()) activeControl_->Click();
            break;
        case Key::Space:
            if (activeControl_ && activeControl_->Visible()) {
                spaceHeld_ = true;
                activeControl_->SetPressed(true);
            }
            break;
        case Key::Escape:
            PressCancelButton();
            break;
        case Key::Other:
            break;
    }
}

void TForm::PressCancelButton() {
    for (TControl* control : controls_)
        if (auto* button = dynamic_cast<TButton*>(control); button && button->Cancel() && button->Visible()) {
            button->Click();
            return;
        }
}

void TForm::KeyUp(Key key) {
    if (key != Key::Space || !spaceHeld_) return;
    spaceHeld_ = false;
    if (activeControl_ && activeControl_->Pressed()) {
        activeControl_->SetPressed(false);
        activeControl_->Click();
    }
}

void TForm::SetActiveControl(TButton* control) {
    if (control == activeControl_) return;
    if (activeControl_) {
        // A button held down by Space comes up when the focus leaves it.
        if (spaceHeld_) activeControl_->SetPressed(false);
        activeControl_->SetFocused(false);
    }
    spaceHeld_ = false;
    activeControl_ = control;
    if (activeControl_) activeControl_->SetFocused(true);
}

std::vector<TButton*> TForm::TabOrderedButtons() const {
    std::vector<TButton*> buttons;
    for (TControl* control : controls_)
        if (auto* button = dynamic_cast<TButton*>(control); button && button->Visible()) buttons.push_back(button);
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const TButton* a, const TButton* b) { return a->TabOrder() < b->TabOrder(); });
    return buttons;
}

void TForm::FocusFirst() {
    const auto buttons = TabOrderedButtons();
    if (!buttons.empty()) SetActiveControl(buttons.front());
}

void TForm::FocusNext(bool backwards) {
    const auto buttons = TabOrderedButtons();
    if (buttons.empty()) return;
    const auto current = std::find(buttons.begin(), buttons.end(), activeControl_);
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    std::ptrdiff_t index = current == buttons.end() ? (backwards ? 0 : -1) : current - buttons.begin();
    index = (index + (backwards ? count - 1 : 1)) % count;
    SetActiveControl(buttons[static_cast<std::size_t>(index)]);
}

// The form's input: which control the pointer is over, the capture from press
// to release, and the keyboard focus.
#include "TForm.h"

#include <algorithm>

#include "ComponentHost.h"
#include "DoubleClick.h"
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
    // Each button is a window of its own; pictures and labels belong to the
    // form's window. Only two presses in the same window make a double-click.
    const TComponent* window = captured_ && captured_->IsWindowed() ? static_cast<TComponent*>(captured_) : this;
    ComponentHost* host = ComponentHost::Running();
    const bool doubleClick = host && host->DoubleClicks().Press(window, timeMs, x, y, host->Seam().DoubleClick());
    if (!captured_) return;
    // A press on a control that is a window of its own gives it the focus.
    if (captured_->IsWindowed()) SetActiveControl(captured_);
    captured_->MouseDown(x, y, doubleClick);
}

void TForm::MouseMove(int x, int y) {
    if (captured_) captured_->MouseMove(x, y);
}

void TForm::MouseUp(int x, int y) {
    // The capture ends before the control acts, so that a handler that fails
    // or opens a modal loop finds nothing held.
    TControl* target = captured_;
    captured_ = nullptr;
    if (target) target->MouseUp(x, y);
}

void TForm::CancelCapture() {
    TControl* captured = captured_;
    captured_ = nullptr;
    if (captured) captured->CancelMode();
    if (activeControl_) activeControl_->CancelMode();
}

void TForm::KeyDown(Key key, bool shift) {
    if (key == Key::Tab) {
        FocusNext(shift);
        return;
    }
    if (activeControl_ && activeControl_->Visible() && activeControl_->KeyDown(key)) return;
    for (TControl* control : controls_)
        if (control->Visible() && control->DialogKey(key)) return;
}

void TForm::KeyUp(Key key) {
    if (activeControl_) activeControl_->KeyUp(key);
}

void TForm::SetActiveControl(TControl* control) {
    if (control == activeControl_) return;
    if (activeControl_) activeControl_->FocusLost();
    activeControl_ = control;
    if (activeControl_) activeControl_->FocusGained();
}

std::vector<TControl*> TForm::TabOrderedControls() const {
    std::vector<TControl*> controls;
    for (TControl* control : controls_)
        if (control->IsWindowed() && control->Visible()) controls.push_back(control);
    std::stable_sort(controls.begin(), controls.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return controls;
}

void TForm::FocusFirst() {
    const auto controls = TabOrderedControls();
    if (!controls.empty()) SetActiveControl(controls.front());
}

void TForm::FocusNext(bool backwards) {
    const auto controls = TabOrderedControls();
    if (controls.empty()) return;
    const auto current = std::find(controls.begin(), controls.end(), activeControl_);
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    std::ptrdiff_t index = current == controls.end() ? (backwards ? 0 : -1) : current - controls.begin();
    index = (index + (backwards ? count - 1 : 1)) % count;
    SetActiveControl(controls[static_cast<std::size_t>(index)]);
}

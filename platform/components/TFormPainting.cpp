// The form's repaint: the areas marked since the last one, painted in stacking
// order into the window's pixels and handed to the system.
#include "TForm.h"

#include <exception>
#include <utility>

#include "TControl.h"

void TForm::InvalidateMoves() {
    for (TControl* control : moved_) {
        if (!control->MovePending()) continue;
        control->MoveRepainted();
        InvalidateRect(control->PaintedBounds());
        if (control->Visible()) InvalidateRect(control->BoundsRect());
    }
    moved_.clear();
}

void TForm::InvalidateRect(const Rect& area) { dirty_.Mark(Intersect(area, ClientRect())); }

bool TForm::CoveredAbove(std::size_t index, const Rect& deviceArea) const {
    // Buttons lie above every label and picture; among those, later ones
    // lie above earlier ones. Decided in device pixels, where a control
    // paints exactly the pixels its mapped edges enclose.
    const bool windowed = index < controls_.size() && controls_[index]->IsWindowed();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const TControl* control = controls_[i];
        const bool above = index >= controls_.size() ||
                           (control->IsWindowed() ? (!windowed || i > index) : (!windowed && i > index));
        if (above && control->Visible() && control->IsOpaque() &&
            Intersect(scale_.ToDevice(control->BoundsRect()), deviceArea) == deviceArea)
            return true;
    }
    return false;
}

void TForm::Repaint() {
    if (paintFailure_) std::rethrow_exception(std::exchange(paintFailure_, nullptr));
    InvalidateMoves();
    if (dirty_.Empty() || !handle_) return;
    struct ClearOnExit {
        DirtyAreas& areas;
        ~ClearOnExit() { areas.Clear(); }
    } clear{dirty_};
    deviceAreas_.clear();
    std::exception_ptr failure;
    for (const Rect& marked : dirty_.Areas()) {
        // Widened to whole device pixels: a pixel that a logical area only
        // touches is painted and presented as a whole, so nothing moving
        // leaves a sliver of itself behind at a fractional scale.
        const Rect area = Intersect(scale_.Cover(marked), surface_.Bounds());
        if (area.IsEmpty()) continue;
        deviceAreas_.push_back(area);
        // What an opaque control above covers wholly is not painted at all.
        if (!CoveredAbove(controls_.size(), area)) surface_.Fill(area, color_, area);
        // Labels and pictures in creation order, then the buttons above them.
        for (const bool windowed : {false, true}) {
            for (std::size_t i = 0; i < controls_.size(); ++i) {
                TControl* control = controls_[i];
                if (!control->Visible() || control->IsWindowed() != windowed) continue;
                const Rect clip = Intersect(area, scale_.ToDevice(control->BoundsRect()));
                if (clip.IsEmpty() || CoveredAbove(i, clip)) continue;
                // A control that fails to paint (its font cannot be had, say)
                // does not leave the rest of the window unpainted: the first
                // failure is reported once everything else is shown.
                try {
                    control->Paint(surface_, clip);
                } catch (...) {
                    if (!failure) failure = std::current_exception();
                }
            }
        }
    }
    if (!deviceAreas_.empty()) Seam().Present(handle_, surface_, deviceAreas_);
    if (failure) std::rethrow_exception(failure);
}

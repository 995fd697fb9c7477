// Placement and visibility of controls, with repaint bookkeeping.
#include "TControl.h"

#include "TFont.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(ControlParent* parent) {
    if (parent_ == parent) return;
    if (parent_) {
        Invalidate();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->InsertControl(this);
        Invalidate();
    }
}

void TControl::MoveTo(const Rect& bounds) {
    if (bounds == bounds_) return;  // the same place changes nothing and repaints nothing
    // Left and Top are set one at a time; of the places in between only the
    // first and the last matter for the repaint, which the form works out.
    if (parent_ && visible_ && !movePending_) {
        movePending_ = true;
        paintedBounds_ = bounds_;
        parent_->ControlMoved(this);
    }
    bounds_ = bounds;
}

void TControl::SetLeft(int value) { MoveTo(Rect::FromSize(value, Top(), Width(), Height())); }
void TControl::SetTop(int value) { MoveTo(Rect::FromSize(Left(), value, Width(), Height())); }
void TControl::SetWidth(int value) { MoveTo(Rect::FromSize(Left(), Top(), value < 0 ? 0 : value, Height())); }
void TControl::SetHeight(int value) { MoveTo(Rect::FromSize(Left(), Top(), Width(), value < 0 ? 0 : value)); }

void TControl::SetBounds(int left, int top, int width, int height) {
    MoveTo(Rect::FromSize(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height));
}

void TControl::SetVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    // Shown or hidden, the rectangle must be redrawn either way.
    if (parent_) parent_->InvalidateRect(bounds_);
    if (!visible_ && parent_) parent_->ControlHidden(this);
}

void TControl::SetAlign(TAlign value) {
    if (value == align_) return;
    align_ = value;
    if (parent_) parent_->Realign();
}

void TControl::Invalidate() {
    if (parent_ && visible_) parent_->InvalidateRect(bounds_);
}

bool TControl::TakeParentFont(TFont& font) const {
    if (!parent_) return false;
    font = parent_->FontForControls();
    return true;
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// A label or picture clicks on the release over itself and answers the
// second press of a double-click at once; that press's release is no click.
void TControl::MouseDown(int, int, bool doubleClick) {
    pressedForDoubleClick_ = doubleClick;
    if (doubleClick) DblClick();
}

void TControl::MouseMove(int, int) {}

void TControl::MouseUp(int x, int y) {
    if (UnderPointer(x, y) && !pressedForDoubleClick_) Click();
}

// Labels and pictures take no keys and never the focus.
bool TControl::KeyDown(Key) { return false; }
void TControl::KeyUp(Key) {}
bool TControl::DialogKey(Key) { return false; }
void TControl::FocusGained() {}
void TControl::FocusLost() {}
void TControl::CancelMode() {}

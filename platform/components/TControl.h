// A visible component of a form: a rectangle in client pixels that can be
// shown, hidden and moved. Every change marks the areas it touches for the
// next repaint; nothing is painted from a setter.
#pragma once

#include "ControlParent.h"
#include "Geometry.h"
#include "NamedValue.h"
#include "Published.h"
#include "System.h"
#include "TComponent.h"

class Surface;
class TFont;

enum class TAlign { alNone, alClient };
inline constexpr NamedValue kAlignNames[] = {{"alNone", static_cast<int>(TAlign::alNone)},
                                             {"alClient", static_cast<int>(TAlign::alClient)}};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    Rect BoundsRect() const { return bounds_; }
    bool Visible() const { return visible_; }
    TAlign Align() const { return align_; }

    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetBounds(int left, int top, int width, int height);
    void SetVisible(bool value);
    void SetAlign(TAlign value);

    // The form that shows this control; set once when the form adopts it.
    ControlParent* Parent() const { return parent_; }
    void SetParent(ControlParent* parent);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // Push buttons are windows of their own: above every label and picture,
    // and able to take the keyboard focus.
    virtual bool IsWindowed() const { return false; }
    // Draws the control into `surface`, cut to `clip` (already inside the
    // control's rectangle).
    virtual void Paint(Surface& surface, const Rect& clip) = 0;
    // True when painting sets every pixel of the rectangle, so that nothing
    // beneath it needs painting.
    virtual bool IsOpaque() const { return false; }

    // Where the control stood when it was last painted, if it has moved since.
    bool MovePending() const { return movePending_; }
    Rect PaintedBounds() const { return paintedBounds_; }
    void MoveRepainted() { movePending_ = false; }

    virtual void Click();
    virtual void DblClick();

    // Input, in logical client pixels. The form finds the control under the
    // pointer or with the focus and hands the event on; it keeps the capture
    // (the pressed control gets the moves and the release, wherever they
    // are) and the focus. What the input means is the control's.
    // A press on the control; `doubleClick` when it is the second of two in
    // the same window (DoubleClick.h).
    virtual void MouseDown(int x, int y, bool doubleClick);
    // The pointer moved while the control holds the capture.
    virtual void MouseMove(int x, int y);
    // The release that ends the capture, over the control or anywhere else.
    virtual void MouseUp(int x, int y);
    // A key for the control with the focus; true when the control took it.
    virtual bool KeyDown(Key key);
    virtual void KeyUp(Key key);
    // A key the focused control did not take, offered to each visible
    // control in creation order until one takes it (Escape and Cancel).
    virtual bool DialogKey(Key key);
    // The keyboard focus: controls that are windows of their own take it,
    // in the order of their TabOrder.
    virtual int TabOrder() const { return 0; }
    virtual void FocusGained();
    virtual void FocusLost();
    // Whatever is held down, by the mouse or by a key, comes up without a
    // click: the window lost the focus, the control was hidden, or a modal
    // loop begins.
    virtual void CancelMode();

protected:
    // Marks the control's whole rectangle for the next repaint.
    void Invalidate();
    // Copies the form's font into `font` (ParentFont); false without a form.
    bool TakeParentFont(TFont& font) const;
    // Whether a release at x, y counts as over the control: the rectangle as
    // it is now, so a control that moved since the press counts only if the
    // pointer lies inside its new place, and a hidden one never.
    bool UnderPointer(int x, int y) const { return visible_ && bounds_.Contains(x, y); }

private:
    void MoveTo(const Rect& bounds);

    Rect bounds_;
    Rect paintedBounds_;
    bool movePending_ = false;
    bool visible_ = true;
    bool pressedForDoubleClick_ = false;  // the release of a double-click's press is no click
    TAlign align_ = TAlign::alNone;
    ControlParent* parent_ = nullptr;
};

// The stored properties every control has.
inline constexpr PropertyEntry<TComponent> kControlProperties[] = {
    Publish<&TControl::SetLeft>("Left", ValueKind::Coordinate),
    Publish<&TControl::SetTop>("Top", ValueKind::Coordinate),
    Publish<&TControl::SetWidth>("Width", ValueKind::Extent),
    Publish<&TControl::SetHeight>("Height", ValueKind::Extent),
    Publish<&TControl::SetVisible>("Visible", ValueKind::Boolean),
    Publish<&TControl::SetAlign>("Align", kAlignNames),
    Publish<&TControl::OnClick>("OnClick", ValueKind::Handler),
    Publish<&TControl::OnDblClick>("OnDblClick", ValueKind::Handler),
};
inline constexpr PublishedClass kControlClass{"TControl", kControlProperties};

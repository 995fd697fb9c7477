// A visible component of a form: a rectangle in client pixels that can be
// shown, hidden and moved. Every change marks the areas it touches for the
// next repaint; nothing is painted from a setter.
#pragma once

#include "Geometry.h"
#include "TComponent.h"

class Surface;
class TForm;

enum class TAlign { alNone, alClient };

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
    TForm* Parent() const { return parent_; }
    void SetParent(TForm* form);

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

protected:
    // Marks the control's whole rectangle for the next repaint.
    void Invalidate();

private:
    void MoveTo(const Rect& bounds);

    Rect bounds_;
    Rect paintedBounds_;
    bool movePending_ = false;
    bool visible_ = true;
    TAlign align_ = TAlign::alNone;
    TForm* parent_ = nullptr;
};

// What a control asks of the form that shows it: to be listed, to have its
// areas repainted, to hear of its moves and hiding, and the colour and font
// that a control with ParentColor or ParentFont takes, and the device scale
// it paints at, with its pictures scaled once for it.
#pragma once

#include "Colors.h"
#include "DeviceScale.h"
#include "Geometry.h"
#include "TPicture.h"

class TControl;
class TFont;

class ControlParent {
public:
    virtual void InsertControl(TControl* control) = 0;
    virtual void RemoveControl(TControl* control) = 0;
    virtual void ControlHidden(TControl* control) = 0;
    virtual void ControlMoved(TControl* control) = 0;
    virtual void Realign() = 0;
    virtual void InvalidateRect(const Rect& area) = 0;
    virtual TColor Color() const = 0;
    virtual const TFont& FontForControls() const = 0;
    virtual const DeviceScale& Scale() const = 0;
    // `picture` shown `shown` logical pixels large at the device scale,
    // scaled once and kept (ScaledPictures.h); the picture itself at 1.
    virtual const Image& ScaledPicture(const TPicture& picture, Size shown) = 0;

protected:
    ~ControlParent() = default;
};

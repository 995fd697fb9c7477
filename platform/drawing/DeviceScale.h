// A window's device scale: how many device pixels one logical pixel is (1,
// 1.25, 1.5, 2, ...). The widget layer lives in logical pixels; this is the
// one place that maps them to the device pixels a window paints and reports.
#pragma once

#include "Geometry.h"

class DeviceScale {
public:
    static constexpr double kSmallest = 0.25;
    static constexpr double kLargest = 8.0;

    constexpr DeviceScale() = default;
    // Held to kSmallest..kLargest; anything not a number is taken as 1.
    explicit DeviceScale(double factor);

    double Factor() const { return factor_; }
    bool IsOne() const { return factor_ == 1.0; }
    bool IsWhole() const;
    bool operator==(const DeviceScale&) const = default;

    // A one-pixel line: round(s) device pixels, at least one.
    int Line() const;
    // The device coordinate of a logical edge, round(v * s). Edges, not
    // sizes, are mapped, so that rectangles which touch in logical pixels
    // touch in device pixels too, at every scale.
    int Edge(int logical) const;
    // A logical length from 0: the client's size in device pixels.
    int Length(int logical) const { return Edge(logical); }
    // A rectangle with each edge mapped: where a control paints.
    Rect ToDevice(const Rect& logical) const;
    // Every device pixel that the logical rectangle touches, even in part:
    // the area a repaint of it must redraw and present.
    Rect Cover(const Rect& logical) const;
    // The logical pixel whose device span holds device pixel `device`: the
    // same boundaries as Edge, so a hit and a painted pixel always agree.
    int ToLogical(int device) const;
    // The fewest logical pixels whose device length covers `device` pixels.
    int LogicalLength(int device) const;

private:
    double factor_ = 1.0;
};

// The device scale a window opens at: the largest of `desired` and the
// steps below it (1.75, 1.5, 1.25, 1) at which its client of `clientWidth`
// x `clientHeight` logical pixels, with `frameWidth` x `frameHeight` device
// pixels of window frame around it, fits the work area (the screen less
// its panels, in device pixels). Never below 1 on that account: a window
// too large even at 1 keeps 1 (a desired scale below 1 is kept as it is).
// An empty work area (none known) keeps `desired`.
double FitScale(double desired, int clientWidth, int clientHeight, int frameWidth, int frameHeight, int workWidth,
                int workHeight);

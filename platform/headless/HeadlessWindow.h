// What the headless seam records of one window it was asked to open.
#pragma once

#include "System.h"

struct HeadlessWindow {
    WindowHandle handle = 0;
    WindowSettings settings;  // its icon pointer is not kept valid
    double scale = 1.0;       // its device scale
    int deviceWidth = 0;      // its client in device pixels
    int deviceHeight = 0;
    bool shown = false;
    bool disposed = false;
    int outerLeft = -1;
    int outerTop = -1;
    int placings = 0;  // how often it was placed
};

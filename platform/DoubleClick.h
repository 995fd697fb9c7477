// The double-click rule: a press is the second press of a double-click when
// it comes in the same window as the press before, within the system's time
// and distance. A double-click starts the count afresh, so of four quick
// presses the second and the fourth are double-clicks.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "System.h"

class DoubleClickTracker {
public:
    // `window` only identifies the window (a button, or a form's own
    // window); it is compared, never followed.
    bool Press(const void* window, std::uint64_t timeMs, int x, int y, const DoubleClickRule& rule) {
        const bool doubleClick = armed_ && window == window_ && timeMs >= timeMs_ &&
                                 timeMs - timeMs_ <= rule.timeMs && std::abs(x - x_) <= rule.width / 2 &&
                                 std::abs(y - y_) <= rule.height / 2;
        armed_ = !doubleClick;
        window_ = window;
        timeMs_ = timeMs;
        x_ = x;
        y_ = y;
        return doubleClick;
    }

private:
    bool armed_ = false;
    const void* window_ = nullptr;
    std::uint64_t timeMs_ = 0;
    int x_ = 0;
    int y_ = 0;
};

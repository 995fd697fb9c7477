// The program's timers inside the system's own modal loops (a title-bar
// drag, the window menu, the system's message box): our loop stands still
// meanwhile, so a system timer at the next deadline runs the due timers
// through the widget layer's hook.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "System.h"

class ModalLoopTimer {
public:
    // The timer's messages go to `window` as WM_TIMER with kTimerId.
    static constexpr UINT_PTR kTimerId = 1;
    // `now` is the seam's clock, on which the hook's deadlines are.
    explicit ModalLoopTimer(std::function<std::uint64_t()> now) : now_(std::move(now)) {}

    void SetWindow(HWND window) { window_ = window; }
    void SetHook(TimerHook hook) { hook_ = std::move(hook); }

    // A modal loop of the system begins: the due timers run now, and the
    // system timer is armed at the next deadline.
    void Enter();
    void Leave();
    // The system timer's message came.
    void Fire();

private:
    std::function<std::uint64_t()> now_;
    HWND window_ = nullptr;
    TimerHook hook_;
    int loops_ = 0;
    bool quitPosted_ = false;
};

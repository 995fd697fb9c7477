// The system timer that keeps the program's timers ticking in modal loops.
#include "Win32ModalTimer.h"

#include <algorithm>
#include <climits>

void ModalLoopTimer::Enter() {
    ++loops_;
    Fire();
}

void ModalLoopTimer::Leave() {
    if (loops_ > 0) --loops_;
    if (loops_ == 0) KillTimer(window_, kTimerId);
}

void ModalLoopTimer::Fire() {
    KillTimer(window_, kTimerId);
    if (loops_ == 0 || !hook_) return;
    const TimerHookResult result = hook_();
    if (result.quit) {
        // The program is to end: the system's modal loops end on the
        // quit message, and our loop takes it after them.
        if (!quitPosted_) PostQuitMessage(0);
        quitPosted_ = true;
        return;
    }
    if (!result.nextDeadlineMs || loops_ == 0) return;
    const std::uint64_t now = now_();
    const std::uint64_t wait = *result.nextDeadlineMs > now ? *result.nextDeadlineMs - now : 0;
    SetTimer(window_, kTimerId, static_cast<UINT>(std::clamp<std::uint64_t>(wait, USER_TIMER_MINIMUM, INT_MAX)),
             nullptr);
}

// Drives the application's loop through the headless seam's virtual time:
// to a point of it, or through the real Run() to the end. A loop that keeps
// waiting with nothing to do throws WatchdogExpired instead of hanging.
#pragma once

#include <cstdint>

#include "HeadlessSeam.h"
#include "WatchdogExpired.h"

class TApplication;

// Runs the loop until virtual time `untilMs` has come and nothing is left to
// do, or until the loop ends.
void RunUntil(TApplication& application, HeadlessSeam& system, std::uint64_t untilMs);
inline void RunFor(TApplication& application, HeadlessSeam& system, std::uint64_t ms) {
    RunUntil(application, system, system.NowMs() + ms);
}
// Runs the real Run() loop; fails with WatchdogExpired if it has not ended
// by virtual time `watchdogMs`.
void RunToEnd(TApplication& application, HeadlessSeam& system, std::uint64_t watchdogMs);

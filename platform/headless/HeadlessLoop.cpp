// The application's loop run to a point of virtual time, or to its end, with
// the headless seam's watchdog turned into a failure.
#include "HeadlessLoop.h"

#include "TApplication.h"

void RunUntil(TApplication& application, HeadlessSeam& system, std::uint64_t untilMs) {
    system.SetHorizon(untilMs);
    while (!application.Terminated()) {
        // What falls due exactly at the horizon is still delivered: stop only
        // when a step at the horizon found nothing to do.
        const bool atHorizon = system.NowMs() >= untilMs;
        if (!application.HandleMessage() && atHorizon) break;
    }
    if (system.WatchdogFired()) throw WatchdogExpired("the loop kept waiting with nothing to do");
}

void RunToEnd(TApplication& application, HeadlessSeam& system, std::uint64_t watchdogMs) {
    system.SetHorizon(watchdogMs);
    application.Run();
    if (system.WatchdogFired()) throw WatchdogExpired("the loop had not ended by the watchdog's time");
}

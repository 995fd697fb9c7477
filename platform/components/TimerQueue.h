// The running timers of the program, on the system's monotonic clock. The
// loop asks it for the next deadline to sleep until, and for a due timer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class TTimer;

class TimerQueue {
public:
    TimerQueue() { running_.reserve(8); }

    void Start(TTimer& timer, std::uint64_t now);
    void Stop(TTimer& timer);

    std::optional<std::uint64_t> NextDeadline() const;
    // The running timer whose deadline passed first, if any.
    TTimer* Due(std::uint64_t now) const;
    // Sets the next deadline of a timer about to tick. A late loop gets one
    // tick, not a burst: a deadline already passed moves a period past now.
    void Rearm(TTimer& timer, std::uint64_t now);

private:
    std::vector<TTimer*> running_;
};

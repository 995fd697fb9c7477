// Deadline bookkeeping of the running timers.
#include "TimerQueue.h"

#include <algorithm>
#include <limits>

#include "TTimer.h"

namespace {
// A deadline past the end of the clock is never reached, rather than
// wrapped round to the past.
std::uint64_t DeadlineAfter(std::uint64_t now, std::uint32_t interval) {
    const std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
    // Compared by subtraction because now + interval could wrap; last - interval cannot, as the
    // interval has only 32 bits.
    return now > last - interval ? last : now + interval;
}
}  // namespace

void TimerQueue::Start(TTimer& timer, std::uint64_t now) {
    timer.deadline_ = DeadlineAfter(now, timer.interval_);
    // Starting a running timer again only moves its deadline, so it stays listed once.
    if (timer.running_) return;
    timer.running_ = true;
    running_.push_back(&timer);
}

void TimerQueue::Stop(TTimer& timer) {
    if (!timer.running_) return;
    timer.running_ = false;
    running_.erase(std::remove(running_.begin(), running_.end(), &timer), running_.end());
}

std::optional<std::uint64_t> TimerQueue::NextDeadline() const {
    std::optional<std::uint64_t> next;
    for (const TTimer* timer : running_)
        if (!next || timer->deadline_ < *next) next = timer->deadline_;
    return next;
}

// On equal deadlines the strict comparison keeps the timer listed first. Nothing is changed here,
// so the same timer stays due until it is rearmed, restarted or stopped.
TTimer* TimerQueue::Due(std::uint64_t now) const {
    TTimer* due = nullptr;
    for (TTimer* timer : running_)
        if (timer->deadline_ <= now && (!due || timer->deadline_ < due->deadline_)) due = timer;
    return due;
}

void TimerQueue::Rearm(TTimer& timer, std::uint64_t now) {
    // Counted from the old deadline so that late ticks do not drift: interval 100, deadline 1000,
    // now 1030 gives 1100.
    timer.deadline_ = DeadlineAfter(timer.deadline_, timer.interval_);
    // Missed ticks are dropped: at now 1250 that 1100 has passed, so the next is 1350.
    if (timer.deadline_ <= now) timer.deadline_ = DeadlineAfter(now, timer.interval_);
}

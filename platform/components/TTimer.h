// A periodic timer component. Ticks are messages of the running loop; a timer
// runs while it is enabled, has an interval and has a tick handler.
#pragma once

#include <cstdint>

#include "Published.h"
#include "TComponent.h"

class TimerQueue;

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    static constexpr std::string_view ClassName = "TTimer";

    bool Enabled() const { return enabled_; }
    // Switching on a running timer keeps its period; switching on a stopped
    // one starts a fresh period now.
    void SetEnabled(bool value);
    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t milliseconds);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);

    // The loop's side.
    bool Running() const { return running_; }
    std::uint64_t Deadline() const { return deadline_; }
    void Tick();

private:
    friend class TimerQueue;
    void Update();

    bool enabled_ = true;
    std::uint32_t interval_ = 1000;
    TNotifyEvent onTimer_;
    bool running_ = false;
    std::uint64_t deadline_ = 0;
};

// Any interval up to int's end: the queue stops deadlines at the end of the
// clock instead of letting them wrap.
inline constexpr PropertyEntry<TComponent> kTimerProperties[] = {
    Publish<&TTimer::SetEnabled>("Enabled", ValueKind::Boolean),
    Publish<&TTimer::SetInterval>("Interval", ValueKind::Count),
    Publish<&TTimer::SetOnTimer>("OnTimer", ValueKind::Handler),
};
inline constexpr PublishedClass kTimerClass{TTimer::ClassName, kTimerProperties, nullptr, &CreateComponent<TTimer>};

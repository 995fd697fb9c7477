// The timer component's switches; the application's queue does the timing.
#include "TTimer.h"

#include "ComponentHost.h"
#include "Exception.h"
#include "TimerQueue.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
    if (ComponentHost* host = ComponentHost::Running(); running_ && host) host->Timers().Stop(*this);
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    Update();
}

void TTimer::SetInterval(std::uint32_t milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    Update();
}

void TTimer::Update() {
    // Any change of setting restarts the timer's period, as a system timer
    // that is killed and set again would.
    const bool shouldRun = enabled_ && interval_ != 0 && onTimer_;
    ComponentHost* host = ComponentHost::Running();
    if (!host) {
        // Without the application's loop there is no one to grant a timer.
        if (shouldRun) throw Exception("Nicht genügend Timer verfügbar");
        return;
    }
    TimerQueue& queue = host->Timers();
    queue.Stop(*this);
    if (shouldRun) queue.Start(*this, host->Seam().NowMs());
}

void TTimer::Tick() {
    if (onTimer_) onTimer_(this);
}

// The tests' seam: scripted input in a queue by virtual time, and the wait
// that moves the time on to the next thing due.
#include "HeadlessSeam.h"

#include <algorithm>

#include "DeviceScale.h"

namespace {
// A loop that waits this often in a row without time moving and without
// anything to deliver is stuck.
constexpr int kIdleWaitLimit = 1000;
}  // namespace

void HeadlessSeam::Enqueue(Scheduled item) {
    // Stable by time: what is scheduled for the same moment keeps its order.
    const auto at = std::upper_bound(queue_.begin(), queue_.end(), item.atMs,
                                     [](std::uint64_t ms, const Scheduled& queued) { return ms < queued.atMs; });
    queue_.insert(at, std::move(item));
}

void HeadlessSeam::Schedule(std::uint64_t atMs, const SystemEvent& event) {
    Scheduled item;
    item.atMs = std::max(atMs, now_);
    item.event = event;
    Enqueue(std::move(item));
}

void HeadlessSeam::At(std::uint64_t atMs, std::function<void()> action) {
    Scheduled item;
    item.atMs = std::max(atMs, now_);
    item.action = std::move(action);
    Enqueue(std::move(item));
}

bool HeadlessSeam::PollEvent(SystemEvent& event) {
    while (!queue_.empty() && queue_.front().atMs <= now_) {
        Scheduled item = std::move(queue_.front());
        queue_.pop_front();
        idleWaits_ = 0;
        if (item.action) {
            item.action();
            continue;
        }
        event = item.event;
        event.timeMs = now_;
        // Unnamed input goes where the system would send it.
        using E = SystemEvent;
        if (event.window == 0 && !event.Is<E::Quit>()) {
            const bool focusBound = event.Is<E::KeyDown>() || event.Is<E::KeyUp>() || event.Is<E::FocusLost>();
            event.window = focusBound ? focused_ : MainHandle();
        }
        if (event.Is<E::FocusLost>() && focused_ == event.window) focused_ = 0;
        return true;
    }
    return false;
}

bool HeadlessSeam::WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) {
    if (PollEvent(event)) return true;
    std::uint64_t until = horizon_;
    if (deadlineMs) until = std::min(until, *deadlineMs);
    if (!queue_.empty()) until = std::min(until, queue_.front().atMs);
    if (until > now_) {
        now_ = until;
        idleWaits_ = 0;
        return PollEvent(event);
    }
    if (++idleWaits_ > kIdleWaitLimit || watchdogFired_) {
        // End every loop, modal ones included; the test is told afterwards.
        watchdogFired_ = true;
        event = SystemEvent{0, now_, SystemEvent::Quit{}};
        return true;
    }
    return false;
}

void HeadlessSeam::Push(SystemEvent::What what, WindowHandle target) { Push(SystemEvent{target, 0, what}); }

void HeadlessSeam::Press(int x, int y, WindowHandle target) { Push(SystemEvent::MouseDown{x, y}, target); }

void HeadlessSeam::Release(int x, int y, WindowHandle target) { Push(SystemEvent::MouseUp{x, y}, target); }

void HeadlessSeam::Move(int x, int y, WindowHandle target) { Push(SystemEvent::MouseMove{x, y}, target); }

void HeadlessSeam::LoseFocus(WindowHandle target) { Push(SystemEvent::FocusLost{}, target); }

void HeadlessSeam::Keystroke(Key key, bool shift) {
    Push(SystemEvent::KeyDown{key, shift});
    Push(SystemEvent::KeyUp{key});
}

void HeadlessSeam::KeystrokeFirst(Key key) {
    Scheduled down;
    down.atMs = now_;
    down.event.what = SystemEvent::KeyDown{key};
    Scheduled up = down;
    up.event.what = SystemEvent::KeyUp{key};
    queue_.push_front(std::move(up));
    queue_.push_front(std::move(down));
}

void HeadlessSeam::ChangeScale(double newScale, WindowHandle target) {
    HeadlessWindow* record = FindMutable(target ? target : MainHandle());
    if (!record) return;
    const DeviceScale old(record->scale);
    const DeviceScale changed(newScale);
    record->scale = changed.Factor();
    record->deviceWidth = changed.Length(old.LogicalLength(record->deviceWidth));
    record->deviceHeight = changed.Length(old.LogicalLength(record->deviceHeight));
    Push(SystemEvent::ScaleChanged{record->scale, record->deviceWidth, record->deviceHeight}, record->handle);
}

void HeadlessSeam::RequestClose(WindowHandle target) { Push(SystemEvent::CloseRequest{}, target); }

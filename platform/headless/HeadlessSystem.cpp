// The tests' system: virtual time, scripted events, recorded window calls.
#include "HeadlessSystem.h"

#include <algorithm>

#include "DeviceScale.h"
#include "Exception.h"
#include "SystemTypeface.h"

namespace {
// A loop that waits this often in a row without time moving and without
// anything to deliver is stuck.
constexpr int kIdleWaitLimit = 1000;
}  // namespace

namespace {
// The presented areas kept: the latest few thousand.
constexpr std::size_t kKeptAreas = 4096;
}  // namespace

HeadlessSystem::HeadlessSystem()
    : calendar_([](std::uint64_t nowMs) { return std::int64_t{1'700'000'000} + static_cast<std::int64_t>(nowMs / 1000); }) {
    // Room for all of them from the start, so that the program's repaints
    // are not charged with the record's growth.
    presented.reserve(2 * kKeptAreas);
}

WindowHandle HeadlessSystem::OpenWindow(const WindowSettings& settings) {
    if (onOpen) onOpen(settings);
    HeadlessWindow record;
    record.handle = static_cast<WindowHandle>(windows.size() + 1);
    record.settings = settings;
    record.settings.icon = nullptr;
    record.scale = DeviceScale(scale).Factor();
    record.deviceWidth = DeviceScale(scale).Length(settings.clientWidth);
    record.deviceHeight = DeviceScale(scale).Length(settings.clientHeight);
    windows.push_back(record);
    return record.handle;
}

HeadlessWindow* HeadlessSystem::FindMutable(WindowHandle handle) {
    for (HeadlessWindow& record : windows)
        if (record.handle == handle && !record.disposed) return &record;
    return nullptr;
}

const HeadlessWindow* HeadlessSystem::Find(WindowHandle handle) const {
    for (const HeadlessWindow& record : windows)
        if (record.handle == handle) return &record;
    return nullptr;
}

FrameExtents HeadlessSystem::RevealWindow(WindowHandle handle) {
    HeadlessWindow* record = FindMutable(handle);
    if (!record) return {};
    record->shown = true;
    focused_ = handle;
    if (onReveal) onReveal(handle);
    return frame;
}

void HeadlessSystem::PlaceWindow(WindowHandle handle, int left, int top) {
    HeadlessWindow* record = FindMutable(handle);
    if (!record) return;
    record->outerLeft = left;
    record->outerTop = top;
    ++record->placings;
}

Rect HeadlessSystem::WindowBounds(WindowHandle handle) {
    const HeadlessWindow* record = Find(handle);
    if (!record) return {};
    return Rect::FromSize(record->outerLeft, record->outerTop, record->deviceWidth + frame.left + frame.right,
                          record->deviceHeight + frame.top + frame.bottom);
}

double HeadlessSystem::WindowScale(WindowHandle handle) {
    const HeadlessWindow* record = Find(handle);
    return record ? record->scale : 1.0;
}

void HeadlessSystem::DisposeWindow(WindowHandle handle) {
    HeadlessWindow* record = FindMutable(handle);
    if (!record) return;
    record->disposed = true;
    record->shown = false;
    if (focused_ == handle) focused_ = 0;
}

void HeadlessSystem::Present(WindowHandle handle, const Surface&, std::span<const Rect> areas) {
    if (handle != MainHandle()) return;
    ++presentCount;
    if (presented.size() + areas.size() > 2 * kKeptAreas)
        presented.erase(presented.begin(), presented.end() - static_cast<std::ptrdiff_t>(kKeptAreas));
    presented.insert(presented.end(), areas.begin(), areas.end());
    for (const Rect& area : areas) {
        ++presentedAreas;
        presentedPixels += static_cast<std::uint64_t>(area.Width()) * static_cast<std::uint64_t>(area.Height());
    }
}

void HeadlessSystem::Enqueue(Scheduled item) {
    // Stable by time: what is scheduled for the same moment keeps its order.
    const auto at = std::upper_bound(queue_.begin(), queue_.end(), item.atMs,
                                     [](std::uint64_t ms, const Scheduled& queued) { return ms < queued.atMs; });
    queue_.insert(at, std::move(item));
}

void HeadlessSystem::Schedule(std::uint64_t atMs, const SystemEvent& event) {
    Scheduled item;
    item.atMs = std::max(atMs, now_);
    item.event = event;
    Enqueue(std::move(item));
}

void HeadlessSystem::At(std::uint64_t atMs, std::function<void()> action) {
    Scheduled item;
    item.atMs = std::max(atMs, now_);
    item.action = std::move(action);
    Enqueue(std::move(item));
}

bool HeadlessSystem::PollEvent(SystemEvent& event) {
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
        using Kind = SystemEvent::Kind;
        if (event.window == 0 && event.kind != Kind::Quit) {
            const bool focusBound = event.kind == Kind::KeyDown || event.kind == Kind::KeyUp ||
                                    event.kind == Kind::FocusLost;
            event.window = focusBound ? focused_ : MainHandle();
        }
        if (event.kind == Kind::FocusLost && focused_ == event.window) focused_ = 0;
        return true;
    }
    return false;
}

bool HeadlessSystem::WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) {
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
        event = SystemEvent{};
        event.kind = SystemEvent::Kind::Quit;
        return true;
    }
    return false;
}

std::unique_ptr<Typeface> HeadlessSystem::OpenTypeface(const FontRequest& request) {
    if (!unavailableFamily.empty() && request.name == unavailableFamily)
        throw Exception("Schriftdatei für „" + request.name + "“ kann nicht gelesen werden: zu viele offene Dateien");
    return OpenSystemTypeface(request);
}

SystemEvent HeadlessSystem::PointerEvent(SystemEvent::Kind kind, int x, int y, WindowHandle target) {
    SystemEvent event;
    event.kind = kind;
    event.window = target;
    event.x = x;
    event.y = y;
    return event;
}

void HeadlessSystem::Press(int x, int y, WindowHandle target) {
    Push(PointerEvent(SystemEvent::Kind::MouseDown, x, y, target));
}

void HeadlessSystem::Release(int x, int y, WindowHandle target) {
    Push(PointerEvent(SystemEvent::Kind::MouseUp, x, y, target));
}

void HeadlessSystem::Move(int x, int y, WindowHandle target) {
    Push(PointerEvent(SystemEvent::Kind::MouseMove, x, y, target));
}

void HeadlessSystem::LoseFocus(WindowHandle target) {
    SystemEvent event;
    event.kind = SystemEvent::Kind::FocusLost;
    event.window = target;
    Push(event);
}

void HeadlessSystem::Keystroke(Key key, bool shift) {
    SystemEvent event;
    event.kind = SystemEvent::Kind::KeyDown;
    event.key = key;
    event.shift = shift;
    Push(event);
    event.kind = SystemEvent::Kind::KeyUp;
    Push(event);
}

void HeadlessSystem::KeystrokeFirst(Key key) {
    Scheduled down;
    down.atMs = now_;
    down.event.kind = SystemEvent::Kind::KeyDown;
    down.event.key = key;
    Scheduled up = down;
    up.event.kind = SystemEvent::Kind::KeyUp;
    queue_.push_front(std::move(up));
    queue_.push_front(std::move(down));
}

void HeadlessSystem::ChangeScale(double newScale, WindowHandle target) {
    HeadlessWindow* record = FindMutable(target ? target : MainHandle());
    if (!record) return;
    const DeviceScale old(record->scale);
    const DeviceScale changed(newScale);
    record->scale = changed.Factor();
    record->deviceWidth = changed.Length(old.LogicalLength(record->deviceWidth));
    record->deviceHeight = changed.Length(old.LogicalLength(record->deviceHeight));
    SystemEvent event;
    event.kind = SystemEvent::Kind::ScaleChanged;
    event.window = record->handle;
    event.scale = record->scale;
    event.width = record->deviceWidth;
    event.height = record->deviceHeight;
    Push(event);
}

void HeadlessSystem::RequestClose(WindowHandle target) {
    SystemEvent event;
    event.kind = SystemEvent::Kind::CloseRequest;
    event.window = target;
    Push(event);
}

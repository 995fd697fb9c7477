// The tests' system: virtual time, scripted events, recorded window calls.
#include "HeadlessSystem.h"

#include "ButtonFace.h"
#include "SystemFonts.h"
#include "TApplication.h"

HeadlessSystem::HeadlessSystem()
    : calendar_([](std::uint64_t nowMs) { return std::int64_t{1'700'000'000} + static_cast<std::int64_t>(nowMs / 1000); }) {}

void HeadlessSystem::CreateWindow(const WindowSettings& settings) {
    windowCreated = true;
    window = settings;
}

FrameExtents HeadlessSystem::ShowWindow() {
    windowShown = true;
    return frame;
}

void HeadlessSystem::MoveWindow(int left, int top) {
    ++moveCount;
    outerLeft = left;
    outerTop = top;
}

bool HeadlessSystem::WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) {
    if (!events_.empty()) {
        event = events_.front();
        events_.pop_front();
        idleWaits_ = 0;
        return true;
    }
    const std::uint64_t until = deadlineMs && *deadlineMs < horizon_ ? *deadlineMs : horizon_;
    if (until > now_) {
        now_ = until;
        idleWaits_ = 0;
    } else if (!deadlineMs || *deadlineMs > horizon_) {
        if (++idleWaits_ > 1000) throw WatchdogExpired("the loop keeps waiting with nothing to do");
    }
    return false;
}

void HeadlessSystem::Present(const Surface&, std::span<const Rect> areas) {
    ++presentCount;
    presented.insert(presented.end(), areas.begin(), areas.end());
}

void HeadlessSystem::ShowErrorBox(std::string_view caption, std::string_view text) {
    errorBoxes.push_back({std::string(caption), std::string(text)});
}

std::unique_ptr<Font> HeadlessSystem::OpenFont(const FontRequest& request) { return OpenSystemFont(request); }

void HeadlessSystem::DrawButtonFace(Surface& surface, const Rect& bounds, bool pressed, bool focused,
                                    std::string_view caption, const Font& font, std::uint32_t textRgb,
                                    const Rect& clip) {
    DrawClassicButtonFace(surface, bounds, pressed, focused, caption, font, textRgb, clip);
}

void HeadlessSystem::Press(int x, int y, bool doubleClick) {
    SystemEvent event;
    event.kind = SystemEvent::Kind::MouseDown;
    event.x = x;
    event.y = y;
    event.doubleClick = doubleClick;
    Push(event);
}

void HeadlessSystem::Release(int x, int y) {
    SystemEvent event;
    event.kind = SystemEvent::Kind::MouseUp;
    event.x = x;
    event.y = y;
    Push(event);
}

void HeadlessSystem::DoubleClick(int x, int y) {
    Click(x, y);
    Press(x, y, true);
    Release(x, y);
}

void HeadlessSystem::Key(::Key key, bool shift) {
    SystemEvent event;
    event.kind = SystemEvent::Kind::KeyDown;
    event.key = key;
    event.shift = shift;
    Push(event);
    event.kind = SystemEvent::Kind::KeyUp;
    Push(event);
}

void HeadlessSystem::RequestClose() {
    SystemEvent event;
    event.kind = SystemEvent::Kind::CloseRequest;
    Push(event);
}

void RunUntil(TApplication& application, HeadlessSystem& system, std::uint64_t untilMs) {
    system.SetHorizon(untilMs);
    while (!application.Terminated()) {
        // What falls due exactly at the horizon is still delivered: stop only
        // when a step at the horizon found nothing to do.
        const bool atHorizon = system.NowMs() >= untilMs;
        if (!application.HandleMessage() && atHorizon) break;
    }
}

void RunToEnd(TApplication& application, HeadlessSystem& system, std::uint64_t watchdogMs) {
    system.SetHorizon(watchdogMs);
    application.Run();
}

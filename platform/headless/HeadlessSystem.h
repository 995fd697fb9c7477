// The system seam for tests: a window that is only a record, clocks that the
// test steps, input that the test scripts, and the real fonts so that what is
// painted into the memory surface is what the player would see.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "System.h"

class TApplication;

struct ErrorBoxRecord {
    std::string caption;
    std::string text;
};

class HeadlessSystem : public System {
public:
    HeadlessSystem();

    // --- the seam ---
    std::uint64_t NowMs() override { return now_; }
    std::int64_t CalendarSeconds() override { return calendar_(now_); }
    std::string ProgramPath() override { return programPath; }
    int PixelsPerInch() override { return pixelsPerInch; }
    Size ScreenSize() override { return screen; }
    void CreateWindow(const WindowSettings& settings) override;
    FrameExtents ShowWindow() override;
    void MoveWindow(int outerLeft, int outerTop) override;
    void DestroyWindow() override { windowDestroyed = true; }
    bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) override;
    bool EventPending() override { return !events_.empty(); }
    void Present(const Surface& surface, std::span<const Rect> areas) override;
    void ShowErrorBox(std::string_view caption, std::string_view text) override;
    std::unique_ptr<Font> OpenFont(const FontRequest& request) override;
    void DrawButtonFace(Surface& surface, const Rect& bounds, bool pressed, bool focused,
                        std::string_view caption, const Font& font, std::uint32_t textRgb,
                        const Rect& clip) override;

    // --- what the test sets ---
    std::string programPath = "/usr/games/kistenflitz";
    int pixelsPerInch = 96;
    Size screen{1280, 1024};
    FrameExtents frame{4, 23, 4, 4};
    // The calendar clock as a function of the monotonic one; by default it
    // starts at a whole second and runs with it.
    void SetCalendarClock(std::function<std::int64_t(std::uint64_t nowMs)> clock) { calendar_ = std::move(clock); }
    // The loop may not wait past this point of virtual time.
    void SetHorizon(std::uint64_t ms) {
        horizon_ = ms;
        idleWaits_ = 0;
    }

    // Scripted input, handled in order at the current virtual time.
    void Push(const SystemEvent& event) { events_.push_back(event); }
    void Press(int x, int y, bool doubleClick = false);
    void Release(int x, int y);
    void Click(int x, int y) { Press(x, y); Release(x, y); }
    void DoubleClick(int x, int y);
    void Key(::Key key, bool shift = false);
    void RequestClose();

    // --- what the test reads ---
    bool windowCreated = false;
    bool windowShown = false;
    bool windowDestroyed = false;
    WindowSettings window;
    int moveCount = 0;
    int outerLeft = -1;
    int outerTop = -1;
    int presentCount = 0;
    std::vector<Rect> presented;  // every area handed over, in order
    std::vector<ErrorBoxRecord> errorBoxes;

private:
    std::uint64_t now_ = 0;
    std::uint64_t horizon_ = 0;
    int idleWaits_ = 0;
    std::function<std::int64_t(std::uint64_t)> calendar_;
    std::deque<SystemEvent> events_;
};

// Thrown when a loop waits at the horizon with nothing to do: a test that
// would hang fails instead.
class WatchdogExpired : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the loop until virtual time `untilMs` has come and nothing is left to
// do, or until the loop ends.
void RunUntil(TApplication& application, HeadlessSystem& system, std::uint64_t untilMs);
inline void RunFor(TApplication& application, HeadlessSystem& system, std::uint64_t ms) {
    RunUntil(application, system, system.NowMs() + ms);
}
// Runs the real Run() loop; fails with WatchdogExpired if it has not ended
// by virtual time `watchdogMs`.
void RunToEnd(TApplication& application, HeadlessSystem& system, std::uint64_t watchdogMs);

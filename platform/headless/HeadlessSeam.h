// The system seam for tests: windows that are only records, clocks that the
// test steps, input that the test scripts (at the current virtual time or at
// a later one), and the real fonts so that what is painted into the memory
// surfaces is what the player would see.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessWindow.h"
#include "System.h"

class HeadlessSeam : public SystemSeam {
public:
    HeadlessSeam();

    // --- the seam ---
    std::uint64_t NowMs() override { return now_; }
    std::int64_t CalendarSeconds() override { return calendar_(now_); }
    std::string ProgramPath() override { return programPath; }
    int PixelsPerInch() override { return pixelsPerInch; }
    Size ScreenSize() override { return screen; }
    DoubleClickRule DoubleClick() override { return doubleClickRule; }
    WindowHandle OpenWindow(const WindowSettings& settings) override;
    FrameExtents RevealWindow(WindowHandle handle) override;
    void PlaceWindow(WindowHandle handle, int left, int top) override;
    Rect WindowBounds(WindowHandle handle) override;
    double WindowScale(WindowHandle handle) override;
    void ActivateWindow(WindowHandle handle) override { focused_ = handle; }
    void DisposeWindow(WindowHandle handle) override;
    void Present(WindowHandle handle, const Surface& surface, std::span<const Rect> areas) override;
    bool PollEvent(SystemEvent& event) override;
    bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) override;
    std::unique_ptr<Typeface> OpenTypeface(const FontRequest& request) override;
    FontRequest MessageFont() override { return messageFont; }

    // --- what the test sets ---
    std::string programPath = "/usr/games/kistenflitz";
    int pixelsPerInch = 96;
    Size screen{1280, 1024};
    // The device scale of the windows opened from now on: positions the
    // test scripts and every size the seam reports are its device pixels.
    double scale = 1.0;
    FrameExtents frame{4, 23, 4, 4};
    DoubleClickRule doubleClickRule;
    FontRequest messageFont{"DejaVu Sans", -12};
    // A family whose fonts cannot be had (a file that cannot be read, say):
    // opening it fails as the system's fonts fail.
    std::string unavailableFamily;
    // The calendar clock as a function of the monotonic one; by default it
    // starts at a whole second and runs with it.
    void SetCalendarClock(std::function<std::int64_t(std::uint64_t nowMs)> clock) { calendar_ = std::move(clock); }
    // The loop may not wait past this point of virtual time.
    void SetHorizon(std::uint64_t ms) {
        horizon_ = ms;
        idleWaits_ = 0;
    }
    // Called when a window is shown, e.g. to answer a dialog.
    std::function<void(WindowHandle)> onReveal;
    // Called before a window is opened; may throw, as a system out of memory would.
    std::function<void(const WindowSettings&)> onOpen;

    // Scripted input, handled in order. Mouse input goes to the main window
    // unless another is named; keys go to the window with the focus.
    void Push(const SystemEvent& event) { Schedule(now_, event); }
    // An event of the given kind for `target` (0: where the system would send it).
    void Push(SystemEvent::What what, WindowHandle target = 0);
    void Schedule(std::uint64_t atMs, const SystemEvent& event);
    void Schedule(std::uint64_t atMs, SystemEvent::What what, WindowHandle target = 0) {
        Schedule(atMs, SystemEvent{target, 0, what});
    }
    // Runs `action` from inside the loop once virtual time reaches `atMs`
    // (for looking at what a modal loop shows while it runs).
    void At(std::uint64_t atMs, std::function<void()> action);
    // The left button at x, y in the window's client device pixels (the
    // main window for 0).
    void Press(int x, int y, WindowHandle target = 0);
    // The pointer with the left button held.
    void Move(int x, int y, WindowHandle target = 0);
    void Release(int x, int y, WindowHandle target = 0);
    void Click(int x, int y, WindowHandle target = 0) { Press(x, y, target); Release(x, y, target); }
    void DoubleClick(int x, int y) { Click(x, y); Click(x, y); }
    void Keystroke(Key key, bool shift = false);
    // A key pressed and released before anything else that is queued.
    void KeystrokeFirst(Key key);
    void RequestClose(WindowHandle target = 0);
    // The window moves to a screen of another scale (or the main window, 0):
    // its client becomes the same logical size in the new device pixels.
    void ChangeScale(double newScale, WindowHandle target = 0);
    // Another program's window takes the keyboard focus from the focused
    // window (or from `target`); keys then go nowhere until one is activated.
    void LoseFocus(WindowHandle target = 0);

    // --- what the test reads ---
    std::vector<HeadlessWindow> windows;  // in the order opened, disposed ones too
    const HeadlessWindow* Find(WindowHandle handle) const;
    // The first window, the main one, as most tests see it; null before it opens.
    const HeadlessWindow* Main() const { return windows.empty() ? nullptr : &windows.front(); }
    WindowHandle FocusedWindow() const { return focused_; }
    // What was presented in the main window.
    int presentCount = 0;
    // The areas handed over, in order: the latest few thousand, so that a
    // long run keeps its memory flat; the totals count them all.
    std::vector<Rect> presented;
    std::uint64_t presentedAreas = 0;
    std::uint64_t presentedPixels = 0;
    // Set when the loop kept waiting with nothing to do; the loop was then
    // ended with a quit event, and the loop drivers (HeadlessLoop.h) report it.
    bool WatchdogFired() const { return watchdogFired_; }

private:
    // The presented areas kept: the latest few thousand.
    static constexpr std::size_t kKeptAreas = 4096;

    struct Scheduled {
        std::uint64_t atMs = 0;
        SystemEvent event;
        std::function<void()> action;
    };
    void Enqueue(Scheduled item);
    HeadlessWindow* FindMutable(WindowHandle handle);
    WindowHandle MainHandle() const { return windows.empty() ? 0 : windows.front().handle; }

    std::uint64_t now_ = 0;
    std::uint64_t horizon_ = 0;
    int idleWaits_ = 0;
    bool watchdogFired_ = false;
    WindowHandle focused_ = 0;
    std::function<std::int64_t(std::uint64_t)> calendar_;
    std::deque<Scheduled> queue_;  // by time, in order of scheduling within a time
};

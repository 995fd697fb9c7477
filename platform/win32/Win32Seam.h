// The Win32 seam's class, shared by the files of this folder alone: the
// seam's entries (Win32System.cpp), its windows (Win32Windows.cpp) and the
// window procedures that turn the system's messages into the seam's events
// (Win32Events.cpp). It names Windows types, which nothing outside
// platform/win32 sees.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "DeviceScale.h"
#include "System.h"
#include "Win32ModalTimer.h"
#include "Win32Pixels.h"

inline constexpr wchar_t kApplicationClass[] = L"KistenflitzApplication";
inline constexpr wchar_t kFormClass[] = L"KistenflitzForm";
// Posted to the application window: hand the activation on to the main window.
inline constexpr UINT kActivateMain = WM_APP + 1;

inline HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// The frame around the window's client area, as the system draws it now.
FrameExtents FrameOf(HWND hwnd);

class Win32Seam final : public SystemSeam {
public:
    explicit Win32Seam(const std::string& applicationTitle);
    Win32Seam(const Win32Seam&) = delete;
    Win32Seam& operator=(const Win32Seam&) = delete;
    ~Win32Seam() override;

    std::uint64_t NowMs() override;
    std::int64_t CalendarSeconds() override;
    std::string ProgramPath() override;
    int PixelsPerInch() override;
    Size ScreenSize() override;
    DoubleClickRule DoubleClick() override;

    WindowHandle OpenWindow(const WindowSettings& settings) override;
    double WindowScale(WindowHandle handle) override;
    // The player's scale wins over every monitor's.
    void RequestScale(double scale) override { requestedScale_ = DeviceScale(scale).Factor(); }
    FrameExtents RevealWindow(WindowHandle handle) override;
    void PlaceWindow(WindowHandle handle, int outerLeft, int outerTop) override;
    Rect WindowBounds(WindowHandle handle) override;
    void ActivateWindow(WindowHandle handle) override;
    void DisposeWindow(WindowHandle handle) override;
    void Present(WindowHandle handle, const Surface& surface, std::span<const Rect> areas) override;
    bool LendWindowPixels(WindowHandle handle, Surface& surface, int width, int height) override;

    bool PollEvent(SystemEvent& event) override;
    bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) override;

    std::unique_ptr<Typeface> OpenTypeface(const FontRequest& request) override;
    FontRequest MessageFont() override;

    void SetTimerHook(TimerHook hook) override { modalTimer_.SetHook(std::move(hook)); }
    bool ShowSystemErrorBox(const std::string& caption, const std::string& text) override;

private:
    struct Window {
        WindowHandle handle = 0;
        HWND hwnd = nullptr;
        WindowKind kind = WindowKind::Main;
        FrameExtents frame;
        HICON icon = nullptr;
        bool revealPending = false;
        bool leftHeld = false;
        std::vector<HWND> disabled;  // what a dialog disabled while it is open
        WindowPixels pixels;
        double scale = 1.0;          // device pixels per logical pixel: the window's DPI / 96
        bool changingScale = false;  // taking the size the system suggests for a new DPI
    };

    // Win32Windows.cpp
    void RegisterClasses();
    // The device scale of a window at that DPI.
    double ScaleAt(UINT dpi) const;
    void OpenApplicationWindow(const std::string& title);
    Window* Find(WindowHandle handle);
    Window* FindWindowOf(HWND hwnd);
    Window* MainWindow();
    void RevealPending();
    void RevealNow(Window& record);
    std::vector<HWND> DisableTheProgramsWindows(bool withApplicationWindow);
    static void EnableAgain(const std::vector<HWND>& windows);
    void Paint(HWND hwnd, Window& record);

    // Win32Events.cpp
    static LRESULT CALLBACK Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT FormMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ApplicationMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The answer to a message that both windows answer alike, or none.
    std::optional<LRESULT> AnswerShared(UINT message, WPARAM wParam);
    std::uint64_t MessageTimeMs();
    // The session ends: the program ends here and now, with the normal
    // clean-up. exit() destroys the application object and this seam, which
    // the entry keeps for that reason where exit() finds them.
    [[noreturn]] static void EndSession();
    // Queues an event for the window; at the time given, or now for 0.
    void Push(const Window& record, SystemEvent::What what, std::uint64_t timeMs = 0);
    bool Take(SystemEvent& event);
    void Pump();

    std::vector<Window> windows_;
    std::deque<SystemEvent> events_;
    HWND application_ = nullptr;
    WindowHandle nextHandle_ = 1;
    ModalLoopTimer modalTimer_{[this] { return NowMs(); }};
    bool hiddenByMinimise_ = false;
    std::optional<double> requestedScale_;  // the player's --scale
    LARGE_INTEGER start_{};
    double ticksPerMs_ = 1.0;
};

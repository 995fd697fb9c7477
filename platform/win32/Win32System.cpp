// The Windows program's seam on the Win32 API alone: the clock, the
// screen's figures, GDI text and the system's message box. Its windows are
// in Win32Windows.cpp, the thread's message queue and the window procedures
// that turn it into the seam's events in Win32Events.cpp.
#include "Win32System.h"

#include <algorithm>

#include "Win32Scale.h"
#include "Win32Seam.h"
#include "Win32Strings.h"
#include "Win32Typeface.h"

Win32Seam::Win32Seam(const std::string& applicationTitle) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    ticksPerMs_ = static_cast<double>(frequency.QuadPart) / 1000.0;
    QueryPerformanceCounter(&start_);
    RegisterClasses();
    OpenApplicationWindow(applicationTitle);
}

Win32Seam::~Win32Seam() {
    while (!windows_.empty()) DisposeWindow(windows_.back().handle);
    if (application_) DestroyWindow(application_);
    UnregisterClassW(kFormClass, Instance());
    UnregisterClassW(kApplicationClass, Instance());
}

std::uint64_t Win32Seam::NowMs() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(static_cast<double>(now.QuadPart - start_.QuadPart) / ticksPerMs_);
}

std::int64_t Win32Seam::CalendarSeconds() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    // 100 ns ticks since 1601-01-01.
    return static_cast<std::int64_t>(ticks / 10'000'000) - 11'644'473'600;
}

std::string Win32Seam::ProgramPath() { return Win32ProgramPath(); }

std::string Win32ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

// A dense screen is each window's device scale (the program is aware of
// every monitor's DPI, see its manifest), not another number of pixels per
// inch: the layout stays as described.
int Win32Seam::PixelsPerInch() { return kBaseDpi; }

Size Win32Seam::ScreenSize() { return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The system states the box in pixels at its own DPI; the rule is in
// logical ones.
DoubleClickRule Win32Seam::DoubleClick() {
    const int dpi = static_cast<int>(SystemDpi());
    return DoubleClickRule{GetDoubleClickTime(), MulDiv(GetSystemMetrics(SM_CXDOUBLECLK), kBaseDpi, dpi),
                           MulDiv(GetSystemMetrics(SM_CYDOUBLECLK), kBaseDpi, dpi)};
}

std::unique_ptr<Typeface> Win32Seam::OpenTypeface(const FontRequest& request) { return OpenGdiTypeface(request); }

FontRequest Win32Seam::MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return FontRequest{"MS Shell Dlg", -11};
    // At the system's DPI; a request is in logical pixels.
    FontRequest request{Utf8FromWide(metrics.lfMessageFont.lfFaceName),
                        MulDiv(metrics.lfMessageFont.lfHeight, kBaseDpi, static_cast<int>(SystemDpi()))};
    request.bold = metrics.lfMessageFont.lfWeight >= FW_BOLD;
    request.italic = metrics.lfMessageFont.lfItalic != 0;
    return request;
}

// The system's box, owned by the application window. While it is open
// every window of the program takes no input, and the program's timers
// go on ticking through the hook.
bool Win32Seam::ShowSystemErrorBox(const std::string& caption, const std::string& text) {
    // The box disables its owner itself, and enables it again before it
    // goes, so that the activation returns to the program.
    const std::vector<HWND> disabled = DisableTheProgramsWindows(false);
    modalTimer_.Enter();
    MessageBoxW(application_, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), MB_OK | MB_ICONERROR);
    modalTimer_.Leave();
    EnableAgain(disabled);
    return true;
}

std::unique_ptr<SystemSeam> CreateWin32Seam(const std::string& applicationTitle) {
    return std::make_unique<Win32Seam>(applicationTitle);
}

// The Win32 seam's windows: the never-seen application window that carries
// the taskbar entry, the program's top-level windows, their disabling while
// a modal one is open, and their pixels.
#include <algorithm>
#include <utility>

#include "DeviceScale.h"
#include "Exception.h"
#include "Surface.h"
#include "Win32Icons.h"
#include "Win32Scale.h"
#include "Win32Seam.h"
#include "Win32Strings.h"

namespace {

std::uint32_t FaceColour() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return (std::uint32_t{GetRValue(face)} << 16) | (std::uint32_t{GetGValue(face)} << 8) | GetBValue(face);
}

// The area straight from the surface, for a window that has no pixels of
// its own: just the area's rows, as a top-down bitmap of their height.
void DrawStraight(HDC dc, const Surface& surface, const Rect& r) {
    const BITMAPINFO info = TopDownBitmap(surface.Width(), r.Height());
    SetDIBitsToDevice(dc, r.left, r.top, static_cast<DWORD>(r.Width()), static_cast<DWORD>(r.Height()), r.left, 0, 0,
                      static_cast<UINT>(r.Height()), surface.Row(r.top), &info, DIB_RGB_COLORS);
}

}  // namespace

// The frame as the window has it: its outer rectangle around the client's.
FrameExtents FrameOf(HWND hwnd) {
    RECT outer{};
    RECT client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return FrameExtents{origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.right),
                        outer.bottom - (origin.y + client.bottom)};
}

void Win32Seam::RegisterClasses() {
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    // Double-clicks arrive as such, but the widget layer decides by the
    // press times whether a press is the second of one.
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = &Win32Seam::Dispatch;
    form.hInstance = Instance();
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hIcon = LoadMainIcon(GetSystemMetrics(SM_CXICON));
    form.hIconSm = LoadMainIcon(GetSystemMetrics(SM_CXSMICON));
    form.lpszClassName = kFormClass;
    WNDCLASSEXW application = form;
    application.style = 0;
    application.hCursor = nullptr;
    application.lpszClassName = kApplicationClass;
    if (!RegisterClassExW(&form) || !RegisterClassExW(&application))
        throw Exception("Fensterklassen können nicht angemeldet werden");
}

void Win32Seam::OpenApplicationWindow(const std::string& title) {
    // Of no size at the middle of the screen, as the application window
    // always is: it is never seen, but it has the caption and the icon
    // the taskbar entry shows, and its window menu.
    const Size screen = ScreenSize();
    application_ = CreateWindowExW(0, kApplicationClass, WideFromUtf8(title).c_str(),
                                   WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                   screen.width / 2, screen.height / 2, 0, 0, nullptr, nullptr, Instance(), this);
    if (!application_) throw Exception("Das Anwendungsfenster kann nicht erzeugt werden");
    modalTimer_.SetWindow(application_);
    // The taskbar asks the window itself for its icon.
    SendMessageW(application_, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadMainIcon(GetSystemMetrics(SM_CXICON))));
    SendMessageW(application_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadMainIcon(GetSystemMetrics(SM_CXSMICON))));
    // Shown at once, at no size: the taskbar entry is there from the
    // start, also while an error of the start-up is being shown.
    ShowWindow(application_, SW_SHOWNA);
}

WindowHandle Win32Seam::OpenWindow(const WindowSettings& settings) {
    const bool dialog = settings.kind == WindowKind::ModalDialog;
    // A fixed single border with the window menu, minimise, maximise and
    // close; a dialog has the window menu and close only.
    const DWORD style = dialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN
                               : (WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME) | WS_CLIPCHILDREN;
    const DWORD exStyle = dialog ? WS_EX_DLGMODALFRAME : 0;
    const Window* owner = Find(settings.owner);
    // The main window belongs to the application window, which carries
    // the taskbar entry in its place.
    HWND ownerWindow = dialog && owner ? owner->hwnd : application_;
    // The client in device pixels at the density of the monitor the window
    // opens on (a dialog over its owner), told only once the window is there.
    UINT dpi = dialog && owner ? WindowDpi(owner->hwnd) : SystemDpi();
    // The scale is the density's, or the largest step below it at which the
    // whole window fits the work area of its monitor (the screen less the
    // taskbar); the frame is known exactly here. A box takes its owner's.
    const auto fittedAt = [this, &settings, style, exStyle, dialog, owner](UINT atDpi, const RECT& work) {
        if (dialog && owner) return owner->scale;
        const RECT frame = OuterForClient(RECT{0, 0, 0, 0}, style, exStyle, atDpi);
        return FitScale(ScaleAt(atDpi), settings.clientWidth, settings.clientHeight, frame.right - frame.left,
                        frame.bottom - frame.top, work.right - work.left, work.bottom - work.top);
    };
    const auto outerAt = [&settings, style, exStyle](double factor, UINT atDpi) {
        const DeviceScale scale(factor);
        return OuterForClient(RECT{0, 0, scale.Length(settings.clientWidth), scale.Length(settings.clientHeight)},
                              style, exStyle, atDpi);
    };
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{};
    double fitted = fittedAt(dpi, work);
    RECT outer = outerAt(fitted, dpi);
    Window record;
    record.handle = nextHandle_++;
    record.kind = settings.kind;
    windows_.push_back(std::move(record));
    HWND hwnd = CreateWindowExW(exStyle, kFormClass, WideFromUtf8(settings.caption).c_str(), style, CW_USEDEFAULT,
                                CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, ownerWindow,
                                nullptr, Instance(), this);
    if (!hwnd) {
        windows_.pop_back();
        throw Exception("Fenster kann nicht erzeugt werden (Fehler " + std::to_string(GetLastError()) + ")");
    }
    // The monitor the window opened on, with its own density and work area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) work = monitor.rcWork;
    const UINT opened = WindowDpi(hwnd);
    if (const double refitted = fittedAt(opened, work); opened != dpi || refitted != fitted) {
        dpi = opened;
        fitted = refitted;
        outer = outerAt(fitted, dpi);
        SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Window& created = windows_.back();
    created.hwnd = hwnd;
    created.scale = fitted;
    created.frame = FrameOf(hwnd);
    if (settings.icon && !settings.icon->IsEmpty()) created.icon = IconFromImage(*settings.icon);
    if (created.icon) {
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(created.icon));
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(created.icon));
    }
    return created.handle;
}

double Win32Seam::ScaleAt(UINT dpi) const {
    return requestedScale_ ? *requestedScale_ : DeviceScale(static_cast<double>(dpi) / kBaseDpi).Factor();
}

double Win32Seam::WindowScale(WindowHandle handle) {
    const Window* record = Find(handle);
    return record ? record->scale : 1.0;
}

FrameExtents Win32Seam::RevealWindow(WindowHandle handle) {
    Window* record = Find(handle);
    if (!record) return {};
    // Shown at the next turn of the loop, so that the widget layer can
    // place it first: a centred window never shows at another place.
    record->revealPending = true;
    return record->frame;
}

void Win32Seam::PlaceWindow(WindowHandle handle, int outerLeft, int outerTop) {
    if (Window* record = Find(handle))
        SetWindowPos(record->hwnd, nullptr, outerLeft, outerTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect Win32Seam::WindowBounds(WindowHandle handle) {
    Window* record = Find(handle);
    RECT bounds{};
    if (!record || !GetWindowRect(record->hwnd, &bounds)) return {};
    return Rect{bounds.left, bounds.top, bounds.right, bounds.bottom};
}

void Win32Seam::ActivateWindow(WindowHandle handle) {
    Window* record = Find(handle);
    if (!record) return;
    if (record->revealPending) RevealNow(*record);
    // Foreground too: a closing message box hands the activation to its
    // owner, the never-seen application window, or to nobody.
    SetForegroundWindow(record->hwnd);
    SetActiveWindow(record->hwnd);
    SetFocus(record->hwnd);
}

void Win32Seam::DisposeWindow(WindowHandle handle) {
    const auto it =
        std::find_if(windows_.begin(), windows_.end(), [handle](const Window& w) { return w.handle == handle; });
    if (it == windows_.end()) return;
    Window record = std::move(*it);
    windows_.erase(it);
    // The owner takes input again before the dialog goes, so that the
    // system hands the activation back to it and not to another program.
    EnableAgain(record.disabled);
    if (record.hwnd) DestroyWindow(record.hwnd);
    if (record.icon) DestroyIcon(record.icon);
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [handle](const SystemEvent& e) { return e.window == handle; }),
                  events_.end());
}

bool Win32Seam::LendWindowPixels(WindowHandle handle, Surface& surface, int width, int height) {
    Window* record = Find(handle);
    if (!record || !record->pixels.Resize(width, height, FaceColour())) return false;
    surface.Borrow(record->pixels.Bits(), width, height);
    return true;
}

void Win32Seam::Present(WindowHandle handle, const Surface& surface, std::span<const Rect> areas) {
    Window* record = Find(handle);
    if (!record || surface.Width() == 0 || surface.Height() == 0) return;
    WindowPixels& pixels = record->pixels;
    // Painted into memory of the form's own: the window keeps a copy.
    const bool lent = pixels.Lent(surface);
    if (!lent && (pixels.Width() != surface.Width() || pixels.Height() != surface.Height()))
        pixels.Resize(surface.Width(), surface.Height(), FaceColour());
    HDC dc = record->revealPending ? nullptr : GetDC(record->hwnd);
    for (const Rect& area : areas) {
        const Rect r = Intersect(area, surface.Bounds());
        if (r.IsEmpty()) continue;
        if (!lent) pixels.CopyFrom(surface, r);
        if (!dc) continue;
        if (pixels.Empty())
            DrawStraight(dc, surface, r);
        else
            pixels.Draw(dc, r);
    }
    if (dc) ReleaseDC(record->hwnd, dc);
    // Done with the pixels before the form paints into them again.
    GdiFlush();
}

Win32Seam::Window* Win32Seam::Find(WindowHandle handle) {
    for (Window& record : windows_)
        if (record.handle == handle) return &record;
    return nullptr;
}

Win32Seam::Window* Win32Seam::FindWindowOf(HWND hwnd) {
    for (Window& record : windows_)
        if (record.hwnd == hwnd) return &record;
    return nullptr;
}

Win32Seam::Window* Win32Seam::MainWindow() {
    for (Window& record : windows_)
        if (record.kind == WindowKind::Main) return &record;
    return nullptr;
}

void Win32Seam::RevealPending() {
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i].revealPending) RevealNow(windows_[i]);
}

void Win32Seam::RevealNow(Window& record) {
    record.revealPending = false;
    if (record.kind == WindowKind::ModalDialog) record.disabled = DisableTheProgramsWindows(true);
    ShowWindow(record.hwnd, SW_SHOWNORMAL);
    UpdateWindow(record.hwnd);
}

// Every visible window of the thread that takes input now, disabled;
// the never-seen application window with them when asked to.
std::vector<HWND> Win32Seam::DisableTheProgramsWindows(bool withApplicationWindow) {
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM list) -> BOOL {
            if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    windows.erase(std::remove(windows.begin(), windows.end(), application_), windows.end());
    if (withApplicationWindow && application_ && IsWindowEnabled(application_)) windows.push_back(application_);
    for (HWND hwnd : windows) EnableWindow(hwnd, FALSE);
    return windows;
}

void Win32Seam::EnableAgain(const std::vector<HWND>& windows) {
    for (HWND hwnd : windows)
        if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
}

void Win32Seam::Paint(HWND hwnd, Window& record) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    const Rect asked{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom};
    const Rect known = Intersect(asked, record.pixels.Bounds());
    record.pixels.Draw(dc, known);
    // Without pixels of its own (the system granted none) the form draws
    // the window again.
    if (record.pixels.Empty()) Push(record, SystemEvent::Exposed{});
    // Beyond the last picture (a larger client area not yet drawn) the
    // face colour stands in until the widget layer draws it.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    if (known.IsEmpty()) {
        FillRect(dc, &paint.rcPaint, face);
    } else {
        RECT right{known.right, asked.top, asked.right, asked.bottom};
        RECT below{asked.left, known.bottom, known.right, asked.bottom};
        if (right.right > right.left) FillRect(dc, &right, face);
        if (below.bottom > below.top) FillRect(dc, &below, face);
    }
    EndPaint(hwnd, &paint);
}

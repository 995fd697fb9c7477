// The Windows program's seam on the Win32 API alone: top-level windows that
// show our memory surface, the thread's message queue turned into the seam's
// events, GDI text, the system's message box, and a system timer that keeps
// the program's own timers ticking inside the system's modal loops.
#include "Win32System.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <vector>

#include "Exception.h"
#include "GdiTypeface.h"
#include "Surface.h"
#include "Win32Strings.h"

namespace {

constexpr wchar_t kApplicationClass[] = L"KistenflitzApplication";
constexpr wchar_t kFormClass[] = L"KistenflitzForm";
// The one system timer: armed while a modal loop of the system runs.
constexpr UINT_PTR kModalTimer = 1;
// Posted to the application window: hand the activation on to the main window.
constexpr UINT kActivateMain = WM_APP + 1;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// The program's icon from its resources, at the size the system asks for.
HICON LoadMainIcon(int size) {
    auto* icon = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

// A 0xAARRGGBB picture as an icon: alpha does the transparency, the mask is unused.
HICON IconFromImage(const Image& image) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = image.width;
    header.bV5Height = -image.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour) return nullptr;
    std::copy(image.pixels.begin(), image.pixels.end(), static_cast<Pixel*>(bits));
    std::vector<BYTE> maskBits(static_cast<std::size_t>((image.width + 15) / 16 * 2) * image.height, 0);
    HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
    DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return icon;
}

Key KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_RETURN:
            return Key::Enter;
        case VK_SPACE:
            return Key::Space;
        case VK_TAB:
            return Key::Tab;
        case VK_ESCAPE:
            return Key::Escape;
        default:
            return Key::Other;
    }
}

class Win32System final : public System {
public:
    Win32System() {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        ticksPerMs_ = static_cast<double>(frequency.QuadPart) / 1000.0;
        QueryPerformanceCounter(&start_);
        RegisterClasses();
    }
    Win32System(const Win32System&) = delete;
    Win32System& operator=(const Win32System&) = delete;
    ~Win32System() override {
        while (!windows_.empty()) DisposeWindow(windows_.back().handle);
        if (application_) DestroyWindow(application_);
        UnregisterClassW(kFormClass, Instance());
        UnregisterClassW(kApplicationClass, Instance());
    }

    std::uint64_t NowMs() override {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return static_cast<std::uint64_t>(static_cast<double>(now.QuadPart - start_.QuadPart) / ticksPerMs_);
    }

    std::int64_t CalendarSeconds() override {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        const std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
        // 100 ns ticks since 1601-01-01.
        return static_cast<std::int64_t>(ticks / 10'000'000) - 11'644'473'600;
    }

    std::string ProgramPath() override {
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

    // The program declares itself aware of the system's DPI (see its
    // manifest), so this is the real number and the layout measure scales.
    int PixelsPerInch() override {
        HDC screen = GetDC(nullptr);
        const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return pixelsPerInch > 0 ? pixelsPerInch : 96;
    }

    Size ScreenSize() override { return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

    DoubleClickRule DoubleClick() override {
        return DoubleClickRule{GetDoubleClickTime(), GetSystemMetrics(SM_CXDOUBLECLK),
                               GetSystemMetrics(SM_CYDOUBLECLK)};
    }

    void OpenApplicationWindow(const std::string& title) {
        if (application_) return;
        // Of no size at the middle of the screen, as the application window
        // always is: it is never seen, but it has the caption and the icon
        // the taskbar entry shows, and its window menu.
        const Size screen = ScreenSize();
        application_ = CreateWindowExW(0, kApplicationClass, WideFromUtf8(title).c_str(),
                                       WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                       screen.width / 2, screen.height / 2, 0, 0, nullptr, nullptr, Instance(), this);
        if (!application_) throw Exception("Das Anwendungsfenster kann nicht erzeugt werden");
        // The taskbar asks the window itself for its icon.
        SendMessageW(application_, WM_SETICON, ICON_BIG,
                     reinterpret_cast<LPARAM>(LoadMainIcon(GetSystemMetrics(SM_CXICON))));
        SendMessageW(application_, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(LoadMainIcon(GetSystemMetrics(SM_CXSMICON))));
        // Shown at once, at no size: the taskbar entry is there from the
        // start, also while an error of the start-up is being shown.
        ShowWindow(application_, SW_SHOWNA);
    }

    WindowHandle OpenWindow(const WindowSettings& settings) override {
        OpenApplicationWindow(settings.applicationTitle);
        const bool dialog = settings.kind == WindowKind::ModalDialog;
        // A fixed single border with the window menu, minimise, maximise and
        // close; a dialog has the window menu and close only.
        const DWORD style = dialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN
                                   : (WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME) | WS_CLIPCHILDREN;
        const DWORD exStyle = dialog ? WS_EX_DLGMODALFRAME : 0;
        RECT outer{0, 0, settings.clientWidth, settings.clientHeight};
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
        const Window* owner = Find(settings.owner);
        // The main window belongs to the application window, which carries
        // the taskbar entry in its place.
        HWND ownerWindow = dialog && owner ? owner->hwnd : application_;
        Window record;
        record.handle = nextHandle_++;
        record.kind = settings.kind;
        record.frame = FrameExtents{-outer.left, -outer.top, outer.right - settings.clientWidth,
                                    outer.bottom - settings.clientHeight};
        windows_.push_back(record);
        HWND hwnd = CreateWindowExW(exStyle, kFormClass, WideFromUtf8(settings.caption).c_str(), style, CW_USEDEFAULT,
                                    CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, ownerWindow,
                                    nullptr, Instance(), this);
        if (!hwnd) {
            windows_.pop_back();
            throw Exception("Fenster kann nicht erzeugt werden (Fehler " + std::to_string(GetLastError()) + ")");
        }
        Window& created = windows_.back();
        created.hwnd = hwnd;
        if (settings.icon && !settings.icon->IsEmpty()) created.icon = IconFromImage(*settings.icon);
        if (created.icon) {
            SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(created.icon));
            SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(created.icon));
        }
        return created.handle;
    }

    FrameExtents RevealWindow(WindowHandle handle) override {
        Window* record = Find(handle);
        if (!record) return {};
        // Shown at the next turn of the loop, so that the widget layer can
        // place it first: a centred window never shows at another place.
        record->revealPending = true;
        return record->frame;
    }

    void PlaceWindow(WindowHandle handle, int outerLeft, int outerTop) override {
        if (Window* record = Find(handle))
            SetWindowPos(record->hwnd, nullptr, outerLeft, outerTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    Rect WindowBounds(WindowHandle handle) override {
        Window* record = Find(handle);
        RECT bounds{};
        if (!record || !GetWindowRect(record->hwnd, &bounds)) return {};
        return Rect{bounds.left, bounds.top, bounds.right, bounds.bottom};
    }

    void ActivateWindow(WindowHandle handle) override {
        Window* record = Find(handle);
        if (!record) return;
        if (record->revealPending) RevealNow(*record);
        // Foreground too: a closing message box hands the activation to its
        // owner, the never-seen application window, or to nobody.
        SetForegroundWindow(record->hwnd);
        SetActiveWindow(record->hwnd);
        SetFocus(record->hwnd);
    }

    void DisposeWindow(WindowHandle handle) override {
        const auto it =
            std::find_if(windows_.begin(), windows_.end(), [handle](const Window& w) { return w.handle == handle; });
        if (it == windows_.end()) return;
        Window record = *it;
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

    void Present(WindowHandle handle, const Surface& surface, std::span<const Rect> areas) override {
        Window* record = Find(handle);
        if (!record || surface.Width() == 0 || surface.Height() == 0) return;
        // A copy of what the window shows, for the system's repaints, which
        // come while the program's loop is busy or inside a modal loop.
        if (record->shownWidth != surface.Width() || record->shownHeight != surface.Height()) {
            record->shown.assign(static_cast<std::size_t>(surface.Width()) * surface.Height(), FaceColour());
            record->shownWidth = surface.Width();
            record->shownHeight = surface.Height();
        }
        HDC dc = record->revealPending ? nullptr : GetDC(record->hwnd);
        for (const Rect& area : areas) {
            const Rect r = Intersect(area, surface.Bounds());
            if (r.IsEmpty()) continue;
            for (int y = r.top; y < r.bottom; ++y)
                std::copy(surface.Row(y) + r.left, surface.Row(y) + r.right,
                          record->shown.data() + static_cast<std::size_t>(y) * record->shownWidth + r.left);
            if (dc) Blit(dc, *record, r);
        }
        if (dc) ReleaseDC(record->hwnd, dc);
    }

    bool PollEvent(SystemEvent& event) override {
        RevealPending();
        Pump();
        return Take(event);
    }

    bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) override {
        RevealPending();
        for (;;) {
            Pump();
            if (Take(event)) return true;
            DWORD timeout = INFINITE;
            if (deadlineMs) {
                const std::uint64_t now = NowMs();
                if (now >= *deadlineMs) return false;
                timeout = static_cast<DWORD>(std::min<std::uint64_t>(*deadlineMs - now, INFINITE - 1));
            }
            // Input already looked at but not taken wakes the wait too.
            MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }

    std::unique_ptr<Typeface> OpenTypeface(const FontRequest& request) override { return OpenGdiTypeface(request); }

    FontRequest MessageFont() override {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
            return FontRequest{"MS Shell Dlg", -11};
        FontRequest request{Utf8FromWide(metrics.lfMessageFont.lfFaceName), metrics.lfMessageFont.lfHeight};
        request.bold = metrics.lfMessageFont.lfWeight >= FW_BOLD;
        request.italic = metrics.lfMessageFont.lfItalic != 0;
        return request;
    }


    void SetTimerHook(TimerHook hook) override { timerHook_ = std::move(hook); }

    // The system's box, owned by the application window. While it is open
    // every window of the program takes no input, and the program's timers
    // go on ticking through the hook.
    bool ShowSystemErrorBox(const std::string& caption, const std::string& text) override {
        OpenApplicationWindow(caption);
        // The box disables its owner itself, and enables it again before it
        // goes, so that the activation returns to the program.
        const std::vector<HWND> disabled = DisableTheProgramsWindows(false);
        EnterModalLoop();
        MessageBoxW(application_, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), MB_OK | MB_ICONERROR);
        LeaveModalLoop();
        EnableAgain(disabled);
        return true;
    }

    LRESULT FormMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ApplicationMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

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
        std::vector<std::uint32_t> shown;
        int shownWidth = 0;
        int shownHeight = 0;
    };

    static std::uint32_t FaceColour() {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        return (std::uint32_t{GetRValue(face)} << 16) | (std::uint32_t{GetGValue(face)} << 8) | GetBValue(face);
    }

    void RegisterClasses() {
        WNDCLASSEXW form{};
        form.cbSize = sizeof(form);
        // Double-clicks arrive as such, but the widget layer decides by the
        // press times whether a press is the second of one.
        form.style = CS_DBLCLKS;
        form.lpfnWndProc = &Win32System::Dispatch;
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

    static LRESULT CALLBACK Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32System*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
        // While they are being created, neither window is known yet, and
        // both take the system's default handling.
        if (hwnd == self->application_) return self->ApplicationMessage(hwnd, message, wParam, lParam);
        return self->FormMessage(hwnd, message, wParam, lParam);
    }

    Window* Find(WindowHandle handle) {
        for (Window& record : windows_)
            if (record.handle == handle) return &record;
        return nullptr;
    }

    Window* FindWindowOf(HWND hwnd) {
        for (Window& record : windows_)
            if (record.hwnd == hwnd) return &record;
        return nullptr;
    }

    Window* MainWindow() {
        for (Window& record : windows_)
            if (record.kind == WindowKind::Main) return &record;
        return nullptr;
    }

    void Push(const Window& record, SystemEvent::Kind kind, SystemEvent event = {}) {
        event.kind = kind;
        event.window = record.handle;
        if (event.timeMs == 0) event.timeMs = NowMs();
        events_.push_back(event);
    }

    bool Take(SystemEvent& event) {
        if (events_.empty()) return false;
        event = events_.front();
        events_.pop_front();
        return true;
    }

    // When a message happened, on the seam's clock: the system stamps
    // messages with its 32-bit millisecond count.
    std::uint64_t MessageTimeMs() {
        const DWORD age = GetTickCount() - static_cast<DWORD>(GetMessageTime());
        const std::uint64_t now = NowMs();
        return age < now ? now - age : 1;
    }

    // Takes what is waiting in the thread's queue; the window procedures
    // turn it into events.
    void Pump() {
        MSG message;
        while (events_.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                SystemEvent quit;
                quit.kind = SystemEvent::Kind::Quit;
                quit.timeMs = NowMs();
                events_.push_back(quit);
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    void RevealPending() {
        for (std::size_t i = 0; i < windows_.size(); ++i)
            if (windows_[i].revealPending) RevealNow(windows_[i]);
    }

    void RevealNow(Window& record) {
        record.revealPending = false;
        if (record.kind == WindowKind::ModalDialog) record.disabled = DisableTheProgramsWindows(true);
        ShowWindow(record.hwnd, SW_SHOWNORMAL);
        UpdateWindow(record.hwnd);
    }

    // Every visible window of the thread that takes input now, disabled;
    // the never-seen application window with them when asked to.
    std::vector<HWND> DisableTheProgramsWindows(bool withApplicationWindow) {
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

    static void EnableAgain(const std::vector<HWND>& windows) {
        for (HWND hwnd : windows)
            if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
    }

    void Blit(HDC dc, const Window& record, const Rect& r) {
        // Just the rows of the area, as a top-down bitmap of its own height:
        // the rows are then counted the same way whichever way up.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = record.shownWidth;
        info.bmiHeader.biHeight = -r.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const std::uint32_t* rows = record.shown.data() + static_cast<std::size_t>(r.top) * record.shownWidth;
        SetDIBitsToDevice(dc, r.left, r.top, static_cast<DWORD>(r.Width()), static_cast<DWORD>(r.Height()), r.left, 0,
                          0, static_cast<UINT>(r.Height()), rows, &info, DIB_RGB_COLORS);
    }

    void Paint(HWND hwnd, Window& record) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        const Rect asked{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom};
        const Rect known = Intersect(asked, Rect{0, 0, record.shownWidth, record.shownHeight});
        if (!known.IsEmpty()) Blit(dc, record, known);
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

    // The system runs a modal loop of its own (a title-bar drag, the window
    // menu, its message box): our loop stands still meanwhile, so a system
    // timer at the next deadline runs the due timers through the hook.
    void EnterModalLoop() {
        ++modalLoops_;
        RunTimerHook();
    }

    void LeaveModalLoop() {
        if (modalLoops_ > 0) --modalLoops_;
        if (modalLoops_ == 0) KillTimer(application_, kModalTimer);
    }

    void RunTimerHook() {
        KillTimer(application_, kModalTimer);
        if (modalLoops_ == 0 || !timerHook_) return;
        const TimerHookResult result = timerHook_();
        if (result.quit) {
            // The program is to end: the system's modal loops end on the
            // quit message, and our loop takes it after them.
            if (!quitPosted_) PostQuitMessage(0);
            quitPosted_ = true;
            return;
        }
        if (!result.nextDeadlineMs || modalLoops_ == 0) return;
        const std::uint64_t now = NowMs();
        const std::uint64_t wait = *result.nextDeadlineMs > now ? *result.nextDeadlineMs - now : 0;
        SetTimer(application_, kModalTimer,
                 static_cast<UINT>(std::clamp<std::uint64_t>(wait, USER_TIMER_MINIMUM, INT_MAX)), nullptr);
    }

    // The session ends: the program ends here and now, with the normal
    // clean-up. exit() destroys the application object and this seam, which
    // the entry keeps for that reason where exit() finds them.
    [[noreturn]] static void EndSession() { std::exit(0); }

    std::vector<Window> windows_;
    std::deque<SystemEvent> events_;
    HWND application_ = nullptr;
    WindowHandle nextHandle_ = 1;
    TimerHook timerHook_;
    int modalLoops_ = 0;
    bool quitPosted_ = false;
    bool hiddenByMinimise_ = false;
    LARGE_INTEGER start_{};
    double ticksPerMs_ = 1.0;
};

LRESULT Win32System::FormMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* record = FindWindowOf(hwnd);
    if (!record) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:  // a plain press: the widget layer decides double-clicks
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: {
            SystemEvent event;
            event.x = GET_X_LPARAM(lParam);
            event.y = GET_Y_LPARAM(lParam);
            event.button = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK   ? 1
                           : message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK ? 3
                                                                                      : 2;
            event.timeMs = MessageTimeMs();
            if (event.button == 1) record->leftHeld = true;
            // The window that took the press hears its release, wherever it is.
            SetCapture(hwnd);
            Push(*record, SystemEvent::Kind::MouseDown, event);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            SystemEvent event;
            event.x = GET_X_LPARAM(lParam);
            event.y = GET_Y_LPARAM(lParam);
            event.button = message == WM_LBUTTONUP ? 1 : message == WM_RBUTTONUP ? 3 : 2;
            event.timeMs = MessageTimeMs();
            if (event.button == 1) record->leftHeld = false;
            Push(*record, SystemEvent::Kind::MouseUp, event);
            if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (record->leftHeld && reinterpret_cast<HWND>(lParam) != hwnd) {
                // Another window took the mouse (another program's, or a menu):
                // the press ends without a click, as a push button's does.
                record->leftHeld = false;
                SystemEvent event;
                event.x = INT_MIN / 2;
                event.y = INT_MIN / 2;
                Push(*record, SystemEvent::Kind::MouseUp, event);
            }
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            SystemEvent event;
            event.key = KeyOf(wParam);
            if (event.key == Key::Other) break;
            event.shift = GetKeyState(VK_SHIFT) < 0;
            event.timeMs = MessageTimeMs();
            Push(*record, message == WM_KEYDOWN ? SystemEvent::Kind::KeyDown : SystemEvent::Kind::KeyUp, event);
            return 0;
        }
        case WM_CLOSE:  // the close button, Alt+F4, the window menu's close
            Push(*record, SystemEvent::Kind::CloseRequest);
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE && record->kind == WindowKind::Main) {
                // The whole program goes to its taskbar entry: the main
                // window is hidden while the application window is minimised.
                ShowWindow(hwnd, SW_HIDE);
                hiddenByMinimise_ = true;
                ShowWindow(application_, SW_MINIMIZE);
                return 0;
            }
            break;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) {
                SystemEvent event;
                event.width = LOWORD(lParam);
                event.height = HIWORD(lParam);
                Push(*record, SystemEvent::Kind::ClientResized, event);
            }
            return 0;
        case WM_PAINT:
            Paint(hwnd, *record);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // every pixel is painted from the copy
        case WM_ENTERSIZEMOVE:
        case WM_ENTERMENULOOP:
            EnterModalLoop();
            break;
        case WM_EXITSIZEMOVE:
        case WM_EXITMENULOOP:
            LeaveModalLoop();
            break;
        case WM_QUERYENDSESSION:
            return TRUE;  // the close query agrees
        case WM_ENDSESSION:
            if (wParam) EndSession();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32System::ApplicationMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // The taskbar entry's close command closes the main form.
            if (Window* main = MainWindow()) Push(*main, SystemEvent::Kind::CloseRequest);
            return 0;
        case WM_TIMER:
            if (wParam == kModalTimer) {
                RunTimerHook();
                return 0;
            }
            break;
        case WM_ACTIVATE:
            // Activated from the taskbar, the never-seen window passes the
            // keyboard on to the main window when that can take it.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) PostMessageW(hwnd, kActivateMain, 0, 0);
            break;
        case kActivateMain:
            if (Window* main = MainWindow()) {
                if (GetActiveWindow() == hwnd && IsWindowVisible(main->hwnd) && IsWindowEnabled(main->hwnd))
                    SetForegroundWindow(main->hwnd);
            }
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_RESTORE && IsIconic(hwnd)) {
                DefWindowProcW(hwnd, message, wParam, lParam);
                if (Window* main = MainWindow()) {
                    if (hiddenByMinimise_) ShowWindow(main->hwnd, SW_SHOW);
                    SetForegroundWindow(main->hwnd);
                }
                hiddenByMinimise_ = false;
                return 0;
            }
            break;
        case WM_ENTERMENULOOP:
            EnterModalLoop();
            break;
        case WM_EXITMENULOOP:
            LeaveModalLoop();
            break;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) EndSession();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::unique_ptr<System> CreateWin32System() { return std::make_unique<Win32System>(); }

std::unique_ptr<System> CreateNativeSystem() { return CreateWin32System(); }

void OpenApplicationWindow(System& system, const std::string& title) {
    if (auto* win32 = dynamic_cast<Win32System*>(&system)) win32->OpenApplicationWindow(title);
}

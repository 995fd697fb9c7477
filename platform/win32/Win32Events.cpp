// The Win32 seam's events: the window procedures that turn the system's
// messages to the program's windows into the seam's events (and give the
// answers the system expects of the application window), and the thread's
// message queue polled and waited on.
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "Win32Scale.h"
#include "Win32Seam.h"

namespace {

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

}  // namespace

LRESULT CALLBACK Win32Seam::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Seam*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (const std::optional<LRESULT> answer = self->AnswerShared(message, wParam)) return *answer;
    // While they are being created, neither window is known yet, and
    // both take the system's default handling.
    if (hwnd == self->application_) return self->ApplicationMessage(hwnd, message, wParam, lParam);
    return self->FormMessage(hwnd, message, wParam, lParam);
}

// When a message happened, on the seam's clock: the system stamps
// messages with its 32-bit millisecond count.
std::uint64_t Win32Seam::MessageTimeMs() {
    const DWORD age = GetTickCount() - static_cast<DWORD>(GetMessageTime());
    const std::uint64_t now = NowMs();
    return age < now ? now - age : 1;
}

void Win32Seam::EndSession() { std::exit(0); }

// What both windows answer alike: the system's modal loops (a title-bar
// drag, the window menu), through which the modal-loop timer keeps the
// program's timers ticking, and the end of the session.
std::optional<LRESULT> Win32Seam::AnswerShared(UINT message, WPARAM wParam) {
    struct Answer {
        UINT message;
        void (*act)(Win32Seam& seam, WPARAM wParam);
        std::optional<LRESULT> result;  // none: the window's own handling follows
    };
    constexpr auto enter = [](Win32Seam& seam, WPARAM) { seam.modalTimer_.Enter(); };
    constexpr auto leave = [](Win32Seam& seam, WPARAM) { seam.modalTimer_.Leave(); };
    static constexpr Answer kAnswers[] = {
        {WM_ENTERSIZEMOVE, enter, std::nullopt},
        {WM_ENTERMENULOOP, enter, std::nullopt},
        {WM_EXITSIZEMOVE, leave, std::nullopt},
        {WM_EXITMENULOOP, leave, std::nullopt},
        {WM_QUERYENDSESSION, [](Win32Seam&, WPARAM) {}, TRUE},  // the close query agrees
        {WM_ENDSESSION, [](Win32Seam&, WPARAM ending) { if (ending) EndSession(); }, 0},
    };
    for (const Answer& answer : kAnswers) {
        if (answer.message != message) continue;
        answer.act(*this, wParam);
        return answer.result;
    }
    return std::nullopt;
}

LRESULT Win32Seam::FormMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* record = FindWindowOf(hwnd);
    if (!record) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:  // a plain press: the widget layer decides double-clicks
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: {
            const int button = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK   ? 1
                               : message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK ? 3
                                                                                          : 2;
            if (button == 1) record->leftHeld = true;
            // The window that took the press hears its release, wherever it is.
            SetCapture(hwnd);
            Push(*record, SystemEvent::MouseDown{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), button}, MessageTimeMs());
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const int button = message == WM_LBUTTONUP ? 1 : message == WM_RBUTTONUP ? 3 : 2;
            if (button == 1) record->leftHeld = false;
            Push(*record, SystemEvent::MouseUp{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), button}, MessageTimeMs());
            if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
            return 0;
        }
        case WM_MOUSEMOVE:
            // Only while the window holds the mouse after a press: a push
            // button shows whether a release would click it.
            if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == hwnd) {
                // The newest place is all that counts: one waiting motion
                // is replaced rather than joined by another.
                if (!events_.empty() && events_.back().Is<SystemEvent::MouseMove>() &&
                    events_.back().window == record->handle)
                    events_.pop_back();
                Push(*record, SystemEvent::MouseMove{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, MessageTimeMs());
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (record->leftHeld && reinterpret_cast<HWND>(lParam) != hwnd) {
                // Another window took the mouse (another program's, or a menu):
                // the press ends without a click, as a push button's does.
                record->leftHeld = false;
                Push(*record, SystemEvent::MouseUp{INT_MIN / 2, INT_MIN / 2});
            }
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            const Key key = KeyOf(wParam);
            if (key == Key::Other) break;
            if (message == WM_KEYDOWN)
                Push(*record, SystemEvent::KeyDown{key, GetKeyState(VK_SHIFT) < 0}, MessageTimeMs());
            else
                Push(*record, SystemEvent::KeyUp{key}, MessageTimeMs());
            return 0;
        }
        case WM_KILLFOCUS:
            // Another window (another program's, or a box of the program's
            // own) has the keyboard now: a held key ends without a click.
            Push(*record, SystemEvent::FocusLost{});
            return 0;
        case WM_CLOSE:  // the close button, Alt+F4, the window menu's close
            Push(*record, SystemEvent::CloseRequest{});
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
        case WM_DPICHANGED: {
            // Another monitor, another density: the window takes the
            // rectangle the system suggests, which keeps its logical size,
            // and the form repaints at the new scale. A scale the player
            // asked for holds everywhere: the client keeps its size in the
            // new density's frame.
            const UINT dpi = HIWORD(wParam);
            const double scale = ScaleAt(dpi);
            RECT target = *reinterpret_cast<const RECT*>(lParam);
            if (scale == record->scale) {
                RECT client{};
                GetClientRect(hwnd, &client);
                const RECT outer = OuterForClient(client, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                                                  static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), dpi);
                target.right = target.left + outer.right - outer.left;
                target.bottom = target.top + outer.bottom - outer.top;
            }
            const bool rescaled = scale != record->scale;
            record->scale = scale;
            record->changingScale = true;
            SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            record->changingScale = false;
            record->frame = FrameOf(hwnd);
            if (!rescaled) return 0;
            RECT client{};
            GetClientRect(hwnd, &client);
            Push(*record, SystemEvent::ScaleChanged{record->scale, static_cast<int>(client.right),
                                                    static_cast<int>(client.bottom)});
            return 0;
        }
        case WM_SIZE:
            // The size that comes with a new scale is told with the scale.
            if (wParam != SIZE_MINIMIZED && !record->changingScale) {
                Push(*record, SystemEvent::ClientResized{LOWORD(lParam), HIWORD(lParam)});
            }
            return 0;
        case WM_PAINT:
            Paint(hwnd, *record);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // every pixel is painted from the window's pixels
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32Seam::ApplicationMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // The taskbar entry's close command closes the main form.
            if (Window* main = MainWindow()) Push(*main, SystemEvent::CloseRequest{});
            return 0;
        case WM_TIMER:
            if (wParam == ModalLoopTimer::kTimerId) {
                modalTimer_.Fire();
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
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Win32Seam::PollEvent(SystemEvent& event) {
    RevealPending();
    Pump();
    return Take(event);
}

bool Win32Seam::WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) {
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

void Win32Seam::Push(const Window& record, SystemEvent::What what, std::uint64_t timeMs) {
    events_.push_back(SystemEvent{record.handle, timeMs != 0 ? timeMs : NowMs(), what});
}

bool Win32Seam::Take(SystemEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

// Takes what is waiting in the thread's queue; the window procedures
// turn it into events.
void Win32Seam::Pump() {
    MSG message;
    while (events_.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            events_.push_back(SystemEvent{0, NowMs(), SystemEvent::Quit{}});
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The system seam: everything the widget layer needs from the operating
// system, and nothing more. One implementation per system: platform/sdl/
// (the Linux program), platform/headless/ (the tests), platform/win32/ (the
// Windows program) and platform/web/ (the browser). The portable layer does
// all the checking and bookkeeping, an implementation only does what its
// line says; drawing is the portable layer's own, not a system's.
//
// Logical and device pixels. The program lives in logical pixels: the
// description, the layout measure, hit testing and dirty areas. Each window
// has a device scale s (WindowScale: device pixels per logical pixel, 1, 1.5,
// 2, ...; it may change, see ScaleChanged). Everything the seam exchanges is
// in device pixels: the screen and window geometry, the frame, the surface
// it lends or is given, the areas presented, and the positions and sizes its
// events report. The widget layer maps them (DeviceScale.h); a seam never
// converts. The one exception is a window's size when it is opened:
// WindowSettings asks in logical pixels, and the seam opens the client at
// DeviceScale(s).Length(w) x Length(h) device pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>

#include "Typeface.h"
#include "Geometry.h"
#include "Image.h"

class Surface;

// --- windows ---

// Names one top-level window of the program; 0 names none.
using WindowHandle = std::uint32_t;

enum class WindowKind {
    Main,         // fixed border, window menu, minimise, maximise, close; the taskbar entry
    ModalDialog,  // fixed size, close only (no minimise, no maximise); over its owner, which
                  // takes no input meanwhile; with no owner it carries the taskbar entry itself
};

struct WindowSettings {
    WindowKind kind = WindowKind::Main;
    std::string caption;
    std::string applicationTitle;  // names the taskbar entry (window class, icon name)
    int clientWidth = 0;   // logical pixels: the one size the seam scales itself
    int clientHeight = 0;
    // May be null; the taskbar entry's for a window that carries it. Read while the
    // window opens: the seam keeps a copy of its own.
    const Image* icon = nullptr;
    WindowHandle owner = 0;       // a dialog's owner; 0: none (an error box before the main window)
};

struct FrameExtents {
    int left = 0, top = 0, right = 0, bottom = 0;  // frame and title bar around the client area
};

// --- events and waiting ---

enum class Key { Enter, Space, Tab, Escape, Other };

// One event of the system: the window it is for, when it happened, and
// what it is, each kind with only its own fields.
struct SystemEvent {
    // The system lost the window's pixels: repaint all.
    struct Exposed {};
    // x, y in the window's client device pixels.
    struct MouseDown {
        int x = 0, y = 0;
        int button = 1;  // 1 left, 2 middle, 3 right
    };
    // x, y in client device pixels (also outside the window).
    struct MouseUp {
        int x = 0, y = 0;
        int button = 1;
    };
    // x, y in client device pixels (also outside), while the left button is held.
    struct MouseMove {
        int x = 0, y = 0;
    };
    // For the window with the keyboard focus.
    struct KeyDown {
        Key key = Key::Other;
        bool shift = false;
    };
    // A key let go while the window has the focus.
    struct KeyUp {
        Key key = Key::Other;
    };
    // The window lost the keyboard focus; comes before (or instead of) any
    // release the system makes up for the keys then held.
    struct FocusLost {};
    // Close button, Alt+F4, the window menu's close.
    struct CloseRequest {};
    // The system ends the program (SIGTERM, session end); no window.
    struct Quit {};
    // The client area's new size in device pixels.
    struct ClientResized {
        int width = 0, height = 0;
    };
    // The window's new device scale and client size (another monitor, the
    // browser's zoom, a rotation); lent pixels are void.
    struct ScaleChanged {
        double scale = 1.0;
        int width = 0, height = 0;
    };
    using What = std::variant<Exposed, MouseDown, MouseUp, MouseMove, KeyDown, KeyUp, FocusLost, CloseRequest, Quit,
                              ClientResized, ScaleChanged>;

    WindowHandle window = 0;
    std::uint64_t timeMs = 0;  // when it happened, on the NowMs clock
    What what;

    template <class Kind>
    bool Is() const {
        return std::holds_alternative<Kind>(what);
    }
    template <class Kind>
    Kind* As() {
        return std::get_if<Kind>(&what);
    }
    template <class Kind>
    const Kind* As() const {
        return std::get_if<Kind>(&what);
    }
};

// Two presses make a double-click when the second comes within `timeMs` of
// the first and inside a box of width x height logical pixels centred on it.
struct DoubleClickRule {
    std::uint64_t timeMs = 500;
    int width = 4;
    int height = 4;
};

// --- optional entries ---

// What the widget layer's timer hook reports after running the due timers
// and repainting: when to call it next, and whether the program is to end.
struct TimerHookResult {
    std::optional<std::uint64_t> nextDeadlineMs;
    bool quit = false;
};
using TimerHook = std::function<TimerHookResult()>;

class SystemSeam {
public:
    virtual ~SystemSeam() = default;

    // --- time ---
    // Monotonic milliseconds since an arbitrary start; never goes back.
    virtual std::uint64_t NowMs() = 0;
    // Calendar time in whole seconds since 1970-01-01 UTC.
    virtual std::int64_t CalendarSeconds() = 0;

    // --- the program and its screen ---
    // The program file's path, for the application title.
    virtual std::string ProgramPath() = 0;
    // The logical pixels per inch the layout measure works with: 96 on
    // every screen, since a dense screen is a device scale, not another
    // number of pixels per inch. (The player may ask for another: --ppi.)
    virtual int PixelsPerInch() = 0;
    // Size of the whole screen in device pixels, taskbar included.
    virtual Size ScreenSize() = 0;

    // --- windows ---
    // Opens a top-level window, hidden. Throws an Exception when it cannot.
    virtual WindowHandle OpenWindow(const WindowSettings& settings) = 0;
    // Shows and activates the window; returns the frame put around it. What
    // was presented to it before holds its whole picture and is shown with
    // its first frame.
    virtual FrameExtents RevealWindow(WindowHandle window) = 0;
    // Moves the window so that its outer top-left corner lies at (left, top).
    virtual void PlaceWindow(WindowHandle window, int outerLeft, int outerTop) = 0;
    // The window's outer rectangle on the screen, frame included.
    virtual Rect WindowBounds(WindowHandle window) = 0;
    // Gives the window the keyboard focus again (after a dialog closed).
    virtual void ActivateWindow(WindowHandle window) = 0;
    virtual void DisposeWindow(WindowHandle window) = 0;
    // Copies the given areas (device pixels) of `surface` to the window's client area.
    virtual void Present(WindowHandle window, const Surface& surface, std::span<const Rect> areas) = 0;

    // --- events and waiting ---
    // The next system event if one is waiting; never blocks.
    virtual bool PollEvent(SystemEvent& event) = 0;
    // Waits for the next system event until `deadlineMs` (NowMs scale;
    // nullopt: no deadline). False when the deadline came first.
    virtual bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) = 0;
    // The system's double-click time and distance.
    virtual DoubleClickRule DoubleClick() = 0;

    // --- text ---
    // The nearest installed match of the request; never fails for a missing family.
    virtual std::unique_ptr<Typeface> OpenTypeface(const FontRequest& request) = 0;
    // The font the system writes its messages in.
    virtual FontRequest MessageFont() = 0;

    // --- optional entries: a system that lacks the thing keeps the default ---
    // The window's device scale, fixed from its opening until a ScaleChanged
    // event says otherwise. 1: a system that knows no density.
    virtual double WindowScale(WindowHandle /*window*/) { return 1.0; }
    // The device scale the player asked for (the command line); it wins
    // over the desktop's. Called before the first window opens.
    virtual void RequestScale(double /*scale*/) {}
    // Lets the window's own pixels (its client area of exactly width x
    // height) be the surface its form paints into, so that Present copies
    // nothing. Valid until the window changes size or goes. False: the
    // system lends none, the form paints into memory of its own.
    virtual bool LendWindowPixels(WindowHandle /*window*/, Surface& /*surface*/, int /*width*/, int /*height*/) {
        return false;
    }
    // For systems with modal loops of their own (dragging a title bar, their
    // message box), in which the program's loop does not run: the hook runs
    // the program's due timers there. Empty: no hook.
    virtual void SetTimerHook(TimerHook /*hook*/) {}
    // The system's own error box, owned by the program, that returns once
    // confirmed. False: there is none, the widget layer draws its own.
    virtual bool ShowSystemErrorBox(const std::string& /*caption*/, const std::string& /*text*/) { return false; }
};

// There is no display to open a window on: the program cannot run at all.
// Deliberately outside the Exception family, so that no error box (which
// could not be shown either) swallows it on the way to the entry.
class ENoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The seam of the system the program was built for. Throws ENoDisplay when
// the program cannot show a window at all.
std::unique_ptr<SystemSeam> CreateNativeSeam();

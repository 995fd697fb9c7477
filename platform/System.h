// The system seam: everything the widget layer needs from the operating
// system, and nothing more. platform/sdl/ implements it for the real program,
// platform/headless/ for tests. The portable layer does all the checking and
// bookkeeping; an implementation only does what its line says.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Font.h"
#include "Geometry.h"
#include "Image.h"

class Surface;

enum class Key { Enter, Space, Tab, Other };

struct SystemEvent {
    enum class Kind {
        MouseDown,      // x, y in client pixels; button; doubleClick
        MouseUp,        // x, y in client pixels (also outside the window); button
        KeyDown,        // key, shift
        KeyUp,          // key
        CloseRequest,   // close button, Alt+F4, the window menu's close
        Quit,           // the system ends the program (SIGTERM, session end)
        ClientResized,  // width, height: the client area's new size
        Exposed,        // the system lost the window's pixels: repaint all
    };
    Kind kind = Kind::Exposed;
    int x = 0;
    int y = 0;
    int button = 1;  // 1 left, 2 middle, 3 right
    bool doubleClick = false;
    Key key = Key::Other;
    bool shift = false;
    int width = 0;
    int height = 0;
};

struct FrameExtents {
    int left = 0, top = 0, right = 0, bottom = 0;  // frame and title bar around the client area
};

struct WindowSettings {
    std::string caption;
    std::string className;  // the application title: names the taskbar entry
    int clientWidth = 0;
    int clientHeight = 0;
    const Image* icon = nullptr;  // may be null
};

class System {
public:
    virtual ~System() = default;

    // Monotonic milliseconds since an arbitrary start; never goes back.
    virtual std::uint64_t NowMs() = 0;
    // Calendar time in whole seconds since 1970-01-01 UTC.
    virtual std::int64_t CalendarSeconds() = 0;
    // The program file's path, for the application title.
    virtual std::string ProgramPath() = 0;
    // Pixels per inch of the screen the window opens on.
    virtual int PixelsPerInch() = 0;
    // Size of the whole screen, taskbar included.
    virtual Size ScreenSize() = 0;

    // Creates the main window, hidden.
    virtual void CreateWindow(const WindowSettings& settings) = 0;
    // Maps the window and returns the frame the window manager put around it.
    virtual FrameExtents ShowWindow() = 0;
    // Moves the window so that its outer top-left corner lies at (left, top).
    virtual void MoveWindow(int outerLeft, int outerTop) = 0;
    virtual void DestroyWindow() = 0;

    // Waits for the next system event until `deadlineMs` (NowMs scale;
    // nullopt: no deadline). False when the deadline came first.
    virtual bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) = 0;
    // True when a system event is waiting; never blocks.
    virtual bool EventPending() = 0;
    // Copies the given areas of `surface` to the window.
    virtual void Present(const Surface& surface, std::span<const Rect> areas) = 0;

    // The error box: text, caption, one OK button, the error icon. Returns
    // when the player has confirmed it; input aimed at the window meanwhile
    // is dropped.
    virtual void ShowErrorBox(std::string_view caption, std::string_view text) = 0;

    // The nearest installed match of the request; never fails for a missing family.
    virtual std::unique_ptr<Font> OpenFont(const FontRequest& request) = 0;

    // A push button's face in the system's look, caption centred, cut to `clip`.
    virtual void DrawButtonFace(Surface& surface, const Rect& bounds, bool pressed, bool focused,
                                std::string_view caption, const Font& font, std::uint32_t textRgb,
                                const Rect& clip) = 0;
};

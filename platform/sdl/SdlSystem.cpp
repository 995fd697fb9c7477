// The real program's seam: one SDL window with a software surface, SDL's
// event queue, its clock and its message box. Thin by design: the widget
// layer does all the bookkeeping.
#include "SdlSystem.h"

#include "Exception.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "ButtonFace.h"
#include "SdlEvents.h"
#include "Signals.h"
#include "Surface.h"
#include "SystemFonts.h"
#include "X11Window.h"

namespace {

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadProgramPath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        const auto size = static_cast<std::size_t>(length);
        if (size < buffer.size()) return std::string(buffer.data(), size);
        buffer.resize(buffer.size() * 2);
    }
}

class SdlSystem final : public System {
public:
    SdlSystem() = default;
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;
    ~SdlSystem() override { DestroyWindow(); }

    std::uint64_t NowMs() override {
        // SDL_Quit restarts SDL's tick count; the seam's clock must not go back.
        const std::uint64_t now = SDL_GetTicks64() + tickOffset_;
        if (now < lastNow_) {
            tickOffset_ += lastNow_ - now;
            return lastNow_;
        }
        lastNow_ = now;
        return now;
    }

    std::int64_t CalendarSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    std::string ProgramPath() override { return ReadProgramPath(); }

    // X11 reports a physical DPI computed from the monitor size the server
    // believes in (Xvfb and many drivers make it up); the system the layout
    // was made for works at 96 unless told otherwise, and so do we.
    int PixelsPerInch() override { return 96; }

    Size ScreenSize() override {
        StartVideo(BaseName(ReadProgramPath()));
        const int display = window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) return Size{};
        return Size{bounds.w, bounds.h};
    }

    void CreateWindow(const WindowSettings& settings) override {
        if (window_) throw Exception("The main window exists already");
        StartVideo(settings.className);
        // Resizable for SDL, so that the window manager may maximise it; the
        // hints below take the dragging of the edges away again.
        window_ = SDL_CreateWindow(settings.caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   settings.clientWidth, settings.clientHeight,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (!window_) throw Exception(std::string("Cannot create the window: ") + SDL_GetError());
        X11SetFixedBorderWithMaximise(window_);
        X11SetIconName(window_, settings.className);
        windowId_ = SDL_GetWindowID(window_);
        if (settings.icon && !settings.icon->IsEmpty()) SetIcon(*settings.icon);
        // The window takes only the keys of its buttons: no input method needed.
        SDL_StopTextInput();
    }

    FrameExtents ShowWindow() override {
        if (!window_) return {};
        SDL_ShowWindow(window_);
        SDL_PumpEvents();
        // The window manager states the frame only after mapping; without
        // one the borders are zero at once.
        const std::uint64_t giveUp = SDL_GetTicks64() + 100;
        int top = 0, left = 0, bottom = 0, right = 0;
        while (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
            if (SDL_GetTicks64() >= giveUp) {
                top = left = bottom = right = 0;
                break;
            }
            SDL_Delay(10);
            SDL_PumpEvents();
        }
        frame_ = FrameExtents{left, top, right, bottom};
        X11KeepMaximiseOffered(window_);
        return frame_;
    }

    void MoveWindow(int outerLeft, int outerTop) override {
        // SDL places the client area, not the frame.
        if (window_) SDL_SetWindowPosition(window_, outerLeft + frame_.left, outerTop + frame_.top);
    }

    void DestroyWindow() override {
        if (window_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            windowId_ = 0;
        }
        if (videoStarted_) {
            SDL_Quit();
            videoStarted_ = false;
        }
        hasBuffered_ = false;
    }

    bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) override {
        if (TakeBuffered(event)) return true;
        for (;;) {
            // A deadline already passed still takes what is queued, so that
            // overdue timers never starve the player's input.
            int timeout = -1;
            if (deadlineMs) {
                const std::uint64_t now = NowMs();
                timeout = now >= *deadlineMs
                              ? 0
                              : static_cast<int>(std::min<std::uint64_t>(*deadlineMs - now, INT_MAX));
            }
            SDL_Event sdlEvent;
            // Not SDL_WaitEventTimeout: its wake-up message to the window can
            // reach the server after the window is gone (X11Window.h).
            if (X11WaitEventTimeout(window_, &sdlEvent, timeout) == 0) {
                // Without a deadline: an X event or a signal that made no
                // event, or SDL has no queue at all. Report nothing.
                if (!deadlineMs || timeout == 0) return false;
                continue;
            }
            if (Translate(sdlEvent, event)) return true;
        }
    }

    bool EventPending() override {
        if (hasBuffered_) return true;
        if (!videoStarted_) return false;
        SDL_PumpEvents();
        SDL_Event sdlEvent;
        while (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            if (Translate(sdlEvent, buffered_)) {
                hasBuffered_ = true;
                return true;
            }
        }
        return false;
    }

    void Present(const Surface& surface, std::span<const Rect> areas) override {
        if (!window_ || surface.Width() == 0 || surface.Height() == 0) return;
        // Fetched on every call: after a size change SDL hands out a new
        // surface and the old one is gone.
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        // Our pixels are 0x00RRGGBB: SDL's RGB888. The blit converts if the
        // window surface has another format, and only reads the source.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(surface.Row(0)), surface.Width(), surface.Height(), 32,
            surface.Width() * 4, SDL_PIXELFORMAT_RGB888);
        if (!source) return;
        const Rect window{0, 0, target->w, target->h};
        std::vector<SDL_Rect> updated;
        updated.reserve(areas.size());
        for (const Rect& area : areas) {
            const Rect r = Intersect(Intersect(area, surface.Bounds()), window);
            if (r.IsEmpty()) continue;
            SDL_Rect from{r.left, r.top, r.Width(), r.Height()};
            SDL_Rect to = from;
            SDL_BlitSurface(source, &from, target, &to);
            updated.push_back(SDL_Rect{r.left, r.top, r.Width(), r.Height()});
        }
        SDL_FreeSurface(source);
        if (!updated.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
        }
    }

    void ShowErrorBox(std::string_view caption, std::string_view text) override {
        const std::string title(caption);
        const std::string message(text);
        const SDL_MessageBoxButtonData ok{
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
        const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, window_, title.c_str(), message.c_str(), 1, &ok,
                                     nullptr};
        int pressed = 0;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            std::cerr << title << ": " << message << std::endl;
            return;
        }
        if (videoStarted_) {
            // Clicks and keys aimed at the window while the box was open
            // must not reach it afterwards.
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
            hasBuffered_ = false;
        }
    }

    std::unique_ptr<Font> OpenFont(const FontRequest& request) override { return OpenSystemFont(request); }

    void DrawButtonFace(Surface& surface, const Rect& bounds, bool pressed, bool focused,
                        std::string_view caption, const Font& font, std::uint32_t textRgb,
                        const Rect& clip) override {
        DrawClassicButtonFace(surface, bounds, pressed, focused, caption, font, textRgb, clip);
    }

private:
    void StartVideo(const std::string& className) {
        if (videoStarted_) return;
        // SDL reads the class from the environment when the video system
        // starts; its hint of the same name is not consulted on X11.
        if (!className.empty()) setenv("SDL_VIDEO_X11_WMCLASS", className.c_str(), 1);
        // A software window surface: with acceleration SDL loads the whole
        // OpenGL stack (ten times the memory, dozens of threads) to blit.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Closing the window is a request the program answers, not a quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A button pressed inside hears its release outside the window.
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
        // The system's double-click box is a few pixels wide; SDL's is 32.
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
        // The click that activates the window counts too; SDL would drop a
        // press that comes within 10 ms of the window getting the focus.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Before SDL_Init: SDL chains to the X error handlers it finds and
        // puts them back when it quits, when the last late errors come in.
        X11InstallErrorHandlers();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            throw ENoDisplay(std::string("Kistenflitz needs a display, and none could be opened: ") +
                             SDL_GetError());
        }
        videoStarted_ = true;
        InstallHangupAsTerminate();
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        // With no display SDL quietly falls back to drivers that show
        // nothing; the program must never run where nobody can see it.
        if ((name == "offscreen" || name == "dummy") && !IsSet("SDL_VIDEODRIVER")) {
            SDL_Quit();
            videoStarted_ = false;
            throw ENoDisplay("Kistenflitz needs a display: SDL found only its invisible \"" + name +
                             "\" driver");
        }
    }

    void SetIcon(const Image& icon) {
        // 0xAARRGGBB words are SDL's ARGB8888; transparent pixels carry alpha 0.
        std::vector<Pixel> pixels = icon.pixels;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon.width, icon.height, 32,
                                                                  icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;  // a window without its icon still works
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

    bool Translate(const SDL_Event& sdlEvent, SystemEvent& event) {
        return TranslateEvent(sdlEvent, windowId_, event);
    }

    bool TakeBuffered(SystemEvent& event) {
        if (!hasBuffered_) return false;
        event = buffered_;
        hasBuffered_ = false;
        return true;
    }

    SDL_Window* window_ = nullptr;
    std::uint32_t windowId_ = 0;
    bool videoStarted_ = false;
    FrameExtents frame_;
    std::uint64_t tickOffset_ = 0;
    std::uint64_t lastNow_ = 0;
    bool hasBuffered_ = false;
    SystemEvent buffered_;
};

}  // namespace

std::unique_ptr<System> CreateSdlSystem() {
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
        throw ENoDisplay("Kistenflitz needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    return std::make_unique<SdlSystem>();
}

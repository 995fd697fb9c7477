// The real program's seam: one SDL window with a software surface, SDL's
// event queue, its clock and its message box. Thin by design: the widget
// layer does all the bookkeeping.
#include "SdlSystem.h"

#include "Exception.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DeviceScale.h"
#include "SdlEvents.h"
#include "SdlScale.h"
#include "SdlSignals.h"
#include "SdlX11.h"
#include "Surface.h"
#include "SystemTypeface.h"

// The error box's face, built into the program (CMakeLists.txt).
std::span<const std::uint8_t> MessageFaceBytes();

namespace {

// The family name the message font goes by: no installed family, so that
// only the box's own face answers to it.
constexpr const char* kMessageFamily = "Kistenflitz-Meldungsschrift";

// What a player can do about a display that will not open, in words that
// fit wherever the program was started from (its own name as it was called).
std::string DisplayAdvice() {
    return "\nKistenflitz braucht eine grafische Anzeige (X11 oder Wayland): starten Sie es in einer "
           "Desktop-Sitzung oder in einer virtuellen Anzeige, etwa mit „xvfb-run -a " +
           std::string(program_invocation_name) + "“.";
}

// The display the environment names, as the player set it.
std::string NamedDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool wayland = driver && std::string_view(driver) == "wayland";
    const char* x11 = std::getenv("DISPLAY");
    const char* native = std::getenv("WAYLAND_DISPLAY");
    if (!wayland && x11 && *x11) return x11;
    if (native && *native) return native;
    return x11 && *x11 ? x11 : "";
}

// True when the process cannot open a few more descriptors: a display
// connection needs one, SDL's video system a few more.
bool DescriptorsExhausted() {
    int opened[4] = {-1, -1, -1, -1};
    bool exhausted = false;
    for (int& descriptor : opened) {
        descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            exhausted = errno == EMFILE || errno == ENFILE;
            break;
        }
    }
    for (const int descriptor : opened)
        if (descriptor >= 0) close(descriptor);
    return exhausted;
}

// Whether `bytes` of address space can still be had. Xlib and xcb do not
// survive every failed allocation (an assertion ends the program), so X is
// not asked to start or to open a window where that little is left.
bool AddressSpaceFree(std::size_t bytes) {
    void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED) return false;
    munmap(probe, bytes);
    return true;
}
// What SDL's start on X takes beside the libraries, with room to spare.
constexpr std::size_t kVideoHeadroom = 3u << 19;
// What fontconfig's start (its configuration, its caches mapped) takes:
// it is not started where less is left, since it does not survive every
// failed allocation of its start either.
constexpr std::size_t kFontconfigHeadroom = 5u << 19;
// What a window (its X resources, its pixels at a dense scale) takes.
constexpr std::size_t kWindowHeadroom = 3u << 19;

// True when a modest allocation fails right after the display would not
// open: the address space (ulimit -v) or the machine's memory is spent.
bool MemoryExhausted() {
    constexpr std::size_t kProbe = 4u << 20;
    void* probe = std::malloc(kProbe);
    if (!probe) return true;
    std::free(probe);
    const char* error = SDL_GetError();
    return error && std::string_view(error).find("Out of memory") != std::string_view::npos;
}

// Says why no window can be opened: too few descriptors (ENoDisplay, so
// that the program ends with 1), no memory (std::bad_alloc, reported as
// every other lack of memory is), or the display itself.
[[noreturn]] void ThrowStartFailure(const std::string& displayProblem) {
    if (DescriptorsExhausted()) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        throw ENoDisplay("Zu wenige Dateideskriptoren: mit höchstens " + std::to_string(limit.rlim_cur) +
                         " offenen Dateien lässt sich die Anzeige nicht öffnen (ulimit -n).");
    }
    if (MemoryExhausted()) throw std::bad_alloc();
    throw ENoDisplay(displayProblem + DisplayAdvice());
}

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
    SdlSystem()
        : messageFace_(std::make_shared<FontFileBytes>(FontFileBytes{
              "(built-in message face)", std::vector<unsigned char>(MessageFaceBytes().begin(),
                                                                     MessageFaceBytes().end())})),
          // Opened now, while there is memory: the box that reports a lack
          // of it later finds its face ready at the usual size.
          heldMessageTypeface_(OpenHeldTypeface(messageFace_, MessageFont())) {
        updated_.reserve(16);
    }
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;
    ~SdlSystem() override {
        while (!windows_.empty()) DisposeWindow(windows_.back().handle);
        if (videoStarted_) SDL_Quit();
    }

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
        SDL_Window* main = windows_.empty() ? nullptr : windows_.front().window;
        const int display = main ? std::max(SDL_GetWindowDisplayIndex(main), 0) : 0;
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) return Size{};
        return Size{bounds.w, bounds.h};
    }

    // X11 has no system-wide setting for these; the values are the ones
    // the program's players know from the system it was made for.
    DoubleClickRule DoubleClick() override { return DoubleClickRule{500, 4, 4}; }

    void RequestScale(double scale) override { requestedScale_ = scale; }

    double WindowScale(WindowHandle handle) override {
        const Window* record = Find(handle);
        return record ? record->scale : 1.0;
    }

    WindowHandle OpenWindow(const WindowSettings& settings) override {
        StartVideo(settings.applicationTitle);
        if (!AddressSpaceFree(kWindowHeadroom)) throw std::bad_alloc();
        const bool dialog = settings.kind == WindowKind::ModalDialog;
        // The window is opened at its device size, at a scale that lets it
        // fit the screen; a box over the game takes the game's.
        const DeviceScale scale(dialog && fittedScale_ ? *fittedScale_
                                                       : FittingScale(settings.clientWidth, settings.clientHeight));
        if (!dialog) fittedScale_ = scale.Factor();
        const int width = scale.Length(settings.clientWidth);
        const int height = scale.Length(settings.clientHeight);
        Uint32 flags = SDL_WINDOW_HIDDEN;
        SDL_Window* owner = dialog ? WindowOf(settings.owner) : nullptr;
        // The owner's entry stands for a box over it; a box with no owner
        // is the program's only window and keeps the entry.
        if (owner) flags |= SDL_WINDOW_SKIP_TASKBAR;
        // Resizable for SDL, so that the window manager may maximise it;
        // the hints below take the dragging of the edges away again.
        if (!dialog) flags |= SDL_WINDOW_RESIZABLE;
        // On Wayland the window is sized in the compositor's points and
        // drawn in the output's pixels: its buffer at the output's scale.
        if (wayland_) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Window* window = SDL_CreateWindow(settings.caption.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                              SDL_WINDOWPOS_UNDEFINED, width, height, flags);
        if (!window) throw Exception(std::string("Fenster kann nicht erzeugt werden: ") + SDL_GetError());
        Window record;
        record.window = window;
        record.handle = SDL_GetWindowID(window);
        record.scale = scale.Factor();
        record.pointScale = scale.Factor();
        if (wayland_) StartRenderer(record);
        if (settings.icon && !settings.icon->IsEmpty()) SetIcon(window, *settings.icon);
        if (dialog) {
            if (owner) SDL_SetWindowModalFor(window, owner);
            X11MarkAsDialog(window, owner);
        } else {
            X11SetFixedBorderWithMaximise(window);
        }
        if (!owner) X11SetIconName(window, settings.applicationTitle);
        windows_.push_back(record);
        // The windows take only the keys of their buttons: no input method needed.
        SDL_StopTextInput();
        return record.handle;
    }

    FrameExtents RevealWindow(WindowHandle handle) override {
        Window* record = Find(handle);
        if (!record) return {};
        SDL_ShowWindow(record->window);
        SDL_RaiseWindow(record->window);
        SDL_PumpEvents();
        // The window manager states the frame only after mapping; without
        // one the borders are zero at once.
        record->frame = AwaitFrame(record->window, nullptr);
        // Offering maximise changes what the window manager allows, and
        // with it the frame (openbox adds its bottom handle): the window
        // is centred by the frame as it is finally drawn.
        if (X11KeepMaximiseOffered(record->window)) record->frame = AwaitFrame(record->window, &record->frame);
        return record->frame;
    }

    void PlaceWindow(WindowHandle handle, int outerLeft, int outerTop) override {
        // SDL places the client area, not the frame.
        if (Window* record = Find(handle))
            SDL_SetWindowPosition(record->window, outerLeft + record->frame.left, outerTop + record->frame.top);
    }

    Rect WindowBounds(WindowHandle handle) override {
        Window* record = Find(handle);
        if (!record) return {};
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(record->window, &x, &y);
        SDL_GetWindowSize(record->window, &width, &height);
        if (record->renderer) SDL_GetRendererOutputSize(record->renderer, &width, &height);
        const FrameExtents& frame = record->frame;
        return Rect::FromSize(x - frame.left, y - frame.top, width + frame.left + frame.right,
                              height + frame.top + frame.bottom);
    }

    void ActivateWindow(WindowHandle handle) override {
        if (Window* record = Find(handle)) SDL_RaiseWindow(record->window);
    }

    void DisposeWindow(WindowHandle handle) override {
        const auto it = std::find_if(windows_.begin(), windows_.end(),
                                     [handle](const Window& w) { return w.handle == handle; });
        if (it == windows_.end()) return;
        if (it->source) SDL_FreeSurface(it->source);
        if (it->texture) SDL_DestroyTexture(it->texture);
        if (it->renderer) SDL_DestroyRenderer(it->renderer);
        SDL_DestroyWindow(it->window);
        windows_.erase(it);
    }

    bool PollEvent(SystemEvent& event) override {
        if (ReportEndSignal(event)) return true;
        if (!videoStarted_) return false;
        SDL_Event sdlEvent;
        while (SDL_PollEvent(&sdlEvent) == 1)
            if (Translate(sdlEvent, event)) return true;
        return false;
    }

    bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) override {
        for (;;) {
            if (ReportEndSignal(event)) return true;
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
            // Not SDL_WaitEventTimeout: its wake-up message to a window can
            // reach the server after the window is gone (SdlX11.h).
            SDL_Window* anyWindow = windows_.empty() ? nullptr : windows_.front().window;
            if (X11WaitEventTimeout(anyWindow, &sdlEvent, timeout) == 0) {
                // Without a deadline: an X event or a signal that made no
                // event, or SDL has no queue at all. Report nothing. With
                // one, wait on only if woken before it (an X event that made
                // no event of ours): a second look at an empty queue after
                // the deadline would cost a round of system calls a tick.
                if (!deadlineMs || timeout == 0 || NowMs() >= *deadlineMs) return false;
                continue;
            }
            if (Translate(sdlEvent, event)) return true;
        }
    }

    bool LendWindowPixels(WindowHandle handle, Surface& surface, int width, int height) override {
        Window* record = Find(handle);
        if (!record || record->renderer) return false;
        record->lentPixels = nullptr;
        SDL_Surface* own = SDL_GetWindowSurface(record->window);
        // Only pixels that are ours exactly: 0x00RRGGBB words, rows without gaps.
        if (!own || own->w != width || own->h != height || own->format->format != SDL_PIXELFORMAT_RGB888 ||
            own->pitch != width * 4 || SDL_MUSTLOCK(own))
            return false;
        record->lentPixels = own->pixels;
        surface.Borrow(static_cast<std::uint32_t*>(own->pixels), width, height);
        return true;
    }

    void Present(WindowHandle handle, const Surface& surface, std::span<const Rect> areas) override {
        Window* record = Find(handle);
        if (!record || surface.Width() == 0 || surface.Height() == 0) return;
        if (record->renderer) {
            PresentThroughRenderer(*record, surface, areas);
            return;
        }
        if (record->lentPixels && surface.Row(0) == record->lentPixels) {
            // Painted in place: only the telling is left. Not a fresh
            // SDL_GetWindowSurface: after a size change that would free the
            // pixels the form still holds until it hears of the change.
            updated_.clear();
            for (const Rect& area : areas) {
                const Rect r = Intersect(area, surface.Bounds());
                if (!r.IsEmpty()) updated_.push_back(SDL_Rect{r.left, r.top, r.Width(), r.Height()});
            }
            if (!updated_.empty()) {
                SDL_UpdateWindowSurfaceRects(record->window, updated_.data(), static_cast<int>(updated_.size()));
                record->presented = true;
            }
            return;
        }
        // Fetched on every call: after a size change SDL hands out a new
        // surface and the old one is gone.
        SDL_Surface* target = SDL_GetWindowSurface(record->window);
        if (!target) return;
        SDL_Surface* source = SourceFor(*record, surface);
        if (!source) return;
        const Rect window{0, 0, target->w, target->h};
        updated_.clear();
        for (const Rect& area : areas) {
            const Rect r = Intersect(Intersect(area, surface.Bounds()), window);
            if (r.IsEmpty()) continue;
            SDL_Rect from{r.left, r.top, r.Width(), r.Height()};
            SDL_Rect to = from;
            SDL_BlitSurface(source, &from, target, &to);
            updated_.push_back(from);
        }
        if (!updated_.empty()) {
            SDL_UpdateWindowSurfaceRects(record->window, updated_.data(), static_cast<int>(updated_.size()));
            record->presented = true;
        }
    }

    std::unique_ptr<Typeface> OpenTypeface(const FontRequest& request) override {
        if (request.name == kMessageFamily) return OpenHeldTypeface(messageFace_, request);
        if (!fontconfigStarted_ && !AddressSpaceFree(kFontconfigHeadroom)) throw std::bad_alloc();
        fontconfigStarted_ = true;
        return OpenSystemTypeface(request);
    }

    // The box's own face (DejaVu Sans, Debian's sans-serif), at the size a
    // message box has on the system the program was made for.
    FontRequest MessageFont() override { return FontRequest{kMessageFamily, -12}; }


private:
    struct Window {
        WindowHandle handle = 0;
        SDL_Window* window = nullptr;
        FrameExtents frame;
        // Our memory surface as SDL sees it, made again only when its pixels move.
        SDL_Surface* source = nullptr;
        const void* sourcePixels = nullptr;
        // The window's own pixels, while the form paints straight into them.
        const void* lentPixels = nullptr;
        double scale = 1.0;  // device pixels per logical pixel
        bool presented = false;  // a frame has been sent: there is one to send again
        // Wayland: the window's own renderer and the texture of the form's
        // pixels at the output's density. The window is sized in the
        // compositor's points: pointScale points per logical pixel (the
        // player's --scale), and scale is that times the output's scale.
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        double pointScale = 1.0;
    };

    // Wayland: the window's pixels go through a renderer of its own into a
    // buffer at the output's scale (SDL's software drawable there has no
    // density and the compositor would enlarge a 1x picture). Without a
    // renderer the window keeps SDL's drawable.
    void StartRenderer(Window& record) {
        record.renderer = SDL_CreateRenderer(record.window, -1, 0);
        if (!record.renderer) return;
        record.scale = record.pointScale * OutputDensity(record);
    }

    // Device pixels per point of the window: the output's scale, once the
    // compositor has said on which output the window stands (1 before).
    static double OutputDensity(const Window& record) {
        int points = 0, pixels = 0, height = 0;
        SDL_GetWindowSize(record.window, &points, &height);
        if (SDL_GetRendererOutputSize(record.renderer, &pixels, &height) != 0 || points <= 0) return 1.0;
        return static_cast<double>(pixels) / points;
    }

    void PresentThroughRenderer(Window& record, const Surface& surface, std::span<const Rect> areas) {
        int width = 0, height = 0;
        if (record.texture) SDL_QueryTexture(record.texture, nullptr, nullptr, &width, &height);
        const bool whole = !record.texture || width != surface.Width() || height != surface.Height();
        if (whole) {
            if (record.texture) SDL_DestroyTexture(record.texture);
            record.texture = SDL_CreateTexture(record.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                               surface.Width(), surface.Height());
            if (!record.texture) return;
        }
        const Rect all = surface.Bounds();
        const auto upload = [&](const Rect& area) {
            const Rect r = Intersect(area, all);
            if (r.IsEmpty()) return;
            const SDL_Rect to{r.left, r.top, r.Width(), r.Height()};
            SDL_UpdateTexture(record.texture, &to, surface.Row(r.top) + r.left, surface.Width() * 4);
        };
        if (whole)
            upload(all);
        else
            for (const Rect& area : areas) upload(area);
        // The renderer's buffer is whole each frame: the texture is copied whole.
        SDL_RenderCopy(record.renderer, record.texture, nullptr, nullptr);
        SDL_RenderPresent(record.renderer);
        record.presented = true;
    }

    Window* Find(WindowHandle handle) {
        for (Window& record : windows_)
            if (record.handle == handle) return &record;
        return nullptr;
    }

    SDL_Window* WindowOf(WindowHandle handle) {
        Window* record = Find(handle);
        return record ? record->window : nullptr;
    }

    SDL_Surface* SourceFor(Window& record, const Surface& surface) {
        const void* pixels = surface.Row(0);
        if (record.source && record.sourcePixels == pixels && record.source->w == surface.Width() &&
            record.source->h == surface.Height())
            return record.source;
        if (record.source) SDL_FreeSurface(record.source);
        // Our pixels are 0x00RRGGBB: SDL's RGB888. The blit converts if the
        // window surface has another format, and only reads the source.
        record.source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), surface.Width(),
                                                           surface.Height(), 32, surface.Width() * 4,
                                                           SDL_PIXELFORMAT_RGB888);
        record.sourcePixels = record.source ? pixels : nullptr;
        return record.source;
    }

public:
    // Starts SDL's video system, first thing, while the most memory is
    // free: a box can then still open later where the memory runs out.
    void StartVideo(const std::string& className) {
        if (videoStarted_) return;
        // SDL reads the class from the environment when the video system
        // starts (on Wayland too, as the application's id); its hint of
        // the same name is not consulted on X11.
        if (!className.empty()) setenv("SDL_VIDEO_X11_WMCLASS", className.c_str(), 1);
        // The windows take no text, only the keys of their buttons: the X
        // input method need not parse the locale's Compose table, which
        // would cost a third of the start-up's processor time.
        // (Only for X11: on Wayland xkbcommon reads the same variable, and
        // cannot map /dev/null.)
        const char* driverAsked = std::getenv("SDL_VIDEODRIVER");
        if (IsSet("DISPLAY") && !(driverAsked && std::string_view(driverAsked) == "wayland"))
            setenv("XCOMPOSEFILE", "/dev/null", 1);
        // A software window surface: with acceleration SDL loads the whole
        // OpenGL stack (ten times the memory, dozens of threads) to blit.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Closing the window is a request the program answers, not a quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A button pressed inside hears its release outside the window.
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
        // The click that activates a window counts too; SDL would drop a
        // press that comes within 10 ms of the window getting the focus.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Before SDL_Init: SDL chains to the X error handlers it finds and
        // puts them back when it quits, when the last late errors come in.
        X11InstallErrorHandlers();
        // The X display is held across SDL's probe (SdlX11.h). Where
        // Wayland stands beside it, SDL may still find that.
        const bool x11Driver = !driverAsked || !*driverAsked || std::string_view(driverAsked) == "x11";
        constexpr int kServerResetPatienceMs = 1000;
        if (IsSet("DISPLAY") && x11Driver && !X11HoldDisplay(kServerResetPatienceMs) && !IsSet("WAYLAND_DISPLAY"))
            ThrowStartFailure("Die Anzeige „" + NamedDisplay() + "“ lässt sich nicht öffnen.");
        if (!AddressSpaceFree(kVideoHeadroom)) throw std::bad_alloc();
        const int started = SDL_Init(SDL_INIT_VIDEO);
        // SDL's own connection stands now, and keeps the server company.
        X11ReleaseHeldDisplay();
        if (started != 0)
            ThrowStartFailure("Die Anzeige „" + NamedDisplay() + "“ lässt sich nicht öffnen.");
        videoStarted_ = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        // With no display SDL quietly falls back to drivers that show
        // nothing; the program must never run where nobody can see it.
        if ((name == "offscreen" || name == "dummy") && !IsSet("SDL_VIDEODRIVER")) {
            SDL_Quit();
            videoStarted_ = false;
            ThrowStartFailure("Die Anzeige „" + NamedDisplay() + "“ lässt sich nicht öffnen.");
        }
        // SDL's Wayland driver has no software window surface: without a
        // renderer behind it the window would get no pixels and never show.
        wayland_ = name == "wayland";
        if (wayland_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    }

private:
    // The frame once the window manager has stated it (zeros without one,
    // after a short wait); with `before`, once it differs from that one.
    static FrameExtents AwaitFrame(SDL_Window* window, const FrameExtents* before) {
        const std::uint64_t giveUp = SDL_GetTicks64() + 100;
        for (;;) {
            int top = 0, left = 0, bottom = 0, right = 0;
            if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
                const FrameExtents frame{left, top, right, bottom};
                if (!before || frame.left != before->left || frame.top != before->top ||
                    frame.right != before->right || frame.bottom != before->bottom)
                    return frame;
            }
            if (SDL_GetTicks64() >= giveUp) return before ? *before : FrameExtents{};
            SDL_Delay(10);
            SDL_PumpEvents();
        }
    }

    static void SetIcon(SDL_Window* window, const Image& icon) {
        // 0xAARRGGBB words are SDL's ARGB8888; transparent pixels carry alpha 0.
        std::vector<Pixel> pixels = icon.pixels;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon.width, icon.height, 32,
                                                                  icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;  // a window without its icon still works
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }

    static bool ReportEndSignal(SystemEvent& event) {
        if (!EndSignalled()) return false;
        event = SystemEvent{};
        event.kind = SystemEvent::Kind::Quit;
        return true;
    }

    bool Translate(const SDL_Event& sdlEvent, SystemEvent& event) {
        if (wayland_ && sdlEvent.type == SDL_WINDOWEVENT) {
            if (ReportDensityChange(sdlEvent.window, event)) return true;
            PresentAgainOnWayland(sdlEvent.window);
        }
        if (!TranslateEvent(sdlEvent, NowMs(), event)) return false;
        if (event.kind == SystemEvent::Kind::Quit) return true;
        // Events of windows already gone (or never ours) mean nothing.
        Window* record = Find(event.window);
        if (!record) return false;
        // A renderer's window speaks points; the widget layer device pixels.
        if (record->renderer) {
            const double density = record->scale / record->pointScale;
            const auto toDevice = [density](int points) { return static_cast<int>(std::lround(points * density)); };
            switch (event.kind) {
                case SystemEvent::Kind::MouseDown:
                case SystemEvent::Kind::MouseUp:
                case SystemEvent::Kind::MouseMove:
                    event.x = toDevice(event.x);
                    event.y = toDevice(event.y);
                    break;
                case SystemEvent::Kind::ClientResized:
                    SDL_GetRendererOutputSize(record->renderer, &event.width, &event.height);
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    // Wayland: the compositor has put the window on an output of another
    // scale (the first one, as a rule, just after showing it): the window
    // is drawn at the new density from now on.
    bool ReportDensityChange(const SDL_WindowEvent& windowEvent, SystemEvent& event) {
        Window* record = Find(windowEvent.windowID);
        if (!record || !record->renderer) return false;
        const double scale = record->pointScale * OutputDensity(*record);
        if (scale == record->scale) return false;
        record->scale = scale;
        event = SystemEvent{};
        event.kind = SystemEvent::Kind::ScaleChanged;
        event.window = record->handle;
        event.scale = scale;
        SDL_GetRendererOutputSize(record->renderer, &event.width, &event.height);
        return true;
    }

    // On Wayland the compositor may take a frame sent between its first and
    // its second configure without showing it: the window's decoration
    // (libdecor) swaps its buffers only with the next frame, which a still
    // start screen never sends, and the window stayed black. So the whole
    // frame is sent again whenever the compositor configures, shows,
    // exposes or activates the window: it is complete in the window's
    // surface, so nothing is repainted, only presented.
    void PresentAgainOnWayland(const SDL_WindowEvent& windowEvent) {
        switch (windowEvent.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_TAKE_FOCUS:
                break;
            default:
                return;
        }
        for (const Window& record : windows_) {
            if (record.handle != windowEvent.windowID || !record.presented) continue;
            if (record.renderer) {
                SDL_RenderCopy(record.renderer, record.texture, nullptr, nullptr);
                SDL_RenderPresent(record.renderer);
            } else {
                SDL_UpdateWindowSurface(record.window);
            }
        }
    }

    static bool IsDriver(const char* name) {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::string(driver) == name;
    }

    // The desktop's scale, read once when the first window opens. On
    // native Wayland this is the scale in the compositor's points: only the
    // player's --scale; the output's scale comes on top of it as the
    // window's density (StartRenderer).
    const DesktopScale& Desktop() {
        if (!desktop_) {
            DesktopScaleSources sources;
            sources.requested = requestedScale_;
            if (IsDriver("wayland")) {
                desktop_ = ChooseDesktopScale(sources);
                return *desktop_;
            }
            sources.gdkScale = std::getenv("GDK_SCALE");
            sources.qtScaleFactor = std::getenv("QT_SCALE_FACTOR");
            desktop_ = ChooseDesktopScale(sources);
            // The X resources only when nothing before them named a scale.
            if (desktop_->source.empty() && IsDriver("x11")) {
                sources.xftDpi = X11XftDpi();
                desktop_ = ChooseDesktopScale(sources);
            }
        }
        return *desktop_;
    }

    std::shared_ptr<const FontFileBytes> messageFace_;
    std::unique_ptr<Typeface> heldMessageTypeface_;
    // The desktop's scale, or the largest step below it at which a client
    // of that size, in a frame, fits the work area: the screen less the
    // panels the desktop keeps (SDL reads _NET_WORKAREA on X11; on Wayland
    // it is the output). The frame is the window manager's and known only
    // once the window shows: a title bar and borders of a common theme are
    // allowed for. The player's --scale is held to it too.
    double FittingScale(int clientWidth, int clientHeight) {
        constexpr int kFrameWidthAllowance = 16;
        constexpr int kFrameHeightAllowance = 48;
        SDL_Rect work{};
        if (SDL_GetDisplayUsableBounds(0, &work) != 0) work = SDL_Rect{};
        return FitScale(Desktop().scale, clientWidth, clientHeight, kFrameWidthAllowance, kFrameHeightAllowance,
                        work.w, work.h);
    }

    std::vector<Window> windows_;
    std::vector<SDL_Rect> updated_;
    std::optional<double> fittedScale_;
    std::optional<double> requestedScale_;
    std::optional<DesktopScale> desktop_;
    bool videoStarted_ = false;
    bool fontconfigStarted_ = false;
    bool wayland_ = false;
    std::uint64_t tickOffset_ = 0;
    std::uint64_t lastNow_ = 0;
};

}  // namespace

std::unique_ptr<System> CreateSdlSystem() {
    // The first thing the program does: a SIGTERM in the first milliseconds
    // ends it as cleanly as one later on.
    CatchEndSignals();
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
        throw ENoDisplay("Es ist keine Anzeige angegeben: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt." +
                         DisplayAdvice());
    }
    auto system = std::make_unique<SdlSystem>();
    system->StartVideo(BaseName(ReadProgramPath()));
    return system;
}

std::unique_ptr<System> CreateNativeSystem() { return CreateSdlSystem(); }

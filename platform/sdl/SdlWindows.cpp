// The SDL seam's windows: opened at a scale that fits the screen, shown,
// placed and closed, with what the window manager is told besides
// (SdlX11.h) and the desktop's scale they open at.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "DeviceScale.h"
#include "Exception.h"
#include "SdlSeam.h"
#include "SdlX11.h"
#include "Surface.h"

namespace {
// What a window (its X resources, its pixels at a dense scale) takes.
constexpr std::size_t kWindowHeadroom = 3u << 19;
}  // namespace

double SdlSeam::WindowScale(WindowHandle handle) {
    const Window* record = Find(handle);
    return record ? record->scale : 1.0;
}

WindowHandle SdlSeam::OpenWindow(const WindowSettings& settings) {
    StartVideo(settings.applicationTitle);
    if (!AddressSpaceFree(kWindowHeadroom)) throw std::bad_alloc();
    const bool dialog = settings.kind == WindowKind::ModalDialog;
    // The window is opened at its device size, at a scale that lets it
    // fit the screen; a box over the game takes the game's.
    const bool ownScale = !(dialog && fittedScale_);
    DeviceScale scale(ownScale ? FittingScale(settings.clientWidth, settings.clientHeight) : *fittedScale_);
    int width = scale.Length(settings.clientWidth);
    int height = scale.Length(settings.clientHeight);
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
    if (ownScale && RefineByXResources(window)) {
        scale = DeviceScale(FittingScale(settings.clientWidth, settings.clientHeight));
        if (scale.Length(settings.clientWidth) != width || scale.Length(settings.clientHeight) != height) {
            width = scale.Length(settings.clientWidth);
            height = scale.Length(settings.clientHeight);
            SDL_SetWindowSize(window, width, height);
        }
    }
    if (!dialog) fittedScale_ = scale.Factor();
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
        X11AskAheadForFixedBorder(window);
        record.fixedBorderPending = true;
    }
    if (!owner) X11SetIconName(window, settings.applicationTitle);
    windows_.push_back(record);
    // The windows take only the keys of their buttons: no input method needed.
    SDL_StopTextInput();
    return record.handle;
}

FrameExtents SdlSeam::RevealWindow(WindowHandle handle) {
    Window* record = Find(handle);
    if (!record) return {};
    if (std::exchange(record->fixedBorderPending, false)) X11SetFixedBorderWithMaximise(record->window);
    SDL_ShowWindow(record->window);
    record->revealed = true;
    // The picture the form painted ahead goes out with the map, before the
    // window manager is asked anything: it is the window's first frame.
    if (const Surface* firstFrame = std::exchange(record->firstFrame, nullptr)) {
        const Rect all = firstFrame->Bounds();
        Present(handle, *firstFrame, std::span<const Rect>(&all, 1));
    }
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

void SdlSeam::PlaceWindow(WindowHandle handle, int outerLeft, int outerTop) {
    // SDL places the client area, not the frame.
    if (Window* record = Find(handle))
        SDL_SetWindowPosition(record->window, outerLeft + record->frame.left, outerTop + record->frame.top);
}

Rect SdlSeam::WindowBounds(WindowHandle handle) {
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

void SdlSeam::ActivateWindow(WindowHandle handle) {
    if (Window* record = Find(handle)) SDL_RaiseWindow(record->window);
}

void SdlSeam::DisposeWindow(WindowHandle handle) {
    const auto it = std::find_if(windows_.begin(), windows_.end(),
                                 [handle](const Window& w) { return w.handle == handle; });
    if (it == windows_.end()) return;
    if (it->source) SDL_FreeSurface(it->source);
    if (it->texture) SDL_DestroyTexture(it->texture);
    if (it->renderer) SDL_DestroyRenderer(it->renderer);
    SDL_DestroyWindow(it->window);
    windows_.erase(it);
}

// Wayland: the window's pixels go through a renderer of its own into a
// buffer at the output's scale (SDL's software drawable there has no
// density and the compositor would enlarge a 1x picture). Without a
// renderer the window keeps SDL's drawable.
void SdlSeam::StartRenderer(Window& record) {
    record.renderer = SDL_CreateRenderer(record.window, -1, 0);
    if (!record.renderer) return;
    record.scale = record.pointScale * OutputDensity(record);
}

// Device pixels per point of the window: the output's scale, once the
// compositor has said on which output the window stands (1 before).
double SdlSeam::OutputDensity(const Window& record) {
    int points = 0, pixels = 0, height = 0;
    SDL_GetWindowSize(record.window, &points, &height);
    if (SDL_GetRendererOutputSize(record.renderer, &pixels, &height) != 0 || points <= 0) return 1.0;
    return static_cast<double>(pixels) / points;
}

SdlSeam::Window* SdlSeam::Find(WindowHandle handle) {
    for (Window& record : windows_)
        if (record.handle == handle) return &record;
    return nullptr;
}

SDL_Window* SdlSeam::WindowOf(WindowHandle handle) {
    Window* record = Find(handle);
    return record ? record->window : nullptr;
}

// The frame once the window manager has stated it (zeros without one,
// after a short wait); with `before`, once it differs from that one.
FrameExtents SdlSeam::AwaitFrame(SDL_Window* window, const FrameExtents* before) {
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

void SdlSeam::SetIcon(SDL_Window* window, const Image& icon) {
    // 0xAARRGGBB words are SDL's ARGB8888; transparent pixels carry alpha 0.
    std::vector<Pixel> pixels = icon.pixels;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;  // a window without its icon still works
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// The desktop's scale, read once when the first window opens. On
// native Wayland this is the scale in the compositor's points: only the
// player's --scale; the output's scale comes on top of it as the
// window's density (StartRenderer).
const DesktopScale& SdlSeam::Desktop() {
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
        // The X resources only when nothing before them named a scale;
        // they come with the first window (RefineByXResources).
        desktopAwaitsXResources_ = desktop_->source.empty() && IsDriver("x11");
    }
    return *desktop_;
}

// The X resources are read from SDL's own connection, which only a window
// hands out: the first window opens at the scale the environment names,
// and where Xft.dpi names another, it takes that one before it is ever
// shown. True when the desktop's scale changed.
bool SdlSeam::RefineByXResources(SDL_Window* window) {
    if (!desktopAwaitsXResources_) return false;
    desktopAwaitsXResources_ = false;
    DesktopScaleSources sources;
    sources.requested = requestedScale_;
    sources.xftDpi = X11XftDpi(window);
    const DesktopScale refined = ChooseDesktopScale(sources);
    if (refined.source.empty()) return false;
    desktop_ = refined;
    return true;
}

// The desktop's scale, or the largest step below it at which a client
// of that size, in a frame, fits the work area: the screen less the
// panels the desktop keeps (SDL reads _NET_WORKAREA on X11; on Wayland
// it is the output). The frame is the window manager's and known only
// once the window shows: a title bar and borders of a common theme are
// allowed for. The player's --scale is held to it too.
double SdlSeam::FittingScale(int clientWidth, int clientHeight) {
    constexpr int kFrameWidthAllowance = 16;
    constexpr int kFrameHeightAllowance = 48;
    const double desired = Desktop().scale;
    // Nothing is smaller than 1: the work area (two requests to the X
    // server) matters only above it.
    if (desired <= 1.0) return desired;
    SDL_Rect work{};
    if (SDL_GetDisplayUsableBounds(0, &work) != 0) work = SDL_Rect{};
    return FitScale(desired, clientWidth, clientHeight, kFrameWidthAllowance, kFrameHeightAllowance, work.w,
                    work.h);
}

bool SdlSeam::IsDriver(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == name;
}

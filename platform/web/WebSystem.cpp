// The browser's system seam: windows are canvases in frames of the page,
// input comes from the page's listeners through a queue, and the wait sleeps
// through Asyncify until a listener or the deadline wakes it. Thin by design:
// the widget layer does all the bookkeeping.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Surface.h"
#include "System.h"
#include "WebBridge.h"
#include "WebTypeface.h"

namespace {

bool ToKey(int code, Key& key) {
    switch (code) {
        case kfKeyEnter: key = Key::Enter; return true;
        case kfKeySpace: key = Key::Space; return true;
        case kfKeyTab: key = Key::Tab; return true;
        case kfKeyEscape: key = Key::Escape; return true;
        default: return false;
    }
}

bool ToSystemEvent(const int (&fields)[kfEventFieldCount], SystemEvent& event) {
    using Kind = SystemEvent::Kind;
    event = SystemEvent{};
    event.window = static_cast<WindowHandle>(fields[kfEventWindow]);
    event.timeMs = static_cast<std::uint64_t>(std::max(fields[kfEventTime], 0));
    switch (fields[kfEventKind]) {
        case kfMouseDown:
        case kfMouseUp:
            event.kind = fields[kfEventKind] == kfMouseDown ? Kind::MouseDown : Kind::MouseUp;
            event.x = fields[kfEventX];
            event.y = fields[kfEventY];
            event.button = fields[kfEventButton];
            return event.button >= 1 && event.button <= 3;
        case kfKeyDown:
        case kfKeyUp:
            event.kind = fields[kfEventKind] == kfKeyDown ? Kind::KeyDown : Kind::KeyUp;
            event.shift = fields[kfEventShift] != 0;
            return ToKey(fields[kfEventKey], event.key);
        case kfMouseMove:
            event.kind = Kind::MouseMove;
            event.x = fields[kfEventX];
            event.y = fields[kfEventY];
            return true;
        case kfFocusLost:
            event.kind = Kind::FocusLost;
            return true;
        case kfScaleChanged:
            event.kind = Kind::ScaleChanged;
            event.scale = fields[kfEventScaleMillionths] / 1e6;
            event.width = fields[kfEventWidth];
            event.height = fields[kfEventHeight];
            return event.scale > 0;
        case kfCloseRequest:
            event.kind = Kind::CloseRequest;
            return true;
        case kfExposed:
            event.kind = Kind::Exposed;
            return true;
        default:
            return false;
    }
}

class WebSystem final : public System {
public:
    WebSystem() = default;
    WebSystem(const WebSystem&) = delete;
    WebSystem& operator=(const WebSystem&) = delete;
    // The program ends with its system: the page says so.
    ~WebSystem() override { kf_program_ended(); }

    // performance.now(): monotonic, and the clock the page stamps input with.
    std::uint64_t NowMs() override { return static_cast<std::uint64_t>(emscripten_get_now()); }

    std::int64_t CalendarSeconds() override {
        return static_cast<std::int64_t>(std::floor(emscripten_date_now() / 1000.0));
    }

    std::string ProgramPath() override {
        char buffer[1024] = {};
        kf_program_path(buffer, sizeof buffer);
        return buffer;
    }

    // A CSS pixel is a 96th of an inch whatever the screen: the layout's own unit.
    int PixelsPerInch() override { return 96; }

    // The page's viewport stands for the screen.
    Size ScreenSize() override {
        int size[2] = {};
        kf_screen_size(size);
        return Size{size[0], size[1]};
    }

    // The page cannot read the system's settings; these are the values the
    // program's players know from the system it was made for.
    DoubleClickRule DoubleClick() override { return DoubleClickRule{500, 4, 4}; }

    WindowHandle OpenWindow(const WindowSettings& settings) override {
        const Image* icon = settings.icon && !settings.icon->IsEmpty() ? settings.icon : nullptr;
        const int handle = kf_window_open(settings.kind == WindowKind::ModalDialog ? 1 : 0,
                                          settings.caption.c_str(), settings.clientWidth, settings.clientHeight,
                                          icon ? icon->pixels.data() : nullptr, icon ? icon->width : 0,
                                          icon ? icon->height : 0, static_cast<int>(settings.owner));
        // The start-up would be one long task from the program's first line
        // to its first wait: the browser gets its turn between making the
        // window's contents and showing them (the window is still hidden).
        kf_yield(0);
        return static_cast<WindowHandle>(handle);
    }

    FrameExtents RevealWindow(WindowHandle window) override {
        int frame[4] = {};
        kf_window_reveal(static_cast<int>(window), frame);
        return FrameExtents{frame[0], frame[1], frame[2], frame[3]};
    }

    void PlaceWindow(WindowHandle window, int outerLeft, int outerTop) override {
        kf_window_place(static_cast<int>(window), outerLeft, outerTop);
    }

    Rect WindowBounds(WindowHandle window) override {
        int bounds[4] = {};
        kf_window_bounds(static_cast<int>(window), bounds);
        return Rect::FromSize(bounds[0], bounds[1], bounds[2], bounds[3]);
    }

    // The window's fit to the page times the device pixel ratio.
    double WindowScale(WindowHandle window) override { return kf_window_scale(static_cast<int>(window)); }

    void ActivateWindow(WindowHandle window) override { kf_window_activate(static_cast<int>(window)); }

    void DisposeWindow(WindowHandle window) override { kf_window_dispose(static_cast<int>(window)); }

    // Each area goes over in the canvas's own byte order (R, G, B, A), turned
    // here rather than pixel by pixel in the page's script.
    void Present(WindowHandle window, const Surface& surface, std::span<const Rect> areas) override {
        for (const Rect& area : areas) {
            const Rect r = Intersect(area, surface.Bounds());
            if (r.IsEmpty()) continue;
            const int width = r.Width();
            // Kept between presents: after the first whole window nothing grows.
            canvasPixels_.resize(std::max(canvasPixels_.size(), static_cast<std::size_t>(width) * r.Height()));
            std::uint32_t* out = canvasPixels_.data();
            for (int y = r.top; y < r.bottom; ++y) {
                const std::uint32_t* row = surface.Row(y) + r.left;
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t p = row[x];  // 0x00RRGGBB
                    *out++ = 0xff000000u | (p & 0x00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
                }
            }
            kf_window_present(static_cast<int>(window), canvasPixels_.data(), r.left, r.top, width, r.Height());
        }
    }

    bool PollEvent(SystemEvent& event) override {
        int fields[kfEventFieldCount] = {};
        while (kf_event_poll(fields))
            if (ToSystemEvent(fields, event)) return true;
        return false;
    }

    bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) override {
        for (;;) {
            // What is queued is taken even when the deadline has passed, so
            // that overdue timers never starve the player's input.
            if (PollEvent(event)) return true;
            double timeout = -1;
            if (deadlineMs) {
                const std::uint64_t now = NowMs();
                if (now >= *deadlineMs) return false;
                timeout = static_cast<double>(*deadlineMs - now);
            }
            // The browser's timers may fire a little early: the loop sleeps
            // again for what is left.
            kf_event_wait(timeout);
        }
    }

    std::unique_ptr<Typeface> OpenTypeface(const FontRequest& request) override { return OpenWebTypeface(request); }

    // A message box's size on the system the program was made for, in the
    // page's sans-serif.
    FontRequest MessageFont() override { return FontRequest{"sans-serif", -12}; }


private:
    std::vector<std::uint32_t> canvasPixels_;
};

}  // namespace

// A page always has somewhere to draw: this seam never throws ENoDisplay.
std::unique_ptr<System> CreateNativeSystem() { return std::make_unique<WebSystem>(); }

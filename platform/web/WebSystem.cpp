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

    void ActivateWindow(WindowHandle window) override { kf_window_activate(static_cast<int>(window)); }

    void DisposeWindow(WindowHandle window) override { kf_window_dispose(static_cast<int>(window)); }

    void Present(WindowHandle window, const Surface& surface, std::span<const Rect> areas) override {
        if (surface.Width() == 0 || surface.Height() == 0) return;
        edges_.clear();
        for (const Rect& area : areas) {
            const Rect r = Intersect(area, surface.Bounds());
            if (r.IsEmpty()) continue;
            edges_.insert(edges_.end(), {r.left, r.top, r.right, r.bottom});
        }
        if (edges_.empty()) return;
        kf_window_present(static_cast<int>(window), surface.Row(0), surface.Width(), surface.Height(),
                          edges_.data(), static_cast<int>(edges_.size() / 4));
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
    std::vector<int> edges_;
};

}  // namespace

// A page always has somewhere to draw: this seam never throws ENoDisplay.
std::unique_ptr<System> CreateNativeSystem() { return std::make_unique<WebSystem>(); }

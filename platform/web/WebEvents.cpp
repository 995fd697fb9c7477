// The browser seam's input: the page's listeners queue events as rows of
// numbers (WebBridge.h), read here into the seam's events; the wait sleeps
// through Asyncify until a listener or the deadline wakes it.
#include <emscripten/emscripten.h>

#include <algorithm>

#include "WebBridge.h"
#include "WebSeam.h"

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

}  // namespace

bool WebSeam::PollEvent(SystemEvent& event) {
    int fields[kfEventFieldCount] = {};
    while (kf_event_poll(fields))
        if (ToSystemEvent(fields, event)) return true;
    return false;
}

bool WebSeam::WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) {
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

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
    using E = SystemEvent;
    event = SystemEvent{};
    event.window = static_cast<WindowHandle>(fields[kfEventWindow]);
    event.timeMs = static_cast<std::uint64_t>(std::max(fields[kfEventTime], 0));
    const int x = fields[kfEventX];
    const int y = fields[kfEventY];
    switch (fields[kfEventKind]) {
        case kfMouseDown:
        case kfMouseUp: {
            const int button = fields[kfEventButton];
            if (fields[kfEventKind] == kfMouseDown)
                event.what = E::MouseDown{x, y, button};
            else
                event.what = E::MouseUp{x, y, button};
            return button >= 1 && button <= 3;
        }
        case kfKeyDown:
        case kfKeyUp: {
            Key key = Key::Other;
            if (!ToKey(fields[kfEventKey], key)) return false;
            if (fields[kfEventKind] == kfKeyDown)
                event.what = E::KeyDown{key, fields[kfEventShift] != 0};
            else
                event.what = E::KeyUp{key};
            return true;
        }
        case kfMouseMove:
            event.what = E::MouseMove{x, y};
            return true;
        case kfFocusLost:
            event.what = E::FocusLost{};
            return true;
        case kfScaleChanged: {
            const double scale = fields[kfEventScaleMillionths] / 1e6;
            event.what = E::ScaleChanged{scale, fields[kfEventWidth], fields[kfEventHeight]};
            return scale > 0;
        }
        case kfCloseRequest:
            event.what = E::CloseRequest{};
            return true;
        case kfExposed:
            event.what = E::Exposed{};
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

// The one place where SDL's events become SystemEvents: each event on its
// own (TranslateEvent), and the seam's poll and wait over SDL's queue.
#include "SdlEvents.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "SdlSeam.h"
#include "SdlSignals.h"
#include "SdlX11.h"

namespace {

Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_ESCAPE:
            return Key::Escape;
        default:
            return Key::Other;
    }
}

int ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_RIGHT:
            return 3;
        default:
            return 0;  // the side buttons mean nothing to a push button
    }
}

// SDL lets go of every held key when a window loses the focus, and reports
// the loss only after those releases: a release with the window's loss
// queued behind it was made up, not the player's.
bool FocusLossQueuedFor(Uint32 windowId) {
    SDL_Event queued[16];  // the few window events one look at the display brings
    const int count = SDL_PeepEvents(queued, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i)
        if (queued[i].window.windowID == windowId && queued[i].window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            return true;
    return false;
}

// SDL stamps events with its 32-bit tick count; the seam's clock is 64-bit.
std::uint64_t TimeOf(std::uint32_t timestamp, std::uint64_t nowMs) {
    const std::uint32_t age = SDL_GetTicks() - timestamp;
    return age < nowMs ? nowMs - age : 0;
}

}  // namespace

bool TranslateEvent(const SDL_Event& sdlEvent, std::uint64_t nowMs, SystemEvent& event) {
    bool delivered = false;
    event = SystemEvent{};
    switch (sdlEvent.type) {
        case SDL_QUIT:  // the session ends (the signals are ours, SdlSignals.h)
            event.kind = SystemEvent::Kind::Quit;
            delivered = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& mouse = sdlEvent.button;
            event.button = ButtonOf(mouse.button);
            if (event.button == 0) break;
            event.window = mouse.windowID;
            event.timeMs = TimeOf(mouse.timestamp, nowMs);
            event.kind = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? SystemEvent::Kind::MouseDown
                                                              : SystemEvent::Kind::MouseUp;
            // Auto-capture delivers a release outside the window with
            // window-relative coordinates, possibly negative.
            event.x = mouse.x;
            event.y = mouse.y;
            // Whether a press is a double-click is the widget layer's to say:
            // SDL counts clicks per window, and buttons are windows of their own.
            delivered = true;
            break;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& motion = sdlEvent.motion;
            // Only while the left button holds a press: the capture's motion,
            // also outside the window.
            if ((motion.state & SDL_BUTTON_LMASK) == 0) break;
            event.kind = SystemEvent::Kind::MouseMove;
            event.window = motion.windowID;
            event.timeMs = TimeOf(motion.timestamp, nowMs);
            event.x = motion.x;
            event.y = motion.y;
            delivered = true;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_KeyboardEvent& keyboard = sdlEvent.key;
            event.key = KeyOf(keyboard.keysym.sym);
            // Only the keys a push button answers to reach the widget layer.
            if (event.key == Key::Other) break;
            event.window = keyboard.windowID;
            event.timeMs = TimeOf(keyboard.timestamp, nowMs);
            event.kind = sdlEvent.type == SDL_KEYDOWN ? SystemEvent::Kind::KeyDown : SystemEvent::Kind::KeyUp;
            // The loss comes first, so that the held key comes up without a
            // click; the loss itself, when it follows, changes nothing more.
            if (event.kind == SystemEvent::Kind::KeyUp && FocusLossQueuedFor(keyboard.windowID))
                event.kind = SystemEvent::Kind::FocusLost;
            event.shift = (keyboard.keysym.mod & KMOD_SHIFT) != 0;
            delivered = true;
            break;
        }
        case SDL_WINDOWEVENT: {
            const SDL_WindowEvent& window = sdlEvent.window;
            event.window = window.windowID;
            switch (window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    event.kind = SystemEvent::Kind::CloseRequest;
                    delivered = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    event.kind = SystemEvent::Kind::ClientResized;
                    event.width = window.data1;
                    event.height = window.data2;
                    delivered = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    event.kind = SystemEvent::Kind::FocusLost;
                    delivered = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    event.kind = SystemEvent::Kind::Exposed;
                    delivered = true;
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return delivered;
}

bool SdlSeam::PollEvent(SystemEvent& event) {
    if (ReportEndSignal(event)) return true;
    if (!videoStarted_) return false;
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent) == 1)
        if (Translate(sdlEvent, event)) return true;
    return false;
}

bool SdlSeam::WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) {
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

bool SdlSeam::ReportEndSignal(SystemEvent& event) {
    if (!EndSignalled()) return false;
    event = SystemEvent{};
    event.kind = SystemEvent::Kind::Quit;
    return true;
}

bool SdlSeam::Translate(const SDL_Event& sdlEvent, SystemEvent& event) {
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
bool SdlSeam::ReportDensityChange(const SDL_WindowEvent& windowEvent, SystemEvent& event) {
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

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
    using E = SystemEvent;
    event = SystemEvent{};
    switch (sdlEvent.type) {
        case SDL_QUIT:  // the session ends (the signals are ours, SdlSignals.h)
            event.what = E::Quit{};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& mouse = sdlEvent.button;
            const int button = ButtonOf(mouse.button);
            if (button == 0) return false;
            event.window = mouse.windowID;
            event.timeMs = TimeOf(mouse.timestamp, nowMs);
            // Auto-capture delivers a release outside the window with
            // window-relative coordinates, possibly negative. Whether a press
            // is a double-click is the widget layer's to say: SDL counts
            // clicks per window, and buttons are windows of their own.
            if (sdlEvent.type == SDL_MOUSEBUTTONDOWN)
                event.what = E::MouseDown{mouse.x, mouse.y, button};
            else
                event.what = E::MouseUp{mouse.x, mouse.y, button};
            return true;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& motion = sdlEvent.motion;
            // Only while the left button holds a press: the capture's motion,
            // also outside the window.
            if ((motion.state & SDL_BUTTON_LMASK) == 0) return false;
            event.window = motion.windowID;
            event.timeMs = TimeOf(motion.timestamp, nowMs);
            event.what = E::MouseMove{motion.x, motion.y};
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_KeyboardEvent& keyboard = sdlEvent.key;
            const Key key = KeyOf(keyboard.keysym.sym);
            // Only the keys a push button answers to reach the widget layer.
            if (key == Key::Other) return false;
            event.window = keyboard.windowID;
            event.timeMs = TimeOf(keyboard.timestamp, nowMs);
            if (sdlEvent.type == SDL_KEYDOWN)
                event.what = E::KeyDown{key, (keyboard.keysym.mod & KMOD_SHIFT) != 0};
            // The loss comes first, so that the held key comes up without a
            // click; the loss itself, when it follows, changes nothing more.
            else if (FocusLossQueuedFor(keyboard.windowID))
                event.what = E::FocusLost{};
            else
                event.what = E::KeyUp{key};
            return true;
        }
        case SDL_WINDOWEVENT: {
            const SDL_WindowEvent& window = sdlEvent.window;
            event.window = window.windowID;
            switch (window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    event.what = E::CloseRequest{};
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    event.what = E::ClientResized{window.data1, window.data2};
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    event.what = E::FocusLost{};
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    event.what = E::Exposed{};
                    return true;
                default:
                    return false;
            }
        }
        default:
            return false;
    }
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
    event.what = SystemEvent::Quit{};
    return true;
}

bool SdlSeam::Translate(const SDL_Event& sdlEvent, SystemEvent& event) {
    if (wayland_ && sdlEvent.type == SDL_WINDOWEVENT) {
        if (ReportDensityChange(sdlEvent.window, event)) return true;
        PresentAgainOnWayland(sdlEvent.window);
    }
    if (!TranslateEvent(sdlEvent, NowMs(), event)) return false;
    if (event.Is<SystemEvent::Quit>()) return true;
    // Events of windows already gone (or never ours) mean nothing.
    Window* record = Find(event.window);
    if (!record) return false;
    // A renderer's window speaks points; the widget layer device pixels.
    if (record->renderer) {
        const double density = record->scale / record->pointScale;
        const auto toDevice = [density](int points) { return static_cast<int>(std::lround(points * density)); };
        const auto pointer = [&](auto& at) {
            at.x = toDevice(at.x);
            at.y = toDevice(at.y);
        };
        if (auto* down = event.As<SystemEvent::MouseDown>()) pointer(*down);
        if (auto* up = event.As<SystemEvent::MouseUp>()) pointer(*up);
        if (auto* move = event.As<SystemEvent::MouseMove>()) pointer(*move);
        if (auto* resized = event.As<SystemEvent::ClientResized>())
            SDL_GetRendererOutputSize(record->renderer, &resized->width, &resized->height);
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
    SystemEvent::ScaleChanged changed{scale};
    SDL_GetRendererOutputSize(record->renderer, &changed.width, &changed.height);
    event = SystemEvent{record->handle, 0, changed};
    return true;
}

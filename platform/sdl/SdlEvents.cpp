// The one place where SDL's events become SystemEvents.
#include "SdlEvents.h"

#include <SDL.h>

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

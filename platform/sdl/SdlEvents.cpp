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
        case SDL_QUIT:  // also SIGTERM and SIGINT, which SDL turns into this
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
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_KeyboardEvent& keyboard = sdlEvent.key;
            event.key = KeyOf(keyboard.keysym.sym);
            // Only the keys a push button answers to reach the widget layer.
            if (event.key == Key::Other) break;
            event.window = keyboard.windowID;
            event.timeMs = TimeOf(keyboard.timestamp, nowMs);
            event.kind = sdlEvent.type == SDL_KEYDOWN ? SystemEvent::Kind::KeyDown : SystemEvent::Kind::KeyUp;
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

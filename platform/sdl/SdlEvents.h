// Turns SDL's events into the seam's own. No SDL types here beyond a
// forward declaration.
#pragma once

#include <cstdint>

#include "System.h"

union SDL_Event;

// True when `event` now holds something for the widget layer; everything
// else (motion without the left button, other keys, window events the layer
// has no use for) is swallowed. `event.window` is SDL's window id; `nowMs` is the seam's clock
// now, from which the age of the event is taken.
bool TranslateEvent(const SDL_Event& sdlEvent, std::uint64_t nowMs, SystemEvent& event);

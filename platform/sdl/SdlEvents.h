// Turns SDL's events into the seam's own. No SDL types here beyond a
// forward declaration.
#pragma once

#include <cstdint>

#include "System.h"

union SDL_Event;

// True when `event` now holds something for the widget layer; everything
// else (other windows' events, motion, other keys) is swallowed.
bool TranslateEvent(const SDL_Event& sdlEvent, std::uint32_t windowId, SystemEvent& event);

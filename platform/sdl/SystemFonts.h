// Fonts from the system's font set (fontconfig + SDL_ttf), for both seams.
// No SDL types here.
#pragma once

#include <memory>

#include "Typeface.h"

// The nearest installed match of `request`; a missing family silently gets
// the closest one. Throws Exception only when no font at all can be opened.
std::unique_ptr<Typeface> OpenSystemTypeface(const FontRequest& request);

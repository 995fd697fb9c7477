// Typefaces from the system's font set, for the Linux program and the tests:
// fontconfig finds the file, FreeType draws the glyphs, and the line metrics
// follow the Windows rules (OS/2 table), so that the layout measures the
// line height of the system it was made for. No FreeType types here.
#pragma once

#include <memory>

#include "Typeface.h"

// The nearest installed match of `request`; a missing family silently gets
// the closest one. Throws Exception only when no font at all can be opened.
std::unique_ptr<Typeface> OpenSystemTypeface(const FontRequest& request);

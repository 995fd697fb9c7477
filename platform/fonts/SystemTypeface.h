// Typefaces from the system's font set, for the Linux program and the tests:
// fontconfig finds the file, FreeType draws the glyphs, and the line metrics
// follow the Windows rules (OS/2 table), so that the layout measures the
// line height of the system it was made for. No FreeType types here.
#pragma once

#include <memory>

#include "FontFileBytes.h"
#include "Typeface.h"

// The nearest installed match of `request`; a missing family silently gets
// the closest one. Throws Exception only when no font at all can be opened.
std::unique_ptr<Typeface> OpenSystemTypeface(const FontRequest& request);

// A typeface of a font file the program holds in memory (one built into it):
// reaches neither fontconfig nor the file system, so it still opens where no
// font is installed or fontconfig has failed. Bold and italic are made from
// the file's face. Throws Exception when FreeType cannot open it.
std::unique_ptr<Typeface> OpenHeldTypeface(std::shared_ptr<const FontFileBytes> file, const FontRequest& request);

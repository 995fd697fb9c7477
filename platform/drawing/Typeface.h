// A typeface opened at one size and style, as the widget layer draws with it:
// measure and draw one line of UTF-8 text. The system seam supplies the
// implementation; a TFont describes which one to open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Geometry.h"

class Surface;

// The largest font height, in pixels of either sign, that a description may
// ask for and a system font is opened at: about the height of a large
// screen. Larger requests are refused or, at the seam, opened at this size.
inline constexpr int LargestFontHeight = 1000;

struct FontRequest {
    std::string name;         // family, e.g. "Comic Sans MS"; the nearest match stands in
    int height = -11;         // -n asks for an em of n pixels; +n for a cell of n pixels
    bool underline = false;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontRequest&) const = default;
};

class Typeface {
public:
    virtual ~Typeface() = default;
    // Advance width of `utf8` in pixels, tabs not expanded.
    virtual int TextWidth(std::string_view utf8) const = 0;
    // Height of one line as the layout measures it (ascent + descent).
    virtual int LineHeight() const = 0;
    // Draws one line with its top edge at y, in 0x00RRGGBB, blended over
    // what is there and cut to `clip`.
    virtual void DrawLine(Surface& surface, int x, int y, std::string_view utf8,
                          std::uint32_t rgb, const Rect& clip) const = 0;
};

// One face of a font file at one pixel size and style: places the glyphs of
// a line, measures the line and rasterises the part of it that is shown.
// FreeType draws the glyphs and HarfBuzz places them; the line box and the
// glyphs' places follow the rules the program's text was laid out with.
// No FreeType or HarfBuzz types in this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FontFileBytes.h"
#include "Geometry.h"

struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

// The Windows cell of a face file, in font units (OS/2 table).
struct WindowsCell {
    int unitsPerEm = 1000;
    int winAscent = 800;
    int winDescent = 200;
};

// Reads the cell of face `index` of a file in memory. Throws Exception when
// the bytes are no font FreeType reads.
WindowsCell ReadWindowsCell(const FontFileBytes& file, int index);

// Styles a face is drawn with beyond what its file holds: a family without a
// bold or italic face gets them made from its regular face.
struct SyntheticStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    auto operator<=>(const SyntheticStyle&) const = default;
};

// The box a line's glyphs are rasterised into, with the pen's start inside it
// (right and down of the box's corner when a glyph reaches past the start).
struct LineBox {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t penX = 0;
    std::int64_t penY = 0;
};

class SizedFace {
public:
    // Throws Exception when the face cannot be opened at this size.
    SizedFace(std::shared_ptr<const FontFileBytes> file, int index, int em, SyntheticStyle style,
              const WindowsCell& cell);
    ~SizedFace();
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    // The Windows line height: round(winAscent * k) + round(winDescent * k),
    // k = em / unitsPerEm.
    int LineHeight() const { return lineHeight_; }
    // How far below the line's top edge the line box starts: the box puts the
    // baseline at the face's own ascent, the line at the Windows ascent.
    int BoxTop() const { return boxTop_; }
    // Distinguishes faces for the caches of rendered lines.
    std::uint64_t Serial() const { return serial_; }

    // The box of one line of UTF-8 text; empty when nothing shows or a glyph
    // cannot be loaded.
    LineBox Measure(std::string_view text);
    // Writes the coverage (0..255) of `window`, a part of `box` in the box's
    // own coordinates, row by row into `coverage`. False when a glyph cannot
    // be rendered: then nothing of the line is drawn.
    bool Rasterise(std::string_view text, const LineBox& box, const Rect& window, std::uint8_t* coverage);

private:
    // Where a glyph's pixels lie around its pen position (x right, y up).
    struct GlyphBox {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
    };
    // A rendered glyph: coverage rows of `box.width` pixels.
    struct GlyphImage {
        GlyphBox box;
        std::vector<std::uint8_t> pixels;
    };
    // The box measures the line (taken before rendering, the synthetic styles'
    // widening included); the image is what is drawn.
    struct Glyph {
        GlyphBox box;
        bool rendered = false;
        GlyphImage image;
    };
    Glyph* GlyphWithBox(unsigned index);
    const GlyphImage* ImageOf(unsigned index);
    template <typename Visit>
    bool ForEachGlyph(std::string_view text, Visit&& visit);

    std::shared_ptr<const FontFileBytes> file_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    SyntheticStyle style_;
    std::uint64_t serial_ = 0;
    int em_ = 0;

    int ascent_ = 0;  // the face's own (hhea) ascent, rounded up
    int height_ = 0;  // the face's own line box, the underline included
    int underlineTop_ = 0;
    int underlineThickness_ = 1;
    int boldOverhang_ = 0;
    int lineHeight_ = 0;
    int boxTop_ = 0;

    // The last long line measured: a button centres its caption by measuring
    // it at every paint, and a long caption would be shaped each time.
    std::string measuredText_;
    LineBox measuredBox_;

    std::unordered_map<unsigned, Glyph> glyphs_;
    std::size_t imageBytes_ = 0;
};

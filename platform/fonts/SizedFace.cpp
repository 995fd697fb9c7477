// Lines of text as the desktop seams draw them. The rules here are those the
// program's text has always been drawn with, to the pixel:
// - the line box runs from the face's own (hhea) ascent above the baseline
//   to its descent below, widened to every glyph's pixels; the pen starts
//   inside the box when a glyph reaches left of it or above it;
// - glyphs are hinted (FreeType's normal target), placed by HarfBuzz with
//   the font's default features, each at its pen position rounded down;
// - overlapping glyphs combine their coverage bit by bit (OR);
// - a synthetic bold widens each glyph by em/10 pixels, smeared to the
//   right; a synthetic italic shears the outline by 12 degrees;
// - the underline is the face's own, at least one pixel thick, fully covered.
#include "SizedFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "CappedClusters.h"
#include "Exception.h"

namespace {

// 26.6 fixed point to whole pixels.
constexpr std::int64_t Floor26(std::int64_t value) { return (value & -64) / 64; }
constexpr int Ceil26(FT_Long value) { return static_cast<int>(((value + 63) & -64) / 64); }

// The shear of the synthetic italic: x += y * tan(12 degrees), in 16.16.
constexpr FT_Fixed kItalicShear = 0x0366A;

// Glyphs rendered and kept per face; past this, the kept images are dropped
// and rendered again as lines need them.
constexpr std::size_t kKeptImageBytes = std::size_t{2} << 20;

// Lines are shaped in pieces of at most this many bytes, cut after a space
// where one is near: the pieces of a long caption never need more memory
// than a short one. No line a person reads is that long.
constexpr std::size_t kShapedPiece = 4096;

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// The process's FreeType library. Never released: a face may be dropped by
// whatever static object holds it last, after every other static is gone.
FT_Library FreeType() {
    static const FT_Library library = [] {
        FT_Library handle = nullptr;
        if (FT_Init_FreeType(&handle) != 0) throw Exception("FreeType kann nicht gestartet werden");
        return handle;
    }();
    return library;
}

FT_Face OpenFace(const FontFileBytes& file, int index) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(FreeType(), file.Bytes().data(), static_cast<FT_Long>(file.Bytes().size()), index, &face) !=
        0) {
        throw Exception("Schriftdatei „" + file.Path() + "“ kann nicht gelesen werden");
    }
    return face;
}

// The Unicode character map, UCS-4 first, else the first Windows or Unicode one.
void ChooseCharacterMap(FT_Face face) {
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if (map->platform_id == 3 && map->encoding_id == 10) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
            (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
}

// One shaping buffer for every line: filling it again allocates nothing.
hb_buffer_t* ShapingBuffer() {
    static hb_buffer_t* buffer = hb_buffer_create();
    return buffer;
}

// The end of the next piece to shape from `start`.
std::size_t PieceEnd(std::string_view text, std::size_t start) {
    if (text.size() - start <= kShapedPiece) return text.size();
    std::size_t end = start + kShapedPiece;
    // Only the piece's second half is searched: a search back to the text's
    // start would make a long line without blanks cost its length squared.
    const std::size_t half = start + kShapedPiece / 2;
    const std::size_t space = text.substr(half, end - half).rfind(' ');
    if (space != std::string_view::npos) return half + space + 1;
    // No space near: cut before a character's first byte.
    while (end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

// Coverage from one row of a FreeType bitmap, as 0..255 per pixel.
void ConvertRow(const FT_Bitmap& bitmap, const unsigned char* source, std::uint8_t* out) {
    const unsigned width = bitmap.width;
    switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
            for (unsigned x = 0; x < width; ++x) out[x] = (source[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            break;
        case FT_PIXEL_MODE_GRAY2:
            for (unsigned x = 0; x < width; ++x) {
                const unsigned level = ((source[x / 4] << (2 * (x % 4))) & 0xA0) >> 6;
                out[x] = level ? static_cast<std::uint8_t>(256 * level / 3 - 1) : 0;
            }
            break;
        case FT_PIXEL_MODE_GRAY4:
            for (unsigned x = 0; x < width; ++x) {
                const unsigned level = ((source[x / 2] << (4 * (x % 2))) & 0xF0) >> 4;
                out[x] = level ? static_cast<std::uint8_t>(256 * level / 15 - 1) : 0;
            }
            break;
        case FT_PIXEL_MODE_BGRA:
            for (unsigned x = 0; x < width; ++x) out[x] = source[4 * x + 3];
            break;
        default:
            std::memcpy(out, source, width);
            break;
    }
}

std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

}  // namespace

WindowsCell ReadWindowsCell(const FontFileBytes& file, int index) {
    const FT_Face face = OpenFace(file, index);
    WindowsCell cell;
    cell.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        cell.winAscent = os2->usWinAscent;
        cell.winDescent = os2->usWinDescent;
    } else {
        // No OS/2 table (not a TrueType/OpenType file): the face's own
        // ascender and descender are the nearest thing.
        cell.winAscent = face->ascender;
        cell.winDescent = -face->descender;
    }
    FT_Done_Face(face);
    return cell;
}

SizedFace::SizedFace(std::shared_ptr<const FontFileBytes> file, int index, int em, SyntheticStyle style,
                     const WindowsCell& cell)
    : file_(std::move(file)), style_(style), serial_(NextSerial()), em_(em) {
    face_ = OpenFace(*file_, index);
    ChooseCharacterMap(face_);
    if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(em) * 64, 0, 0) != 0) {
        FT_Done_Face(face_);
        throw Exception("Schriftdatei „" + file_->Path() + "“ lässt sich nicht in " + std::to_string(em) +
                        " Pixeln öffnen");
    }
    shaper_ = hb_ft_font_create(face_, nullptr);
    hb_ft_font_set_load_flags(shaper_, kLoadFlags);

    // A face that is bold or italic itself needs no synthetic style.
    if (face_->style_flags & FT_STYLE_FLAG_BOLD) style_.bold = false;
    if (face_->style_flags & FT_STYLE_FLAG_ITALIC) style_.italic = false;

    const FT_Fixed scale = face_->size->metrics.y_scale;
    ascent_ = Ceil26(FT_MulFix(face_->ascender, scale));
    height_ = Ceil26(FT_MulFix(face_->ascender - face_->descender, scale));
    const int underlineOffset = static_cast<int>(Floor26(FT_MulFix(face_->underline_position, scale)));
    underlineThickness_ = std::max(1, static_cast<int>(Floor26(FT_MulFix(face_->underline_thickness, scale))));
    underlineTop_ = std::max(0, ascent_ - underlineOffset - 1);
    if (style_.underline) height_ = std::max(height_, underlineTop_ + underlineThickness_);
    boldOverhang_ = face_->size->metrics.y_ppem / 10;

    const double k = static_cast<double>(em) / cell.unitsPerEm;
    const int windowsAscent = static_cast<int>(std::lround(cell.winAscent * k));
    lineHeight_ = windowsAscent + static_cast<int>(std::lround(cell.winDescent * k));
    boxTop_ = windowsAscent - ascent_;
}

SizedFace::~SizedFace() {
    hb_font_destroy(shaper_);
    FT_Done_Face(face_);
}

SizedFace::Glyph* SizedFace::GlyphWithBox(unsigned index) {
    if (const auto found = glyphs_.find(index); found != glyphs_.end()) return &found->second;
    if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return nullptr;
    const FT_GlyphSlot slot = face_->glyph;
    Glyph glyph;
    GlyphBox& box = glyph.box;
    box = GlyphBox{slot->bitmap_left, slot->bitmap_top, static_cast<int>(slot->bitmap.width),
                   static_cast<int>(slot->bitmap.rows)};
    if (box.left == 0 && box.top == 0 && box.width == 0 && box.rows == 0) {
        // No bitmap preset for this glyph: its outline's metrics instead.
        const FT_Glyph_Metrics& metrics = slot->metrics;
        const int minX = static_cast<int>(Floor26(metrics.horiBearingX));
        const int maxX = Ceil26(metrics.horiBearingX + metrics.width);
        const int maxY = static_cast<int>(Floor26(metrics.horiBearingY));
        const int minY = maxY - Ceil26(metrics.height);
        box = GlyphBox{minX, maxY, maxX - minX, maxY - minY};
    }
    if (style_.bold) box.width += boldOverhang_;
    if (style_.italic && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        box.width += static_cast<int>((kItalicShear * height_) >> 16);
    return &glyphs_.emplace(index, std::move(glyph)).first->second;
}

const SizedFace::GlyphImage* SizedFace::ImageOf(unsigned index) {
    Glyph* glyph = GlyphWithBox(index);
    if (!glyph) return nullptr;
    if (glyph->rendered) return &glyph->image;

    if (FT_Load_Glyph(face_, index, kLoadFlags | FT_LOAD_COLOR) != 0) return nullptr;
    const FT_GlyphSlot slot = face_->glyph;
    if (style_.italic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Matrix shear{1 << 16, kItalicShear, 0, 1 << 16};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    const FT_Bitmap& bitmap = slot->bitmap;

    GlyphImage image;
    image.box = GlyphBox{slot->bitmap_left, slot->bitmap_top, static_cast<int>(bitmap.width),
                         static_cast<int>(bitmap.rows)};
    if (image.box.width == 0) image.box.rows = 0;
    const int sourceWidth = image.box.width;
    if (style_.bold) image.box.width += boldOverhang_;
    const std::size_t width = static_cast<std::size_t>(image.box.width);
    image.pixels.assign(width * static_cast<std::size_t>(image.box.rows), 0);
    for (int row = 0; row < image.box.rows; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        if (sourceWidth > 0) ConvertRow(bitmap, source, image.pixels.data() + row * width);
    }
    if (style_.bold) {
        // Each pass adds the pixel's left neighbour as it was before the pass.
        for (int row = 0; row < image.box.rows; ++row) {
            std::uint8_t* pixels = image.pixels.data() + row * width;
            for (int pass = 0; pass < boldOverhang_; ++pass) {
                for (std::size_t column = width - 1; column > 0; --column)
                    pixels[column] = static_cast<std::uint8_t>(std::min(255, pixels[column] + pixels[column - 1]));
            }
        }
    }

    if (imageBytes_ + image.pixels.size() > kKeptImageBytes) {
        for (auto& entry : glyphs_) {
            entry.second.rendered = false;
            entry.second.image = GlyphImage{};
        }
        imageBytes_ = 0;
    }
    imageBytes_ += image.pixels.size();
    glyph->image = std::move(image);
    glyph->rendered = true;
    return &glyph->image;
}

// Calls visit(glyph index, pen x, pen y) for each glyph in 26.6 pixels, pen y
// downwards from the line box's top before the box is widened.
template <typename Visit>
bool SizedFace::ForEachGlyph(std::string_view text, Visit&& visit) {
    hb_buffer_t* buffer = ShapingBuffer();
    CappedClusters clusters;
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = PieceEnd(text, start);
        hb_buffer_clear_contents(buffer);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
        // The piece is the text the shaper sees, so a piece with nothing
        // left out is shaped exactly as a whole piece always was.
        const char* piece = text.data() + start;
        const int pieceLength = static_cast<int>(end - start);
        const bool anything = clusters.KeepRuns(text, start, end, [&](std::size_t first, std::size_t last) {
            hb_buffer_add_utf8(buffer, piece, pieceLength, static_cast<unsigned>(first - start),
                               static_cast<int>(last - first));
        });
        start = end;
        if (!anything) continue;  // marks past their cluster's cap alone: nothing to draw
        hb_shape(shaper_, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            const hb_glyph_position_t& position = positions[i];
            if (!visit(infos[i].codepoint, x + position.x_offset,
                       y + std::int64_t{ascent_} * 64 - position.y_offset))
                return false;
            x += position.x_advance;
            y += position.y_advance;
        }
    }
    // The pen's end counts for the width, so that blanks take their room.
    return visit(~0u, x, y);
}

LineBox SizedFace::Measure(std::string_view text) {
    constexpr std::size_t kLongLine = 1024;
    if (text.size() >= kLongLine && text == measuredText_) return measuredBox_;
    std::int64_t minX = 0;
    std::int64_t maxX = 0;
    std::int64_t minY = 0;
    std::int64_t maxY = height_;
    const bool measured = ForEachGlyph(text, [&](unsigned index, std::int64_t penX, std::int64_t penY) {
        if (index == ~0u) {
            maxX = std::max(maxX, Floor26(penX));
            return true;
        }
        const Glyph* glyph = GlyphWithBox(index);
        if (!glyph) return false;
        const std::int64_t left = Floor26(penX) + glyph->box.left;
        const std::int64_t top = Floor26(penY) - glyph->box.top;
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + glyph->box.width);
        minY = std::min(minY, top);
        maxY = std::max(maxY, top + glyph->box.rows);
        return true;
    });
    const LineBox box = measured && maxX != minX ? LineBox{maxX - minX, maxY - minY, -minX, -minY} : LineBox{};
    if (text.size() >= kLongLine) {
        measuredText_.assign(text);
        measuredBox_ = box;
    }
    return box;
}

bool SizedFace::Rasterise(std::string_view text, const LineBox& box, const Rect& window, std::uint8_t* coverage) {
    const std::size_t stride = static_cast<std::size_t>(window.Width());
    std::fill_n(coverage, stride * static_cast<std::size_t>(window.Height()), std::uint8_t{0});
    // Past the window's right edge by a few ems, no glyph reaches back into
    // it: a long line is rendered as far as it shows, not to its end.
    const std::int64_t lastPen = std::int64_t{window.right} - box.penX + 4 * std::int64_t{em_};
    bool pastWindow = false;
    const bool rendered = ForEachGlyph(text, [&](unsigned index, std::int64_t penX, std::int64_t penY) {
        if (index == ~0u) return true;
        if (Floor26(penX) > lastPen) {
            pastWindow = true;
            return false;
        }
        const GlyphImage* image = ImageOf(index);
        if (!image) return false;
        const std::int64_t left = box.penX + Floor26(penX) + image->box.left;
        const std::int64_t top = box.penY + Floor26(penY) - image->box.top;
        // Cut to the line box first, as the glyphs always were, then to the window.
        const std::int64_t fromX = std::max({left, std::int64_t{0}, std::int64_t{window.left}});
        const std::int64_t toX = std::min({left + image->box.width, box.width, std::int64_t{window.right}});
        const std::int64_t fromY = std::max({top, std::int64_t{0}, std::int64_t{window.top}});
        const std::int64_t toY = std::min({top + image->box.rows, box.height, std::int64_t{window.bottom}});
        for (std::int64_t y = fromY; y < toY; ++y) {
            const std::uint8_t* source = image->pixels.data() + (y - top) * image->box.width - left;
            std::uint8_t* out = coverage + (y - window.top) * stride - window.left;
            for (std::int64_t x = fromX; x < toX; ++x) out[x] |= source[x];
        }
        return true;
    });
    if (!rendered && !pastWindow) return false;
    if (style_.underline) {
        const std::int64_t fromY = std::max<std::int64_t>(box.penY + underlineTop_, window.top);
        const std::int64_t toY =
            std::min<std::int64_t>({box.penY + underlineTop_ + underlineThickness_, box.height, window.bottom});
        for (std::int64_t y = fromY; y < toY; ++y)
            std::fill_n(coverage + (y - window.top) * stride, stride, std::uint8_t{255});
    }
    return true;
}

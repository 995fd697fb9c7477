// System fonts for both seams: fontconfig finds the file, SDL_ttf draws the
// glyphs, and the line metrics follow the Windows rules (OS/2 table) so that
// the layout measures the same line height as the system it was made for.
#include "SystemFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Exception.h"
#include "Surface.h"
#include "TextFontMatch.h"

namespace {

// Units-per-em and the Windows cell of one face file.
struct WindowsMetrics {
    int unitsPerEm = 1000;
    int winAscent = 800;
    int winDescent = 200;
};

// The glyphs of one line as SDL_ttf renders them: coverage 0..255 per pixel.
// The coverage does not depend on the colour, so a line drawn again in any
// colour is blended from here instead of being rendered anew.
struct RenderedLine {
    std::string text;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, top row first
    std::uint64_t lastUse = 0;
};

// One opened face at one pixel size and style, shared by every equal request.
struct Face {
    TTF_Font* font = nullptr;
    int ascentPixels = 0;  // baseline below the line's top edge
    int lineHeight = 0;
    // SDL_ttf puts its own (hhea) ascent above the baseline; the line's
    // baseline belongs at the Windows ascent below its top edge.
    int glyphTop = 0;  // top of the rendered glyphs below the line's top edge

    // The lines drawn last, a few and small enough to keep: a label or a
    // button that is repainted draws the same captions again and again.
    static constexpr std::size_t kKeptLines = 32;
    static constexpr std::size_t kLargestKeptLine = std::size_t{1} << 16;  // pixels
    std::vector<RenderedLine> rendered;
    RenderedLine oversized;
    std::uint64_t uses = 0;

    // The rendered line, or null when it shows nothing.
    const RenderedLine* Render(std::string_view utf8);
};

const RenderedLine* Face::Render(std::string_view utf8) {
    ++uses;
    for (RenderedLine& line : rendered) {
        if (line.text == utf8) {
            line.lastUse = uses;
            return &line;
        }
    }
    const std::string text(utf8);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;  // nothing visible to draw (e.g. only zero-width characters)
    if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyphs);
        if (!converted) return nullptr;
        glyphs = converted;
    }
    RenderedLine line;
    line.text = text;
    line.width = glyphs->w;
    line.height = glyphs->h;
    line.lastUse = uses;
    line.coverage.resize(static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height));
    for (int y = 0; y < line.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * glyphs->pitch);
        std::uint8_t* out = line.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(line.width);
        for (int x = 0; x < line.width; ++x) out[x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_FreeSurface(glyphs);

    // A line too large to keep is drawn from a slot of its own, overwritten
    // by the next such line.
    if (line.coverage.size() > kLargestKeptLine) {
        oversized = std::move(line);
        return &oversized;
    }
    if (rendered.size() < kKeptLines) {
        rendered.push_back(std::move(line));
        return &rendered.back();
    }
    auto oldest = std::min_element(rendered.begin(), rendered.end(),
                                   [](const RenderedLine& a, const RenderedLine& b) { return a.lastUse < b.lastUse; });
    *oldest = std::move(line);
    return &*oldest;
}

using FaceKey = std::tuple<std::string, int, int, int>;  // path, index, em, TTF style

// The process-wide text state: SDL_ttf, a FreeType library for the OS/2
// table (SDL_ttf hides its own FT_Face), and the cache of opened faces.
class TextLibrary {
public:
    static TextLibrary& Instance() {
        static TextLibrary library;
        return library;
    }

    const WindowsMetrics& MetricsOf(const FontFile& file) {
        const auto key = std::make_pair(file.path, file.index);
        auto found = metrics_.find(key);
        if (found == metrics_.end()) found = metrics_.emplace(key, ReadMetrics(file)).first;
        return found->second;
    }

    // The font file of a family and style: fontconfig is asked once for each
    // of the first few dozen; a program asks for a handful.
    FontFile FileOf(const std::string& family, bool bold, bool italic) {
        constexpr std::size_t kKeptFiles = 64;
        auto key = std::make_tuple(family, bold, italic);
        if (const auto found = files_.find(key); found != files_.end()) return found->second;
        FontFile file = MatchFontFile(family, bold, italic);
        if (files_.size() < kKeptFiles) files_.emplace(std::move(key), file);
        return file;
    }

    Face& FaceOf(const FontFile& file, int em, int style) {
        const FaceKey key{file.path, file.index, em, style};
        auto found = faces_.find(key);
        if (found != faces_.end()) return found->second;

        const WindowsMetrics& metrics = MetricsOf(file);
        TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), em, file.index);
        if (!font) throw Exception("Schriftdatei „" + file.path + "“ kann nicht geöffnet werden: " + TTF_GetError());
        TTF_SetFontStyle(font, style);
        // The system draws text without pair kerning; kerned lines would come
        // out narrower than the layout was made for.
        TTF_SetFontKerning(font, 0);

        const double scale = static_cast<double>(em) / metrics.unitsPerEm;
        Face face;
        face.font = font;
        face.ascentPixels = static_cast<int>(std::lround(metrics.winAscent * scale));
        face.lineHeight = face.ascentPixels + static_cast<int>(std::lround(metrics.winDescent * scale));
        face.glyphTop = face.ascentPixels - TTF_FontAscent(font);
        return faces_.emplace(key, std::move(face)).first->second;
    }

    TextLibrary(const TextLibrary&) = delete;
    TextLibrary& operator=(const TextLibrary&) = delete;

private:
    TextLibrary() {
        if (TTF_Init() != 0) {
            throw Exception(std::string("Textdarstellung kann nicht gestartet werden: ") + TTF_GetError());
        }
        if (FT_Init_FreeType(&freeType_) != 0) {
            TTF_Quit();
            throw Exception("FreeType kann nicht gestartet werden");
        }
    }
    ~TextLibrary() {
        for (auto& entry : faces_) TTF_CloseFont(entry.second.font);
        FT_Done_FreeType(freeType_);
        TTF_Quit();
    }

    WindowsMetrics ReadMetrics(const FontFile& file) {
        FT_Face face = nullptr;
        if (FT_New_Face(freeType_, file.path.c_str(), file.index, &face) != 0) {
            throw Exception("Schriftdatei „" + file.path + "“ kann nicht gelesen werden");
        }
        WindowsMetrics metrics;
        metrics.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            metrics.winAscent = os2->usWinAscent;
            metrics.winDescent = os2->usWinDescent;
        } else {
            // No OS/2 table (not a TrueType/OpenType file): the face's own
            // ascender and descender are the nearest thing.
            metrics.winAscent = face->ascender;
            metrics.winDescent = -face->descender;
        }
        FT_Done_Face(face);
        return metrics;
    }

    FT_Library freeType_ = nullptr;
    std::map<std::pair<std::string, int>, WindowsMetrics> metrics_;
    std::map<FaceKey, Face> faces_;
    std::map<std::tuple<std::string, bool, bool>, FontFile> files_;
};

class SystemTypeface final : public Typeface {
public:
    explicit SystemTypeface(Face& face) : face_(face) {}

    int TextWidth(std::string_view utf8) const override {
        if (utf8.empty()) return 0;
        const std::string text(utf8);
        int width = 0;
        int height = 0;
        if (TTF_SizeUTF8(face_.font, text.c_str(), &width, &height) != 0) return 0;
        return width;
    }

    int LineHeight() const override { return face_.lineHeight; }

    void DrawLine(Surface& surface, int x, int y, std::string_view utf8, std::uint32_t rgb,
                  const Rect& clip) const override {
        if (utf8.empty()) return;
        const RenderedLine* line = face_.Render(utf8);
        if (!line) return;
        const int top = y + face_.glyphTop;
        const Rect area = Intersect(Intersect(Rect::FromSize(x, top, line->width, line->height), clip),
                                    surface.Bounds());
        for (int py = area.top; py < area.bottom; ++py) {
            const std::uint8_t* row = line->coverage.data() + static_cast<std::size_t>(py - top) * line->width;
            for (int px = area.left; px < area.right; ++px) surface.Blend(px, py, rgb, row[px - x]);
        }
    }

private:
    Face& face_;
};

// A request's em in pixels: -n asks for an em of n; +n for a cell of n, the
// cell being the Windows ascent plus descent.
// Worked out in 64 bits and floating point, so that no height overflows,
// and opened at most at the largest height a description may hold: a face
// of a million pixels would take FreeType minutes and gigabytes.
int EmPixels(int height, const WindowsMetrics& metrics) {
    // Height 0 asks for the system's default size.
    if (height == 0) return 12;
    if (height < 0) return static_cast<int>(std::min<std::int64_t>(-std::int64_t{height}, LargestFontHeight));
    const double cellUnits = static_cast<double>(metrics.winAscent) + metrics.winDescent;
    // A face without a cell has nothing to scale by: the cell is the em.
    const double em = cellUnits > 0 ? std::round(static_cast<double>(height) * metrics.unitsPerEm / cellUnits)
                                    : static_cast<double>(height);
    return static_cast<int>(std::clamp(em, 1.0, static_cast<double>(LargestFontHeight)));
}

}  // namespace

std::unique_ptr<Typeface> OpenSystemTypeface(const FontRequest& request) {
    TextLibrary& library = TextLibrary::Instance();
    const FontFile file = library.FileOf(request.name, request.bold, request.italic);
    int style = TTF_STYLE_NORMAL;
    // A family without a bold or italic face gets one made from the regular face.
    if (request.bold && !file.isBold) style |= TTF_STYLE_BOLD;
    if (request.italic && !file.isItalic) style |= TTF_STYLE_ITALIC;
    if (request.underline) style |= TTF_STYLE_UNDERLINE;
    const int em = EmPixels(request.height, library.MetricsOf(file));
    return std::make_unique<SystemTypeface>(library.FaceOf(file, em, style));
}

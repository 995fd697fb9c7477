// The system's typefaces: a request resolved to a font file, the file's
// Windows cell, and a face of it at the request's size, shared through the
// face cache by every typeface that asks for the same.
#include "SystemTypeface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "FaceCache.h"
#include "FontFileBytes.h"
#include "MatchFontFile.h"
#include "RenderedLines.h"
#include "SizedFace.h"
#include "Surface.h"

namespace {

// The process-wide text state: what fontconfig found, the files' cells, the
// faces opened lately and the lines drawn lately.
struct TextState {
    std::map<std::tuple<std::string, bool, bool>, FontFile> files;
    std::map<std::pair<std::string, int>, WindowsCell> cells;
    FaceCache faces;
    RenderedLines lines;
};

TextState& State() {
    static TextState state;
    return state;
}

// The font file of a family and style: fontconfig is asked once for each of
// the first few dozen; a program asks for a handful.
FontFile FileOf(const std::string& family, bool bold, bool italic) {
    constexpr std::size_t kKeptFiles = 64;
    auto& files = State().files;
    auto key = std::make_tuple(family, bold, italic);
    if (const auto found = files.find(key); found != files.end()) return found->second;
    FontFile file = MatchFontFile(family, bold, italic);
    if (files.size() < kKeptFiles) files.emplace(std::move(key), file);
    return file;
}

const WindowsCell& CellOf(const FontFile& file) {
    auto& cells = State().cells;
    const auto key = std::make_pair(file.path, file.index);
    auto found = cells.find(key);
    if (found == cells.end()) found = cells.emplace(key, ReadWindowsCell(*ReadFontFile(file.path), file.index)).first;
    return found->second;
}

// A request's em in pixels: -n asks for an em of n; +n for a cell of n, the
// cell being the Windows ascent plus descent.
// Worked out in 64 bits and floating point, so that no height overflows,
// and opened at most at the largest height a description may hold: a face
// of a million pixels would take FreeType minutes and gigabytes.
int EmPixels(int height, const WindowsCell& cell) {
    // Height 0 asks for the system's default size.
    if (height == 0) return 12;
    if (height < 0) return static_cast<int>(std::min<std::int64_t>(-std::int64_t{height}, LargestFontHeight));
    const double cellUnits = static_cast<double>(cell.winAscent) + cell.winDescent;
    // A face without a cell has nothing to scale by: the cell is the em.
    const double em = cellUnits > 0 ? std::round(static_cast<double>(height) * cell.unitsPerEm / cellUnits)
                                    : static_cast<double>(height);
    return static_cast<int>(std::clamp(em, 1.0, static_cast<double>(LargestFontHeight)));
}

int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

void BlendLine(Surface& surface, const Rect& area, const Rect& lineRect, const std::uint8_t* coverage,
               std::uint32_t rgb) {
    // Surface::Blend's rule, with the bounds checked once for the area
    // rather than at every pixel: most of a line's box is not covered at all.
    const Rect r = Intersect(area, surface.Bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint8_t* row = coverage + static_cast<std::size_t>(y - lineRect.top) * lineRect.Width();
        std::uint32_t* out = surface.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            const std::uint8_t covered = row[x - lineRect.left];
            if (covered == 0) continue;
            if (covered == 255) {
                out[x] = rgb;
                continue;
            }
            surface.Blend(x, y, rgb, covered);
        }
    }
}

class SystemTypeface final : public Typeface {
public:
    explicit SystemTypeface(std::shared_ptr<SizedFace> face) : face_(std::move(face)) {}

    int TextWidth(std::string_view utf8) const override {
        const std::string_view text = UpToNul(utf8);
        if (text.empty()) return 0;
        return ClampToInt(face_->Measure(text).width);
    }

    int LineHeight() const override { return face_->LineHeight(); }

    void DrawLine(Surface& surface, int x, int y, std::string_view utf8, std::uint32_t rgb,
                  const Rect& clip) const override {
        const std::string_view text = UpToNul(utf8);
        const Rect visible = Intersect(clip, surface.Bounds());
        const std::int64_t top = std::int64_t{y} + face_->BoxTop();
        // The line's box starts at (x, top) and grows right and down: a line
        // starting right of or below what shows is not even shaped.
        if (text.empty() || visible.IsEmpty() || x >= visible.right || top >= visible.bottom) return;
        RenderedLines& lines = State().lines;

        if (const RenderedLine* kept = lines.Find(face_->Serial(), text)) {
            const Rect lineRect = Rect::FromSize(x, static_cast<int>(top), kept->width, kept->height);
            BlendLine(surface, Intersect(lineRect, visible), lineRect, kept->coverage.data(), rgb);
            return;
        }
        const LineBox box = face_->Measure(text);
        if (box.width == 0) return;
        // Only what the clip shows is rasterised; a line small enough is
        // rasterised whole and kept for the next paint.
        const std::int64_t right = std::min<std::int64_t>(x + box.width, visible.right);
        const std::int64_t bottom = std::min<std::int64_t>(top + box.height, visible.bottom);
        const Rect area{std::max(x, visible.left), static_cast<int>(std::max<std::int64_t>(top, visible.top)),
                        static_cast<int>(right), static_cast<int>(bottom)};
        if (area.IsEmpty()) return;
        const bool keep = static_cast<std::uint64_t>(box.width) * static_cast<std::uint64_t>(box.height) <=
                              RenderedLines::kLargestKeptLine &&
                          text.size() <= kLongestKeptText;
        if (keep) {
            RenderedLine line;
            line.width = static_cast<int>(box.width);
            line.height = static_cast<int>(box.height);
            line.coverage.resize(static_cast<std::size_t>(line.width) * line.height);
            if (!face_->Rasterise(text, box, Rect{0, 0, line.width, line.height}, line.coverage.data())) return;
            const RenderedLine& kept = lines.Keep(face_->Serial(), text, std::move(line));
            const Rect lineRect = Rect::FromSize(x, static_cast<int>(top), kept.width, kept.height);
            BlendLine(surface, area, lineRect, kept.coverage.data(), rgb);
            return;
        }
        const Rect window{area.left - x, static_cast<int>(area.top - top), area.right - x,
                          static_cast<int>(area.bottom - top)};
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(window.Width()) * window.Height());
        if (!face_->Rasterise(text, box, window, coverage.data())) return;
        BlendLine(surface, area, area, coverage.data(), rgb);
    }

private:
    static constexpr std::size_t kLongestKeptText = 4096;

    // Text ends at its first NUL, as it always has.
    static std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

    std::shared_ptr<SizedFace> face_;
};

}  // namespace

std::unique_ptr<Typeface> OpenSystemTypeface(const FontRequest& request) {
    const FontFile file = FileOf(LookupFamilyName(request.name), request.bold, request.italic);
    const WindowsCell& cell = CellOf(file);
    SyntheticStyle style;
    // A family without a bold or italic face gets one made from the regular face.
    style.bold = request.bold && !file.isBold;
    style.italic = request.italic && !file.isItalic;
    style.underline = request.underline;
    const FaceKey key{file.path, file.index, EmPixels(request.height, cell), style};

    FaceCache& faces = State().faces;
    std::shared_ptr<SizedFace> face = faces.Find(key);
    if (!face) {
        face = std::make_shared<SizedFace>(ReadFontFile(file.path), file.index, key.em, style, cell);
        faces.Keep(key, face);
    }
    return std::make_unique<SystemTypeface>(std::move(face));
}

std::unique_ptr<Typeface> OpenHeldTypeface(std::shared_ptr<const FontFileBytes> file, const FontRequest& request) {
    auto& cells = State().cells;
    const auto cellKey = std::make_pair(file->Path(), 0);
    auto found = cells.find(cellKey);
    if (found == cells.end()) found = cells.emplace(cellKey, ReadWindowsCell(*file, 0)).first;
    SyntheticStyle style;
    style.bold = request.bold;
    style.italic = request.italic;
    style.underline = request.underline;
    const FaceKey key{file->Path(), 0, EmPixels(request.height, found->second), style};
    FaceCache& faces = State().faces;
    std::shared_ptr<SizedFace> face = faces.Find(key);
    if (!face) {
        face = std::make_shared<SizedFace>(std::move(file), 0, key.em, style, found->second);
        faces.Keep(key, face);
    }
    return std::make_unique<SystemTypeface>(std::move(face));
}

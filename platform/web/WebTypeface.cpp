// Text in the browser: the canvas draws the glyphs of the fonts shipped with
// the page, and the line metrics follow the Windows rules (OS/2 table) so that
// the layout measures the line height it was made with and scales nothing.
#include "WebTypeface.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Surface.h"
#include "WebBridge.h"

namespace {

// The font files' own numbers, in font units.
struct FaceMetrics {
    int unitsPerEm = 1000;
    int winAscent = 800;
    int winDescent = 200;
    int underlinePosition = -100;  // top of the stroke, below the baseline when negative
    int underlineThickness = 50;
};

const FaceMetrics& MetricsOf(const std::string& family) {
    static std::map<std::string, FaceMetrics> known;
    auto found = known.find(family);
    if (found == known.end()) {
        int numbers[5] = {};
        kf_font_metrics(family.c_str(), numbers);
        FaceMetrics metrics{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]};
        if (metrics.unitsPerEm <= 0) metrics = FaceMetrics{};
        found = known.emplace(family, metrics).first;
    }
    return found->second;
}

std::string FamilyFor(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Comic Neue is the stand-in the desktop's font set names for the Comic family.
    if (lower.find("comic") != std::string::npos) return "Comic Neue";
    return "DejaVu Sans";
}

// A request's em in pixels: -n asks for an em of n; +n for a cell of n, the
// cell being the Windows ascent plus descent; 0 for the default size.
int EmPixels(int height, const FaceMetrics& metrics) {
    if (height == 0) return 12;
    if (height < 0) return -height;
    const double cellUnits = metrics.winAscent + metrics.winDescent;
    const long em = std::lround(height * metrics.unitsPerEm / cellUnits);
    return em > 0 ? static_cast<int>(em) : 1;
}

class WebTypeface final : public Typeface {
public:
    WebTypeface(const FontRequest& request, const std::string& family) {
        const FaceMetrics& metrics = MetricsOf(family);
        em_ = EmPixels(request.height, metrics);
        const double scale = static_cast<double>(em_) / metrics.unitsPerEm;
        ascent_ = static_cast<int>(std::lround(metrics.winAscent * scale));
        lineHeight_ = ascent_ + static_cast<int>(std::lround(metrics.winDescent * scale));
        css_ = std::string(request.italic ? "italic " : "") + (request.bold ? "bold " : "") +
               std::to_string(em_) + "px \"" + family + "\"";
        underline_ = request.underline;
        // The stroke where the desktop's renderer puts it: the position and
        // thickness rounded down, the top row one above the position.
        underlineTop_ = ascent_ - static_cast<int>(std::floor(metrics.underlinePosition * scale)) - 1;
        underlineHeight_ = std::max(1, static_cast<int>(std::floor(metrics.underlineThickness * scale)));
    }

    int TextWidth(std::string_view utf8) const override {
        if (utf8.empty()) return 0;
        const std::string text(utf8);
        return kf_text_width(css_.c_str(), text.c_str());
    }

    int LineHeight() const override { return lineHeight_; }

    void DrawLine(Surface& surface, int x, int y, std::string_view utf8, std::uint32_t rgb,
                  const Rect& clip) const override {
        if (utf8.empty()) return;
        const std::string text(utf8);
        const int width = kf_text_width(css_.c_str(), text.c_str());
        // Glyphs reach past their advance and past the Windows cell (accents,
        // swashes): the box leaves an em around the line for them.
        const int pad = em_;
        const Rect box = Rect::FromSize(x - pad, y - pad, width + 2 * pad, lineHeight_ + 2 * pad);
        const Rect area = Intersect(Intersect(box, clip), surface.Bounds());
        if (area.IsEmpty()) return;
        coverage_.assign(static_cast<std::size_t>(box.Width()) * box.Height(), 0);
        kf_text_coverage(css_.c_str(), text.c_str(), box.Width(), box.Height(), pad, pad + ascent_,
                         coverage_.data());
        if (underline_) {
            for (int row = pad + underlineTop_; row < pad + underlineTop_ + underlineHeight_; ++row) {
                if (row < 0 || row >= box.Height()) continue;
                std::fill_n(coverage_.begin() + static_cast<std::ptrdiff_t>(row) * box.Width() + pad, width, 255);
            }
        }
        for (int py = area.top; py < area.bottom; ++py) {
            const std::uint8_t* row = coverage_.data() + static_cast<std::size_t>(py - box.top) * box.Width();
            for (int px = area.left; px < area.right; ++px)
                if (const std::uint8_t share = row[px - box.left]) surface.Blend(px, py, rgb, share);
        }
    }

private:
    std::string css_;
    int em_ = 12;
    int ascent_ = 0;
    int lineHeight_ = 0;
    bool underline_ = false;
    int underlineTop_ = 0;
    int underlineHeight_ = 1;
    mutable std::vector<std::uint8_t> coverage_;  // reused: lines are drawn one at a time
};

}  // namespace

std::unique_ptr<Typeface> OpenWebTypeface(const FontRequest& request) {
    return std::make_unique<WebTypeface>(request, FamilyFor(request.name));
}

// Font resolution through the system seam.
#include "TFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "System.h"

FontRequest TFont::Request(const DeviceScale& scale) const {
    FontRequest request = Request();
    if (scale.IsOne() || request.height == 0) return request;
    // Rounded by magnitude, so that an em and a cell of the same size scale alike.
    const long magnitude = std::max(1L, std::lround(std::abs(request.height) * scale.Factor()));
    const int height = static_cast<int>(std::min<long>(magnitude, LargestFontHeight));
    request.height = request.height < 0 ? -height : height;
    return request;
}

namespace {

// Stands in for a font that could not be opened: after the one report of
// the failure, the text is left out and everything else is drawn.
class MissingTypeface final : public Typeface {
public:
    int TextWidth(std::string_view) const override { return 0; }
    int LineHeight() const override { return 0; }
    void DrawLine(Surface&, int, int, std::string_view, std::uint32_t, const Rect&) const override {}
};

}  // namespace

const Typeface& TFont::Resolve(SystemSeam& system, const DeviceScale& scale) const {
    const FontRequest request = Request(scale);
    if (!resolved_ || !(resolvedFor_ == request)) {
        resolvedFor_ = request;
        try {
            resolved_ = system.OpenTypeface(request);
        } catch (...) {
            resolved_ = std::make_unique<MissingTypeface>();
            throw;
        }
    }
    return *resolved_;
}

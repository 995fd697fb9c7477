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

const Typeface& TFont::Resolve(System& system, const DeviceScale& scale) const {
    const FontRequest request = Request(scale);
    if (!resolved_ || !(resolvedFor_ == request)) {
        resolved_ = system.OpenTypeface(request);
        resolvedFor_ = request;
    }
    return *resolved_;
}

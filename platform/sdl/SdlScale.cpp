// The desktop scale rule: the first usable source wins.
#include "SdlScale.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "DeviceScale.h"

std::optional<double> PositiveNumber(const char* text) {
    if (!text || !*text || std::isspace(static_cast<unsigned char>(*text))) return std::nullopt;
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(text, &stop);
    if (errno != 0 || *stop != '\0' || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

namespace {
// A scale the window can be drawn at; others are passed over, not clamped,
// so that a stray setting falls through to the next source.
std::optional<double> Usable(std::optional<double> scale) {
    if (!scale || *scale < DeviceScale::kSmallest || *scale > DeviceScale::kLargest) return std::nullopt;
    return scale;
}
}  // namespace

DesktopScale ChooseDesktopScale(const DesktopScaleSources& sources) {
    if (const auto scale = Usable(sources.requested)) return {*scale, "--scale"};
    if (const auto gdk = PositiveNumber(sources.gdkScale); gdk && *gdk == std::floor(*gdk))
        if (const auto scale = Usable(gdk)) return {*scale, "GDK_SCALE"};
    if (const auto scale = Usable(PositiveNumber(sources.qtScaleFactor))) return {*scale, "QT_SCALE_FACTOR"};
    if (sources.xftDpi)
        if (const auto scale = Usable(*sources.xftDpi / 96.0)) return {*scale, "Xft.dpi"};
    return {};
}

// Logical to device pixels and back, with one rounding rule for both ways.
#include "DeviceScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
int Saturated(double value) {
    if (!(value > static_cast<double>(INT32_MIN))) return INT32_MIN;
    if (!(value < static_cast<double>(INT32_MAX))) return INT32_MAX;
    return static_cast<int>(value);
}
}  // namespace

DeviceScale::DeviceScale(double factor)
    : factor_(std::isfinite(factor) ? std::clamp(factor, kSmallest, kLargest) : 1.0) {}

bool DeviceScale::IsWhole() const { return factor_ == std::floor(factor_); }

int DeviceScale::Line() const { return std::max(1, Saturated(std::floor(factor_ + 0.5))); }

int DeviceScale::Edge(int logical) const {
    if (IsOne()) return logical;
    return Saturated(std::floor(logical * factor_ + 0.5));
}

Rect DeviceScale::ToDevice(const Rect& logical) const {
    if (IsOne()) return logical;
    return Rect{Edge(logical.left), Edge(logical.top), Edge(logical.right), Edge(logical.bottom)};
}

Rect DeviceScale::Cover(const Rect& logical) const {
    if (IsOne() || logical.IsEmpty()) return logical;
    return Rect{Saturated(std::floor(logical.left * factor_)), Saturated(std::floor(logical.top * factor_)),
                Saturated(std::ceil(logical.right * factor_)), Saturated(std::ceil(logical.bottom * factor_))};
}

int DeviceScale::ToLogical(int device) const {
    if (IsOne()) return device;
    // The centre of the device pixel gives the guess; the edges decide, so
    // that a rounding of the division never disagrees with the painting.
    std::int64_t logical = static_cast<std::int64_t>(std::floor((device + 0.5) / factor_));
    logical = std::clamp<std::int64_t>(logical, INT32_MIN + 1, INT32_MAX - 1);
    while (logical > INT32_MIN + 1 && Edge(static_cast<int>(logical)) > device) --logical;
    while (logical < INT32_MAX - 1 && Edge(static_cast<int>(logical + 1)) <= device) ++logical;
    return static_cast<int>(logical);
}

int DeviceScale::LogicalLength(int device) const {
    if (device <= 0) return 0;
    return ToLogical(device - 1) + 1;
}

double FitScale(double desired, int clientWidth, int clientHeight, int frameWidth, int frameHeight, int workWidth,
                int workHeight) {
    if (workWidth <= 0 || workHeight <= 0 || desired <= 1.0) return desired;
    const auto fits = [&](double scale) {
        const DeviceScale device(scale);
        return device.Length(clientWidth) + frameWidth <= workWidth &&
               device.Length(clientHeight) + frameHeight <= workHeight;
    };
    if (fits(desired)) return desired;
    for (const double step : {1.75, 1.5, 1.25})
        if (step < desired && fits(step)) return step;
    return 1.0;
}

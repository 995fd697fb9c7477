// Whole-pixel rectangles in client coordinates: origin top-left, y downward,
// right and bottom exclusive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Edges and sizes saturate at the ends of int instead of overflowing: a
// rectangle far out of any window stays far out, and empty stays empty.
constexpr int SaturatedToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive

    static constexpr Rect FromSize(int left, int top, int width, int height) {
        return Rect{left, top, SaturatedToInt(std::int64_t{left} + width),
                    SaturatedToInt(std::int64_t{top} + height)};
    }
    constexpr int Width() const { return SaturatedToInt(std::int64_t{right} - left); }
    constexpr int Height() const { return SaturatedToInt(std::int64_t{bottom} - top); }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr bool operator==(const Rect&) const = default;
};

constexpr Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top),
           std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

constexpr Rect Union(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top),
                std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

struct Size {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const Size&) const = default;
};

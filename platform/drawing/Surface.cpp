// Plain pixel work on the memory surface; no system calls.
#include "Surface.h"

#include <algorithm>
#include <cstdint>
#include <vector>

Surface::Surface(const Surface& other) { *this = other; }

Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    pixels_.assign(other.data_, other.data_ + static_cast<std::size_t>(width_) * height_);
    data_ = pixels_.data();
    return *this;
}

void Surface::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    data_ = pixels_.data();
}

void Surface::Borrow(std::uint32_t* pixels, int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    // Its own pixels are not needed meanwhile.
    pixels_.clear();
    pixels_.shrink_to_fit();
    data_ = pixels;
}

void Surface::Fill(const Rect& area, std::uint32_t rgb, const Rect& clip) {
    const Rect r = Intersect(Intersect(area, clip), Bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = Row(y);
        for (int x = r.left; x < r.right; ++x) row[x] = rgb;
    }
}

namespace {

// The mapping both kinds of picture are drawn with: each destination pixel
// shows the source pixel its cell names, `pixel(row, column)` giving it.
template <class Source, class PixelOf>
void DrawMapped(Surface& surface, std::vector<int>& columnMap, const Source& source, const Rect& target,
                const Rect& clip, int block, PixelOf pixel) {
    if (source.IsEmpty() || target.IsEmpty() || block < 1) return;
    const Rect r = Intersect(Intersect(target, clip), surface.Bounds());
    if (r.IsEmpty()) return;
    // The grid the picture is stretched to: a cell per `block` pixels.
    const std::int64_t tw = std::max<std::int64_t>(target.Width() / block, 1);
    const std::int64_t th = std::max<std::int64_t>(target.Height() / block, 1);

    // The source column of each destination column: its cell's column c
    // mapped to c * width / tw rounded down, worked out once per call by
    // stepping the quotient and its remainder cell by cell: no division per
    // pixel. The map's storage is kept, so a repaint allocates nothing once
    // it has drawn its widest picture.
    columnMap.resize(static_cast<std::size_t>(r.Width()));
    const std::int64_t step = source.width / tw;
    const std::int64_t stepRemainder = source.width % tw;
    const std::int64_t firstCell = (r.left - target.left) / block;
    const std::int64_t first = firstCell * std::int64_t{source.width};
    std::int64_t column = first / tw;
    std::int64_t remainder = first % tw;
    int inCell = static_cast<int>((r.left - target.left) % block);
    for (int& mapped : columnMap) {
        mapped = static_cast<int>(std::min<std::int64_t>(column, source.width - 1));
        if (++inCell < block) continue;
        inCell = 0;
        column += step;
        remainder += stepRemainder;
        if (remainder >= tw) {
            ++column;
            remainder -= tw;
        }
    }

    const int* map = columnMap.data();
    for (int y = r.top; y < r.bottom; ++y) {
        // Source row of the destination row's cell: rows are repeated or
        // dropped, never mixed.
        const std::int64_t cellRow = (y - target.top) / block;
        const int sy = static_cast<int>(std::min<std::int64_t>(cellRow * source.height / th, source.height - 1));
        std::uint32_t* row = surface.Row(y) + r.left;
        for (int i = 0, n = r.Width(); i < n; ++i) row[i] = pixel(sy, map[i]) & 0x00FFFFFFu;
    }
}

}  // namespace

void Surface::DrawImage(const Image& image, const Rect& target, const Rect& clip, int block) {
    const Pixel* pixels = image.pixels.data();
    const std::size_t width = static_cast<std::size_t>(image.width);
    DrawMapped(*this, columnMap_, image, target, clip, block,
               [pixels, width](int y, int x) { return pixels[static_cast<std::size_t>(y) * width + x]; });
}

void Surface::DrawImage(const IndexedPixels& image, const Rect& target, const Rect& clip, int block) {
    DrawMapped(*this, columnMap_, image, target, clip, block,
               [&image](int y, int x) { return image.colors[image.Row(y)[x]]; });
}

void Surface::Blend(int x, int y, std::uint32_t rgb, std::uint8_t coverage) {
    if (coverage == 0 || !Bounds().Contains(x, y)) return;
    std::uint32_t& dst = Row(y)[x];
    if (coverage == 255) {
        dst = rgb;
        return;
    }
    auto mix = [coverage](std::uint32_t fg, std::uint32_t bg) {
        return (fg * coverage + bg * (255u - coverage) + 127u) / 255u;
    };
    const std::uint32_t r = mix((rgb >> 16) & 0xFF, (dst >> 16) & 0xFF);
    const std::uint32_t g = mix((rgb >> 8) & 0xFF, (dst >> 8) & 0xFF);
    const std::uint32_t b = mix(rgb & 0xFF, dst & 0xFF);
    dst = (r << 16) | (g << 8) | b;
}

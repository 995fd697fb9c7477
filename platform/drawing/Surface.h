// The memory surface the window is painted into: 32-bit 0x00RRGGBB pixels.
// The system seam presents parts of it; tests read its pixels directly.
#pragma once

#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "Image.h"

class Surface {
public:
    Surface() = default;
    Surface(int width, int height) { Resize(width, height); }
    // A copy has pixels of its own, whoever owned the original's.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&&) = default;
    Surface& operator=(Surface&&) = default;

    // Pixels of its own, all 0.
    void Resize(int width, int height);
    // Paints into pixels someone else owns (a window's own, lent by the
    // system: rows of exactly `width` pixels) until the next Resize.
    void Borrow(std::uint32_t* pixels, int width, int height);
    bool Borrowed() const { return data_ && data_ != pixels_.data(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return Rect{0, 0, width_, height_}; }

    std::uint32_t* Row(int y) { return data_ + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* Row(int y) const { return data_ + static_cast<std::size_t>(y) * width_; }
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }

    // Every drawing call is cut to `clip` and to the surface.
    void Fill(const Rect& area, std::uint32_t rgb, const Rect& clip);
    // Draws `image` scaled into `target` by dropping and repeating rows and
    // columns (no blending); the alpha of the image is ignored. With a
    // `block` of k, `target` is k times a grid of cells (its sides multiples
    // of k) and each k x k cell shows one pixel of the image as stretched to
    // the grid: a picture at a whole-number scale, drawn from its own pixels.
    void DrawImage(const Image& image, const Rect& target, const Rect& clip, int block = 1);
    // The same for a 256-colour picture drawn from its stored rows.
    void DrawImage(const IndexedPixels& image, const Rect& target, const Rect& clip, int block = 1);
    // Blends one pixel of `rgb` with coverage 0..255 (text rendering).
    void Blend(int x, int y, std::uint32_t rgb, std::uint8_t coverage);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::uint32_t* data_ = nullptr;  // pixels_, or the lent pixels
    std::vector<int> columnMap_;  // DrawImage's scratch: source column per target column
};

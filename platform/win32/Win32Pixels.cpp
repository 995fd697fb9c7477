// A window's pixels in a DIB section, drawn to the window by BitBlt.
#include "Win32Pixels.h"

#include <algorithm>
#include <utility>

// Keeps a bitmap selected into a memory DC, so that the same pixels are written through a pointer
// and blitted by GDI. Resize has to succeed first; CopyFrom then takes over areas of a surface and
// Draw puts them on a DC. A move frees the target's own handles and leaves the source empty, so
// each handle has one owner.
WindowPixels& WindowPixels::operator=(WindowPixels&& other) noexcept {
    if (this == &other) return *this;
    Release();
    dc_ = std::exchange(other.dc_, nullptr);
    bitmap_ = std::exchange(other.bitmap_, nullptr);
    previous_ = std::exchange(other.previous_, nullptr);
    bits_ = std::exchange(other.bits_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    return *this;
}

// The old pixels are gone even when this fails, which leaves the object empty.
bool WindowPixels::Resize(int width, int height, std::uint32_t rgb) {
    Release();
    if (width <= 0 || height <= 0) return false;
    const BITMAPINFO info = TopDownBitmap(width, height);
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap_ || !bits) {
        Release();
        return false;
    }
    previous_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    std::fill(bits_, bits_ + static_cast<std::size_t>(width) * height, rgb);
    return true;
}

void WindowPixels::Release() {
    // GDI does not delete a bitmap while it is selected into a DC, so the original goes back
    // first.
    if (dc_ && previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    bits_ = nullptr;
    width_ = 0;
    height_ = 0;
}

// Row y of the surface lands in row y here, hence the clipping to both sizes.
void WindowPixels::CopyFrom(const Surface& surface, const Rect& area) {
    const Rect r = Intersect(Intersect(area, Bounds()), surface.Bounds());
    for (int y = r.top; y < r.bottom; ++y)
        std::copy(surface.Row(y) + r.left, surface.Row(y) + r.right,
                  bits_ + static_cast<std::size_t>(y) * width_ + r.left);
}

// Source and target positions are equal: the DC's origin must match the bitmap's top left.
void WindowPixels::Draw(HDC dc, const Rect& area) const {
    const Rect r = Intersect(area, Bounds());
    if (r.IsEmpty() || !dc_) return;
    BitBlt(dc, r.left, r.top, r.Width(), r.Height(), dc_, r.left, r.top, SRCCOPY);
}

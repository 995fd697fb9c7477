// A window's pixels in a DIB section: lent to its form as the surface it
// paints into, so that presenting copies nothing, or holding a copy of what
// was presented when the form paints into memory of its own. The system's
// repaints of the window, which come while the program's loop is busy or
// inside a modal loop, are drawn from them.
#pragma once

#include <windows.h>

#include <cstdint>

#include "Geometry.h"
#include "Surface.h"

// A 32-bit BI_RGB bitmap of width x height, top down (a negative height),
// so that rows are counted as the surface counts them; its pixels are the
// surface's 0x00RRGGBB.
inline BITMAPINFO TopDownBitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

class WindowPixels {
public:
    WindowPixels() = default;
    WindowPixels(WindowPixels&& other) noexcept { *this = static_cast<WindowPixels&&>(other); }
    WindowPixels& operator=(WindowPixels&& other) noexcept;
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;
    ~WindowPixels() { Release(); }

    // Pixels of width x height, 0x00RRGGBB rows top down without gaps, all
    // of the given colour; the old ones go. False when the system grants none.
    bool Resize(int width, int height, std::uint32_t rgb);
    void Release();
    bool Empty() const { return !bits_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return Rect{0, 0, width_, height_}; }
    std::uint32_t* Bits() const { return bits_; }
    // Whether `surface` paints into these very pixels.
    bool Lent(const Surface& surface) const { return bits_ && surface.Height() > 0 && surface.Row(0) == bits_; }

    // Takes the area of `surface` (of the same size) over.
    void CopyFrom(const Surface& surface, const Rect& area);
    // Draws the area, cut to the pixels, at the same place of `dc`.
    void Draw(HDC dc, const Rect& area) const;

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The browser seam's presenting: the surface's areas copied to the window's
// canvas.
#include <algorithm>

#include "Surface.h"
#include "WebBridge.h"
#include "WebSeam.h"

// Each area goes over in the canvas's own byte order (R, G, B, A), turned
// here rather than pixel by pixel in the page's script.
void WebSeam::Present(WindowHandle window, const Surface& surface, std::span<const Rect> areas) {
    for (const Rect& area : areas) {
        const Rect r = Intersect(area, surface.Bounds());
        if (r.IsEmpty()) continue;
        const int width = r.Width();
        // Kept between presents: after the first whole window nothing grows.
        canvasPixels_.resize(std::max(canvasPixels_.size(), static_cast<std::size_t>(width) * r.Height()));
        std::uint32_t* out = canvasPixels_.data();
        for (int y = r.top; y < r.bottom; ++y) {
            const std::uint32_t* row = surface.Row(y) + r.left;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];  // 0x00RRGGBB
                *out++ = 0xff000000u | (p & 0x00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            }
        }
        kf_window_present(static_cast<int>(window), canvasPixels_.data(), r.left, r.top, width, r.Height());
    }
}

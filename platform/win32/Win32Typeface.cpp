// GDI text drawn into our memory surface. A line is rendered white on black
// into a bitmap of the font's own, and each pixel's brightness, channel by
// channel, is how much of the text colour covers the surface there: that
// keeps whatever smoothing the system is set to (none, grey or ClearType)
// and draws nothing behind the glyphs.
#include "Win32Typeface.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "Exception.h"
#include "Surface.h"
#include "Win32Pixels.h"
#include "Win32Strings.h"

namespace {

// One channel of `over` laid on `under`, each weighed by its coverage.
std::uint32_t Mix(std::uint32_t under, std::uint32_t over, std::uint32_t coverage) {
    std::uint32_t result = 0;
    for (const int shift : {16, 8, 0}) {
        const int u = static_cast<int>((under >> shift) & 0xFF);
        const int o = static_cast<int>((over >> shift) & 0xFF);
        const int c = static_cast<int>((coverage >> shift) & 0xFF);
        result |= static_cast<std::uint32_t>(u + ((o - u) * c + 127) / 255) << shift;
    }
    return result;
}

class GdiTypeface final : public Typeface {
public:
    explicit GdiTypeface(const FontRequest& request) {
        const std::wstring face = WideFromUtf8(request.name);
        // The height as stored: negative asks for the em, positive for the cell.
        font_ = CreateFontW(request.height, 0, 0, 0, request.bold ? FW_BOLD : FW_NORMAL, request.italic,
                            request.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
        dc_ = CreateCompatibleDC(nullptr);
        if (!font_ || !dc_) {
            Release();
            throw Exception("Schrift \"" + request.name + "\" kann nicht erzeugt werden");
        }
        previousFont_ = SelectObject(dc_, font_);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        // The cell height, ascent plus descent: what the layout measure
        // compares with the stored text height.
        lineHeight_ = metrics.tmHeight;
        // Italic and some other glyphs reach past their advance on either side.
        margin_ = metrics.tmHeight / 2 + metrics.tmOverhang + 1;
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(255, 255, 255));
        SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    }
    GdiTypeface(const GdiTypeface&) = delete;
    GdiTypeface& operator=(const GdiTypeface&) = delete;
    ~GdiTypeface() override { Release(); }

    int TextWidth(std::string_view utf8) const override {
        const std::wstring text = WideFromUtf8(utf8);
        return Extent(text);
    }

    int LineHeight() const override { return lineHeight_; }

    void DrawLine(Surface& surface, int x, int y, std::string_view utf8, std::uint32_t rgb,
                  const Rect& clip) const override {
        const std::wstring text = WideFromUtf8(utf8);
        if (text.empty()) return;
        // Only the part of the line that can be seen is rendered.
        const Rect line = Intersect(Rect::FromSize(x - margin_, y, Extent(text) + 2 * margin_, lineHeight_),
                                    Intersect(clip, surface.Bounds()));
        if (line.IsEmpty()) return;
        const int width = line.Width();
        const int height = line.Height();
        if (!Reserve(width, height)) return;
        for (int row = 0; row < height; ++row)
            std::memset(bits_ + static_cast<std::size_t>(row) * bufferWidth_, 0, static_cast<std::size_t>(width) * 4);
        TextOutW(dc_, x - line.left, y - line.top, text.c_str(), static_cast<int>(text.size()));
        GdiFlush();
        for (int row = 0; row < height; ++row) {
            const std::uint32_t* coverage = bits_ + static_cast<std::size_t>(row) * bufferWidth_;
            std::uint32_t* target = surface.Row(line.top + row) + line.left;
            for (int column = 0; column < width; ++column) {
                const std::uint32_t covered = coverage[column] & 0xFFFFFF;
                if (covered != 0) target[column] = Mix(target[column], rgb, covered);
            }
        }
    }

private:
    int Extent(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    // A 32-bit top-down bitmap of at least width x height, selected into the DC.
    bool Reserve(int width, int height) const {
        if (bitmap_ && width <= bufferWidth_ && height <= bufferHeight_) return true;
        const int newWidth = std::max(width, bufferWidth_);
        const int newHeight = std::max(height, bufferHeight_);
        const BITMAPINFO info = TopDownBitmap(newWidth, newHeight);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) return false;  // a line that cannot be drawn is left out
        HGDIOBJ previous = SelectObject(dc_, bitmap);
        if (bitmap_) {
            DeleteObject(bitmap_);
        } else {
            previousBitmap_ = previous;
        }
        bitmap_ = bitmap;
        bits_ = static_cast<std::uint32_t*>(bits);
        bufferWidth_ = newWidth;
        bufferHeight_ = newHeight;
        return true;
    }

    void Release() {
        if (dc_) {
            if (previousFont_) SelectObject(dc_, previousFont_);
            if (previousBitmap_) SelectObject(dc_, previousBitmap_);
            DeleteDC(dc_);
        }
        if (bitmap_) DeleteObject(bitmap_);
        if (font_) DeleteObject(font_);
        dc_ = nullptr;
        bitmap_ = nullptr;
        font_ = nullptr;
    }

    HFONT font_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
    int lineHeight_ = 0;
    int margin_ = 0;
    // The rendering buffer grows to the widest line drawn so far.
    mutable HBITMAP bitmap_ = nullptr;
    mutable HGDIOBJ previousBitmap_ = nullptr;
    mutable std::uint32_t* bits_ = nullptr;
    mutable int bufferWidth_ = 0;
    mutable int bufferHeight_ = 0;
};

}  // namespace

std::unique_ptr<Typeface> OpenGdiTypeface(const FontRequest& request) { return std::make_unique<GdiTypeface>(request); }

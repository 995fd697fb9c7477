// A picture as the components hold it. One made from a stored resource is
// checked whole when it is made, so that a malformed resource is refused
// while the form is read, but knows only its size: its pixels are decoded
// the first time something needs them (a paint, a scaling, a window's
// icon) and kept. The pictures a start does not show cost no decoding.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "Image.h"

class Picture {
public:
    enum class Format { Bitmap, Icon };

    // `bytes` must outlive the picture, as the embedded resources do. Throws
    // EInvalidGraphic, as the decoder would, for a malformed resource.
    Picture(Format format, std::span<const std::uint8_t> bytes);
    // Pixels the program made itself, kept for the picture's life.
    explicit Picture(Image pixels);

    int Width() const { return size_.width; }
    int Height() const { return size_.height; }
    bool IsEmpty() const { return size_.width == 0 || size_.height == 0; }

    // The pixels at their own size, decoded now if they are not at hand. The
    // reference holds until ReleasePixels.
    const Image& Pixels() const;
    bool HasPixels() const { return decoded_; }
    // A 256-colour bitmap's own stored rows, for drawing at the picture's
    // pixels' own grain (a whole-number scale): no decoded copy is made.
    // Null for pictures of any other kind.
    const IndexedPixels* StoredRows() const;
    // Lets go of the pixels of a picture that can decode them again (one
    // made from a resource), for one kept in another form, e.g. scaled to
    // the window's device scale. The next Pixels() decodes again.
    void ReleasePixels() const;

private:
    Format format_ = Format::Bitmap;
    std::span<const std::uint8_t> source_;  // empty for pixels the program made
    PictureSize size_;
    mutable Image pixels_;
    mutable bool decoded_ = false;
    // The stored rows, looked at once: none, or the rows and their colours.
    mutable bool rowsLooked_ = false;
    mutable bool hasRows_ = false;
    mutable IndexedPixels rows_;
    mutable std::array<Pixel, 256> colors_{};
};

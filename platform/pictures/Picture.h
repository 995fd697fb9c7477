// A picture as the components hold it. One made from a stored resource is
// checked whole when it is made, so that a malformed resource is refused
// while the form is read, but knows only its size: its pixels are decoded
// the first time something needs them (a paint, a scaling, a window's
// icon) and kept. The pictures a start does not show cost no decoding.
#pragma once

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
};

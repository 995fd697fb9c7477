// Pictures decoded when first needed.
#include "Picture.h"

#include <utility>
#include <vector>

#include "BmpDecoder.h"
#include "IcoDecoder.h"

Picture::Picture(Format format, std::span<const std::uint8_t> bytes)
    : format_(format), source_(bytes), size_(format == Format::Icon ? CheckIco(bytes) : CheckBmp(bytes)) {}

Picture::Picture(Image pixels)
    : size_{pixels.width, pixels.height}, pixels_(std::move(pixels)), decoded_(true) {}

const Image& Picture::Pixels() const {
    if (!decoded_) {
        // The bytes passed the check when the picture was made.
        pixels_ = format_ == Format::Icon ? DecodeCheckedIco(source_) : DecodeCheckedBmp(source_);
        decoded_ = true;
    }
    return pixels_;
}

const IndexedPixels* Picture::StoredRows() const {
    if (!rowsLooked_) {
        rowsLooked_ = true;
        // The bytes passed the check when the picture was made.
        hasRows_ = format_ == Format::Bitmap && !source_.empty() && StoredBmpRows(source_, colors_, rows_);
    }
    return hasRows_ ? &rows_ : nullptr;
}

void Picture::ReleasePixels() const {
    if (source_.empty() || !decoded_) return;
    std::vector<Pixel>().swap(pixels_.pixels);
    decoded_ = false;
}

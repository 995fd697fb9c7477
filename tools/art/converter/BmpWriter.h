// Writes palette pictures as Windows bitmaps: 40-byte information header,
// 256-entry palette, rows bottom-up, 8 bits per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "Raster.h"

namespace art {

// Uncompressed, every row padded to a multiple of four bytes.
std::vector<std::uint8_t> EncodeBmp8(const IndexedImage& image);

// RLE8-compressed (compression 1).
std::vector<std::uint8_t> EncodeBmpRle8(const IndexedImage& image);

// The RLE8 stream alone: one line per row from the bottom, an end-of-line
// between rows and an end-of-bitmap after the last. No run crosses a row.
std::vector<std::uint8_t> EncodeRle8(const IndexedImage& image);

}  // namespace art

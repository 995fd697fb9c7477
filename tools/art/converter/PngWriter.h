// Writes pixel maps as PNG files with an alpha channel, for the desktop's
// icon themes. Needs no compression library: the image data goes into
// stored (uncompressed) deflate blocks, which every PNG reader accepts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "PixelMap.h"

namespace art {

// 8-bit RGBA, not interlaced; transparent pixels are (0, 0, 0, 0).
std::vector<std::uint8_t> EncodePng(const PixelMap& map);

// The checksums the format asks for, over all of `bytes`.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

}  // namespace art

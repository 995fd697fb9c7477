// Reads the picture of an icon file back as a pixel map: the colour rows
// through their palette, the AND mask as transparency.
#pragma once

#include <cstdint>
#include <span>

#include "PixelMap.h"

namespace art {

// Takes the first image of the file; palette images of 1, 4 or 8 bits per
// pixel, uncompressed, as icons of the classic kind are stored. Throws
// std::runtime_error naming the fault for anything else or a truncated file.
PixelMap ParseIcon(std::span<const std::uint8_t> bytes);

}  // namespace art

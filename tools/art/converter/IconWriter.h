// Writes a 32 x 32 pixel map as an icon file with one image: 4 bits per
// pixel in the 16 standard colours, an AND mask for the transparent pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "PixelMap.h"

namespace art {

constexpr int kIconSide = 32;

// Throws std::runtime_error for another size or a colour outside the 16.
std::vector<std::uint8_t> EncodeIcon(const PixelMap& map);

}  // namespace art

// Decodes the Windows bitmaps the program embeds: 8 bits per pixel
// uncompressed or RLE8, and 4 or 24 bits per pixel uncompressed.
#pragma once

#include <cstdint>
#include <span>

#include "Image.h"

// Every pixel comes out opaque. Throws EInvalidGraphic, naming the fault,
// for anything that is not a well-formed bitmap of a supported kind.
Image DecodeBmp(std::span<const std::uint8_t> bytes);

// Decodes the Windows bitmaps the program embeds: 8 bits per pixel
// uncompressed or RLE8, and 4 or 24 bits per pixel uncompressed.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "Image.h"

// Checks everything about a bitmap that DecodeBmp checks, headers, sizes,
// palette, offsets, the RLE8 stream and the palette indices, without
// making its pixels. Throws EInvalidGraphic as DecodeBmp does.
PictureSize CheckBmp(std::span<const std::uint8_t> bytes);

// Every pixel comes out opaque. Throws EInvalidGraphic, naming the fault,
// for anything that is not a well-formed bitmap of a supported kind.
Image DecodeBmp(std::span<const std::uint8_t> bytes);

// For bytes CheckBmp has passed, of an uncompressed bitmap of 8 bits per
// pixel: its rows where they lie in `bytes`, their colours in `colors`
// (which the result points into). False, and nothing set, for any other kind.
bool StoredBmpRows(std::span<const std::uint8_t> bytes, std::array<Pixel, 256>& colors, IndexedPixels& rows);

// DecodeBmp for bytes CheckBmp has passed: the per-pixel checks are not
// repeated (an index it would have refused comes out transparent black).
Image DecodeCheckedBmp(std::span<const std::uint8_t> bytes);

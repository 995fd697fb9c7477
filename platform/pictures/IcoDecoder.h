// Decodes the first image of a Windows icon file: a 1, 4 or 8 bits per pixel
// picture with its transparency mask.
#pragma once

#include <cstdint>
#include <span>

#include "Image.h"

// Masked pixels come out with alpha 0, all others opaque. Throws
// EInvalidGraphic, naming the fault, for anything that is not a well-formed
// icon of a supported kind (PNG-compressed images included).
Image DecodeIco(std::span<const std::uint8_t> bytes);

// Checks everything about an icon that DecodeIco checks without making its
// pixels. Throws EInvalidGraphic as DecodeIco does.
PictureSize CheckIco(std::span<const std::uint8_t> bytes);

// DecodeIco for bytes CheckIco has passed: the palette indices are not
// checked again (one it would have refused comes out transparent black).
Image DecodeCheckedIco(std::span<const std::uint8_t> bytes);

// The colour table of a device-independent bitmap, as bitmaps and icons
// store it: read and checked against the bits per pixel, and looked up with
// the index checked. Shared by the picture decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteReader.h"
#include "Image.h"

template <typename Integer>
std::string Number(Integer value) { return std::to_string(value); }

// `colorsUsed` 0 means the full table for `bitCount`; more is refused.
std::vector<Pixel> ReadPalette(const ByteReader& reader, std::size_t offset, std::uint32_t colorsUsed,
                               unsigned bitCount);

inline Pixel PaletteColor(const ByteReader& reader, const std::vector<Pixel>& palette, unsigned index) {
    if (index >= palette.size()) {
        const std::string entries = palette.size() == 1 ? "1 Eintrag" : Number(palette.size()) + " Einträgen";
        reader.Fail("Palettenindex " + Number(index) + " außerhalb der Palette mit " + entries);
    }
    return palette[index];
}

// Reading a bitmap's colour table of blue, green, red, reserved quads.
#include "DibPalette.h"

// Reads a colour table into pixels, refusing more entries than the bit count can index before it
// asks for the data.
std::vector<Pixel> ReadPalette(const ByteReader& reader, std::size_t offset, std::uint32_t colorsUsed,
                               unsigned bitCount) {
    const std::uint32_t maximum = std::uint32_t{1} << bitCount;
    // There is at least one entry either way; DecodeRle8 relies on that when it fills the picture
    // with entry 0.
    const std::uint32_t entries = colorsUsed == 0 ? maximum : colorsUsed;
    if (entries > maximum) {
        reader.Fail("Palette mit " + Number(entries) + " Einträgen, mehr als die " + Number(maximum) + " bei " +
                    Number(bitCount) + " Bit pro Pixel");
    }
    const auto quads = reader.Bytes(offset, std::size_t{entries} * 4, "Palette");
    std::vector<Pixel> palette;
    palette.reserve(entries);
    for (std::size_t entry = 0; entry < entries; ++entry)
        palette.push_back(MakePixel(quads[entry * 4 + 2], quads[entry * 4 + 1], quads[entry * 4]));
    return palette;
}

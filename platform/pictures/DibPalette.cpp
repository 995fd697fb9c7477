// Reading a bitmap's colour table of blue, green, red, reserved quads.
#include "DibPalette.h"

DibPalette ReadPalette(const ByteReader& reader, std::size_t offset, std::uint32_t colorsUsed, unsigned bitCount) {
    const std::uint32_t maximum = std::uint32_t{1} << bitCount;
    const std::uint32_t entries = colorsUsed == 0 ? maximum : colorsUsed;
    if (entries > maximum) {
        reader.Fail("Palette mit " + Number(entries) + " Einträgen, mehr als die " + Number(maximum) + " bei " +
                    Number(bitCount) + " Bit pro Pixel");
    }
    const auto quads = reader.Bytes(offset, std::size_t{entries} * 4, "Palette");
    DibPalette palette;
    palette.size_ = entries;
    for (std::size_t entry = 0; entry < entries; ++entry)
        palette.colors_[entry] = MakePixel(quads[entry * 4 + 2], quads[entry * 4 + 1], quads[entry * 4]);
    return palette;
}

void DibPalette::Refuse(const ByteReader& reader, unsigned index) const {
    const std::string entries = size_ == 1 ? "1 Eintrag" : Number(size_) + " Einträgen";
    reader.Fail("Palettenindex " + Number(index) + " außerhalb der Palette mit " + entries);
}

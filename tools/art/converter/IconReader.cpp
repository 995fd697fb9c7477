// Icon file decoding: directory, the first image's header, palette, colour
// rows and mask rows, both bottom-up and padded to whole 32-bit words.
#include "IconReader.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace art {
namespace {

// Decodes the first picture of an icon file into a pixel map in which masked pixels hold no
// colour. ParseIcon reads the bytes through the LittleEndian reader, whose accessors check the
// range before they touch a byte, so a file cut short ends in an exception. Problems it detects
// are thrown from here as std::runtime_error. The header fields are checked before the palette,
// colour and mask positions are derived from them, and the pixels come last because they need all
// three.
[[noreturn]] void Fail(const std::string& problem) { throw std::runtime_error("icon: " + problem); }

// Holds only a view, so the bytes must outlive the reader.
class LittleEndian {
public:
    explicit LittleEndian(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t U16(std::size_t at) const {
        Need(at, 2);
        return static_cast<std::uint32_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
    std::uint8_t U8(std::size_t at) const {
        Need(at, 1);
        return bytes_[at];
    }
    void Need(std::size_t at, std::size_t count) const {
        // The first test keeps the subtraction from wrapping below zero, and subtracting avoids a
        // sum of at and count that could overflow.
        if (at > bytes_.size() || count > bytes_.size() - at)
            Fail("file ends at byte " + std::to_string(bytes_.size()) + ", needed " + std::to_string(at + count));
    }

private:
    std::span<const std::uint8_t> bytes_;
};

std::size_t RowBytes(int width, int bitCount) {
    // Rounds the row's bits up to whole 32-bit words: 48 pixels of 4 bits take 24 bytes, 33 mask
    // bits take 8.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

}  // namespace

PixelMap ParseIcon(std::span<const std::uint8_t> bytes) {
    const LittleEndian in(bytes);
    if (in.U16(0) != 0 || in.U16(2) != 1) Fail("not an icon file (reserved 0, type 1 expected)");
    if (in.U16(4) == 0) Fail("the directory lists no image");
    // The directory header takes 6 bytes, and the image's offset stands 12 bytes into the first
    // entry.
    const std::size_t image = in.U32(18);
    // 0x89 is the first byte of the PNG signature; a bitmap would start with its header size.
    if (in.U8(image) == 0x89) Fail("the image is stored as PNG, not as a bitmap");

    const std::uint32_t headerSize = in.U32(image);
    if (headerSize < 40) Fail("bitmap header of " + std::to_string(headerSize) + " bytes, expected at least 40");
    const auto width = static_cast<std::int32_t>(in.U32(image + 4));
    // Counts the colour rows and the mask rows together, so a 32 x 32 icon stores 64 here.
    const auto doubleHeight = static_cast<std::int32_t>(in.U32(image + 8));
    const std::uint32_t bitCount = in.U16(image + 14);
    const std::uint32_t compression = in.U32(image + 16);
    const std::uint32_t coloursUsed = in.U32(image + 32);
    if (width <= 0 || width > 256 || doubleHeight <= 0 || doubleHeight > 512 || doubleHeight % 2 != 0)
        Fail("image of " + std::to_string(width) + " x " + std::to_string(doubleHeight) +
             " (colour and mask rows), expected up to 256 x 512 and an even height");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8)
        Fail(std::to_string(bitCount) + " bits per pixel, expected a palette image of 1, 4 or 8");
    if (compression != 0) Fail("compressed bitmap (method " + std::to_string(compression) + ")");

    // Zero stands for the full palette, for example 16 entries at 4 bits.
    const std::uint32_t paletteSize = coloursUsed != 0 ? coloursUsed : 1u << bitCount;
    if (paletteSize > 1u << bitCount) Fail(std::to_string(paletteSize) + " palette entries for " +
                                           std::to_string(bitCount) + " bits per pixel");
    const std::size_t paletteStart = image + headerSize;
    std::vector<Rgb> palette;
    for (std::uint32_t i = 0; i < paletteSize; ++i) {
        const std::size_t entry = paletteStart + 4 * i;
        // Entries are stored as blue, green, red and an unused fourth byte.
        palette.push_back(Rgb{in.U8(entry + 2), in.U8(entry + 1), in.U8(entry)});
    }

    PixelMap map;
    map.width = width;
    map.height = doubleHeight / 2;
    const std::size_t colourRow = RowBytes(map.width, static_cast<int>(bitCount));
    const std::size_t maskRow = RowBytes(map.width, 1);
    const std::size_t colourStart = paletteStart + 4 * paletteSize;
    const std::size_t maskStart = colourStart + colourRow * static_cast<std::size_t>(map.height);
    // The mask is the last block, so checking its end covers the colour rows too, before the
    // pixels are allocated.
    in.Need(maskStart, maskRow * static_cast<std::size_t>(map.height));

    map.pixels.resize(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height));
    const std::uint32_t pixelsPerByte = 8 / bitCount;
    const std::uint32_t valueMask = (1u << bitCount) - 1;
    for (int y = 0; y < map.height; ++y) {
        // Row 0 of the map is the last one stored, in the colour block as well as in the mask.
        const std::size_t stored = static_cast<std::size_t>(map.height - 1 - y);
        for (int x = 0; x < map.width; ++x) {
            const auto column = static_cast<std::uint32_t>(x);
            // The leftmost pixel is the highest bit: column 10 is tested with 0x20 in the row's
            // second byte.
            const std::uint8_t maskByte = in.U8(maskStart + stored * maskRow + column / 8);
            std::optional<Rgb>& pixel = map.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(map.width) +
                                                   static_cast<std::size_t>(x)];
            // A masked pixel with a colour would invert the screen below it;
            // a picture file can only leave it out.
            if (maskByte & (0x80u >> column % 8)) {
                pixel = std::nullopt;
                continue;
            }
            const std::uint8_t colourByte = in.U8(colourStart + stored * colourRow + column / pixelsPerByte);
            // The leftmost pixel sits in the high bits. At 4 bits, even columns shift by 4 and odd
            // ones by 0; at 8 bits the shift is always 0.
            const std::uint32_t shift = 8 - bitCount * (column % pixelsPerByte + 1);
            const std::uint32_t index = colourByte >> shift & valueMask;
            // Possible when the header names fewer colours than the bit depth allows. Masked
            // pixels have already been skipped, so their index is not checked.
            if (index >= palette.size())
                Fail("pixel " + std::to_string(x) + "," + std::to_string(y) + " uses palette entry " +
                     std::to_string(index) + " of " + std::to_string(palette.size()));
            pixel = palette[index];
        }
    }
    return map;
}

}  // namespace art

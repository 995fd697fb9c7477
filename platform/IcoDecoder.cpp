// Icon decoding. The bytes are untrusted: the directory and the image header
// are checked against the data before anything is read or allocated.
#include "IcoDecoder.h"

#include <cstddef>
#include <string>
#include <vector>

#include "ByteReader.h"
#include "DibPalette.h"

namespace {

// Turns the first image of an icon file into an array of 32-bit pixels. Only uncompressed palette
// images with 1, 4 or 8 bits per pixel are accepted; any other form ends in a Fail call. DecodeIco
// has FirstImage cut the image out of the file, checks its header, then reads the colour rows and
// the one-bit mask rows behind the palette and merges them pixel by pixel. The checks build on
// each other, so their order matters.
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::int32_t kMaxSide = 256;

// Uses the first directory entry, whatever the count says. The result is a view into `bytes`, not
// a copy, so it lives only as long as they do.
std::span<const std::uint8_t> FirstImage(const ByteReader& file, std::span<const std::uint8_t> bytes) {
    file.Require(0, kDirectorySize, "Symbolverzeichnis");
    const std::uint16_t reserved = file.U16(0);
    const std::uint16_t type = file.U16(2);
    const std::uint16_t count = file.U16(4);
    if (reserved != 0) file.Fail("reserviertes Feld hat den Wert " + Number(reserved) + " (erwartet: 0)");
    if (type != 1) file.Fail("Ressourcentyp " + Number(type) + " ist kein Symbol (erwartet: 1)");
    if (count == 0) file.Fail("das Verzeichnis enthält keine Bilder");
    // With 3 entries the directory ends at 6 + 3 * 16 = 54, the lowest offset an image may have.
    const std::size_t directoryEnd = kDirectorySize + std::size_t{count} * kEntrySize;
    file.Require(kDirectorySize, directoryEnd - kDirectorySize, "Verzeichniseinträge");

    const std::uint32_t imageSize = file.U32(kDirectorySize + 8);
    const std::uint32_t imageOffset = file.U32(kDirectorySize + 12);
    // Must precede the size check below, whose subtraction would wrap around for an offset past
    // the end.
    if (imageOffset > file.Size()) {
        file.Fail("Offset " + Number(imageOffset) + " des Bildes liegt hinter dem Ende der Datei (" +
                  Number(file.Size()) + " Byte)");
    }
    if (imageOffset < directoryEnd) {
        file.Fail("Offset " + Number(imageOffset) + " des Bildes liegt im Verzeichnis, das erst bei Byte " +
                  Number(directoryEnd) + " endet");
    }
    // Subtracting avoids a sum that could overflow. In a file of 1000 bytes, an image at offset
    // 900 may have up to 100.
    if (imageSize > file.Size() - imageOffset) {
        file.Fail("Bild von " + Number(imageSize) + " Byte ab Offset " + Number(imageOffset) +
                  " reicht über das Ende der Datei hinaus (" + Number(file.Size()) + " Byte)");
    }
    return bytes.subspan(imageOffset, imageSize);
}

// Data shorter than the signature counts as not PNG instead of failing.
bool IsPng(const ByteReader& image) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (image.Size() < sizeof kSignature) return false;
    for (std::size_t index = 0; index < sizeof kSignature; ++index) {
        if (image.U8(index) != kSignature[index]) return false;
    }
    return true;
}

}  // namespace

Image DecodeIco(std::span<const std::uint8_t> bytes) {
    const ByteReader file(bytes, "Symbol");
    const auto imageBytes = FirstImage(file, bytes);
    const auto imageOffset = static_cast<std::size_t>(imageBytes.data() - bytes.data());
    const ByteReader image(imageBytes, "Symbol", imageOffset);
    if (IsPng(image)) image.Fail("das Bild ist PNG-komprimiert, was nicht unterstützt wird");

    // The first four bytes give the header's length, so they are required alone before the whole
    // header is.
    image.Require(0, 4, "Größe des Bildkopfs");
    const std::uint32_t infoSize = image.U32(0);
    // Longer headers pass; the colour data is located from infoSize, not from the constant 40.
    if (infoSize < kInfoHeaderSize) image.Fail("Bildkopf mit " + Number(infoSize) + " Byte wird nicht unterstützt");
    image.Require(0, infoSize, "Bildkopf");
    const std::int32_t width = image.I32(4);
    // The stored height covers the colour rows and the mask rows together.
    const std::int32_t doubleHeight = image.I32(8);
    const std::uint16_t planes = image.U16(12);
    const std::uint16_t bitCount = image.U16(14);
    const std::uint32_t compression = image.U32(16);
    const std::uint32_t colorsUsed = image.U32(32);

    // Ruling out negative values here makes the later casts to size_t sound, and the limit of 256
    // keeps the pixel count to 65536 at most.
    if (width <= 0 || width > kMaxSide) image.Fail("Breite " + Number(width) + " (erwartet: 1 bis 256)");
    if (doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide) {
        image.Fail("gespeicherte Höhe " + Number(doubleHeight) +
                   " (erwartet: das Doppelte der Bildhöhe, die 1 bis 256 beträgt)");
    }
    if (planes != 1) image.Fail(Number(planes) + " Farbebenen (erwartet: 1)");
    if (compression != 0) image.Fail("Kompressionsart " + Number(compression) + " wird nicht unterstützt");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8) {
        image.Fail("Farbtiefe von " + Number(bitCount) + " Bit wird nicht unterstützt");
    }

    const std::vector<Pixel> palette = ReadPalette(image, infoSize, colorsUsed, bitCount);
    const std::uint32_t indexMask = (std::uint32_t{1} << bitCount) - 1;

    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(doubleHeight / 2);
    // Stored rows are padded to whole 32-bit words: 17 pixels of 4 bits are 68 bits, so 3 words or
    // 12 bytes. The mask row for them takes 4 bytes.
    const std::size_t colorStride = (columns * bitCount + 31) / 32 * 4;
    const std::size_t maskStride = (columns + 31) / 32 * 4;
    const std::size_t colorOffset = infoSize + palette.size() * 4;
    // Both blocks are fetched before the pixel array is allocated, so the row loops below work on
    // ranges of known length.
    const auto colorRows = image.Bytes(colorOffset, colorStride * rows, "Farbzeilen");
    const auto maskRows = image.Bytes(colorOffset + colorRows.size(), maskStride * rows, "Transparenzmaske");

    Image decoded;
    decoded.width = width;
    decoded.height = doubleHeight / 2;
    decoded.pixels.resize(columns * rows);
    for (std::size_t storedRow = 0; storedRow < rows; ++storedRow) {
        const auto colorRow = colorRows.subspan(storedRow * colorStride, colorStride);
        const auto maskRow = maskRows.subspan(storedRow * maskStride, maskStride);
        Pixel* out = decoded.pixels.data() + (rows - 1 - storedRow) * columns;  // stored bottom row first
        for (std::size_t x = 0; x < columns; ++x) {
            const std::size_t bit = x * bitCount;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 starts at bit 8 and
            // gives byte 1, shift 4; x = 3 gives byte 1, shift 0. Depths of 1, 4 and 8 divide a
            // byte evenly, so an index never spans two.
            const unsigned shift = static_cast<unsigned>(8 - bitCount - bit % 8);
            const unsigned index = (colorRow[bit / 8] >> shift) & indexMask;
            const Pixel color = PaletteColor(image, palette, index);
            const bool transparent = ((maskRow[x / 8] >> (7 - x % 8)) & 1) != 0;
            // A set mask bit clears the top byte and keeps the lower 24 bits of the colour.
            out[x] = transparent ? (color & 0x00FFFFFF) : color;
        }
    }
    return decoded;
}

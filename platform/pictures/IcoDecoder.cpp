// Icon decoding. The bytes are untrusted: the directory and the image header
// are checked against the data before anything is read or allocated.
#include "IcoDecoder.h"

#include <cstddef>
#include <string>

#include "ByteReader.h"
#include "DibHeader.h"
#include "DibPalette.h"

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::int32_t kMaxSide = 256;

std::span<const std::uint8_t> FirstImage(const ByteReader& file, std::span<const std::uint8_t> bytes) {
    file.Require(0, kDirectorySize, "Symbolverzeichnis");
    const std::uint16_t reserved = file.U16(0);
    const std::uint16_t type = file.U16(2);
    const std::uint16_t count = file.U16(4);
    if (reserved != 0) file.Fail("reserviertes Feld hat den Wert " + Number(reserved) + " (erwartet: 0)");
    if (type != 1) file.Fail("Ressourcentyp " + Number(type) + " ist kein Symbol (erwartet: 1)");
    if (count == 0) file.Fail("das Verzeichnis enthält keine Bilder");
    const std::size_t directoryEnd = kDirectorySize + std::size_t{count} * kEntrySize;
    file.Require(kDirectorySize, directoryEnd - kDirectorySize, "Verzeichniseinträge");

    const std::uint32_t imageSize = file.U32(kDirectorySize + 8);
    const std::uint32_t imageOffset = file.U32(kDirectorySize + 12);
    file.RequireStart(imageOffset, "des Bildes", directoryEnd,
                      "im Verzeichnis, das erst bei Byte " + Number(directoryEnd) + " endet");
    if (imageSize > file.Size() - imageOffset) {
        file.Fail("Bild von " + Number(imageSize) + " Byte ab Offset " + Number(imageOffset) +
                  " reicht über das Ende der Datei hinaus (" + Number(file.Size()) + " Byte)");
    }
    return bytes.subspan(imageOffset, imageSize);
}

bool IsPng(const ByteReader& image) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (image.Size() < sizeof kSignature) return false;
    for (std::size_t index = 0; index < sizeof kSignature; ++index) {
        if (image.U8(index) != kSignature[index]) return false;
    }
    return true;
}

// An icon image's layout, read and checked from its headers.
struct IconLayout {
    DibHeader info;
    DibPalette palette;
    std::size_t columns = 0;
    std::size_t rows = 0;
    std::size_t colorStride = 0;
    std::size_t maskStride = 0;
    std::span<const std::uint8_t> colorRows;
    std::span<const std::uint8_t> maskRows;
};

IconLayout ReadLayout(const ByteReader& image) {
    if (IsPng(image)) image.Fail("das Bild ist PNG-komprimiert, was nicht unterstützt wird");

    IconLayout layout;
    const DibHeader& info = layout.info = ReadDibHeader(image, 0, "Bildkopf");
    // The stored height covers the colour rows and the mask rows together.
    const std::int32_t doubleHeight = info.height;

    if (info.width <= 0 || info.width > kMaxSide) image.Fail("Breite " + Number(info.width) + " (erwartet: 1 bis 256)");
    if (doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide) {
        image.Fail("gespeicherte Höhe " + Number(doubleHeight) +
                   " (erwartet: das Doppelte der Bildhöhe, die 1 bis 256 beträgt)");
    }
    if (info.planes != 1) image.Fail(Number(info.planes) + " Farbebenen (erwartet: 1)");
    if (info.compression != 0) image.Fail("Kompressionsart " + Number(info.compression) + " wird nicht unterstützt");
    if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8) {
        image.Fail("Farbtiefe von " + Number(info.bitCount) + " Bit wird nicht unterstützt");
    }

    layout.palette = ReadPalette(image, info.size, info.colorsUsed, info.bitCount);
    layout.columns = static_cast<std::size_t>(info.width);
    layout.rows = static_cast<std::size_t>(doubleHeight / 2);
    layout.colorStride = (layout.columns * info.bitCount + 31) / 32 * 4;
    layout.maskStride = (layout.columns + 31) / 32 * 4;
    const std::size_t colorOffset = info.size + layout.palette.Size() * 4;
    layout.colorRows = image.Bytes(colorOffset, layout.colorStride * layout.rows, "Farbzeilen");
    layout.maskRows = image.Bytes(colorOffset + layout.colorRows.size(), layout.maskStride * layout.rows,
                                  "Transparenzmaske");
    return layout;
}

// Goes over every pixel, bottom row first as stored, handing its position in
// the picture, its palette index and whether the mask hides it to `pixel`.
template <class PixelSink> void WalkPixels(const IconLayout& layout, PixelSink&& pixel) {
    const unsigned bitCount = layout.info.bitCount;
    const unsigned indexMask = (1u << bitCount) - 1;
    for (std::size_t storedRow = 0; storedRow < layout.rows; ++storedRow) {
        const auto colorRow = layout.colorRows.subspan(storedRow * layout.colorStride, layout.colorStride);
        const auto maskRow = layout.maskRows.subspan(storedRow * layout.maskStride, layout.maskStride);
        const std::size_t start = (layout.rows - 1 - storedRow) * layout.columns;
        for (std::size_t x = 0; x < layout.columns; ++x) {
            const std::size_t bit = x * bitCount;
            const unsigned shift = static_cast<unsigned>(8 - bitCount - bit % 8);
            const unsigned index = (colorRow[bit / 8] >> shift) & indexMask;
            const bool transparent = ((maskRow[x / 8] >> (7 - x % 8)) & 1) != 0;
            pixel(start + x, index, transparent);
        }
    }
}

ByteReader ImageReader(std::span<const std::uint8_t> bytes, const ByteReader& file) {
    const auto imageBytes = FirstImage(file, bytes);
    return ByteReader(imageBytes, "Symbol", static_cast<std::size_t>(imageBytes.data() - bytes.data()));
}

}  // namespace

PictureSize CheckIco(std::span<const std::uint8_t> bytes) {
    const ByteReader file(bytes, "Symbol");
    const ByteReader image = ImageReader(bytes, file);
    const IconLayout layout = ReadLayout(image);
    // With a full palette every index the bits can hold names an entry.
    if (!layout.palette.IsFull(layout.info.bitCount))
        WalkPixels(layout, [&](std::size_t, unsigned index, bool) { layout.palette.Check(image, index); });
    return PictureSize{static_cast<int>(layout.columns), static_cast<int>(layout.rows)};
}

Image DecodeCheckedIco(std::span<const std::uint8_t> bytes) {
    const ByteReader file(bytes, "Symbol");
    const ByteReader image = ImageReader(bytes, file);
    const IconLayout layout = ReadLayout(image);
    Image decoded;
    decoded.width = static_cast<int>(layout.columns);
    decoded.height = static_cast<int>(layout.rows);
    decoded.pixels.resize(layout.columns * layout.rows);
    WalkPixels(layout, [&](std::size_t at, unsigned index, bool transparent) {
        const Pixel color = layout.palette[index];
        decoded.pixels[at] = transparent ? (color & 0x00FFFFFF) : color;
    });
    return decoded;
}

Image DecodeIco(std::span<const std::uint8_t> bytes) {
    CheckIco(bytes);
    return DecodeCheckedIco(bytes);
}

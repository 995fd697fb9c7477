// Icon decoding. The bytes are untrusted: the directory and the image header
// are checked against the data before anything is read or allocated.
#include "IcoDecoder.h"

#include <cstddef>
#include <string>
#include <vector>

#include "ByteReader.h"
#include "DibPalette.h"

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::int32_t kMaxSide = 256;

std::span<const std::uint8_t> FirstImage(const ByteReader& file, std::span<const std::uint8_t> bytes) {
    file.Require(0, kDirectorySize, "icon directory");
    const std::uint16_t reserved = file.U16(0);
    const std::uint16_t type = file.U16(2);
    const std::uint16_t count = file.U16(4);
    if (reserved != 0) file.Fail("reserved field " + Number(reserved) + " (expected 0)");
    if (type != 1) file.Fail("resource type " + Number(type) + " is not an icon (expected 1)");
    if (count == 0) file.Fail("the directory lists no images");
    const std::size_t directoryEnd = kDirectorySize + std::size_t{count} * kEntrySize;
    file.Require(kDirectorySize, directoryEnd - kDirectorySize, "directory entries");

    const std::uint32_t imageSize = file.U32(kDirectorySize + 8);
    const std::uint32_t imageOffset = file.U32(kDirectorySize + 12);
    if (imageOffset > file.Size()) {
        file.Fail("image offset " + Number(imageOffset) + " lies past the end (" + Number(file.Size()) + " bytes)");
    }
    if (imageOffset < directoryEnd) {
        file.Fail("image offset " + Number(imageOffset) + " lies inside the directory, which ends at byte " +
                  Number(directoryEnd));
    }
    if (imageSize > file.Size() - imageOffset) {
        file.Fail("image of " + Number(imageSize) + " bytes at offset " + Number(imageOffset) +
                  " passes the end (" + Number(file.Size()) + " bytes)");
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

}  // namespace

Image DecodeIco(std::span<const std::uint8_t> bytes) {
    const ByteReader file(bytes, "icon");
    const auto imageBytes = FirstImage(file, bytes);
    const auto imageOffset = static_cast<std::size_t>(imageBytes.data() - bytes.data());
    const ByteReader image(imageBytes, "icon", imageOffset);
    if (IsPng(image)) image.Fail("the image is PNG-compressed, which is not supported");

    image.Require(0, 4, "image header size");
    const std::uint32_t infoSize = image.U32(0);
    if (infoSize < kInfoHeaderSize) image.Fail("unsupported image header size " + Number(infoSize));
    image.Require(0, infoSize, "image header");
    const std::int32_t width = image.I32(4);
    // The stored height covers the colour rows and the mask rows together.
    const std::int32_t doubleHeight = image.I32(8);
    const std::uint16_t planes = image.U16(12);
    const std::uint16_t bitCount = image.U16(14);
    const std::uint32_t compression = image.U32(16);
    const std::uint32_t colorsUsed = image.U32(32);

    if (width <= 0 || width > kMaxSide) image.Fail("width " + Number(width) + " (expected 1 to 256)");
    if (doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide) {
        image.Fail("stored height " + Number(doubleHeight) +
                   " (expected twice the image height, which is 1 to 256)");
    }
    if (planes != 1) image.Fail("planes " + Number(planes) + " (expected 1)");
    if (compression != 0) image.Fail("unsupported compression " + Number(compression));
    if (bitCount != 1 && bitCount != 4 && bitCount != 8) image.Fail("unsupported bit count " + Number(bitCount));

    const std::vector<Pixel> palette = ReadPalette(image, infoSize, colorsUsed, bitCount);
    const std::uint32_t indexMask = (std::uint32_t{1} << bitCount) - 1;

    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(doubleHeight / 2);
    const std::size_t colorStride = (columns * bitCount + 31) / 32 * 4;
    const std::size_t maskStride = (columns + 31) / 32 * 4;
    const std::size_t colorOffset = infoSize + palette.size() * 4;
    const auto colorRows = image.Bytes(colorOffset, colorStride * rows, "colour rows");
    const auto maskRows = image.Bytes(colorOffset + colorRows.size(), maskStride * rows, "transparency mask");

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
            const unsigned shift = static_cast<unsigned>(8 - bitCount - bit % 8);
            const unsigned index = (colorRow[bit / 8] >> shift) & indexMask;
            const Pixel color = PaletteColor(image, palette, index);
            const bool transparent = ((maskRow[x / 8] >> (7 - x % 8)) & 1) != 0;
            out[x] = transparent ? (color & 0x00FFFFFF) : color;
        }
    }
    return decoded;
}

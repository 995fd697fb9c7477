// Strict bitmap and icon reading for the artwork tests.
#include "TestBitmap.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace arttest {
namespace {

// Decodes bitmap and icon bytes into plain structs, throwing std::runtime_error where the layout
// breaks the rules checked here. ReadBitmap and ReadIcon fetch their header fields through Reader,
// which checks each byte's position, so a truncated file ends in an exception. Compressed bitmaps
// go on to DecodeRle8, which keeps its own position in the stream. Pixels are stored bottom row
// first in the files, and all three functions flip them so that index 0 is the top left.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t U8(std::size_t at) const {
        if (at >= bytes_.size()) throw std::runtime_error("read past the end at byte " + std::to_string(at));
        return bytes_[at];
    }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8); }
    // The high half is widened to unsigned 32 bits before the shift; as a promoted 16-bit value it
    // would be shifted into the sign bit of an int.
    std::uint32_t U32(std::size_t at) const { return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16; }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

// Works through the stream two bytes at a time: a count above 0 repeats the second byte, a count
// of 0 makes the second byte a marker or the length of a literal run. Each row must be filled
// exactly before its marker.
std::vector<std::uint8_t> DecodeRle8(std::span<const std::uint8_t> stream, int width, int height) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width * height), 0);
    std::vector<int> filled(static_cast<std::size_t>(height), 0);
    int row = 0;  // counted from the bottom
    int x = 0;
    std::size_t at = 0;
    // Both limits are checked before the write, since x equal to width would otherwise land in the
    // neighbouring row of the output.
    auto put = [&](std::uint8_t value) {
        if (row >= height) throw std::runtime_error("RLE8 pixel above the top row");
        if (x >= width) throw std::runtime_error("RLE8 run passes the end of row " + std::to_string(row));
        // With height 3, stream row 0 goes to output row 2 and stream row 2 to output row 0.
        indices[static_cast<std::size_t>((height - 1 - row) * width + x)] = value;
        ++x;
    };
    auto byte = [&]() {
        if (at >= stream.size()) throw std::runtime_error("RLE8 stream ends without an end-of-bitmap marker");
        return stream[at++];
    };
    for (;;) {
        const std::uint8_t count = byte();
        const std::uint8_t value = byte();
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(value);
            continue;
        }
        // Both 0 0 (end of row) and 0 1 (end of bitmap) close the current row. The last row
        // therefore takes 0 1 alone: after 0 0, x is back at 0 and the following 0 1 fails the
        // width check.
        if (value == 0 || value == 1) {
            if (x != width)
                throw std::runtime_error("RLE8 row " + std::to_string(row) + " holds " + std::to_string(x) + " pixels, expected " +
                                         std::to_string(width));
            ++row;
            x = 0;
            if (value == 1) break;
            continue;
        }
        if (value == 2) throw std::runtime_error("RLE8 delta");
        // Here the value is 3 or more and counts the literal pixels that follow.
        for (int i = 0; i < value; ++i) put(byte());
        // Literal runs are padded to an even length: 3 pixels are followed by one zero byte, 4 by
        // none. The padding byte is consumed only for an odd length.
        if (value % 2 != 0 && byte() != 0) throw std::runtime_error("RLE8 absolute run padding is not zero");
    }
    if (row != height) throw std::runtime_error("RLE8 stream holds " + std::to_string(row) + " rows, expected " + std::to_string(height));
    if (at != stream.size()) throw std::runtime_error("RLE8 stream has " + std::to_string(stream.size() - at) + " bytes after its end");
    return indices;
}

Bitmap ReadBitmap(std::span<const std::uint8_t> bytes) {
    const Reader in(bytes);
    if (in.U8(0) != 'B' || in.U8(1) != 'M') throw std::runtime_error("no BM signature");
    Bitmap bitmap;
    bitmap.fileSize = in.U32(2);
    bitmap.pixelOffset = in.U32(10);
    bitmap.infoSize = in.U32(14);
    bitmap.width = static_cast<std::int32_t>(in.U32(18));
    // Read as signed, so that a top-down bitmap shows up as a negative height and is refused
    // below.
    bitmap.height = static_cast<std::int32_t>(in.U32(22));
    bitmap.planes = in.U16(26);
    bitmap.bitCount = in.U16(28);
    bitmap.compression = in.U32(30);
    bitmap.imageSize = in.U32(34);
    bitmap.coloursUsed = in.U32(46);
    if (bitmap.bitCount != 8 || bitmap.width <= 0 || bitmap.height <= 0)
        throw std::runtime_error("not a bottom-up 8-bit bitmap");
    // A count of 0 stands for the full 256 entries of an 8-bit palette.
    const std::size_t entries = bitmap.coloursUsed == 0 ? 256 : bitmap.coloursUsed;
    for (std::size_t i = 0; i < entries; ++i) {
        // The palette follows the 14-byte file header and the info header: with an info size of
        // 40, entry 1 starts at byte 58.
        const std::size_t at = 14 + bitmap.infoSize + i * 4;
        bitmap.paletteBytes.push_back({in.U8(at), in.U8(at + 1), in.U8(at + 2), in.U8(at + 3)});
        bitmap.palette.push_back(Colour{in.U8(at + 2), in.U8(at + 1), in.U8(at)});
    }
    const int width = bitmap.width, height = bitmap.height;
    if (bitmap.compression == 0) {
        // Rows are padded to a multiple of 4 bytes: a width of 5 gives (5 + 3) & ~3 = 8.
        const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
        if (bitmap.pixelOffset + stride * static_cast<std::size_t>(height) != bytes.size())
            throw std::runtime_error("pixel rows do not end at the end of the file");
        bitmap.indices.resize(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bitmap.indices[static_cast<std::size_t>(y * width + x)] =
                    in.U8(bitmap.pixelOffset + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x));
            }
        }
    } else if (bitmap.compression == 1) {
        // Must come before subspan, whose behaviour is undefined for an offset past the end.
        if (bitmap.pixelOffset > bytes.size()) throw std::runtime_error("pixel offset past the end");
        bitmap.indices = DecodeRle8(bytes.subspan(bitmap.pixelOffset), width, height);
    } else {
        throw std::runtime_error("compression " + std::to_string(bitmap.compression));
    }
    return bitmap;
}

Icon ReadIcon(std::span<const std::uint8_t> bytes) {
    const Reader in(bytes);
    Icon icon;
    icon.reserved = in.U16(0);
    icon.type = in.U16(2);
    icon.count = in.U16(4);
    icon.width = in.U8(6);
    icon.height = in.U8(7);
    icon.colourCount = in.U8(8);
    icon.planes = in.U16(10);
    icon.bitCount = in.U16(12);
    icon.imageBytes = in.U32(14);
    icon.imageOffset = in.U32(18);
    // Offsets in the info header count from the start of the image, not of the file.
    const std::size_t image = icon.imageOffset;
    icon.infoSize = in.U32(image);
    icon.infoWidth = static_cast<std::int32_t>(in.U32(image + 4));
    icon.infoHeight = static_cast<std::int32_t>(in.U32(image + 8));
    icon.infoBitCount = in.U16(image + 14);
    icon.infoCompression = in.U32(image + 16);
    // The stored height is 64 because it covers the 32 colour rows and the 32 mask rows together.
    if (icon.infoWidth != 32 || icon.infoHeight != 64 || icon.infoBitCount != 4)
        throw std::runtime_error("not a 32 x 32 4-bit icon image");
    const std::size_t paletteAt = image + icon.infoSize;
    for (std::size_t i = 0; i < 16; ++i) icon.palette.push_back(Colour{in.U8(paletteAt + i * 4 + 2), in.U8(paletteAt + i * 4 + 1), in.U8(paletteAt + i * 4)});
    const std::size_t colourAt = paletteAt + 64;
    // Colour rows take 16 bytes, two pixels to a byte; mask rows take 4 bytes, eight pixels to a
    // byte. Both are multiples of 4 already, so no row padding occurs.
    const std::size_t maskAt = colourAt + 32 * 16;
    if (maskAt + 32 * 4 != bytes.size()) throw std::runtime_error("icon image does not end at the end of the file");
    icon.indices.resize(32 * 32);
    icon.transparent.resize(32 * 32);
    for (int y = 0; y < 32; ++y) {
        const std::size_t storedRow = static_cast<std::size_t>(31 - y);
        for (int x = 0; x < 32; ++x) {
            const std::uint8_t pair = in.U8(colourAt + storedRow * 16 + static_cast<std::size_t>(x / 2));
            // The left pixel of a pair is in the high half: x = 10 reads byte 5 of the row and
            // takes its upper four bits.
            icon.indices[static_cast<std::size_t>(y * 32 + x)] = static_cast<std::uint8_t>(x % 2 == 0 ? pair >> 4 : pair & 0x0F);
            const std::uint8_t bits = in.U8(maskAt + storedRow * 4 + static_cast<std::size_t>(x / 8));
            // The leftmost pixel is the top bit: x = 10 reads byte 1 of the mask row and shifts it
            // right by 5.
            icon.transparent[static_cast<std::size_t>(y * 32 + x)] = (bits >> (7 - x % 8) & 1) != 0;
        }
    }
    return icon;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators copy the bytes as they are; formatted reading would skip white
    // space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace arttest

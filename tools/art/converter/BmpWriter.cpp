// Windows bitmap encoding, uncompressed and RLE8.
#include "BmpWriter.h"

#include <algorithm>

#include "LittleEndian.h"

namespace art {
namespace {

// Turns an indexed picture into bitmap bytes, with plain padded rows or with RLE8 runs. Both file
// encoders put the same Headers block in front of their pixel data. Headers needs the data's size
// in advance: the plain encoder computes it from width and height, while the RLE8 one has to
// encode the stream first and measure it. Rows are taken from the last to the first to match the
// positive height in the header. The indices must hold width times height entries, row after row
// without padding.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPaletteSize = 256 * 4;
// 14 + 40 + 1024 = 1078. Headers has to write exactly this many bytes, because readers look for
// the pixels at this offset.
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
constexpr std::uint32_t kRle8 = 1;
// 2835 pixels per metre is 72 dots per inch, what most writers store.
constexpr std::uint32_t kPixelsPerMetre = 2835;

// The caller must append exactly pixelBytes bytes afterwards, since both the file size and the
// image size are written from that number here.
std::vector<std::uint8_t> Headers(const IndexedImage& image, std::uint32_t compression, std::uint32_t pixelBytes) {
    std::vector<std::uint8_t> out;
    out.reserve(kPixelOffset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, kPixelOffset + pixelBytes);
    Put32(out, 0);
    Put32(out, kPixelOffset);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(image.height));  // positive: bottom-up
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, compression);
    Put32(out, pixelBytes);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 256);
    Put32(out, 0);
    for (const Rgb& entry : image.palette) {
        out.push_back(entry.blue);
        out.push_back(entry.green);
        out.push_back(entry.red);
        out.push_back(0);
    }
    return out;
}

// Runs of two or more become encoded runs; stretches without repeats of at
// least three become absolute runs (shorter ones cost less as single runs).
void EncodeRow(const std::uint8_t* row, int width, std::vector<std::uint8_t>& out) {
    int x = 0;
    // The cap of 255 is what a one-byte count can hold, so 600 equal pixels become runs of 255,
    // 255 and 90.
    auto runLength = [&](int from) {
        int length = 1;
        while (from + length < width && length < 255 && row[from + length] == row[from]) ++length;
        return length;
    };
    while (x < width) {
        const int run = runLength(x);
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        // The pixel at x is already known to start no run, so it is taken untested; the stretch
        // then ends before the next repeat. The row 5 6 7 8 8 gives 00 03 05 06 07 00, then 02 08.
        int end = x;
        while (end < width && end - x < 255 && (end == x || runLength(end) < 2)) ++end;
        const int literal = end - x;
        // One or two pixels could not be written as an absolute run anyway: after a zero byte, the
        // values 1 and 2 mean end of bitmap and a position jump.
        if (literal < 3) {
            for (int i = x; i < end; ++i) {
                out.push_back(1);
                out.push_back(row[i]);
            }
        } else {
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(literal));
            out.insert(out.end(), row + x, row + end);
            if (literal % 2 != 0) out.push_back(0);  // absolute runs end on a word boundary
        }
        x = end;
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp8(const IndexedImage& image) {
    // Rounds up to a multiple of four: width 5 gives 8, width 8 stays 8.
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) + 3u) & ~3u;
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(image.height);
    std::vector<std::uint8_t> out = Headers(image, 0, pixelBytes);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t* row = &image.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)];
        out.insert(out.end(), row, row + image.width);
        out.insert(out.end(), stride - static_cast<std::uint32_t>(image.width), std::uint8_t{0});
    }
    return out;
}

std::vector<std::uint8_t> EncodeRle8(const IndexedImage& image) {
    std::vector<std::uint8_t> out;
    for (int y = image.height - 1; y >= 0; --y) {
        EncodeRow(&image.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)], image.width, out);
        out.push_back(0);
        // Row 0 is written last, so it gets the end-of-bitmap code 00 01 where the others get 00
        // 00.
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmpRle8(const IndexedImage& image) {
    const std::vector<std::uint8_t> stream = EncodeRle8(image);
    std::vector<std::uint8_t> out = Headers(image, kRle8, static_cast<std::uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

}  // namespace art

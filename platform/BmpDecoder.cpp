// Windows bitmap decoding. The bytes are untrusted: every size and offset in
// the headers is checked against the data before it is used.
#include "BmpDecoder.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "ByteReader.h"
#include "DibPalette.h"

namespace {

// Turns the bytes of a Windows bitmap into an Image whose first row is the top one. DecodeBmp
// wraps the bytes in a ByteReader, ReadLayout checks the headers and the palette and condenses
// them into a BitmapLayout, and one of two decoders fills the pixels from it. The order matters:
// the decoders multiply sizes and offsets from the layout without testing them again. Faults in
// the data leave through the reader as EInvalidGraphic, so no partly decoded picture is returned.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// The pixel limit is the tighter one for large pictures: at the full width of 16384 it leaves 1024
// rows, and the largest square is 4096 x 4096.
constexpr std::int64_t kMaxSide = 16384;
// RLE8 can describe a huge picture in a few bytes, so the pixel count is
// limited before the picture is allocated, not only the sides.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRle8 = 1;

// The header facts after checking. The height is positive here, its sign having moved to topDown.
struct BitmapLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kUncompressed;
    // Counted from the start of the file, not from the end of the headers.
    std::size_t pixelOffset = 0;
    std::size_t compressedSize = 0;  // RLE8 only: bytes from pixelOffset
    // Stays empty at 24 bits per pixel, where the pixels hold their colours themselves.
    std::vector<Pixel> palette;
};

// The sides come in as 64-bit values so that the lowest 32-bit height, -2147483648, can be negated
// for the test. Once this has passed, ReadLayout can negate the height as a 32-bit value, since it
// is at most 16384 rows either way.
void CheckSize(const ByteReader& reader, std::int64_t width, std::int64_t height) {
    if (width <= 0) reader.Fail("ungültige Breite " + Number(width));
    if (height == 0) reader.Fail("ungültige Höhe 0");
    const std::int64_t rows = height < 0 ? -height : height;
    if (width > kMaxSide) reader.Fail("Breite " + Number(width) + " überschreitet die Grenze von " + Number(kMaxSide));
    if (rows > kMaxSide) reader.Fail("Höhe " + Number(height) + " überschreitet die Grenze von " + Number(kMaxSide));
    if (width * rows > kMaxPixels) {
        reader.Fail(Number(width) + " x " + Number(rows) + " Pixel überschreiten die Grenze von " +
                    Number(kMaxPixels) + " Pixeln");
    }
}

BitmapLayout ReadLayout(const ByteReader& reader) {
    reader.Require(0, kFileHeaderSize, "Dateikopf");
    if (reader.U8(0) != 'B' || reader.U8(1) != 'M') reader.Fail("keine Bitmap (die Datei beginnt nicht mit „BM“)");
    // The file size field is not checked: writers disagree on it, and every
    // part that is read is checked against the real data instead.
    const std::uint32_t pixelOffset = reader.U32(10);

    // The info header begins with its own length, so those four bytes must be present before the
    // length can be used to require the rest.
    reader.Require(kFileHeaderSize, 4, "Größe des Infokopfs");
    const std::uint32_t infoSize = reader.U32(kFileHeaderSize);
    if (infoSize < kInfoHeaderSize) reader.Fail("Infokopf mit " + Number(infoSize) + " Byte wird nicht unterstützt");
    // Later header versions only add fields after the first 40 bytes.
    reader.Require(kFileHeaderSize, infoSize, "Infokopf");
    // The fixed offsets from here on count from the start of the file: the width at 18 is 14 bytes
    // of file header plus the 4 bytes of the length field.
    const std::int32_t width = reader.I32(18);
    const std::int32_t height = reader.I32(22);
    const std::uint16_t planes = reader.U16(26);
    const std::uint16_t bitCount = reader.U16(28);
    const std::uint32_t compression = reader.U32(30);
    const std::uint32_t imageSize = reader.U32(34);
    const std::uint32_t colorsUsed = reader.U32(46);

    CheckSize(reader, width, height);
    if (planes != 1) reader.Fail(Number(planes) + " Farbebenen (erwartet: 1)");
    if (compression != kUncompressed && compression != kRle8) {
        reader.Fail("Kompressionsart " + Number(compression) + " wird nicht unterstützt");
    }
    if (bitCount != 4 && bitCount != 8 && bitCount != 24) {
        reader.Fail("Farbtiefe von " + Number(bitCount) + " Bit wird nicht unterstützt");
    }
    if (compression == kRle8 && bitCount != 8) {
        reader.Fail("RLE8-Kompression bei " + Number(bitCount) + " Bit pro Pixel");
    }
    // An RLE8 stream climbs from the bottom row, so a negative height has no meaning for it.
    if (compression == kRle8 && height < 0) {
        reader.Fail("RLE8-Kompression in einer von oben nach unten gespeicherten Bitmap");
    }

    BitmapLayout layout;
    layout.width = width;
    layout.height = height < 0 ? -height : height;
    layout.topDown = height < 0;
    layout.bitCount = bitCount;
    layout.compression = compression;

    // The palette follows the info header at its stated length, not at 40 bytes, so longer header
    // versions find it too. The sum stays within the data because the whole info header was
    // required above.
    const std::size_t paletteOffset = kFileHeaderSize + infoSize;
    std::size_t paletteEnd = paletteOffset;
    if (bitCount <= 8) {
        layout.palette = ReadPalette(reader, paletteOffset, colorsUsed, bitCount);
        // Counts the entries really read, so a colorsUsed of 0 counts as the full table. With a
        // 40-byte info header and 8 bits per pixel the palette ends at 14 + 40 + 256 * 4 = 1078.
        paletteEnd += layout.palette.size() * 4;
    }

    // An offset equal to the size passes here. The decoders then refuse it, for want of pixel rows
    // or of an end mark.
    if (pixelOffset > reader.Size()) {
        reader.Fail("Offset " + Number(pixelOffset) + " der Pixeldaten liegt hinter dem Ende der Datei (" +
                    Number(reader.Size()) + " Byte)");
    }
    // A gap between palette and pixels is accepted; an overlap is not.
    if (pixelOffset < paletteEnd) {
        reader.Fail("Offset " + Number(pixelOffset) + " der Pixeldaten liegt in den Kopfdaten, die erst bei Byte " +
                    Number(paletteEnd) + " enden");
    }
    layout.pixelOffset = pixelOffset;
    if (compression == kRle8) {
        // Cannot wrap, because the offset was held to the size above.
        const std::size_t available = reader.Size() - pixelOffset;
        // A size of 0 is allowed for RLE8 by writers that leave it out: the data then runs to the end.
        if (imageSize > available) {
            reader.Fail("RLE8-Daten von " + Number(imageSize) + " Byte ab Offset " + Number(pixelOffset) +
                        " reichen über das Ende der Datei hinaus (" + Number(reader.Size()) + " Byte)");
        }
        layout.compressedSize = imageSize == 0 ? available : imageSize;
    }
    return layout;
}

// Rows are stored bottom row first unless the height was negative.
std::size_t ImageRowStart(const BitmapLayout& layout, std::size_t storedRow) {
    // With three rows stored bottom first, stored row 0 becomes image row 2 and stored row 2
    // becomes row 0. The caller must keep storedRow below the height, or the unsigned subtraction
    // wraps.
    const std::size_t row = layout.topDown ? storedRow : static_cast<std::size_t>(layout.height) - 1 - storedRow;
    return row * static_cast<std::size_t>(layout.width);
}

Image EmptyImage(const BitmapLayout& layout) {
    Image image;
    image.width = layout.width;
    image.height = layout.height;
    image.pixels.resize(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height));
    return image;
}

Image DecodeUncompressed(const ByteReader& reader, const BitmapLayout& layout) {
    const std::size_t width = static_cast<std::size_t>(layout.width);
    // Stored rows are padded to a multiple of 4 bytes. Three pixels at 24 bits are 72 bits: (72 +
    // 31) / 32 = 3 words, or 12 bytes for 9 bytes of colour.
    const std::size_t stride = (width * static_cast<std::size_t>(layout.bitCount) + 31) / 32 * 4;
    const std::size_t rows = static_cast<std::size_t>(layout.height);
    // Checked before the picture is allocated, so a lying size costs nothing.
    const auto data = reader.Bytes(layout.pixelOffset, stride * rows, "Pixelzeilen");
    Image image = EmptyImage(layout);
    for (std::size_t storedRow = 0; storedRow < rows; ++storedRow) {
        const auto row = data.subspan(storedRow * stride, stride);
        Pixel* out = image.pixels.data() + ImageRowStart(layout, storedRow);
        for (std::size_t x = 0; x < width; ++x) {
            switch (layout.bitCount) {
            case 4: {
                // Two pixels share a byte, the left one in the high half: 0xA3 gives index 10 for
                // even x and 3 for odd x.
                const unsigned pair = row[x / 2];
                out[x] = PaletteColor(reader, layout.palette, x % 2 == 0 ? pair >> 4 : pair & 0x0F);
                break;
            }
            case 8:
                out[x] = PaletteColor(reader, layout.palette, row[x]);
                break;
            default:
                // The file stores blue, green, red, hence the reversed offsets.
                out[x] = MakePixel(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                break;
            }
        }
    }
    return image;
}

// Interprets the stream as two-byte commands that move a pen (x, row), with rows counted in stored
// order from the bottom. A non-zero first byte repeats one colour; a zero makes the second byte a
// row end, the end mark, a move or a count of literal pixels.
Image DecodeRle8(const ByteReader& reader, const BitmapLayout& layout) {
    const auto data = reader.Bytes(layout.pixelOffset, layout.compressedSize, "RLE8-Daten");
    const std::size_t width = static_cast<std::size_t>(layout.width);
    const std::size_t rows = static_cast<std::size_t>(layout.height);
    Image image = EmptyImage(layout);
    // Pixels the stream skips keep palette entry 0.
    std::fill(image.pixels.begin(), image.pixels.end(), layout.palette[0]);

    // Some writers encode each row's padding as well, so runs may reach the
    // padded row width; what lies past the picture's width is dropped.
    const std::size_t paddedWidth = (width + 3) / 4 * 4;
    // Each advance is checked first, so position never passes data.size(), x never passes
    // paddedWidth and row never passes rows. The subtractions in the helpers below rely on this to
    // stay above zero.
    std::size_t position = 0;
    std::size_t x = 0;
    std::size_t row = 0;
    const auto need = [&](std::size_t count, const char* what) {
        if (data.size() - position < count) {
            reader.Fail(std::string("die RLE8-Daten enden mitten in ") + what + " bei Byte " +
                        Number(layout.pixelOffset + data.size()));
        }
    };
    const auto checkRun = [&](std::size_t count, const char* what) {
        if (row >= rows) {
            reader.Fail(std::string(what) + " (" + Number(count) + " Pixel) liegt oberhalb der obersten Zeile");
        }
        if (count > paddedWidth - x) {
            reader.Fail(std::string(what) + " (" + Number(count) + " Pixel) reicht über das Ende von Zeile " +
                        Number(row) + " hinaus");
        }
    };
    // With a width of 5 and a padded width of 8, a run of 4 from x = 3 shows 2 pixels, and a run
    // from x = 6 shows none.
    const auto visible = [&](std::size_t count) { return x >= width ? 0 : std::min(count, width - x); };
    for (;;) {
        // The end mark is required even when every row has already been filled.
        if (position == data.size()) reader.Fail("die RLE8-Daten enden ohne Endmarke");
        need(2, "einem Befehl");
        const std::size_t first = data[position];
        const std::size_t second = data[position + 1];
        position += 2;
        if (first > 0) {
            checkRun(first, "RLE8-Wiederholung");
            const Pixel color = PaletteColor(reader, layout.palette, static_cast<unsigned>(second));
            const std::size_t shown = visible(first);
            // The test on shown matters: in the padding of stored row 0, the last row of the
            // image, the iterator would be formed beyond the end of the pixels.
            if (shown > 0) std::fill_n(image.pixels.begin() + ImageRowStart(layout, row) + x, shown, color);
            x += first;
        } else if (second == 0) {
            if (row >= rows) reader.Fail("RLE8-Zeilenende oberhalb der obersten Zeile");
            // After the top row this makes row equal to rows. The end mark is then the one command
            // still accepted.
            ++row;
            x = 0;
        } else if (second == 1) {
            return image;
        } else if (second == 2) {
            need(2, "einer Verschiebung");
            const std::size_t right = data[position];
            const std::size_t up = data[position + 1];
            position += 2;
            // A move keeps the column it starts from, unlike a row end. From x = 4, row 2, the
            // bytes 3 and 1 lead to x = 7, row 3.
            if (x + right > paddedWidth || row + up >= rows) {
                reader.Fail("RLE8-Verschiebung nach Spalte " + Number(x + right) + ", Zeile " + Number(row + up) +
                            ", außerhalb der Bitmap (" + Number(layout.width) + " x " + Number(layout.height) +
                            " Pixel)");
            }
            x += right;
            row += up;
        } else {
            const std::size_t count = second;
            checkRun(count, "unkomprimierte RLE8-Folge");
            const std::size_t padded = count + count % 2;  // literals end on a 16-bit boundary
            if (data.size() - position < padded) {
                reader.Fail("unkomprimierte RLE8-Folge (" + Number(count) +
                            " Pixel) reicht über das Ende der Daten hinaus");
            }
            const auto literals = data.subspan(position, count);
            const std::size_t shown = visible(count);
            for (std::size_t index = 0; index < count; ++index) {
                // The index is looked up before the width test, so a bad index in the padding is
                // refused as well.
                const Pixel color = PaletteColor(reader, layout.palette, literals[index]);
                if (index < shown) image.pixels[ImageRowStart(layout, row) + x + index] = color;
            }
            position += padded;
            x += count;
        }
    }
}

}  // namespace

Image DecodeBmp(std::span<const std::uint8_t> bytes) {
    const ByteReader reader(bytes, "Bitmap");
    const BitmapLayout layout = ReadLayout(reader);
    // ReadLayout admits just two kinds of compression, so whatever is not RLE8 here is
    // uncompressed.
    return layout.compression == kRle8 ? DecodeRle8(reader, layout) : DecodeUncompressed(reader, layout);
}

// Bitmap decoding: pixel order, padding and RLE8 runs of small hand-built
// files, and malformed files that must be refused with a message, never a crash.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BmpDecoder.h"
#include "PictureFaults.h"

namespace {

// Writes four bytes, lowest first: 9000 is 0x2328 and becomes 28 23 00 00. The offset is a copy,
// so advancing it does not affect the caller; all four bytes must lie inside the file.
void Patch32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes[offset++] = static_cast<std::uint8_t>(value >> shift);
}

// Header fields the malformed cases patch.
constexpr std::size_t kPixelOffsetAt = 10;
// Counted from the start of the file, in the order Write puts the fields: the magic takes 2 bytes
// and two 32-bit fields 8 more, so the pixel offset is at 10 and this field at 14. Changing that
// order means changing these numbers.
constexpr std::size_t kInfoSizeAt = 14;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
// This field and the next are 16 bits wide, so they are patched with Patched16; a 32-bit patch
// here would overwrite the bit count as well.
constexpr std::size_t kPlanesAt = 26;
constexpr std::size_t kBitCountAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kImageSizeAt = 34;
constexpr std::size_t kColorsUsedAt = 46;

// The tests fill this by position, as in {3, 2, 8, 0, kPalette, ...}, so the order of the fields
// matters. infoSize comes last so that most of them can leave it at 40.
struct BitmapFile {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    Bytes bits;                          // exactly as stored: rows, padding, or the RLE8 stream
    std::uint32_t infoSize = 40;
};

// Checks nothing and writes what it is given, so it can also make files the decoder must refuse.
// Rows, padding and RLE8 streams have to arrive complete in `bits`.
Bytes Write(const BitmapFile& file) {
    // With the usual header and four palette entries this is 14 + 40 + 16 = 70, the offset some of
    // the expected messages name.
    const std::uint32_t pixelOffset = 14 + file.infoSize + static_cast<std::uint32_t>(file.palette.size()) * 4;
    Bytes out{'B', 'M'};
    Put32(out, pixelOffset + static_cast<std::uint32_t>(file.bits.size()));
    Put32(out, 0);
    Put32(out, pixelOffset);
    Put32(out, file.infoSize);
    Put32(out, static_cast<std::uint32_t>(file.width));
    // A negative height keeps its bit pattern: -2 is stored as 0xFFFFFFFE.
    Put32(out, static_cast<std::uint32_t>(file.height));
    Put16(out, 1);
    Put16(out, file.bitCount);
    Put32(out, file.compression);
    Put32(out, static_cast<std::uint32_t>(file.bits.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(file.palette.size()));
    Put32(out, 0);
    // Exactly 54 bytes are written up to here, so an infoSize of 40 changes nothing, while 124
    // fills up to byte 138, where the palette then starts.
    out.resize(14 + file.infoSize);  // a larger header's extra fields stay zero
    // Lowest byte first gives blue, green, red and a zero: 0x007300 is stored as 00 73 00 00.
    for (std::uint32_t color : file.palette) Put32(out, color);
    out.insert(out.end(), file.bits.begin(), file.bits.end());
    return out;
}

// Palette entry 0 is not black, so pixels left at entry 0 are told apart
// from pixels left at zero.
const std::vector<std::uint32_t> kPalette = {0x007300, 0xFF0000, 0x00FF00, 0x0000FF};
// The pixel a correct decoder gives for a palette index; the index must be 0 to 3.
Pixel Entry(int index) {
    const std::uint32_t rgb = kPalette[static_cast<std::size_t>(index)];
    return MakePixel(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb));
}

// 3 x 2, rows padded to 4 bytes; the padding holds an index outside the
// palette, which must never be looked up.
Bytes ThreeByTwo(std::int32_t height = 2) {
    // The first three indices are the bottom row when the height is positive and the top row when
    // it is negative. 0xEE is 238, far beyond the four entries, so a decoder that looked up
    // padding would refuse the file.
    return Write({3, height, 8, 0, kPalette, {0, 1, 2, 0xEE, 3, 2, 1, 0xEE}});
}

// 5 x 3 RLE8: an even absolute run (no pad) and an encoded run, an end of
// line, a short row ended by a delta, then an odd absolute run (padded).
const Bytes kRleStream = {
    0, 4, 1, 2, 3, 1, 1, 2, 0, 0,  // row 0
    1, 2, 0, 2, 1, 1,              // row 1: one pixel, then 1 right and 1 up
    0, 3, 3, 2, 1, 0, 0, 1,        // row 2 from column 2
};
// The stream is stored as given, even when broken. At the default width of 5 a padded row is 8
// pixels, the limit that the tests of overlong runs work against.
Bytes Rle8(Bytes stream, std::int32_t width = 5, std::int32_t height = 3) {
    return Write({width, height, 8, 1, kPalette, std::move(stream)});
}

// Expects the top row first, whatever order the file used. Both sizes are asserted before any
// pixel is read, so a picture of the wrong size ends the comparison instead of reading past the
// lists.
void ExpectRows(const Image& image, const std::vector<std::vector<int>>& topDownIndices) {
    ASSERT_EQ(image.height, static_cast<int>(topDownIndices.size()));
    for (int y = 0; y < image.height; ++y) {
        const auto& row = topDownIndices[static_cast<std::size_t>(y)];
        ASSERT_EQ(image.width, static_cast<int>(row.size()));
        for (int x = 0; x < image.width; ++x) {
            EXPECT_EQ(image.At(x, y), Entry(row[static_cast<std::size_t>(x)]))
                << "at (" << x << ", " << y << "): expected palette entry " << row[static_cast<std::size_t>(x)];
        }
    }
}

}  // namespace

TEST(BmpDecoder, UncompressedRowsAreStoredBottomUpAndPadded) {
    ExpectRows(DecodeBmp(ThreeByTwo()), {{3, 2, 1}, {0, 1, 2}});
}

TEST(BmpDecoder, NegativeHeightMeansTopDown) {
    // The same pixel bytes as in the test above; only the sign of the height turns the picture
    // over.
    ExpectRows(DecodeBmp(ThreeByTwo(-2)), {{0, 1, 2}, {3, 2, 1}});
}

// A 256-colour bitmap without compression can be drawn from its stored
// rows: they show its decoded pixels, bottom-up or top-down. Every other
// kind has no such rows.
TEST(BmpDecoder, StoredRowsOfAnUncompressed256ColourBitmapShowItsPixels) {
    for (const std::int32_t height : {2, -2}) {
        const Bytes file = ThreeByTwo(height);
        std::array<Pixel, 256> colors{};
        IndexedPixels rows;
        ASSERT_TRUE(StoredBmpRows(file, colors, rows)) << "height " << height;
        const Image decoded = DecodeBmp(file);
        ASSERT_EQ(rows.width, decoded.width);
        ASSERT_EQ(rows.height, decoded.height);
        for (int y = 0; y < decoded.height; ++y)
            for (int x = 0; x < decoded.width; ++x)
                EXPECT_EQ(rows.At(x, y), decoded.At(x, y)) << "height " << height << " at (" << x << ", " << y << ")";
    }
    const Bytes others[] = {
        Write({3, 2, 4, 0, kPalette, {0x12, 0x30, 0xEE, 0xEE, 0x32, 0x10, 0xEE, 0xEE}}),
        Write({1, 1, 24, 0, {}, {1, 2, 3, 0}}),
        Rle8(kRleStream),
    };
    for (const Bytes& file : others) {
        std::array<Pixel, 256> colors{};
        IndexedPixels rows;
        EXPECT_FALSE(StoredBmpRows(file, colors, rows));
        EXPECT_EQ(rows.rows, nullptr);
    }
}

TEST(BmpDecoder, LargerInfoHeaderIsSkippedByItsSize) {
    BitmapFile file{3, 2, 8, 0, kPalette, {0, 1, 2, 0, 3, 2, 1, 0}};
    // The palette now starts at byte 138 and the pixels at 154. A decoder that assumed 40 header
    // bytes would take the zero filling for palette entries.
    file.infoSize = 124;
    ExpectRows(DecodeBmp(Write(file)), {{3, 2, 1}, {0, 1, 2}});
}

TEST(BmpDecoder, FourAndTwentyFourBitRows) {
    // 3 x 2 at 4 bits: high nibble first, each row padded to 4 bytes.
    ExpectRows(DecodeBmp(Write({3, 2, 4, 0, kPalette, {0x12, 0x30, 0xEE, 0xEE, 0x32, 0x10, 0xEE, 0xEE}})),
               {{3, 2, 1}, {1, 2, 3}});

    // 2 x 2 at 24 bits: blue, green, red; 6 bytes padded to 8.
    const Image truecolor = DecodeBmp(Write({2, 2, 24, 0, {}, {
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE,
        0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xEE, 0xEE,
    }}));
    ASSERT_EQ(truecolor.pixels.size(), 4u);
    // The second stored row is the top one. Its first three bytes, 10 20 30, are blue, green and
    // red, hence the reversed order in MakePixel.
    EXPECT_EQ(truecolor.At(0, 0), MakePixel(0x30, 0x20, 0x10));
    EXPECT_EQ(truecolor.At(1, 0), MakePixel(0x60, 0x50, 0x40));
    EXPECT_EQ(truecolor.At(0, 1), MakePixel(0x03, 0x02, 0x01));
    EXPECT_EQ(truecolor.At(1, 1), MakePixel(0x06, 0x05, 0x04));
}

TEST(BmpDecoder, Rle8RunsAbsoluteRunsAndDelta) {
    const Image image = DecodeBmp(Rle8(kRleStream));
    // The stream starts at the bottom row: 1 2 3 1 as they stand, then a run of one 2. The next
    // row holds a single 2 at column 0; the delta moves from column 1 to column 2 of the row
    // above, where 3 2 1 follow. Pixels jumped over take entry 0.
    ExpectRows(image, {{0, 0, 3, 2, 1}, {2, 0, 0, 0, 0}, {1, 2, 3, 1, 2}});
    // Pixels the delta skipped must be opaque too, not just those the stream wrote.
    for (Pixel pixel : image.pixels) ASSERT_EQ(AlphaOf(pixel), 0xFF);
}

TEST(BmpDecoder, Rle8PixelsAfterAnEarlyEndAreEntryZero) {
    // The stream writes two 1s, ends the line, writes one 3 and then ends the bitmap, so the rest
    // of both rows and the whole top row are never written.
    ExpectRows(DecodeBmp(Rle8({2, 1, 0, 0, 1, 3, 0, 1})), {{0, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {1, 1, 0, 0, 0}});
}

// Some writers encode each row's padding too: a 5-pixel row may run to 8.
TEST(BmpDecoder, Rle8RunsIntoTheRowPaddingAreDropped) {
    // Row 0 gets four 1s and four 2s, 8 pixels in all, of which the first 5 are kept: 1 1 1 1 2.
    // Row 1 holds an absolute run of 6, whose last pixel is dropped; being even, it has no pad
    // byte.
    ExpectRows(DecodeBmp(Rle8({4, 1, 4, 2, 0, 0, 0, 6, 3, 3, 3, 1, 1, 1, 0, 0, 2, 2, 0, 1})),
               {{2, 2, 0, 0, 0}, {3, 3, 3, 1, 1}, {1, 1, 1, 1, 2}});
}

TEST(BmpDecoder, Rle8WithoutImageSizeRunsToTheEnd) {
    Bytes file = Rle8(kRleStream);
    // With 0 in the size field the decoder has to take everything from the pixel offset to the end
    // of the file as the stream.
    Patch32(file, kImageSizeAt, 0);
    ExpectRows(DecodeBmp(file), {{0, 0, 3, 2, 1}, {2, 0, 0, 0, 0}, {1, 2, 3, 1, 2}});
}

namespace {

// Works on its own copy, so the shared valid file stays intact for the other cases, and calls can
// be nested to change two fields.
Bytes Patched(Bytes bytes, std::size_t offset, std::uint32_t value) {
    Patch32(bytes, offset, value);
    return bytes;
}
// Touches two bytes only, leaving the neighbouring field as it was.
Bytes Patched16(Bytes bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    return bytes;
}
}  // namespace

TEST(BmpDecoder, MalformedFilesAreRefusedWithTheirFault) {
    const Bytes valid = ThreeByTwo();  // 54 header bytes, 16 palette bytes, 8 pixel bytes
    const Bytes rle = Rle8(kRleStream);
    const MalformedCase cases[] = {
        {"empty", [] { return Bytes{}; }, "Bitmap: die Daten enden bei Byte 0 von 14 (Dateikopf)"},
        {"cut in the file header", [&] { return Cut(valid, 10); }, "die Daten enden bei Byte 10 von 14 (Dateikopf)"},
        {"cut in the info header", [&] { return Cut(valid, 40); }, "die Daten enden bei Byte 40 von 54 (Infokopf)"},
        {"cut in the palette", [&] { return Cut(valid, 60); }, "die Daten enden bei Byte 60 von 70 (Palette)"},
        {"cut in the last row", [&] { return Cut(valid, 77); }, "die Daten enden bei Byte 77 von 78 (Pixelzeilen)"},
        {"bad magic", [&] { Bytes b = valid; b[1] = 'X'; return b; }, "beginnt nicht mit „BM“"},
        {"pixel offset past the end", [&] { return Patched(valid, kPixelOffsetAt, 9000); },
         "Bitmap: Offset 9000 der Pixeldaten liegt hinter dem Ende der Datei (78 Byte)"},
        {"pixel offset into the palette", [&] { return Patched(valid, kPixelOffsetAt, 60); },
         "Offset 60 der Pixeldaten liegt in den Kopfdaten, die erst bei Byte 70 enden"},
        {"pixel offset in the palette's last byte", [&] { return Patched(valid, kPixelOffsetAt, 69); },
         "Offset 69 der Pixeldaten liegt in den Kopfdaten, die erst bei Byte 70 enden"},
        {"pixel offset leaves rows short", [&] { return Patched(valid, kPixelOffsetAt, 74); },
         "die Daten enden bei Byte 78 von 82 (Pixelzeilen)"},
        {"core header", [&] { return Patched(valid, kInfoSizeAt, 12); }, "Infokopf mit 12 Byte wird nicht unterstützt"},
        {"info header past the end", [&] { return Patched(valid, kInfoSizeAt, 0xFFFFFFF0); }, "(Infokopf)"},
        {"width 0", [&] { return Patched(valid, kWidthAt, 0); }, "Bitmap: ungültige Breite 0"},
        {"negative width", [&] { return Patched(valid, kWidthAt, static_cast<std::uint32_t>(-3)); }, "ungültige Breite -3"},
        {"huge width", [&] { return Patched(valid, kWidthAt, 20000); }, "Breite 20000 überschreitet die Grenze von 16384"},
        {"height 0", [&] { return Patched(valid, kHeightAt, 0); }, "ungültige Höhe 0"},
        {"huge negative height", [&] { return Patched(valid, kHeightAt, 0x80000000); }, "überschreitet die Grenze"},
        {"huge pixel count", [&] { return Patched(Patched(valid, kWidthAt, 10000), kHeightAt, 10000); },
         "10000 x 10000 Pixel überschreiten die Grenze"},
        {"lying height", [&] { return Patched(valid, kHeightAt, 3); }, "die Daten enden bei Byte 78 von 82 (Pixelzeilen)"},
        {"planes 2", [&] { return Patched16(valid, kPlanesAt, 2); }, "2 Farbebenen (erwartet: 1)"},
        {"16 bits", [&] { return Patched16(valid, kBitCountAt, 16); }, "Farbtiefe von 16 Bit wird nicht unterstützt"},
        {"0 bits", [&] { return Patched16(valid, kBitCountAt, 0); }, "Farbtiefe von 0 Bit wird nicht unterstützt"},
        {"bit fields", [&] { return Patched(valid, kCompressionAt, 3); }, "Bitmap: Kompressionsart 3 wird nicht unterstützt"},
        {"RLE8 at 4 bits", [&] { return Patched16(rle, kBitCountAt, 4); }, "RLE8-Kompression bei 4 Bit"},
        {"RLE8 top-down", [&] { return Patched(rle, kHeightAt, static_cast<std::uint32_t>(-3)); },
         "RLE8-Kompression in einer von oben nach unten gespeicherten Bitmap"},
        {"palette too long", [&] { return Patched(valid, kColorsUsedAt, 300); },
         "Palette mit 300 Einträgen, mehr als die 256"},
        {"palette past the end", [&] { return Patched(valid, kColorsUsedAt, 200); }, "(Palette)"},
        {"index outside the palette", [] { return Write({3, 1, 8, 0, kPalette, {0, 4, 1, 0}}); },
         "Bitmap: Palettenindex 4 außerhalb der Palette mit 4 Einträgen"},
        {"4-bit index outside the palette", [] { return Write({1, 1, 4, 0, kPalette, {0xF0, 0, 0, 0}}); },
         "Palettenindex 15 außerhalb der Palette mit 4 Einträgen"},
        {"index outside a one-entry palette", [] { return Write({1, 1, 8, 0, {0x000000}, {1, 0, 0, 0}}); },
         "Palettenindex 1 außerhalb der Palette mit 1 Eintrag"},
        {"RLE8 size past the end", [&] { return Patched(rle, kImageSizeAt, 5000); },
         "RLE8-Daten von 5000 Byte ab Offset 70 reichen über das Ende der Datei hinaus"},
        {"RLE8 run past the padded row", [] { return Rle8({0, 0, 9, 1, 0, 1}); },
         "Bitmap: RLE8-Wiederholung (9 Pixel) reicht über das Ende von Zeile 1 hinaus"},
        {"RLE8 run past the top", [] { return Rle8({0, 0, 0, 0, 0, 0, 1, 1, 0, 1}); },
         "RLE8-Wiederholung (1 Pixel) liegt oberhalb der obersten Zeile"},
        {"RLE8 end of line past the top", [] { return Rle8({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}); },
         "RLE8-Zeilenende oberhalb der obersten Zeile"},
        {"RLE8 absolute run past the padded row", [] { return Rle8({5, 1, 0, 4, 1, 1, 1, 1, 0, 1}); },
         "unkomprimierte RLE8-Folge (4 Pixel) reicht über das Ende von Zeile 0 hinaus"},
        {"RLE8 absolute run past the data", [] { return Rle8({0, 4, 1, 2}); },
         "unkomprimierte RLE8-Folge (4 Pixel) reicht über das Ende der Daten hinaus"},
        {"RLE8 absolute run without its pad", [] { return Rle8({0, 3, 1, 2, 3}); },
         "unkomprimierte RLE8-Folge (3 Pixel) reicht über das Ende der Daten hinaus"},
        {"RLE8 delta past the padded row", [] { return Rle8({0, 2, 9, 0, 0, 1}); },
         "RLE8-Verschiebung nach Spalte 9, Zeile 0"},
        {"RLE8 delta past the top", [] { return Rle8({0, 2, 0, 3, 0, 1}); }, "RLE8-Verschiebung nach Spalte 0, Zeile 3"},
        {"RLE8 cut in a delta", [] { return Rle8({0, 2, 1}); }, "die RLE8-Daten enden mitten in einer Verschiebung"},
        {"RLE8 cut in a command", [] { return Rle8({1, 1, 0}); }, "die RLE8-Daten enden mitten in einem Befehl"},
        {"RLE8 without end of bitmap", [] { return Rle8({5, 1, 0, 0}); }, "die RLE8-Daten enden ohne Endmarke"},
        {"RLE8 run index outside the palette", [] { return Rle8({1, 9, 0, 1}); }, "Palettenindex 9 außerhalb"},
        {"RLE8 absolute index outside the palette", [] { return Rle8({0, 3, 1, 7, 1, 0, 0, 1}); },
         "Palettenindex 7 außerhalb"},
    };
    ExpectRefusedWithTheirFault(cases, [](const Bytes& bytes) { return DecodeBmp(bytes); });
    ExpectRefusedWithTheirFault(cases, CheckAsAPicture(Picture::Format::Bitmap));
}

// Every cut of a valid file, and every header byte flipped, must either
// decode to a consistent picture or throw EInvalidGraphic; the sanitizer
// build turns any stray read into a failure.
TEST(BmpDecoder, CutAndFlippedFilesNeverCrash) {
    // Each file ends with the last byte the decoder needs, because every shorter cut must be
    // refused; a spare byte at the end would make one of the cuts decode. The four cover 8, 4 and
    // 24 bits and RLE8.
    const Bytes files[] = {
        ThreeByTwo(),
        Write({3, 2, 4, 0, kPalette, {0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0}}),
        Write({2, 1, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}}),
        Rle8(kRleStream),
    };
    // Passing the full size flips every byte, pixels and stream included, not only the headers.
    // Small files keep this quick: 78 bytes mean 78 cuts and 78 * 4 = 312 flips.
    for (const Bytes& file : files)
        ExpectCutsRefusedAndFlipsSafe(file, file.size(), [](const Bytes& bytes) { return DecodeBmp(bytes); });
}

// The check while the form is read and the decoding when the picture is
// first shown go over the same data: they must never disagree.
TEST(BmpDecoder, APictureIsRefusedWhenMadeExactlyWhenTheDecoderRefusesIt) {
    const Bytes files[] = {
        ThreeByTwo(),                                                           // palette entries missing
        Write({2, 1, 8, 0, std::vector<std::uint32_t>(256, 0x123456), {0, 255, 0, 0}}),  // a full palette
        Write({3, 2, 4, 0, kPalette, {0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0}}),
        Write({2, 1, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}}),
        Rle8(kRleStream),
    };
    for (const Bytes& file : files)
        ExpectCheckAgreesWithDecoder(file, file.size(), Picture::Format::Bitmap,
                                     [](const Bytes& bytes) { return DecodeBmp(bytes); });
}

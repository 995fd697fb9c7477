// Icon decoding: colours, bottom-up rows and the transparency mask of small
// hand-built icons, and malformed icons that must be refused, never crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "IcoDecoder.h"
#include "PictureFaults.h"

namespace {

// The bytes come in by value, so a caller's valid icon stays intact and each case damages a copy
// of its own. The value is stored low byte first: patching the count with 60 and size 2 writes
// 0x3C, 0x00. Pass size 2 for the 16-bit fields, or the two bytes after them are overwritten too.
// The offset plus the size must lie within the bytes, since the index is not checked.
Bytes Patched(Bytes bytes, std::size_t offset, std::uint32_t value, int size = 4) {
    for (int index = 0; index < size; ++index) bytes[offset++] = static_cast<std::uint8_t>(value >> (8 * index));
    return bytes;
}

// Fields the malformed cases patch: the directory, its first entry, then
// the image header, which starts right after a one-entry directory.
constexpr std::size_t kReservedAt = 0;
constexpr std::size_t kTypeAt = 2;
constexpr std::size_t kCountAt = 4;
// The entry starts at byte 6, and 8 bytes of sizes, colour count, planes and bit count come before
// this field.
constexpr std::size_t kImageSizeAt = 14;
constexpr std::size_t kImageOffsetAt = 18;
// 6 bytes of directory and one entry of 16. Write stores this same number as the image offset, so
// the header positions below hold only for icons with a single entry.
constexpr std::size_t kImageAt = 22;
constexpr std::size_t kHeaderSizeAt = kImageAt;
constexpr std::size_t kWidthAt = kImageAt + 4;
// Holds twice the visible height, 64 for the 32-row icon, because the mask rows are counted as
// well.
constexpr std::size_t kHeightAt = kImageAt + 8;
constexpr std::size_t kPlanesAt = kImageAt + 12;
constexpr std::size_t kBitCountAt = kImageAt + 14;
constexpr std::size_t kCompressionAt = kImageAt + 16;
constexpr std::size_t kColorsUsedAt = kImageAt + 32;

// Tests fill this by position, so the order of the members matters. Write copies both row blocks
// as they are: whoever fills them must pad each row to 4 bytes and put the bottom row first.
struct IconFile {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 4;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    Bytes colorRows;                     // as stored: bottom row first, padded
    Bytes maskRows;                      // likewise, 1 bit a pixel
};

Bytes Write(const IconFile& icon) {
    // For the 32 x 32 icon this is 40 + 16 * 4 + 512 + 128 = 744, which with the 22 bytes before
    // the image makes a file of 766.
    const auto imageSize =
        static_cast<std::uint32_t>(40 + icon.palette.size() * 4 + icon.colorRows.size() + icon.maskRows.size());
    Bytes out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(static_cast<std::uint8_t>(icon.width));
    out.push_back(static_cast<std::uint8_t>(icon.height));
    // One byte cannot hold 256, so a full palette is written as 0. The true count goes into the
    // image header further down.
    out.push_back(static_cast<std::uint8_t>(icon.palette.size() < 256 ? icon.palette.size() : 0));
    out.push_back(0);
    Put16(out, 1);
    Put16(out, icon.bitCount);
    Put32(out, imageSize);
    Put32(out, static_cast<std::uint32_t>(kImageAt));

    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(icon.width));
    // Doubled because the stored height covers the colour rows and the mask rows together; the
    // decoded image has half of it.
    Put32(out, static_cast<std::uint32_t>(icon.height * 2));
    Put16(out, 1);
    Put16(out, icon.bitCount);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(icon.colorRows.size() + icon.maskRows.size()));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(icon.palette.size()));
    Put32(out, 0);
    // Stored low byte first, 0xRRGGBB comes out as blue, green, red, 0, which is the order of a
    // palette entry in the format.
    for (std::uint32_t color : icon.palette) Put32(out, color);
    out.insert(out.end(), icon.colorRows.begin(), icon.colorRows.end());
    out.insert(out.end(), icon.maskRows.begin(), icon.maskRows.end());
    return out;
}

// The position is the palette index, and the expected colours below rely on it: index 14 is
// 0x00FFFF. Reordering the list breaks the corner checks.
const std::vector<std::uint32_t> kSystemColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

Pixel Color(std::uint32_t rgb, std::uint8_t alpha) {
    return MakePixel(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb), alpha);
}

// 32 x 32 at 4 bits: stored row s holds index (x + s) mod 16 at column x,
// and its mask hides column s.
Bytes ThirtyTwo() {
    IconFile icon{32, 32, 4, kSystemColors, {}, {}};
    for (int stored = 0; stored < 32; ++stored) {
        // Two pixels share a byte, the left one in the high four bits: row 1 begins with indexes 1
        // and 2, so with 0x12. A row is 16 bytes, already a multiple of 4, and needs no padding.
        for (int x = 0; x < 32; x += 2) {
            icon.colorRows.push_back(static_cast<std::uint8_t>(((x + stored) % 16) << 4 | (x + 1 + stored) % 16));
        }
        // Row 9 gives 0x00400000, written from the top byte down as 00 40 00 00, which hides
        // column 9. The 32 columns fill exactly 4 bytes.
        const std::uint32_t maskBits = 0x80000000u >> stored;  // column 0 is the top bit of the first byte
        for (int shift = 24; shift >= 0; shift -= 8) icon.maskRows.push_back(static_cast<std::uint8_t>(maskBits >> shift));
    }
    return Write(icon);
}

}  // namespace

TEST(IcoDecoder, FourBitIconRowsAreBottomUpAndMaskedPixelsTransparent) {
    const Bytes file = ThirtyTwo();
    ASSERT_EQ(file.size(), 766u) << "the fixture should have the layout of a 32 x 32, 16-colour icon";
    const Image image = DecodeIco(file);
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    // Row y of the image was stored as row 31 - y. Index and mask both depend on the stored row,
    // so an image left upside down fails at once.
    for (int y = 0; y < 32; ++y) {
        const int stored = 31 - y;
        for (int x = 0; x < 32; ++x) {
            const bool hidden = x == stored;
            const Pixel expected = Color(kSystemColors[static_cast<std::size_t>((x + stored) % 16)], hidden ? 0 : 0xFF);
            // A hidden pixel keeps its palette colour and loses just its alpha, so the comparison
            // covers all four channels.
            ASSERT_EQ(image.At(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(image.At(31, 0), Color(0x00FFFF, 0));  // top right: stored last, index 62 mod 16, hidden
    EXPECT_EQ(image.At(0, 31), Color(0x000000, 0));  // bottom left: stored first, index 0, hidden
}

TEST(IcoDecoder, OneAndEightBitIcons) {
    // 10 x 2 at 1 bit: rows padded to 4 bytes, the first pixel in the top bit.
    const Image mono = DecodeIco(Write({10, 2, 1, {0x000000, 0xFFFFFF},
                                        {0xA0, 0x40, 0, 0, 0xFF, 0xC0, 0, 0},
                                        {0x00, 0x40, 0, 0, 0x80, 0x00, 0, 0}}));
    // The row stored first is the bottom one, y = 1. Its 0xA0 sets columns 0 and 2, and 0x40 in
    // the second byte sets column 8 + 1 = 9.
    ASSERT_EQ(mono.pixels.size(), 20u);
    EXPECT_EQ(mono.At(0, 1), Color(0xFFFFFF, 0xFF));
    EXPECT_EQ(mono.At(1, 1), Color(0x000000, 0xFF));
    // Column 9 is white from the colour row and hidden by the 0x40 in the second mask byte. In the
    // row above it, mask byte 0x80 hides column 0 instead.
    EXPECT_EQ(mono.At(9, 1), Color(0xFFFFFF, 0));
    EXPECT_EQ(mono.At(0, 0), Color(0xFFFFFF, 0));
    EXPECT_EQ(mono.At(9, 0), Color(0xFFFFFF, 0xFF));

    // Three index bytes 2, 0, 1 and one byte of padding. Mask byte 0x40 is binary 01000000, so the
    // middle pixel alone is hidden.
    const Image indexed = DecodeIco(Write({3, 1, 8, {0x111111, 0x222222, 0x333333}, {2, 0, 1, 0}, {0x40, 0, 0, 0}}));
    ASSERT_EQ(indexed.pixels.size(), 3u);
    EXPECT_EQ(indexed.At(0, 0), Color(0x333333, 0xFF));
    EXPECT_EQ(indexed.At(1, 0), Color(0x111111, 0));
    EXPECT_EQ(indexed.At(2, 0), Color(0x222222, 0xFF));
}

TEST(IcoDecoder, MalformedIconsAreRefusedWithTheirFault) {
    const Bytes valid = ThirtyTwo();  // image at 22: 40 header, 64 palette, 512 colour, 128 mask bytes
    const MalformedCase cases[] = {
        {"empty", [] { return Bytes{}; }, "Symbol: die Daten enden bei Byte 0 von 6 (Symbolverzeichnis)"},
        {"reserved field set", [&] { return Patched(valid, kReservedAt, 1, 2); }, "reserviertes Feld hat den Wert 1 (erwartet: 0)"},
        {"cursor", [&] { return Patched(valid, kTypeAt, 2, 2); }, "Ressourcentyp 2 ist kein Symbol"},
        {"no images", [&] { return Patched(valid, kCountAt, 0, 2); }, "das Verzeichnis enthält keine Bilder"},
        {"cut in the directory entry", [&] { return Cut(valid, 15); }, "die Daten enden bei Byte 15 von 22 (Verzeichniseinträge)"},
        {"more entries than bytes", [&] { return Patched(valid, kCountAt, 60, 2); }, "(Verzeichniseinträge)"},
        {"image offset past the end", [&] { return Patched(valid, kImageOffsetAt, 9000); },
         "Symbol: Offset 9000 des Bildes liegt hinter dem Ende der Datei (766 Byte)"},
        {"image offset inside the directory", [&] { return Patched(valid, kImageOffsetAt, 10); },
         "Offset 10 des Bildes liegt im Verzeichnis"},
        {"image size past the end", [&] { return Patched(valid, kImageSizeAt, 745); },
         "Bild von 745 Byte ab Offset 22 reicht über das Ende der Datei hinaus (766 Byte)"},
        {"PNG image", [&] {
             Bytes b = valid;
             const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
             std::copy(std::begin(png), std::end(png), b.begin() + kImageAt);
             return b;
         }, "Symbol: das Bild ist PNG-komprimiert"},
        {"core header", [&] { return Patched(valid, kHeaderSizeAt, 12); }, "Bildkopf mit 12 Byte wird nicht unterstützt"},
        {"header past the image", [&] { return Patched(valid, kImageSizeAt, 30); },
         "die Daten enden bei Byte 52 von 62 (Bildkopf)"},
        {"width 0", [&] { return Patched(valid, kWidthAt, 0); }, "Symbol: Breite 0"},
        {"width 300", [&] { return Patched(valid, kWidthAt, 300); }, "Breite 300"},
        {"odd stored height", [&] { return Patched(valid, kHeightAt, 33); }, "gespeicherte Höhe 33"},
        {"negative height", [&] { return Patched(valid, kHeightAt, static_cast<std::uint32_t>(-64)); },
         "gespeicherte Höhe -64"},
        {"huge height", [&] { return Patched(valid, kHeightAt, 0x7FFFFFFE); }, "gespeicherte Höhe 2147483646"},
        {"planes 0", [&] { return Patched(valid, kPlanesAt, 0, 2); }, "0 Farbebenen (erwartet: 1)"},
        {"24 bits", [&] { return Patched(valid, kBitCountAt, 24, 2); }, "Farbtiefe von 24 Bit wird nicht unterstützt"},
        {"compressed", [&] { return Patched(valid, kCompressionAt, 2); }, "Symbol: Kompressionsart 2 wird nicht unterstützt"},
        {"palette too long", [&] { return Patched(valid, kColorsUsedAt, 17); },
         "Palette mit 17 Einträgen, mehr als die 16 bei 4 Bit pro Pixel"},
        {"8 bits with a short file", [&] { return Patched(Patched(valid, kBitCountAt, 8, 2), kColorsUsedAt, 0); },
         "die Daten enden bei Byte 766 von 1086 (Palette)"},
        {"lying height", [&] { return Patched(valid, kHeightAt, 90); }, "(Farbzeilen)"},
        {"cut in the colour rows", [&] { return Patched(Cut(valid, 300), kImageSizeAt, 278); },
         "die Daten enden bei Byte 300 von 638 (Farbzeilen)"},
        {"mask cut short", [&] { return Patched(Cut(valid, 700), kImageSizeAt, 678); },
         "die Daten enden bei Byte 700 von 766 (Transparenzmaske)"},
        {"image size leaves the mask out", [&] { return Patched(valid, kImageSizeAt, 616); },
         "die Daten enden bei Byte 638 von 766 (Transparenzmaske)"},
        {"index outside the palette", [&] { return Patched(valid, kColorsUsedAt, 8); },
         "Symbol: Palettenindex 8 außerhalb der Palette mit 8 Einträgen"},
    };
    ExpectRefusedWithTheirFault(cases, [](const Bytes& bytes) { return DecodeIco(bytes); });
    ExpectRefusedWithTheirFault(cases, CheckAsAPicture(Picture::Format::Icon));
}

// Every cut of a valid icon, and every byte of its headers and palette
// flipped, must either decode or throw EInvalidGraphic; the sanitizer build
// turns any stray read into a failure.
TEST(IcoDecoder, CutAndFlippedIconsNeverCrash) {
    const Bytes files[] = {
        ThirtyTwo(),
        Write({3, 1, 8, {0x111111, 0x222222, 0x333333}, {2, 0, 1, 0}, {0x40, 0, 0, 0}}),
    };
    for (const Bytes& file : files) {
        // 22 bytes up to the image, 40 of header and 64 for 16 palette entries: 126 for the 32 x
        // 32 icon, where its colour rows begin.
        const std::size_t headers = kImageAt + 40 + 64;
        ExpectCutsRefusedAndFlipsSafe(file, headers, [](const Bytes& bytes) { return DecodeIco(bytes); });
    }
}

// The check while the form is read and the decoding when the icon is first
// shown go over the same data: they must never disagree.
TEST(IcoDecoder, AnIconIsRefusedWhenMadeExactlyWhenTheDecoderRefusesIt) {
    const Bytes files[] = {
        ThirtyTwo(),
        Write({3, 1, 8, {0x111111, 0x222222, 0x333333}, {2, 0, 1, 0}, {0x40, 0, 0, 0}}),
    };
    for (const Bytes& file : files)
        ExpectCheckAgreesWithDecoder(file, kImageAt + 40 + 64, Picture::Format::Icon,
                                     [](const Bytes& bytes) { return DecodeIco(bytes); });
}

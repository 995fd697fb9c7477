// The committed artwork in form/art/: sizes, headers and stored formats the
// program relies on, and enough of the content to catch a failed render.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestBitmap.h"

using namespace arttest;

namespace {

// KF_ART_DIR must expand to a string literal naming the art folder. The slash is added here, so
// callers pass a bare file name.
std::vector<std::uint8_t> ArtFile(const std::string& name) { return ReadFile(std::string(KF_ART_DIR) + "/" + name); }

// The index splits into three bits of red, three of green and two of blue, highest first. For 94,
// 94 / 32 = 2 gives red 72, (94 / 4) % 8 = 7 gives green 255, and 94 % 4 = 2 gives blue 170. The
// index must lie in 0 to 255, because 256 would read past the red levels.
Colour FixedPaletteEntry(int index) {
    // The levels are i * 255 / 7 cut to a whole number, not rounded: 2 * 255 / 7 = 72.86 is stored
    // as 72.
    const int redGreen[8] = {0, 36, 72, 109, 145, 182, 218, 255};
    const int blue[4] = {0, 85, 170, 255};
    return Colour{static_cast<std::uint8_t>(redGreen[index / 32]), static_cast<std::uint8_t>(redGreen[(index / 4) % 8]),
                  static_cast<std::uint8_t>(blue[index % 4])};
}

// std::to_string turns each channel into digits. Streaming the std::uint8_t itself would print a
// character.
std::string Describe(const Colour& colour) {
    return "(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue) + ")";
}

// The byte count follows from the size: 1078 bytes of headers and palette, then rows padded to
// four bytes. A picture 129 wide takes 132 bytes a row, so 265 rows give 34980 + 1078 = 36058.
struct PhotoCase {
    const char* name;
    int width;
    int height;
    std::size_t bytes;
};

class Photo : public testing::TestWithParam<PhotoCase> {};

TEST_P(Photo, IsAnUncompressedBottomUpBitmapInTheFixedPalette) {
    const PhotoCase& photo = GetParam();
    const auto bytes = ArtFile(photo.name);
    // A wrong size ends the test here, so the header checks below run only on a file of the
    // expected length.
    ASSERT_EQ(bytes.size(), photo.bytes) << "expected " << photo.bytes << " bytes, got " << bytes.size();
    const Bitmap bitmap = ReadBitmap(bytes);
    EXPECT_EQ(bitmap.fileSize, photo.bytes);
    EXPECT_EQ(bitmap.infoSize, 40u);
    // The file header takes 14 bytes, the info header 40 and the 256 palette entries four bytes
    // each, with the pixels directly behind.
    EXPECT_EQ(bitmap.pixelOffset, 14u + 40u + 1024u);
    EXPECT_EQ(bitmap.width, photo.width);
    EXPECT_EQ(bitmap.height, photo.height) << "expected a positive (bottom-up) height";
    EXPECT_EQ(bitmap.planes, 1);
    EXPECT_EQ(bitmap.compression, 0u);
    // This has to stop the test on a mismatch, because the loop below indexes all 256 entries.
    ASSERT_EQ(bitmap.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const Colour expected = FixedPaletteEntry(i);
        EXPECT_EQ(bitmap.palette[static_cast<std::size_t>(i)], expected)
            << "entry " << i << ": expected " << Describe(expected) << ", got " << Describe(bitmap.palette[static_cast<std::size_t>(i)]);
        EXPECT_EQ(bitmap.paletteBytes[static_cast<std::size_t>(i)][3], 0) << "entry " << i << " reserved byte";
    }
    // A dithered render spreads over many palette entries; a failed or blank render does not.
    const std::set<std::uint8_t> used(bitmap.indices.begin(), bitmap.indices.end());
    // Only distinct indices count, not how often each occurs. A picture of one flat colour would
    // give 1 here.
    EXPECT_GE(used.size(), 48u) << "expected a dithered picture, got " << used.size() << " distinct entries";
}

// The suffix of each test's name is the file name up to its dot, such as "wohnzimmer", since
// GoogleTest allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Art, Photo,
                         testing::Values(PhotoCase{"wohnzimmer.bmp", 480, 342, 165238},
                                         PhotoCase{"kerzenlicht.bmp", 129, 265, 36058}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name).substr(0, std::string(testInfo.param.name).find('.')); });

TEST(Candle, BurnsBrightAgainstANearBlackBackground) {
    const Bitmap candle = ReadBitmap(ArtFile("kerzenlicht.bmp"));
    // The four points lie on the left and right edges, at the top and at row 100, clear of the
    // flame in the middle.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{128, 0}, std::pair{0, 100}, std::pair{128, 100}}) {
        const Colour corner = candle.palette[candle.At(x, y)];
        // The limit of 108 applies to the sum of the channels, so one of them may exceed 36:
        // (0,0,85) passes with 85, while (36,0,85) fails with 121.
        EXPECT_LE(corner.red + corner.green + corner.blue, 3 * 36) << "at " << x << "," << y << " expected near black, got " << Describe(corner);
    }
    int brightFlame = 0;
    for (int y = 0; y < candle.height / 2; ++y) {
        for (int x = 0; x < candle.width; ++x) {
            const Colour pixel = candle.palette[candle.At(x, y)];
            // In the fixed palette this means full red with one of the two highest green levels,
            // 218 or 255. Blue is left open so that both yellow and white count.
            if (pixel.red == 255 && pixel.green >= 218) ++brightFlame;
        }
    }
    EXPECT_GE(brightFlame, 60) << "expected a yellow-white flame in the upper half, got " << brightFlame << " bright pixels";
}

// There is no byte count here, unlike in PhotoCase, because the length of an RLE8 file depends on
// its content.
struct ParcelCase {
    const char* name;
    int width;
    int height;
};

class Parcel : public testing::TestWithParam<ParcelCase> {};

TEST_P(Parcel, IsRle8WithTheBackgroundAsEntryZeroAllRound) {
    const ParcelCase& parcel = GetParam();
    const auto bytes = ArtFile(parcel.name);
    const Bitmap bitmap = ReadBitmap(bytes);  // decodes strictly: exact rows, no run past a row
    EXPECT_EQ(bitmap.fileSize, bytes.size());
    EXPECT_EQ(bitmap.infoSize, 40u);
    EXPECT_EQ(bitmap.pixelOffset, 14u + 40u + 1024u);
    EXPECT_EQ(bitmap.width, parcel.width);
    EXPECT_EQ(bitmap.height, parcel.height);
    // Compression 1 is RLE8, while the photos have 0 for plain rows.
    EXPECT_EQ(bitmap.compression, 1u);
    // A compressed bitmap has to state its data size, since it cannot be worked out from width and
    // height. Here the data runs to the end of the file.
    EXPECT_EQ(bitmap.imageSize, bytes.size() - bitmap.pixelOffset);
    ASSERT_EQ(bitmap.palette.size(), 256u);
    // Green 115 is not a level of the fixed palette, so these files carry a palette of their own
    // with the background in front.
    EXPECT_EQ(bitmap.palette[0], (Colour{0, 115, 0})) << "entry 0: got " << Describe(bitmap.palette[0]);
    // The border loops and At() rely on one index for each pixel, so a wrong count stops the test
    // first.
    ASSERT_EQ(bitmap.indices.size(), static_cast<std::size_t>(parcel.width * parcel.height));
    for (int x = 0; x < parcel.width; ++x) {
        EXPECT_EQ(bitmap.At(x, 0), 0) << "top border at x " << x;
        EXPECT_EQ(bitmap.At(x, parcel.height - 1), 0) << "bottom border at x " << x;
    }
    for (int y = 0; y < parcel.height; ++y) {
        EXPECT_EQ(bitmap.At(0, y), 0) << "left border at y " << y;
        EXPECT_EQ(bitmap.At(parcel.width - 1, y), 0) << "right border at y " << y;
    }
    // The parcel fills most of its rectangle.
    std::size_t covered = 0;
    // The comparison adds 1 for a pixel that is not background and 0 for one that is.
    for (std::uint8_t index : bitmap.indices) covered += index != 0;
    // Multiplying both sides keeps the percentage in whole numbers. For 50 by 37 the right side is
    // 1850 * 40 = 74000, so at least 740 pixels must be covered.
    EXPECT_GE(covered * 100, bitmap.indices.size() * 40) << "expected the parcel on at least 40% of the pixels, got " << covered;
}

INSTANTIATE_TEST_SUITE_P(Art, Parcel,
                         testing::Values(ParcelCase{"paeckchen1.bmp", 50, 37}, ParcelCase{"paeckchen2.bmp", 70, 52},
                                         ParcelCase{"paeckchen3.bmp", 60, 45}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name).substr(0, std::string(testInfo.param.name).find('.')); });

// The sizes add up from the format: 6 bytes of file header and 16 for the one directory entry put
// the image at 22. The image is a 40-byte header, 64 bytes of palette, 32 * 32 / 2 = 512 bytes of
// colour and 32 * 32 / 8 = 128 of mask, 744 in all and 766 with the start.
TEST(Icon, IsOne4BitImageInTheStandardColoursWithAMask) {
    const auto bytes = ArtFile("weihnachtsmann.ico");
    ASSERT_EQ(bytes.size(), 766u) << "expected 766 bytes, got " << bytes.size();
    const Icon icon = ReadIcon(bytes);
    EXPECT_EQ(icon.reserved, 0);
    EXPECT_EQ(icon.type, 1);
    EXPECT_EQ(icon.count, 1);
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    EXPECT_EQ(icon.colourCount, 16);
    EXPECT_EQ(icon.planes, 1);
    EXPECT_EQ(icon.bitCount, 4);
    EXPECT_EQ(icon.imageBytes, 744u);
    EXPECT_EQ(icon.imageOffset, 22u);
    EXPECT_EQ(icon.infoSize, 40u);
    EXPECT_EQ(icon.infoCompression, 0u);
    // The order matters as much as the colours, because pixels store positions in this table:
    // index 11 is yellow and 0 is black.
    const Colour standard[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                 {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                 {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                 {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(icon.palette[i], standard[i]) << "entry " << i << ": expected " << Describe(standard[i]) << ", got " << Describe(icon.palette[i]);
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}}) {
        EXPECT_TRUE(icon.TransparentAt(x, y)) << "corner " << x << "," << y;
        // Icons are drawn by combining the colour with the screen by XOR where the mask is set.
        // Black leaves the screen as it is, and another colour would tint it.
        EXPECT_EQ(icon.At(x, y), 0) << "corner " << x << "," << y << ": a transparent pixel must be black under the mask";
    }
    // The face in the middle is opaque yellow.
    EXPECT_FALSE(icon.TransparentAt(16, 15));
    EXPECT_EQ(icon.At(16, 15), 11) << "expected yellow (11) in the face";
}

}  // namespace

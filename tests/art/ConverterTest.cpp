// The converter's steps on small synthetic pictures, read back with the
// tests' own decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "BmpWriter.h"
#include "FixedPalette.h"
#include "OwnPalette.h"
#include "Ppm.h"
#include "Reduce.h"
#include "Strips.h"
#include "TestBitmap.h"

namespace {

// Each palette entry is different, with red rising and blue falling, so a shifted entry or swapped
// channels show up. The number of indices must be width * height, top row first; this helper does
// not check it.
art::IndexedImage Indexed(int width, int height, std::vector<std::uint8_t> indices) {
    art::IndexedImage image;
    image.width = width;
    image.height = height;
    image.indices = std::move(indices);
    for (int i = 0; i < 256; ++i) image.palette[static_cast<std::size_t>(i)] = art::Rgb{static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i)};
    return image;
}

art::RgbImage Flat(int width, int height, art::Rgb colour) {
    return art::RgbImage{width, height, std::vector<art::Rgb>(static_cast<std::size_t>(width * height), colour)};
}

// The indices run row by row from the top. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct RleCase {
    const char* name;
    int width;
    int height;
    std::vector<std::uint8_t> indices;
};

std::vector<std::uint8_t> Repeat(std::uint8_t value, int count) { return std::vector<std::uint8_t>(static_cast<std::size_t>(count), value); }

// Steps of 7 wrap at 256 and never give two equal neighbours, so an encoder finds no run in a ramp
// and has to store literals. Ramp(5) is 3, 10, 17, 24, 31.
std::vector<std::uint8_t> Ramp(int count) {
    std::vector<std::uint8_t> values;
    for (int i = 0; i < count; ++i) values.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    return values;
}

// Joins the rows of a picture in the order given, the top row first.
std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class Rle8RoundTrip : public testing::TestWithParam<RleCase> {};

TEST_P(Rle8RoundTrip, DecodesToTheSameIndices) {
    const RleCase& sample = GetParam();
    const art::IndexedImage image = Indexed(sample.width, sample.height, sample.indices);
    const auto bytes = art::EncodeBmpRle8(image);
    // Decoding with the tests' own reader keeps a mistake in the encoder from being cancelled by a
    // matching one in its decoder.
    const arttest::Bitmap decoded = arttest::ReadBitmap(bytes);
    EXPECT_EQ(decoded.compression, 1u);
    // The 1078 bytes are the 14 and 40 of the two headers plus 1024 of palette. What remains is
    // the stream, end markers included.
    EXPECT_EQ(decoded.imageSize, bytes.size() - 1078u);
    ASSERT_EQ(decoded.indices.size(), sample.indices.size());
    for (std::size_t i = 0; i < sample.indices.size(); ++i) {
        // Stops at the first wrong pixel, since one bad count shifts what follows. The position
        // comes from the running number: 11 in a picture 9 wide is pixel 2,1.
        ASSERT_EQ(decoded.indices[i], sample.indices[i]) << "pixel " << i % static_cast<std::size_t>(sample.width) << ","
                                                         << i / static_cast<std::size_t>(sample.width);
    }
}

// Runs longer than a count byte, literals of every awkward length (1, 2, odd
// for the padding, longer than a count byte), and rows that end mid-pattern.
INSTANTIATE_TEST_SUITE_P(
    Converter, Rle8RoundTrip,
    testing::Values(RleCase{"single_pixel", 1, 1, {9}},
                    RleCase{"long_run_splits", 600, 1, Repeat(4, 600)},
                    RleCase{"long_literal_splits", 300, 1, Ramp(300)},
                    RleCase{"odd_literal_padded", 5, 2, Concat({Ramp(5), Ramp(5)})},
                    RleCase{"one_and_two_pixel_literals", 7, 1, {1, 2, 2, 3, 4, 4, 5}},
                    RleCase{"runs_stop_at_row_end", 4, 3, Concat({Repeat(6, 4), Repeat(6, 4), Repeat(7, 4)})},
                    RleCase{"mixed_rows", 9, 3, Concat({{0, 0, 0, 1, 2, 3, 0, 0, 0}, Ramp(9), Repeat(0, 9)})}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Checks the bare stream without headers, byte for byte. The last row ends with 0, 1 alone and has
// no 0, 0 before it.
TEST(Rle8, EndsRowsWithEndOfLineAndTheLastWithEndOfBitmap) {
    const auto stream = art::EncodeRle8(Indexed(2, 2, {1, 1, 2, 2}));
    // bottom row first: run of two 2s, end of line, run of two 1s, end of bitmap
    EXPECT_EQ(stream, (std::vector<std::uint8_t>{2, 2, 0, 0, 2, 1, 0, 1}));
}

TEST(Bmp8, PadsRowsToFourBytesAndStoresBottomUp) {
    const art::IndexedImage image = Indexed(5, 3, Concat({Ramp(5), Repeat(1, 5), Repeat(2, 5)}));
    const auto bytes = art::EncodeBmp8(image);
    // Five pixels are padded to 8 bytes, so three rows take 24 and the file 1102.
    ASSERT_EQ(bytes.size(), 1078u + 8u * 3u);
    // The value 2 fills the last row given to Indexed(), so finding it first proves the rows are
    // stored from the bottom up.
    EXPECT_EQ(bytes[1078], 2) << "the first stored row is the bottom one";
    const arttest::Bitmap decoded = arttest::ReadBitmap(bytes);
    EXPECT_EQ(decoded.indices, image.indices);
    // Bitmap palettes are stored as blue, green, red. If that order were mixed up, this entry
    // would come back as (55,0,200).
    EXPECT_EQ(decoded.palette[200], (arttest::Colour{200, 0, 55}));
}

TEST(FixedPalette, FollowsTheLevelFormula) {
    const art::Palette palette = art::FixedPalette();
    EXPECT_EQ(palette[0], (art::Rgb{0, 0, 0}));
    EXPECT_EQ(palette[255], (art::Rgb{255, 255, 255}));
    // The digit groups are red, green and blue: 101 is level 5 or 182, 011 is level 3 or 109, and
    // 10 is level 2 or 170.
    EXPECT_EQ(palette[0b101'011'10], (art::Rgb{182, 109, 170}));
    EXPECT_EQ(palette[0b001'110'01], (art::Rgb{36, 218, 85}));
}

TEST(Dither, LeavesAPaletteColourUntouched) {
    // The colour is exactly entry 0b101'011'10, so there is no rounding error to pass on to
    // neighbours and no pixel may stray from it.
    const art::IndexedImage result = art::DitherToFixedPalette(Flat(9, 7, art::Rgb{182, 109, 170}));
    for (std::uint8_t index : result.indices) ASSERT_EQ(index, 0b101'011'10);
}

// Red 128 lies between 109 and 145, green 60 between 36 and 72, and blue 40 between 0 and 85.
TEST(Dither, MixesNeighbouringEntriesToKeepTheAverage) {
    // (128, 60, 40) lies between palette levels in every channel.
    const art::Rgb wanted{128, 60, 40};
    const art::IndexedImage result = art::DitherToFixedPalette(Flat(40, 40, wanted));
    double red = 0, green = 0, blue = 0;
    std::set<std::uint8_t> used;
    for (std::uint8_t index : result.indices) {
        red += result.palette[index].red;
        green += result.palette[index].green;
        blue += result.palette[index].blue;
        used.insert(index);
    }
    const double count = static_cast<double>(result.indices.size());
    // Plain rounding to the nearest level would miss by far more than 2: red would settle at 145,
    // which is 17 off. Only a mix of entries gets this close.
    EXPECT_NEAR(red / count, wanted.red, 2.0);
    EXPECT_NEAR(green / count, wanted.green, 2.0);
    EXPECT_NEAR(blue / count, wanted.blue, 2.0);
    EXPECT_GE(used.size(), 2u) << "expected a grain of mixed entries, got one flat entry";
}

// Only x 1 to 3 and y 1 to 2 lie inside the border of this 5 by 4 picture, so the other three
// changed pixels are inside and (0, 0) is not.
TEST(OwnPalette, KeysTheBackgroundAndClearsTheBorder) {
    const art::Rgb background{0, 115, 0};
    art::RgbImage image = Flat(5, 4, background);
    image.At(0, 0) = art::Rgb{200, 10, 10};  // a coloured border pixel still becomes the background
    image.At(2, 1) = art::Rgb{200, 10, 10};
    // The channels differ from (0,115,0) by 1, 1 and 2, below the tolerance of 3 passed in below.
    image.At(2, 2) = art::Rgb{1, 116, 2};    // within tolerance of the background
    image.At(3, 2) = art::Rgb{10, 20, 250};
    const art::IndexedImage result = art::QuantiseAroundBackground(image, background, 3);
    EXPECT_EQ(result.palette[0], background);
    EXPECT_EQ(result.At(0, 0), 0);
    EXPECT_EQ(result.At(2, 2), 0);
    EXPECT_NE(result.At(2, 1), 0);
    EXPECT_NE(result.At(3, 2), 0);
    // The colour is looked up through the palette because the test leaves open which entry number
    // a colour gets. Only entry 0 is fixed.
    EXPECT_EQ(result.palette[result.At(2, 1)], (art::Rgb{200, 10, 10})) << "few colours are kept exactly";
    EXPECT_EQ(result.palette[result.At(3, 2)], (art::Rgb{10, 20, 250}));
}

// The inner 64 by 64 pixels hold 4096 different colours, far more than the 255 entries left beside
// the background, so the quantiser has to merge some.
TEST(OwnPalette, ShrinksManyColoursTo255CloseEntries) {
    art::RgbImage image = Flat(66, 66, art::Rgb{0, 115, 0});
    for (int y = 1; y < 65; ++y) {
        // The largest value is 64 * 3 = 192, which fits a byte, so no colour wraps round and
        // repeats another. The outermost ring keeps the background.
        for (int x = 1; x < 65; ++x) image.At(x, y) = art::Rgb{static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 3), 128};
    }
    const art::IndexedImage result = art::QuantiseAroundBackground(image, art::Rgb{0, 115, 0}, 3);
    int worst = 0;
    for (int y = 1; y < 65; ++y) {
        for (int x = 1; x < 65; ++x) {
            // Blue 128 is far from the background's blue 0, so an inner pixel on entry 0 would
            // have been keyed out by mistake.
            ASSERT_NE(result.At(x, y), 0) << "at " << x << "," << y;
            const art::Rgb& got = result.palette[result.At(x, y)];
            // Tracks the largest difference in a single channel over all inner pixels, so one
            // badly placed colour cannot hide in an average.
            worst = std::max({worst, std::abs(got.red - x * 3), std::abs(got.green - y * 3), std::abs(got.blue - 128)});
        }
    }
    EXPECT_LE(worst, 12) << "expected every pixel within 12 levels of its colour, worst was " << worst;
}

// Each 2 by 2 square becomes one pixel. The left square holds one pixel of (11,21,31) and three of
// (10,20,30). The right one holds white, black and two of the base colour, which gives green 295 /
// 4 = 73.75 and blue 315 / 4 = 78.75.
TEST(Reduce, AveragesEachSquareRounded) {
    art::RgbImage image = Flat(4, 2, art::Rgb{10, 20, 30});
    image.At(0, 0) = art::Rgb{11, 21, 31};
    image.At(2, 0) = art::Rgb{255, 255, 255};
    image.At(3, 1) = art::Rgb{0, 0, 0};
    const art::RgbImage reduced = art::ReduceByBox(image, 2);
    ASSERT_EQ(reduced.width, 2);
    ASSERT_EQ(reduced.height, 1);
    EXPECT_EQ(reduced.At(0, 0), (art::Rgb{10, 20, 30})) << "10.25 rounds down";
    EXPECT_EQ(reduced.At(1, 0), (art::Rgb{69, 74, 79})) << "(255 + 10 + 10 + 0) / 4 = 68.75 rounds up";
    // Width 5 does not divide by 2 although height 4 does, so the width alone has to cause the
    // refusal.
    EXPECT_THROW(art::ReduceByBox(Flat(5, 4, art::Rgb{}), 2), std::invalid_argument);
}

TEST(Ppm, ReadsPovRayHeadersWithCommentsAndWideSamples) {
    const std::string eight = "P6\n# Software: POV-Ray\n2 1\n255\n";
    std::vector<std::uint8_t> bytes(eight.begin(), eight.end());
    // Six samples make two pixels of three, so the second pixel is 4, 5, 6.
    for (std::uint8_t sample : std::initializer_list<std::uint8_t>{1, 2, 3, 4, 5, 6}) bytes.push_back(sample);
    const art::RgbImage image = art::ParsePpm(bytes);
    ASSERT_EQ(image.width, 2);
    EXPECT_EQ(image.At(1, 0), (art::Rgb{4, 5, 6}));
    // Writing and reading again must give the same pixels, although the encoder need not repeat
    // the comment line.
    EXPECT_EQ(art::ParsePpm(art::EncodePpm(image)).pixels, image.pixels);

    const std::string wide = "P6 1 1 65535\n";
    std::vector<std::uint8_t> wideBytes(wide.begin(), wide.end());
    // With a maximum of 65535 each sample takes two bytes, high byte first. The expected values
    // keep just the high byte: 0x12FF becomes 0x12, where rounding would give 0x13.
    for (std::uint8_t sample : std::initializer_list<std::uint8_t>{0xAB, 0x01, 0x12, 0xFF, 0x00, 0x00}) wideBytes.push_back(sample);
    EXPECT_EQ(art::ParsePpm(wideBytes).At(0, 0), (art::Rgb{0xAB, 0x12, 0x00}));

    // One byte less leaves the second pixel without its last sample, while the header still
    // promises two pixels.
    bytes.pop_back();
    EXPECT_THROW(art::ParsePpm(bytes), std::runtime_error) << "a short file must not be read past its end";
}

}  // namespace

namespace {

TEST(Strips, TakeEachStripsOwnRowsOnly) {
    // Each strip holds its own rows; the renderer leaves the rest black, here
    // marked so a row taken from the wrong strip shows.
    std::vector<art::RgbImage> strips;
    // With strips of two rows, the first owns rows 0 and 1, the second rows 2 and 3, and the third
    // only row 4. Each image still has the full height of 5.
    for (int k = 0; k < 3; ++k) {
        strips.push_back(Flat(2, 5, art::Rgb{99, 99, 99}));
        // The limit of 5 keeps the third strip, which would otherwise run to row 5, inside the
        // picture.
        for (int y = k * 2; y < std::min(5, k * 2 + 2); ++y) {
            // Red records the strip and green the row, so a pixel in the combined picture tells
            // where it came from.
            for (int x = 0; x < 2; ++x) strips.back().At(x, y) = art::Rgb{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(y), 0};
        }
    }
    const art::RgbImage combined = art::CombineStrips(strips, 2);
    for (int y = 0; y < 5; ++y) {
        // Row 3 must be (1,3,0): from strip 3 / 2 = 1, at its own height. A value of 99 would mean
        // a row its strip does not own.
        EXPECT_EQ(combined.At(1, y), (art::Rgb{static_cast<std::uint8_t>(y / 2), static_cast<std::uint8_t>(y), 0})) << "row " << y;
    }
    EXPECT_THROW(art::CombineStrips(strips, 1), std::invalid_argument) << "three strips of one row leave rows out";
    EXPECT_THROW(art::CombineStrips(strips, 3), std::invalid_argument) << "the third strip of three rows starts below the picture";
    // This replaces a strip for good, so it has to come after the checks that need three strips of
    // equal size.
    strips[1] = Flat(2, 4, art::Rgb{});
    EXPECT_THROW(art::CombineStrips(strips, 2), std::invalid_argument) << "strips of another size";
}

}  // namespace

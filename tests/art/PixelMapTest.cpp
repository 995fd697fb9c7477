// Text pixel maps and the icon made from them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "IconWriter.h"
#include "PixelMap.h"
#include "TestBitmap.h"

namespace {

// Parses small text pixel maps and checks the cells or the error message that comes back, then
// turns a drawn map into an icon and checks that the picture survives. The icon tests build their
// text with IconMap, pass it through ParsePixelMap and EncodeIcon, and where encoding succeeds
// read the bytes back with ReadIcon. Coordinates are x then y, counted from the top left as in the
// drawing.
TEST(PixelMap, ReadsTheLegendAndTheDrawing) {
    const art::PixelMap map = art::ParsePixelMap(
        "# comment\n"
        "colour . transparent\n"
        "colour R red\n"
        "colour g #1f8a2c\n"
        "pixels\n"
        ".R\r\n"
        "g.\n");
    // The first row ends in \r\n, so a width of 2 also shows that the carriage return is not taken
    // for a pixel.
    ASSERT_EQ(map.width, 2);
    ASSERT_EQ(map.height, 2);
    EXPECT_FALSE(map.At(0, 0).has_value());
    EXPECT_EQ(map.At(1, 0), (art::Rgb{255, 0, 0}));
    EXPECT_EQ(map.At(0, 1), (art::Rgb{0x1f, 0x8a, 0x2c}));
}

TEST(PixelMap, NamesTheLineOfEachFault) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"colour R crimson\npixels\nR\n", "line 1: unknown colour 'crimson'"},
        {"colour R red\npixels\nRR\nR\n", "line 4: row of 1 pixels, expected 2"},
        {"colour R red\npixels\nRx\n", "line 3: character 'x' has no colour"},
        {"colour R red\ncolour R blue\npixels\nR\n", "line 2: character 'R' has a colour already"},
        {"colour R red\npixels\n", "no pixels"},
        {"color R red\npixels\nR\n", "line 1: expected"},
    };
    for (const auto& sample : cases) {
        try {
            art::ParsePixelMap(sample.text);
            ADD_FAILURE() << "expected an error containing '" << sample.expected << "', got none";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(sample.expected), std::string::npos)
                << "expected '" << sample.expected << "', got '" << error.what() << "'";
        }
    }
}

std::string IconMap(char corner, const char* cornerColour) {
    std::string text = "colour . transparent\ncolour Y yellow\ncolour K black\ncolour C ";
    text += cornerColour;
    text += "\npixels\n";
    for (int y = 0; y < 32; ++y) {
        std::string row(32, '.');
        // Columns 8 to 23 are yellow in each row, with a single K at (10, 12); the rest stays
        // transparent.
        for (int x = 8; x < 24; ++x) row[static_cast<std::size_t>(x)] = y == 12 && x == 10 ? 'K' : 'Y';
        if (y == 31) row[31] = corner;
        text += row + "\n";
    }
    return text;
}

TEST(Icon, StoresColoursAndMaskAsDrawn) {
    const auto bytes = art::EncodeIcon(art::ParsePixelMap(IconMap('C', "white")));
    // 766 is 6 bytes of header, 16 of directory entry and 744 of image; the image is 40 + 64 + 512
    // + 128 for info header, palette, colours and mask.
    ASSERT_EQ(bytes.size(), 766u);
    const arttest::Icon icon = arttest::ReadIcon(bytes);
    EXPECT_EQ(icon.imageBytes, 744u);
    EXPECT_TRUE(icon.TransparentAt(0, 0));
    // Where the mask bit is set the colour is XORed onto the screen, so an index other than 0
    // would tint the background.
    EXPECT_EQ(icon.At(0, 0), 0);
    EXPECT_FALSE(icon.TransparentAt(8, 0));
    EXPECT_EQ(icon.At(8, 0), 11) << "yellow is standard colour 11";
    EXPECT_EQ(icon.At(10, 12), 0) << "the black eye";
    EXPECT_FALSE(icon.TransparentAt(10, 12)) << "black drawn is not transparent";
    EXPECT_FALSE(icon.TransparentAt(31, 31));
    EXPECT_EQ(icon.At(31, 31), 15) << "white is standard colour 15, in the bottom-right corner";
    // Column 24 is the first one right of the yellow band.
    EXPECT_TRUE(icon.TransparentAt(23 + 1, 5));
}

TEST(Icon, RefusesColoursOutsideTheSixteenAndOtherSizes) {
    EXPECT_THROW(art::EncodeIcon(art::ParsePixelMap(IconMap('C', "#123456"))), std::runtime_error);
    EXPECT_THROW(art::EncodeIcon(art::ParsePixelMap("colour Y yellow\npixels\nYY\nYY\n")), std::runtime_error);
}

}  // namespace

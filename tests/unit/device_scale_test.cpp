// Logical and device pixels: the one rounding rule that painting and hit
// testing share, the area resampling of pictures, the cache that scales
// each picture once, and the button face with lines of whole device pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ButtonFace.h"
#include "DeviceScale.h"
#include "ImageScaling.h"
#include "ScaledPictures.h"
#include "Surface.h"

namespace {

// Shrinking, whole and fractional scales. All of them have exact binary forms, so a rounding
// difference comes from the rule under test and not from the constant.
constexpr double kScales[] = {0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 3.0};

// Logical pixel n owns the device pixels from Edge(n) up to, but not including, Edge(n + 1). At
// 1.5 the edges of 0, 1 and 2 are 0, 2 and 3, so device pixels 0 and 1 belong to 0, and 2 belongs
// to 1. If the two mappings disagreed, a click could land on a neighbour of what was painted
// there.
TEST(DeviceScale, EveryDevicePixelBelongsToTheLogicalPixelWhoseEdgesEncloseIt) {
    for (const double s : kScales) {
        const DeviceScale scale(s);
        // Starts below zero, where rounding toward zero would give other results than rounding
        // down.
        for (int device = -40; device < 400; ++device) {
            const int logical = scale.ToLogical(device);
            ASSERT_LE(scale.Edge(logical), device) << "s = " << s << ", device pixel " << device;
            ASSERT_GT(scale.Edge(logical + 1), device) << "s = " << s << ", device pixel " << device;
        }
    }
}

// Halves round upward on both sides of zero: 565 at 1.5 is 847.5 and gives 848, while -3 gives
// -4.5 and so -4. A line is a whole number of pixels and at least one, even at 0.75.
TEST(DeviceScale, EdgesLengthsAndLines) {
    struct Case {
        double scale;
        int logical, edge;
        int line;
    } cases[] = {
        {1.0, 565, 565, 1}, {1.5, 565, 848, 2}, {2.0, 565, 1130, 2}, {1.25, 381, 476, 1},
        {1.5, 381, 572, 2}, {2.0, 381, 762, 2}, {3.0, 7, 21, 3},     {0.75, 4, 3, 1},
        {1.5, -3, -4, 2},  // edges to the left of the client round alike
    };
    for (const Case& c : cases) {
        const DeviceScale scale(c.scale);
        EXPECT_EQ(scale.Edge(c.logical), c.edge) << "s = " << c.scale << ", edge " << c.logical;
        EXPECT_EQ(scale.Line(), c.line) << "s = " << c.scale;
    }
    // Edge(565) is 848 and Edge(566) is 849, so one more device pixel already needs another
    // logical one.
    EXPECT_EQ(DeviceScale(1.5).LogicalLength(848), 565) << "the client's logical size back";
    EXPECT_EQ(DeviceScale(1.5).LogicalLength(849), 566) << "a partly covered last pixel counts";
    // NaN fails every comparison, so limiting to a range wouldn't catch it; it has to fall back to
    // 1 separately.
    EXPECT_EQ(DeviceScale(std::nan("")).Factor(), 1.0);
    EXPECT_EQ(DeviceScale(100.0).Factor(), DeviceScale::kLargest);
    EXPECT_EQ(DeviceScale(0.0).Factor(), DeviceScale::kSmallest);
    EXPECT_EQ(DeviceScale(1e9).Edge(std::numeric_limits<int>::max()), std::numeric_limits<int>::max())
        << "saturates instead of overflowing";
}

TEST(DeviceScale, TheCoverHoldsTheMappedRectangleAndIsItAtWholeScales) {
    const Rect rects[] = {{0, 0, 565, 381}, {101, 33, 151, 70}, {-7, -3, 5, 2}, {1, 1, 2, 2}};
    for (const double s : kScales) {
        const DeviceScale scale(s);
        for (const Rect& r : rects) {
            const Rect mapped = scale.ToDevice(r);
            const Rect cover = scale.Cover(r);
            // The intersection equals the mapped rectangle exactly when the cover contains it.
            EXPECT_EQ(Intersect(cover, mapped), mapped) << "s = " << s;
            if (s == std::floor(s)) {
                EXPECT_EQ(cover, mapped) << "s = " << s;
            }
        }
    }
}

constexpr Pixel kRed = MakePixel(255, 0, 0);
constexpr Pixel kBlue = MakePixel(0, 0, 255);

// The smallest picture with a seam: red on the left, blue on the right.
Image TwoByOne() {
    Image image;
    image.width = 2;
    image.height = 1;
    image.pixels = {kRed, kBlue};
    return image;
}

TEST(ImageScaling, WholeScalesRepeatExactlyAndFractionalOnesBlendOnlyTheSeams) {
    const Image doubled = ScaleImageByArea(TwoByOne(), 4, 2);
    // Pixels are stored row by row, so this is the row red, red, blue, blue twice.
    EXPECT_EQ(doubled.pixels, (std::vector<Pixel>{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}));
    const Image half = ScaleImageByArea(TwoByOne(), 3, 1);
    ASSERT_EQ(half.pixels.size(), 3u);
    EXPECT_EQ(half.pixels[0], kRed);
    // Each of the three pixels spans two thirds of a source pixel. The middle one reaches from 2/3
    // to 4/3, a third in red and a third in blue, and 127.5 rounds to 128.
    EXPECT_EQ(half.pixels[1], MakePixel(128, 0, 128)) << "the middle pixel covers half of each";
    EXPECT_EQ(half.pixels[2], kBlue);
    EXPECT_EQ(ScaleImageByArea(TwoByOne(), 1, 1).pixels, (std::vector<Pixel>{MakePixel(128, 0, 128)}))
        << "shrinking averages";
    EXPECT_TRUE(ScaleImageByArea(Image{}, 4, 4).IsEmpty());
    EXPECT_TRUE(ScaleImageByArea(TwoByOne(), 0, 4).IsEmpty());
    const Image stretched = StretchImageByRepetition(TwoByOne(), 5, 1);
    // For x from 0 to 4 the whole-number division gives 0, 0, 0, 1, 1.
    EXPECT_EQ(stretched.pixels, (std::vector<Pixel>{kRed, kRed, kRed, kBlue, kBlue})) << "x * 2 / 5";
}

// A picture shown stretched is scaled from its own pixels, never from a
// stretched copy: the result must be the copy's scaling, pixel for pixel.
TEST(ImageScaling, ScalingAsStretchedEqualsScalingTheStretchedCopy) {
    Image coded{5, 3, {}};
    for (int i = 0; i < 15; ++i)
        coded.pixels.push_back(MakePixel(static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i * 13),
                                         static_cast<std::uint8_t>(i * i), static_cast<std::uint8_t>(255 - i)));
    struct Case {
        int stretchedWidth, stretchedHeight, width, height;
    };
    // Larger and smaller, at whole and fractional scales, as the trophies
    // (the candle shrunk) and the photo (enlarged over the client) show it.
    const Case cases[] = {{5, 3, 10, 6}, {7, 4, 14, 8}, {7, 4, 11, 6}, {3, 2, 6, 4}, {2, 5, 3, 8}, {13, 1, 13, 1}};
    for (const Case& c : cases) {
        const Image copy = StretchImageByRepetition(coded, c.stretchedWidth, c.stretchedHeight);
        EXPECT_EQ(ScaleImageByArea(coded, c.stretchedWidth, c.stretchedHeight, c.width, c.height).pixels,
                  ScaleImageByArea(copy, c.width, c.height).pixels)
            << c.stretchedWidth << " x " << c.stretchedHeight << " to " << c.width << " x " << c.height;
    }
}

TEST(ScaledPictures, EachPictureIsScaledOncePerScaleAndSize) {
    ScaledPictures pictures;
    const TPicture picture = MakePicture(TwoByOne());
    EXPECT_EQ(&pictures.At(picture, Size{2, 1}, DeviceScale(1.0)), &picture->Pixels()) << "at 1 the picture itself";
    const Image& twice = pictures.At(picture, Size{2, 1}, DeviceScale(2.0));
    EXPECT_EQ(twice.width, 4);
    EXPECT_EQ(&pictures.At(picture, Size{2, 1}, DeviceScale(2.0)), &twice) << "kept, not scaled again";
    EXPECT_EQ(pictures.Count(), 1u);
    const Image& stretched = pictures.At(picture, Size{5, 1}, DeviceScale(2.0));
    EXPECT_EQ(stretched.pixels, (std::vector<Pixel>{kRed, kRed, kRed, kRed, kRed, kRed, kBlue, kBlue, kBlue,
                                                     kBlue, kRed, kRed, kRed, kRed, kRed, kRed, kBlue, kBlue,
                                                     kBlue, kBlue}))
        << "what scale 1 shows, each pixel repeated";
    EXPECT_EQ(pictures.At(picture, Size{2, 1}, DeviceScale(1.5)).width, 3);
    EXPECT_EQ(pictures.Count(), 3u);
    std::vector<TPicture> held;  // pictures still shown somewhere, so none goes for being unused
    for (int i = 0; i < 40; ++i) {
        held.push_back(MakePicture(TwoByOne()));
        pictures.At(held.back(), Size{2, 1}, DeviceScale(2.0));
    }
    // The bound as the drawing README states it, not as the code has it.
    EXPECT_EQ(pictures.Count(), 16u) << "bounded, and the bound in use";
    const TPicture huge = MakePicture(TwoByOne());
    EXPECT_EQ(&pictures.At(huge, Size{100000, 100000}, DeviceScale(2.0)), &huge->Pixels())
        << "beyond the budget the picture is stretched as at 1";
    pictures.Clear();
    EXPECT_EQ(pictures.Count(), 0u);
}

// Draws nothing and measures every text as empty: the face alone.
class NoText : public Typeface {
public:
    int TextWidth(std::string_view) const override { return 0; }
    int LineHeight() const override { return 0; }
    void DrawLine(Surface&, int, int, std::string_view, std::uint32_t, const Rect&) const override {}
};

TEST(ButtonFace, EveryLineIsWholeDevicePixelsWide) {
    struct Case {
        int line;
        int x, y;
        std::uint32_t rgb;
        const char* why;
    } cases[] = {
        {1, 0, 5, 0x000000, "the frame"},
        {1, 1, 5, 0xFFFFFF, "the highlight"},
        {1, 2, 5, 0xDFDFDF, "the light"},
        {1, 3, 5, 0xC0C0C0, "the face"},
        {2, 1, 20, 0x000000, "the frame, two pixels"},
        {2, 2, 20, 0xFFFFFF, "the highlight"},
        {2, 3, 20, 0xFFFFFF, "the highlight, two pixels"},
        {2, 4, 20, 0xDFDFDF, "the light"},
        {2, 5, 20, 0xDFDFDF, "the light, two pixels"},
        {2, 6, 20, 0xC0C0C0, "the face"},
        {2, 59, 20, 0x000000, "the frame on the right"},
        {2, 57, 20, 0x000000, "the dark shadow, two pixels"},
        {2, 55, 20, 0x808080, "the shadow, two pixels"},
        {2, 8, 8, 0x3F3F3F, "a focus dot, inverted face"},
        {2, 9, 9, 0x3F3F3F, "the same dot"},
        {2, 10, 8, 0xC0C0C0, "the gap after it"},
        {2, 11, 9, 0xC0C0C0, "the same gap"},
        {2, 12, 9, 0x3F3F3F, "the next dot"},
    };
    for (const Case& c : cases) {
        // A new surface for each row keeps one line width from showing through in the next.
        Surface surface(60, 40);
        DrawClassicButtonFace(surface, surface.Bounds(), c.line, false, true, "", NoText(), 0, surface.Bounds());
        EXPECT_EQ(surface.At(c.x, c.y), c.rgb) << c.why << " at line " << c.line << ", " << c.x << "," << c.y;
    }
}

TEST(DeviceScale, TheWindowOpensAtTheLargestStepThatFitsTheWorkArea) {
    // The game's client, 565 x 381 logical pixels; a frame of 10 x 30.
    struct Case {
        const char* why;
        double desired;
        int workWidth, workHeight;
        double scale;
    } cases[] = {
        {"fits as it is", 2.0, 1920, 1050, 2.0},
        {"1024 x 600 at 2: 1.5 is 572 + 30 high, 1.25 fits", 2.0, 1024, 600, 1.25},
        {"1024 x 576 less a panel", 2.0, 1024, 544, 1.25},
        {"exactly fitting at 1.5: 848 + 10 by 572 + 30", 2.0, 858, 602, 1.5},
        {"one pixel short of 1.5", 2.0, 858, 601, 1.25},
        {"a scale between the steps falls to the step below", 1.6, 1000, 600, 1.25},
        {"3 on a large screen takes 1.75 there", 3.0, 1100, 800, 1.75},
        {"too small even at 1 keeps 1", 2.0, 640, 400, 1.0},
        {"a desired 1 is never touched", 1.0, 320, 200, 1.0},
        {"below 1 is kept", 0.5, 320, 200, 0.5},
        {"no work area known", 2.0, 0, 0, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitScale(c.desired, 565, 381, 10, 30, c.workWidth, c.workHeight), c.scale) << c.why;
}

}  // namespace

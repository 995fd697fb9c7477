// The memory surface: fills and nearest-neighbour scaling cut to their clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ImageScaling.h"
#include "Surface.h"

// Rectangles at the ends of int saturate instead of overflowing.
TEST(Geometry, EdgesAndSizesSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The plain sum kMax + kMax would overflow int, which is undefined. The right edge stops at
    // kMax instead, leaving an empty rectangle at the end of the range.
    EXPECT_EQ(Rect::FromSize(kMax, kMax, kMax, 1), (Rect{kMax, kMax, kMax, kMax}));
    EXPECT_TRUE(Rect::FromSize(kMax, 0, 10, 10).IsEmpty());
    // This sum fits, kMin + kMax = -1, and must come out exact: saturation may set in only where
    // the result leaves the range.
    EXPECT_EQ(Rect::FromSize(kMin, 0, kMax, 1).right, -1);
    // The true difference is 4294967295, more than an int holds.
    EXPECT_EQ((Rect{kMin, kMin, kMax, kMax}).Width(), kMax);
    EXPECT_EQ((Rect{kMin, kMin, kMax, kMax}).Height(), kMax);
}

TEST(Surface, FillIsCutToClipAndSurface) {
    Surface s(4, 3);
    // Target, clip and the 4 x 3 surface have columns 1..2 and rows 1..2 in common. Right edges
    // are exclusive, so (3, 2) keeps its initial 0.
    s.Fill(Rect{-5, -5, 10, 10}, 0x123456, Rect{1, 1, 3, 9});
    EXPECT_EQ(s.At(0, 0), 0u);
    EXPECT_EQ(s.At(1, 1), 0x123456u);
    EXPECT_EQ(s.At(2, 2), 0x123456u);
    EXPECT_EQ(s.At(3, 2), 0u);
}

TEST(Surface, ScalingRepeatsAndDropsWithoutBlending) {
    Image img{2, 1, {MakePixel(255, 0, 0), MakePixel(0, 0, 255)}};
    Surface s(5, 1);
    s.DrawImage(img, Rect{0, 0, 5, 1}, s.Bounds());
    // 5 columns from 2: 0,0,0,1,1 (floor of x*2/5)
    EXPECT_EQ(s.At(0, 0), 0xFF0000u);
    EXPECT_EQ(s.At(2, 0), 0xFF0000u);
    EXPECT_EQ(s.At(3, 0), 0x0000FFu);
    EXPECT_EQ(s.At(4, 0), 0x0000FFu);

    Image wide{4, 1, {MakePixel(1, 1, 1), MakePixel(2, 2, 2), MakePixel(3, 3, 3), MakePixel(4, 4, 4)}};
    Surface t(2, 1);
    // Shrinking picks column x * 4 / 2, so 0 and 2. Columns 1 and 3 are dropped, not averaged in.
    t.DrawImage(wide, Rect{0, 0, 2, 1}, t.Bounds());
    EXPECT_EQ(t.At(0, 0), 0x010101u);
    EXPECT_EQ(t.At(1, 0), 0x030303u);
}

// Every pixel of a stretched picture comes from the column and row that
// (x - left) * width / target width, rounded down, names: checked against
// that formula for shrinking, enlarging and odd ratios, cut at odd places.
TEST(Surface, StretchedPixelsComeFromTheColumnAndRowOfTheirLeftAndTopEdge) {
    struct Case {
        int imageWidth, imageHeight;
        Rect target, clip;
    };
    // In the second case, canvas pixel (268, 296) comes from column 268 * 480 / 565 = 227 and row
    // 296 * 342 / 381 = 265, so the value 265 * 480 + 227 = 127427 is expected there. The clip
    // must not shift the scaling, which still counts from the target's corner.
    const Case cases[] = {
        {480, 342, Rect{0, 0, 565, 381}, Rect{0, 0, 565, 381}},
        {480, 342, Rect{0, 0, 565, 381}, Rect{268, 296, 318, 333}},
        {129, 265, Rect{24, 60, 49, 105}, Rect{30, 61, 40, 100}},
        {3, 2, Rect{-7, -3, 10, 9}, Rect{0, 0, 10, 9}},
        {7, 5, Rect{2, 1, 3, 2}, Rect{0, 0, 10, 9}},
        {1000, 3, Rect{1, 1, 8, 8}, Rect{0, 0, 10, 9}},
    };
    for (const Case& c : cases) {
        Image image{c.imageWidth, c.imageHeight, {}};
        // Each pixel holds its own index as its colour. The largest image has 164160 pixels, which
        // fits in the 24 colour bits.
        for (int i = 0; i < c.imageWidth * c.imageHeight; ++i) image.pixels.push_back(0xFF000000u | static_cast<Pixel>(i));
        // At least 10 x 9, so that small targets leave pixels around them that must stay 0.
        Surface surface(std::max(c.target.right, 10), std::max(c.target.bottom, 9));
        surface.DrawImage(image, c.target, c.clip);
        const Rect drawn = Intersect(Intersect(c.target, c.clip), surface.Bounds());
        int wrong = 0;
        for (int y = 0; y < surface.Height(); ++y) {
            for (int x = 0; x < surface.Width(); ++x) {
                std::uint32_t expected = 0;
                if (drawn.Contains(x, y)) {
                    // Widened to 64 bits before multiplying. Inside the drawn area x is never left
                    // of the target, so the division rounds down.
                    const auto sx = (x - c.target.left) * std::int64_t{c.imageWidth} / c.target.Width();
                    const auto sy = (y - c.target.top) * std::int64_t{c.imageHeight} / c.target.Height();
                    expected = static_cast<std::uint32_t>(sy * c.imageWidth + sx);
                }
                // Counts each wrong pixel but reports no more than three per case, since a wrong
                // formula would otherwise flood the output.
                if (surface.At(x, y) != expected && wrong++ < 3)
                    ADD_FAILURE() << c.imageWidth << " x " << c.imageHeight << " into " << c.target.Width() << " x "
                                  << c.target.Height() << ", pixel (" << x << ", " << y << "): expected " << expected
                                  << ", got " << surface.At(x, y);
            }
        }
    }
}

// A picture at a whole-number scale k, drawn in cells of k x k, shows what
// its copy stretched to the grid and enlarged k times shows: pixel for
// pixel, also where the clip or the surface's edge cuts a cell.
TEST(Surface, CellsOfAWholeScaleShowTheStretchedPictureEnlarged) {
    struct Case {
        int block;
        Size grid;  // the picture stretched to this many cells
        Rect clip;
    };
    const Case cases[] = {
        {2, Size{5, 3}, Rect{0, 0, 40, 40}},
        {2, Size{5, 3}, Rect{3, 1, 7, 6}},
        {3, Size{2, 7}, Rect{1, 4, 5, 20}},
        {2, Size{3, 2}, Rect{-4, -4, 5, 3}},
        {4, Size{7, 5}, Rect{2, 3, 27, 19}},
    };
    Image image{3, 2, {}};
    for (Pixel p = 1; p <= 6; ++p) image.pixels.push_back(0xFF000000u | p * 0x010203u);
    for (const Case& c : cases) {
        const Rect target = Rect::FromSize(2, 1, c.grid.width * c.block, c.grid.height * c.block);
        const Image enlarged = ScaleImageByArea(StretchImageByRepetition(image, c.grid.width, c.grid.height),
                                                target.Width(), target.Height());
        Surface expected(40, 40);
        expected.DrawImage(enlarged, target, c.clip);
        Surface drawn(40, 40);
        drawn.DrawImage(image, target, c.clip, c.block);
        int wrong = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (drawn.At(x, y) != expected.At(x, y) && wrong++ < 3)
                    ADD_FAILURE() << "cells of " << c.block << ", grid " << c.grid.width << " x " << c.grid.height
                                  << ", pixel (" << x << ", " << y << "): expected " << expected.At(x, y) << ", got "
                                  << drawn.At(x, y);
    }
}

TEST(Surface, PaintsIntoLentPixelsUntilResizedAndItsCopiesOwnTheirs) {
    // Has to outlive the borrowing, since the surface paints into this memory directly.
    std::vector<std::uint32_t> window(4 * 3, 0x111111);
    Surface surface(2, 2);
    surface.Borrow(window.data(), 4, 3);
    ASSERT_TRUE(surface.Borrowed());
    surface.Fill(Rect{1, 1, 3, 2}, 0xABCDEF, surface.Bounds());
    EXPECT_EQ(window[1 * 4 + 1], 0xABCDEFu) << "painted straight into the lent rows";
    EXPECT_EQ(window[1 * 4 + 3], 0x111111u);

    Surface copy = surface;
    EXPECT_FALSE(copy.Borrowed());
    copy.Fill(copy.Bounds(), 0x222222, copy.Bounds());
    EXPECT_EQ(window[0], 0x111111u) << "a copy paints into pixels of its own";
    EXPECT_EQ(copy.At(3, 2), 0x222222u);

    // The size is the same as before on purpose: even then Resize must let go of the lent pixels.
    surface.Resize(4, 3);
    EXPECT_FALSE(surface.Borrowed());
    surface.Fill(surface.Bounds(), 0x333333, surface.Bounds());
    EXPECT_EQ(window[1 * 4 + 1], 0xABCDEFu) << "after Resize the lent pixels are left alone";
}

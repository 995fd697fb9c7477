// The memory surface: fills and nearest-neighbour scaling cut to their clip.
#include <gtest/gtest.h>

#include <limits>

#include "Surface.h"

// Rectangles at the ends of int saturate instead of overflowing.
TEST(Geometry, EdgesAndSizesSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(Rect::FromSize(kMax, kMax, kMax, 1), (Rect{kMax, kMax, kMax, kMax}));
    EXPECT_TRUE(Rect::FromSize(kMax, 0, 10, 10).IsEmpty());
    EXPECT_EQ(Rect::FromSize(kMin, 0, kMax, 1).right, -1);
    EXPECT_EQ((Rect{kMin, kMin, kMax, kMax}).Width(), kMax);
    EXPECT_EQ((Rect{kMin, kMin, kMax, kMax}).Height(), kMax);
}

TEST(Surface, FillIsCutToClipAndSurface) {
    Surface s(4, 3);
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
    t.DrawImage(wide, Rect{0, 0, 2, 1}, t.Bounds());
    EXPECT_EQ(t.At(0, 0), 0x010101u);
    EXPECT_EQ(t.At(1, 0), 0x030303u);
}

// The real window at device scales 1, 1.5 and 2 over the headless seam: the
// same logical screen, pictures repeated exactly at 2, text drawn anew at its
// device size, hits decided where the pixels are painted, and moves that
// leave nothing behind.
#include <gtest/gtest.h>

#include <vector>

#include "GameFixture.h"

namespace {
constexpr std::uint32_t kParcelGreen = 0x007300;

// The round's screen with nothing on the photo: the parcel and the counter hidden.
std::vector<std::uint32_t> BarePhoto(Game& game) {
    game.Click(*game.form().Start);
    game.form().Zufall->SetEnabled(false);
    game.form().Kerze->SetVisible(false);
    game.form().Counter->SetVisible(false);
    game.Settle();
    const Surface& canvas = game.form().Canvas();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
}

TEST(Scale, TheWindowIsTheSameLogicalSizeInMoreDevicePixels) {
    struct Case {
        double scale;
        int width, height;
    } cases[] = {{1.0, 565, 381}, {1.5, 848, 572}, {2.0, 1130, 762}};
    for (const Case& c : cases) {
        Game game(OnScreen{c.scale});
        EXPECT_EQ(game.system.Main()->settings.clientWidth, 565) << "asked for in logical pixels";
        EXPECT_EQ(game.form().ClientWidth(), 565) << "s = " << c.scale;
        EXPECT_EQ(game.form().Canvas().Width(), c.width) << "s = " << c.scale;
        EXPECT_EQ(game.form().Canvas().Height(), c.height) << "s = " << c.scale;
        const Rect bounds = game.system.WindowBounds(game.form().Handle());
        // Centred by its outer size in device pixels on the 1280 x 1024 screen.
        EXPECT_EQ(bounds.left, std::max((1280 - bounds.Width()) / 2, 0)) << "s = " << c.scale;
        EXPECT_EQ(bounds.Width(), c.width + 8) << "s = " << c.scale;
    }
}

// Density is a device scale; another number of pixels per inch is the
// player's choice, and the layout measure then grows the logical window.
TEST(Scale, PixelsPerInchAskedForMoveTheLayoutMeasureAndTheScaleDoesNot) {
    struct Case {
        OnScreen screen;
        int logicalWidth, logicalHeight, deviceWidth, deviceHeight;
    } cases[] = {
        {{2.0, 0}, 565, 381, 1130, 762},
        {{1.0, 120}, 716, 483, 716, 483},  // Comic Neue at 14 px: a line of 19, not 15
        {{2.0, 120}, 716, 483, 1432, 966},
    };
    for (const Case& c : cases) {
        Game game(c.screen);
        EXPECT_EQ(game.form().ClientWidth(), c.logicalWidth) << c.screen.pixelsPerInch;
        EXPECT_EQ(game.form().ClientHeight(), c.logicalHeight) << c.screen.pixelsPerInch;
        EXPECT_EQ(game.form().Canvas().Width(), c.deviceWidth) << c.screen.scale;
        EXPECT_EQ(game.form().Canvas().Height(), c.deviceHeight) << c.screen.scale;
    }
}

TEST(Scale, AtTwoThePhotoIsTheExactRepetitionOfScaleOne) {
    std::vector<std::uint32_t> once;
    {
        Game game;
        once = BarePhoto(game);
    }
    Game game(OnScreen{2.0});
    const std::vector<std::uint32_t> twice = BarePhoto(game);
    ASSERT_EQ(twice.size(), once.size() * 4);
    for (int y = 0; y < 762; ++y)
        for (int x = 0; x < 1130; ++x)
            ASSERT_EQ(twice[static_cast<std::size_t>(y) * 1130 + x], once[static_cast<std::size_t>(y / 2) * 565 + x / 2])
                << "device pixel " << x << "," << y;
}

bool Dark(std::uint32_t p) { return ((p >> 16) & 0xFF) < 60 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60; }

TEST(Scale, AtTwoTheTextIsDrawnAtItsDeviceSizeNotDoubled) {
    // The instructions' first lines, at 1 and at 2.
    std::vector<std::uint32_t> once;
    {
        Game game;
        const Surface& canvas = game.form().Canvas();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 565; ++x) once.push_back(canvas.At(x, y));
    }
    Game game(OnScreen{2.0});
    SaveScreen(game, "screen-start-at-2");
    const Surface& canvas = game.form().Canvas();
    int darkOnce = 0, darkTwice = 0, unlikeTheirDouble = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 1130; ++x) {
            const std::uint32_t shown = canvas.At(x, y);
            darkTwice += Dark(shown);
            unlikeTheirDouble += shown != once[static_cast<std::size_t>(y / 2) * 565 + x / 2];
        }
    for (const std::uint32_t p : once) darkOnce += Dark(p);
    // Four times the ink, give or take what the outlines' new rasterisation moves.
    EXPECT_NEAR(darkTwice, 4 * darkOnce, darkOnce) << "the text is twice as large";
    EXPECT_GT(unlikeTheirDouble, darkOnce / 2) << "the glyphs are rendered anew, not pixels doubled";
}

TEST(Scale, AtTwoTheButtonFaceHasLinesOfTwoPixels) {
    Game game(OnScreen{2.0});
    const Surface& canvas = game.form().Canvas();
    // Start at 202, 240, 161 x 49, focused: frame, highlight, light, face.
    const int y = 2 * 240 + 49;  // its middle row
    struct Case {
        int x;
        std::uint32_t rgb;
    } cases[] = {{404, 0x000000}, {405, 0x000000}, {406, 0xFFFFFF}, {407, 0xFFFFFF},
                 {408, 0xDFDFDF}, {409, 0xDFDFDF}, {410, 0xC0C0C0}, {725, 0x000000},
                 {723, 0x000000}, {722, 0x000000}, {721, 0x808080}, {720, 0x808080}};
    for (const Case& c : cases) EXPECT_EQ(canvas.At(c.x, y), c.rgb) << "at " << c.x;
}

TEST(Scale, AHitIsDecidedWherePixelsArePaintedAtOneAndAHalf) {
    Game game(OnScreen{1.5});
    game.Click(*game.form().Start);
    game.form().Zufall->SetEnabled(false);
    TImage& target = *game.form().Kerze;  // 50 x 37, at device 152..226 x 152..206
    struct Case {
        int x, y;
        bool hit;
        const char* why;
    } cases[] = {
        {151, 170, false, "the device pixel left of the target"},
        {152, 170, true, "the target's first column"},
        {226, 170, true, "its last column"},
        {227, 170, false, "the pixel after it"},
        {180, 151, false, "above the target"},
        {180, 152, true, "its first row"},
        {180, 206, true, "its last row"},
        {180, 207, false, "below it"},
    };
    const Surface& canvas = game.form().Canvas();
    for (const Case& c : cases) {
        // A hit passes the turn on: the same target at the same place again.
        game.form().Kerzea->SetVisible(false);
        game.form().Kerzeb->SetVisible(false);
        target.SetBounds(101, 101, 50, 37);
        target.SetVisible(true);
        game.Run(600);  // no double-click with the click before
        // The parcel's top and bottom rows are its dark green edge: painted
        // exactly where it is hit, and not a pixel beyond.
        if (c.x == 180) {
            EXPECT_EQ(canvas.At(c.x, c.y) == kParcelGreen, c.hit) << c.why << ": what is painted there";
        }
        const int before = Treffer;
        game.system.Click(c.x, c.y);
        game.Settle();
        EXPECT_EQ(Treffer - before, c.hit ? 1 : 0) << c.why << " at " << c.x << "," << c.y;
    }
}

TEST(Scale, AMovingTargetLeavesNoDevicePixelBehindAtOneAndAHalf) {
    Game game(OnScreen{1.5});
    game.Click(*game.form().Start);
    game.Run(3000);  // three jumps, thirty ticks
    SaveScreen(game, "screen-round-at-1.5");
    const Surface& canvas = game.form().Canvas();
    const std::vector<std::uint32_t> shown(canvas.Row(0), canvas.Row(0) + canvas.Width() * canvas.Height());
    game.form().Zufall->SetEnabled(false);
    game.form().InvalidateAll();
    game.Settle();
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            ASSERT_EQ(canvas.At(x, y), shown[static_cast<std::size_t>(y) * canvas.Width() + x])
                << "a stale pixel at " << x << "," << y;
}

TEST(Scale, AChangeOfScalePaintsTheWindowAsIfOpenedThere) {
    std::vector<std::uint32_t> opened;
    {
        Game game(OnScreen{2.0});
        const Surface& canvas = game.form().Canvas();
        opened.assign(canvas.Row(0), canvas.Row(0) + canvas.Width() * canvas.Height());
    }
    Game game;
    game.system.ChangeScale(2.0);
    game.Settle();
    const Surface& canvas = game.form().Canvas();
    ASSERT_EQ(canvas.Width(), 1130);
    EXPECT_EQ(game.form().ClientWidth(), 565) << "the same logical client";
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            ASSERT_EQ(canvas.At(x, y), opened[static_cast<std::size_t>(y) * canvas.Width() + x]) << x << "," << y;
}

TEST(Scale, MaximisedAndRestoredAtOneAndAHalfTheLogicalClientFollowsTheDevicePixels) {
    Game game(OnScreen{1.5});
    struct Case {
        int deviceWidth, deviceHeight, logicalWidth, logicalHeight;
    } cases[] = {{1920, 1050, 1280, 700}, {1921, 1051, 1281, 701}, {848, 572, 565, 381}};
    for (const Case& c : cases) {
        game.system.Push(SystemEvent::ClientResized{c.deviceWidth, c.deviceHeight});
        game.Settle();
        EXPECT_EQ(game.form().ClientWidth(), c.logicalWidth) << c.deviceWidth;
        EXPECT_EQ(game.form().ClientHeight(), c.logicalHeight) << c.deviceHeight;
        EXPECT_EQ(game.form().Canvas().Width(), c.deviceWidth);
        EXPECT_EQ(game.form().Hintergr->BoundsRect(), (Rect{0, 0, c.logicalWidth, c.logicalHeight}))
            << "the photo fills the client";
        EXPECT_EQ(game.form().Canvas().At(c.deviceWidth - 1, c.deviceHeight - 1), 0x008000u)
            << "painted to the last device pixel";
        EXPECT_EQ(game.form().Start->BoundsRect(), Rect::FromSize(202, 240, 161, 49)) << "Start keeps its place";
    }
}

// A jump at 2 costs at most four times the pixels of a jump at 1, and not
// one push more: the same seed makes the same jumps at both scales.
TEST(Scale, AJumpAtTwoPushesNoMoreAndAtMostFourTimesThePixels) {
    struct Figures {
        std::uint64_t pixels;
        int pushes;
    };
    auto measure = [](double scale) {
        Game game(OnScreen{scale});
        game.Click(*game.form().Start);
        const std::uint64_t pixels = game.system.presentedPixels;
        const int pushes = game.system.presentCount;
        game.Run(20000);
        return Figures{game.system.presentedPixels - pixels, game.system.presentCount - pushes};
    };
    const Figures once = measure(1.0);
    const Figures twice = measure(2.0);
    ASSERT_GE(once.pushes, 20) << "a jump a second";
    EXPECT_EQ(twice.pushes, once.pushes);
    EXPECT_LE(twice.pixels, 4 * once.pixels);
    EXPECT_GE(twice.pixels, 4 * once.pixels * 9 / 10) << "the same areas, in device pixels";
}

}  // namespace

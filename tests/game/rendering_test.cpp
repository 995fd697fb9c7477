// What the player sees, painted from the real description and artwork into
// the memory surface. The four screens are also saved for a look.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {
// Pixels are compared as whole values, and the canvas is expected to hold 0 in the top byte. That
// is why picture pixels are masked with 0xFFFFFF before they are compared with it.
constexpr std::uint32_t kGreen = 0x008000;
constexpr std::uint32_t kParcelGreen = 0x007300;

// Starts inside out, so the first matching pixel sets all four sides through min and max. A box of
// one pixel has left == right, unlike a Rect, whose right and bottom lie one past the end.
struct Box {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // inclusive
    bool Empty() const { return right < 0; }
};

// The box of the pixels of `area` for which `match` holds.
template <class Match> Box Find(const Surface& canvas, const Rect& area, Match match) {
    Box box;
    // Half-open like the Rect, and not clipped here: the area has to lie within the canvas. With
    // no match the box keeps its starting values and Empty() holds.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (match(canvas.At(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// All three channels must be below 60: 0x3B3B3B (59) counts, 0x3C3C3C (60) does not, so the paler
// rims of smoothed glyphs are left out.
bool Dark(std::uint32_t p) { return ((p >> 16) & 0xFF) < 60 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60; }
// Blue is not looked at. Button grey 0xC0C0C0 fails on its green of 192, the green ground on its
// red of 0.
bool Reddish(std::uint32_t p) { return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 100; }

TEST(Rendering, StartScreenIsGreenWithCentredInstructionsAndTheStartButton) {
    Game game;
    SaveScreen(game, "screen-1-start");
    const Surface& canvas = game.form().Canvas();
    EXPECT_EQ(canvas.At(2, 378), kGreen) << "no photo shows through";
    EXPECT_EQ(canvas.At(560, 200), kGreen);
    // The area ends at row 235, above the Start button, whose black frame would count as dark and
    // stretch the box.
    const Box text = Find(canvas, Rect{0, 0, 565, 235}, Dark);
    ASSERT_FALSE(text.Empty()) << "the instructions are drawn in black";
    EXPECT_LT(text.top, 15) << "lines start at the top edge";
    EXPECT_NEAR((text.left + text.right) / 2, 282, 12) << "lines are centred";
    EXPECT_GT(text.right - text.left, 400) << "the long line wraps within the width";
    // Only the exact face colour matches, so frame and edges fall outside the box: 202 + 1 + 2 =
    // 205 on the left, 362 - 3 = 359 on the right.
    const Box button = Find(canvas, Rect{150, 230, 420, 300}, [](std::uint32_t p) { return p == 0xC0C0C0; });
    // The focused button at 202..362: a black frame, then the 2-pixel edge.
    EXPECT_EQ(button.left, 205);
    EXPECT_EQ(button.right, 359);
}

TEST(Rendering, StartShowsThePhotoStretchedOverTheClientArea) {
    Game game;
    game.Click(*game.form().Start);
    game.form().Kerze->SetVisible(false);  // out of the way of the comparison
    game.form().Counter->SetVisible(false);
    game.Settle();
    const Surface& canvas = game.form().Canvas();
    const Image& photo = game.form().Hintergr->Picture()->Pixels();
    ASSERT_EQ(photo.width, 480);
    ASSERT_EQ(photo.height, 342);
    for (int y = 0; y < 381; y += 7)
        for (int x = 0; x < 565; x += 11)
            ASSERT_EQ(canvas.At(x, y), photo.At(x * 480 / 565, y * 342 / 381) & 0xFFFFFF) << x << "," << y;
}

TEST(Rendering, AShownTargetIsItsPictureOnAFullDarkGreenRectangle) {
    Game game;
    game.Run(100);
    game.Click(*game.form().Start);
    SaveScreen(game, "screen-2-round");
    // Read after the click, so the test holds wherever the target happens to stand.
    const Rect r = game.form().Kerze->BoundsRect();
    const Surface& canvas = game.form().Canvas();
    // A target may reach past the right edge of the client, where the canvas has no pixels to
    // read.
    for (int x = r.left; x < std::min(r.right, 565); ++x) {
        EXPECT_EQ(canvas.At(x, r.top), kParcelGreen) << x;
        // The bottom is exclusive, so the last row is bottom - 1, and it can be read only if the
        // target ends within the 381 rows.
        if (r.bottom <= 381) {
            EXPECT_EQ(canvas.At(x, r.bottom - 1), kParcelGreen) << x;
        }
    }
}

TEST(Rendering, ATrophyLiesBeneathATarget) {
    Game game;
    game.Click(*game.form().Start);
    game.form().Zufall->SetEnabled(false);
    game.form().Kerze->SetLeft(100);
    game.form().Kerze->SetTop(100);
    TImage& trophy = *game.form().Image1;
    trophy.SetLeft(100);
    trophy.SetTop(100);
    trophy.SetVisible(true);
    game.Settle();
    const Surface& canvas = game.form().Canvas();
    EXPECT_EQ(canvas.At(101, 101), kParcelGreen) << "the target's corner above the trophy";
    const Image& candle = trophy.Picture()->Pixels();
    EXPECT_EQ(canvas.At(110, 142), candle.At(10 * 129 / 25, 42 * 265 / 45) & 0xFFFFFF) << "the candle below the target";
    game.system.Click(105, 105);
    game.Settle();
    EXPECT_EQ(Treffer, 1) << "a click where both lie goes to the target";
}

TEST(Rendering, TheGreetingHidesFertigAndTrophiesButNotTheButtons) {
    Game game;
    game.Click(*game.form().Start);
    game.Run(30000);
    SaveScreen(game, "screen-3-end-of-round");
    game.Click(*game.form().Ende);
    // Placed by hand inside the greeting's rectangle, so that there is surely a trophy under it to
    // hide.
    TImage& trophy = *game.form().Image2;
    trophy.SetLeft(90);
    trophy.SetTop(100);
    trophy.SetVisible(true);
    game.Settle();
    SaveScreen(game, "screen-4-farewell");
    const Surface& canvas = game.form().Canvas();
    const Rect greeting{86, 40, 479, 257};
    // The greeting's 393 x 217 pixels, row by row, while Label1 and the trophy are still visible
    // beneath it.
    std::vector<std::uint32_t> shown;
    for (int y = greeting.top; y < greeting.bottom; ++y)
        for (int x = greeting.left; x < greeting.right; ++x) shown.push_back(canvas.At(x, y));

    game.form().Label1->SetVisible(false);
    trophy.SetVisible(false);
    game.Settle();
    // Runs in the same row order in which the pixels were stored. If either hidden control had
    // shown through, its removal would change a pixel here.
    std::size_t i = 0;
    for (int y = greeting.top; y < greeting.bottom; ++y)
        for (int x = greeting.left; x < greeting.right; ++x, ++i)
            ASSERT_EQ(canvas.At(x, y), shown[i]) << "Label2 covers whatever lies under it, at " << x << "," << y;
    EXPECT_EQ(canvas.At(125, 215), 0xC0C0C0u) << "Ende's face above the greeting";
    EXPECT_EQ(canvas.At(440, 215), 0xC0C0C0u) << "Nochmal's face above the greeting";
    // Ends at row 200, short of row 215, where the two button faces were just sampled.
    const Box text = Find(canvas, Rect{86, 40, 479, 200}, Reddish);
    ASSERT_FALSE(text.Empty());
    EXPECT_NEAR((text.left + text.right) / 2, 282, 12) << "the greeting's lines are centred";
}

TEST(Rendering, TheCounterStaysCentredAndIsCutAtBothSides) {
    Game game;
    game.Click(*game.form().Start);
    game.form().Zufall->SetEnabled(false);
    game.form().Kerze->SetVisible(false);
    game.form().Counter->SetCaption("88888");
    game.Settle();
    const Surface& canvas = game.form().Canvas();
    const Rect counter = game.form().Counter->BoundsRect();  // 504..560
    const Box digits = Find(canvas, counter, Reddish);
    EXPECT_LE(digits.left, counter.left + 2) << "the wide count reaches the left edge";
    EXPECT_GE(digits.right, counter.right - 5) << "and the right edge";
    const Image& photo = game.form().Hintergr->Picture()->Pixels();
    for (int y = 0; y < counter.bottom; ++y)
        for (int x : {counter.left - 1, counter.right})
            ASSERT_EQ(canvas.At(x, y), photo.At(x * 480 / 565, y * 342 / 381) & 0xFFFFFF)
                << "nothing is drawn outside the label, at " << x << "," << y;
    game.form().Counter->SetCaption("7");
    game.Settle();
    const Box seven = Find(canvas, counter, Reddish);
    EXPECT_NEAR((seven.left + seven.right) / 2, 532, 3) << "a narrow count is centred in 504..560";
}
}  // namespace

// Catching: the turn of the three views, the count, and the trophies placed
// from the position tables, for the first eighteen hits of a round.
#include <gtest/gtest.h>

#include <climits>

#include "GameFixture.h"

namespace {
// A round whose tables hold a distinct place per entry, frozen so that the
// places the handler reads are known.
struct FrozenRound : Game {
    // Zufall has to stay off once the tables are filled: its handler rewrites them, and one more
    // tick would replace the known places. The hundreds digit of x tells the table and the rest
    // the entry, so a trophy at (203, 23) can only have come from PosKerzea[3].
    FrozenRound() {
        Click(*form().Start);
        form().Zufall->SetEnabled(false);
        for (int j = 0; j < kPlacesPerTable; ++j) {
            PosKerze[j] = {100 + j, 10 + j};
            PosKerzea[j] = {200 + j, 20 + j};
            PosKerzeb[j] = {300 + j, 30 + j};
        }
    }
};

// Hit n reads entry (n - 1) / 3 of the table whose turn is (n - 1) % 3. Hit 8, for example, gives
// entry 2 and turn 1, so its trophy stands at PosKerzea[2] = (202, 22) and Kerzeb is shown next.
TEST(Catching, TheFirstEighteenHitsOfARound) {
    struct Hit {
        const char* shownNext;
        TargetPlace trophy;
    };
    const Hit hits[18] = {
        {"Kerzea", {100, 10}}, {"Kerzeb", {200, 20}}, {"Kerze", {300, 30}},  // entry 0
        {"Kerzea", {101, 11}}, {"Kerzeb", {201, 21}}, {"Kerze", {301, 31}},
        {"Kerzea", {102, 12}}, {"Kerzeb", {202, 22}}, {"Kerze", {302, 32}},
        {"Kerzea", {103, 13}}, {"Kerzeb", {203, 23}}, {"Kerze", {303, 33}},
        {"Kerzea", {104, 14}}, {"Kerzeb", {204, 24}}, {"Kerze", {304, 34}},
        {"Kerzea", {105, 15}}, {"Kerzeb", {205, 25}}, {"Kerze", {305, 35}},  // entry 5
    };
    FrozenRound game;
    for (int n = 1; n <= 18; ++n) {
        const Hit& hit = hits[n - 1];
        game.ClickShownTarget();
        EXPECT_EQ(Treffer, n);
        EXPECT_EQ(game.form().Counter->Caption(), std::to_string(n));
        EXPECT_EQ(game.ShownTarget().Name, hit.shownNext) << "hit " << n;
        TImage& trophy = *game.form().Trophy(n);
        EXPECT_TRUE(trophy.Visible()) << "Image" << n;
        EXPECT_EQ(trophy.BoundsRect(), Rect::FromSize(hit.trophy.x, hit.trophy.y, 25, 45)) << "Image" << n;
        // Hit 18 fills the last trophy, so there is no following one to ask for.
        if (n < 18) {
            EXPECT_FALSE(game.form().Trophy(n + 1)->Visible()) << "Image" << n + 1 << " before its hit";
        }
    }
}

// The trophies' places are kept after hit 18 and compared after hit 22, so a count that started
// over at Image1 would show up as a moved trophy. The turn does start over: (19 - 1) % 3 is 0,
// Kerze's turn, and Kerzea follows.
TEST(Catching, FromTheNineteenthHitTheCountAndTurnGoOnWithoutTrophies) {
    FrozenRound game;
    for (int n = 1; n <= 18; ++n) game.ClickShownTarget();
    std::vector<Rect> trophies;
    for (int n = 1; n <= 18; ++n) trophies.push_back(game.form().Trophy(n)->BoundsRect());
    const char* next[] = {"Kerzea", "Kerzeb", "Kerze", "Kerzea"};
    for (int n = 19; n <= 22; ++n) {
        game.ClickShownTarget();
        EXPECT_EQ(game.form().Counter->Caption(), std::to_string(n));
        EXPECT_EQ(game.ShownTarget().Name, next[n - 19]);
    }
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(game.form().Trophy(n)->BoundsRect(), trophies[n - 1]) << "Image" << n;
}

// This round is not frozen: the 500 ms let real ticks place Kerze and fill its table. The place
// has to be read before the hit, and only left and top are compared because a trophy has a size of
// its own.
TEST(Catching, TheFirstHitShowsImage1WhereKerzeStood) {
    Game game;
    game.Run(500);
    game.Click(*game.form().Start);
    const Rect caught = game.form().Kerze->BoundsRect();
    game.ClickShownTarget();
    EXPECT_FALSE(game.form().Kerze->Visible());
    EXPECT_TRUE(game.form().Kerzea->Visible());
    EXPECT_EQ(game.form().Image1->Left(), caught.left);
    EXPECT_EQ(game.form().Image1->Top(), caught.top);
    EXPECT_EQ(game.form().Counter->Caption(), "1");
}

// The hit goes by the control's bounds, not by what the picture shows there. The window has scale
// 1 here, so the logical corner can be passed on as device pixels.
TEST(Catching, AGreenCornerIsPartOfTheTarget) {
    Game game;
    game.Run(100);
    game.Click(*game.form().Start);
    const Rect r = game.form().Kerze->BoundsRect();
    game.system.Click(r.left, r.top);  // the dark-green corner of the picture
    game.Settle();
    EXPECT_EQ(Treffer, 1);
}

// ALaterRoundMovesOnlyTheTrophiesItComesTo depends on the same rule: two quick clicks on one spot
// would cost it a hit.
TEST(Catching, ADoubleClickCountsOneHit) {
    FrozenRound game;
    const Rect r = game.ShownTarget().BoundsRect();
    game.system.DoubleClick(r.left + 3, r.top + 3);
    game.Settle();
    EXPECT_EQ(Treffer, 1);
}

// The opening hit is needed to bring a trophy into view, which is why the count to be kept is 1
// and not 0. The point (5, 370) is well clear of that trophy.
TEST(Catching, ClicksOnTrophiesLabelsAndThePhotoDoNothing) {
    FrozenRound game;
    game.ClickShownTarget();  // Image1 at (100, 10), Kerzea shown
    game.Click(*game.form().Image1);
    game.Click(*game.form().Counter);
    game.system.Click(5, 370);  // the photo
    game.Settle();
    EXPECT_EQ(Treffer, 1);
}

// The turn follows the count, which starts over with Nochmal, and not the target on view. Hit 1
// therefore reads PosKerze[0] although Kerzea was clicked, and then shows Kerzea, which was
// visible already.
TEST(Catching, AfterNochmalTheFirstHitIsKerzesTurnWhicheverTargetIsShown) {
    FrozenRound game;
    game.ClickShownTarget();  // Kerzea shown now
    // The round has to run out before Nochmal can start the next one.
    game.Run(30000);
    game.Click(*game.form().Nochmal);
    game.form().Zufall->SetEnabled(false);
    ASSERT_EQ(game.ShownTarget().Name, "Kerzea");
    game.ClickShownTarget();
    EXPECT_EQ(game.form().Image1->BoundsRect(), Rect::FromSize(PosKerze[0].x, PosKerze[0].y, 25, 45));
    EXPECT_EQ(game.ShownTarget().Name, "Kerzea") << "Kerze's turn again: Kerzea comes next";
}

// Kerze's table gets new places before the second round, so a moved trophy can be told from one
// left alone. Hit 4 is Kerze's turn with entry 1, which puts Image4 at (401, 41) instead of the
// first round's (101, 11). Image5 would be hit 5, which never comes, so it keeps its old place and
// stays visible.
TEST(Catching, ALaterRoundMovesOnlyTheTrophiesItComesTo) {
    FrozenRound game;
    for (int n = 1; n <= 10; ++n) game.ClickShownTarget();
    const Rect fifth = game.form().Image5->BoundsRect();
    game.Run(30000);
    game.Click(*game.form().Nochmal);
    game.form().Zufall->SetEnabled(false);
    for (int j = 0; j < kPlacesPerTable; ++j) PosKerze[j] = {400 + j, 40 + j};
    // Kerzea stays shown through the first hit: clicks on it are spaced
    // apart so that none is a double-click.
    for (int n = 1; n <= 4; ++n) {
        game.ClickShownTarget();
        game.Run(600);
    }
    EXPECT_EQ(game.form().Image4->BoundsRect(), Rect::FromSize(401, 41, 25, 45));
    EXPECT_EQ(game.form().Image5->BoundsRect(), fifth);
    for (int n = 5; n <= 10; ++n) EXPECT_TRUE(game.form().Trophy(n)->Visible());
    EXPECT_FALSE(game.form().Image11->Visible());
}

// The turn is the count before the hit modulo 3, taken as unsigned. 2147483646 gives 0 (Kerze),
// 2147483647 gives 1 (Kerzea) and 2147483648 gives 2 (Kerzeb). Taken as signed, the last would be
// -2147483648 % 3 = -2, an index before the start of a table.
TEST(Catching, TheCountWrapsInsteadOfOverflowingAndShowsNoTrophyBelowOne) {
    FrozenRound game;
    Treffer = INT32_MAX - 1;
    game.ClickShownTarget();
    EXPECT_EQ(game.form().Counter->Caption(), "2147483647");
    game.ClickShownTarget();
    EXPECT_EQ(Treffer, INT32_MIN);
    EXPECT_EQ(game.form().Counter->Caption(), "-2147483648");
    // 2147483646, 2147483647, then 2147483648 as the turn sees it: the turn
    // goes on in step and every index stays in range.
    EXPECT_EQ(game.ShownTarget().Name, "Kerzeb");
    game.ClickShownTarget();
    EXPECT_EQ(game.ShownTarget().Name, "Kerze");
    // The counts passed through lie far above 18 or below 1, so no hit may bring up a trophy.
    for (int n = 1; n <= 18; ++n) EXPECT_FALSE(game.form().Trophy(n)->Visible()) << "Image" << n;
}
}  // namespace

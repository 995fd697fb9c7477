// The jumping targets: the generator bit for bit, places as a function of
// the clock's second, and ticks that run across a change of second.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "Random.h"

namespace {
// The places expected further down rest on these exact numbers: for second 1'000'000'000 the first
// output gives a target's x and the second its y.
TEST(Generator, KnownOutputs) {
    SeedRandom(0);
    EXPECT_EQ(NextRandom(), 0u);
    EXPECT_EQ(NextRandom(), 346u);
    EXPECT_EQ(NextRandom(), 13854878u);

    SeedRandom(1'000'000'000);
    EXPECT_EQ(NextRandom(), 255137333u);
    EXPECT_EQ(NextRandom(), 536066971u);
}

// The outputs have 31 bits, and the later one can be the smaller. The mask turns the wrapped
// unsigned difference into one modulo 2^31. Each call seeds afresh, so it does not matter which
// operand is evaluated first.
TEST(Generator, ConsecutiveSecondsDifferBy346OrRarelyByACarryOfOneMore) {
    auto first = [](std::uint32_t seed) {
        SeedRandom(seed);
        return NextRandom();
    };
    EXPECT_EQ((first(1'700'000'001) - first(1'700'000'000)) & 0x7FFFFFFFu, 346u);
    EXPECT_EQ((first(214524) - first(214523)) & 0x7FFFFFFFu, 347u);
}

TEST(Generator, ReseedTakesTheLowThirtyTwoBitsOfTheSecondsHandedIn) {
    auto firstAfter = [](std::int64_t seconds) {
        ReseedFromClock(seconds);
        return NextRandom();
    };
    EXPECT_EQ(firstAfter(1'000'000'000), 255137333u);
    EXPECT_EQ(firstAfter((std::int64_t{7} << 32) + 1'000'000'000), 255137333u) << "the high bits dropped";
    SeedRandom(0xFFFFFFFFu);
    // Drawn before the next call of firstAfter, which reseeds the same shared generator.
    const std::uint32_t allOnes = NextRandom();
    EXPECT_EQ(firstAfter(-1), allOnes) << "a time before 1970 taken as unsigned";
}

// Had the call with 0 used up an output, the two calls after it would return 346 and 878 (13854878
// % 1000) instead of 0 and 346.
TEST(Generator, RandomBelowZeroLeavesTheGeneratorAlone) {
    SeedRandom(0);
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(1000), 0) << "still the first output";
    EXPECT_EQ(RandomBelow(1000), 346);
}

// The places are the outputs for this second modulo each target's bounds. For Kerze, 255137333 %
// 520 = 373 and 536066971 % 360 = 331. Kerzea and Kerzeb start from the same two outputs, since
// the generator is seeded again for them, and differ only by their bounds: 255137333 % 500 = 333
// and % 510 = 143.
TEST(Movement, PlacesOfAKnownSecond) {
    Game game(1'000'000'000);
    game.Run(100);
    EXPECT_EQ(game.form().Kerze->BoundsRect(), Rect::FromSize(373, 331, 50, 37));
    EXPECT_EQ(game.form().Kerzea->BoundsRect(), Rect::FromSize(333, 191, 70, 52));
    EXPECT_EQ(game.form().Kerzeb->BoundsRect(), Rect::FromSize(143, 321, 60, 45));
}

// Each step adds 346 and takes off 520 when the sum reaches it: 100, 446, then 792 - 520 = 272.
// The first run of 100 ms puts the later looks 100 ms into their second, clear of the change
// itself.
TEST(Movement, KerzeAdvancesBy346Modulo520FromSecondToSecond) {
    Game game(1'700'000'000);
    std::vector<int> lefts;
    for (int second = 0; second < 6; ++second) {
        game.Run(second == 0 ? 100 : 1000);
        lefts.push_back(game.form().Kerze->Left());
    }
    EXPECT_EQ(lefts, (std::vector<int>{100, 446, 272, 98, 444, 270}));
}

TEST(Movement, StandsStillWithinASecondAndJumpsWithinATickOfTheChange) {
    Game game;
    game.Click(*game.form().Start);
    game.Run(100);
    const Rect place = game.form().Kerze->BoundsRect();
    // Taken after the first tick has placed the targets, so that their first move is not counted.
    const int presents = game.system.presentCount;
    game.Run(899);  // up to 999 ms: still the first second
    EXPECT_EQ(game.form().Kerze->BoundsRect(), place);
    EXPECT_EQ(game.system.presentCount, presents) << "ticks that move nothing repaint nothing";
    game.Run(101);  // the tick at 1000 ms sees the new second
    EXPECT_NE(game.form().Kerze->BoundsRect(), place);
    EXPECT_EQ(game.system.presentCount, presents + 1) << "one jump, one repaint";
}

TEST(Movement, PlacesDependOnTheSecondAlone) {
    // The clock holds a reference to this variable, so it is declared before the game and outlives
    // it.
    std::int64_t second = 1'700'000'000;
    Game game;
    game.system.SetCalendarClock([&second](std::uint64_t) { return second; });
    game.Run(100);
    const Rect first = game.form().Kerze->BoundsRect();
    second += 7;
    game.Run(100);
    EXPECT_NE(game.form().Kerze->BoundsRect(), first);
    second -= 7;  // the clock set back to a second already seen
    game.Run(100);
    EXPECT_EQ(game.form().Kerze->BoundsRect(), first);
    game.Run(10000);  // a clock that stands still
    EXPECT_EQ(game.form().Kerze->BoundsRect(), first);
}

// The clock is read anew for each entry, so the first four reads give entries 0 to 3 the old
// second and entry 4 onwards the new one. The picture stands at entry 5 while the first hit reads
// entry 0, so the trophy appears where Kerze stood before the jump.
TEST(Movement, ATickAcrossAChangeOfSecondKeepsTheOldPlaceInTheLowerEntries) {
    Game game;
    game.Click(*game.form().Start);
    int reads = 0;
    // The change of second falls after the fourth seeding of the tick.
    game.system.SetCalendarClock([&reads](std::uint64_t) { return std::int64_t{1'000'000'000} + (reads++ < 4 ? 0 : 1); });
    // Keeps the loop that runs with the click below from ticking again and overwriting the mixed
    // table.
    game.form().Zufall->SetEnabled(false);
    game.form().ZufallTimer(nullptr);
    const TargetPlace old{373, 331};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(PosKerze[j].x, old.x) << "entry " << j;
    EXPECT_NE(PosKerze[4].x, old.x);
    EXPECT_EQ(game.form().Kerze->Left(), PosKerze[5].x);
    EXPECT_EQ(PosKerzea[0].x, PosKerzea[5].x) << "drawn after the change";

    // A trophy read from such an entry stands at the place before the jump.
    game.ClickShownTarget();
    EXPECT_EQ(game.form().Image1->Left(), old.x);
    EXPECT_EQ(game.form().Image1->Top(), old.y);
}

TEST(Movement, EveryPlaceLiesWithinItsBounds) {
    // The round is not started: its end after 30 seconds would stop the movement, and the
    // remaining passes would check the same places again.
    Game game(0);
    for (int i = 0; i < 300; ++i) {
        game.Run(1000);
        for (const auto& [table, xBound, yBound] : {std::tuple{PosKerze, 520, 360}, {PosKerzea, 500, 340}, {PosKerzeb, 510, 350}})
            for (int j = 0; j < kPlacesPerTable; ++j) {
                ASSERT_GE(table[j].x, 0);
                ASSERT_LT(table[j].x, xBound);
                ASSERT_GE(table[j].y, 0);
                ASSERT_LT(table[j].y, yBound);
            }
    }
}

TEST(Movement, AfterTimeUpTheTargetsAndTablesStandStill) {
    Game game;
    game.Click(*game.form().Start);
    game.Run(30000);
    const TargetPlace kept = PosKerze[3];
    const Rect place = game.form().Kerze->BoundsRect();
    // Sixty changes of second go by here, each of which would have moved a running target.
    game.Run(60000);
    EXPECT_EQ(PosKerze[3].x, kept.x);
    EXPECT_EQ(game.form().Kerze->BoundsRect(), place);
}
}  // namespace

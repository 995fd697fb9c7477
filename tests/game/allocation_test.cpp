// The game allocates nothing per tick: counted by replacing the global
// allocation functions of this test program (CountingAllocator).
#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "GameFixture.h"

namespace {
TEST(Allocation, MovementTicksAllocateNothingWhetherOrNotTheTargetsJump) {
    Game game;
    game.Click(*game.form().Start);
    game.Run(1000);  // settled: every buffer has its size

    std::uint64_t before = CountedAllocations();
    game.Run(900);  // nine ticks within one second, nothing moves
    EXPECT_EQ(CountedAllocations() - before, 0u) << "ticks that change nothing";

    before = CountedAllocations();
    for (int second = 0; second < 5; ++second) {
        game.system.SetCalendarClock([second](std::uint64_t) { return std::int64_t{1'800'000'000} + second; });
        game.form().ZufallTimer(nullptr);  // a jump: moves and marks areas for repaint
    }
    EXPECT_EQ(CountedAllocations() - before, 0u) << "ticks that move the targets";
}

// At a device scale too: the pictures are scaled once, when first drawn,
// and a jump's repaint then only copies them.
TEST(Allocation, JumpsAndTheirRepaintsAllocateNothingAtEveryScale) {
    for (const double scale : {1.0, 1.5, 2.0}) {
        Game game(OnScreen{scale});
        game.Click(*game.form().Start);
        game.Run(3000);  // settled: every picture drawn, every buffer at its size
        const std::uint64_t before = CountedAllocations();
        for (int second = 0; second < 5; ++second) {
            game.system.SetCalendarClock([second](std::uint64_t) { return std::int64_t{1'800'000'000} + second; });
            game.form().ZufallTimer(nullptr);
            game.form().Repaint();
        }
        EXPECT_EQ(CountedAllocations() - before, 0u) << "s = " << scale;
    }
}
}  // namespace

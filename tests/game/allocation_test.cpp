// The game allocates nothing per tick: counted by replacing the global
// allocation functions of this test program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "GameFixture.h"

namespace {
std::size_t allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {
TEST(Allocation, MovementTicksAllocateNothingWhetherOrNotTheTargetsJump) {
    Game game;
    game.Click(*game.form().Start);
    game.Run(1000);  // settled: every buffer has its size

    std::size_t before = allocations;
    game.Run(900);  // nine ticks within one second, nothing moves
    EXPECT_EQ(allocations - before, 0u) << "ticks that change nothing";

    before = allocations;
    for (int second = 0; second < 5; ++second) {
        game.system.SetCalendarClock([second](std::uint64_t) { return std::int64_t{1'800'000'000} + second; });
        game.form().ZufallTimer(nullptr);  // a jump: moves and marks areas for repaint
    }
    EXPECT_EQ(allocations - before, 0u) << "ticks that move the targets";
}
}  // namespace

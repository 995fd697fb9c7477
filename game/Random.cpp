// The generator's arithmetic, bit for bit; unsigned, so every wrap is defined.
#include "Random.h"

namespace {
std::uint64_t state;
constexpr std::uint64_t kMultiplier = 0x0000015A00004E35ull;  // 346 * 2^32 + 20021
}  // namespace

void SeedRandom(std::uint32_t seed) { state = seed; }

std::uint32_t NextRandom() {
    state = state * kMultiplier + 1;
    return static_cast<std::uint32_t>(state >> 32) & 0x7FFFFFFFu;
}

void ReseedFromClock(std::int64_t calendarSeconds) { SeedRandom(static_cast<std::uint32_t>(calendarSeconds)); }

std::int32_t RandomBelow(std::int32_t n) {
    if (n == 0) return 0;
    const auto output = static_cast<std::int64_t>(NextRandom());
    return static_cast<std::int32_t>(output % n);
}

// The game's pseudo-random generator: a 64-bit linear congruential step,
// seeded afresh from the calendar clock before every place that is drawn;
// the caller reads the clock and hands the seconds in.
#pragma once

#include <cstdint>

// Seeds the generator with the calendar time in whole seconds, low 32 bits.
void ReseedFromClock(std::int64_t calendarSeconds);
// 0 for n == 0 (the generator untouched); otherwise one step, modulo n.
std::int32_t RandomBelow(std::int32_t n);

// The generator itself, for seeding with a known value.
void SeedRandom(std::uint32_t seed);
// One step: a number from 0 to 2147483647.
std::uint32_t NextRandom();

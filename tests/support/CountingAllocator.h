// Counts the program's allocations and releases by replacing the global
// allocation functions. Link CountingAllocator.cpp into a program to count
// all of its own; nothing else changes.
#pragma once

#include <cstdint>

std::uint64_t CountedAllocations();
std::uint64_t CountedReleases();

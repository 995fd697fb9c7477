// What every fuzz target shares: a finding that is not a crash (a broken
// promise of the code under test) stops the run with a message.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

[[noreturn]] inline void FuzzFinding(std::string_view what) {
    std::fprintf(stderr, "fuzz finding: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

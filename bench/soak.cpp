// The soak run: many rounds of the real game through the headless seam
// ("Start" or "Nochmal", 20 hits, time-up; then "Ende" and the close), with
// the memory in use after rounds 100, 1000 and the last. Built in the
// sanitizer preset too, where LeakSanitizer judges the end.
//   kf_soak [ROUNDS]   (10000 by default)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes the program holds (gcc ships
// the runtime, not its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "CountingAllocator.h"
#include "GameFixture.h"

namespace {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Bytes the heap holds for the program (the sanitizer's own count where it
// runs, so that its quarantine of freed blocks does not count).
std::uint64_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks and the mapped large ones
#endif
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "kf_soak: %s\n", what.c_str());
    std::exit(1);
}

struct Sample {
    int round;
    long rssKb;
    std::uint64_t heap;
    std::uint64_t record;  // bytes of the headless seam's record of presented areas
    std::uint64_t live;
    std::uint64_t perRound;  // allocations a round since the sample before
    std::size_t presented;
};

void PlayRound(Game& game, int round) {
    const TForm1& form = game.form();
    game.Click(round == 1 ? *form.Start : *form.Nochmal);
    const std::uint64_t start = game.system.NowMs();
    for (int hit = 0; hit < 20; ++hit) {
        game.Run(1200);
        game.ClickShownTarget();
    }
    if (Treffer != 20) Fail("round " + std::to_string(round) + ": expected 20 hits, got " + std::to_string(Treffer));
    game.Run(start + 30000 - game.system.NowMs());
    if (!form.Label1->Visible() || !form.Nochmal->Visible())
        Fail("round " + std::to_string(round) + ": expected the end-of-round screen, got " + game.Screen());
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (rounds < 1) Fail("usage: kf_soak [ROUNDS]");
    std::vector<Sample> samples;
    samples.reserve(8);
    {
        Game game;
        std::uint64_t allocationsBefore = CountedAllocations();
        int roundBefore = 0;
        for (int round = 1; round <= rounds; ++round) {
            PlayRound(game, round);
            if (round == 100 || round == 1000 || round == 10000 || round == rounds) {
                if (!samples.empty() && samples.back().round == round) continue;
                const std::uint64_t record = game.system.presented.capacity() * sizeof(Rect);
                samples.push_back({round, ResidentKilobytes(), HeapBytesInUse(), record, CountedAllocations() - CountedReleases(),
                                   (CountedAllocations() - allocationsBefore) / static_cast<std::uint64_t>(round - roundBefore),
                                   static_cast<std::size_t>(game.system.presentedAreas)});
                allocationsBefore = CountedAllocations();
                roundBefore = round;
            }
        }
        game.Click(*game.form().Ende);
        game.Run(5000);
        if (!game.Ended()) Fail("expected the program to close 5 s after \"Ende\", got " + game.Screen());
    }

    std::printf("%8s %10s %14s %14s %14s %12s %14s\n", "round", "RSS KiB", "heap bytes", "heap - record",
                "live new", "new/round", "presented");
    for (const Sample& s : samples)
        std::printf("%8d %10ld %14llu %14llu %14llu %12llu %14zu\n", s.round, s.rssKb,
                    static_cast<unsigned long long>(s.heap), static_cast<unsigned long long>(s.heap - s.record),
                    static_cast<unsigned long long>(s.live), static_cast<unsigned long long>(s.perRound),
                    s.presented);
    // Flat: from round 100 on, the program's own live allocations do not
    // grow (the seam's record is the tests' and is reported apart).
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    const bool flat = last.live <= first.live && last.heap - last.record <= first.heap - first.record + 64 * 1024;
    std::printf("%s: live allocations %llu -> %llu, heap without the record %llu -> %llu bytes\n",
                flat ? "flat" : "GROWING", static_cast<unsigned long long>(first.live),
                static_cast<unsigned long long>(last.live), static_cast<unsigned long long>(first.heap - first.record),
                static_cast<unsigned long long>(last.heap - last.record));
    return flat ? 0 : 1;
}

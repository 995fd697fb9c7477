// Text handed to the shaper with each cluster cut to its first few dozen
// combining marks. A letter under half a million accents then costs what a
// letter under 32 costs, and the marks past them are drawn as nothing, as
// text engines treat runaway clusters. No line a person reads has more.
#pragma once

#include <cstddef>
#include <string_view>

class CappedClusters {
public:
    // HarfBuzz itself orders no more than these many marks of one cluster.
    static constexpr int kMostMarks = 32;

    // Calls keep(first, last) for each run of bytes of [start, end) to
    // shape, in order, leaving out each mark past the cap of its cluster;
    // false when nothing is kept. `end` lies before a character's first
    // byte. The count of marks runs on from the piece before, so a cluster
    // cut between two pieces is capped as a whole.
    template <class Keep>
    bool KeepRuns(std::string_view text, std::size_t start, std::size_t end, Keep&& keep) {
        bool kept = false;
        std::size_t runStart = start;
        for (std::size_t at = start; at < end;) {
            bool dropped = false;
            const std::size_t length = Step(text, at, end, dropped);
            if (dropped) {
                if (at > runStart) {
                    keep(runStart, at);
                    kept = true;
                }
                runStart = at + length;
            }
            at += length;
        }
        if (end > runStart) {
            keep(runStart, end);
            kept = true;
        }
        return kept;
    }

private:
    // The length of the character at `at`, counted against its cluster's
    // cap; `dropped` when it is a mark past the cap.
    std::size_t Step(std::string_view text, std::size_t at, std::size_t end, bool& dropped);

    int marks_ = 0;  // the marks of the cluster open at the end of the last piece
};

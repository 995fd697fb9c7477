// The dirty areas' rule as a table: what is marked, what is left to repaint,
// and that every marked pixel lies in an area that is repainted.
#include <gtest/gtest.h>

#include <vector>

#include "DirtyAreas.h"

namespace {
// n squares of 10 pixels side by side with gaps between, none touching.
std::vector<Rect> Disjoint(int n) {
    // Square i starts at x = 20 * i and is 10 wide, so its right edge, which is exclusive, is 20 *
    // i + 10. Seventeen squares end at 16 * 20 + 10 = 330, hence the merged area {0, 0, 330, 10}
    // in the table.
    std::vector<Rect> squares;
    for (int i = 0; i < n; ++i) squares.push_back(Rect::FromSize(20 * i, 0, 10, 10));
    return squares;
}

// The marks are applied in the order given, and the areas are compared as a list, so a different
// order fails too.
struct MarkCase {
    const char* name;
    std::vector<Rect> marks;
    std::vector<Rect> areas;  // left to repaint, in order
};

// A new area that surrounds older ones removes them and goes to the end: {0, 0, 5, 5} stays first
// and {10, 10, 80, 40} follows. Empty means zero width, as in {5, 5, 5, 9}, or a right edge before
// the left one, as in {7, 7, 3, 9}.
const MarkCase kMarkCases[] = {
    {"AMovedControlGivesExactlyItsOldAndNewPlaces", {{25, 25, 35, 35}, {90, 25, 100, 35}},
     {{25, 25, 35, 35}, {90, 25, 100, 35}}},
    {"OverlappingAreasStaySeparate", {{0, 0, 20, 20}, {10, 10, 30, 30}}, {{0, 0, 20, 20}, {10, 10, 30, 30}}},
    {"AnAreaInsideAMarkedOneAddsNone", {{10, 10, 50, 50}, {20, 20, 30, 30}}, {{10, 10, 50, 50}}},
    {"AnAreaAroundMarkedOnesReplacesThem", {{20, 20, 30, 30}, {0, 0, 5, 5}, {60, 20, 70, 30}, {10, 10, 80, 40}},
     {{0, 0, 5, 5}, {10, 10, 80, 40}}},
    {"AnEmptyAreaAddsNothing", {{5, 5, 5, 9}, {7, 7, 3, 9}}, {}},
    {"SixteenDisjointAreasStaySeparate", Disjoint(16), Disjoint(16)},
    {"TheSeventeenthMergesThemAllIntoOne", Disjoint(17), {{0, 0, 330, 10}}},
    {"AfterTheMergeAnAreaInsideAddsNone", [] { auto m = Disjoint(17); m.push_back({100, 2, 110, 8}); return m; }(),
     {{0, 0, 330, 10}}},
};

void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class Marking : public ::testing::TestWithParam<MarkCase> {};

TEST_P(Marking, LeavesTheseAreasAndCoversEveryMarkedPixel) {
    const MarkCase& c = GetParam();
    DirtyAreas dirty;
    for (const Rect& mark : c.marks) dirty.Mark(mark);
    const std::vector<Rect> areas(dirty.Areas().begin(), dirty.Areas().end());
    EXPECT_EQ(areas, c.areas);
    // Checked against the marks themselves, so a wrong row in the table cannot hide a lost pixel.
    // Empty marks have no pixels and run no turn.
    for (const Rect& mark : c.marks)
        for (int y = mark.top; y < mark.bottom; ++y)
            for (int x = mark.left; x < mark.right; ++x) {
                bool covered = false;
                for (const Rect& area : areas) covered = covered || area.Contains(x, y);
                ASSERT_TRUE(covered) << "pixel " << x << "," << y << " is not repainted";
            }
}

INSTANTIATE_TEST_SUITE_P(Table, Marking, ::testing::ValuesIn(kMarkCases));

TEST(DirtyAreas, ClearLeavesNothingToRepaint) {
    DirtyAreas dirty;
    dirty.Mark({0, 0, 10, 10});
    dirty.Clear();
    EXPECT_TRUE(dirty.Empty());
    dirty.Mark({0, 0, 10, 10});
    EXPECT_EQ(dirty.Areas().size(), 1u) << "a cleared area may be marked again";
}
}  // namespace

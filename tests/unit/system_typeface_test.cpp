// System typefaces as both desktop seams use them: the Windows line height,
// where the glyphs land, the underline, the silent stand-in for a missing
// family, and what a long line or many sizes cost.
// The expected numbers are those of Comic Neue, which the program's
// dependencies install as the stand-in for "Comic Sans MS".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CappedClusters.h"
#include "Surface.h"
#include "SystemTypeface.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

FontRequest ComicSans(int height, bool underline = false) {
    FontRequest request;
    request.name = "Comic Sans MS";
    request.height = height;
    request.underline = underline;
    return request;
}

// The bounding box of every pixel that is no longer white.
Rect InkBox(const Surface& surface) {
    Rect box;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.At(x, y) != kWhite) box = Union(box, Rect::FromSize(x, y, 1, 1));
        }
    }
    return box;
}

Surface WhiteSurface(int width, int height) {
    Surface surface(width, height);
    surface.Fill(surface.Bounds(), kWhite, surface.Bounds());
    return surface;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           "," + std::to_string(r.bottom) + ")";
}

TEST(SystemTypeface, LineHeightFollowsTheWindowsCell) {
    // Comic Neue's cell is 1000 units above and 350 below the baseline per
    // 1000-unit em: each part is rounded on its own. The hhea height (1.15 em)
    // would give 13 at 11 px and scale the whole layout.
    struct Case {
        int height;
        int expected;
    };
    for (const Case& c : {Case{-11, 15}, Case{-32, 43}, Case{-35, 47}, Case{-37, 50},
                          // A positive height asks for the whole cell.
                          Case{15, 15}, Case{47, 47}}) {
        const auto font = OpenSystemTypeface(ComicSans(c.height));
        EXPECT_EQ(font->LineHeight(), c.expected) << "Height " << c.height << ": expected "
                                                  << c.expected << ", got " << font->LineHeight();
    }
}

TEST(SystemTypeface, GlyphsLandInTheLineBoxWithTheBaselineAtTheAscent) {
    const auto font = OpenSystemTypeface(ComicSans(-35));
    Surface surface = WhiteSurface(200, 80);
    const int left = 10;
    const int top = 8;
    font->DrawLine(surface, left, top, "Start", 0x000000, surface.Bounds());

    const Rect ink = InkBox(surface);
    const Rect line = Rect::FromSize(left, top, font->TextWidth("Start"), font->LineHeight());
    ASSERT_FALSE(ink.IsEmpty()) << "expected glyphs, got an untouched surface";
    EXPECT_EQ(Intersect(ink, line), ink) << "expected ink within " << Describe(line) << ", got "
                                         << Describe(ink);
    // "Start" has no descenders: its ink ends on the baseline, 35 px down.
    EXPECT_NEAR(ink.bottom, top + 35, 1) << "expected the baseline at " << top + 35 << ", got ink down to "
                                         << ink.bottom;
    // Capitals reach well up into the em, not just the lower half.
    EXPECT_LT(ink.top, top + 15) << "expected capitals to start near the top, got " << ink.top;
}

TEST(SystemTypeface, DrawsInTheRequestedColourAndOnlyInsideTheClip) {
    const auto font = OpenSystemTypeface(ComicSans(-35));
    Surface surface = WhiteSurface(200, 80);
    const Rect clip{20, 10, 60, 30};
    font->DrawLine(surface, 10, 8, "Start", 0xFF0000, clip);

    const Rect ink = InkBox(surface);
    ASSERT_FALSE(ink.IsEmpty()) << "expected glyphs inside the clip, got none";
    EXPECT_EQ(Intersect(ink, clip), ink) << "expected ink within " << Describe(clip) << ", got "
                                         << Describe(ink);
    bool fullyCovered = false;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const std::uint32_t pixel = surface.At(x, y);
            if (pixel == 0xFF0000) fullyCovered = true;
            // Red over white: every blend keeps full red and equal green and blue.
            ASSERT_EQ(pixel >> 16, 0xFFu) << "at " << x << "," << y << " got " << std::hex << pixel;
            ASSERT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF)
                << "at " << x << "," << y << " got " << std::hex << pixel;
        }
    }
    EXPECT_TRUE(fullyCovered) << "expected solid stems in pure red, got only blended edges";
}

TEST(SystemTypeface, UnderlineLiesBelowTheBaselineAcrossTheText) {
    const int top = 8;
    const int baseline = top + 35;
    auto inkBelowBaseline = [&](bool underline) {
        const auto font = OpenSystemTypeface(ComicSans(-35, underline));
        Surface surface = WhiteSurface(200, 80);
        font->DrawLine(surface, 10, top, "Start", 0x000000, surface.Bounds());
        // Dark pixels only: round letters overshoot the baseline by a faint row.
        Rect below;
        for (int y = baseline; y < surface.Height(); ++y) {
            for (int x = 0; x < surface.Width(); ++x) {
                if ((surface.At(x, y) & 0xFF) < 0x80) below = Union(below, Rect::FromSize(x, y, 1, 1));
            }
        }
        return std::make_pair(below, font->TextWidth("Start"));
    };
    const auto [plain, plainWidth] = inkBelowBaseline(false);
    EXPECT_TRUE(plain.IsEmpty()) << "expected nothing below the baseline, got " << Describe(plain);
    const auto [underlined, width] = inkBelowBaseline(true);
    ASSERT_FALSE(underlined.IsEmpty()) << "expected an underline, got nothing below the baseline";
    EXPECT_LT(underlined.bottom, top + 47)
        << "expected the underline inside the line, got " << Describe(underlined);
    EXPECT_GE(underlined.Width(), width * 9 / 10) << "expected a line across " << width << " px, got "
                                                  << Describe(underlined);
}

TEST(SystemTypeface, UnknownFamilyStillOpensAFont) {
    FontRequest request;
    request.name = "Kein Solcher Zeichensatz 4711";
    request.height = -20;
    const auto font = OpenSystemTypeface(request);
    EXPECT_GT(font->LineHeight(), 20) << "expected a cell taller than the em, got " << font->LineHeight();
    EXPECT_GT(font->TextWidth("Start"), 0) << "expected a width, got " << font->TextWidth("Start");

    Surface surface = WhiteSurface(120, 40);
    font->DrawLine(surface, 2, 2, "Päckchen", 0x000000, surface.Bounds());
    EXPECT_FALSE(InkBox(surface).IsEmpty()) << "expected glyphs, got an untouched surface";
}

// Heights far past any description's limit neither overflow nor open a face
// of millions of pixels: they open at the largest height there is.
TEST(SystemTypeface, ExtremeHeightsOpenAtTheLargestHeight) {
    const int largest = OpenSystemTypeface(ComicSans(-LargestFontHeight))->LineHeight();
    for (const int height : {std::numeric_limits<int>::min(), -3'000'000, 3'000'000, std::numeric_limits<int>::max()}) {
        const int got = OpenSystemTypeface(ComicSans(height))->LineHeight();
        if (height < 0) {
            EXPECT_EQ(got, largest) << "Height " << height << ": expected the line of " << -LargestFontHeight
                                    << ", " << largest << ", got " << got;
        } else {
            EXPECT_GT(got, 0) << "Height " << height << ": expected a line, got " << got;
            EXPECT_LE(got, largest) << "Height " << height << ": expected at most " << largest << ", got " << got;
        }
    }
}

// A line drawn again comes from the face's rendered lines: it must take the
// new colour and land exactly where a first drawing would. On white, a red
// and a blue drawing of the same line mirror each other channel for channel.
TEST(SystemTypeface, ALineDrawnAgainTakesItsNewColourAndPlace) {
    const auto font = OpenSystemTypeface(ComicSans(-35));
    Surface red = WhiteSurface(200, 60);
    font->DrawLine(red, 10, 5, "Nochmal", 0xFF0000, red.Bounds());
    Surface blue = WhiteSurface(200, 60);
    font->DrawLine(blue, 10, 5, "Nochmal", 0x0000FF, blue.Bounds());
    ASSERT_FALSE(InkBox(blue).IsEmpty()) << "expected glyphs, got an untouched surface";
    int differing = 0;
    for (int y = 0; y < red.Height(); ++y) {
        for (int x = 0; x < red.Width(); ++x) {
            const std::uint32_t level = (red.At(x, y) >> 8) & 0xFF;
            const std::uint32_t expected = (level << 16) | (level << 8) | 0xFF;
            if (blue.At(x, y) != expected && differing++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << std::hex << expected << ", got "
                              << blue.At(x, y) << std::dec;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(SystemTypeface, EmptyTextIsNothing) {
    const auto font = OpenSystemTypeface(ComicSans(-11));
    EXPECT_EQ(font->TextWidth(""), 0);
    Surface surface = WhiteSurface(20, 20);
    font->DrawLine(surface, 0, 0, "", 0x000000, surface.Bounds());
    EXPECT_TRUE(InkBox(surface).IsEmpty());
}

}  // namespace

namespace {

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

}  // namespace

// A line far wider than anything shows is rasterised only where it is seen,
// and what is seen is exactly what the short line's rasterising gives.
TEST(SystemTypeface, ALongLineShowsExactlyWhatItsStartShows) {
    const auto font = OpenSystemTypeface(ComicSans(-35, true));
    std::string longLine;
    while (longLine.size() < 100'000) longLine += "Nochmal Päckchen ";
    const std::string start = longLine.substr(0, 3 * 17);
    ASSERT_GT(font->TextWidth(longLine), 100'000) << "expected a line wider than any window";

    for (const Rect clip : {Rect{0, 0, 240, 70}, Rect{37, 11, 151, 40}}) {
        Surface shortDrawn = WhiteSurface(240, 70);
        font->DrawLine(shortDrawn, 10, 5, start, 0x000000, clip);
        Surface longDrawn = WhiteSurface(240, 70);
        font->DrawLine(longDrawn, 10, 5, longLine, 0x000000, clip);
        ASSERT_FALSE(InkBox(shortDrawn).IsEmpty()) << "expected glyphs inside " << Describe(clip);
        int differing = 0;
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 240; ++x) {
                if (longDrawn.At(x, y) != shortDrawn.At(x, y) && differing++ < 3)
                    ADD_FAILURE() << "clip " << Describe(clip) << ", pixel (" << x << ", " << y << "): expected "
                                  << std::hex << shortDrawn.At(x, y) << ", got " << longDrawn.At(x, y) << std::dec;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// Faces at many sizes share their file in memory: opening them takes no
// file descriptor, however many stay open.
TEST(SystemTypeface, FacesAtManySizesHoldNoFileDescriptor) {
    OpenSystemTypeface(ComicSans(-11));  // fontconfig and the file are ready
    const int before = OpenDescriptors();
    std::vector<std::unique_ptr<Typeface>> open;
    for (int height = -12; height > -80; --height) {
        open.push_back(OpenSystemTypeface(ComicSans(height, height % 3 == 0)));
        Surface surface = WhiteSurface(120, 100);
        open.back()->DrawLine(surface, 0, 0, "Start", 0x000000, surface.Bounds());
    }
    EXPECT_EQ(OpenDescriptors(), before) << "expected no descriptor for " << open.size() << " faces";
}

namespace {
std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// What the shaper is handed of `text`, cut into pieces of about
// `pieceBytes` as a long line is; `emptyPieces` counts the pieces of which
// nothing is left to shape.
std::string Shaped(const std::string& text, std::size_t pieceBytes, int* emptyPieces = nullptr) {
    CappedClusters clusters;
    std::string shaped;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.size(), start + pieceBytes);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        const bool kept = clusters.KeepRuns(text, start, end, [&](std::size_t first, std::size_t last) {
            shaped.append(text, first, last - first);
        });
        if (!kept && emptyPieces) ++*emptyPieces;
        start = end;
    }
    return shaped;
}
}  // namespace

// A cluster is shaped with its first 32 marks; those past them are drawn as
// nothing, so a letter under half a million accents costs what a letter
// under 32 costs (bench: BM_LayOutCombiningMarks).
TEST(SystemTypeface, MarksPastThe32ndOfAClusterAreLeftToNothing) {
    const std::string acute = "\xCC\x81";          // U+0301, non-spacing
    const std::string enclosing = "\xE2\x83\x9D";  // U+20DD, an enclosing mark
    const std::string visarga = "\xE0\xA4\x83";    // U+0903, a spacing mark
    struct Case {
        const char* name;
        std::string text;
        std::string shaped;
    };
    const Case cases[] = {
        {"a cluster of 40, then one of 3", "a" + Repeated(acute, 40) + "b" + Repeated(acute, 3),
         "a" + Repeated(acute, 32) + "b" + Repeated(acute, 3)},
        {"marks with no letter before them", Repeated(acute, 33), Repeated(acute, 32)},
        {"marks of every kind count", "a" + Repeated(acute, 30) + Repeated(enclosing, 5),
         "a" + Repeated(acute, 30) + Repeated(enclosing, 2)},
        {"spacing marks", "\xE0\xA4\x95" + Repeated(visarga, 33), "\xE0\xA4\x95" + Repeated(visarga, 32)},
        {"a blank ends the cluster", "a" + Repeated(acute, 32) + " " + acute,
         "a" + Repeated(acute, 32) + " " + acute},
        {"a malformed byte ends it too", "a" + Repeated(acute, 32) + "\xFF" + acute,
         "a" + Repeated(acute, 32) + "\xFF" + acute},
        {"a cut accent is no mark", "a" + Repeated(acute, 32) + "\xCC", "a" + Repeated(acute, 32) + "\xCC"},
    };
    for (const Case& c : cases) {
        for (const std::size_t pieceBytes : {std::size_t{4096}, std::size_t{5}}) {
            EXPECT_EQ(Shaped(c.text, pieceBytes), c.shaped) << c.name << ", in pieces of " << pieceBytes;
        }
    }

    // One letter under 520,000 accents, in the shaper's pieces of 4096 bytes:
    // 65 bytes are shaped, and of every piece after the first nothing at all.
    const std::string runaway = "a" + Repeated(acute, 520'000);
    int emptyPieces = 0;
    EXPECT_EQ(Shaped(runaway, 4096, &emptyPieces), "a" + Repeated(acute, 32));
    EXPECT_EQ(emptyPieces, static_cast<int>(runaway.size() / 4096));
}

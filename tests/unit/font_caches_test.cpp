// The bounds of what the system's fonts keep: family names cut before the
// lookup, the faces opened lately and the lines drawn lately.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FaceCache.h"
#include "FontFileBytes.h"
#include "MatchFontFile.h"
#include "RenderedLines.h"
#include "SizedFace.h"

namespace {

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The limit counts characters, not bytes: 332'000 euro signs of three bytes each shrink to 31
// signs or 93 bytes, and a cut never splits a character. In the last case 30 two-byte letters and
// the euro sign make 31 characters, so only the x goes.
TEST(FontCaches, FamilyNamesAreCutToTheir31FirstCharacters) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"Comic Sans MS", "Comic Sans MS"},
        {"", ""},
        {Repeated("a", 31), Repeated("a", 31)},
        {Repeated("a", 32), Repeated("a", 31)},
        // Whole characters, however many bytes each takes.
        {Repeated("€", 332'000), Repeated("€", 31)},
        {Repeated("ä", 30) + "€x", Repeated("ä", 30) + "€"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookupFamilyName(c.name), c.expected)
            << "name of " << c.name.size() << " bytes: expected " << c.expected.size() << " bytes";
    }
}

TEST(FontCaches, TheFaceCacheKeepsTheMostRecentlyUsedFaces) {
    const FontFile file = MatchFontFile("Comic Sans MS", false, false);
    const auto bytes = ReadFontFile(file.path);
    const WindowsCell cell = ReadWindowsCell(*bytes, file.index);
    auto key = [&](int em) { return FaceKey{file.path, file.index, em, {}}; };

    // The bound as the fonts' README states it, not as the code has it.
    constexpr std::size_t kKeptFaces = 16;
    FaceCache cache;
    for (int em = 10; em < 10 + static_cast<int>(kKeptFaces); ++em)
        cache.Keep(key(em), std::make_shared<SizedFace>(bytes, file.index, em, SyntheticStyle{}, cell));
    ASSERT_NE(cache.Find(key(10)), nullptr) << "expected the first face while the cache is not full";
    // 10 was used last: 11 is now the least recently used and goes first.
    cache.Keep(key(99), std::make_shared<SizedFace>(bytes, file.index, 99, SyntheticStyle{}, cell));
    EXPECT_EQ(cache.Size(), kKeptFaces);
    EXPECT_EQ(cache.Find(key(11)), nullptr) << "expected the least recently used face to be gone";
    EXPECT_NE(cache.Find(key(10)), nullptr) << "expected the face used lately to stay";
    EXPECT_NE(cache.Find(key(99)), nullptr) << "expected the newest face";
    EXPECT_EQ(ReadFontFile(file.path), bytes) << "expected every face to share the one copy of the file";
}

TEST(FontCaches, RenderedLinesStayWithinTheirBudget) {
    // The bounds as the fonts' README states them, not as the code has them.
    constexpr std::size_t kKeptBytes = std::size_t{2} << 20;  // 2 MB
    constexpr std::size_t kLargestKeptLine = 65536;            // pixels, a byte each
    RenderedLines lines;
    auto line = [] {
        RenderedLine rendered;
        rendered.width = 256;
        rendered.height = 256;
        rendered.coverage.assign(kLargestKeptLine, 1);
        return rendered;
    };
    lines.Keep(1, "first", line());
    lines.Keep(1, "second", line());
    for (int i = 0; i < 200; ++i) {
        ASSERT_NE(lines.Find(1, "first"), nullptr) << "expected the line used at every turn to stay (turn " << i << ")";
        lines.Keep(2, "line " + std::to_string(i), line());
        ASSERT_LE(lines.Bytes(), kKeptBytes) << "turn " << i;
    }
    EXPECT_GT(lines.Bytes(), kKeptBytes - 2 * kLargestKeptLine) << "expected the whole budget in use";
    EXPECT_EQ(lines.Find(1, "second"), nullptr) << "expected the line unused longest to be gone";
    EXPECT_EQ(lines.Find(2, "first"), nullptr) << "expected lines of another face apart";
    EXPECT_NE(lines.Find(2, "line 199"), nullptr);
}

}  // namespace

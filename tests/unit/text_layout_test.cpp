// Label caption layout: alignment, wrapping, spaces at breaks, line breaks,
// tabs and UTF-8, measured with a font whose every character is 10 px wide.
#include <gtest/gtest.h>

#include <sstream>

#include "TextLayout.h"

namespace {

// Checks LayOutText against line texts and positions that can be worked out by hand, because the
// font here has simple fixed measures. A table of small captions is compared line by line with
// exact results, while two further tests build long captions and check properties that must hold
// for the result. The font also adds up how much text it is asked to measure, which the last test
// uses to bound the work. Each test makes its own font, so that sum starts at zero.
class FixedWidthTypeface : public Typeface {
public:
    int TextWidth(std::string_view utf8) const override {
        // Counts bytes, not code points: "Päckchen" adds 9 here although its width is 80. The
        // counter is mutable because measuring is const.
        measuredCharacters += utf8.size();
        int codePoints = 0;
        // UTF-8 continuation bytes have 10 as their top bits and are skipped, so "ä" (C3 A4)
        // counts once, for its first byte.
        for (char c : utf8)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++codePoints;
        return codePoints * 10;
    }
    int LineHeight() const override { return 15; }
    void DrawLine(Surface&, int, int, std::string_view, std::uint32_t, const Rect&) const override {}
    mutable std::size_t measuredCharacters = 0;
};

// The quotes make leading and trailing spaces visible in a failure message, and an empty result
// gets words of its own instead of a blank.
std::string Show(const std::vector<TextLine>& lines) {
    std::ostringstream out;
    for (const TextLine& line : lines) out << "{\"" << line.text << "\", " << line.x << ", " << line.y << "} ";
    return lines.empty() ? "(no lines)" : out.str();
}

constexpr auto Left = TAlignment::taLeftJustify;
constexpr auto Right = TAlignment::taRightJustify;
constexpr auto Centre = TAlignment::taCenter;

struct LayoutCase {
    const char* what;
    std::string_view caption;
    int width;
    TAlignment alignment;
    bool wordWrap;
    std::vector<TextLine> expected;
};

// Centred x is (width - line width) / 2 in integer division, which truncates toward zero: (25 -
// 20) / 2 gives 2 and (25 - 80) / 2 gives -27. A tab splits a line into pieces sharing one y, and
// alignment uses their whole extent: in "a\tb" the b starts at 80 and ends at 90, so in 200 px the
// pieces start at 55 and 135.
const LayoutCase Cases[] = {
    {"empty caption", "", 100, Centre, true, {}},
    {"left", "abc", 100, Left, false, {{"abc", 0, 0}}},
    {"right", "abc", 100, Right, false, {{"abc", 70, 0}}},
    {"centred", "abc", 100, Centre, false, {{"abc", 35, 0}}},
    {"centred, odd remainder dropped", "ab", 25, Centre, false, {{"ab", 2, 0}}},
    {"centred over-wide line rounds toward zero", "abcdefgh", 25, Centre, false, {{"abcdefgh", -27, 0}}},
    {"right over-wide line", "abcdefgh", 25, Right, false, {{"abcdefgh", -55, 0}}},
    {"no wrap keeps one line", "aa bb cc", 30, Centre, false, {{"aa bb cc", -25, 0}}},
    {"wrap: a line may end exactly at the edge", "aa bb cc", 50, Left, true,
     {{"aa bb", 0, 0}, {"cc", 0, 15}}},
    {"wrap: one pixel less breaks earlier", "aa bb cc", 49, Left, true,
     {{"aa", 0, 0}, {"bb", 0, 15}, {"cc", 0, 30}}},
    {"wrap: space run at the break is dropped, not centred", "aa   bb", 40, Centre, true,
     {{"aa", 10, 0}, {"bb", 10, 15}}},
    {"wrap: space run inside a line is kept and measured", "aa   bb", 100, Centre, true,
     {{"aa   bb", 15, 0}}},
    {"wrap: leading spaces are kept with the first word", "  aa bb", 45, Centre, true,
     {{"  aa", 2, 0}, {"bb", 12, 15}}},
    {"wrap: leading spaces wider than the label stay with the first word", "     aa bb", 30, Left, true,
     {{"     aa", 0, 0}, {"bb", 0, 15}}},
    {"wrap: a word wider than the label stands alone", "a abcdefgh b", 50, Left, true,
     {{"a", 0, 0}, {"abcdefgh", 0, 15}, {"b", 0, 30}}},
    {"wrap: over-wide word centred", "abcdefgh", 50, Centre, true, {{"abcdefgh", -15, 0}}},
    {"wrap: trailing spaces that fit are kept", "ab  ", 100, Right, true, {{"ab  ", 60, 0}}},
    {"wrap: trailing spaces past the edge are dropped", "abcd  ", 50, Right, true, {{"abcd", 10, 0}}},
    {"no wrap: trailing spaces are kept", "ab  ", 100, Right, false, {{"ab  ", 60, 0}}},
    {"spaces only", "   ", 100, Left, true, {{"   ", 0, 0}}},
    {"line breaks LF, CR LF and CR without wrap", "ab\ncd\r\nef\rgh", 100, Left, false,
     {{"ab", 0, 0}, {"cd", 0, 15}, {"ef", 0, 30}, {"gh", 0, 45}}},
    {"LF CR is two breaks; empty lines keep their place", "a\n\rb", 100, Centre, false,
     {{"a", 45, 0}, {"", 50, 15}, {"b", 45, 30}}},
    {"a trailing break starts an empty last line", "a\r\n", 100, Right, false,
     {{"a", 90, 0}, {"", 100, 15}}},
    {"each paragraph wraps on its own", "aa bb\ncc dd ee", 50, Left, true,
     {{"aa bb", 0, 0}, {"cc dd", 0, 15}, {"ee", 0, 30}}},
    {"tab to the first stop (8 x width of 'x')", "a\tb", 200, Left, false, {{"a", 0, 0}, {"b", 80, 0}}},
    {"tab at a stop goes to the next one", "abcdefgh\tj", 200, Left, false,
     {{"abcdefgh", 0, 0}, {"j", 160, 0}}},
    {"tabs count for centring", "a\tb", 200, Centre, false, {{"a", 55, 0}, {"b", 135, 0}}},
    {"two tabs in a row", "a\t\tb", 300, Left, false, {{"a", 0, 0}, {"b", 160, 0}}},
    {"umlauts measure one character each", "Päckchen", 100, Right, false, {{"Päckchen", 20, 0}}},
    {"wrap between words with umlauts", "ä ö ü", 30, Left, true, {{"ä ö", 0, 0}, {"ü", 0, 15}}},
    {"a multi-byte character is never split", "ääää ö", 45, Left, true, {{"ääää", 0, 0}, {"ö", 0, 15}}},
};

TEST(TextLayout, TableOfCases) {
    FixedWidthTypeface font;
    for (const LayoutCase& c : Cases) {
        std::vector<TextLine> got = LayOutText(c.caption, font, c.width, c.alignment, c.wordWrap);
        EXPECT_EQ(got, c.expected) << c.what << "\n  expected: " << Show(c.expected)
                                   << "\n  got:      " << Show(got);
    }
}

// The rectangle's own caption: a long sentence with a run of fifty spaces
// must wrap inside the label with every line centred and none wider than it.
TEST(TextLayout, LongCaptionWrapsInsideItsWidthWithEveryLineCentred) {
    FixedWidthTypeface font;
    // The fifty spaces measure 500 px, more than the whole label, so a break has to fall in that
    // run. No single word is wider than 300 px, which is what lets the width check below apply to
    // every line.
    std::string caption = "    Das Einkaufen ist ganz einfach:" + std::string(50, ' ') +
                          "versuche innerhalb 30 Sekunden soviele Päckchen wie möglich zufangen (Maus-Klick)";
    const int width = 300;
    std::vector<TextLine> lines = LayOutText(caption, font, width, Centre, true);
    // Stops the test here if there are too few lines, since front() below needs at least one.
    ASSERT_GE(lines.size(), 4u) << Show(lines);
    std::string joined;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const TextLine& line = lines[index];
        int lineWidth = font.TextWidth(line.text);
        EXPECT_EQ(line.y, static_cast<int>(index) * 15) << Show(lines);
        EXPECT_EQ(line.x, (width - lineWidth) / 2) << "line " << index << " '" << line.text << "'";
        EXPECT_LE(lineWidth, width) << "line " << index << " '" << line.text << "'";
        // The first line is exempt because the caption's own leading spaces stay with its first
        // word.
        if (index > 0) {
            EXPECT_NE(line.text.front(), ' ') << "line " << index << " starts with a space";
        }
        EXPECT_NE(line.text.back(), ' ') << "line " << index << " ends with a space";
        // The separator keeps a split word from matching the search below: "Päck|chen" would not
        // be found.
        joined += line.text + "|";
    }
    EXPECT_EQ(lines.front().text.substr(0, 7), "    Das") << "leading spaces kept";
    EXPECT_NE(joined.find("Päckchen"), std::string::npos) << joined;
}

}  // namespace

// Wrapping measures each line a few times, not once per word: a caption of
// ten thousand words in a wide label costs about as much to lay out as it is long.
TEST(TextLayout, WrappingALongCaptionMeasuresEachLineAFewTimes) {
    std::string caption;
    for (int i = 0; i < 10'000; ++i) caption += "ab ";
    FixedWidthTypeface font;
    // Each word with its space is 30 px, so 1000 of them fill 30,000 px exactly and 10,000 words
    // give ten lines.
    const auto lines = LayOutText(caption, font, 30'000, Left, true);
    ASSERT_EQ(lines.size(), 10u) << "expected 1000 words a line";
    EXPECT_EQ(lines[1].text.substr(0, 3), "ab ") << "expected the second line to start with a word";
    // The limit is 40 x 30,000 = 1,200,000 bytes. Measuring the growing line again at each word
    // would take about 1.5 million for a single line, so such a layout fails clearly.
    EXPECT_LT(font.measuredCharacters, 40 * caption.size())
        << "expected the caption measured a few dozen times at most, got " << font.measuredCharacters
        << " characters measured for " << caption.size();
}

// Caption layout for labels: line breaks, word wrapping, tab stops and
// alignment, measured with the label's font. Draws nothing itself.
#include "TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int TabStopCharacters = 8;

bool IsBlank(char character) { return character == ' ' || character == '\t'; }

struct Piece {
    std::string_view text;
    std::int64_t offset = 0;
};

// Measures a line as it will be drawn: each run between tabs in one call (so
// the font's kerning inside the run counts), each tab advancing to the next
// stop. 64-bit so that a long run of tabs cannot overflow.
std::int64_t MeasureLine(std::string_view line, const Typeface& font, std::int64_t tabWidth,
                         std::vector<Piece>* pieces) {
    std::int64_t position = 0;
    std::size_t runStart = 0;
    for (std::size_t index = 0; index <= line.size(); ++index) {
        if (index < line.size() && line[index] != '\t') continue;
        std::string_view run = line.substr(runStart, index - runStart);
        if (!run.empty()) {
            if (pieces) pieces->push_back(Piece{run, position});
            position += font.TextWidth(run);
        }
        if (index < line.size() && tabWidth > 0) position = (position / tabWidth + 1) * tabWidth;
        runStart = index + 1;
    }
    return position;
}

int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

class Layout {
public:
    Layout(const Typeface& font, int width, TAlignment alignment)
        : font_(font), width_(width), alignment_(alignment),
          tabWidth_(std::int64_t{TabStopCharacters} * font.TextWidth("x")),
          lineHeight_(font.LineHeight()) {}

    void AddLine(std::string_view line) {
        std::vector<Piece> pieces;
        std::int64_t lineWidth = MeasureLine(line, font_, tabWidth_, &pieces);
        std::int64_t left = 0;
        switch (alignment_) {
            case TAlignment::taLeftJustify: break;
            case TAlignment::taRightJustify: left = width_ - lineWidth; break;
            // Integer division truncates toward zero, also for an over-wide line.
            case TAlignment::taCenter: left = (width_ - lineWidth) / 2; break;
        }
        int y = ClampToInt(std::int64_t{lineCount_} * lineHeight_);
        ++lineCount_;
        // An empty line still takes its place, so the lines below stay put.
        if (pieces.empty()) {
            lines_.push_back(TextLine{"", ClampToInt(left), y});
            return;
        }
        for (const Piece& piece : pieces)
            lines_.push_back(TextLine{std::string(piece.text), ClampToInt(left + piece.offset), y});
    }

    // Fills lines word by word. A line always holds at least one word, its
    // leading blanks included, so a word wider than the label stands alone
    // and the caption's own indentation survives. Blanks where a line breaks
    // belong to neither line.
    void AddWrappedParagraph(std::string_view paragraph) {
        std::size_t position = 0;
        auto skipBlanks = [&] {
            while (position < paragraph.size() && IsBlank(paragraph[position])) ++position;
        };
        auto skipWord = [&] {
            while (position < paragraph.size() && !IsBlank(paragraph[position])) ++position;
        };
        skipBlanks();
        skipWord();
        std::size_t lineStart = 0;
        std::size_t lineEnd = position;
        while (position < paragraph.size()) {
            skipBlanks();
            std::size_t wordStart = position;
            skipWord();
            std::string_view candidate = paragraph.substr(lineStart, position - lineStart);
            if (Fits(candidate)) {
                lineEnd = position;
                continue;
            }
            AddLine(paragraph.substr(lineStart, lineEnd - lineStart));
            if (wordStart == position) {  // only blanks were left: dropped at the break
                lineStart = lineEnd = position;
                return;
            }
            lineStart = wordStart;
            lineEnd = position;
        }
        AddLine(paragraph.substr(lineStart, lineEnd - lineStart));
    }

    std::vector<TextLine> TakeLines() { return std::move(lines_); }

private:
    bool Fits(std::string_view line) const {
        return MeasureLine(line, font_, tabWidth_, nullptr) <= width_;
    }

    const Typeface& font_;
    int width_;
    TAlignment alignment_;
    std::int64_t tabWidth_;
    int lineHeight_;
    int lineCount_ = 0;
    std::vector<TextLine> lines_;
};

}  // namespace

std::vector<TextLine> LayOutText(std::string_view caption, const Typeface& font, int width,
                                 TAlignment alignment, bool wordWrap) {
    if (caption.empty()) return {};
    Layout layout(font, width, alignment);
    std::size_t start = 0;
    while (true) {
        std::size_t breakAt = caption.find_first_of("\r\n", start);
        std::string_view paragraph =
            caption.substr(start, breakAt == std::string_view::npos ? std::string_view::npos
                                                                    : breakAt - start);
        if (wordWrap)
            layout.AddWrappedParagraph(paragraph);
        else
            layout.AddLine(paragraph);
        if (breakAt == std::string_view::npos) break;
        start = breakAt + 1;
        if (caption[breakAt] == '\r' && start < caption.size() && caption[start] == '\n') ++start;
    }
    return layout.TakeLines();
}

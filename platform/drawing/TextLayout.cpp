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
    // belong to neither line. A line grows by whole words as long as it fits.
    void AddWrappedParagraph(std::string_view paragraph) {
        struct Word {
            std::size_t start;  // after the blanks before it
            std::size_t end;
        };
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
        // The words after the first; the last may be only the blanks at the end.
        std::vector<Word> words;
        while (position < paragraph.size()) {
            skipBlanks();
            const std::size_t wordStart = position;
            skipWord();
            words.push_back(Word{wordStart, position});
        }
        auto fitsUpTo = [&](std::size_t word) {
            return Fits(paragraph.substr(lineStart, words[word].end - lineStart));
        };
        std::size_t next = 0;
        while (next < words.size()) {
            next = FirstNotFitting(next, words.size(), fitsUpTo);
            if (next == words.size()) {
                lineEnd = words.back().end;
                break;
            }
            if (next > 0 && words[next - 1].end > lineEnd) lineEnd = words[next - 1].end;
            AddLine(paragraph.substr(lineStart, lineEnd - lineStart));
            const Word& word = words[next];
            if (word.start == word.end) return;  // only blanks were left: dropped at the break
            lineStart = word.start;
            lineEnd = word.end;
            ++next;
        }
        AddLine(paragraph.substr(lineStart, lineEnd - lineStart));
    }

    std::vector<TextLine> TakeLines() { return std::move(lines_); }

private:
    // The first of the words from `first` on whose line does not fit, or
    // `end`. A longer line is never narrower, so the search strides ahead
    // and halves back: a line of a thousand words is measured a few dozen
    // times, not a thousand.
    template <typename FitsUpTo>
    static std::size_t FirstNotFitting(std::size_t first, std::size_t end, const FitsUpTo& fitsUpTo) {
        std::size_t fitting = first;  // every word before this one fits
        std::size_t stride = 1;
        std::size_t notFitting = end;
        while (fitting < end) {
            const std::size_t probe = std::min(fitting + stride - 1, end - 1);
            if (!fitsUpTo(probe)) {
                notFitting = probe;
                break;
            }
            fitting = probe + 1;
            stride *= 2;
        }
        while (fitting < notFitting) {
            const std::size_t middle = fitting + (notFitting - fitting) / 2;
            if (fitsUpTo(middle))
                fitting = middle + 1;
            else
                notFitting = middle;
        }
        return fitting;
    }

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

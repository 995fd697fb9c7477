// Fuzzes the caption layout with the real fonts and draws what it laid out:
// the first byte picks alignment, wrapping and font, the next two the
// label's width, the rest is the caption.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzCheck.h"
#include "Surface.h"
#include "TextLayout.h"
#include "SystemTypeface.h"

namespace {
const Typeface& FontNumbered(unsigned number) {
    static const std::array<std::unique_ptr<Typeface>, 4> fonts = [] {
        std::array<std::unique_ptr<Typeface>, 4> opened;
        const FontRequest requests[] = {
            {"Comic Sans MS", -32, false, false, false},
            {"Comic Sans MS", -11, true, false, false},
            {"Staccato555 BT", -35, false, true, true},
            {"Comic Sans MS", 1, false, false, false},
        };
        for (std::size_t i = 0; i < opened.size(); ++i) opened[i] = OpenSystemTypeface(requests[i]);
        return opened;
    }();
    return *fonts[number % fonts.size()];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const unsigned flags = data[0];
    const auto width = static_cast<std::int16_t>(data[1] | (data[2] << 8));
    const std::string_view caption(reinterpret_cast<const char*>(data + 3), size - 3);
    const TAlignment alignments[] = {TAlignment::taLeftJustify, TAlignment::taRightJustify, TAlignment::taCenter,
                                     TAlignment::taCenter};
    const Typeface& font = FontNumbered(flags >> 3);
    const auto lines = LayOutText(caption, font, width, alignments[flags & 3], (flags & 4) != 0);

    int previousY = -1;
    std::size_t characters = 0;
    for (const TextLine& line : lines) {
        if (line.y < previousY) FuzzFinding("a line was placed above the one before it");
        previousY = line.y;
        characters += line.text.size();
    }
    if (characters > caption.size()) FuzzFinding("the lines hold more text than the caption");

    // Drawing is the expensive part: a small surface, and only the first
    // lines, as a label shows them.
    static Surface surface(64, 48);
    std::size_t drawn = 0;
    for (const TextLine& line : lines) {
        if (++drawn > 8) break;
        font.DrawLine(surface, line.x, line.y, line.text, 0x000000, surface.Bounds());
    }
    return 0;
}

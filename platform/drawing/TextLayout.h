// Where a label's caption goes: breaks it into lines (at line breaks and,
// optionally, between words) and places each line by the label's alignment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Typeface.h"
#include "NamedValue.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
inline constexpr NamedValue kAlignmentNames[] = {
    {"taLeftJustify", static_cast<int>(TAlignment::taLeftJustify)},
    {"taRightJustify", static_cast<int>(TAlignment::taRightJustify)},
    {"taCenter", static_cast<int>(TAlignment::taCenter)},
};

// One piece of text to draw with Typeface::DrawLine, its top-left relative to
// the label's rectangle. A line holding tabs comes as several pieces with
// the same y, one per run between tabs, since DrawLine does not expand tabs.
struct TextLine {
    std::string text;
    int x = 0;
    int y = 0;
    bool operator==(const TextLine&) const = default;
};

// Tab stops lie every 8 average character widths from the line's start;
// the width of "x" stands in for the average character.
std::vector<TextLine> LayOutText(std::string_view caption, const Typeface& font, int width,
                                 TAlignment alignment, bool wordWrap);

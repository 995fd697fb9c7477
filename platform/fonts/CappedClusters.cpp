// Marks told from other characters as the shaper tells them: by their
// Unicode general category, the common accents by their block alone.
#include "CappedClusters.h"

#include <hb.h>

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character at `at` and its length in bytes. A malformed sequence is one
// byte of a replacement character, as the shaper reads it too.
std::size_t Decode(std::string_view text, std::size_t at, std::size_t end, char32_t& character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    character = kReplacement;
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char lowest = 0x80, highest = 0xBF;  // the second byte's range, excluding overlongs and surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) lowest = 0xA0;
        if (lead == 0xED) highest = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) lowest = 0x90;
        if (lead == 0xF4) highest = 0x8F;
    } else {
        return 1;
    }
    if (end - at < length || byte(1) < lowest || byte(1) > highest) return 1;
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 1;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    character = value;
    return length;
}

bool IsMark(char32_t character) {
    if (character < 0x0300) return false;
    if (character <= 0x036F) return true;  // the combining diacritical marks, all non-spacing
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), character)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}
}  // namespace

std::size_t CappedClusters::Step(std::string_view text, std::size_t at, std::size_t end, bool& dropped) {
    char32_t character = 0;
    const std::size_t length = Decode(text, at, end, character);
    if (!IsMark(character)) {
        marks_ = 0;
    } else if (marks_ < kMostMarks) {
        ++marks_;
    } else {
        dropped = true;
    }
    return length;
}

// The capitals of the scripts a program file is likely to be named in, as
// ranges of the Unicode character database's simple lower-case mapping.
#include "CaseMapping.h"

#include <cstdint>
#include <iterator>

namespace {

struct LowerRange {
    char32_t first;
    char32_t last;
    std::int32_t offset;     // added to a capital to give its small letter
    bool everyOther = false;  // capitals and small letters alternate from `first`
};

// In order; a code point not covered has no small letter of its own.
constexpr LowerRange kLowerRanges[] = {
    {0x0041, 0x005A, 32}, {0x00C0, 0x00D6, 32}, {0x00D8, 0x00DE, 32},
    // Latin Extended-A
    {0x0100, 0x012F, 1, true}, {0x0130, 0x0130, 0x0069 - 0x0130}, {0x0132, 0x0137, 1, true},
    {0x0139, 0x0148, 1, true}, {0x014A, 0x0177, 1, true}, {0x0178, 0x0178, 0x00FF - 0x0178},
    {0x0179, 0x017E, 1, true},
    // Latin Extended-B, where the capitals scatter
    {0x0181, 0x0181, 0x0253 - 0x0181}, {0x0182, 0x0185, 1, true}, {0x0186, 0x0186, 0x0254 - 0x0186},
    {0x0187, 0x0187, 1}, {0x0189, 0x018A, 0x0256 - 0x0189}, {0x018B, 0x018B, 1},
    {0x018E, 0x018E, 0x01DD - 0x018E}, {0x018F, 0x018F, 0x0259 - 0x018F}, {0x0190, 0x0190, 0x025B - 0x0190},
    {0x0191, 0x0191, 1}, {0x0193, 0x0193, 0x0260 - 0x0193}, {0x0194, 0x0194, 0x0263 - 0x0194},
    {0x0196, 0x0196, 0x0269 - 0x0196}, {0x0197, 0x0197, 0x0268 - 0x0197}, {0x0198, 0x0198, 1},
    {0x019C, 0x019C, 0x026F - 0x019C}, {0x019D, 0x019D, 0x0272 - 0x019D}, {0x019F, 0x019F, 0x0275 - 0x019F},
    {0x01A0, 0x01A5, 1, true}, {0x01A6, 0x01A6, 0x0280 - 0x01A6}, {0x01A7, 0x01A7, 1},
    {0x01A9, 0x01A9, 0x0283 - 0x01A9}, {0x01AC, 0x01AC, 1}, {0x01AE, 0x01AE, 0x0288 - 0x01AE},
    {0x01AF, 0x01AF, 1}, {0x01B1, 0x01B2, 0x028A - 0x01B1}, {0x01B3, 0x01B5, 1, true},
    {0x01B7, 0x01B7, 0x0292 - 0x01B7}, {0x01B8, 0x01B8, 1}, {0x01BC, 0x01BC, 1},
    // DŽ and Dž both give dž, and so on
    {0x01C4, 0x01C4, 2}, {0x01C5, 0x01C5, 1}, {0x01C7, 0x01C7, 2}, {0x01C8, 0x01C8, 1},
    {0x01CA, 0x01CA, 2}, {0x01CB, 0x01CB, 1}, {0x01CD, 0x01DB, 1, true}, {0x01DE, 0x01EE, 1, true},
    {0x01F1, 0x01F1, 2}, {0x01F2, 0x01F2, 1}, {0x01F4, 0x01F4, 1}, {0x01F6, 0x01F6, 0x0195 - 0x01F6},
    {0x01F7, 0x01F7, 0x01BF - 0x01F7}, {0x01F8, 0x021E, 1, true}, {0x0220, 0x0220, 0x019E - 0x0220},
    {0x0222, 0x0232, 1, true}, {0x023A, 0x023A, 0x2C65 - 0x023A}, {0x023B, 0x023B, 1},
    {0x023D, 0x023D, 0x019A - 0x023D}, {0x023E, 0x023E, 0x2C66 - 0x023E}, {0x0241, 0x0241, 1},
    {0x0243, 0x0243, 0x0180 - 0x0243}, {0x0244, 0x0244, 0x0289 - 0x0244}, {0x0245, 0x0245, 0x028C - 0x0245},
    {0x0246, 0x024E, 1, true},
    // Greek
    {0x0370, 0x0372, 1, true}, {0x0376, 0x0376, 1}, {0x037F, 0x037F, 0x03F3 - 0x037F},
    {0x0386, 0x0386, 0x03AC - 0x0386}, {0x0388, 0x038A, 37}, {0x038C, 0x038C, 64}, {0x038E, 0x038F, 63},
    {0x0391, 0x03A1, 32}, {0x03A3, 0x03AB, 32}, {0x03CF, 0x03CF, 8}, {0x03D8, 0x03EE, 1, true},
    {0x03F4, 0x03F4, 0x03B8 - 0x03F4}, {0x03F7, 0x03F7, 1}, {0x03F9, 0x03F9, -7}, {0x03FA, 0x03FA, 1},
    {0x03FD, 0x03FF, -130},
    // Cyrillic
    {0x0400, 0x040F, 80}, {0x0410, 0x042F, 32}, {0x0460, 0x0480, 1, true}, {0x048A, 0x04BE, 1, true},
    {0x04C0, 0x04C0, 15}, {0x04C1, 0x04CD, 1, true}, {0x04D0, 0x052E, 1, true},
    // Latin Extended Additional: Vietnamese and the rest, and the capital sharp s
    {0x1E00, 0x1E94, 1, true}, {0x1E9E, 0x1E9E, 0x00DF - 0x1E9E}, {0x1EA0, 0x1EFE, 1, true},
};

// The character that starts at `utf8[at]` and the bytes it takes; a length
// of 0 when no well-formed character starts there.
struct Decoded {
    char32_t character = 0;
    std::size_t length = 0;
};

Decoded DecodeAt(std::string_view utf8, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t character = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, character = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, character = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, character = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    if (at + length > utf8.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        character = (character << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and what lies past the last character are no characters.
    if (character < smallest || (character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) return {};
    return {character, length};
}

void AppendUtf8(std::string& out, char32_t character) {
    const auto put = [&](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | (character >> 6));
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | (character >> 12));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xF0 | (character >> 18));
        put(0x80 | ((character >> 12) & 0x3F));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

}  // namespace

char32_t LowerCaseOf(char32_t character) {
    for (const LowerRange& range : kLowerRanges) {
        if (character < range.first) break;
        if (character > range.last) continue;
        if (range.everyOther && (character - range.first) % 2 != 0) return character;
        return static_cast<char32_t>(static_cast<std::int32_t>(character) + range.offset);
    }
    return character;
}

std::string LowerAllButFirst(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 4);
    for (std::size_t at = 0; at < utf8.size();) {
        const Decoded decoded = DecodeAt(utf8, at);
        if (decoded.length == 0) {
            out.push_back(utf8[at]);
            ++at;
        } else {
            AppendUtf8(out, at == 0 ? decoded.character : LowerCaseOf(decoded.character));
            at += decoded.length;
        }
    }
    return out;
}

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded decoded = DecodeAt(bytes, at);
        if (decoded.length == 0) {
            AppendUtf8(out, U'\uFFFD');
            ++at;
        } else {
            out.append(bytes.substr(at, decoded.length));
            at += decoded.length;
        }
    }
    return out;
}

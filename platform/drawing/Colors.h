// Colours as the components hold them: 0x00RRGGBB, the named standard
// colours and the system's colours of a classic desktop scheme.
#pragma once

#include <cstdint>

#include "NamedValue.h"

using TColor = std::uint32_t;

namespace colors {
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x800000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x808000;
constexpr TColor clNavy = 0x000080;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x008080;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0xFF0000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0xFFFF00;
constexpr TColor clBlue = 0x0000FF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0x00FFFF;
constexpr TColor clWhite = 0xFFFFFF;
// The system's colours, as a classic desktop scheme has them.
constexpr TColor clWindowText = 0x000000;
constexpr TColor clBtnFace = 0xC0C0C0;
constexpr TColor clBtnText = 0x000000;
}  // namespace colors

// The colours' names, as a stored description writes them.
inline constexpr NamedValue kColorNames[] = {
    {"clBlack", colors::clBlack},   {"clMaroon", colors::clMaroon},   {"clGreen", colors::clGreen},
    {"clOlive", colors::clOlive},   {"clNavy", colors::clNavy},       {"clPurple", colors::clPurple},
    {"clTeal", colors::clTeal},     {"clGray", colors::clGray},       {"clSilver", colors::clSilver},
    {"clRed", colors::clRed},       {"clLime", colors::clLime},       {"clYellow", colors::clYellow},
    {"clBlue", colors::clBlue},     {"clFuchsia", colors::clFuchsia}, {"clAqua", colors::clAqua},
    {"clWhite", colors::clWhite},   {"clWindowText", colors::clWindowText},
    {"clBtnFace", colors::clBtnFace}, {"clBtnText", colors::clBtnText},
};

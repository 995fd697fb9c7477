// Colours, fonts and pictures as the components hold them. A TFont is a
// description; the form resolves it to a system font when it draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Font.h"
#include "Image.h"

// 0x00RRGGBB.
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

class System;

class TFont {
public:
    TFont() = default;
    // A copy takes the description; it opens its own system font when used.
    TFont(const TFont& other) { *this = other; }
    TFont& operator=(const TFont& other) {
        Name = other.Name;
        Height = other.Height;
        Color = other.Color;
        Underline = other.Underline;
        Bold = other.Bold;
        Italic = other.Italic;
        Changed();
        return *this;
    }

    std::string Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = colors::clWindowText;
    bool Underline = false;
    bool Bold = false;
    bool Italic = false;

    FontRequest Request() const { return FontRequest{Name, Height, Underline, Bold, Italic}; }
    // The system font for this description, opened on first use.
    const Font& Resolve(System& system) const;
    // Drops the cached system font after a change of the description.
    void Changed() { resolved_.reset(); }

private:
    mutable std::unique_ptr<Font> resolved_;
    mutable FontRequest resolvedFor_;
};

// A shared, immutable decoded picture: the nineteen candles are one image.
using TPicture = std::shared_ptr<const Image>;

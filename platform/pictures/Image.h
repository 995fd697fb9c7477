// A decoded picture: straight 32-bit pixels, top row first. No system types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 0xAARRGGBB; alpha is 0xFF for every pixel of a bitmap, 0 for the
// transparent pixels of an icon.
using Pixel = std::uint32_t;

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0xFF) {
    return (Pixel{a} << 24) | (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}
constexpr std::uint8_t RedOf(Pixel p) { return static_cast<std::uint8_t>(p >> 16); }
constexpr std::uint8_t GreenOf(Pixel p) { return static_cast<std::uint8_t>(p >> 8); }
constexpr std::uint8_t BlueOf(Pixel p) { return static_cast<std::uint8_t>(p); }
constexpr std::uint8_t AlphaOf(Pixel p) { return static_cast<std::uint8_t>(p >> 24); }

// A picture's size in pixels, as its header gives it.
struct PictureSize {
    int width = 0;
    int height = 0;
};

// A 256-colour picture as its bitmap stores it: a byte per pixel naming a
// colour of its table, read where the bytes lie (the program's embedded
// resources), never copied. Row y starts at rows + y * rowStep.
struct IndexedPixels {
    int width = 0;
    int height = 0;
    const std::uint8_t* rows = nullptr;
    std::ptrdiff_t rowStep = 0;
    const Pixel* colors = nullptr;  // 256 entries

    const std::uint8_t* Row(int y) const { return rows + static_cast<std::ptrdiff_t>(y) * rowStep; }
    Pixel At(int x, int y) const { return colors[Row(y)[x]]; }
    bool IsEmpty() const { return width == 0 || height == 0; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // width * height, row-major, top row first

    Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool IsEmpty() const { return width == 0 || height == 0; }
};

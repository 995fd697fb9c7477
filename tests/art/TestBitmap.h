// The tests' own strict reader of bitmaps and icons, written apart from the
// converter so that a fault in the writer cannot hide in a shared reader.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace arttest {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Bitmap {
    std::uint32_t fileSize = 0;       // as the file header states it
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;          // as stored: positive is bottom-up
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<Colour> palette;
    std::vector<std::array<std::uint8_t, 4>> paletteBytes;  // blue, green, red, reserved
    std::vector<std::uint8_t> indices;  // width * height, top row first

    std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y * width + x)]; }
};

// Throws std::runtime_error on any fault, RLE8 included: a run past the end
// of its row, a row count other than the height, a missing end marker,
// data left after it, deltas (the converter never writes them).
Bitmap ReadBitmap(std::span<const std::uint8_t> bytes);

// Decodes an RLE8 stream alone into width x height indices, top row first.
std::vector<std::uint8_t> DecodeRle8(std::span<const std::uint8_t> stream, int width, int height);

struct Icon {
    std::uint16_t reserved = 0, type = 0, count = 0;
    std::uint8_t width = 0, height = 0, colourCount = 0;
    std::uint16_t planes = 0, bitCount = 0;
    std::uint32_t imageBytes = 0, imageOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t infoWidth = 0, infoHeight = 0;
    std::uint16_t infoBitCount = 0;
    std::uint32_t infoCompression = 0;
    std::vector<Colour> palette;           // 16 entries
    std::vector<std::uint8_t> indices;     // 32 * 32, top row first
    std::vector<bool> transparent;         // the AND mask, top row first

    bool TransparentAt(int x, int y) const { return transparent[static_cast<std::size_t>(y * 32 + x)]; }
    std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y * 32 + x)]; }
};

// A 32 x 32, 4-bit icon with one image; throws std::runtime_error otherwise.
Icon ReadIcon(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> ReadFile(const std::string& path);

}  // namespace arttest

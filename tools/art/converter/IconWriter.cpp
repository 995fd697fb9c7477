// Icon file encoding: directory, one entry, a bitmap of twice the height
// (colour rows, then mask rows), both bottom-up.
#include "IconWriter.h"

#include <stdexcept>

#include "LittleEndian.h"

namespace art {
namespace {

std::uint8_t StandardIndex(const Rgb& colour) {
    const auto& colours = StandardColours();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (colours[i].second == colour) return static_cast<std::uint8_t>(i);
    }
    throw std::runtime_error("icon: colour " + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
                             std::to_string(colour.blue) + " is not one of the 16 standard colours");
}

}  // namespace

std::vector<std::uint8_t> EncodeIcon(const PixelMap& map) {
    if (map.width != kIconSide || map.height != kIconSide)
        throw std::runtime_error("icon: " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                                 " pixels, expected 32 x 32");
    constexpr std::uint32_t colourBytes = kIconSide * kIconSide / 2;
    constexpr std::uint32_t maskBytes = kIconSide * 4;  // 32 bits a row, already a whole word
    constexpr std::uint32_t imageBytes = 40 + 16 * 4 + colourBytes + maskBytes;

    std::vector<std::uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon, not cursor
    Put16(out, 1);  // one image
    out.push_back(kIconSide);
    out.push_back(kIconSide);
    out.push_back(16);  // colours
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, imageBytes);
    Put32(out, 22);  // the image follows the directory

    Put32(out, 40);
    Put32(out, kIconSide);
    Put32(out, kIconSide * 2);  // colour rows and mask rows together
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, colourBytes + maskBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (const auto& [name, colour] : StandardColours()) {
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
    for (int y = kIconSide - 1; y >= 0; --y) {
        for (int x = 0; x < kIconSide; x += 2) {
            // Transparent pixels are black in the colour rows, so AND then XOR leaves the screen as it was.
            const std::optional<Rgb>& left = map.At(x, y);
            const std::optional<Rgb>& right = map.At(x + 1, y);
            const std::uint8_t high = left ? StandardIndex(*left) : 0;
            const std::uint8_t low = right ? StandardIndex(*right) : 0;
            out.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
    }
    for (int y = kIconSide - 1; y >= 0; --y) {
        for (int byte = 0; byte < 4; ++byte) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (!map.At(byte * 8 + bit, y)) bits = static_cast<std::uint8_t>(bits | (0x80 >> bit));
            }
            out.push_back(bits);
        }
    }
    return out;
}

}  // namespace art

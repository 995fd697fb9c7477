// Joining of strip renders.
#include "Strips.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace art {

// Builds one full picture by taking from each full-size frame only the band of rows that belongs
// to its place in the vector, so the order of the strips decides the result. The first strip sets
// the size the others must match.
RgbImage CombineStrips(const std::vector<RgbImage>& strips, int rowsPerStrip) {
    if (strips.empty() || rowsPerStrip < 1) throw std::invalid_argument("combine: no strips");
    const int width = strips.front().width;
    const int height = strips.front().height;
    const long covered = static_cast<long>(strips.size()) * rowsPerStrip;
    // The strips must reach the bottom, and the last must still hold a row. For 100 rows at 30 per
    // strip only 4 fit: 3 cover 90, and a fifth would start at 120.
    if (covered < height || covered - rowsPerStrip >= height)
        throw std::invalid_argument("combine: " + std::to_string(strips.size()) + " strips of " + std::to_string(rowsPerStrip) +
                                    " rows do not make " + std::to_string(height) + " rows");
    RgbImage combined{width, height, std::vector<Rgb>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const RgbImage& strip = strips[k];
        if (strip.width != width || strip.height != height)
            throw std::invalid_argument("combine: strip " + std::to_string(k + 1) + " is " + std::to_string(strip.width) + " x " +
                                        std::to_string(strip.height) + ", expected " + std::to_string(width) + " x " +
                                        std::to_string(height));
        const int first = static_cast<int>(k) * rowsPerStrip;
        // Cuts the last band short: in that example it runs from row 90 to 100, not 120.
        const int end = std::min(height, first + rowsPerStrip);
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < width; ++x) combined.At(x, y) = strip.At(x, y);
        }
    }
    return combined;
}

}  // namespace art

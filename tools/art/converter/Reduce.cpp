// Box-filter reduction by a whole factor.
#include "Reduce.h"

#include <stdexcept>
#include <string>

namespace art {

// Shrinks a picture by replacing each factor x factor square with its mean colour, summed per
// channel in integers. The size check comes first, so every square lies wholly inside the source
// and no edge needs special care.
RgbImage ReduceByBox(const RgbImage& image, int factor) {
    // A factor below 1 ends the test before the remainders, which would otherwise divide by zero.
    if (factor < 1 || image.width % factor != 0 || image.height % factor != 0)
        throw std::invalid_argument("reduce: " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                    " is not a multiple of " + std::to_string(factor));
    RgbImage reduced;
    reduced.width = image.width / factor;
    reduced.height = image.height / factor;
    reduced.pixels.resize(static_cast<std::size_t>(reduced.width) * static_cast<std::size_t>(reduced.height));
    const int area = factor * factor;
    for (int y = 0; y < reduced.height; ++y) {
        for (int x = 0; x < reduced.width; ++x) {
            // With factor 2 the area is 4: reds 10, 10, 11, 11 sum to 42, and (42 + 2) / 4 gives
            // 11.
            int red = 0, green = 0, blue = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const Rgb& source = image.At(x * factor + dx, y * factor + dy);
                    red += source.red;
                    green += source.green;
                    blue += source.blue;
                }
            }
            // Rounded, so a flat area keeps its exact colour (the parcels' key green).
            reduced.At(x, y) = Rgb{static_cast<std::uint8_t>((red + area / 2) / area),
                                   static_cast<std::uint8_t>((green + area / 2) / area),
                                   static_cast<std::uint8_t>((blue + area / 2) / area)};
        }
    }
    return reduced;
}

}  // namespace art

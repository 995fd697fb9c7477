// The photos' fixed palette and the dither onto it.
#include "FixedPalette.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {
namespace {

// Builds a palette of 8 x 8 x 4 colours and maps a full-colour picture onto it, passing each
// pixel's rounding error to neighbours not yet visited. The dither chooses a level per channel
// with the same value functions that fill the palette, then packs the three levels into an index
// that FixedPalette takes apart again by division and remainder. Level counts, value functions and
// index formula therefore have to change together.
constexpr int kRedGreenLevels = 8;
constexpr int kBlueLevels = 4;

// Integer division drops the fraction, giving 0, 36, 72, 109, 145, 182, 218 and 255.
int RedGreenValue(int level) { return level * 255 / 7; }
int BlueValue(int level) { return level * 85; }

// The palette is the product of independent channel levels, so the nearest
// colour is the nearest level in each channel on its own.
int NearestLevel(float value, int levels, int (*valueOf)(int)) {
    int best = 0;
    float bestDistance = 1e9f;
    for (int level = 0; level < levels; ++level) {
        const float distance = std::fabs(value - static_cast<float>(valueOf(level)));
        // The strict comparison keeps the lower level on a tie: a red of 18 lies midway between 0
        // and 36 and becomes level 0.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = level;
        }
    }
    return best;
}

}  // namespace

Palette FixedPalette() {
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        // Entry 157 has red level 4, green level 7 and blue level 1, which is the colour 145, 255,
        // 85.
        palette[static_cast<std::size_t>(i)] = Rgb{static_cast<std::uint8_t>(RedGreenValue(i / 32)),
                                                   static_cast<std::uint8_t>(RedGreenValue((i / 4) % 8)),
                                                   static_cast<std::uint8_t>(BlueValue(i % 4))};
    }
    return palette;
}

IndexedImage DitherToFixedPalette(const RgbImage& image) {
    IndexedImage result;
    result.width = image.width;
    result.height = image.height;
    result.palette = FixedPalette();
    result.indices.resize(image.pixels.size());

    const std::size_t width = static_cast<std::size_t>(image.width);
    // Two rows of pending error (current and next), one float per channel,
    // with a guard column at each side so the kernel needs no edge tests.
    std::vector<float> current((width + 2) * 3, 0.0f), next((width + 2) * 3, 0.0f);
    for (int y = 0; y < image.height; ++y) {
        // After the swap this buffer still holds the errors of the row just finished, which must
        // not be added a second time.
        std::fill(next.begin(), next.end(), 0.0f);
        // Odd rows run backwards so that the error does not drift to the same side in every row.
        const bool leftToRight = y % 2 == 0;
        const int direction = leftToRight ? 1 : -1;
        for (int step = 0; step < image.width; ++step) {
            const int x = leftToRight ? step : image.width - 1 - step;
            const Rgb& source = image.At(x, y);
            const float wanted[3] = {static_cast<float>(source.red), static_cast<float>(source.green),
                                     static_cast<float>(source.blue)};
            // The added 1 skips the left guard column. Error that lands in a guard column is never
            // read, so it is dropped at the picture's edge.
            const std::size_t slot = (static_cast<std::size_t>(x) + 1) * 3;
            int levels[3];
            float chosen[3];
            for (int channel = 0; channel < 3; ++channel) {
                // Clamping keeps error from piling up beyond what the palette can show: 250 with
                // 10 pending becomes 255, which leaves no error.
                const float value = std::clamp(wanted[channel] + current[slot + static_cast<std::size_t>(channel)], 0.0f, 255.0f);
                if (channel == 2) {
                    levels[channel] = NearestLevel(value, kBlueLevels, BlueValue);
                    chosen[channel] = static_cast<float>(BlueValue(levels[channel]));
                } else {
                    levels[channel] = NearestLevel(value, kRedGreenLevels, RedGreenValue);
                    chosen[channel] = static_cast<float>(RedGreenValue(levels[channel]));
                }
                const float error = value - chosen[channel];
                const std::size_t c = static_cast<std::size_t>(channel);
                const std::size_t ahead = static_cast<std::size_t>(static_cast<int>(slot) + direction * 3);
                const std::size_t behind = static_cast<std::size_t>(static_cast<int>(slot) - direction * 3);
                // The four shares add up to the whole error, and ahead and behind swap sides with
                // the direction. A red of 100 becomes 109, so the error is -9 and the next pixel
                // gets -3.9375.
                current[ahead + c] += error * 7.0f / 16.0f;
                next[behind + c] += error * 3.0f / 16.0f;
                next[slot + c] += error * 5.0f / 16.0f;
                next[ahead + c] += error * 1.0f / 16.0f;
            }
            result.At(x, y) = static_cast<std::uint8_t>(levels[0] * 32 + levels[1] * 4 + levels[2]);
        }
        std::swap(current, next);
    }
    return result;
}

}  // namespace art

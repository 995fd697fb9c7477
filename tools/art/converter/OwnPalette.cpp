// Median-cut quantisation with a reserved background entry.
#include "OwnPalette.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace art {
namespace {

constexpr std::size_t kFreeEntries = 255;

struct ColourCount {
    Rgb colour;
    int count = 0;
};

int Channel(const Rgb& colour, int channel) {
    return channel == 0 ? colour.red : channel == 1 ? colour.green : colour.blue;
}

bool IsBackground(const Rgb& colour, Rgb background, int tolerance) {
    return std::abs(colour.red - background.red) <= tolerance && std::abs(colour.green - background.green) <= tolerance &&
           std::abs(colour.blue - background.blue) <= tolerance;
}

struct Box {
    std::vector<ColourCount> colours;

    int WidestChannel(int& range) const {
        int best = 0;
        range = -1;
        for (int channel = 0; channel < 3; ++channel) {
            int low = 255, high = 0;
            for (const ColourCount& entry : colours) {
                low = std::min(low, Channel(entry.colour, channel));
                high = std::max(high, Channel(entry.colour, channel));
            }
            if (high - low > range) {
                range = high - low;
                best = channel;
            }
        }
        return best;
    }

    Rgb Average() const {
        long red = 0, green = 0, blue = 0, total = 0;
        for (const ColourCount& entry : colours) {
            red += entry.colour.red * entry.count;
            green += entry.colour.green * entry.count;
            blue += entry.colour.blue * entry.count;
            total += entry.count;
        }
        return Rgb{static_cast<std::uint8_t>((red + total / 2) / total), static_cast<std::uint8_t>((green + total / 2) / total),
                   static_cast<std::uint8_t>((blue + total / 2) / total)};
    }
};

std::vector<Rgb> MedianCut(std::vector<ColourCount> colours) {
    if (colours.size() <= kFreeEntries) {
        std::vector<Rgb> exact;
        for (const ColourCount& entry : colours) exact.push_back(entry.colour);
        return exact;
    }
    std::vector<Box> boxes{Box{std::move(colours)}};
    while (boxes.size() < kFreeEntries) {
        // Split the box that spans the most, weighted by how many pixels it
        // holds, so large areas keep smooth shading.
        std::size_t chosen = boxes.size();
        long bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            int range = 0;
            boxes[i].WidestChannel(range);
            long pixels = 0;
            for (const ColourCount& entry : boxes[i].colours) pixels += entry.count;
            const long score = static_cast<long>(range + 1) * static_cast<long>(range + 1) * pixels;
            if (score > bestScore) {
                bestScore = score;
                chosen = i;
            }
        }
        if (chosen == boxes.size()) break;
        int range = 0;
        const int channel = boxes[chosen].WidestChannel(range);
        std::vector<ColourCount>& list = boxes[chosen].colours;
        std::sort(list.begin(), list.end(), [channel](const ColourCount& a, const ColourCount& b) {
            return Channel(a.colour, channel) < Channel(b.colour, channel);
        });
        long total = 0;
        for (const ColourCount& entry : list) total += entry.count;
        long running = 0;
        std::size_t split = 1;
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            running += list[i].count;
            split = i + 1;
            if (running * 2 >= total) break;
        }
        Box upper{std::vector<ColourCount>(list.begin() + static_cast<long>(split), list.end())};
        list.resize(split);
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> palette;
    for (const Box& box : boxes) palette.push_back(box.Average());
    return palette;
}

}  // namespace

IndexedImage QuantiseAroundBackground(const RgbImage& image, Rgb background, int tolerance) {
    std::map<std::uint32_t, int> counts;
    auto key = [](const Rgb& colour) {
        return static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
    };
    for (const Rgb& pixel : image.pixels) {
        if (!IsBackground(pixel, background, tolerance)) ++counts[key(pixel)];
    }
    std::vector<ColourCount> colours;
    for (const auto& [packed, count] : counts) {
        colours.push_back(ColourCount{Rgb{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                                          static_cast<std::uint8_t>(packed)},
                                      count});
    }
    const std::vector<Rgb> entries = MedianCut(std::move(colours));

    IndexedImage result;
    result.width = image.width;
    result.height = image.height;
    result.palette[0] = background;
    for (std::size_t i = 0; i < entries.size(); ++i) result.palette[i + 1] = entries[i];
    result.indices.resize(image.pixels.size());

    std::map<std::uint32_t, std::uint8_t> nearest;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& pixel = image.At(x, y);
            const bool border = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
            if (border || IsBackground(pixel, background, tolerance)) {
                result.At(x, y) = 0;
                continue;
            }
            auto found = nearest.find(key(pixel));
            if (found == nearest.end()) {
                std::uint8_t best = 1;
                long bestDistance = -1;
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    const long dr = pixel.red - entries[i].red, dg = pixel.green - entries[i].green,
                               db = pixel.blue - entries[i].blue;
                    const long distance = dr * dr + dg * dg + db * db;
                    if (bestDistance < 0 || distance < bestDistance) {
                        bestDistance = distance;
                        best = static_cast<std::uint8_t>(i + 1);
                    }
                }
                found = nearest.emplace(key(pixel), best).first;
            }
            result.At(x, y) = found->second;
        }
    }
    return result;
}

}  // namespace art

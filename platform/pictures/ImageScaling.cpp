// Area resampling in whole numbers: a source pixel is `to` units wide and a
// target pixel `from` units, so every overlap is an exact integer weight.
#include "ImageScaling.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Tap {
    int index;   // source pixel
    int weight;  // overlap in units; the taps of one target pixel sum to `from`
};

// For each target pixel along one axis, the source pixels it covers.
struct AxisTaps {
    std::vector<Tap> taps;
    std::vector<std::size_t> first;  // target pixel i uses taps[first[i] .. first[i + 1])
};

AxisTaps TapsFor(int from, int to) {
    AxisTaps axis;
    axis.first.reserve(static_cast<std::size_t>(to) + 1);
    for (int i = 0; i < to; ++i) {
        axis.first.push_back(axis.taps.size());
        // The target pixel spans [i * from, (i + 1) * from); source pixel j
        // spans [j * to, (j + 1) * to).
        const std::int64_t begin = std::int64_t{i} * from;
        const std::int64_t end = begin + from;
        for (std::int64_t j = begin / to; j * to < end && j < from; ++j) {
            const std::int64_t overlap = std::min(end, (j + 1) * to) - std::max(begin, j * to);
            if (overlap > 0) axis.taps.push_back(Tap{static_cast<int>(j), static_cast<int>(overlap)});
        }
    }
    axis.first.push_back(axis.taps.size());
    return axis;
}

// Pixel `index` of a side stretched from `from` to `to` pixels by repetition.
int StretchedToSource(int index, int from, int to) { return static_cast<int>(std::int64_t{index} * from / to); }

}  // namespace

Image StretchImageByRepetition(const Image& source, int width, int height) {
    Image result;
    if (source.IsEmpty() || width <= 0 || height <= 0) return result;
    result.width = width;
    result.height = height;
    result.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int sy = StretchedToSource(y, source.height, height);
        for (int x = 0; x < width; ++x) {
            const int sx = StretchedToSource(x, source.width, width);
            result.pixels[static_cast<std::size_t>(y) * width + x] =
                source.pixels[static_cast<std::size_t>(sy) * source.width + static_cast<std::size_t>(sx)];
        }
    }
    return result;
}

Image ScaleImageByArea(const Image& source, int width, int height) {
    return ScaleImageByArea(source, source.width, source.height, width, height);
}

Image ScaleImageByArea(const Image& source, int stretchedWidth, int stretchedHeight, int width, int height) {
    Image result;
    if (source.IsEmpty() || stretchedWidth <= 0 || stretchedHeight <= 0 || width <= 0 || height <= 0) return result;
    result.width = width;
    result.height = height;
    result.pixels.resize(static_cast<std::size_t>(width) * height);
    // The taps name pixels of the stretched picture; each is the source
    // pixel the stretch repeats there, so the stretch is never made.
    AxisTaps columns = TapsFor(stretchedWidth, width);
    AxisTaps rows = TapsFor(stretchedHeight, height);
    for (Tap& tap : columns.taps) tap.index = StretchedToSource(tap.index, source.width, stretchedWidth);
    for (Tap& tap : rows.taps) tap.index = StretchedToSource(tap.index, source.height, stretchedHeight);

    // One target row at a time: the rows of the source it covers are summed
    // across (not yet divided, so that nothing is rounded twice), weighted,
    // into the row's sums. Two rows of sums are all the memory it takes.
    std::vector<std::uint64_t> across(static_cast<std::size_t>(width) * 4);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * 4);
    const std::uint64_t total = std::uint64_t(stretchedWidth) * std::uint64_t(stretchedHeight);
    auto channel = [total](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + total / 2) / total); };
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (std::size_t r = rows.first[y]; r < rows.first[y + 1]; ++r) {
            const Pixel* row = source.pixels.data() + static_cast<std::size_t>(rows.taps[r].index) * source.width;
            std::fill(across.begin(), across.end(), 0);
            std::uint64_t* out = across.data();
            for (int x = 0; x < width; ++x, out += 4) {
                for (std::size_t t = columns.first[x]; t < columns.first[x + 1]; ++t) {
                    const Pixel p = row[columns.taps[t].index];
                    const std::uint64_t w = static_cast<std::uint64_t>(columns.taps[t].weight);
                    out[0] += AlphaOf(p) * w;
                    out[1] += RedOf(p) * w;
                    out[2] += GreenOf(p) * w;
                    out[3] += BlueOf(p) * w;
                }
            }
            const std::uint64_t w = static_cast<std::uint64_t>(rows.taps[r].weight);
            for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += across[k] * w;
        }
        Pixel* out = result.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::uint64_t* sum = sums.data() + static_cast<std::size_t>(x) * 4;
            out[x] = MakePixel(channel(sum[1]), channel(sum[2]), channel(sum[3]), channel(sum[0]));
        }
    }
    return result;
}

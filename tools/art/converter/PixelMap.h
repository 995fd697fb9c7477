// Text pixel maps: drawings kept as one character per pixel, with a legend
// that names each character's colour. The icon and the parcel's panel motifs
// are drawn this way so they can be read and edited as text.
//
//   # comment
//   colour . transparent
//   colour R red          (one of the 16 standard colours by name)
//   colour g #1f8a2c      (any colour, for motifs)
//   pixels
//   ..RR..
//   .gRRg.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Raster.h"

namespace art {

struct PixelMap {
    int width = 0;
    int height = 0;
    std::vector<std::optional<Rgb>> pixels;  // nullopt is transparent; row by row from the top

    const std::optional<Rgb>& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The 16 standard system colours in their usual order: black, maroon, green,
// olive, navy, purple, teal, silver, grey, red, lime, yellow, blue, fuchsia,
// aqua, white.
const std::vector<std::pair<std::string, Rgb>>& StandardColours();

// Throws std::runtime_error naming the line and the fault: an unknown colour,
// a character without a legend entry, rows of different lengths.
PixelMap ParsePixelMap(std::string_view text);

// Every pixel repeated `scale` times across and down; no transparency allowed.
RgbImage PixelMapToImage(const PixelMap& map, int scale);

// Nearest-neighbour scaling to any size, transparency kept: each new pixel
// takes the old one under its centre, so whole-number enlargements repeat
// every pixel alike and halving takes every second one, from the first.
PixelMap ScaleNearest(const PixelMap& map, int width, int height);

// The picture centred on an opaque square of `side` pixels in `background`,
// which also shows through its transparent pixels: an icon that a launcher
// may cut to any shape (a circle of 80 % keeps the whole picture when it
// covers at most 56 % of the side). Throws when the picture is larger.
PixelMap OnSquare(const PixelMap& map, int side, Rgb background);

}  // namespace art

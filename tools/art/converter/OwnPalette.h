// Gives a small render a palette of its own (median cut) around one fixed
// background colour, which always becomes entry 0.
#pragma once

#include "Raster.h"

namespace art {

// Pixels within `tolerance` (per channel) of `background` become entry 0,
// and so does every pixel on the picture's border, so the picture meets its
// surroundings in one clean colour. The other pixels share entries 1 to 255.
IndexedImage QuantiseAroundBackground(const RgbImage& image, Rgb background, int tolerance);

}  // namespace art

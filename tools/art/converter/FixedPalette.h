// The fixed 256-colour palette of the photos (3 bits red, 3 green, 2 blue)
// and the error-diffusion dither that maps a render onto it.
#pragma once

#include "Raster.h"

namespace art {

// Entry i: red level i / 32, green level (i / 4) % 8, blue level i % 4.
Palette FixedPalette();

// Floyd-Steinberg error diffusion, serpentine, so flat areas turn grainy
// instead of banded. The result carries FixedPalette().
IndexedImage DitherToFixedPalette(const RgbImage& image);

}  // namespace art

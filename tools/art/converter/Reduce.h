// Shrinks a render made larger than its picture, so every stored pixel is the
// average of a square of rendered ones (the soft edges of a photograph).
#pragma once

#include "Raster.h"

namespace art {

// `factor` must divide both sides; throws std::invalid_argument otherwise.
RgbImage ReduceByBox(const RgbImage& image, int factor);

}  // namespace art

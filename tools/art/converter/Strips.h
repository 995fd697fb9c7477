// Joins a picture rendered in horizontal strips by separate single-threaded
// renderer runs: each run writes the whole frame but only its own rows.
#pragma once

#include <vector>

#include "Raster.h"

namespace art {

// Strip k supplies rows k * rowsPerStrip up to the next strip's first row
// (the last strip up to the bottom). Throws std::invalid_argument when the
// strips differ in size or do not cover the height.
RgbImage CombineStrips(const std::vector<RgbImage>& strips, int rowsPerStrip);

}  // namespace art

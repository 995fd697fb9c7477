// A picture as the components hold it: shared and immutable, so that the
// nineteen candles are one decoded image.
#pragma once

#include <memory>

#include "Image.h"

using TPicture = std::shared_ptr<const Image>;

// A picture as the components hold it: shared and immutable, so that the
// nineteen candles are one picture, decoded once.
#pragma once

#include <memory>
#include <span>

#include "Picture.h"

using TPicture = std::shared_ptr<const Picture>;

// A picture of pixels the program made.
inline TPicture MakePicture(Image pixels) { return std::make_shared<const Picture>(std::move(pixels)); }

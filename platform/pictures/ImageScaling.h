// A picture resampled to another size by area: each new pixel is the average
// of the old pixels it covers, weighted by how much of each it covers. At a
// whole-number enlargement every new pixel lies inside one old pixel, so the
// result is the exact repetition of the original; at 1.5 the pixels stay as
// sharp as they can and only the seams between them are blended.
#pragma once

#include "Image.h"

// A picture stretched to `width` x `height` by dropping and repeating rows
// and columns, never mixing them: target pixel (x, y) is source pixel
// (x * w / width, y * h / height), as the window's surface stretches.
Image StretchImageByRepetition(const Image& source, int width, int height);

// `width` x `height` of at least 1 pixel; every channel, alpha included, is
// averaged on its own. An empty source gives an empty image.
Image ScaleImageByArea(const Image& source, int width, int height);
// The same for `source` as StretchImageByRepetition shows it at
// `stretchedWidth` x `stretchedHeight`, pixel for pixel, without making the
// stretched picture.
Image ScaleImageByArea(const Image& source, int stretchedWidth, int stretchedHeight, int width, int height);

// Typefaces of the browser seam: the page's own font files drawn by the canvas,
// with the line metrics of the system the layout was made for.
#pragma once

#include <memory>

#include "Typeface.h"

// The nearest shipped face for `request`: Comic Neue for the Comic
// families, DejaVu Sans for every other.
std::unique_ptr<Typeface> OpenWebTypeface(const FontRequest& request);

// The classic 3-D push-button face, drawn into our surface. Portable: every
// seam's buttons are drawn with it, so tests see the same pixels as the window.
#pragma once

#include <cstdint>
#include <string_view>

#include "Typeface.h"
#include "Geometry.h"

class Surface;

// Grey face, raised edge (sunken while pressed, caption then one line right
// and down), and for the focused button a black frame and a dotted focus
// rectangle. Every line of it is `line` device pixels wide (1 at the scale
// the face was made for, round(s) at a device scale s), the dots of the
// focus rectangle `line` pixels square. The caption is one line centred in
// `bounds`. Everything is cut to `clip`.
void DrawClassicButtonFace(Surface& surface, const Rect& bounds, int line, bool pressed, bool focused,
                           std::string_view caption, const Typeface& font, std::uint32_t textRgb,
                           const Rect& clip);

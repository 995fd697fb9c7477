// Typefaces of the Windows program: GDI's nearest match of a request, measured
// and drawn by GDI. No Windows types here.
#pragma once

#include <memory>

#include "Typeface.h"

// The font mapper's nearest match; a missing family quietly gets another.
// Throws Exception only when GDI grants no font at all.
std::unique_ptr<Typeface> OpenGdiTypeface(const FontRequest& request);

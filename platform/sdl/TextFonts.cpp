// Placeholder until the font implementation lands.
#include "SystemFonts.h"

#include "Exception.h"

std::unique_ptr<Font> OpenSystemFont(const FontRequest&) { throw Exception("fonts not built yet"); }

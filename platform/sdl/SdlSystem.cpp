// Placeholder until the SDL seam lands.
#include "SdlSystem.h"

#include "Exception.h"

std::unique_ptr<System> CreateSdlSystem() { throw Exception("SDL seam not built yet"); }

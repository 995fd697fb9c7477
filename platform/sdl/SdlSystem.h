// The SDL system seam for the real program. No SDL types here.
#pragma once

#include <memory>

#include "System.h"

// Opens the video system; throws Exception when there is no display.
std::unique_ptr<System> CreateSdlSystem();

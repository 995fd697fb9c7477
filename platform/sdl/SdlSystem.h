// The SDL system seam for the real program. No SDL types here.
#pragma once

#include <memory>

#include "System.h"

// The seam over SDL's video system. Throws ENoDisplay when the environment
// names no display; OpenWindow throws it too when the display cannot be
// opened or SDL would fall back to an invisible driver.
std::unique_ptr<SystemSeam> CreateSdlSeam();

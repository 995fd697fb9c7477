// The SDL system seam for the real program. No SDL types here.
#pragma once

#include <memory>

#include "Exception.h"
#include "System.h"

// There is no display to open a window on: the program cannot run at all.
class ENoDisplay : public Exception {
public:
    using Exception::Exception;
};

// The seam over SDL's video system. Throws ENoDisplay when the environment
// names no display; CreateWindow throws it too when the display cannot be
// opened or SDL would fall back to an invisible driver.
std::unique_ptr<System> CreateSdlSystem();

// The SDL system seam for the real program. No SDL types here.
#pragma once

#include <memory>
#include <stdexcept>

#include "System.h"

// There is no display to open a window on: the program cannot run at all.
// Deliberately outside the Exception family, so that no error box (which
// could not be shown either) swallows it on the way to the entry.
class ENoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The seam over SDL's video system. Throws ENoDisplay when the environment
// names no display; CreateWindow throws it too when the display cannot be
// opened or SDL would fall back to an invisible driver.
std::unique_ptr<System> CreateSdlSystem();

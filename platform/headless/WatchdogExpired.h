// The failure of a loop that waits at the horizon with nothing to do: a test
// that would hang fails instead.
#pragma once

#include <stdexcept>

class WatchdogExpired : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

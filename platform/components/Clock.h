// The calendar clock as the program's code reads it, through the system of
// the running application (a stepped clock in tests).
#pragma once

#include <cstdint>

// Whole seconds since 1970-01-01 UTC.
std::int64_t CalendarSeconds();

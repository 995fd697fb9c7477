// The component classes a stored description may create, found by name.
// A new component joins with one line in ComponentClasses.cpp.
#pragma once

#include <string_view>

#include "Published.h"

// Null for a name that is no such class.
const PublishedClass* FindComponentClass(std::string_view className);

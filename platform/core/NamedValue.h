// An identifier and the value it stands for: how the tables beside colours,
// alignments and the like name their values for a stored description.
#pragma once

#include <string_view>

struct NamedValue {
    std::string_view name;
    int value = 0;
};

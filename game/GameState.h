// The game's whole state: the hit counter and where the movement last put
// each target. Plain integers in static storage, zero when the program starts.
#pragma once

#include <cstdint>

struct TargetPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

constexpr int kPlacesPerTable = 6;

extern std::int32_t Treffer;
extern TargetPlace PosKerze[kPlacesPerTable];
extern TargetPlace PosKerzea[kPlacesPerTable];
extern TargetPlace PosKerzeb[kPlacesPerTable];

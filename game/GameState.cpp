// Storage of the game state; zero-initialised before the program runs.
#include "GameState.h"

std::int32_t Treffer;
TargetPlace PosKerze[kPlacesPerTable];
TargetPlace PosKerzea[kPlacesPerTable];
TargetPlace PosKerzeb[kPlacesPerTable];

// kf_jump_cost: what one jump of the target costs the window, counted through
// the headless seam in a running round: pushes to the system, rectangles and
// pixels handed over. Prints "PUSHES RECTANGLES PIXELS" per jump.
#include <cstdint>
#include <cstdio>

#include "GameFixture.h"

int main() {
    constexpr int kJumps = 20;
    Game game;
    game.Click(*game.form().Start);
    game.Run(1000);  // past the repaint that shows the round
    const int pushesBefore = game.system.presentCount;
    const std::size_t rectanglesBefore = game.system.presented.size();
    game.Run(kJumps * 1000);
    std::int64_t pixels = 0;
    for (std::size_t i = rectanglesBefore; i < game.system.presented.size(); ++i)
        pixels += std::int64_t{game.system.presented[i].Width()} * game.system.presented[i].Height();
    std::printf("%.2f %.2f %.0f\n", static_cast<double>(game.system.presentCount - pushesBefore) / kJumps,
                static_cast<double>(game.system.presented.size() - rectanglesBefore) / kJumps,
                static_cast<double>(pixels) / kJumps);
    return 0;
}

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
    const std::uint64_t rectanglesBefore = game.system.presentedAreas;
    const std::uint64_t pixelsBefore = game.system.presentedPixels;
    game.Run(kJumps * 1000);
    std::printf("%.2f %.2f %.0f\n", static_cast<double>(game.system.presentCount - pushesBefore) / kJumps,
                static_cast<double>(game.system.presentedAreas - rectanglesBefore) / kJumps,
                static_cast<double>(game.system.presentedPixels - pixelsBefore) / kJumps);
    return 0;
}

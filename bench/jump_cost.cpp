// kf_jump_cost: what one jump of the target costs the window, counted through
// the headless seam in a running round: pushes to the system, rectangles and
// pixels handed over, at the device scale given as its argument (1 if none).
// Prints "PUSHES RECTANGLES PIXELS" per jump.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "GameFixture.h"

int main(int argc, char** argv) {
    constexpr int kJumps = 20;
    Game game(OnScreen{argc > 1 ? std::atof(argv[1]) : 1.0});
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

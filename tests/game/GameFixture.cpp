// Helpers of the game fixture.
#include "GameFixture.h"

#include <fstream>
#include <stdexcept>

#include "TControl.h"

// Turns the running form into something a test can compare or look at: the one visible target, a
// line of text naming the shown components and running timers, or a PPM picture. The queries read
// the components' state at the moment of the call, so let the loop run or settle first. SaveScreen
// hands the form's canvas to SaveSurface, which writes it pixel by pixel.
TImage& Game::ShownTarget() const {
    TImage* shown = nullptr;
    int count = 0;
    for (TImage* target : {form().Kerze, form().Kerzea, form().Kerzeb})
        if (target->Visible()) {
            shown = target;
            ++count;
        }
    if (count != 1) throw std::logic_error(std::to_string(count) + " targets are shown, expected one");
    return *shown;
}

std::string Game::Screen() const {
    std::string shown;
    for (TControl* control : form().Controls())
        if (control->Visible() && control != form().Hintergr) shown += (shown.empty() ? "" : " ") + control->Name;
    // A timer's name brings its own leading space, so with none running the text ends in the bar,
    // as in "Counter Kerze |".
    std::string timers;
    for (TTimer* timer : {form().Zufall, form().Ablauf, form().Timer1})
        if (timer->Enabled()) timers += " " + timer->Name;
    return shown + " |" + timers;
}

void SaveScreen(const Game& game, const std::string& name) { SaveSurface(game.form().Canvas(), name); }

void SaveSurface(const Surface& canvas, const std::string& name) {
    std::ofstream out(std::string(KF_SCREEN_DIR) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << canvas.Width() << " " << canvas.Height() << "\n255\n";
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const std::uint32_t p = canvas.At(x, y);
            // The casts keep the low eight bits: 0x00112233 is written as the bytes 11, 22, 33,
            // and bits 24 to 31 are dropped.
            const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
            out.write(rgb, 3);
        }
}

// The real game window, built from its real description and artwork, over
// the headless seam: stepped clocks, clicks by control, screen snapshots.
#pragma once

#include <memory>
#include <string>

#include "GameState.h"
#include "HeadlessLoop.h"
#include "Resources.h"
#include "TApplication.h"
#include "TForm1.h"

// The screen the game opens its headless window on: its device scale, and
// the pixels per inch the player asked the layout measure for (0: none).
struct OnScreen {
    double scale = 1.0;
    int pixelsPerInch = 0;
};

class Game {
public:
    // The calendar clock starts at `firstSecond` and runs with the loop's
    // clock; tests may replace it.
    explicit Game(std::int64_t firstSecond = 1'700'000'000) : Game(OnScreen{}, firstSecond) {}
    explicit Game(OnScreen screen, std::int64_t firstSecond = 1'700'000'000) {
        system.scale = screen.scale;
        Treffer = 0;
        for (auto* table : {PosKerze, PosKerzea, PosKerzeb})
            for (int j = 0; j < kPlacesPerTable; ++j) table[j] = {};
        system.SetCalendarClock([firstSecond](std::uint64_t ms) { return firstSecond + static_cast<std::int64_t>(ms / 1000); });
        application = std::make_unique<TApplication>(system, EmbeddedResources());
        if (screen.pixelsPerInch) application->SetPixelsPerInch(screen.pixelsPerInch);
        application->CreateForm(Form1);
        Form1->Show();
        Settle();
    }
    ~Game() { application.reset(); }

    TForm1& form() const { return *Form1; }
    void Run(std::uint64_t ms) { RunFor(*application, system, ms); }
    void Settle() { RunFor(*application, system, 0); }
    bool Ended() const { return application->Terminated(); }

    // A click on the control's middle: the first device pixel of its middle
    // logical pixel.
    void Click(const TControl& control) {
        const Rect r = control.BoundsRect();
        const DeviceScale& scale = form().Scale();
        system.Click(scale.Edge(r.left + r.Width() / 2), scale.Edge(r.top + r.Height() / 2));
        Settle();
    }
    // The one shown target; fails the test if it is not exactly one.
    TImage& ShownTarget() const;
    void ClickShownTarget() { Click(ShownTarget()); }

    // "Counter Kerze | Zufall Ablauf": the shown components in creation
    // order (the photo, always shown, left out), then the running timers.
    std::string Screen() const;

    HeadlessSeam system;
    std::unique_ptr<TApplication> application;
};

// Writes the window's pixels as a PNG-convertible PPM file into the build tree.
void SaveScreen(const Game& game, const std::string& name);
void SaveSurface(const Surface& canvas, const std::string& name);

// The real game window, built from its real description and artwork, over
// the headless seam: stepped clocks, clicks by control, screen snapshots.
#pragma once

#include <memory>
#include <string>

#include "GameState.h"
#include "HeadlessSystem.h"
#include "Resources.h"
#include "TApplication.h"
#include "TForm1.h"

class Game {
public:
    // The calendar clock starts at `firstSecond` and runs with the loop's
    // clock; tests may replace it.
    explicit Game(std::int64_t firstSecond = 1'700'000'000) {
        Treffer = 0;
        for (auto* table : {PosKerze, PosKerzea, PosKerzeb})
            for (int j = 0; j < kPlacesPerTable; ++j) table[j] = {};
        system.SetCalendarClock([firstSecond](std::uint64_t ms) { return firstSecond + static_cast<std::int64_t>(ms / 1000); });
        application = std::make_unique<TApplication>(system, EmbeddedResources());
        application->CreateForm(Form1);
        Form1->Show();
        Settle();
    }
    ~Game() { application.reset(); }

    TForm1& form() const { return *Form1; }
    void Run(std::uint64_t ms) { RunFor(*application, system, ms); }
    void Settle() { RunFor(*application, system, 0); }
    bool Ended() const { return application->Terminated(); }

    void Click(const TControl& control) {
        const Rect r = control.BoundsRect();
        system.Click(r.left + r.Width() / 2, r.top + r.Height() / 2);
        Settle();
    }
    // The one shown target; fails the test if it is not exactly one.
    TImage& ShownTarget() const;
    void ClickShownTarget() { Click(ShownTarget()); }

    // "Counter Kerze | Zufall Ablauf": the shown components in creation
    // order (the photo, always shown, left out), then the running timers.
    std::string Screen() const;

    HeadlessSystem system;
    std::unique_ptr<TApplication> application;
};

// Writes the window's pixels as a PNG-convertible PPM file into the build tree.
void SaveScreen(const Game& game, const std::string& name);
void SaveSurface(const Surface& canvas, const std::string& name);

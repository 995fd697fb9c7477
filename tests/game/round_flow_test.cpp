// The screens of the game: every input in every screen, as one table, and
// the timing of rounds and of the farewell.
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"

namespace {
// Left of the bar stand the controls shown, right of it the running timers. The whole string is
// compared, so order and spacing count: with no timer running it ends in the bar.
const char* const kStartScreen = "Startbild Start | Zufall";
const char* const kRound = "Counter Kerze | Zufall Ablauf";
const char* const kEndOfRound = "Counter Label1 Kerze Ende Nochmal |";
const char* const kFarewell = "Counter Label1 Label2 Kerze Kerzea Kerzeb Ende Nochmal | Timer1";

// The helpers build on one another and expect a new Game on its start screen; each one leaves the
// game on the screen it is named for.
void ToRound(Game& g) { g.Click(*g.form().Start); }
void ToEndOfRound(Game& g) {
    ToRound(g);
    g.Run(30000);
}
void ToFarewell(Game& g) {
    ToEndOfRound(g);
    g.Click(*g.form().Ende);
}
// Lets a table row begin on the start screen without a special case in the test body.
void StayOnStart(Game&) {}

struct FlowCase {
    const char* name;
    std::function<void(Game&)> reach;
    std::function<void(Game&)> input;
    const char* screen;
    // Rows that need no more than the screen comparison leave this out and get a check that does
    // nothing.
    std::function<void(Game&)> check = [](Game&) {};
};

// GoogleTest finds this by argument lookup and prints a failing row by its name instead of its raw
// bytes.
void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

// Each row reads: name, way to the screen, input, screen expected afterwards, further checks.
const FlowCase kFlow[] = {
    {"start screen, Start", StayOnStart, ToRound, kRound,
     [](Game& g) { EXPECT_EQ(g.form().Counter->Caption(), "0") << "Start does not set the caption"; }},
    {"start screen, Enter presses the focused Start", StayOnStart,
     [](Game& g) { g.system.Keystroke(Key::Enter); g.Settle(); }, kRound},
    {"start screen, Space presses it too", StayOnStart, [](Game& g) { g.system.Keystroke(Key::Space); g.Settle(); }, kRound},
    {"start screen, a click where the hidden target stands", StayOnStart,
     [](Game& g) { g.Click(*g.form().Kerze); }, kStartScreen},
    {"start screen, movement ticks move the hidden targets", StayOnStart, [](Game& g) { g.Run(1000); }, kStartScreen,
     [](Game& g) {
         // After 1000 ms both targets are expected at entry 5 of their own tables, though neither
         // is visible.
         EXPECT_EQ(g.form().Kerze->Left(), PosKerze[5].x);
         EXPECT_EQ(g.form().Kerzeb->Top(), PosKerzeb[5].y);
         // 268 is where Kerze stood at first, so this proves that it really moved.
         EXPECT_NE(g.form().Kerze->Left(), 268);
     }},
    {"round, a hit", ToRound, [](Game& g) { g.ClickShownTarget(); }, "Counter Image1 Kerzea | Zufall Ablauf",
     [](Game& g) { EXPECT_EQ(g.form().Counter->Caption(), "1"); }},
    {"round, time-up after 30 s", ToRound, [](Game& g) { g.Run(30000); }, kEndOfRound},
    {"round, not yet at 29.999 s", ToRound, [](Game& g) { g.Run(29999); }, kRound},
    {"round, a click where hidden Nochmal stands", ToRound, [](Game& g) { g.Click(*g.form().Nochmal); }, kRound},
    {"end of round, a hit; the next target stands still", ToEndOfRound, [](Game& g) { g.ClickShownTarget(); },
     "Counter Label1 Image1 Kerzea Ende Nochmal |",
     [](Game& g) {
         // Taken after the hit, then compared as a whole rectangle five seconds later: neither
         // place nor size may change.
         const Rect before = g.form().Kerzea->BoundsRect();
         EXPECT_EQ(before.left, PosKerzea[5].x);
         g.Run(5000);
         EXPECT_EQ(g.form().Kerzea->BoundsRect(), before);
     }},
    {"end of round, nothing changes however long it waits", ToEndOfRound,
     [](Game& g) {
         // Counted before a wait of ten minutes, so a single repaint in that time fails the row.
         const int presents = g.system.presentCount;
         g.Run(600000);
         EXPECT_EQ(g.system.presentCount, presents) << "no timer runs, nothing repaints";
     },
     kEndOfRound},
    {"end of round, Nochmal", ToEndOfRound, [](Game& g) { g.ClickShownTarget(); g.Click(*g.form().Nochmal); },
     "Counter Image1 Kerzea | Zufall Ablauf",
     [](Game& g) {
         // The input scores a hit before pressing Nochmal, so the 0 here comes from the reset and
         // not from a round without hits.
         EXPECT_EQ(g.form().Counter->Caption(), "0");
         EXPECT_EQ(Treffer, 0);
     }},
    {"end of round, Ende", ToEndOfRound, [](Game& g) { g.Click(*g.form().Ende); }, kFarewell,
     [](Game& g) {
         // Fixed places for the farewell; the row for Nochmal below uses Kerze's rectangle again
         // to show that it has left it.
         EXPECT_EQ(g.form().Kerze->BoundsRect(), Rect::FromSize(268, 296, 50, 37));
         EXPECT_EQ(g.form().Kerzea->BoundsRect(), Rect::FromSize(184, 312, 70, 52));
         EXPECT_EQ(g.form().Kerzeb->BoundsRect(), Rect::FromSize(328, 320, 60, 45));
     }},
    {"farewell, a hit leaves one target", ToFarewell, [](Game& g) { g.Click(*g.form().Kerzeb); },
     "Counter Label1 Image1 Label2 Kerzea Ende Nochmal | Timer1",
     [](Game& g) {
         // The click hit Kerzeb, yet the trophy's place is looked up in Kerze's table.
         EXPECT_EQ(g.form().Image1->Left(), PosKerze[0].x) << "the trophy goes where Kerze last stood";
         EXPECT_EQ(g.form().Image1->Top(), PosKerze[0].y);
     }},
    {"farewell, Nochmal", ToFarewell, [](Game& g) { g.Click(*g.form().Nochmal); },
     "Counter Label2 Kerze Kerzea Kerzeb | Zufall Ablauf Timer1",
     [](Game& g) {
         EXPECT_EQ(g.form().Counter->Caption(), "0");
         // Together with the single millisecond below this makes 5000 since Ende. The new round
         // would last 30 s, so the close comes in the middle of it.
         g.Run(4999);
         EXPECT_FALSE(g.Ended());
         EXPECT_NE(g.form().Kerze->BoundsRect(), Rect::FromSize(268, 296, 50, 37)) << "the targets jump again";
         g.Run(1);
         EXPECT_TRUE(g.Ended()) << "the close timer's five seconds run on";
     }},
    {"farewell, Ende again does not delay the close", ToFarewell,
     [](Game& g) {
         g.Run(3000);
         g.Click(*g.form().Ende);
     },
     kFarewell,
     [](Game& g) {
         // 3000 + 1999 = 4999 ms since the first Ende; had the second click restarted the timer,
         // the end would come only at 8000.
         g.Run(1999);
         EXPECT_FALSE(g.Ended());
         g.Run(1);
         EXPECT_TRUE(g.Ended());
     }},
};

class RoundFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(RoundFlow, EachInputInEachScreen) {
    const FlowCase& c = GetParam();
    Game game;
    c.reach(game);
    c.input(game);
    EXPECT_EQ(game.Screen(), c.screen) << c.name;
    // Comes after the screen comparison because some checks let time pass and so may change the
    // screen.
    c.check(game);
}

// Makes one test of each row, numbered by its place in the table, so a new row needs no other
// change.
INSTANTIATE_TEST_SUITE_P(Table, RoundFlow, ::testing::ValuesIn(kFlow));

TEST(Flow, StartScreenRightAfterStartUp) {
    Game game;
    EXPECT_EQ(game.Screen(), kStartScreen);
    EXPECT_EQ(Treffer, 0);
    EXPECT_EQ(game.form().Counter->Caption(), "0");
    EXPECT_EQ(game.form().ActiveControl(), game.form().Start);
    // The parentheses keep the macro from splitting the braced Rect at its commas.
    EXPECT_EQ(game.form().Hintergr->BoundsRect(), (Rect{0, 0, 565, 381})) << "client alignment beats AutoSize";
}

TEST(Flow, EveryRoundLastsThirtySecondsFromItsOwnClick) {
    Game game;
    // An odd lead time: a round measured from start-up instead of from the click would end 777 ms
    // early.
    game.Run(777);
    ToRound(game);
    game.Run(30000);
    EXPECT_EQ(game.Screen(), kEndOfRound);
    game.Run(12345);  // however long the end-of-round screen was shown
    game.Click(*game.form().Nochmal);
    game.Run(29999);
    EXPECT_EQ(game.Screen(), kRound);
    game.Run(1);
    EXPECT_EQ(game.Screen(), kEndOfRound);
}

TEST(Flow, TheCloseTimerEndsTheProgramFiveSecondsAfterEnde) {
    Game game;
    ToFarewell(game);
    game.Run(4999);
    EXPECT_FALSE(game.Ended());
    game.Run(1);
    EXPECT_TRUE(game.Ended());
    // Destroys the application while the system lives on, so that the window's record can still be
    // read afterwards.
    game.application.reset();
    EXPECT_TRUE(game.system.Main()->disposed);
}

TEST(Flow, TheWindowCloseEndsEveryScreenAtOnce) {
    // A new Game for each screen, since a closed one cannot be used for the next.
    for (auto* reach : {&StayOnStart, &ToRound, &ToEndOfRound, &ToFarewell}) {
        Game game;
        reach(game);
        // No time is run after this, so on the farewell screen the end cannot come from the close
        // timer.
        game.system.RequestClose();
        game.Settle();
        EXPECT_TRUE(game.Ended());
    }
}
}  // namespace

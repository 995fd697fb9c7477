// Mouse and keyboard rules of the widget layer, on the test form: which
// control takes a press, when a click is raised, and the keyboard focus.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "TestApp.h"

namespace {
std::string Joined(const std::vector<std::string>& log) {
    std::string out;
    for (const auto& entry : log) out += (out.empty() ? "" : ",") + entry;
    return out;
}

struct MouseCase {
    const char* name;
    int pressX, pressY;
    int releaseX, releaseY;
    bool secondPressIsDouble;  // a second press and release follow at the release point
    const char* expected;
};

// Lower 20..49, Plain 25..34 (no handler, above Lower), Upper 40..69 (above
// both), buttons OK 120..179 x 10..39 and Cancel 120..179 x 50..79.
const MouseCase kMouseCases[] = {
    {"press and release inside", 22, 22, 48, 48 - 10, false, "LowerClick"},
    {"press inside, release outside", 22, 22, 5, 5, false, ""},
    {"press beside, release inside", 5, 5, 22, 22, false, ""},
    {"release outside the window", 22, 22, -10, 300, false, ""},
    {"overlap goes to the later control", 45, 45, 45, 45, false, "UpperClick"},
    {"control without handler takes the press", 27, 27, 27, 27, false, ""},
    {"background and labels do nothing", 5, 65, 5, 65, false, ""},
    {"double-click raises the double-click event, no second click", 60, 60, 60, 60, true, "UpperClick,UpperDblClick"},
    {"double-click without a handler counts once", 22, 22, 22, 22, true, "LowerClick"},
    {"button clicks on release over itself", 130, 20, 170, 30, false, "OkClick"},
    {"button pressed, released elsewhere", 130, 20, 130, 60, false, ""},
    {"double-click on a button is two clicks", 130, 60, 130, 60, true, "CancelClick,CancelClick"},
};

void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.name; }

class MouseRules : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseRules, RaiseTheExpectedEvents) {
    const MouseCase& c = GetParam();
    TestApp app;
    app.form->Show();
    app.form->log.clear();
    app.system.Press(c.pressX, c.pressY);
    app.system.Release(c.releaseX, c.releaseY);
    if (c.secondPressIsDouble) {
        app.system.Press(c.releaseX, c.releaseY);
        app.system.Release(c.releaseX, c.releaseY);
    }
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, MouseRules, ::testing::ValuesIn(kMouseCases));

TEST(MouseInput, HiddenControlsTakeNothing) {
    TestApp app;
    app.form->Show();
    app.form->log.clear();
    app.form->Upper->SetVisible(false);
    app.system.Click(45, 45);  // falls through to Lower
    app.Settle();
    app.form->Lower->SetVisible(false);
    app.system.Click(45, 45);
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), "LowerClick");
}

TEST(MouseInput, ReleaseIsJudgedAtTheControlsNewPlace) {
    TestApp app;
    app.form->Show();
    app.form->log.clear();
    TImage& upper = *app.form->Upper;

    app.system.Press(45, 45);
    app.Settle();
    upper.SetLeft(150);  // jumps away between press and release
    app.system.Release(45, 45);
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), "");

    upper.SetLeft(40);
    app.Run(600);  // a press of its own, not the second of a double-click
    app.system.Press(45, 45);
    app.Settle();
    upper.SetLeft(100);  // now 100..129: the pointer is inside the new place
    app.system.Release(105, 45);
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), "UpperClick");
}

TEST(MouseInput, OnlyTheLeftButtonClicks) {
    TestApp app;
    app.form->Show();
    app.form->log.clear();
    app.system.Push(SystemEvent::MouseDown{22, 22, 3});
    app.system.Push(SystemEvent::MouseUp{22, 22, 3});
    app.Settle();
    EXPECT_TRUE(app.form->log.empty());
}

TEST(Keyboard, FirstButtonInTabOrderHasTheFocusAndEnterOrSpacePressIt) {
    TestApp app;
    app.form->Show();
    app.form->log.clear();
    ASSERT_EQ(app.form->ActiveControl(), app.form->Cancel) << "TabOrder 0 takes the focus at the first showing";
    app.system.Keystroke(Key::Enter);
    app.system.Keystroke(Key::Space);
    app.system.Keystroke(Key::Tab);
    app.system.Keystroke(Key::Enter);
    app.system.Keystroke(Key::Tab, /*shift=*/true);
    app.system.Keystroke(Key::Other);
    app.system.Keystroke(Key::Space);
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), "CancelClick,CancelClick,OkClick,CancelClick");
}

TEST(Keyboard, HidingTheFocusedButtonDropsTheFocusAndTabSkipsHiddenButtons) {
    TestApp app;
    app.form->Show();
    app.form->log.clear();
    app.form->Cancel->SetVisible(false);  // TabOrder 0, before OK
    EXPECT_EQ(app.form->ActiveControl(), nullptr);
    app.system.Keystroke(Key::Enter);
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), "") << "Enter with no focused button";
    // With the hidden Cancel in the cycle, the first Tab would land on it
    // and the second would come back to it.
    for (int tab = 1; tab <= 2; ++tab) {
        app.system.Keystroke(Key::Tab);
        app.Settle();
        EXPECT_EQ(app.form->ActiveControl(), app.form->OK) << "after Tab " << tab;
        app.system.Keystroke(Key::Tab, /*shift=*/true);
        app.Settle();
        EXPECT_EQ(app.form->ActiveControl(), app.form->OK) << "after Shift+Tab " << tab;
    }
    app.system.Keystroke(Key::Enter);
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), "OkClick");
}

// A release of Space counts only after a press of Space on the same button:
// not after a press with the mouse, and not with no press at all.
TEST(Keyboard, ASpaceReleaseWithoutItsPressClicksNothing) {
    TestApp app;
    app.form->Show();
    app.form->log.clear();
    ASSERT_EQ(app.form->ActiveControl(), app.form->Cancel);
    const SystemEvent::KeyUp spaceUp{Key::Space};
    app.system.Push(spaceUp);
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), "") << "a lone Space release on the focused button";

    app.system.Press(130, 20);  // OK held down with the mouse, and focused
    app.Settle();
    ASSERT_TRUE(app.form->OK->Pressed());
    app.system.Push(spaceUp);
    app.system.Release(130, 95);  // let go beside the button
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), "") << "a Space release while the mouse holds the button down";
    EXPECT_FALSE(app.form->OK->Pressed());
}

TEST(Keyboard, ClickingAButtonGivesItTheFocus) {
    TestApp app;
    app.form->Show();
    app.system.Click(130, 20);
    app.Settle();
    EXPECT_EQ(app.form->ActiveControl(), app.form->OK);
}

TEST(Keyboard, AButtonHeldDownBySpaceComesUpWhenTheFocusLeavesIt) {
    TestApp app;
    app.form->Show();
    app.form->log.clear();
    app.system.Push(SystemEvent::KeyDown{Key::Space});
    app.Settle();
    ASSERT_TRUE(app.form->Cancel->Pressed());
    app.system.Keystroke(Key::Tab);
    app.Settle();
    EXPECT_FALSE(app.form->Cancel->Pressed()) << "drawn raised again";
    app.system.Push(SystemEvent::KeyUp{Key::Space});
    app.Settle();
    EXPECT_EQ(Joined(app.form->log), "") << "the release clicks neither the old nor the new button";
}

// What a player does while something is held down, and which buttons show
// themselves pressed after each step.
enum class Act { SpaceDown, SpaceUp, Press, Move, Release, FocusLost, HideOk };
struct HoldStep {
    Act act;
    int x = 0, y = 0;
    const char* pressed = "";  // the buttons drawn sunken afterwards
};
struct HoldCase {
    const char* name;
    std::vector<HoldStep> steps;
    const char* expected;  // the clicks raised
};

void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

// Buttons OK 120..179 x 10..39 and Cancel (focused at first) 120..179 x 50..79;
// Lower 20..49 is a picture.
const HoldCase kHoldCases[] = {
    {"Space held, the focus goes, Space let go",
     {{Act::SpaceDown, 0, 0, "Cancel"}, {Act::FocusLost}, {Act::SpaceUp}}, ""},
    {"after a focus loss Space works again",
     {{Act::SpaceDown, 0, 0, "Cancel"}, {Act::FocusLost}, {Act::SpaceUp}, {Act::SpaceDown, 0, 0, "Cancel"},
      {Act::SpaceUp}},
     "CancelClick"},
    {"a button held by the mouse, the focus goes, released over it",
     {{Act::Press, 130, 20, "OK"}, {Act::FocusLost}, {Act::Release, 130, 20}}, ""},
    {"a picture held, the focus goes, released over it",
     {{Act::Press, 22, 22}, {Act::FocusLost}, {Act::Release, 22, 22}}, ""},
    {"dragged off a button and back",
     {{Act::Press, 130, 20, "OK"}, {Act::Move, 130, 45}, {Act::Move, -10, 20}, {Act::Move, 170, 30, "OK"},
      {Act::Release, 170, 30}},
     "OkClick"},
    {"dragged off onto another button, released there",
     {{Act::Press, 130, 20, "OK"}, {Act::Move, 130, 60}, {Act::Release, 130, 60}}, ""},
    {"dragged off, the focus goes, the pointer returns",
     {{Act::Press, 130, 20, "OK"}, {Act::Move, 5, 5}, {Act::FocusLost}, {Act::Move, 130, 20},
      {Act::Release, 130, 20}},
     ""},
    {"motion with nothing held", {{Act::Move, 130, 20}, {Act::Move, 22, 22}}, ""},
    {"a button hidden while held, released over its place",
     {{Act::Press, 130, 20, "OK"}, {Act::HideOk}, {Act::Move, 170, 30}, {Act::Release, 170, 30}}, ""},
    {"Space held, the mouse pulls the face up, Space let go",
     {{Act::SpaceDown, 0, 0, "Cancel"}, {Act::Press, 130, 60, "Cancel"}, {Act::Move, 5, 5}, {Act::SpaceUp},
      {Act::Release, 5, 5}},
     ""},
    {"a picture held, dragged off and back", {{Act::Press, 22, 22}, {Act::Move, 5, 5}, {Act::Move, 22, 22},
                                               {Act::Release, 22, 22}},
     "LowerClick"},
};

class HoldRules : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldRules, WhatIsHeldComesUpWithoutAClickWhenTheFocusGoes) {
    const HoldCase& c = GetParam();
    TestApp app;
    app.form->Show();
    app.form->log.clear();
    const WindowHandle window = app.form->Handle();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const HoldStep& step = c.steps[i];
        SystemEvent event;
        event.window = window;  // also once the focus is elsewhere
        switch (step.act) {
            case Act::SpaceDown: event.what = SystemEvent::KeyDown{Key::Space}; break;
            case Act::SpaceUp: event.what = SystemEvent::KeyUp{Key::Space}; break;
            case Act::Press: event.what = SystemEvent::MouseDown{step.x, step.y}; break;
            case Act::Move: event.what = SystemEvent::MouseMove{step.x, step.y}; break;
            case Act::Release: event.what = SystemEvent::MouseUp{step.x, step.y}; break;
            case Act::FocusLost: event.what = SystemEvent::FocusLost{}; break;
            case Act::HideOk: break;
        }
        if (step.act == Act::HideOk)
            app.form->OK->SetVisible(false);  // as a handler of another control might
        else
            app.system.Push(event);
        app.Settle();
        std::string pressed;
        if (app.form->OK->Pressed()) pressed += "OK";
        if (app.form->Cancel->Pressed()) pressed += "Cancel";
        EXPECT_EQ(pressed, step.pressed) << c.name << ", after step " << i + 1;
    }
    EXPECT_EQ(Joined(app.form->log), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, HoldRules, ::testing::ValuesIn(kHoldCases));

// Presses, each with its time and place; a release follows each at once.
struct PressSequence {
    const char* name;
    std::vector<std::array<int, 3>> presses;  // {ms after the first, x, y}
    const char* expected;
    std::function<void(TTestForm&)> prepare = [](TTestForm&) {};
};

void PrintTo(const PressSequence& c, std::ostream* out) { *out << c.name; }

// The system's rule: 500 ms, and a 4 x 4 box around the first press.
const PressSequence kPressSequences[] = {
    {"two quick presses in one place", {{0, 50, 50}, {500, 52, 48}}, "UpperClick,UpperDblClick"},
    {"too slow", {{0, 50, 50}, {501, 50, 50}}, "UpperClick,UpperClick"},
    {"too far", {{0, 50, 50}, {100, 53, 50}}, "UpperClick,UpperClick"},
    {"too far up", {{0, 50, 50}, {100, 50, 47}}, "UpperClick,UpperClick"},
    {"the third press is a plain one, the fourth a double-click again",
     {{0, 50, 50}, {100, 50, 50}, {200, 50, 50}, {300, 50, 50}},
     "UpperClick,UpperDblClick,UpperClick,UpperDblClick"},
    {"a press between in another place breaks the pair", {{0, 50, 50}, {100, 22, 22}, {200, 50, 50}},
     "UpperClick,LowerClick,UpperClick"},
    // A button is a window of its own: a picture that appears under the
    // pointer when the button goes away takes its first press as a press.
    {"a press on a button, then on the picture it uncovered",
     {{0, 130, 20}, {100, 130, 20}},
     "OkClick,UpperClick",
     [](TTestForm& form) {
         form.Upper->SetBounds(125, 15, 30, 30);
         form.OK->OnClick = [&form](TObject*) {
             form.log.push_back("OkClick");
             form.OK->SetVisible(false);
         };
     }},
    {"two quick presses on a button are two clicks", {{0, 130, 60}, {100, 130, 60}}, "CancelClick,CancelClick"},
};

class PressRules : public ::testing::TestWithParam<PressSequence> {};

TEST_P(PressRules, DoubleClicksComeOnlyFromTwoPressesInOneWindow) {
    const PressSequence& c = GetParam();
    TestApp app;
    app.form->Show();
    c.prepare(*app.form);
    app.form->log.clear();
    const std::uint64_t start = app.system.NowMs();
    for (const auto& [ms, x, y] : c.presses) {
        const std::uint64_t at = start + static_cast<std::uint64_t>(ms);
        app.system.Schedule(at, SystemEvent::MouseDown{x, y});
        app.system.Schedule(at, SystemEvent::MouseUp{x, y});
    }
    app.Run(1000);
    EXPECT_EQ(Joined(app.form->log), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PressRules, ::testing::ValuesIn(kPressSequences));
}  // namespace

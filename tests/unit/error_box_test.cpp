// The error box: what it shows, how it is confirmed, and that while it is
// open the program's timers tick on and its other windows take no input.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestApp.h"

namespace {

// A test form whose Lower picture raises an error when clicked; the box it
// brings up stays open until the test confirms it.
struct BoxApp : TestApp {
    BoxApp() {
        boxes.SetConfirmAtOnce(false);
        form->Show();
        form->log.clear();
        form->Lower->OnClick = [](TObject*) { throw Exception("Daneben"); };
    }
    WindowHandle Main() const { return form->Handle(); }
    // The open box's window; 0 if none is open.
    WindowHandle OpenBox() const {
        const WindowHandle focused = system.FocusedWindow();
        return ErrorBoxWatch::Open(focused) ? focused : 0;
    }
};

TEST(ErrorBox, ShowsTheTitleTheTextTheIconAndAFocusedOkOverTheMainWindow) {
    BoxApp app;
    app.system.Click(22, 22);
    bool looked = false;
    app.system.At(1000, [&] {
        looked = true;
        const WindowHandle box = app.OpenBox();
        ASSERT_NE(box, 0u) << "the box has the keyboard focus";
        const HeadlessWindow& record = *app.system.Find(box);
        EXPECT_EQ(record.settings.kind, WindowKind::ModalDialog);
        EXPECT_EQ(record.settings.owner, app.Main());
        EXPECT_EQ(record.settings.caption, "kistenflitz");
        TErrorBox& errorBox = *ErrorBoxWatch::Open(box);
        EXPECT_EQ(errorBox.Text(), "Daneben.");
        EXPECT_TRUE(errorBox.OkButton().Focused());
        // Centred over the main window (at 536, 448 with its 208 x 127 outside).
        const Rect main = app.system.WindowBounds(app.Main());
        const Rect outer = app.system.WindowBounds(box);
        EXPECT_EQ(outer.left, main.left + (main.Width() - outer.Width()) / 2);
        EXPECT_EQ(outer.top, main.top + (main.Height() - outer.Height()) / 2);
        // The icon's red disc beside the white cross, the button's grey face.
        const Surface& canvas = errorBox.Canvas();
        EXPECT_EQ(canvas.At(12 + 16, 12 + 3) & 0xFFFFFF, 0xD42020u);
        EXPECT_EQ(canvas.At(12 + 16, 12 + 16) & 0xFFFFFF, 0xFFFFFFu);
        const Rect ok = errorBox.OkButton().BoundsRect();
        EXPECT_EQ(canvas.At(ok.left + 8, ok.top + 8), 0xC0C0C0u);
        EXPECT_GE(ok.left, 0);
        EXPECT_LE(ok.right, errorBox.ClientWidth());
    });
    app.system.Schedule(1500, SystemEvent::KeyDown{Key::Enter});
    app.system.Schedule(1500, SystemEvent::KeyUp{Key::Enter});
    app.Run(2000);
    EXPECT_TRUE(looked);
    ASSERT_EQ(app.boxes.shown.size(), 1u);
    EXPECT_TRUE(app.system.windows[1].disposed);
    EXPECT_EQ(app.system.FocusedWindow(), app.Main()) << "the main window is active again";
    EXPECT_FALSE(app.application->Terminated());
}

// What escapes the start-up, as WinMain reports it: there is no main window,
// so the box is nobody's and carries the program's taskbar entry itself.
TEST(ErrorBox, AStartUpErrorIsShownInABoxOfItsOwnAndLeavesNoFormBehind) {
    const std::pair<const char*, std::function<void(const WindowSettings&)>> failures[] = {
        {"Zu wenig Arbeitsspeicher.", [](const WindowSettings&) { throw std::bad_alloc(); }},
        {"vector::reserve.", [](const WindowSettings&) { throw std::length_error("vector::reserve"); }},
        {"Fenster kann nicht erzeugt werden.", [](const WindowSettings&) {
             throw Exception("Fenster kann nicht erzeugt werden");
         }},
    };
    for (const auto& [text, failure] : failures) {
        HeadlessSeam system;
        ErrorBoxWatch boxes{system};
        TestResources resources = MakeTestResources(TestFormDescription());
        TApplication application(system, resources.Table());
        // Only the main window fails; the box's opens.
        system.onOpen = [&, failure = failure](const WindowSettings& settings) {
            if (settings.kind == WindowKind::Main) failure(settings);
        };
        TTestForm* form = nullptr;
        try {
            application.CreateForm(form);
            ADD_FAILURE() << text << ": expected the creation to fail";
        } catch (...) {
            application.HandleException();
        }
        EXPECT_EQ(form, nullptr) << text;
        EXPECT_EQ(application.ComponentCount(), 0) << text << ": the form is gone";
        ASSERT_EQ(boxes.shown.size(), 1u) << text;
        EXPECT_EQ(boxes.shown[0].text, text);
        const HeadlessWindow& box = *system.Find(boxes.shown[0].window);
        EXPECT_EQ(box.settings.kind, WindowKind::ModalDialog) << text;
        EXPECT_EQ(box.settings.owner, 0u) << text << ": a box of its own";
        EXPECT_EQ(box.settings.applicationTitle, "kistenflitz") << text << ": it names the taskbar entry";
    }
}

TEST(ErrorBox, EachWayOfConfirmingClosesItAndTheProgramGoesOn) {
    // Each way acts on the box that is open when it runs. The click on OK reads the button's place
    // from the box and passes the box's window, since the coordinates count from there and not
    // from the main window.
    const std::pair<const char*, std::function<void(BoxApp&)>> ways[] = {
        {"Enter", [](BoxApp& app) { app.system.Keystroke(Key::Enter); }},
        {"Space", [](BoxApp& app) { app.system.Keystroke(Key::Space); }},
        {"Escape", [](BoxApp& app) { app.system.Keystroke(Key::Escape); }},
        {"the box's close command", [](BoxApp& app) { app.system.RequestClose(app.OpenBox()); }},
        {"a click on OK", [](BoxApp& app) {
             const Rect ok = ErrorBoxWatch::Open(app.OpenBox())->OkButton().BoundsRect();
             app.system.Click(ok.left + 5, ok.top + 5, app.OpenBox());
         }},
    };
    for (const auto& [name, confirm] : ways) {
        BoxApp app;
        app.system.Click(22, 22);
        // The callback refers to this turn's app and confirm; both outlive it because Run returns
        // before the turn ends.
        app.system.At(500, [&app, &confirm = confirm] { confirm(app); });
        app.Run(1000);
        EXPECT_EQ(app.boxes.shown.size(), 1u) << name;
        EXPECT_EQ(app.OpenBox(), 0u) << name << ": the box is still open";
        EXPECT_FALSE(app.application->Terminated()) << name;
        // The main window takes clicks again.
        app.form->Lower->OnClick = [&app](TObject*) { app.form->log.push_back("LowerClick"); };
        app.system.Click(22, 22);
        app.Settle();
        EXPECT_EQ(app.form->log, std::vector<std::string>{"LowerClick"}) << name;
    }
}

TEST(ErrorBox, WhileItIsOpenTheMainWindowTakesNoClicksKeysOrCloseAndTheyAreNotDeliveredLater) {
    BoxApp app;
    app.system.Click(22, 22);
    app.system.At(300, [&] {
        app.system.Click(45, 45);  // Upper, on the main window
        app.system.Push(SystemEvent::KeyDown{Key::Enter}, app.Main());
        app.system.Push(SystemEvent::KeyUp{Key::Enter}, app.Main());
        app.system.RequestClose(app.Main());
    });
    app.system.At(600, [&] { app.system.Keystroke(Key::Enter); });
    app.Run(1000);
    EXPECT_EQ(app.OpenBox(), 0u);
    EXPECT_TRUE(app.form->log.empty()) << "got " << app.form->log.size() << " events, first "
                                       << (app.form->log.empty() ? "" : app.form->log[0]);
    EXPECT_FALSE(app.application->Terminated()) << "the close command was ignored, as by a disabled window";
}

TEST(ErrorBox, TimersTickAndTheMainWindowRepaintsWhileItIsOpen) {
    BoxApp app;
    TImage& upper = *app.form->Upper;
    // The picture swaps between 40 and 41 at each tick, so every tick changes the form and calls
    // for a repaint.
    app.form->onTick = [&] { upper.SetLeft(upper.Left() == 40 ? 41 : 40); };
    app.form->Tick->SetEnabled(true);
    int presentsAtOpening = 0;
    app.system.At(50, [&] {
        app.system.Click(22, 22);
        // Read when the click has only been queued, before the box appears.
        presentsAtOpening = app.system.presentCount;
    });
    app.system.At(1050, [&] {
        EXPECT_NE(app.OpenBox(), 0u);
        EXPECT_GE(app.system.presentCount - presentsAtOpening, 9) << "the main window repaints each move";
        app.system.Keystroke(Key::Enter);
    });
    app.Run(1200);
    const auto& ticks = app.form->tickTimes;
    // The timer runs from 0 ms with an interval of 100, so the ticks at 100, 200 and so on to 1000
    // fall into the span: ten in all. The bounds at 50 and 1050 lie midway between ticks, which
    // keeps the count clear of the edges.
    const auto duringBox = std::count_if(ticks.begin(), ticks.end(), [](std::uint64_t t) { return t > 50 && t <= 1050; });
    EXPECT_EQ(duringBox, 10);
    EXPECT_EQ(app.boxes.shown.size(), 1u);
}

TEST(ErrorBox, AnErrorWhileABoxIsOpenShowsASecondBoxOverTheFirst) {
    BoxApp app;
    int ticks = 0;
    app.form->onTick = [&] {
        // Only the third tick throws, at about 300 ms, while the first box is open. Later ticks
        // count on without an error, so there are exactly two boxes.
        if (++ticks == 3) throw Exception("Noch einer");
    };
    app.form->Tick->SetEnabled(true);
    app.system.Click(22, 22);
    app.system.At(500, [&] {
        ASSERT_EQ(app.boxes.shown.size(), 2u);
        EXPECT_EQ(app.boxes.shown[1].text, "Noch einer.");
        EXPECT_EQ(app.OpenBox(), app.boxes.shown[1].window) << "the second box is on top";
        app.system.Keystroke(Key::Enter);
    });
    // The boxes close from the top down: the Enter at 500 ms ended the second one, and this one
    // ends the first.
    app.system.At(700, [&] {
        EXPECT_EQ(app.OpenBox(), app.boxes.shown[0].window) << "the first box is active again";
        app.system.Keystroke(Key::Enter);
    });
    app.Run(1000);
    EXPECT_EQ(app.OpenBox(), 0u);
    EXPECT_EQ(app.system.FocusedWindow(), app.Main());
    EXPECT_GT(ticks, 9) << "the timer kept ticking through both boxes";
}

TEST(ErrorBox, AQuitRequestWhileItIsOpenEndsTheProgram) {
    BoxApp app;
    // Close called by the program's own code takes effect although the box is open, unlike the
    // close command sent to the main window in the test above.
    app.form->onTick = [&] { app.form->Close(); };
    app.system.Click(22, 22);
    app.system.At(200, [&] { app.form->Tick->SetEnabled(true); });
    RunToEnd(*app.application, app.system, 10'000);
    EXPECT_TRUE(app.application->Terminated());
    // The timer is enabled at 200 ms and first ticks at about 300 ms. A time under 1000 shows that
    // the close ended the run, not the 10'000 passed to RunToEnd. The box itself is never
    // confirmed.
    EXPECT_LT(app.system.NowMs(), 1000u);
}

}  // namespace

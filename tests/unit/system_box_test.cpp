// A system with an error box and modal loops of its own: the widget layer
// shows its errors there instead of drawing its own box, and the timer hook
// keeps the ticks and the repaints going while the system's loop runs.
#include <gtest/gtest.h>

#include "TestApp.h"

namespace {

// The system's box "stays open" for `openMs` of virtual time and calls the
// hook at every deadline it is given, as a system timer would.
class SystemWithOwnBox : public HeadlessSeam {
public:
    std::uint64_t NowMs() override { return inBox_ ? boxNow_ : HeadlessSeam::NowMs(); }
    void SetTimerHook(TimerHook hook) override { hook_ = std::move(hook); }
    bool ShowSystemErrorBox(const std::string& caption, const std::string& text) override {
        shown.push_back(caption + ": " + text);
        inBox_ = true;
        boxNow_ = HeadlessSeam::NowMs();
        const std::uint64_t closes = boxNow_ + openMs;
        for (int calls = 0; calls < 1000 && hook_; ++calls) {
            const TimerHookResult result = hook_();
            results.push_back(result);
            if (result.quit || !result.nextDeadlineMs || *result.nextDeadlineMs > closes) break;
            boxNow_ = *result.nextDeadlineMs;
        }
        inBox_ = false;
        return true;
    }

    std::uint64_t openMs = 1000;
    std::vector<std::string> shown;
    std::vector<TimerHookResult> results;
    bool HasHook() const { return static_cast<bool>(hook_); }

private:
    TimerHook hook_;
    bool inBox_ = false;
    std::uint64_t boxNow_ = 0;
};

struct AppWithOwnBox {
    AppWithOwnBox() : resources(MakeTestResources(TestFormDescription())) {
        application = std::make_unique<TApplication>(system, resources.Table());
        application->CreateForm(form);
        form->Show();
    }
    SystemWithOwnBox system;
    TestResources resources;
    std::unique_ptr<TApplication> application;
    TTestForm* form = nullptr;
};

TEST(SystemErrorBox, TakesThePlaceOfOursAndTimersTickInsideIt) {
    AppWithOwnBox app;
    app.form->Tick->SetEnabled(true);
    app.form->Lower->OnClick = [](TObject*) { throw Exception("Daneben"); };
    RunFor(*app.application, app.system, 50);
    const std::uint64_t opened = app.system.NowMs();
    const int presentsBefore = app.system.presentCount;
    app.form->onTick = [&app] { app.form->Upper->SetLeft(app.form->Upper->Left() + 1); };
    app.system.Click(22, 22);
    RunFor(*app.application, app.system, 0);

    ASSERT_EQ(app.system.shown, std::vector<std::string>{"kistenflitz: Daneben."});
    EXPECT_EQ(app.system.windows.size(), 1u) << "no box of the widget layer's own was opened";
    std::vector<std::uint64_t> inside;
    for (const std::uint64_t at : app.form->tickTimes)
        if (at > opened) inside.push_back(at - opened);
    // One tick every 100 ms while the system's box is open, each one shown.
    ASSERT_EQ(inside.size(), 10u) << "ticks inside the box: expected 10, got " << inside.size();
    EXPECT_EQ(inside.front(), 50u);
    EXPECT_EQ(inside.back(), 950u);
    EXPECT_GE(app.system.presentCount - presentsBefore, 10) << "the moved picture is repainted at each tick";
    ASSERT_FALSE(app.system.results.empty());
    EXPECT_FALSE(app.system.results.back().quit);
}

TEST(SystemErrorBox, ASystemLoopEndsWhenAHandlerInsideItClosesTheProgram) {
    AppWithOwnBox app;
    int ticks = 0;
    app.form->onTick = [&app, &ticks] {
        if (++ticks == 3) app.form->Close();
    };
    app.form->Tick->SetEnabled(true);
    app.application->ShowException(Exception("Halt"));
    ASSERT_FALSE(app.system.results.empty());
    EXPECT_TRUE(app.system.results.back().quit) << "the hook reports the quit request";
    EXPECT_EQ(ticks, 3) << "no tick after the quit request";
    RunToEnd(*app.application, app.system, 10'000);
    EXPECT_TRUE(app.application->Terminated());
}

TEST(SystemErrorBox, TheHookLivesAsLongAsTheApplication) {
    SystemWithOwnBox system;
    {
        TestResources resources;
        TApplication application(system, resources.Table());
        EXPECT_TRUE(system.HasHook());
    }
    EXPECT_FALSE(system.HasHook()) << "a hook into a destroyed application would dangle";
}

}  // namespace

// The timer contract on the stepped clock: periodic ticks, what switching on
// and off does, ticks only from the running loop, no bursts when late.
#include <gtest/gtest.h>

#include <limits>

#include "TestForm.h"

namespace {
using Times = std::vector<std::uint64_t>;

TEST(Timer, TicksOneIntervalAfterSwitchingOnAndThenEveryInterval) {
    TestApp app;
    app.Run(50);
    app.form->Tick->SetEnabled(true);  // at 50
    app.Run(400);
    EXPECT_EQ(app.form->tickTimes, (Times{150, 250, 350, 450}));
}

struct SwitchCase {
    const char* name;
    std::function<void(TTimer&)> at170;  // what is done at 170 ms, timer on since 0
    Times expected;                      // ticks up to 500 ms
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class TimerSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(TimerSwitches, FollowTheContract) {
    const SwitchCase& c = GetParam();
    TestApp app;
    app.form->Tick->SetEnabled(true);  // at 0
    app.Run(170);
    c.at170(*app.form->Tick);
    app.Run(330);
    EXPECT_EQ(app.form->tickTimes, c.expected) << c.name;
}

const SwitchCase kSwitchCases[] = {
    {"switching on a running timer keeps its period", [](TTimer& t) { t.SetEnabled(true); },
     {100, 200, 300, 400, 500}},
    {"off and on again starts a fresh period", [](TTimer& t) { t.SetEnabled(false); t.SetEnabled(true); },
     {100, 270, 370, 470}},
    {"a timer switched off ticks no more", [](TTimer& t) { t.SetEnabled(false); }, {100}},
    {"switching off a timer that is off changes nothing",
     [](TTimer& t) { t.SetEnabled(false); t.SetEnabled(false); }, {100}},
    {"a new interval restarts the period", [](TTimer& t) { t.SetInterval(50); },
     {100, 220, 270, 320, 370, 420, 470}},
};
INSTANTIATE_TEST_SUITE_P(Table, TimerSwitches, ::testing::ValuesIn(kSwitchCases));

TEST(Timer, AHandlerMaySwitchItsOwnTimerOff) {
    TestApp app;
    TTimer& tick = *app.form->Tick;
    app.form->onTick = [&] { tick.SetEnabled(false); };
    tick.SetEnabled(true);
    app.Run(1000);
    EXPECT_EQ(app.form->tickTimes, (Times{100}));
}

TEST(Timer, AnErrorInTheHandlerIsReportedAndTheTimerRunsOn) {
    TestApp app;
    app.form->onTick = [] { throw Exception("Zu spät"); };
    app.form->Tick->SetEnabled(true);
    app.Run(250);
    EXPECT_EQ(app.form->tickTimes, (Times{100, 200}));
    ASSERT_EQ(app.boxes.shown.size(), 2u);
    EXPECT_EQ(app.boxes.shown[0].text, "Zu spät.");
    EXPECT_TRUE(app.form->Tick->Enabled());
}

TEST(Timer, TicksComeOnlyFromTheRunningLoop) {
    TestApp app;
    app.form->Tick->SetEnabled(true);
    // Time passes while nothing runs the loop: nothing is delivered.
    app.system.SetHorizon(1000);
    SystemEvent wait;
    app.system.WaitEvent(wait, std::nullopt);
    EXPECT_TRUE(app.form->tickTimes.empty());
    // The loop then delivers one tick, not the ten that fell due.
    app.Run(0);
    EXPECT_EQ(app.form->tickTimes, (Times{1000}));
    app.Run(100);
    EXPECT_EQ(app.form->tickTimes, (Times{1000, 1100}));
}

TEST(TimerQueue, ALateLoopGetsOneTickNotABurst) {
    TestApp app;
    TTimer& tick = *app.form->Tick;
    TimerQueue& queue = app.application->Timers();
    tick.SetEnabled(true);  // deadline 100
    EXPECT_EQ(queue.Due(99), nullptr);
    ASSERT_EQ(queue.Due(350), &tick);
    queue.Rearm(tick, 350);
    EXPECT_EQ(queue.NextDeadline(), 450u);
    EXPECT_EQ(queue.Due(449), nullptr);
}

// The next deadline after a tick of a 100 ms timer due at 100, handled at
// `handledAt`: a loop that is late by less than a period keeps the timer's
// rhythm, since the period counts from the deadline and not from the tick.
struct RearmCase {
    const char* name;
    std::uint64_t handledAt;
    std::uint64_t nextDeadline;
};

void PrintTo(const RearmCase& c, std::ostream* out) { *out << c.name; }

const RearmCase kRearmCases[] = {
    {"on time", 100, 200},
    {"30 ms late", 130, 200},
    {"1 ms short of a period late", 199, 200},
    {"a whole period late: one tick, then a period from now", 200, 300},
    {"periods late", 350, 450},
};

class TimerRearm : public ::testing::TestWithParam<RearmCase> {};

TEST_P(TimerRearm, CountsFromTheDeadlineUnlessAPeriodWasMissed) {
    const RearmCase& c = GetParam();
    TestApp app;
    TTimer& tick = *app.form->Tick;
    TimerQueue& queue = app.application->Timers();
    tick.SetEnabled(true);  // at 0: due at 100
    ASSERT_EQ(queue.Due(c.handledAt), &tick);
    queue.Rearm(tick, c.handledAt);
    EXPECT_EQ(queue.NextDeadline(), c.nextDeadline) << c.name;
    EXPECT_EQ(queue.Due(c.nextDeadline - 1), nullptr) << c.name;
    EXPECT_EQ(queue.Due(c.nextDeadline), &tick) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TimerRearm, ::testing::ValuesIn(kRearmCases));

TEST(Timer, NeedsAnIntervalAndAHandlerToRun) {
    TestApp app;
    TTimer& tick = *app.form->Tick;
    tick.SetInterval(0);
    tick.SetEnabled(true);
    app.Run(500);
    EXPECT_TRUE(app.form->tickTimes.empty());
    EXPECT_FALSE(app.application->Timers().NextDeadline().has_value());
}
// The longest interval at the end of the clock: the deadline stays at the
// end instead of wrapping round to a time long past.
TEST(Timer, ADeadlinePastTheEndOfTheClockStaysAtItsEnd) {
    TestApp app;
    TTimer& timer = *app.form->Tick;
    timer.SetInterval(std::numeric_limits<std::int32_t>::max());
    constexpr std::uint64_t kEnd = std::numeric_limits<std::uint64_t>::max();
    TimerQueue& queue = app.application->Timers();
    queue.Start(timer, kEnd - 10);
    EXPECT_EQ(queue.NextDeadline(), kEnd);
    queue.Rearm(timer, kEnd - 5);
    EXPECT_EQ(timer.Deadline(), kEnd) << "expected the end of the clock, got " << timer.Deadline();
    queue.Stop(timer);
}
}  // namespace

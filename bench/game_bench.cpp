// Speed of the work the game repeats: a movement tick, the repaint after a
// jump, a whole-window repaint, and building the window from its description.
#include <benchmark/benchmark.h>

#include "GameState.h"
#include "HeadlessLoop.h"
#include "Resources.h"
#include "TApplication.h"
#include "TForm1.h"

namespace {
struct Session {
    Session() {
        application = std::make_unique<TApplication>(system, EmbeddedResources());
        application->CreateForm(Form1);
        Form1->Show();
        RunFor(*application, system, 0);
        Form1->StartClick(nullptr);
        RunFor(*application, system, 0);
    }
    HeadlessSystem system;
    std::unique_ptr<TApplication> application;
};

void BM_MovementTickWithinASecond(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        Form1->ZufallTimer(nullptr);
        benchmark::DoNotOptimize(PosKerze[5]);
    }
}
BENCHMARK(BM_MovementTickWithinASecond);

void BM_JumpAndRepaint(benchmark::State& state) {
    Session session;
    std::int64_t second = 1'700'000'000;
    session.system.SetCalendarClock([&second](std::uint64_t) { return second; });
    for (auto _ : state) {
        ++second;
        Form1->ZufallTimer(nullptr);
        Form1->Repaint();
    }
}
BENCHMARK(BM_JumpAndRepaint);

void BM_WholeWindowRepaint(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        Form1->InvalidateAll();
        Form1->Repaint();
    }
}
BENCHMARK(BM_WholeWindowRepaint);

void BM_CreateMainWindowFromDescription(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessSystem system;
        TApplication application(system, EmbeddedResources());
        application.CreateForm(Form1);
        benchmark::DoNotOptimize(Form1);
    }
}
BENCHMARK(BM_CreateMainWindowFromDescription)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

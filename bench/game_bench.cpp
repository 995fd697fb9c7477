// Speed of the work the game repeats: a movement tick, the repaint after a
// jump, a whole-window repaint, a stretched picture, a font asked for again,
// building the window from its description, and what a caption of runaway
// combining marks may cost.
#include <benchmark/benchmark.h>

#include "BmpDecoder.h"
#include "GameState.h"
#include "HeadlessLoop.h"
#include "Resources.h"
#include "Surface.h"
#include "TextLayout.h"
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
    HeadlessSeam system;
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

// The photo stretched over the whole window (range 0) and a candle squeezed
// into a trophy (range 1), from the real pictures.
void BM_DrawStretchedPicture(benchmark::State& state) {
    const bool photo = state.range(0) == 0;
    const Image image = DecodeBmp(*EmbeddedResources().Find(photo ? "wohnzimmer.bmp" : "kerzenlicht.bmp"));
    const Rect target = photo ? Rect{0, 0, 565, 381} : Rect::FromSize(24, 60, 25, 45);
    Surface surface(565, 381);
    for (auto _ : state) {
        surface.DrawImage(image, target, surface.Bounds());
        benchmark::DoNotOptimize(surface.Row(target.top));
    }
    state.SetItemsProcessed(state.iterations() * target.Width() * target.Height());
}
BENCHMARK(BM_DrawStretchedPicture)->Arg(0)->Arg(1);

// A font asked for again, as every label and button does when the window is
// built: found without a new look-up.
void BM_OpenTypefaceAlreadyLookedUp(benchmark::State& state) {
    HeadlessSeam system;
    const FontRequest request{"Comic Sans MS", -35, false, false, false};
    system.OpenTypeface(request);
    for (auto _ : state) benchmark::DoNotOptimize(system.OpenTypeface(request));
}
BENCHMARK(BM_OpenTypefaceAlreadyLookedUp);

// The same family at sizes the face cache no longer holds, as a window that
// moves to a screen of another scale asks for it: the file is in memory, so
// this is a new face at a new size and the first line drawn with it.
void BM_OpenTypefaceAtANewSize(benchmark::State& state) {
    HeadlessSeam system;
    Surface surface(200, 60);
    int step = 0;
    for (auto _ : state) {
        // More sizes in turn than the cache keeps: every open is a new face.
        const FontRequest request{"Comic Sans MS", -20 - (step++ % 40), false, false, false};
        const auto typeface = system.OpenTypeface(request);
        typeface->DrawLine(surface, 0, 0, "Start", 0x000000, surface.Bounds());
    }
}
BENCHMARK(BM_OpenTypefaceAtANewSize)->Unit(benchmark::kMicrosecond);

void BM_CreateMainWindowFromDescription(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessSeam system;
        TApplication application(system, EmbeddedResources());
        application.CreateForm(Form1);
        benchmark::DoNotOptimize(Form1);
    }
}
BENCHMARK(BM_CreateMainWindowFromDescription)->Unit(benchmark::kMillisecond);
// A caption of one letter and 520,000 combining acute accents (range 0), and
// the same marks after a letter each sixteen (range 1), laid out and drawn
// as a label shows it: the cost follows what is seen, not the marks stored.
void BM_LayOutCombiningMarks(benchmark::State& state) {
    constexpr int kMarks = 520'000;
    const int cluster = state.range(0) == 0 ? kMarks : 16;
    std::string caption;
    for (int mark = 0; mark < kMarks; ++mark) {
        if (mark % cluster == 0) caption += 'a';
        caption += "\xCC\x81";  // U+0301
    }
    HeadlessSeam system;
    const auto font = system.OpenTypeface(FontRequest{"Comic Sans MS", -11, false, false, false});
    Surface surface(565, 381);
    for (auto _ : state) {
        for (const TextLine& line : LayOutText(caption, *font, 565, TAlignment::taLeftJustify, false))
            font->DrawLine(surface, line.x, line.y, line.text, 0x000000, surface.Bounds());
        // A changed caption each time: no cache answers the next measure.
        caption.back() ^= 1;
    }
}
BENCHMARK(BM_LayOutCombiningMarks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

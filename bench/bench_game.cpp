// Start-up work of the game: building the figure library from the tables,
// and the whole start on the headless host up to the first painted frame.
#include <benchmark/benchmark.h>

#include "core/figures.h"
#include "core/game.h"
#include "platform/host_headless.h"

static void BM_BuildFigureLibrary(benchmark::State& state) {
    for (auto _ : state) {
        BuildFigureLibrary();
        benchmark::DoNotOptimize(figureLibrary.groups[5].count);
    }
}
BENCHMARK(BM_BuildFigureLibrary);

static void BM_StartInstanceToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        ResetApplication();
        UseHeadlessHost();
        bool started = StartInstance();
        benchmark::DoNotOptimize(ComposeScreen());
        if (!started) state.SkipWithError("the game did not start");
    }
}
BENCHMARK(BM_StartInstanceToFirstFrame);

// Start-up work of the game: building the figure library from the tables.
#include <benchmark/benchmark.h>

#include "core/figures.h"

static void BM_BuildFigureLibrary(benchmark::State& state) {
    for (auto _ : state) {
        BuildFigureLibrary();
        benchmark::DoNotOptimize(figureLibrary.groups[5].count);
    }
}
BENCHMARK(BM_BuildFigureLibrary);

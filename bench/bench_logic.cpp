// The costs of a tap, a drop and the solved test, at their worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/figure_data.h"
#include "core/game.h"
#include "tests/piece_fixture.h"
#include "interaction/hit_test.h"
#include "outline/solved.h"

namespace {

// "Free" figure 1 leads the library's data.
Figure FreeOne() {
    return FitFigure(FigureData[0], PLAY_SCALE, 240, 268);
}

// A tap that hits nothing: no corner in reach, so every piece runs the
// inside test, each probe crossing from a piece at the edge to the middle.
void BM_PieceDownMiss(benchmark::State& state) {
    ResetGame();
    game.pieces = StartLayout;
    for (auto _ : state) {
        PieceDown(nullptr, 120, 134, PLAY_SCALE);
        benchmark::DoNotOptimize(game.selected);
    }
    if (game.selected != -1) state.SkipWithError("the tap hit a piece");
}
BENCHMARK(BM_PieceDownMiss);

// The same probes compared every point with every point, as a yardstick.
void BM_PieceDownMissAllPairsYardstick(benchmark::State& state) {
    ResetGame();
    game.pieces = StartLayout;
    std::vector<PixelPoint> p(2048), q(2048);
    for (auto _ : state) {
        int touching = 0;
        for (const Piece& piece : game.pieces.pieces) {
            PixelPoint polygon[4];
            int n = PiecePolygon(piece, PLAY_SCALE, false, polygon);
            int cx = TruncateCoordinate(piece.x * PLAY_SCALE), cy = TruncateCoordinate(piece.y * PLAY_SCALE);
            int np = RasteriseSegment(cx, cy, 120, 134, p.data());
            for (int i = 0; i < n; i++) {
                const PixelPoint a = polygon[i], b = polygon[(i + 1) % n];
                int nq = RasteriseSegment(a.x, a.y, b.x, b.y, q.data());
                bool touch = false;
                for (int u = 0; u < np && !touch; u++) {
                    for (int v = 0; v < nq; v++) {
                        if (std::abs(p[u].x - q[v].x) <= 1 && std::abs(p[u].y - q[v].y) <= 1) {
                            touch = true;
                            break;
                        }
                    }
                }
                touching += touch;
                if (touch) break;
            }
        }
        benchmark::DoNotOptimize(touching);
    }
}
BENCHMARK(BM_PieceDownMissAllPairsYardstick);

void BM_IsSolvedOnSolvedFigure(benchmark::State& state) {
    ResetGame();
    game.target = FreeOne();
    game.pieces = game.target;
    BuildTargetOutline(PLAY_SCALE);
    for (auto _ : state) {
        bool solved = IsSolved();
        benchmark::DoNotOptimize(solved);
    }
    if (!IsSolved()) state.SkipWithError("figure not solved");
}
BENCHMARK(BM_IsSolvedOnSolvedFigure);

// A dropped piece near nothing goes through all four stages.
void BM_DropSnapOffsetAllStages(benchmark::State& state) {
    ResetGame();
    game.target = FreeOne();
    BuildTargetOutline(PLAY_SCALE);
    game.pieces = StartLayout;
    int dx = 0, dy = 0;
    for (auto _ : state) {
        DropSnapOffset(5, &dx, &dy);
        benchmark::DoNotOptimize(dx);
        benchmark::DoNotOptimize(dy);
    }
    if (dx != 0 || dy != 0) state.SkipWithError("the piece snapped");
}
BENCHMARK(BM_DropSnapOffsetAllStages);

}  // namespace

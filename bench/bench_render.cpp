// Cost of one paint of the play field during play and of one title
// animation tick with its paint, on the headless host.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/figures.h"
#include "core/game.h"
#include "platform/host_headless.h"
#include "render/play_field.h"
#include "render/title_animation.h"
#include "shell/shell.h"

namespace {

// Handles paint and erase itself, so a timed paint runs only PaintPlayField and claims the
// background; every other event goes to DefaultHandling.
intptr_t FieldHandler(Window* window, const Event& event) {
    if (event.type == EventPaint) {
        PaintPlayField(window);
        return 0;
    }
    if (event.type == EventEraseBackground) return 1;
    return DefaultHandling(window, event);
}

Window* OpenField() {
    UseHeadlessHost();
    ResetWindowSystem();
    ResetGame();
    ResetDecorationRadii();
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink does not add a terminating zero, so one is written after the bytes it read. A
    // failure returns -1 and leaves the path empty.
    path[n > 0 ? n : 0] = 0;
    char* slash = strrchr(path, '/');
    // Cutting after the last slash leaves the executable's directory, with its trailing slash, as
    // the shell's app directory.
    if (slash) slash[1] = 0;
    snprintf(shell.appDirectory, sizeof shell.appDirectory, "%s", path);
    Window* window = CreateAppWindow("VelquinBench", "Velquin", StyleVisible,
                                     PixelRect{0, TOP_BAR_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT}, nullptr, FieldHandler);
    // LoadCurrentFigure reads shell.mainWindow, so it must point at this window.
    shell.mainWindow = window;
    return window;
}

void PaintNow(Window* window) {
    // A null rectangle invalidates the whole window, so UpdateAppWindow repaints all of it.
    InvalidateWindow(window, nullptr, false);
    UpdateAppWindow(window);
}

void BM_PaintPlayFieldPlaying(benchmark::State& state) {
    Window* window = OpenField();
    // The library has to exist before LoadCurrentFigure reads its first group.
    BuildFigureLibrary();
    game.state = Playing;
    LoadCurrentFigure();
    game.selected = 5;
    game.dragMode = Move;
    // One untimed paint before the loop keeps first-paint work out of the measurement.
    PaintNow(window);
    for (auto _ : state) PaintNow(window);
    // The windows are torn down so the next benchmark opens its own.
    ResetWindowSystem();
}
BENCHMARK(BM_PaintPlayFieldPlaying);

void BM_TitleAnimationStepWithPaint(benchmark::State& state) {
    Window* window = OpenField();
    StartTitleAnimation();
    for (auto _ : state) {
        // When the animation has finished, it is restarted with timing paused, so every timed step
        // is a real animation step.
        if (game.state != TitleAnimating) {
            state.PauseTiming();
            ResetGame();
            StartTitleAnimation();
            state.ResumeTiming();
        }
        TitleAnimationStep();
        UpdateAppWindow(window);
    }
    ResetWindowSystem();
}
BENCHMARK(BM_TitleAnimationStepWithPaint);

// The title screen loads and frees the logo on every paint.
void BM_PaintTitleShown(benchmark::State& state) {
    Window* window = OpenField();
    StartTitleAnimation();
    // The title timer is stopped and the state set to TitleShown, so each timed paint draws the
    // still title screen.
    StopTimer(window, TITLE_TIMER);
    game.state = TitleShown;
    for (auto _ : state) PaintNow(window);
    ResetWindowSystem();
}
BENCHMARK(BM_PaintTitleShown);

}  // namespace

// The shell's paints on the headless host: the menu bar with its toolbar,
// the Tools menu opened and shown, and a full page of the Choose Figure
// sheet (twenty thumbnails fitted and drawn off screen, then copied).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/figures.h"
#include "core/game.h"
#include "platform/host_headless.h"
#include "platform/menu_bar.h"
#include "platform/popup_menu.h"
#include "shell/choose_figure.h"
#include "shell/shell.h"

namespace {

void StartGame() {
    ResetApplication();
    UseHeadlessHost();
    StartInstance();
    game.state = Playing;
    LoadCurrentFigure();
    HeadlessRunPending();
}

void BM_MenuBarPaint(benchmark::State& state) {
    StartGame();
    for (auto _ : state) {
        InvalidateWindow(shell.menuBar, nullptr, false);
        UpdateAppWindow(shell.menuBar);
    }
    ResetApplication();
}
BENCHMARK(BM_MenuBarPaint);

// A tap on Tools to the menu on the screen, and closing it again.
void BM_OpenToolsMenuAndCompose(benchmark::State& state) {
    StartGame();
    PixelRect tools = MenuBarDropDownRect(shell.menuBar);
    for (auto _ : state) {
        HeadlessTap((tools.left + tools.right) / 2, (tools.top + tools.bottom) / 2);
        HeadlessRunPending();
        benchmark::DoNotOptimize(ComposeScreen());
        ClosePopupMenus();
        HeadlessRunPending();
    }
    ResetApplication();
}
BENCHMARK(BM_OpenToolsMenuAndCompose);

// Every cell of the sheet's five visible rows holds a figure: the library's
// figures over and over.
void BM_ChooseSheetFullPage(benchmark::State& state) {
    StartGame();
    std::vector<Figure> figures;
    for (int g = 0; g < figureLibrary.groupCount; ++g)
        for (int i = 0; i < figureLibrary.groups[g].count; ++i) figures.push_back(figureLibrary.groups[g].figures[i]);
    while (figures.size() < 24) figures.push_back(figures[figures.size() % figures.size()]);
    FigureGroup saved = figureLibrary.groups[0];
    figureLibrary.groups[0].figures = figures.data();
    figureLibrary.groups[0].count = 24;
    game.groupIndex = 0;
    Window* dialog = CreateAppWindow("BenchDialog", "Choose Figure", StyleVisible | StyleFullScreen, PixelRect{},
                                     nullptr, DefaultHandling);
    ChooseState& c = chooseState;
    c.thumbArea = PixelRect{8, 40, 178, 241};
    c.columnCount = 4;
    c.rowCount = 6;
    c.firstRow = 0;
    c.pickedFigure = 5;
    for (auto _ : state) PaintThumbs(dialog->surface, dialog);
    figureLibrary.groups[0] = saved;
    ResetApplication();
}
BENCHMARK(BM_ChooseSheetFullPage);

}  // namespace

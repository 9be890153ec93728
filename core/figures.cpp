/*
 * Builds six figure groups from the static tables, keeps the figure the player is on fitted into
 * the main window, and moves between figures. BuildFigureLibrary has to run before any other
 * function here, because they all index figureLibrary.groups with game.groupIndex and
 * game.figureIndex. NextFigure and PreviousFigure change only those two indices. Callers then run
 * LoadCurrentFigure, which resets the pieces, fits the new target, retitles the window, updates
 * Previous and Next, and rebuilds the target outline.
 */
#include "core/figures.h"

#include <cstdio>
#include <cstdlib>

#include "core/figure_data.h"
#include "core/game.h"
#include "outline/solved.h"
#include "platform/menu_bar.h"
#include "shell/shell.h"

FigureLibrary figureLibrary;

void BuildFigureGroup(FigureGroup* group, const char* name, int dataCount, const Figure* data) {
    snprintf(group->name, sizeof(group->name), "%s", name);
    group->count = 0;
    // Asking for at least one element means even a group with no figures gets a real allocation,
    // so a null pointer can only mean calloc failed.
    group->figures = (Figure*)calloc(dataCount > 0 ? (size_t)dataCount : 1, sizeof(Figure));
    // Without memory the game cannot run at all; stopping at once beats a
    // library that silently lacks a group.
    if (!group->figures) abort();
    for (int i = 0; i < dataCount; i++) {
        const Figure& figure = data[i];
        bool kept = true;
        for (int p = 0; p < 7 && kept; p++) {
            // Only pieces turned by whole multiples of 8192 pass: 16384 and -8192 leave no
            // remainder, but 4096 drops the whole figure, so count can end up below dataCount.
            if (figure.pieces[p].angle % 8192 != 0) kept = false;
        }
        if (kept) group->figures[group->count++] = figure;
    }
}

void BuildFigureLibrary() {
    int offset = 0;
    for (int g = 0; g < GROUP_COUNT; g++) {
        FigureGroup* group = &figureLibrary.groups[g];
        // figureLibrary is a global, so its pointers start out null and the first free does
        // nothing. Later builds free the previous group first, which lets tests and benchmarks
        // rebuild the library again and again.
        free(group->figures);
        // offset walks FigureData group by group. With counts 10 and 12, for example, the third
        // group starts at index 22.
        BuildFigureGroup(group, LoadStringText(FigureGroupNameStrings[g]), FigureGroupCounts[g], FigureData + offset);
        offset += FigureGroupCounts[g];
    }
    figureLibrary.groupCount = GROUP_COUNT;
}

void LoadCurrentFigure() {
    Window* window = shell.mainWindow;
    // Every load puts the pieces back in the start layout and hides the hint, so any partial
    // solution is lost.
    game.pieces = StartLayout;
    game.hintVisible = false;
    PixelRect client = GetClientRect(window);
    const FigureGroup& group = figureLibrary.groups[game.groupIndex];
    // The stored figure is centred in the window's client width and height at play scale.
    game.target = FitFigure(group.figures[game.figureIndex], PLAY_SCALE, client.right, client.bottom);
    InvalidateWindow(window, nullptr, false);
    char title[128];
    // The title is the group name plus a 1-based number: figureIndex 0 shows as "name 1".
    snprintf(title, sizeof(title), "%s %d", group.name, game.figureIndex + 1);
    SetWindowTitle(window, title);
    UpdateNavigationButtons();
    // This runs after the new target has been fitted, and the solved flag is cleared last.
    BuildTargetOutline(PLAY_SCALE);
    game.solvedShown = false;
}

void NextFigure() {
    const FigureGroup& group = figureLibrary.groups[game.groupIndex];
    // At the last figure of the last group the indices stay as they are and a message is shown.
    // Otherwise the index moves on, either within the group or to the first figure of the next
    // group.
    if (game.figureIndex != group.count - 1) {
        game.figureIndex++;
    } else if (game.groupIndex == figureLibrary.groupCount - 1) {
        ShowMessageBox(nullptr, "End of all figures.", "Velquin", MessageBoxOk);
    } else {
        game.groupIndex++;
        game.figureIndex = 0;
    }
}

void PreviousFigure() {
    if (game.figureIndex != 0) {
        game.figureIndex--;
    } else if (game.groupIndex == 0) {
        ShowMessageBox(nullptr, "Start of all figures.", "Velquin", MessageBoxOk);
    } else {
        game.groupIndex--;
        // Stepping back from the first figure of a group lands on the last kept figure of the
        // group before it.
        game.figureIndex = figureLibrary.groups[game.groupIndex].count - 1;
    }
}

bool PreviousAvailable() { return !(game.groupIndex == 0 && game.figureIndex == 0); }

bool NextAvailable() {
    int last = figureLibrary.groupCount - 1;
    return !(game.groupIndex == last && game.figureIndex == figureLibrary.groups[last].count - 1);
}

void UpdateNavigationButtons() {
    shell.previousEnabled = PreviousAvailable();
    shell.nextEnabled = NextAvailable();
    // The enabled flags are always stored, but the menu and toolbar are only updated when a menu
    // bar exists, because the window can be created without one.
    if (!shell.menuBar) return;
    Menu* menu = MenuBarMenu(shell.menuBar);
    EnableMenuCommand(menu, CmdPreviousFigure, shell.previousEnabled);
    MenuBarEnableButton(shell.menuBar, CmdPreviousFigure, shell.previousEnabled);
    EnableMenuCommand(menu, CmdNextFigure, shell.nextEnabled);
    MenuBarEnableButton(shell.menuBar, CmdNextFigure, shell.nextEnabled);
}

/*
 * Numbers the library's figures by group, 1-based among the figures that pass the same filter the
 * library applies when built, and pairs each with its authoring name.
 */
#include "tools/figure_names.h"

#include "core/figure_data.h"

static const char* const GroupTitles[6] = {"Free", "Alpha", "Digit", "Human", "Animal", "Other shape"};

const char* GroupTitle(int group) { return group >= 0 && group < 6 ? GroupTitles[group] : "?"; }

// The same filter the library applies when it is built.
static bool Kept(const Figure& figure) {
    for (const Piece& piece : figure.pieces) {
        if (piece.angle % 8192 != 0) return false;
    }
    return true;
}

int ListLibraryFigures(LibraryFigure* out, int capacity) {
    int written = 0;
    int index = 0;
    for (int g = 0; g < 6; g++) {
        int number = 0;
        // Groups are consecutive runs of FigureData, so index carries on across groups, and a
        // dropped figure takes no number.
        for (int i = 0; i < FigureGroupCounts[g] && index < FigureDataCount; i++, index++) {
            if (!Kept(FigureData[index])) continue;
            number++;
            if (written < capacity) out[written++] = {g, number, FigureDataNames[index], &FigureData[index]};
        }
    }
    return written;
}

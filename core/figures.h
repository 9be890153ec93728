// The figure library: six groups built once from the static tables, the
// start layout, loading the current figure and stepping through them.
#pragma once

#include "core/geometry.h"

constexpr int GROUP_COUNT = 6;
constexpr int GROUP_NAME_CAPACITY = 100;

struct FigureGroup {
    char name[GROUP_NAME_CAPACITY];
    int count;  // figures kept by the filter
    Figure* figures;
};

struct FigureLibrary {
    int groupCount;
    FigureGroup groups[GROUP_COUNT];
};

extern FigureLibrary figureLibrary;

void BuildFigureLibrary();
void BuildFigureGroup(FigureGroup* group, const char* name, int dataCount, const Figure* data);
void LoadCurrentFigure();
void NextFigure();
void PreviousFigure();
void UpdateNavigationButtons();

// Whether Previous and Next lead anywhere from the current figure: the menu
// and the toolbar grey them at the two ends of the library.
bool PreviousAvailable();
bool NextAvailable();

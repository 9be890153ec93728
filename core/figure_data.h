// The static figure data: the start layout, the title's demo figure and six
// tables of figures stored one after another with their counts.
#pragma once

#include "core/geometry.h"

extern const Figure StartLayout;
extern const Figure DemoFigure;
// All figures of the six groups, group after group, in the order of
// FigureGroupCounts.
extern const Figure FigureData[];
extern const int FigureGroupCounts[6];
// String numbers of the group names, in group order.
extern const int FigureGroupNameStrings[6];
// The name each figure has in the authoring files, by FigureData index;
// the game itself titles figures "Group N".
extern const char* const FigureDataNames[];
// Number of figures in FigureData, the sum of FigureGroupCounts.
extern const int FigureDataCount;

// Figures of the library by group and number, with the names they have in
// the authoring files: tools and tests report figures by name.
#pragma once

#include "core/geometry.h"

struct LibraryFigure {
    int group;  // 0..5, library order
    int number;  // 1-based among the group's kept figures
    const char* name;
    const Figure* figure;  // the stored rows
};

// The figures the library keeps, group after group, in library order.
// Returns how many were written (at most capacity).
int ListLibraryFigures(LibraryFigure* out, int capacity);
const char* GroupTitle(int group);

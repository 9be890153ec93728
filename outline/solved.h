// The solved test and the snap of a dropped piece, both on the outlines of
// the silhouette and of the player's pieces at the play field's scale.
#pragma once

#include "outline/segments.h"

void BuildTargetOutline(int scale);
void BuildPlayerOutline(int scale);
bool IsSolved();
void DropSnapOffset(int index, int* dx, int* dy);
void LineSnapOffset(const EdgeSegment& fixed, const EdgeSegment& moving, int* dx, int* dy);

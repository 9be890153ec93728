// Vertical scroll bar control: arrows at both ends, a track and a square
// thumb. It reports to its parent as EventVScroll (code: ScrollRequest,
// data: the thumb's position for ScrollThumbTrack and
// ScrollThumbPosition); the parent moves the position itself. Its number is
// in userValue.
#pragma once

#include "platform/window.h"

Window* CreateScrollBar(Window* parent, int id, PixelRect rect);
// A range whose high end is below its low end is empty: no thumb.
void ScrollBarSetRange(Window* control, int low, int high, bool redraw);
void ScrollBarSetPosition(Window* control, int position, bool redraw);  // held to the range
int ScrollBarPosition(const Window* control);
void ScrollBarRange(const Window* control, int* low, int* high);

// Up-down control: two arrow buttons that step a position through a range
// by 1 (held: repeated, without acceleration). Each step is reported to the
// parent as EventHScroll (horizontal) or EventVScroll with the request
// ScrollThumbPosition and the new position in data. Its number is in
// userValue.
#pragma once

#include "platform/window.h"

enum UpDownStyle {
    UpDownHorizontal = 1,  // left and right arrows
    UpDownArrowKeys = 2,   // answers the arrow keys offered by its dialog
};

Window* CreateUpDown(Window* parent, int id, PixelRect rect, uint32_t style);
void UpDownSetRange(Window* control, int low, int high);
void UpDownSetPosition(Window* control, int position);  // held to the range
int UpDownPosition(const Window* control);

// The one tooltip: a small yellow note with a line of text, shown above
// (or below) an anchor rectangle and passed through by the stylus.
#pragma once

#include "platform/window.h"

void ShowTooltip(const char* text, PixelRect anchor);  // anchor on the screen
void HideTooltip();
// The text shown now, or null.
const char* TooltipText();

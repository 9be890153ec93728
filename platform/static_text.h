// Static text control: a line (or a few wrapped lines) of text in its
// rectangle, left-aligned or centred. Its number is in userValue. The text
// is changed with EventSetText.
#pragma once

#include "platform/window.h"

enum StaticTextStyle {
    StaticLeft = 0,
    StaticCentre = 1,
    StaticNoPrefix = 2,  // '&' shows as itself instead of marking a mnemonic
};

Window* CreateStaticText(Window* parent, int id, PixelRect rect, const char* text, uint32_t style);
// The text as set (before prefix characters are taken out).
const char* StaticTextOf(const Window* control);

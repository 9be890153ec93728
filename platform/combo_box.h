// Drop-down combo box: a field showing the selected entry and an arrow;
// a tap opens the list of entries below it (a tap on an entry selects it,
// a tap anywhere else closes the list). When the list closes, the parent
// gets EventCommand with code = the control's number, data =
// ComboListClosed, source = the control. Its number is in userValue.
#pragma once

#include "platform/window.h"

enum ComboNotification { ComboSelectionChanged = 1, ComboListClosed = 8 };

constexpr int COMBO_FIELD_HEIGHT = 19;

// rect: the field and, below it, the room the list may take.
Window* CreateComboBox(Window* parent, int id, PixelRect rect);
int ComboAddString(Window* control, const char* text);  // its index, or -1
bool ComboSetSelection(Window* control, int index);     // -1 clears it
int ComboSelection(const Window* control);              // -1 for none
int ComboCount(const Window* control);
const char* ComboText(const Window* control, int index);  // "" outside
bool ComboListOpen(const Window* control);

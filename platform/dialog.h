// Modal dialogs built from templates: a popup with a caption and controls
// placed in dialog units, run in a nested loop until EndDialog.
//
// Dialog units are ours, fitted to the 240-pixel screen: a unit is 27/20
// of a pixel across and 7/4 of a pixel down, edges truncated toward zero
// (DialogX, DialogY). The text of every dialog is drawn 10 pixels high.
#pragma once

#include "platform/window.h"

enum DialogControlKind { DialogStatic = 1, DialogComboBox, DialogUpDown, DialogScrollBar };

struct DialogItemTemplate {
    int kind;  // DialogControlKind
    int id;    // -1 for none
    const char* text;
    int x, y, width, height;  // dialog units
    uint32_t style;  // the control's own style flags
};

struct DialogTemplate {
    const char* title;
    int width, height;  // dialog units
    const char* fontName;
    int fontPoints;
    const DialogItemTemplate* items;
    int itemCount;
};

// The dialog's own handler: returns non-zero when it handled the event
// (for EventEraseBackground: 1 = erased); zero leaves the event to the
// default dialog handling. It gets EventInitDialog once the controls exist.
typedef intptr_t (*DialogHandler)(Window* dialog, const Event& event);

int DialogX(int units);
int DialogY(int units);

// Runs the dialog modally, owned by owner; returns EndDialog's result (0
// when it ended otherwise: quit, its owner destroyed).
intptr_t RunDialog(const DialogTemplate& dialogTemplate, Window* owner, DialogHandler handler);
void EndDialog(Window* dialog, intptr_t result);
Window* DialogItem(const Window* dialog, int id);
int DialogItemId(const Window* control);
void SetDialogItemText(Window* dialog, int id, const char* text);

enum FullScreenFlags {
    FullScreenDoneButton = 1,  // the top bar shows the ok button for it
    FullScreenSize = 2,        // the whole screen below the top bar
    FullScreenLowerInputPanel = 4,  // no on-screen keyboard here: nothing to lower
};
// The hand-held's full-screen set-up of a dialog: frame and caption go, the
// title moves to the top bar, the ok button there sends EventCommand 1.
void FullScreenDialog(Window* dialog, uint32_t flags);

// The innermost dialog that is running, or null; and its title.
Window* OpenDialog();
const char* OpenDialogTitle();

// The About box: version, web address (or Info.dat's first line), contact,
// notice and build date, full screen with Done in the top bar.
#include <cstdio>

#include "platform/dialog.h"
#include "resources/resources.h"
#include "shell/shell.h"

intptr_t AboutDialog(Window* dialog, const Event& event) {
    switch (event.type) {
    case EventInitDialog: {
        FullScreenDialog(dialog, FullScreenDoneButton | FullScreenSize | FullScreenLowerInputPanel);
        char text[100];
        snprintf(text, sizeof text, "%s", "Jul 30 2005");
        SetDialogItemText(dialog, IDC_BUILD_DATE, text);
        if (shell.infoLine) SetDialogItemText(dialog, IDC_WEB_ADDRESS, shell.infoLine);
        snprintf(text, sizeof text, "%d.%d", 1, 5);
        SetDialogItemText(dialog, IDC_VERSION, text);
        return 1;
    }
    case EventCommand:
        if ((event.code & 0xFFFF) == 1) {
            EndDialog(dialog, 1);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void ShowAboutBox(Window* owner) {
    // One About box at a time, whatever asks for a second.
    static bool open = false;
    if (open) return;
    open = true;
    RunDialog(AboutTemplate, owner, AboutDialog);
    open = false;
}

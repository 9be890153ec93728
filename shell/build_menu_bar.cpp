// The menu bar of the main window: the Tools button with menu 102, the
// toolbar strip and its ten buttons, and their tooltips.
#include <cstdlib>
#include <cstring>

#include "core/game.h"
#include "platform/menu_bar.h"
#include "resources/resources.h"
#include "resources/string_table.h"
#include "shell/shell.h"

// Returns a heap copy that the caller must free, or null when allocation fails; strlen needs
// LoadStringText to give a non-null text for the number.
char* LoadStringCopy(int number) {
    const char* text = LoadStringText(number);
    size_t length = strlen(text);
    char* copy = (char*)malloc(length + 1);
    if (!copy) return nullptr;
    memcpy(copy, text, length + 1);
    return copy;
}

// Frees the previous tips first, so a second call does not leak them; slot 0 is left null and
// slots 1 to 7 get the tips.
void LoadToolbarTooltips() {
    for (char*& slot : shell.tooltips) {
        free(slot);
        slot = nullptr;
    }
    // Select figure comes before Help on the toolbar.
    static const int numbers[] = {IDS_TIP_FLIP, IDS_TIP_ROTATE, IDS_TIP_HINT, IDS_TIP_PREVIOUS, IDS_TIP_NEXT,
                                  IDS_TIP_SELECT, IDS_TIP_HELP};
    // The order follows the push buttons in ToolbarButtons: flip, rotate, hint, previous, next,
    // select, help.
    for (int i = 0; i < 7; ++i) shell.tooltips[i + 1] = LoadStringCopy(numbers[i]);
}

void BuildMenuBar(Window* window) {
    Menu* menu = CreateMenuFromTemplate(ToolsMenu, ToolsMenuCount);
    Window* bar = CreateMenuBar(window, LoadStringText(IDS_TOOLS), menu);
    // On failure there are no tooltips, images or buttons, and shell.menuBar keeps its previous
    // value.
    if (!bar) {
        ShowMessageBox(window, "SHCreateMenuBar Failed", "Error", MessageBoxOk);
        return;
    }
    shell.menuBar = bar;
    LoadToolbarTooltips();
    MenuBarSetTooltips(bar, shell.tooltips, TOOLTIP_SLOTS);
    DrawObject* strip = LoadBitmapMemory(ToolbarBitmapData, (int)ToolbarBitmapDataSize);
    MenuBarAddImages(bar, strip, TOOLBAR_IMAGE_COUNT);
    DeleteObject(strip);
    MenuBarAddButtons(bar, ToolbarButtons, ToolbarButtonCount);
}

// Frees the info line and every tooltip, then resets all of shell, so no freed pointer stays
// behind.
void FreeShellState() {
    free(shell.infoLine);
    for (char* slot : shell.tooltips) free(slot);
    shell = ShellState{};
}

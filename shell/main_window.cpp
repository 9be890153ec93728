// The main window's class: every event of the main window goes to the
// game's dispatcher.
#include "core/game.h"
#include "resources/string_table.h"
#include "shell/shell.h"

bool RegisterMainWindowClass() {
    WindowClass windowClass{};
    windowClass.name = LoadStringText(IDS_WINDOW_CLASS);
    windowClass.handler = DispatchEvent;
    return RegisterWindowClass(windowClass);
}

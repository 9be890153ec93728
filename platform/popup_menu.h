// Popup menus with submenus and greyed items, drawn by us. One menu is
// open at a time; it holds the pointer and the keys until an item is
// chosen or it is dismissed (a tap outside it, Escape).
#pragma once

#include "platform/window.h"

struct MenuItemTemplate {
    const char* text;
    int command;                       // sent when chosen; unused for a submenu
    const MenuItemTemplate* submenu;   // null for a command item
    int submenuCount;
};

struct Menu;

// A menu (and its submenus) from a static table; every item enabled.
Menu* CreateMenuFromTemplate(const MenuItemTemplate* items, int count);
void DestroyMenu(Menu* menu);  // closes it first if it is open
// Greys or enables every item with this command, at any depth; false when
// the menu has none.
bool EnableMenuCommand(Menu* menu, int command, bool enable);
bool MenuCommandEnabled(const Menu* menu, int command);

// Opens the menu next to anchor (screen pixels): above it when there is
// room, else below. A chosen item closes the menu and posts EventCommand
// with its command to notify. The menu's windows are owned by opener, which
// is repainted when the menu closes (its button may show the menu open).
void OpenPopupMenu(Menu* menu, PixelRect anchor, Window* opener, Window* notify);
void ClosePopupMenus();
// The menu that is open, or null.
const Menu* OpenPopupMenuRoot();

struct OpenMenuItem {
    const char* text;
    int command;  // 0 for a submenu
    bool enabled;
    PixelRect rect;  // on the screen
};
// The innermost open level's items (at most max of them); -1 when no menu
// is open.
int InnermostMenuItems(OpenMenuItem* items, int max);

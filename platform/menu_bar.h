// The menu bar along the bottom of the screen: one drop-down button that
// opens a popup menu, then a toolbar of 16 x 16 image buttons with
// tooltips (on press-and-hold with the stylus, on hover with a mouse).
// Buttons and menu items send EventCommand to the bar's owner.
#pragma once

#include "platform/popup_menu.h"
#include "platform/window.h"

constexpr int TOOLBAR_IMAGE_SIZE = 16;
// How long the stylus is held on a button, or the mouse rests on it,
// before its tooltip shows.
constexpr uint32_t TOOLTIP_DELAY_MS = 500;

enum ToolbarButtonStyle { ToolbarSeparator = 0, ToolbarPush = 1 };

struct ToolbarButtonTemplate {
    int image;    // image number, from MenuBarAddImages
    int command;
    int style;    // ToolbarButtonStyle
};

// The bar over the bottom rows of the screen, owned by owner; its drop-down
// button carries text and opens menu (the bar owns the menu from now on).
// Null when it cannot be made.
Window* CreateMenuBar(Window* owner, const char* buttonText, Menu* menu);
// Tooltip texts by slot: slot 0 belongs to the drop-down button, slot k to
// the k-th toolbar button that is not a separator. Null slots show none.
void MenuBarSetTooltips(Window* bar, const char* const* slots, int count);
// Cuts a strip into count images of 16 x 16; returns the first image's
// number, or -1 when the strip is too small. Pixels of the strip's ground
// colour (its top-left pixel) are left out when drawing.
int MenuBarAddImages(Window* bar, const DrawObject* strip, int count);
void MenuBarAddButtons(Window* bar, const ToolbarButtonTemplate* buttons, int count);
void MenuBarEnableButton(Window* bar, int command, bool enable);
Menu* MenuBarMenu(Window* bar);

// What the bar shows, for tests and the replay tool.
PixelRect MenuBarDropDownRect(const Window* bar);  // on the screen
struct ToolbarButtonInfo {
    int command;
    bool enabled;
    const char* tooltip;  // "" when none
    PixelRect rect;       // on the screen
};
// The toolbar's buttons without separators, left to right.
int MenuBarButtonCount(const Window* bar);
bool MenuBarButton(const Window* bar, int index, ToolbarButtonInfo* info);

// The next CreateMenuBar fails, as it would without memory (tests).
void FailNextMenuBar();

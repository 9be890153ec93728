// Menu 102 and the toolbar buttons that follow the Tools button.
#include "core/game.h"
#include "resources/resources.h"

static const MenuItemTemplate FiguresMenu[] = {
    {"Previous", CmdPreviousFigure, nullptr, 0},
    {"Next", CmdNextFigure, nullptr, 0},
    {"Select ...", CmdSelectFigure, nullptr, 0},
};

static const MenuItemTemplate HowToMenu[] = {
    {"Rotate", CmdHowToRotate, nullptr, 0},
    {"Flip", CmdHowToFlip, nullptr, 0},
};

const MenuItemTemplate ToolsMenu[] = {
    {"Exit", CmdExit, nullptr, 0},
    {"Hint", CmdShowHint, nullptr, 0},
    {"Figures", 0, FiguresMenu, 3},
    {"Help", CmdHelp, nullptr, 0},
    {"About", CmdAbout, nullptr, 0},
    {"How to ", 0, HowToMenu, 2},
};
const int ToolsMenuCount = 6;

// Images of the strip: 0 flip, 1 left arrow, 2 right arrow, 3 key, 4 list,
// 5 question mark, 6 turning arrows.
const ToolbarButtonTemplate ToolbarButtons[] = {
    {0, 0, ToolbarSeparator},
    {0, CmdHowToFlip, ToolbarPush},
    {6, CmdHowToRotate, ToolbarPush},
    {3, CmdShowHint, ToolbarPush},
    {0, 0, ToolbarSeparator},
    {1, CmdPreviousFigure, ToolbarPush},
    {2, CmdNextFigure, ToolbarPush},
    {4, CmdSelectFigure, ToolbarPush},
    {0, 0, ToolbarSeparator},
    {5, CmdHelp, ToolbarPush},
};
const int ToolbarButtonCount = 10;

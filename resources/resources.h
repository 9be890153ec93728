// The program's resources by number, apart from the string table: the
// Tools menu (102), the toolbar, the accelerators (3), the About box (103)
// and the Choose Figure dialog (104), the toolbar strip (105) and the icon
// (101) built into the program.
#pragma once

#include <cstddef>

#include "platform/dialog.h"
#include "platform/menu_bar.h"
#include "platform/popup_menu.h"
#include "platform/window.h"

// Menu 102: the Tools menu.
extern const MenuItemTemplate ToolsMenu[];
extern const int ToolsMenuCount;

// The ten toolbar entries after the Tools button.
extern const ToolbarButtonTemplate ToolbarButtons[];
extern const int ToolbarButtonCount;
constexpr int TOOLBAR_IMAGE_COUNT = 7;

// Accelerator table 3 and the desktop's extra keys.
extern const Accelerator AcceleratorTable[];
extern const int AcceleratorCount;

// Dialog 103, the About box, and its controls.
enum AboutControl { IDC_BUILD_DATE = 1009, IDC_WEB_ADDRESS = 1010, IDC_VERSION = 1015 };
extern const DialogTemplate AboutTemplate;

// Dialog 104, Choose Figure, and its controls.
enum ChooseControl { IDC_GROUP_SPIN = 1001, IDC_GROUP_LIST = 1002, IDC_SHEET_SCROLL = 1003 };
extern const DialogTemplate ChooseFigureTemplate;

// Bitmap 105 (112 x 16, seven 16 x 16 pictures) and icon 101 (32 x 32),
// as BMP files.
extern const unsigned char ToolbarBitmapData[];
extern const size_t ToolbarBitmapDataSize;
extern const unsigned char IconBitmapData[];
extern const size_t IconBitmapDataSize;

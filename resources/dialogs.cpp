// Dialog templates 103 (About) and 104 (Choose Figure), in dialog units.
#include "platform/combo_box.h"
#include "platform/static_text.h"
#include "platform/up_down.h"
#include "resources/resources.h"

// The web-address, contact and notice lines are the product's own; they
// name no real site or address (".example" is reserved for examples).
static const DialogItemTemplate AboutItems[] = {
    {DialogStatic, -1, "Pocket Velquin    Version ", 13, 14, 85, 8, StaticLeft | StaticNoPrefix},
    {DialogStatic, IDC_VERSION, "", 98, 14, 26, 8, StaticLeft},
    {DialogStatic, -1, "For more information, please visit", 14, 41, 112, 8, StaticLeft},
    // Shows a line of Info.dat when there is one: read as written, so an
    // '&' in an address stays an '&'.
    {DialogStatic, IDC_WEB_ADDRESS, "www.velquin.example", 14, 51, 112, 8, StaticCentre | StaticNoPrefix},
    {DialogStatic, -1, "Contact us by the following email", 15, 74, 110, 8, StaticLeft},
    {DialogStatic, -1, "play@velquin.example", 26, 85, 84, 8, StaticLeft},
    {DialogStatic, -1, "Free to play, free to share.", 21, 116, 95, 8, StaticLeft},
    {DialogStatic, -1, "Build at ", 37, 135, 28, 8, StaticLeft},
    {DialogStatic, IDC_BUILD_DATE, "", 70, 135, 55, 8, StaticLeft},
};

const DialogTemplate AboutTemplate = {
    "About Velquin", 139, 150, "System", 8, AboutItems, (int)(sizeof AboutItems / sizeof AboutItems[0]),
};

static const DialogItemTemplate ChooseItems[] = {
    {DialogComboBox, IDC_GROUP_LIST, "", 6, 7, 91, 67, 0},
    {DialogUpDown, IDC_GROUP_SPIN, "Spin1", 100, 7, 32, 11, UpDownHorizontal | UpDownArrowKeys},
    {DialogScrollBar, IDC_SHEET_SCROLL, "", 120, 23, 13, 115, 0},
    {DialogStatic, -1, "Click on a figure to solve it !", 20, 141, 94, 8, StaticLeft},
};

const DialogTemplate ChooseFigureTemplate = {
    "Choose Figure", 136, 150, "System", 10, ChooseItems, (int)(sizeof ChooseItems / sizeof ChooseItems[0]),
};

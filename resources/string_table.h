// User-visible texts by number.
#pragma once

// One text of StringTable; the number, not the position in the array, identifies it.
struct StringEntry {
    int number;
    const char* text;
};

extern const StringEntry StringTable[];
extern const int StringTableCount;

// Names for StringTable's numbers; each value must equal an entry's number there. Entries 309 to
// 314 are in the table but have no name here.
enum StringNumber {
    IDS_APP_TITLE = 1,
    IDS_WINDOW_CLASS = 3,
    IDS_TOOLS = 104,
    IDS_TAP_TO_START = 303,
    IDS_TAP_TO_START_ANIMATING = 304,
    IDS_HOWTO_FLIP_TEXT = 305,
    IDS_HOWTO_ROTATE_TEXT = 306,
    IDS_HOWTO_FLIP_CAPTION = 307,
    IDS_HOWTO_ROTATE_CAPTION = 308,
    IDS_PUZZLES = 315,
    IDS_TIP_FLIP = 316,
    IDS_TIP_ROTATE = 317,
    IDS_TIP_HINT = 318,
    IDS_TIP_PREVIOUS = 319,
    IDS_TIP_NEXT = 320,
    IDS_TIP_HELP = 321,
    IDS_TIP_SELECT = 322,
    IDS_COMPLETED_CAPTION = 323,
    IDS_COMPLETED_TEXT = 324,
};

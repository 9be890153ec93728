// The program's texts by number, as the menus, dialogs and messages use them.
#include "resources/string_table.h"

// Numbers are sparse, so an entry's array position is not its string number. Entries 303 and 304
// hold the same text, as do 307 and 316, and 308 and 317; each number keeps its own entry.
const StringEntry StringTable[] = {
    {1, "Velquin"},
    {3, "Vireldon_VELQUINWINCE"},
    {104, "Tools"},
    {303, "Tap screen to start playing . . ."},
    {304, "Tap screen to start playing . . ."},
    {305, "You can flip parallelogram piece by double clicking on it."},
    {306, "You can rotate any piece by dragging its corner.\n\nThe piece will rotate around its center."},
    {307, "How to flip parallelogram"},
    {308, "How to rotate piece"},
    {309, "Free"},
    {310, "Alpha"},
    {311, "Digit"},
    {312, "Animal"},
    {313, "Human"},
    {314, "Other shape"},
    {315, "Puzzles"},
    {316, "How to flip parallelogram"},
    {317, "How to rotate piece"},
    {318, "Show hint"},
    {319, "Previous figure"},
    {320, "Next figure"},
    {321, "Help"},
    {322, "Select figure"},
    {323, "Completed"},
    {324, "Congratulations! You have solved this puzzle!"},
};

// Derived from the array's size, so adding or removing an entry needs no change here.
const int StringTableCount = sizeof(StringTable) / sizeof(StringTable[0]);

/*
 * Looks up a string-table entry by number with a linear scan, giving "" when no entry matches.
 */
#include <cstring>

#include "resources/string_table.h"
#include "shell/shell.h"

const char* LoadStringText(int number) {
    for (int i = 0; i < StringTableCount; i++) {
        if (StringTable[i].number == number) return StringTable[i].text;
    }
    return "";
}

// Any bytes as Info.dat must give a line (or none) of valid UTF-8 without
// a NUL, of at most 2047 characters, and never read outside the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = size ? fmemopen((void*)data, size, "rb") : tmpfile();
    if (!file) return 0;
    char* line = ReadInfoLine(file);
    fclose(file);
    if (!line) return 0;
    size_t length = strlen(line), characters = 0;
    for (size_t i = 0; i < length;) {
        unsigned char c = (unsigned char)line[i];
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > length) __builtin_trap();
        for (size_t k = 1; k < n; ++k)
            if (((unsigned char)line[i + k] & 0xC0) != 0x80) __builtin_trap();
        i += n;
        ++characters;
    }
    if (characters > 2047) __builtin_trap();
    free(line);
    return 0;
}

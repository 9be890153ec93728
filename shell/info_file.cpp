// Info.dat: an optional text file whose first line replaces the web address
// in the About box. Read as UTF-8, or UTF-16 when it starts with a byte
// order mark, so files saved by any editor show up right.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/shell.h"

constexpr int INFO_LINE_CAPACITY = 2048;  // characters, terminator included

static void AppendUtf8(char* out, int* length, int capacity, uint32_t code) {
    char bytes[4];
    int n;
    if (code < 0x80) {
        bytes[0] = (char)code;
        n = 1;
    } else if (code < 0x800) {
        bytes[0] = (char)(0xC0 | (code >> 6));
        bytes[1] = (char)(0x80 | (code & 0x3F));
        n = 2;
    } else if (code < 0x10000) {
        bytes[0] = (char)(0xE0 | (code >> 12));
        bytes[1] = (char)(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = (char)(0x80 | (code & 0x3F));
        n = 3;
    } else {
        bytes[0] = (char)(0xF0 | (code >> 18));
        bytes[1] = (char)(0x80 | ((code >> 12) & 0x3F));
        bytes[2] = (char)(0x80 | ((code >> 6) & 0x3F));
        bytes[3] = (char)(0x80 | (code & 0x3F));
        n = 4;
    }
    if (*length + n >= capacity) return;
    memcpy(out + *length, bytes, (size_t)n);
    *length += n;
}

// Next character of the file in its encoding; -1 at the end. Malformed
// sequences come out as U+FFFD so nothing invalid reaches the text drawing.
static long NextCharacter(FILE* file, int encoding) {
    if (encoding == 16 || encoding == 17) {  // UTF-16 little / big endian
        int a = fgetc(file), b = fgetc(file);
        if (a == EOF || b == EOF) return -1;
        uint32_t unit = encoding == 16 ? (uint32_t)(a | (b << 8)) : (uint32_t)((a << 8) | b);
        if (unit >= 0xD800 && unit < 0xDC00) {
            int c = fgetc(file), d = fgetc(file);
            if (c == EOF || d == EOF) return 0xFFFD;
            uint32_t low = encoding == 16 ? (uint32_t)(c | (d << 8)) : (uint32_t)((c << 8) | d);
            if (low < 0xDC00 || low >= 0xE000) {
                fseek(file, -2, SEEK_CUR);  // that unit starts the next character
                return 0xFFFD;
            }
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        if (unit >= 0xDC00 && unit < 0xE000) return 0xFFFD;
        return unit;
    }
    int c = fgetc(file);
    if (c == EOF) return -1;
    if (c < 0x80) return c;
    int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t code = (uint32_t)c & (0x3F >> extra);
    for (int i = 0; i < extra; i++) {
        int next = fgetc(file);
        if (next == EOF) return 0xFFFD;
        if ((next & 0xC0) != 0x80) {
            ungetc(next, file);
            return 0xFFFD;
        }
        code = (code << 6) | (uint32_t)(next & 0x3F);
    }
    if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0xFFFD;
    return code;
}

static int DetectEncoding(FILE* file) {
    int a = fgetc(file);
    int b = a == EOF ? EOF : fgetc(file);
    if (a == 0xFF && b == 0xFE) return 16;
    if (a == 0xFE && b == 0xFF) return 17;
    if (a == 0xEF && b == 0xBB) {
        if (fgetc(file) == 0xBF) return 8;
    }
    rewind(file);
    return 8;
}

char* ReadInfoLine(FILE* file) {
    if (!file) return nullptr;
    int encoding = ftell(file) == 0 ? DetectEncoding(file) : 8;
    char line[INFO_LINE_CAPACITY * 4];
    int length = 0;
    int characters = 0;
    bool any = false;
    while (characters < INFO_LINE_CAPACITY - 1) {
        long code = NextCharacter(file, encoding);
        if (code < 0) break;
        any = true;
        characters++;
        if (code == 0) code = 0xFFFD;  // a NUL would cut the text short later
        AppendUtf8(line, &length, (int)sizeof(line), (uint32_t)code);
        if (code == '\n') break;
    }
    if (!any || ferror(file)) return nullptr;
    line[length] = 0;
    char* copy = (char*)malloc((size_t)length + 1);
    if (!copy) return nullptr;
    memcpy(copy, line, (size_t)length + 1);
    return copy;
}

void ReadInfoFile() {
    free(shell.infoLine);
    shell.infoLine = nullptr;
    char path[sizeof(shell.appDirectory) + 16];
    if (!AppFilePath("Info.dat", path, sizeof(path))) return;
    FILE* file = fopen(path, "rb");
    if (!file) return;
    shell.infoLine = ReadInfoLine(file);
    fclose(file);
}

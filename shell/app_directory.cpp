#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "shell/shell.h"

ShellState shell;

void FindAppDirectory() {
    shell.appDirectory[0] = 0;
    const Host* host = CurrentHost();
    const char* directory = host && host->executableDirectory ? host->executableDirectory() : nullptr;
    if (!directory) return;
    // A directory too long to hold leaves the program without its files
    // rather than reading from a cut-off, wrong directory.
    size_t length = strlen(directory);
    if (length >= sizeof(shell.appDirectory)) return;
    memcpy(shell.appDirectory, directory, length + 1);
}

bool AppFilePath(const char* fileName, char* path, int size) {
    if (size <= 0) return false;
    int written = snprintf(path, (size_t)size, "%s%s", shell.appDirectory, fileName);
    if (written < 0 || written >= size) {
        path[0] = 0;
        return false;
    }
    return true;
}

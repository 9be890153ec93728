/*
 * Opens Help.htm from the program's directory, through the host's document opener when the host
 * has one.
 */
#include "platform/host.h"
#include "shell/shell.h"

void OpenHelp() {
    char path[sizeof(shell.appDirectory) + 16];
    if (AppFilePath("Help.htm", path, sizeof(path))) OpenDocument(path);
}

bool OpenDocument(const char* path) {
    const Host* host = CurrentHost();
    return host && host->openDocument && host->openDocument(path);
}

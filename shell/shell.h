// The shell around the game: the main window, its directory, strings, the
// optional Info.dat line and the help page.
#pragma once

#include <cstdio>

#include "platform/window.h"

struct ShellState {
    Window* mainWindow;
    Window* menuBar;  // null when there is none
    char appDirectory[4096];  // with its trailing separator, or ""
    char* infoLine;  // first line of Info.dat, or null
    // Previous and Next in the Tools menu and on the toolbar: greyed at the
    // two ends of the library.
    bool previousEnabled;
    bool nextEnabled;
};

extern ShellState shell;


// Text of a string-table entry; "" for an unknown number. Never null.
const char* LoadStringText(int number);

void FindAppDirectory();
// appDirectory followed by fileName; false when it does not fit.
bool AppFilePath(const char* fileName, char* path, int size);
void ReadInfoFile();
// First line of an open file (line end kept), or null at its end.
char* ReadInfoLine(FILE* file);
void OpenHelp();
bool OpenDocument(const char* path);
bool RegisterMainWindowClass();

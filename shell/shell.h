// The shell around the game: the main window, its directory, strings, the
// optional Info.dat line and the help page.
#pragma once

#include <cstdio>

#include "platform/window.h"

constexpr int TOOLTIP_SLOTS = 40;

struct ShellState {
    Window* mainWindow;
    Window* menuBar;  // null when there is none
    char appDirectory[4096];  // with its trailing separator, or ""
    char* infoLine;  // first line of Info.dat, or null
    // Previous and Next in the Tools menu and on the toolbar: greyed at the
    // two ends of the library.
    bool previousEnabled;
    bool nextEnabled;
    // Tooltips handed to the menu bar: slot 0 the Tools button's (none),
    // 1 to 7 the toolbar buttons'; owned copies or null.
    char* tooltips[TOOLTIP_SLOTS];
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

// The menu bar with the Tools menu and the toolbar, made on the main
// window's creation; on failure a message box and no menu bar.
void BuildMenuBar(Window* window);
void LoadToolbarTooltips();
// A copy of a string-table entry, owned by the caller.
char* LoadStringCopy(int number);
// Everything the shell allocated, freed (a new start in the same process).
void FreeShellState();

// The About box (dialog 103), modal, owned by owner.
void ShowAboutBox(Window* owner);
intptr_t AboutDialog(Window* dialog, const Event& event);
// The Choose Figure dialog (dialog 104), modal, owned by owner.
void ShowChooseFigure(Window* owner);

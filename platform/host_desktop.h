// Services of the desktop host that need no display: the directory of the
// running executable and handing a document to the desktop's viewer.
#pragma once

// Directory of the running executable with a trailing '/', or "" when it
// cannot be found; whatever the current directory is.
const char* ExecutableDirectoryOfProcess();
// Starts xdg-open on path, directly (never through a shell), without waiting
// for it; the child is reaped in the background. False when it cannot start.
bool OpenWithDesktopViewer(const char* path);

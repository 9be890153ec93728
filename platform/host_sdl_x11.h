// The few X11 requests the desktop host makes itself. Kept apart because
// Xlib's names (Window, None, Bool) clash with the window system's.
#pragma once

#include <SDL.h>

// Gives the window a black background and asks the X server to paint it,
// without waiting for the answer. False where the window is not on X11.
bool PaintWindowBlackAsync(SDL_Window* window);

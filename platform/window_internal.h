// What the parts of the window system share among themselves; not for the
// game.
#pragma once

#include <vector>

#include "platform/window.h"

// What the window system keeps for each window for itself.
struct WindowBookkeeping {
    bool destroying;    // DestroyAppWindow is under way
    bool paintStarted;  // BeginPaint was called during the current paint
    bool modalRunning;
    bool modalDone;     // EndModal came, maybe before the loop started
    intptr_t modalResult;
};

// Live windows in z-order, bottom first. Controls sit in the list too and
// are drawn with their parent.
const std::vector<Window*>& WindowsInZOrder();
// The window's rectangle on the screen (controls included).
PixelRect ScreenRectOf(const Window* window);

// Something on the screen changed: the next compose redraws it.
void MarkScreenChanged();
// Hands the composed screen to the host if it changed since it was last
// shown; with minIntervalMs > 0 only when that much time has passed.
void PresentScreenIfChanged(uint32_t minIntervalMs);
// Forgets the screen's state (ResetWindowSystem).
void ResetScreen();

PixelRect IntersectRects(const PixelRect& a, const PixelRect& b);
bool RectIsEmpty(const PixelRect& r);
bool RectContains(const PixelRect& r, int x, int y);

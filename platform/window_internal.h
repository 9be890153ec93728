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

// Positions far off the screen cut to a sane range.
int ClampPosition(int position);
bool IsChild(const Window* window);
// True when owner is the window's owner or parent, at any distance.
bool OwnedBy(const Window* window, const Window* owner);
// The innermost modal window still running, or null; and whether any modal
// loop runs at all.
Window* InnermostModalWindow();
bool InModalLoop();
// The first top-level window created that still lives (the main window).
Window* OldestTopLevelWindow();
// Posts the event, or replaces the last queued event when that is of the
// same type for the same window (storms of moves become their newest point).
void PostMergingEvent(Window* window, const Event& event);

// Input routing (window_input.cpp).
// Disabled windows, and everything outside the innermost modal window's
// family while a modal loop runs, take no stylus or keys.
bool AcceptsInput(Window* window);
bool IsInputEvent(int type);
// Takes and routes all input the host has; true when there was any.
bool TakeHostInput();
// The press under way ends for window (hidden) and what it owns; with null,
// for whatever no longer takes input (a window was disabled).
void DropStylusOf(Window* window);
// Forgets a window that goes (capture, focus, hover, accelerators).
void ForgetInputWindow(Window* window);
void ResetInput();

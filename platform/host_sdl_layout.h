// Where the 240 x 320 screen sits in a desktop window: scaled by a whole
// factor, centred, black bars around it. Kept apart from SDL so that the
// arithmetic is tested without a display.
#pragma once

#include <cstdint>

#include "platform/surface.h"

struct ScreenLayout {
    int factor;              // window pixels per screen pixel, at least 1
    int left, top;           // the picture's corner in the window (>= 0)
    int windowWidth, windowHeight;
};

// The largest factor at which the screen fits the usable area, at least 2.
int DefaultScaleFactor(int usableWidth, int usableHeight);
ScreenLayout LayoutScreen(int windowWidth, int windowHeight);

// Screen pixel under a window point; false in the bars or outside.
bool WindowToScreen(const ScreenLayout& layout, int x, int y, int* screenX, int* screenY);
// The same, held to the screen's edge (a stylus that is down stays on it).
void WindowToScreenClamped(const ScreenLayout& layout, int x, int y, int* screenX, int* screenY);

// Where the channels go in a 32-bit window pixel.
struct PixelShifts {
    int red, green, blue;
};
// The smallest screen rectangle holding every pixel that differs; empty
// (right <= left) when the screens are the same.
PixelRect ChangedArea(const Colour* before, const Colour* after);
// The window pixels that show a screen rectangle, cut to the window.
PixelRect ScaledArea(const ScreenLayout& layout, const PixelRect& area);
// Writes the screen's area (words 0x00BBGGRR), scaled, into 32-bit window
// pixels, cut to the window; the bars are left as they are.
void ScaleScreen(const Colour* screen, const ScreenLayout& layout, const PixelRect& area, PixelShifts shifts,
                 uint8_t* pixels, int pitchBytes);

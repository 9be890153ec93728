// Integer scaling and letterboxing of the screen in a desktop window.
#include "platform/host_sdl_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/window.h"

int DefaultScaleFactor(int usableWidth, int usableHeight) {
    return std::max(2, std::min(usableWidth / SCREEN_WIDTH, usableHeight / SCREEN_HEIGHT));
}

ScreenLayout LayoutScreen(int windowWidth, int windowHeight) {
    ScreenLayout layout;
    layout.windowWidth = std::max(0, windowWidth);
    layout.windowHeight = std::max(0, windowHeight);
    layout.factor = std::max(1, std::min(layout.windowWidth / SCREEN_WIDTH, layout.windowHeight / SCREEN_HEIGHT));
    // A window smaller than the screen shows its top-left part.
    layout.left = std::max(0, (layout.windowWidth - SCREEN_WIDTH * layout.factor) / 2);
    layout.top = std::max(0, (layout.windowHeight - SCREEN_HEIGHT * layout.factor) / 2);
    return layout;
}

bool WindowToScreen(const ScreenLayout& layout, int x, int y, int* screenX, int* screenY) {
    // Tested before dividing: division truncates toward zero and would pull
    // points just left of or above the picture onto its first pixel.
    if (x < layout.left || y < layout.top) return false;
    int sx = (x - layout.left) / layout.factor;
    int sy = (y - layout.top) / layout.factor;
    if (sx >= SCREEN_WIDTH || sy >= SCREEN_HEIGHT) return false;
    *screenX = sx;
    *screenY = sy;
    return true;
}

void WindowToScreenClamped(const ScreenLayout& layout, int x, int y, int* screenX, int* screenY) {
    int sx = x < layout.left ? 0 : (x - layout.left) / layout.factor;
    int sy = y < layout.top ? 0 : (y - layout.top) / layout.factor;
    *screenX = std::min(sx, SCREEN_WIDTH - 1);
    *screenY = std::min(sy, SCREEN_HEIGHT - 1);
}

void ScaleScreen(const Colour* screen, const ScreenLayout& layout, PixelShifts shifts, uint8_t* pixels,
                 int pitchBytes) {
    int f = layout.factor;
    int width = std::min(SCREEN_WIDTH * f, layout.windowWidth - layout.left);
    int height = std::min(SCREEN_HEIGHT * f, layout.windowHeight - layout.top);
    if (width <= 0 || height <= 0) return;
    for (int sy = 0; sy * f < height; sy++) {
        const Colour* source = screen + sy * SCREEN_WIDTH;
        int firstRow = layout.top + sy * f;
        uint32_t* row = (uint32_t*)(pixels + (size_t)firstRow * pitchBytes) + layout.left;
        for (int x = 0, sx = 0; x < width; sx++) {
            Colour c = source[sx];
            uint32_t word = ((uint32_t)ColourRed(c) << shifts.red) | ((uint32_t)ColourGreen(c) << shifts.green) |
                            ((uint32_t)ColourBlue(c) << shifts.blue);
            for (int k = 0; k < f && x < width; k++) row[x++] = word;
        }
        int rows = std::min(f, height - sy * f);
        for (int r = 1; r < rows; r++)
            memcpy((uint32_t*)(pixels + (size_t)(firstRow + r) * pitchBytes) + layout.left, row,
                   (size_t)width * 4);
    }
}

// Integer scaling and letterboxing of the screen in a desktop window.
#include "platform/host_sdl_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/window.h"

int DefaultScaleFactor(int usableWidth, int usableHeight) {
    // With a usable area of 1920 x 1080 and a 240 x 320 screen, min(8, 3) gives 3. The result is 2
    // even where that does not fit.
    return std::max(2, std::min(usableWidth / SCREEN_WIDTH, usableHeight / SCREEN_HEIGHT));
}

ScreenLayout LayoutScreen(int windowWidth, int windowHeight) {
    ScreenLayout layout;
    layout.windowWidth = std::max(0, windowWidth);
    layout.windowHeight = std::max(0, windowHeight);
    // A window of 800 x 700 gives min(3, 2) = 2, so left = (800 - 480) / 2 = 160 and top = (700 -
    // 640) / 2 = 30.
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
    // At factor 2 with left 160, window x 161 gives screen x 0 and x 162 gives 1.
    int sx = (x - layout.left) / layout.factor;
    int sy = (y - layout.top) / layout.factor;
    if (sx >= SCREEN_WIDTH || sy >= SCREEN_HEIGHT) return false;
    *screenX = sx;
    *screenY = sy;
    return true;
}

void WindowToScreenClamped(const ScreenLayout& layout, int x, int y, int* screenX, int* screenY) {
    // Points left of or above the picture go to 0 before dividing; points past the far edge are
    // capped below.
    int sx = x < layout.left ? 0 : (x - layout.left) / layout.factor;
    int sy = y < layout.top ? 0 : (y - layout.top) / layout.factor;
    *screenX = std::min(sx, SCREEN_WIDTH - 1);
    *screenY = std::min(sy, SCREEN_HEIGHT - 1);
}

PixelRect ChangedArea(const Colour* before, const Colour* after) {
    // Starts inverted, so the first changed row sets every edge and an untouched screen keeps
    // right below left.
    PixelRect area = {SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0};
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        const Colour* a = before + y * SCREEN_WIDTH;
        const Colour* b = after + y * SCREEN_WIDTH;
        if (memcmp(a, b, SCREEN_WIDTH * sizeof(Colour)) == 0) continue;
        int left = 0, right = SCREEN_WIDTH;
        while (a[left] == b[left]) left++;
        while (a[right - 1] == b[right - 1]) right--;
        area.left = std::min(area.left, left);
        area.right = std::max(area.right, right);
        area.top = std::min(area.top, y);
        // Rows are visited top to bottom, so the last changed row sets the bottom.
        area.bottom = y + 1;
    }
    if (area.right <= area.left) return PixelRect{0, 0, 0, 0};
    return area;
}

PixelRect ScaledArea(const ScreenLayout& layout, const PixelRect& area) {
    int f = layout.factor;
    // The area is first held to the screen, then scaled and moved by the picture's corner.
    PixelRect scaled = {layout.left + std::max(0, area.left) * f, layout.top + std::max(0, area.top) * f,
                        layout.left + std::min(SCREEN_WIDTH, area.right) * f,
                        layout.top + std::min(SCREEN_HEIGHT, area.bottom) * f};
    scaled.right = std::min(scaled.right, layout.windowWidth);
    scaled.bottom = std::min(scaled.bottom, layout.windowHeight);
    if (scaled.right <= scaled.left || scaled.bottom <= scaled.top) return PixelRect{0, 0, 0, 0};
    return scaled;
}

void ScaleScreen(const Colour* screen, const ScreenLayout& layout, const PixelRect& area, PixelShifts shifts,
                 uint8_t* pixels, int pitchBytes) {
    PixelRect target = ScaledArea(layout, area);
    int f = layout.factor;
    int width = target.right - target.left;
    // The target's top starts on a screen row's edge, so each pass fills one whole screen row's
    // band.
    for (int y = target.top; y < target.bottom;) {
        int sy = (y - layout.top) / f;
        const Colour* source = screen + sy * SCREEN_WIDTH;
        uint32_t* row = (uint32_t*)(pixels + (size_t)y * pitchBytes) + target.left;
        // The target starts on a screen pixel's edge; only its right end may be cut.
        for (int x = 0, sx = (target.left - layout.left) / f; x < width; sx++) {
            Colour c = source[sx];
            uint32_t word = ((uint32_t)ColourRed(c) << shifts.red) | ((uint32_t)ColourGreen(c) << shifts.green) |
                            ((uint32_t)ColourBlue(c) << shifts.blue);
            // Each screen pixel becomes f window pixels. The width check cuts a pixel that is
            // split by the window's right edge.
            for (int k = 0; k < f && x < width; k++) row[x++] = word;
        }
        // The other window rows of this screen row are copies.
        int rows = std::min(layout.top + (sy + 1) * f, target.bottom) - y;
        for (int r = 1; r < rows; r++)
            memcpy((uint32_t*)(pixels + (size_t)(y + r) * pitchBytes) + target.left, row, (size_t)width * 4);
        y += rows;
    }
}

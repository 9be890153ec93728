/*
 * Draws the two shapes the controls share. A framed rectangle is the frame colour over the whole
 * rectangle, then the fill one pixel in on every side. An arrow is a four-row triangle centred in
 * a rectangle.
 */
#include "platform/controls_look.h"

#include "platform/window.h"

void DrawFramedRect(Surface* s, PixelRect r, Colour frame, Colour fill) {
    FillSolidRect(s, r, frame);
    FillSolidRect(s, PixelRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, fill);
}

void DrawArrowGlyph(Surface* s, PixelRect r, int direction, Colour colour) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Four rows (or columns) of 7, 5, 3 and 1 pixels.
    for (int i = 0; i < 4; ++i) {
        // For KeyDown with centre (10, 10), row 0 covers x 7..13 at y 8 and row 3 is the single
        // pixel x 10 at y 11, so the wide base sits on top and the point below.
        int half = 3 - i;
        switch (direction) {
        case KeyUp:
            FillSolidRect(s, PixelRect{cx - half, cy + 1 - i, cx + half + 1, cy + 2 - i}, colour);
            break;
        case KeyDown:
            FillSolidRect(s, PixelRect{cx - half, cy - 2 + i, cx + half + 1, cy - 1 + i}, colour);
            break;
        case KeyLeft:
            FillSolidRect(s, PixelRect{cx + 1 - i, cy - half, cx + 2 - i, cy + half + 1}, colour);
            break;
        // Any direction other than up, down or left draws the right-pointing triangle.
        default:
            FillSolidRect(s, PixelRect{cx - 2 + i, cy - half, cx - 1 + i, cy + half + 1}, colour);
            break;
        }
    }
}

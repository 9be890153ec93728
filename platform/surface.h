// Software drawing on 32-bit pixels with the pixel rules the game was drawn
// with: a polygon's inside is filled by pixel centres and its border drawn by
// the pen; a line goes from its first point up to, not including, its last.
#pragma once

#include <cstdint>

typedef uint32_t Colour;  // 0x00BBGGRR, red in the low byte

constexpr Colour MakeColour(int red, int green, int blue) {
    return (Colour)(red & 255) | ((Colour)(green & 255) << 8) | ((Colour)(blue & 255) << 16);
}
constexpr int ColourRed(Colour c) { return (int)(c & 255); }
constexpr int ColourGreen(Colour c) { return (int)((c >> 8) & 255); }
constexpr int ColourBlue(Colour c) { return (int)((c >> 16) & 255); }

struct PixelPoint {
    int x, y;
};

// left and top inclusive, right and bottom exclusive
struct PixelRect {
    int left, top, right, bottom;
};

enum DrawObjectKind { ObjectPen = 1, ObjectBrush = 2, ObjectBitmap = 3 };

// Pens, brushes and bitmaps are all draw objects so that SelectObject can
// hand back whatever it replaced, as callers put the old one back.
struct DrawObject {
    int kind;  // DrawObjectKind
    bool stock;  // stock objects are never freed
    bool empty;  // pen: draws nothing; brush: hollow; bitmap: no pixels
    Colour colour;  // pen and brush
    int width, height;  // bitmap
    Colour* pixels;  // bitmap, width * height words, row by row from the top
};

enum StockObjectId {
    StockWhiteBrush,
    StockLightGreyBrush,
    StockHollowBrush,
    StockBlackBrush,
    StockBlackPen,
    StockWhitePen,
    StockNullPen,
    StockObjectCount
};

// A surface draws into the bitmap selected into it. A new memory surface
// holds a 1 x 1 stock bitmap, the black pen and the white brush.
struct Surface {
    DrawObject* bitmap;
    DrawObject* pen;
    DrawObject* brush;
    PixelRect clip;  // intersected with the bitmap's bounds when drawing
    bool clipSet;
    bool transparentText;
    Colour textColour;
    int fontPixelHeight;
};

DrawObject* GetStockObject(int id);
DrawObject* CreateSolidPen(Colour colour);  // one pixel wide
DrawObject* CreateSolidBrush(Colour colour);
DrawObject* CreateBitmap(int width, int height);  // filled black
// Loads a BMP file; a missing, empty, truncated or malformed file gives an
// empty bitmap (empty == true, no pixels), never a failure of the caller.
DrawObject* LoadBitmapFile(const char* path);
DrawObject* LoadBitmapMemory(const unsigned char* data, int size);
// Ignores stock objects, null and objects already deleted. A surface that
// still has the object selected falls back to the stock object of its kind
// (black pen, white brush, the 1 x 1 bitmap), so it never draws with freed
// memory.
void DeleteObject(DrawObject* object);

Surface* CreateMemorySurface();
void DeleteSurface(Surface* surface);  // does not delete selected objects
// Selects by the object's kind and returns the previous object of that kind.
DrawObject* SelectObject(Surface* surface, DrawObject* object);

void SetClipRect(Surface* surface, const PixelRect& rect);
void ClearClip(Surface* surface);
void SetTransparentText(Surface* surface, bool transparent);  // returns nothing; read the field to restore
void SetTextColour(Surface* surface, Colour colour);

// Coordinates beyond +-2^28 (far outside any bitmap) make a polygon or line
// draw nothing, so the integer arithmetic stays exact.
// Inside filled with the brush (pixel centres inside), border with the pen.
void DrawPolygon(Surface* surface, const PixelPoint* points, int count);
// The classic rectangle: covers left..right-1, top..bottom-1; border by the
// pen on its outermost pixels, inside by the brush.
void DrawRectangle(Surface* surface, int left, int top, int right, int bottom);
// From (x1, y1) up to, not including, (x2, y2).
void DrawLine(Surface* surface, int x1, int y1, int x2, int y2);
// Ellipse inscribed in the box left..right-1, top..bottom-1.
void DrawEllipse(Surface* surface, int left, int top, int right, int bottom);
void FillSolidRect(Surface* surface, const PixelRect& rect, Colour colour);

enum TextFlags {
    TextLeft = 0,
    TextCentre = 1,
    TextRight = 2,
    TextTop = 0,
    TextMiddle = 4,
    TextBottom = 8,
    TextWrap = 16,  // break at blanks and line breaks instead of one line
};
// UTF-8 text in the surface's font and text colour; transparent background
// unless transparentText is false (then the rectangle is not filled either:
// callers fill their own ground).
void DrawTextInRect(Surface* surface, const char* text, const PixelRect& rect, int flags);
int MeasureTextWidth(const Surface* surface, const char* text);
int TextLineHeight(const Surface* surface);
// The size wrapped text takes when broken to lines of at most maxWidth
// pixels as DrawTextInRect with TextWrap breaks it: the widest line and the
// lines' total height. Message boxes size themselves by it.
void MeasureWrappedText(const Surface* surface, const char* text, int maxWidth, int* width, int* height);

// Plain copy of w x h pixels from (sx, sy) of source to (dx, dy) of dest,
// cut to the source bitmap and the destination's clip.
void CopySurface(Surface* dest, int dx, int dy, int w, int h, const Surface* source, int sx, int sy);

// Where drawing can land: the clip (if set) cut to the selected bitmap.
// Empty (right <= left or bottom <= top) when nothing can be drawn.
PixelRect SurfaceDrawArea(const Surface* surface);

Colour GetPixel(const Surface* surface, int x, int y);  // 0xFFFFFFFF outside the bitmap
void SetPixel(Surface* surface, int x, int y, Colour colour);  // honours clip

// Saves the surface's bitmap as a PNG file; false on failure.
bool SaveSurfacePng(const Surface* surface, const char* path);
bool SavePixelsPng(const Colour* pixels, int width, int height, const char* path);

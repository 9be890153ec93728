// Draw objects, surfaces and the pixel primitives: polygons filled by pixel
// centres, lines without their last pixel, rectangles, ellipses, copies.
#include "platform/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

// Far beyond any bitmap; keeps every product in the span and line formulas
// inside 64 bits.
constexpr int64_t COORD_LIMIT = int64_t(1) << 28;
constexpr int MAX_BITMAP_SIDE = 16384;

Colour stockBitmapPixel = 0;
DrawObject stockBitmap = {ObjectBitmap, true, false, 0, 1, 1, &stockBitmapPixel};

DrawObject stockObjects[StockObjectCount] = {
    {ObjectBrush, true, false, MakeColour(255, 255, 255), 0, 0, nullptr},  // StockWhiteBrush
    {ObjectBrush, true, false, MakeColour(192, 192, 192), 0, 0, nullptr},  // StockLightGreyBrush
    {ObjectBrush, true, true, 0, 0, 0, nullptr},                           // StockHollowBrush
    {ObjectBrush, true, false, MakeColour(0, 0, 0), 0, 0, nullptr},        // StockBlackBrush
    {ObjectPen, true, false, MakeColour(0, 0, 0), 0, 0, nullptr},          // StockBlackPen
    {ObjectPen, true, false, MakeColour(255, 255, 255), 0, 0, nullptr},    // StockWhitePen
    {ObjectPen, true, true, 0, 0, 0, nullptr},                             // StockNullPen
};

// Live objects and surfaces, so that a second delete is harmless and a
// deleted object is never left selected.
std::unordered_set<DrawObject*>& LiveObjects() {
    static std::unordered_set<DrawObject*> objects;
    return objects;
}
std::vector<Surface*>& LiveSurfaces() {
    static std::vector<Surface*> surfaces;
    return surfaces;
}

DrawObject* NewObject(int kind, Colour colour, bool empty) {
    DrawObject* object = new DrawObject{kind, false, empty, colour, 0, 0, nullptr};
    LiveObjects().insert(object);
    return object;
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

bool InRange(int64_t v) { return v >= -COORD_LIMIT && v <= COORD_LIMIT; }

// Where a primitive may write: the pixels and the drawable rectangle.
struct Target {
    Colour* pixels;
    int stride;
    PixelRect area;
};

bool GetTarget(const Surface* surface, Target* target) {
    PixelRect area = SurfaceDrawArea(surface);
    if (area.right <= area.left || area.bottom <= area.top) return false;
    target->pixels = surface->bitmap->pixels;
    target->stride = surface->bitmap->width;
    target->area = area;
    return true;
}

bool PenDraws(const Surface* surface) { return surface->pen && !surface->pen->empty; }
bool BrushFills(const Surface* surface) { return surface->brush && !surface->brush->empty; }

// Fills x0..x1-1 of row y, cut to the target area.
void FillSpan(const Target& t, int64_t y, int64_t x0, int64_t x1, Colour colour) {
    if (y < t.area.top || y >= t.area.bottom) return;
    x0 = std::max<int64_t>(x0, t.area.left);
    x1 = std::min<int64_t>(x1, t.area.right);
    if (x1 <= x0) return;
    std::fill_n(t.pixels + y * t.stride + x0, x1 - x0, colour);
}

void FillBox(const Target& t, int64_t left, int64_t top, int64_t right, int64_t bottom, Colour colour) {
    top = std::max<int64_t>(top, t.area.top);
    bottom = std::min<int64_t>(bottom, t.area.bottom);
    for (int64_t y = top; y < bottom; ++y) FillSpan(t, y, left, right, colour);
}

// Even-odd fill of the pixels whose centres lie inside. A centre exactly on
// an edge (45-degree edges run through centres) counts as inside when the
// inside lies to its left: the pen draws an edge on the pixels of its own
// integer points, and this way the fill meets that border without a gap and
// never runs past it. Shapes sharing an edge neither overlap nor leave a gap.
void FillPolygonSpans(const Target& t, const PixelPoint* points, int count, Colour colour) {
    int64_t minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min<int64_t>(minY, points[i].y);
        maxY = std::max<int64_t>(maxY, points[i].y);
    }
    int64_t firstRow = std::max<int64_t>(minY, t.area.top);
    int64_t lastRow = std::min<int64_t>(maxY, t.area.bottom);  // exclusive
    if (firstRow >= lastRow) return;

    std::vector<int64_t> heap;
    int64_t stackCrossings[64];
    int64_t* crossings = stackCrossings;
    if (count > 64) {
        heap.resize(count);
        crossings = heap.data();
    }

    for (int64_t y = firstRow; y < lastRow; ++y) {
        int64_t centre2 = 2 * y + 1;  // twice the centre's y
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const PixelPoint& a = points[i];
            const PixelPoint& b = points[i + 1 == count ? 0 : i + 1];
            if (a.y == b.y) continue;
            int64_t ay2 = 2 * (int64_t)a.y, by2 = 2 * (int64_t)b.y;
            if ((centre2 < ay2) == (centre2 < by2)) continue;  // centres never hit a vertex row
            // First pixel whose centre lies right of the crossing:
            // floor(xCross - 0.5) + 1 with xCross = ax + (centreY - ay) * dx / dy.
            int64_t dx = (int64_t)b.x - a.x, dy = (int64_t)b.y - a.y;
            int64_t num = 2 * (int64_t)a.x * dy + (centre2 - ay2) * dx - dy;
            int64_t den = 2 * dy;
            if (den < 0) {
                num = -num;
                den = -den;
            }
            crossings[n++] = FloorDiv(num, den) + 1;
        }
        if (n < 2) continue;
        std::sort(crossings, crossings + n);
        for (int k = 0; k + 1 < n; k += 2) FillSpan(t, y, crossings[k], crossings[k + 1], colour);
    }
}

// The minor coordinate's offset at step i of a line: i * minor / major
// rounded to the nearest pixel, a tie going toward the smaller coordinate
// whichever way the line runs.
int64_t MinorStep(int64_t i, int64_t major, int64_t minor, bool minorPositive) {
    int64_t num = 2 * i * minor + major - (minorPositive ? 1 : 0);
    return num / (2 * major);
}

void DrawLineClipped(const Target& t, int64_t x1, int64_t y1, int64_t x2, int64_t y2, Colour colour) {
    int64_t dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return;
    if (dy == 0) {
        if (dx > 0) FillSpan(t, y1, x1, x2, colour);
        else FillSpan(t, y1, x2 + 1, x1 + 1, colour);
        return;
    }
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Work in (major, minor) terms; the area is swapped to match.
    int64_t m0 = xMajor ? x1 : y1, n0 = xMajor ? y1 : x1;
    int64_t dm = xMajor ? dx : dy, dn = xMajor ? dy : dx;
    int64_t majorLo = xMajor ? t.area.left : t.area.top, majorHi = xMajor ? t.area.right : t.area.bottom;
    int64_t minorLo = xMajor ? t.area.top : t.area.left, minorHi = xMajor ? t.area.bottom : t.area.right;
    int64_t sm = dm > 0 ? 1 : -1, sn = dn >= 0 ? 1 : -1;
    int64_t adm = std::llabs(dm), adn = std::llabs(dn);
    bool minorPositive = dn >= 0;

    // Steps 0..adm-1, cut by the major range.
    int64_t iLo = 0, iHi = adm - 1;
    if (sm > 0) {
        iLo = std::max(iLo, majorLo - m0);
        iHi = std::min(iHi, majorHi - 1 - m0);
    } else {
        iLo = std::max(iLo, m0 - (majorHi - 1));
        iHi = std::min(iHi, m0 - majorLo);
    }
    if (iLo > iHi) return;
    // The minor offset grows with i; cut by the minor range with two binary searches.
    int64_t qLo, qHi;  // allowed minor offsets
    if (sn > 0) {
        qLo = minorLo - n0;
        qHi = minorHi - 1 - n0;
    } else {
        qLo = n0 - (minorHi - 1);
        qHi = n0 - minorLo;
    }
    auto q = [&](int64_t i) { return MinorStep(i, adm, adn, minorPositive); };
    if (q(iHi) < qLo || q(iLo) > qHi) return;
    int64_t lo = iLo, hi = iHi;
    while (lo < hi) {  // first i with q(i) >= qLo
        int64_t mid = lo + (hi - lo) / 2;
        if (q(mid) >= qLo) hi = mid;
        else lo = mid + 1;
    }
    iLo = lo;
    lo = iLo;
    hi = iHi;
    while (lo < hi) {  // last i with q(i) <= qHi
        int64_t mid = lo + (hi - lo + 1) / 2;
        if (q(mid) <= qHi) lo = mid;
        else hi = mid - 1;
    }
    iHi = lo;

    for (int64_t i = iLo; i <= iHi; ++i) {
        int64_t m = m0 + sm * i, n = n0 + sn * q(i);
        int64_t x = xMajor ? m : n, y = xMajor ? n : m;
        t.pixels[y * t.stride + x] = colour;
    }
}

// Span of row y of the ellipse inscribed in left..right-1, top..bottom-1:
// the pixels whose centres lie inside. False when the row has none.
bool EllipseSpan(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t y, int64_t* x0, int64_t* x1) {
    if (y < top || y >= bottom) return false;
    double halfW = (double)(right - left) / 2.0, halfH = (double)(bottom - top) / 2.0;
    double dy = (double)(2 * y - (top + bottom - 1)) / 2.0;
    double f = 1.0 - (dy / halfH) * (dy / halfH);
    if (f < 0) return false;
    int64_t reach2 = (int64_t)(2.0 * halfW * std::sqrt(f) + 1e-9);  // twice the half-width in pixels
    int64_t centre2 = left + right - 1;
    *x0 = FloorDiv(centre2 - reach2 + 1, 2);
    *x1 = FloorDiv(centre2 + reach2, 2);
    return *x0 <= *x1;
}

}  // namespace

DrawObject* GetStockObject(int id) {
    if (id < 0 || id >= StockObjectCount) return nullptr;
    return &stockObjects[id];
}

DrawObject* CreateSolidPen(Colour colour) { return NewObject(ObjectPen, colour & 0xFFFFFF, false); }

DrawObject* CreateSolidBrush(Colour colour) { return NewObject(ObjectBrush, colour & 0xFFFFFF, false); }

DrawObject* CreateBitmap(int width, int height) {
    DrawObject* object = NewObject(ObjectBitmap, 0, true);
    if (width <= 0 || height <= 0 || width > MAX_BITMAP_SIDE || height > MAX_BITMAP_SIDE) return object;
    Colour* pixels = (Colour*)std::calloc((size_t)width * (size_t)height, sizeof(Colour));
    if (!pixels) return object;
    object->empty = false;
    object->width = width;
    object->height = height;
    object->pixels = pixels;
    return object;
}

void DeleteObject(DrawObject* object) {
    // Stock objects are never in the set; nor is anything already deleted.
    if (!object || LiveObjects().erase(object) == 0) return;
    for (Surface* surface : LiveSurfaces()) {
        if (surface->pen == object) surface->pen = &stockObjects[StockBlackPen];
        if (surface->brush == object) surface->brush = &stockObjects[StockWhiteBrush];
        if (surface->bitmap == object) surface->bitmap = &stockBitmap;
    }
    std::free(object->pixels);
    delete object;
}

Surface* CreateMemorySurface() {
    Surface* surface = new Surface{};
    surface->bitmap = &stockBitmap;
    surface->pen = &stockObjects[StockBlackPen];
    surface->brush = &stockObjects[StockWhiteBrush];
    surface->clip = PixelRect{0, 0, 0, 0};
    surface->clipSet = false;
    surface->transparentText = true;
    surface->textColour = 0;
    surface->fontPixelHeight = 0;
    LiveSurfaces().push_back(surface);
    return surface;
}

void DeleteSurface(Surface* surface) {
    std::vector<Surface*>& surfaces = LiveSurfaces();
    auto found = std::find(surfaces.begin(), surfaces.end(), surface);
    if (found == surfaces.end()) return;
    surfaces.erase(found);
    delete surface;
}

DrawObject* SelectObject(Surface* surface, DrawObject* object) {
    if (!surface || !object) return nullptr;
    DrawObject* previous = nullptr;
    switch (object->kind) {
    case ObjectPen:
        previous = surface->pen;
        surface->pen = object;
        break;
    case ObjectBrush:
        previous = surface->brush;
        surface->brush = object;
        break;
    case ObjectBitmap:
        previous = surface->bitmap;
        surface->bitmap = object;
        break;
    default:
        break;
    }
    return previous;
}

void SetClipRect(Surface* surface, const PixelRect& rect) {
    if (!surface) return;
    surface->clip = rect;
    surface->clipSet = true;
}

void ClearClip(Surface* surface) {
    if (!surface) return;
    surface->clipSet = false;
}

void SetTransparentText(Surface* surface, bool transparent) {
    if (surface) surface->transparentText = transparent;
}

void SetTextColour(Surface* surface, Colour colour) {
    if (surface) surface->textColour = colour & 0xFFFFFF;
}

PixelRect SurfaceDrawArea(const Surface* surface) {
    PixelRect none = {0, 0, 0, 0};
    if (!surface || !surface->bitmap) return none;
    const DrawObject* bitmap = surface->bitmap;
    if (bitmap->kind != ObjectBitmap || bitmap->empty || !bitmap->pixels || bitmap->width <= 0 ||
        bitmap->height <= 0)
        return none;
    PixelRect area = {0, 0, bitmap->width, bitmap->height};
    if (surface->clipSet) {
        area.left = std::max(area.left, surface->clip.left);
        area.top = std::max(area.top, surface->clip.top);
        area.right = std::min(area.right, surface->clip.right);
        area.bottom = std::min(area.bottom, surface->clip.bottom);
    }
    if (area.right <= area.left || area.bottom <= area.top) return none;
    return area;
}

void DrawPolygon(Surface* surface, const PixelPoint* points, int count) {
    Target t;
    if (!points || count < 1 || !GetTarget(surface, &t)) return;
    for (int i = 0; i < count; ++i)
        if (!InRange(points[i].x) || !InRange(points[i].y)) return;
    if (BrushFills(surface) && count >= 3) FillPolygonSpans(t, points, count, surface->brush->colour);
    if (PenDraws(surface)) {
        for (int i = 0; i < count; ++i) {
            const PixelPoint& a = points[i];
            const PixelPoint& b = points[i + 1 == count ? 0 : i + 1];
            DrawLineClipped(t, a.x, a.y, b.x, b.y, surface->pen->colour);
        }
    }
}

void DrawRectangle(Surface* surface, int left, int top, int right, int bottom) {
    Target t;
    if (!GetTarget(surface, &t)) return;
    int64_t l = std::min(left, right), r = std::max(left, right);
    int64_t tp = std::min(top, bottom), b = std::max(top, bottom);
    if (r <= l || b <= tp) return;
    if (PenDraws(surface)) {
        Colour pen = surface->pen->colour;
        FillBox(t, l, tp, r, tp + 1, pen);
        FillBox(t, l, b - 1, r, b, pen);
        FillBox(t, l, tp + 1, l + 1, b - 1, pen);
        FillBox(t, r - 1, tp + 1, r, b - 1, pen);
        if (BrushFills(surface)) FillBox(t, l + 1, tp + 1, r - 1, b - 1, surface->brush->colour);
    } else if (BrushFills(surface)) {
        FillBox(t, l, tp, r, b, surface->brush->colour);
    }
}

void DrawLine(Surface* surface, int x1, int y1, int x2, int y2) {
    Target t;
    if (!GetTarget(surface, &t) || !PenDraws(surface)) return;
    if (!InRange(x1) || !InRange(y1) || !InRange(x2) || !InRange(y2)) return;
    DrawLineClipped(t, x1, y1, x2, y2, surface->pen->colour);
}

void DrawEllipse(Surface* surface, int left, int top, int right, int bottom) {
    Target t;
    if (!GetTarget(surface, &t)) return;
    int64_t l = std::min(left, right), r = std::max(left, right);
    int64_t tp = std::min(top, bottom), b = std::max(top, bottom);
    if (r <= l || b <= tp) return;
    bool pen = PenDraws(surface), brush = BrushFills(surface);
    if (!pen && !brush) return;
    int64_t firstRow = std::max<int64_t>(tp, t.area.top), lastRow = std::min<int64_t>(b, t.area.bottom);
    for (int64_t y = firstRow; y < lastRow; ++y) {
        int64_t x0, x1;
        if (!EllipseSpan(l, tp, r, b, y, &x0, &x1)) continue;
        if (!pen) {
            FillSpan(t, y, x0, x1 + 1, surface->brush->colour);
            continue;
        }
        // The border is every pixel of the row not covered by both
        // neighbouring rows, plus the row's two ends: a closed one-pixel ring.
        int64_t in0 = x0 + 1, in1 = x1 - 1, a0, a1, b0, b1;
        if (EllipseSpan(l, tp, r, b, y - 1, &a0, &a1) && EllipseSpan(l, tp, r, b, y + 1, &b0, &b1)) {
            in0 = std::max({in0, a0, b0});
            in1 = std::min({in1, a1, b1});
        } else {
            in0 = x1 + 1;
            in1 = x1;
        }
        Colour penColour = surface->pen->colour;
        if (in0 > in1) {
            FillSpan(t, y, x0, x1 + 1, penColour);
            continue;
        }
        FillSpan(t, y, x0, in0, penColour);
        FillSpan(t, y, in1 + 1, x1 + 1, penColour);
        if (brush) FillSpan(t, y, in0, in1 + 1, surface->brush->colour);
    }
}

void FillSolidRect(Surface* surface, const PixelRect& rect, Colour colour) {
    Target t;
    if (!GetTarget(surface, &t)) return;
    FillBox(t, rect.left, rect.top, rect.right, rect.bottom, colour & 0xFFFFFF);
}

void CopySurface(Surface* dest, int dx, int dy, int w, int h, const Surface* source, int sx, int sy) {
    Target t;
    if (!source || w <= 0 || h <= 0 || !GetTarget(dest, &t)) return;
    // The source's clip does not cut a copy, only its bitmap does.
    Surface unclipped = *source;
    unclipped.clipSet = false;
    PixelRect from = SurfaceDrawArea(&unclipped);
    if (from.right <= from.left) return;
    // Cut the source rectangle to the source bitmap, then the destination
    // to its area, moving both together.
    int64_t x0 = sx, y0 = sy, x1 = (int64_t)sx + w, y1 = (int64_t)sy + h;
    int64_t shiftX = (int64_t)dx - sx, shiftY = (int64_t)dy - sy;
    x0 = std::max<int64_t>({x0, from.left, (int64_t)t.area.left - shiftX});
    y0 = std::max<int64_t>({y0, from.top, (int64_t)t.area.top - shiftY});
    x1 = std::min<int64_t>({x1, from.right, (int64_t)t.area.right - shiftX});
    y1 = std::min<int64_t>({y1, from.bottom, (int64_t)t.area.bottom - shiftY});
    if (x1 <= x0 || y1 <= y0) return;
    const Colour* src = source->bitmap->pixels;
    int srcStride = source->bitmap->width;
    size_t bytes = (size_t)(x1 - x0) * sizeof(Colour);
    // Within one bitmap, copy rows in the order that never reads a row
    // already overwritten; memmove handles the overlap inside a row.
    bool upward = src == t.pixels && shiftY > 0;
    for (int64_t k = 0; k < y1 - y0; ++k) {
        int64_t y = upward ? y1 - 1 - k : y0 + k;
        std::memmove(t.pixels + (y + shiftY) * t.stride + (x0 + shiftX), src + y * srcStride + x0, bytes);
    }
}

Colour GetPixel(const Surface* surface, int x, int y) {
    if (!surface || !surface->bitmap) return 0xFFFFFFFF;
    const DrawObject* bitmap = surface->bitmap;
    if (bitmap->kind != ObjectBitmap || bitmap->empty || !bitmap->pixels) return 0xFFFFFFFF;
    if (x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return 0xFFFFFFFF;
    return bitmap->pixels[(size_t)y * bitmap->width + x];
}

void SetPixel(Surface* surface, int x, int y, Colour colour) {
    Target t;
    if (!GetTarget(surface, &t)) return;
    if (x < t.area.left || x >= t.area.right || y < t.area.top || y >= t.area.bottom) return;
    t.pixels[(size_t)y * t.stride + x] = colour & 0xFFFFFF;
}

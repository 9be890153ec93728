// Pieces with bevelled edges, flat silhouettes and the hint piece, with
// the pens and brushes made once per colour.
#pragma once

#include "core/geometry.h"
#include "outline/segments.h"
#include "platform/surface.h"

constexpr int CACHE_CAPACITY = 100;

struct CacheEntry {
    Colour colour;
    DrawObject* object;
};
struct ObjectCache {
    CacheEntry entries[CACHE_CAPACITY];
    int count;
};
extern ObjectCache PenCache;
extern ObjectCache BrushCache;

void PaintPiece(Surface* surface, const Piece& piece, int scale, bool outline, bool hint);
void PaintFigure(Surface* surface, const Figure& figure, int scale, bool silhouette);
void PaintHint(Surface* surface, const Figure& target, int scale);
DrawObject* PenForColour(Colour colour);
DrawObject* BrushForColour(Colour colour);
int EdgeSide(const EdgeSegment& segment, int x, int y);
void PaintBevel(Surface* surface, const PixelPoint* points, int count, PixelPoint centre, Colour light,
                Colour dark);
Colour BevelLight(Colour colour);
Colour BevelDark(Colour colour);

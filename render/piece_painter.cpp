#include "render/piece_painter.h"

#include "core/game.h"

ObjectCache PenCache;
ObjectCache BrushCache;

// Finds the object made for this colour or makes it; objects are never freed.
static DrawObject* CachedObject(ObjectCache* cache, Colour colour, DrawObject* (*create)(Colour)) {
    for (int i = 0; i < cache->count; i++) {
        if (cache->entries[i].colour == colour) return cache->entries[i].object;
    }
    DrawObject* object = create(colour);
    // The game asks for at most a dozen colours; should that ever change, a
    // full table still hands out the right colour rather than overrun.
    if (cache->count < CACHE_CAPACITY) {
        cache->entries[cache->count].colour = colour;
        cache->entries[cache->count].object = object;
        cache->count++;
    }
    return object;
}

DrawObject* PenForColour(Colour colour) { return CachedObject(&PenCache, colour, CreateSolidPen); }

DrawObject* BrushForColour(Colour colour) { return CachedObject(&BrushCache, colour, CreateSolidBrush); }

// A channel that is 0 stays 0 so that pure colours keep their hue.
static int ShiftChannel(int channel, int delta) { return channel == 0 ? 0 : ((channel + delta) & 255); }

Colour BevelLight(Colour colour) {
    return MakeColour(ShiftChannel(ColourRed(colour), 50), ShiftChannel(ColourGreen(colour), 50),
                      ShiftChannel(ColourBlue(colour), 50));
}

Colour BevelDark(Colour colour) {
    return MakeColour(ShiftChannel(ColourRed(colour), -50), ShiftChannel(ColourGreen(colour), -50),
                      ShiftChannel(ColourBlue(colour), -50));
}

// Diagonals are judged against the 45-degree line through the first end,
// whatever the edge's own slope.
int EdgeSide(const EdgeSegment& segment, int x, int y) {
    int dx = x - segment.x1;
    int dy = y - segment.y1;
    switch (segment.direction) {
        case Vertical: return x < segment.x1 ? 1 : 0;
        case Horizontal: return y < segment.y1 ? 3 : 2;
        case Rising: return dx + dy > 0 ? 4 : 5;
        default: return dx - dy > 0 ? 7 : 6;
    }
}

// How each end of an edge moves one pixel inward for the second bevel line,
// by side code: A's (x, y) then B's (x, y).
static const int BevelInset[8][4] = {
    {+1, +1, +1, -1},  // 0 vertical, centre to the right
    {-1, +1, -1, -1},  // 1 vertical, centre to the left
    {+1, +1, -1, +1},  // 2 horizontal, centre below
    {+1, -1, -1, -1},  // 3 horizontal, centre above
    {+1, 0, 0, +1},    // 4 rising, centre below right
    {0, -1, -1, 0},    // 5 rising, centre above left
    {0, +1, -1, 0},    // 6 falling, centre below left
    {+1, 0, 0, -1},    // 7 falling, centre above right
};

static bool IsLightSide(int code) { return code == 0 || code == 2 || code == 4 || code == 7; }

void PaintBevel(Surface* surface, const PixelPoint* points, int count, PixelPoint centre, Colour light,
                Colour dark) {
    if (count < 2 || count > 4) return;
    EdgeSegment edges[4];
    PolygonSegments(points, count, edges);

    for (int i = 0; i < count; i++) {
        const EdgeSegment& edge = edges[i];
        int code = EdgeSide(edge, centre.x, centre.y);
        SelectObject(surface, PenForColour(IsLightSide(code) ? light : dark));
        DrawLine(surface, edge.x1, edge.y1, edge.x2, edge.y2);
        const int* inset = BevelInset[code];
        DrawLine(surface, edge.x1 + inset[0], edge.y1 + inset[1], edge.x2 + inset[2], edge.y2 + inset[3]);
    }
}

void PaintPiece(Surface* surface, const Piece& piece, int scale, bool outline, bool hint) {
    if (piece.kind < LargeTriangle || piece.kind > SmallTriangle) return;
    PixelPoint points[4];
    // Silhouette and hint never show the parallelogram's flip squeeze.
    int count = PiecePolygon(piece, scale, outline, points);
    Colour colour = outline ? ColourTable[hint ? 6 : 5] : ColourTable[piece.kind];

    // A filled piece keeps whatever pen is selected for its border: the
    // bevel paints over it.
    if (outline) SelectObject(surface, PenForColour(colour));
    SelectObject(surface, BrushForColour(colour));
    DrawPolygon(surface, points, count);
    if (outline) return;

    PixelPoint centre = PieceCentrePixel(piece, scale);
    PaintBevel(surface, points, count, centre, BevelLight(colour), BevelDark(colour));
}

void PaintFigure(Surface* surface, const Figure& figure, int scale, bool silhouette) {
    for (int i = 0; i < 7; i++) {
        if (silhouette) {
            PaintPiece(surface, figure.pieces[i], scale, true, false);
        } else {
            int index = game.stackOrder[i];
            if (index >= 0 && index < 7) PaintPiece(surface, figure.pieces[index], scale, false, false);
        }
    }
}

void PaintHint(Surface* surface, const Figure& target, int scale) {
    for (int i = 0; i < 7; i++) {
        if (game.hintVisible && game.hintPiece == i) PaintPiece(surface, target.pieces[i], scale, true, true);
    }
}

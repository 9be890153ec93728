// Which piece the stylus picked up, whether to move or turn it, and the
// stacking order in which pieces are painted and hit.
#pragma once

#include "core/geometry.h"
#include "platform/window.h"

constexpr int GRAB_RADIUS = 9;

struct PointRun {
    PixelPoint* points;
    int count;
};

void PieceDown(Window* window, int x, int y, int scale);
int PieceHitTest(int x, int y, const Piece& piece, int scale, int* grabbedVertex);
int PointDistance(int x1, int y1, int x2, int y2);
bool PointInPiece(const PixelPoint* polygon, int count, int cx, int cy, int x, int y);
bool SegmentsTouch(int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2, int by2);
// Fills run (room for max(|dx|,|dy|)+1 points) and returns the count.
int RasteriseSegment(int x1, int y1, int x2, int y2, PixelPoint* run);
int TopmostHit(const int results[7]);
void RaisePiece(int index);

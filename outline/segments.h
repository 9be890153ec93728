// Edges of piece polygons and their reduction: collinear, overlapping edges
// cancel, so what survives the reduction of a set of pieces is its outline.
#pragma once

#include <cstdint>

#include "core/geometry.h"

enum SegmentDirection : int32_t { Horizontal = 0, Vertical = 1, Rising = 2, Falling = 3 };
enum SegmentState : int32_t { Removed = 0, Pending = 1, Settled = 2 };

struct EdgeSegment {
    int32_t x1, y1, x2, y2;
    int32_t direction;  // SegmentDirection
};

struct OutlineEntry {
    EdgeSegment segment;
    int32_t state;  // SegmentState
};

constexpr int OUTLINE_CAPACITY = 23;  // edges of the seven pieces

struct Outline {
    OutlineEntry entries[OUTLINE_CAPACITY];
    int count;
};

EdgeSegment MakeSegment(int x1, int y1, int x2, int y2);
bool NearPoints(int xa, int ya, int xb, int yb);
bool CollinearSegments(const EdgeSegment& a, const EdgeSegment& b);
int MergeSegments(const EdgeSegment& a, const EdgeSegment& b, EdgeSegment out[2]);
int ReduceSegments(OutlineEntry* entries, int count);
// The edges of a polygon of count points: point i to i + 1, then the closing
// edge from point 0 to the last point (in that direction).
void PolygonSegments(const PixelPoint* points, int count, EdgeSegment* segments);
int PieceSegments(const Piece& piece, int scale, bool noFlipAnimation, EdgeSegment segments[4],
                  PixelPoint points[4]);
int BuildOutline(const Figure& figure, int scale, bool noFlipAnimation, OutlineEntry entries[OUTLINE_CAPACITY]);

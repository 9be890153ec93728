// Edge segments of piece polygons and their reduction. Every comparison
// allows 4 pixels, which absorbs the rounding of PiecePolygon: two pieces
// that lie edge to edge in units may differ by a pixel or two on screen.
#include "outline/segments.h"

#include <cstdlib>

// Differences and sums in 64 bits: the segments come from clamped polygons,
// but the functions are public and must not overflow on any int.
static int64_t Distance(int a, int b) { return std::llabs((int64_t)a - (int64_t)b); }

EdgeSegment MakeSegment(int x1, int y1, int x2, int y2) {
    if (Distance(x1, x2) <= 4) {
        // A tie in y puts the second point first.
        if (y1 < y2) return EdgeSegment{x1, y1, x2, y2, Vertical};
        return EdgeSegment{x2, y2, x1, y1, Vertical};
    }
    int32_t direction;
    if (Distance(y1, y2) <= 4) {
        direction = Horizontal;
    } else if ((x2 < x1 && y1 < y2) || (x1 < x2 && y2 < y1)) {
        direction = Rising;
    } else {
        direction = Falling;
    }
    if (x1 < x2) return EdgeSegment{x1, y1, x2, y2, direction};
    return EdgeSegment{x2, y2, x1, y1, direction};
}

bool NearPoints(int xa, int ya, int xb, int yb) { return Distance(xa, xb) <= 4 && Distance(ya, yb) <= 4; }

bool CollinearSegments(const EdgeSegment& a, const EdgeSegment& b) {
    if (a.direction != b.direction) return false;
    int64_t d;
    switch (a.direction) {
    case Horizontal: d = (int64_t)a.y1 - b.y1; break;
    case Vertical: d = (int64_t)a.x1 - b.x1; break;
    case Rising: d = ((int64_t)a.x1 + a.y1) - ((int64_t)b.x1 + b.y1); break;
    case Falling: d = ((int64_t)a.y1 - a.x1) - ((int64_t)b.y1 - b.x1); break;
    default: return false;
    }
    return std::llabs(d) < 5;
}

// Where a point lies along the common line of two collinear segments.
static int Position(const EdgeSegment& s, bool second) {
    if (s.direction == Vertical) return second ? s.y2 : s.y1;
    return second ? s.x2 : s.x1;
}

int MergeSegments(const EdgeSegment& a, const EdgeSegment& b, EdgeSegment out[2]) {
    if (!CollinearSegments(a, b)) return -1;
    bool aFirst = Position(a, false) < Position(b, false);
    // Copies, so that out may alias an input.
    const EdgeSegment s1 = aFirst ? a : b;
    const EdgeSegment s2 = aFirst ? b : a;
    // Touching end to end, or apart: nothing shared.
    if (!(Position(s2, false) < Position(s1, true))) return -1;
    bool starts = NearPoints(s1.x1, s1.y1, s2.x1, s2.y1);
    bool ends = NearPoints(s1.x2, s1.y2, s2.x2, s2.y2);
    if (starts && ends) return 0;
    if (starts) {
        out[0] = MakeSegment(s2.x2, s2.y2, s1.x2, s1.y2);
        return 1;
    }
    if (ends) {
        out[0] = MakeSegment(s1.x1, s1.y1, s2.x1, s2.y1);
        return 1;
    }
    out[0] = MakeSegment(s1.x1, s1.y1, s2.x1, s2.y1);
    out[1] = MakeSegment(s1.x2, s1.y2, s2.x2, s2.y2);
    return 2;
}

// Every merge shortens the segments or removes one, so real outlines settle
// within a few passes; the cap only guards against input built to wander.
static const int MAX_REDUCE_PASSES = 10000;

int ReduceSegments(OutlineEntry* entries, int count) {
    if (count <= 0) return 0;
    bool pending = true;
    for (int pass = 0; pending && pass < MAX_REDUCE_PASSES; pass++) {
        for (int i = 0; i < count; i++) {
            if (entries[i].state != Pending) continue;
            bool merged = false;
            for (int j = 0; j < count; j++) {
                if (j == i || entries[j].state != Pending) continue;
                EdgeSegment out[2];
                int result = MergeSegments(entries[i].segment, entries[j].segment, out);
                if (result == -1) continue;
                if (result == 0) {
                    entries[i].state = Removed;
                    entries[j].state = Removed;
                } else if (result == 1) {
                    entries[i].segment = out[0];
                    entries[j].state = Removed;
                } else {
                    entries[i].segment = out[0];
                    entries[j].segment = out[1];
                }
                merged = true;
                break;
            }
            if (!merged) entries[i].state = Settled;
        }
        pending = false;
        for (int i = 0; i < count; i++) {
            if (entries[i].state == Pending) pending = true;
        }
    }
    int kept = 0;
    for (int i = 0; i < count; i++) {
        // Past the pass cap a still pending entry is kept as it stands.
        if (entries[i].state == Settled || entries[i].state == Pending) entries[kept++].segment = entries[i].segment;
    }
    return kept;
}

int PieceSegments(const Piece& piece, int scale, bool noFlipAnimation, EdgeSegment segments[4],
                  PixelPoint points[4]) {
    int n = PiecePolygon(piece, scale, noFlipAnimation, points);
    PolygonSegments(points, n, segments);
    return n;
}

void PolygonSegments(const PixelPoint* points, int count, EdgeSegment* segments) {
    if (count < 2) return;
    for (int i = 0; i < count - 1; i++) {
        segments[i] = MakeSegment(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    }
    segments[count - 1] = MakeSegment(points[0].x, points[0].y, points[count - 1].x, points[count - 1].y);
}

int BuildOutline(const Figure& figure, int scale, bool noFlipAnimation, OutlineEntry entries[OUTLINE_CAPACITY]) {
    int count = 0;
    for (int i = 0; i < 7; i++) {
        EdgeSegment segments[4] = {};
        PixelPoint points[4];
        int n = PieceSegments(figure.pieces[i], scale, noFlipAnimation, segments, points);
        for (int k = 0; k < n && count < OUTLINE_CAPACITY; k++) {
            entries[count].segment = segments[k];
            entries[count].state = Pending;
            count++;
        }
    }
    return ReduceSegments(entries, count);
}

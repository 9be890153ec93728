// The solved test and drop snapping. Both rest on outlines only: the pieces
// cover the silhouette when the two boundaries cancel stretch by stretch, and
// a dropped piece snaps to the first corner or edge within 4 pixels.
#include "outline/solved.h"

#include <cstdint>

#include "core/game.h"

// Silhouette outline and player outline side by side; only IsSolved uses it.
static OutlineEntry workList[2 * OUTLINE_CAPACITY];

static int ClampCount(int count) {
    if (count < 0) return 0;
    if (count > OUTLINE_CAPACITY) return OUTLINE_CAPACITY;
    return count;
}

void BuildTargetOutline(int scale) {
    game.targetOutline.count = BuildOutline(game.target, scale, true, game.targetOutline.entries);
}

void BuildPlayerOutline(int scale) {
    game.playerOutline.count = BuildOutline(game.pieces, scale, false, game.playerOutline.entries);
}

bool IsSolved() {
    BuildPlayerOutline(PLAY_SCALE);
    int n = 0;
    int targetCount = ClampCount(game.targetOutline.count);
    for (int i = 0; i < targetCount; i++) workList[n++] = OutlineEntry{game.targetOutline.entries[i].segment, Pending};
    int playerCount = ClampCount(game.playerOutline.count);
    for (int i = 0; i < playerCount; i++) workList[n++] = OutlineEntry{game.playerOutline.entries[i].segment, Pending};
    return ReduceSegments(workList, n) == 0;
}

// Computed in 64 bits and clamped: the segments may come from any caller.
static int ClampOffset(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return (int)value;
}

void LineSnapOffset(const EdgeSegment& fixed, const EdgeSegment& moving, int* dx, int* dy) {
    int64_t fx = fixed.x1, fy = fixed.y1, mx = moving.x1, my = moving.y1;
    switch (fixed.direction) {
    case Horizontal: *dy = ClampOffset(fy - my); break;
    case Vertical: *dx = ClampOffset(fx - mx); break;
    // Diagonals move straight up or down onto the other line.
    case Rising: *dy = ClampOffset((fx + fy) - (mx + my)); break;
    case Falling: *dy = ClampOffset((fy - fx) - (my - mx)); break;
    default: break;
    }
}

void DropSnapOffset(int index, int* dx, int* dy) {
    *dx = 0;
    *dy = 0;
    if (index < 0 || index > 6) return;
    EdgeSegment edges[7][4];
    PixelPoint points[7][4];
    int count[7];
    count[index] = PieceSegments(game.pieces.pieces[index], PLAY_SCALE, false, edges[index], points[index]);
    const OutlineEntry* target = game.targetOutline.entries;
    int targetCount = ClampCount(game.targetOutline.count);

    // Corners to the silhouette.
    for (int v = 0; v < count[index]; v++) {
        const PixelPoint p = points[index][v];
        for (int t = 0; t < targetCount; t++) {
            const EdgeSegment& s = target[t].segment;
            if (NearPoints(p.x, p.y, s.x1, s.y1)) {
                *dx = s.x1 - p.x;
                *dy = s.y1 - p.y;
                return;
            }
            if (NearPoints(p.x, p.y, s.x2, s.y2)) {
                *dx = s.x2 - p.x;
                *dy = s.y2 - p.y;
                return;
            }
        }
    }
    // Edges to the silhouette. A hit ends the search even when the edge
    // already lies on the line and the offset is zero.
    for (int e = 0; e < count[index]; e++) {
        for (int t = 0; t < targetCount; t++) {
            EdgeSegment out[2];
            if (MergeSegments(edges[index][e], target[t].segment, out) != -1) {
                LineSnapOffset(target[t].segment, edges[index][e], dx, dy);
                return;
            }
        }
    }

    for (int k = 0; k < 7; k++) {
        if (k != index) count[k] = PieceSegments(game.pieces.pieces[k], PLAY_SCALE, false, edges[k], points[k]);
    }
    // Corners to other pieces' corners.
    for (int v = 0; v < count[index]; v++) {
        const PixelPoint p = points[index][v];
        for (int k = 0; k < 7; k++) {
            if (k == index) continue;
            for (int w = 0; w < count[k]; w++) {
                if (NearPoints(p.x, p.y, points[k][w].x, points[k][w].y)) {
                    *dx = points[k][w].x - p.x;
                    *dy = points[k][w].y - p.y;
                    return;
                }
            }
        }
    }
    // Edges to other pieces' edges.
    for (int e = 0; e < count[index]; e++) {
        for (int k = 0; k < 7; k++) {
            if (k == index) continue;
            for (int f = 0; f < count[k]; f++) {
                EdgeSegment out[2];
                if (MergeSegments(edges[index][e], edges[k][f], out) != -1) {
                    LineSnapOffset(edges[k][f], edges[index][e], dx, dy);
                    return;
                }
            }
        }
    }
}

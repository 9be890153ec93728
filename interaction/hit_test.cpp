// Picking the piece under the stylus and the stacking order. A corner within
// reach turns the piece; a point inside moves it. "Inside" is decided by
// whether a probe from the piece's centre to the stylus touches an edge, so
// a thin band along every edge counts as outside.
#include "interaction/hit_test.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/game.h"

void PieceDown(Window* window, int x, int y, int scale) {
    game.hintVisible = false;
    int results[7];
    int vertices[7];
    for (int i = 0; i < 7; i++) {
        vertices[i] = -1;
        results[i] = PieceHitTest(x, y, game.pieces.pieces[i], scale, &vertices[i]);
    }
    game.selected = TopmostHit(results);
    // A miss requests no repaint: a hint on screen stays until the next one.
    if (game.selected == -1) return;
    game.lastX = x;
    game.lastY = y;
    game.dragMode = results[game.selected] == Move ? Move : Rotate;
    if (results[game.selected] == Rotate) game.grabbedVertex = vertices[game.selected];
    RaisePiece(game.selected);
    InvalidateWindow(window, nullptr, false);
}

int PieceHitTest(int x, int y, const Piece& piece, int scale, int* grabbedVertex) {
    PixelPoint polygon[4];
    int count = PiecePolygon(piece, scale, false, polygon);
    if (count == 0) return 0;  // corrupt kind: nothing to pick up
    for (int v = 0; v < count; v++) {
        if (PointDistance(x, y, polygon[v].x, polygon[v].y) <= GRAB_RADIUS - 1) {
            if (grabbedVertex) *grabbedVertex = v;
            return Rotate;
        }
    }
    PixelPoint centre = PieceCentrePixel(piece, scale);
    int cx = centre.x, cy = centre.y;
    return PointInPiece(polygon, count, cx, cy, x, y) ? Move : 0;
}

int PointDistance(int x1, int y1, int x2, int y2) {
    double dx = (double)x1 - (double)x2;
    double dy = (double)y1 - (double)y2;
    double d = std::sqrt(dx * dx + dy * dy);
    // Two ints far apart are more than INT_MAX apart.
    if (d >= (double)INT_MAX) return INT_MAX;
    return (int)d;
}

bool PointInPiece(const PixelPoint* polygon, int count, int cx, int cy, int x, int y) {
    for (int i = 0; i < count; i++) {
        const PixelPoint& a = polygon[i];
        const PixelPoint& b = polygon[(i + 1) % count];
        if (SegmentsTouch(cx, cy, x, y, a.x, a.y, b.x, b.y)) return false;
    }
    return true;
}

// A pixel run, described so that any of its points can be computed directly:
// point i lies i steps along the major axis from the start, and its minor
// coordinate is the start's plus or minus i * slope, truncated toward zero.
// RasteriseSegment and SegmentsTouch both go through RunPoint, so the runs
// they see are the same to the last bit.
struct RunShape {
    int64_t x1, y1;
    int64_t length;  // last index; the run has length + 1 points
    bool stepX;  // x is the major axis
    int64_t majorStep;  // +1 or -1 (+1 for a single point)
    bool minorUp;  // minor coordinate grows
    double slope;
};

static RunShape MakeRun(int x1, int y1, int x2, int y2) {
    RunShape run;
    int64_t dx = (int64_t)x2 - x1;
    int64_t dy = (int64_t)y2 - y1;
    int64_t adx = dx < 0 ? -dx : dx;
    int64_t ady = dy < 0 ? -dy : dy;
    run.x1 = x1;
    run.y1 = y1;
    run.stepX = adx >= ady;
    run.length = run.stepX ? adx : ady;
    if (run.stepX) {
        run.majorStep = dx < 0 ? -1 : 1;
        run.minorUp = dy > 0;
        run.slope = adx == 0 ? 0.0 : std::fabs((double)dy / (double)dx);
    } else {
        run.majorStep = dy < 0 ? -1 : 1;
        run.minorUp = dx > 0;
        run.slope = std::fabs((double)dx / (double)dy);
    }
    return run;
}

static int64_t MinorCoordinate(int64_t start, int64_t i, double slope, bool up) {
    double value = up ? (double)start + (double)i * slope : (double)start - (double)i * slope;
    return (int64_t)value;  // toward zero; stays within a pixel of the segment's ints
}

static void RunPoint(const RunShape& run, int64_t i, int64_t* x, int64_t* y) {
    if (run.stepX) {
        *x = run.x1 + i * run.majorStep;
        *y = MinorCoordinate(run.y1, i, run.slope, run.minorUp);
    } else {
        *y = run.y1 + i * run.majorStep;
        *x = MinorCoordinate(run.x1, i, run.slope, run.minorUp);
    }
}

int RasteriseSegment(int x1, int y1, int x2, int y2, PixelPoint* run) {
    RunShape shape = MakeRun(x1, y1, x2, y2);
    for (int64_t i = 0; i <= shape.length; i++) {
        int64_t px, py;
        RunPoint(shape, i, &px, &py);
        run[i] = PixelPoint{(int)px, (int)py};
    }
    return (int)(shape.length + 1);
}

// Whether some point of run a lies within one pixel, on both axes, of some
// point of run b. The result is that of comparing every pair, found without
// comparing every pair: b has exactly one point per step of its major axis,
// so for each point of a only the (at most three) points of b whose major
// coordinate is within one need looking at. The shorter run is walked.
static bool RunsTouch(const RunShape& a, const RunShape& b) {
    for (int64_t i = 0; i <= a.length; i++) {
        int64_t px, py;
        RunPoint(a, i, &px, &py);
        int64_t major = b.stepX ? px : py;
        int64_t start = b.stepX ? b.x1 : b.y1;
        for (int64_t m = major - 1; m <= major + 1; m++) {
            int64_t j = (m - start) * b.majorStep;
            if (j < 0 || j > b.length) continue;
            int64_t qx, qy;
            RunPoint(b, j, &qx, &qy);
            if (std::llabs(px - qx) <= 1 && std::llabs(py - qy) <= 1) return true;
        }
    }
    return false;
}

bool SegmentsTouch(int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2, int by2) {
    // Quick rejection on the endpoints' boxes. A run stays within one pixel
    // of its endpoints' box (the truncated minor coordinate may round past an
    // end by one), so boxes more than 3 apart cannot hold touching points.
    int64_t aMinX = ax1 < ax2 ? ax1 : ax2, aMaxX = ax1 < ax2 ? ax2 : ax1;
    int64_t aMinY = ay1 < ay2 ? ay1 : ay2, aMaxY = ay1 < ay2 ? ay2 : ay1;
    int64_t bMinX = bx1 < bx2 ? bx1 : bx2, bMaxX = bx1 < bx2 ? bx2 : bx1;
    int64_t bMinY = by1 < by2 ? by1 : by2, bMaxY = by1 < by2 ? by2 : by1;
    if (bMinX - aMaxX > 3 || aMinX - bMaxX > 3 || bMinY - aMaxY > 3 || aMinY - bMaxY > 3) return false;
    RunShape a = MakeRun(ax1, ay1, ax2, ay2);
    RunShape b = MakeRun(bx1, by1, bx2, by2);
    return a.length <= b.length ? RunsTouch(a, b) : RunsTouch(b, a);
}

int TopmostHit(const int results[7]) {
    for (int position = 6; position >= 0; position--) {
        int index = game.stackOrder[position];
        if (index >= 0 && index < 7 && results[index] != 0) return index;
    }
    return -1;
}

void RaisePiece(int index) {
    int k = 0;
    while (k < 7 && game.stackOrder[k] != index) k++;
    if (k == 7) return;  // not a piece of the order
    for (int i = k; i < 6; i++) game.stackOrder[i] = game.stackOrder[i + 1];
    game.stackOrder[6] = index;
}

// The figure library: every figure must be a sound arrangement of the seven
// pieces that the game itself calls solved when it is covered, or the player
// gets a silhouette that cannot be finished. Each check is also run on a
// figure built to break it, so a check that passes everything is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/figure_data.h"
#include "core/game.h"
#include "outline/solved.h"
#include "platform/window.h"
#include "render/piece_painter.h"
#include "tools/figure_names.h"

namespace {

// The play field above the menu bar, and a cell of the Choose Figure sheet.
constexpr int FIELD_WIDTH = SCREEN_WIDTH;
constexpr int FIELD_HEIGHT = SCREEN_HEIGHT - TOP_BAR_HEIGHT - MENU_BAR_HEIGHT;
constexpr int THUMB_CELL = 40;

// ---------------------------------------------------------------------------
// Exact geometry. With every piece at a multiple of 45 degrees, the corners
// of our figures, measured from one corner of the figure, are (p + q*sqrt2)/4
// with integers p and q (the authoring tool keeps them there); comparisons
// are then decided in integers.

struct Exact {
    int64_t p, q;  // (p + q * sqrt(2)) / 4
};
Exact operator+(Exact a, Exact b) { return {a.p + b.p, a.q + b.q}; }
Exact operator-(Exact a, Exact b) { return {a.p - b.p, a.q - b.q}; }

int Sign(Exact v) {
    if (v.p >= 0 && v.q >= 0) return v.p == 0 && v.q == 0 ? 0 : 1;
    if (v.p <= 0 && v.q <= 0) return -1;
    // Opposite signs: whichever of p*p and 2*q*q is larger wins.
    int64_t pp = v.p * v.p, qq = 2 * v.q * v.q;
    if (v.p > 0) return pp > qq ? 1 : -1;
    return pp > qq ? -1 : 1;
}
int Compare(Exact a, Exact b) { return Sign(a - b); }

struct ExactPoint {
    Exact x, y;
};
struct ExactPiece {
    int count;
    ExactPoint corners[4];
};
typedef std::vector<ExactPiece> ExactFigure;

struct Point {
    long double x, y;
};

// The corners in units, from the true shapes (not the game's rounded table)
// and exact quarter turns.
std::vector<Point> TrueCorners(const Piece& piece) {
    const long double r = std::sqrt(2.0L), h = r / 2;
    static std::vector<Point> shapes[5];
    if (shapes[0].empty()) {
        shapes[LargeTriangle] = {{0, 0}, {2, 0}, {0, 2}};
        shapes[MediumTriangle] = {{0, 0}, {r, 0}, {0, r}};
        shapes[Square] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        shapes[Parallelogram] = {{0, h}, {h, 0}, {h, 2 * h}, {0, 3 * h}};
        shapes[SmallTriangle] = {{0, 0}, {1, 0}, {0, 1}};
    }
    const std::vector<Point>& shape = shapes[piece.kind];
    Point centre{0, 0};
    for (Point v : shape) {
        centre.x += v.x / shape.size();
        centre.y += v.y / shape.size();
    }
    static const long double sines[8] = {0, h, 1, h, 0, -h, -1, -h};
    int step = ((piece.angle / 8192) % 8 + 8) % 8;
    long double s = sines[step], c = sines[(step + 2) % 8];
    std::vector<Point> corners;
    for (Point v : shape) {
        long double dx = v.x - centre.x, dy = v.y - centre.y;
        if (piece.flipped) dx = -dx;
        corners.push_back({piece.x + dx * c + dy * s, piece.y + dy * c - dx * s});
    }
    return corners;
}

// The (p, q) within `tolerance` of 4 * value, if there is one with a small q.
bool NearestExact(long double value, long double tolerance, Exact* out) {
    const long double r = std::sqrt(2.0L);
    for (int q = -128; q <= 128; q++) {
        long double rest = 4 * value - q * r;
        long double p = std::round(rest);
        if (std::fabs(rest - p) <= 4 * tolerance) {
            *out = {(int64_t)p, q};
            return true;
        }
    }
    return false;
}

// Our figures are computed exactly and stored to the last bit of a double.
constexpr long double EXACT_TOLERANCE = 1e-9L;

// False when some corner is off the lattice: the figure was not built from
// exact corners (or was damaged).
bool MakeExact(const Figure& figure, ExactFigure* out) {
    out->clear();
    Point origin = TrueCorners(figure.pieces[0])[0];
    for (const Piece& piece : figure.pieces) {
        ExactPiece exact{};
        std::vector<Point> corners = TrueCorners(piece);
        exact.count = (int)corners.size();
        for (int i = 0; i < exact.count; i++) {
            if (!NearestExact(corners[i].x - origin.x, EXACT_TOLERANCE, &exact.corners[i].x) ||
                !NearestExact(corners[i].y - origin.y, EXACT_TOLERANCE, &exact.corners[i].y))
                return false;
        }
        out->push_back(exact);
    }
    return true;
}

// With all edges at multiples of 45 degrees, two convex pieces are apart
// exactly when one of the axes x, y, x + y, x - y separates them.
Exact Project(const ExactPoint& p, int axis) {
    switch (axis) {
    case 0: return p.x;
    case 1: return p.y;
    case 2: return p.x + p.y;
    default: return p.x - p.y;
    }
}

bool ExactOverlap(const ExactPiece& a, const ExactPiece& b) {
    for (int axis = 0; axis < 4; axis++) {
        Exact minA = Project(a.corners[0], axis), maxA = minA, minB = Project(b.corners[0], axis), maxB = minB;
        for (int i = 1; i < a.count; i++) {
            Exact v = Project(a.corners[i], axis);
            if (Compare(v, minA) < 0) minA = v;
            if (Compare(v, maxA) > 0) maxA = v;
        }
        for (int i = 1; i < b.count; i++) {
            Exact v = Project(b.corners[i], axis);
            if (Compare(v, minB) < 0) minB = v;
            if (Compare(v, maxB) > 0) maxB = v;
        }
        if (Compare(maxA, minB) <= 0 || Compare(maxB, minA) <= 0) return false;
    }
    return true;
}

// Pieces that do not overlap touch, along an edge or at a corner, when no
// axis leaves a gap between them.
bool ExactTouch(const ExactPiece& a, const ExactPiece& b) {
    for (int axis = 0; axis < 4; axis++) {
        Exact minA = Project(a.corners[0], axis), maxA = minA, minB = Project(b.corners[0], axis), maxB = minB;
        for (int i = 1; i < a.count; i++) {
            Exact v = Project(a.corners[i], axis);
            if (Compare(v, minA) < 0) minA = v;
            if (Compare(v, maxA) > 0) maxA = v;
        }
        for (int i = 1; i < b.count; i++) {
            Exact v = Project(b.corners[i], axis);
            if (Compare(v, minB) < 0) minB = v;
            if (Compare(v, maxB) > 0) maxB = v;
        }
        if (Compare(maxA, minB) < 0 || Compare(maxB, minA) < 0) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The checks. Each gives "" for a sound figure, else what is wrong.

std::string CheckPieces(const Figure& figure) {
    int kinds[5] = {0, 0, 0, 0, 0};
    for (const Piece& piece : figure.pieces) {
        if (piece.kind < 0 || piece.kind > 4) return "a piece of kind " + std::to_string(piece.kind);
        kinds[piece.kind]++;
        if (piece.flipped != 0 && !(piece.flipped == 1 && piece.kind == Parallelogram))
            return "a flipped piece other than the parallelogram";
        for (uint8_t byte : piece.padding) {
            if (byte != 0) return "padding bytes are not zero";
        }
        if (piece.angle % 8192 != 0 || piece.angle < 0 || piece.angle > 65536)
            return "an angle of " + std::to_string(piece.angle);
        if (piece.x < 0.18 || piece.x > 7.40 || piece.y < 0.30 || piece.y > 7.65) return "a piece outside the stored range";
    }
    const int wanted[5] = {2, 1, 1, 1, 2};
    for (int k = 0; k < 5; k++) {
        if (kinds[k] != wanted[k]) return "wrong number of pieces of kind " + std::to_string(k);
    }
    return "";
}

std::string CheckExactLayout(const Figure& figure) {
    ExactFigure exact;
    if (!MakeExact(figure, &exact)) return "corners are not exact";
    for (int i = 0; i < 7; i++) {
        for (int j = i + 1; j < 7; j++) {
            if (ExactOverlap(exact[i], exact[j]))
                return "pieces " + std::to_string(i) + " and " + std::to_string(j) + " overlap";
        }
    }
    bool reached[7] = {true};
    for (int round = 0; round < 7; round++) {
        for (int i = 0; i < 7; i++) {
            for (int j = 0; j < 7 && reached[i]; j++) {
                if (!reached[j] && ExactTouch(exact[i], exact[j])) reached[j] = true;
            }
        }
    }
    for (int i = 0; i < 7; i++) {
        if (!reached[i]) return "piece " + std::to_string(i) + " does not touch the rest";
    }
    return "";
}

// The given figures were placed by hand to six decimals: their pieces slide
// along each other's edges by any amount, so they are off the lattice. They
// are checked in floating point, allowing for the rounding of the six
// decimals and nothing more.
constexpr long double GIVEN_TOLERANCE = 1.5e-6L;

// The widest gap between the two convex pieces over their edge normals:
// > 0 apart, < 0 overlapping by that much.
long double Separation(const std::vector<Point>& a, const std::vector<Point>& b) {
    long double best = -1e9L;
    for (const std::vector<Point>* poly : {&a, &b}) {
        size_t n = poly->size();
        for (size_t i = 0; i < n; i++) {
            Point p = (*poly)[i], q = (*poly)[(i + 1) % n];
            long double nx = p.y - q.y, ny = q.x - p.x, length = std::hypot(nx, ny);
            long double minA = 1e9L, maxA = -1e9L, minB = 1e9L, maxB = -1e9L;
            for (Point r : a) {
                minA = std::min(minA, (r.x * nx + r.y * ny) / length);
                maxA = std::max(maxA, (r.x * nx + r.y * ny) / length);
            }
            for (Point r : b) {
                minB = std::min(minB, (r.x * nx + r.y * ny) / length);
                maxB = std::max(maxB, (r.x * nx + r.y * ny) / length);
            }
            best = std::max(best, std::max(minB - maxA, minA - maxB));
        }
    }
    return best;
}

std::string CheckGivenLayout(const Figure& figure) {
    std::vector<Point> corners[7];
    for (int i = 0; i < 7; i++) corners[i] = TrueCorners(figure.pieces[i]);
    bool reached[7] = {true};
    for (int i = 0; i < 7; i++) {
        for (int j = i + 1; j < 7; j++) {
            if (Separation(corners[i], corners[j]) < -GIVEN_TOLERANCE)
                return "pieces " + std::to_string(i) + " and " + std::to_string(j) + " overlap";
        }
    }
    // Joined: touching within the tolerance, along an edge or at a corner
    // (the given first figure balances its square on the tip of a triangle).
    for (int round = 0; round < 7; round++) {
        for (int i = 0; i < 7; i++) {
            for (int j = 0; j < 7; j++) {
                if (reached[i] && !reached[j] && Separation(corners[i], corners[j]) <= GIVEN_TOLERANCE) reached[j] = true;
            }
        }
    }
    for (int i = 0; i < 7; i++) {
        if (!reached[i]) return "piece " + std::to_string(i) + " does not touch the rest";
    }
    return "";
}

// Every pixel the painter can touch lies within the corners' bounding box.
PixelRect PixelBounds(const Figure& figure, int scale) {
    PixelRect r = {1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (const Piece& piece : figure.pieces) {
        PixelPoint points[4];
        int count = PiecePolygon(piece, scale, true, points);
        for (int i = 0; i < count; i++) {
            r.left = std::min(r.left, points[i].x);
            r.top = std::min(r.top, points[i].y);
            r.right = std::max(r.right, points[i].x);
            r.bottom = std::max(r.bottom, points[i].y);
        }
    }
    return r;
}

std::string CheckFits(const Figure& figure) {
    PixelRect field = PixelBounds(FitFigure(figure, PLAY_SCALE, FIELD_WIDTH, FIELD_HEIGHT), PLAY_SCALE);
    if (field.left < 0 || field.top < 0 || field.right > FIELD_WIDTH - 1 || field.bottom > FIELD_HEIGHT - 1)
        return "leaves the play field";
    PixelRect thumb = PixelBounds(FitFigure(figure, THUMB_SCALE, THUMB_CELL, THUMB_CELL), THUMB_SCALE);
    if (thumb.left < 0 || thumb.top < 0 || thumb.right > THUMB_CELL - 1 || thumb.bottom > THUMB_CELL - 1)
        return "leaves its thumbnail cell";
    return "";
}

// Where two pieces meet along an edge the silhouette must show no seam: a
// line of background there would give the pieces away and look broken.
// Walks every shared stretch and looks at the pixel under it, at play size
// and in the thumbnail.
bool InsideOrOn(const std::vector<Point>& poly, Point p) {
    for (size_t i = 0; i < poly.size(); i++) {
        Point a = poly[i], b = poly[(i + 1) % poly.size()], c = poly[(i + 2) % poly.size()];
        long double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        long double inner = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (side * (inner > 0 ? 1 : -1) < -1e-6L * std::hypot(b.x - a.x, b.y - a.y)) return false;
    }
    return true;
}

std::string CheckNoSeams(const Figure& figure, int scale, int width, int height) {
    Figure fitted = FitFigure(figure, scale, width, height);
    Surface* surface = CreateMemorySurface();
    DrawObject* bitmap = CreateBitmap(width, height);
    SelectObject(surface, bitmap);
    FillSolidRect(surface, {0, 0, width, height}, MakeColour(255, 255, 255));
    PaintFigure(surface, fitted, scale, true);
    std::vector<Point> polys[7];
    for (int i = 0; i < 7; i++) {
        for (Point p : TrueCorners(fitted.pieces[i])) polys[i].push_back({p.x * scale, p.y * scale});
    }
    auto inUnion = [&](Point p) {
        for (const std::vector<Point>& poly : polys) {
            if (InsideOrOn(poly, p)) return true;
        }
        return false;
    };
    std::string problem;
    for (int i = 0; i < 7 && problem.empty(); i++) {
        const std::vector<Point>& poly = polys[i];
        for (size_t e = 0; e < poly.size() && problem.empty(); e++) {
            Point a = poly[e], b = poly[(e + 1) % poly.size()];
            long double length = std::hypot(b.x - a.x, b.y - a.y);
            Point t = {(b.x - a.x) / length, (b.y - a.y) / length};
            for (long double d = 2; d <= length - 2 && problem.empty(); d += 0.25L) {
                Point p = {a.x + t.x * d, a.y + t.y * d};
                // Off the edge's line on both sides, also a little along it.
                Point around[6];
                int n = 0;
                for (long double along : {-1.5L, 0.0L, 1.5L}) {
                    for (long double across : {-1.5L, 1.5L})
                        around[n++] = {p.x + along * t.x + across * t.y, p.y + along * t.y - across * t.x};
                }
                bool deep = true;
                for (Point q : around) deep = deep && inUnion(q);
                if (!deep) continue;  // an outer edge, or near a corner
                int x = (int)std::floor(p.x), y = (int)std::floor(p.y);
                if (GetPixel(surface, x, y) != ColourTable[5])
                    problem = "a seam at pixel " + std::to_string(x) + ", " + std::to_string(y) + " at scale " +
                              std::to_string(scale);
            }
        }
    }
    DeleteSurface(surface);
    DeleteObject(bitmap);
    return problem;
}

// The player's pieces (piece i has the kind of row i of the start layout)
// set on the silhouette's places; bit 0 of `swaps` exchanges the two large
// triangles' places, bit 1 the two small ones'.
Figure PiecesOnPlaces(const Figure& target, int swaps) {
    std::vector<int> places[5];
    for (int t = 0; t < 7; t++) places[target.pieces[t].kind].push_back(t);
    if (swaps & 1) std::reverse(places[LargeTriangle].begin(), places[LargeTriangle].end());
    if (swaps & 2) std::reverse(places[SmallTriangle].begin(), places[SmallTriangle].end());
    Figure pieces = StartLayout;
    size_t taken[5] = {0, 0, 0, 0, 0};
    for (Piece& piece : pieces.pieces) {
        if (taken[piece.kind] >= places[piece.kind].size()) return StartLayout;
        const Piece& place = target.pieces[places[piece.kind][taken[piece.kind]++]];
        piece.x = place.x;
        piece.y = place.y;
        piece.angle = place.angle;
        piece.flipped = place.flipped;
    }
    return pieces;
}

bool SolvedWith(const Figure& pieces) {
    game.pieces = pieces;
    return IsSolved();
}

// The game's own solved test, on the pixel outlines the player produces.
std::string CheckSolvedInGame(const Figure& figure) {
    ResetGame();
    game.target = FitFigure(figure, PLAY_SCALE, FIELD_WIDTH, FIELD_HEIGHT);
    BuildTargetOutline(PLAY_SCALE);
    for (int swaps = 0; swaps < 4; swaps++) {
        Figure placed = PiecesOnPlaces(game.target, swaps);
        if (!SolvedWith(placed)) return "not solved with the pieces on their places (swaps " + std::to_string(swaps) + ")";
        for (int i = 0; i < 7; i++) {
            const double step = 1.0 / PLAY_SCALE;
            const double shifts[4][2] = {{step, 0}, {-step, 0}, {0, step}, {0, -step}};
            for (const double* shift : shifts) {
                Figure moved = placed;
                moved.pieces[i].x += shift[0];
                moved.pieces[i].y += shift[1];
                if (!SolvedWith(moved)) {
                    static const char* const kinds[5] = {"a large triangle", "the medium triangle", "the square",
                                                         "the parallelogram", "a small triangle"};
                    return std::string("not solved with ") + kinds[moved.pieces[i].kind] + " one pixel off (" +
                           std::to_string((int)(shift[0] * PLAY_SCALE)) + ", " +
                           std::to_string((int)(shift[1] * PLAY_SCALE)) + ")";
                }
            }
        }
    }
    if (SolvedWith(StartLayout)) return "solved by the start layout";
    return "";
}

// The covered area sampled on a fine grid in each of the eight turns and
// their mirror images, moved to the origin: two figures with the same
// silhouette share a sample set whatever their pieces.
typedef std::vector<int32_t> SampleSet;

bool Inside(const std::vector<Point>& poly, long double x, long double y) {
    int sign = 0;
    for (size_t i = 0; i < poly.size(); i++) {
        Point a = poly[i], b = poly[(i + 1) % poly.size()];
        long double c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

std::vector<SampleSet> SilhouetteSamples(const Figure& figure) {
    constexpr int PER_UNIT = 16;
    const long double h = std::sqrt(2.0L) / 2;
    static const long double cosines[8] = {1, h, 0, -h, -1, -h, 0, h};
    std::vector<SampleSet> sets;
    for (int turn = 0; turn < 8; turn++) {
        long double c = cosines[turn], s = cosines[(turn + 6) % 8];
        for (int mirror : {1, -1}) {
            std::vector<Point> polys[7];
            long double minX = 1e9L, minY = 1e9L;
            for (int i = 0; i < 7; i++) {
                for (Point p : TrueCorners(figure.pieces[i])) {
                    Point q = {mirror * p.x * c - p.y * s, mirror * p.x * s + p.y * c};
                    polys[i].push_back(q);
                    minX = std::min(minX, q.x);
                    minY = std::min(minY, q.y);
                }
            }
            SampleSet samples;
            for (std::vector<Point>& poly : polys) {
                long double x0 = 1e9L, y0 = 1e9L, x1 = -1e9L, y1 = -1e9L;
                for (Point& p : poly) {
                    p.x -= minX;
                    p.y -= minY;
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
                // Off-centre sample points never fall on an edge.
                for (int i = (int)(x0 * PER_UNIT) - 1; i <= (int)(x1 * PER_UNIT) + 1; i++) {
                    for (int j = (int)(y0 * PER_UNIT) - 1; j <= (int)(y1 * PER_UNIT) + 1; j++) {
                        if (Inside(poly, (i + 0.37L) / PER_UNIT, (j + 0.61L) / PER_UNIT)) samples.push_back(i * 4096 + j);
                    }
                }
            }
            std::sort(samples.begin(), samples.end());
            sets.push_back(samples);
        }
    }
    return sets;
}

// Pairs of figures with the same silhouette, moved, turned or mirrored.
std::vector<std::pair<int, int>> Copies(const std::vector<const Figure*>& figures) {
    std::map<SampleSet, int> first;
    std::vector<std::pair<int, int>> copies;
    for (int i = 0; i < (int)figures.size(); i++) {
        std::vector<SampleSet> sets = SilhouetteSamples(*figures[i]);
        for (const SampleSet& set : sets) {
            auto found = first.find(set);
            if (found != first.end() && found->second != i) {
                copies.push_back({found->second, i});
                break;
            }
        }
        for (const SampleSet& set : sets) first.emplace(set, i);
    }
    return copies;
}

// ---------------------------------------------------------------------------

std::vector<LibraryFigure> Library() {
    static LibraryFigure all[4096];
    int count = ListLibraryFigures(all, 4096);
    return std::vector<LibraryFigure>(all, all + count);
}

std::string Label(const LibraryFigure& f) {
    return std::string(GroupTitle(f.group)) + " " + std::to_string(f.number) + " \"" + f.name + "\"";
}

// The first figure of the data is given with six decimals, as are the two
// fixed layouts.
bool IsGivenFigure(const Figure* figure) { return figure == &FigureData[0]; }

TEST(FigureLibrary, EveryFigureIsSound) {
    for (const LibraryFigure& f : Library()) {
        SCOPED_TRACE(Label(f));
        EXPECT_EQ(CheckPieces(*f.figure), "");
        EXPECT_EQ(IsGivenFigure(f.figure) ? CheckGivenLayout(*f.figure) : CheckExactLayout(*f.figure), "");
        EXPECT_EQ(CheckFits(*f.figure), "");
        EXPECT_EQ(CheckNoSeams(*f.figure, PLAY_SCALE, FIELD_WIDTH, FIELD_HEIGHT), "");
        EXPECT_EQ(CheckNoSeams(*f.figure, THUMB_SCALE, THUMB_CELL, THUMB_CELL), "");
    }
}

TEST(FigureLibrary, TheGameCallsEveryFigureSolvedWhenCovered) {
    for (const LibraryFigure& f : Library()) {
        SCOPED_TRACE(Label(f));
        EXPECT_EQ(CheckSolvedInGame(*f.figure), "");
    }
}

TEST(FigureLibrary, NoTwoFiguresShareASilhouette) {
    std::vector<LibraryFigure> library = Library();
    std::vector<const Figure*> figures;
    for (const LibraryFigure& f : library) figures.push_back(f.figure);
    for (auto [a, b] : Copies(figures)) ADD_FAILURE() << Label(library[b]) << " copies " << Label(library[a]);
}

// Only the given first Human figure is dropped by the filter; every other
// figure of the data is offered.
TEST(FigureLibrary, OnlyTheGivenHumanFigureIsDropped) {
    int index = 0, dropped = 0;
    for (int g = 0; g < 6; g++) {
        for (int i = 0; i < FigureGroupCounts[g]; i++, index++) {
            bool kept = true;
            for (const Piece& piece : FigureData[index].pieces) kept = kept && piece.angle % 8192 == 0;
            if (kept) continue;
            dropped++;
            EXPECT_EQ(g, 3) << FigureDataNames[index];
            EXPECT_EQ(i, 0) << FigureDataNames[index];
            EXPECT_EQ(CheckPieces(FigureData[index]).find("an angle"), 0u) << "only its angle may be off";
        }
    }
    EXPECT_EQ(dropped, 1);
}

TEST(FigureLibrary, EachGroupKeepsItsNumberOfFigures) {
    const int wanted[6] = {9, 62, 20, 18, 64, 121};
    int kept[6] = {0, 0, 0, 0, 0, 0};
    for (const LibraryFigure& f : Library()) kept[f.group]++;
    for (int g = 0; g < 6; g++) EXPECT_EQ(kept[g], wanted[g]) << GroupTitle(g);
}

TEST(FigureLibrary, CountsAndNamesCoverTheTable) {
    int sum = 0;
    const int names[6] = {309, 310, 311, 313, 312, 314};
    for (int g = 0; g < 6; g++) {
        sum += FigureGroupCounts[g];
        EXPECT_EQ(FigureGroupNameStrings[g], names[g]);
    }
    EXPECT_EQ(sum, FigureDataCount);
    for (int i = 0; i < FigureDataCount; i++) EXPECT_GT(strlen(FigureDataNames[i]), 0u) << i;
}

// ---------------------------------------------------------------------------
// Each check against a figure built to break it. The fixture is a 4 x 2
// rectangle of the seven pieces, stored as the authoring tool writes it.

Figure Rectangle() {
    return Figure{{{0, {0}, 2.1666666666666665, 3.6666666666666665, 0, LargeTriangle},
                   {0, {0}, 2.8333333333333335, 4.333333333333333, 32768, LargeTriangle},
                   {0, {0}, 4.5, 3.3333333333333335, 24576, MediumTriangle},
                   {0, {0}, 4.0, 4.0, 8192, Parallelogram},
                   {0, {0}, 5.166666666666667, 3.6666666666666665, 32768, SmallTriangle},
                   {0, {0}, 3.8333333333333335, 4.666666666666667, 16384, SmallTriangle},
                   {0, {0}, 5.0, 4.5, 0, Square}}};
}
constexpr int SQUARE = 6;

TEST(FigureChecks, ASoundFigurePassesThemAll) {
    Figure f = Rectangle();
    EXPECT_EQ(CheckPieces(f), "");
    EXPECT_EQ(CheckExactLayout(f), "");
    EXPECT_EQ(CheckGivenLayout(f), "");
    EXPECT_EQ(CheckFits(f), "");
    EXPECT_EQ(CheckSolvedInGame(f), "");
    // A piece hanging on a corner still holds on: the square moved out to
    // the right meets the small triangle above it at one point.
    Figure corner = Rectangle();
    corner.pieces[SQUARE].x += 1;
    EXPECT_EQ(CheckExactLayout(corner), "");
    EXPECT_EQ(CheckGivenLayout(corner), "");
    EXPECT_EQ(CheckSolvedInGame(corner), "");
}

TEST(FigureChecks, BrokenFiguresAreRefused) {
    struct Case {
        const char* what;
        void (*breakIt)(Figure& f);
        std::string (*check)(const Figure& f);
        const char* expected;  // start of the message
    };
    const Case cases[] = {
        {"a flipped small triangle", [](Figure& f) { f.pieces[4].flipped = 1; }, CheckPieces, "a flipped piece"},
        {"a third large triangle", [](Figure& f) { f.pieces[2].kind = LargeTriangle; }, CheckPieces, "wrong number"},
        {"an angle off 45 degrees", [](Figure& f) { f.pieces[0].angle = 2048; }, CheckPieces, "an angle"},
        {"an angle of -8192", [](Figure& f) { f.pieces[0].angle = -8192; }, CheckPieces, "an angle"},
        {"a piece out of the stored range", [](Figure& f) { f.pieces[0].x = 7.5; }, CheckPieces, "a piece outside"},
        {"a piece nudged off the lattice", [](Figure& f) { f.pieces[SQUARE].x += 1e-4; }, CheckExactLayout,
         "corners are not exact"},
        {"the square pushed into the parallelogram", [](Figure& f) { f.pieces[SQUARE].x -= 0.5; },
         CheckExactLayout, "pieces 3 and 6 overlap"},
        {"the square set apart", [](Figure& f) { f.pieces[SQUARE].x += 2; }, CheckExactLayout,
         "piece 6 does not touch"},
        {"the square half a unit off a corner", [](Figure& f) { f.pieces[SQUARE].x += 1.5; }, CheckExactLayout,
         "piece 6 does not touch"},
        {"the square pushed in, given figure", [](Figure& f) { f.pieces[SQUARE].x -= 2e-6; }, CheckGivenLayout,
         "pieces 3 and 6 overlap"},
        {"the square set apart, given figure",
         [](Figure& f) {
             f.pieces[SQUARE].x += 2e-6;
             f.pieces[SQUARE].y += 2e-6;
         },
         CheckGivenLayout, "piece 6 does not touch"},
        // 7.06 units fill the field; the thumbnail's 8 units are never the
        // tighter limit.
        {"too wide for the play field", [](Figure& f) { f.pieces[SQUARE].x += 3.5; }, CheckFits, "leaves the play field"},
        {"too tall for the play field", [](Figure& f) { f.pieces[SQUARE].y += 6.5; }, CheckFits, "leaves the play field"},
        {"the start layout itself", [](Figure& f) { f = StartLayout; }, CheckSolvedInGame, "solved by the start layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Figure f = Rectangle();
        c.breakIt(f);
        EXPECT_EQ(c.check(f).rfind(c.expected, 0), 0u) << c.check(f);
    }
}

// The rectangle turned a quarter turn about a point, and mirrored.
Figure Turned(const Figure& f) {
    Figure t = f;
    for (Piece& p : t.pieces) {
        double x = p.x;
        p.x = 4 + (p.y - 4);
        p.y = 4 - (x - 4);
        p.angle = (p.angle + 16384) % 65536;
    }
    return t;
}

Figure Mirrored(const Figure& f) {
    Figure m = f;
    for (Piece& p : m.pieces) {
        p.x = 8 - p.x;
        // A mirror turns every piece the other way. The parallelogram's
        // mirror image is its flipped self; a right triangle's is itself
        // turned a quarter turn back; the square's is itself.
        int angle = -p.angle;
        if (p.kind == Parallelogram) p.flipped ^= 1;
        if (p.kind == LargeTriangle || p.kind == MediumTriangle || p.kind == SmallTriangle) angle -= 16384;
        p.angle = (angle % 65536 + 65536) % 65536;
    }
    return m;
}

TEST(FigureChecks, CopiesAreFoundMovedTurnedOrMirrored) {
    Figure base = Rectangle();
    Figure moved = base;
    for (Piece& p : moved.pieces) p.x += 0.5;
    Figure other = base;  // the square at the other end: a new silhouette
    other.pieces[SQUARE].x -= 4;
    // The triangles' right angles lie elsewhere when mirrored; check the
    // mirror really is a figure of the same pieces first.
    ASSERT_EQ(CheckExactLayout(Mirrored(base)), "");
    ASSERT_EQ(CheckExactLayout(Turned(base)), "");
    struct Case {
        const char* what;
        Figure figure;
        bool copy;
    };
    const Case cases[] = {
        {"moved", moved, true},
        {"turned", Turned(base), true},
        {"mirrored", Mirrored(base), true},
        {"turned and mirrored", Mirrored(Turned(base)), true},
        {"another silhouette", other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Copies({&base, &c.figure}).size(), c.copy ? 1u : 0u);
    }
}

// The given figures keep their six decimals exactly as they were given.
struct Row {
    int32_t kind;
    uint8_t flipped;
    double x, y;
    int32_t angle;
};

void ExpectRows(const Figure& figure, const Row (&rows)[7]) {
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        const Piece& piece = figure.pieces[i];
        EXPECT_EQ(piece.kind, rows[i].kind);
        EXPECT_EQ(piece.flipped, rows[i].flipped);
        EXPECT_EQ(piece.x, rows[i].x);
        EXPECT_EQ(piece.y, rows[i].y);
        EXPECT_EQ(piece.angle, rows[i].angle);
    }
}

TEST(FigureData, GivenFiguresAreStoredAsGiven) {
    const Row freeOne[7] = {
        {MediumTriangle, 0, 2.117389, 5.53758, 16384}, {LargeTriangle, 0, 2.393531, 4.675651, 49152},
        {LargeTriangle, 0, 2.393531, 3.342318, 32768}, {Square, 0, 2.998661, 1.508985, 0},
        {SmallTriangle, 0, 3.007188, 0.773283, 57344}, {Parallelogram, 1, 1.430804, 2.931271, 49152},
        {SmallTriangle, 0, 2.07218, 6.675651, 32768}};
    const Row humanOne[7] = {
        {LargeTriangle, 0, 3.172414, 4.022989, 49152}, {Parallelogram, 0, 3.33908, 5.356322, 8192},
        {MediumTriangle, 0, 1.896271, 3.884917, 16384}, {SmallTriangle, 0, 1.505747, 2.689655, 49152},
        {LargeTriangle, 0, 4.505747, 3.689655, 16384}, {SmallTriangle, 0, 3.850575, 6.701149, 16384},
        {Square, 0, 5.139818, 2.676274, 2048}};
    const Row start[7] = {
        {SmallTriangle, 0, 6.04, 1.54, 8192}, {SmallTriangle, 0, 6.77, 2.27, 8192},
        {LargeTriangle, 0, 5.56, 0.54, 24576}, {LargeTriangle, 0, 6.33, 7.15, 32768},
        {MediumTriangle, 0, 0.53, 0.53, 0}, {Square, 0, 0.56, 7.33, 0},
        {Parallelogram, 0, 6.64, 1.17, 32768}};
    const Row demo[7] = {
        {SmallTriangle, 0, 4.128235, 3.216471, 24576}, {SmallTriangle, 0, 2.947059, 4.387059, 40960},
        {LargeTriangle, 0, 4.354118, 4.422353, 8192}, {LargeTriangle, 0, 3.418235, 5.355882, 57344},
        {MediumTriangle, 0, 2.471176, 3.441765, 0}, {Square, 0, 3.412941, 3.682941, 8192},
        {Parallelogram, 0, 2.345882, 4.758235, 32768}};
    {
        SCOPED_TRACE("Free 1");
        ExpectRows(FigureData[0], freeOne);
    }
    {
        SCOPED_TRACE("first Human figure");
        int human = FigureGroupCounts[0] + FigureGroupCounts[1] + FigureGroupCounts[2];
        ASSERT_GE(FigureGroupCounts[3], 2);
        ExpectRows(FigureData[human], humanOne);
    }
    {
        SCOPED_TRACE("StartLayout");
        ExpectRows(StartLayout, start);
    }
    {
        SCOPED_TRACE("DemoFigure");
        ExpectRows(DemoFigure, demo);
    }
}

// The title animation moves piece i of the start layout onto piece i of the
// demo figure in steps of 4096; other angles would never arrive.
TEST(FigureData, DemoFigureMatchesTheStartLayoutPieceByPiece) {
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(DemoFigure.pieces[i].kind, StartLayout.pieces[i].kind) << i;
        EXPECT_EQ((DemoFigure.pieces[i].angle - StartLayout.pieces[i].angle) % 4096, 0) << i;
    }
    EXPECT_EQ(CheckPieces(StartLayout), "");
    EXPECT_EQ(CheckPieces(DemoFigure), "");
    // The demo square was placed by pixels: its pieces overlap by up to 0.4
    // pixels, which nobody sees; the start layout's pieces lie apart.
    for (int i = 0; i < 7; i++) {
        for (int j = i + 1; j < 7; j++) {
            EXPECT_GT(Separation(TrueCorners(StartLayout.pieces[i]), TrueCorners(StartLayout.pieces[j])), 0) << i << j;
            EXPECT_GT(Separation(TrueCorners(DemoFigure.pieces[i]), TrueCorners(DemoFigure.pieces[j])),
                      -0.5L / PLAY_SCALE) << i << j;
        }
    }
}

}  // namespace

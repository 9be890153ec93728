// The static figure data: every figure must be a sound arrangement of the
// seven pieces, or the player gets a silhouette that cannot be covered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "core/figure_data.h"
#include "outline/segments.h"

namespace {

const char* const GroupNames[6] = {"Free", "Alpha", "Digit", "Human", "Animal", "Other shape"};

struct NamedFigure {
    std::string name;  // "Human 1" and so on, for the failure messages
    const Figure* figure;
    bool kept;  // all angles at multiples of 45 degrees
    // Our figures are computed exactly; the given demo figure was placed by
    // pixels and its pieces overlap by up to 0.4 pixels, which nobody sees.
    double overlapTolerance = 1e-3;
};

bool AllAnglesSnapped(const Figure& figure) {
    for (const Piece& piece : figure.pieces) {
        if (piece.angle % 8192 != 0) return false;
    }
    return true;
}

std::vector<NamedFigure> LibraryFigures() {
    std::vector<NamedFigure> all;
    int index = 0;
    for (int g = 0; g < 6; g++) {
        for (int i = 0; i < FigureGroupCounts[g] && index < FigureDataCount; i++, index++) {
            all.push_back({std::string(GroupNames[g]) + " " + std::to_string(i + 1), &FigureData[index],
                           AllAnglesSnapped(FigureData[index])});
        }
    }
    return all;
}

// The library plus the two fixed figures, which must be just as sound.
std::vector<NamedFigure> AllFigures() {
    std::vector<NamedFigure> all = LibraryFigures();
    all.push_back({"StartLayout", &StartLayout, true});
    all.push_back({"DemoFigure", &DemoFigure, true, 0.5 / PLAY_SCALE});
    return all;
}

struct Point {
    double x, y;
};

// The piece's corners in units, in exact trigonometry: independent of the
// game's pixel rounding.
std::vector<Point> Corners(const Piece& piece) {
    const ShapeEntry& shape = ShapeTable[piece.kind];
    double turn = piece.angle * (2.0 * std::numbers::pi / 65536.0);
    double s = std::sin(turn), c = std::cos(turn);
    std::vector<Point> corners;
    for (int v = 0; v < shape.vertexCount; v++) {
        double dx = shape.vertices[v][0] - shape.centreX;
        double dy = shape.vertices[v][1] - shape.centreY;
        if (piece.flipped) dx = -dx;
        corners.push_back({piece.x + dx * c + dy * s, piece.y + dy * c - dx * s});
    }
    return corners;
}

// Separating axes over the edge normals of both convex pieces; pieces that
// merely touch (within the tolerance) do not overlap.
bool Overlap(const std::vector<Point>& a, const std::vector<Point>& b, double tolerance) {
    for (const std::vector<Point>* poly : {&a, &b}) {
        size_t n = poly->size();
        for (size_t i = 0; i < n; i++) {
            Point p = (*poly)[i], q = (*poly)[(i + 1) % n];
            double nx = p.y - q.y, ny = q.x - p.x;
            double length = std::hypot(nx, ny);
            nx /= length;
            ny /= length;
            double minA = 1e9, maxA = -1e9, minB = 1e9, maxB = -1e9;
            for (Point r : a) {
                minA = std::fmin(minA, r.x * nx + r.y * ny);
                maxA = std::fmax(maxA, r.x * nx + r.y * ny);
            }
            for (Point r : b) {
                minB = std::fmin(minB, r.x * nx + r.y * ny);
                maxB = std::fmax(maxB, r.x * nx + r.y * ny);
            }
            if (maxA <= minB + tolerance || maxB <= minA + tolerance) return false;
        }
    }
    return true;
}

TEST(FigureData, CountsCoverTheTableAndEveryGroupKeepsAFigure) {
    int sum = 0;
    for (int g = 0; g < 6; g++) sum += FigureGroupCounts[g];
    EXPECT_EQ(sum, FigureDataCount);
    const int names[6] = {309, 310, 311, 313, 312, 314};
    int index = 0;
    for (int g = 0; g < 6; g++) {
        EXPECT_EQ(FigureGroupNameStrings[g], names[g]);
        int kept = 0;
        for (int i = 0; i < FigureGroupCounts[g]; i++, index++) kept += AllAnglesSnapped(FigureData[index]);
        EXPECT_GE(kept, 1) << GroupNames[g] << " would be empty after the filter";
    }
}

TEST(FigureData, EveryFigureHoldsTheSevenPiecesInRange) {
    for (const NamedFigure& f : AllFigures()) {
        SCOPED_TRACE(f.name);
        int kinds[5] = {0, 0, 0, 0, 0};
        for (const Piece& piece : f.figure->pieces) {
            ASSERT_GE(piece.kind, 0);
            ASSERT_LE(piece.kind, 4);
            kinds[piece.kind]++;
            EXPECT_TRUE(piece.flipped == 0 || (piece.flipped == 1 && piece.kind == Parallelogram));
            const uint8_t zero[7] = {0, 0, 0, 0, 0, 0, 0};
            EXPECT_EQ(std::memcmp(piece.padding, zero, 7), 0);
            EXPECT_EQ(piece.angle % 2048, 0);
            EXPECT_GE(piece.angle, 0);
            EXPECT_LE(piece.angle, 65536);
            EXPECT_GE(piece.x, 0.18);
            EXPECT_LE(piece.x, 7.40);
            EXPECT_GE(piece.y, 0.30);
            EXPECT_LE(piece.y, 7.65);
        }
        EXPECT_EQ(kinds[LargeTriangle], 2);
        EXPECT_EQ(kinds[MediumTriangle], 1);
        EXPECT_EQ(kinds[Square], 1);
        EXPECT_EQ(kinds[Parallelogram], 1);
        EXPECT_EQ(kinds[SmallTriangle], 2);
    }
}

TEST(FigureData, KeptFiguresFitThePlayFieldWithoutOverlaps) {
    for (const NamedFigure& f : AllFigures()) {
        if (!f.kept) continue;
        SCOPED_TRACE(f.name);
        std::vector<Point> corners[7];
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (int i = 0; i < 7; i++) {
            corners[i] = Corners(f.figure->pieces[i]);
            for (Point p : corners[i]) {
                left = std::fmin(left, p.x);
                right = std::fmax(right, p.x);
                top = std::fmin(top, p.y);
                bottom = std::fmax(bottom, p.y);
            }
        }
        for (int i = 0; i < 7; i++) {
            for (int j = i + 1; j < 7; j++) EXPECT_FALSE(Overlap(corners[i], corners[j], f.overlapTolerance)) << i << " and " << j;
        }
        // The play field is 240 x 268 pixels at 34 a unit.
        EXPECT_LE((right - left) * PLAY_SCALE, 240.0);
        EXPECT_LE((bottom - top) * PLAY_SCALE, 268.0);
    }
}

// The solved test joins the player's outline with the figure's: a figure
// whose own outline does not cancel against itself could never be solved.
TEST(FigureData, OutlineOfAFigureAndItsCopyCancels) {
    for (const NamedFigure& f : AllFigures()) {
        if (!f.kept) continue;
        SCOPED_TRACE(f.name);
        Figure fitted = FitFigure(*f.figure, PLAY_SCALE, 240, 268);
        OutlineEntry entries[2 * OUTLINE_CAPACITY];
        int count = BuildOutline(fitted, PLAY_SCALE, true, entries);
        ASSERT_GE(count, 3);
        ASSERT_LE(count, OUTLINE_CAPACITY);
        int copyCount = BuildOutline(fitted, PLAY_SCALE, true, entries + count);
        ASSERT_EQ(copyCount, count);
        for (int i = 0; i < 2 * count; i++) entries[i].state = Pending;
        EXPECT_EQ(ReduceSegments(entries, 2 * count), 0);
    }
}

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
    ASSERT_GE(FigureGroupCounts[0], 1);
    {
        SCOPED_TRACE("Free 1");
        ExpectRows(FigureData[0], freeOne);
    }
    {
        SCOPED_TRACE("first Human figure");
        int human = FigureGroupCounts[0] + FigureGroupCounts[1] + FigureGroupCounts[2];
        ASSERT_GE(FigureGroupCounts[3], 2);
        ExpectRows(FigureData[human], humanOne);
        EXPECT_FALSE(AllAnglesSnapped(FigureData[human]));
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
}

}  // namespace

// Piece polygons, angles and fitting: the pixel results every other part of
// the game relies on.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/figure_data.h"
#include "core/game.h"
#include "tests/piece_fixture.h"
#include "core/geometry.h"

namespace {

const double H = 0.7071068;


std::vector<PixelPoint> Polygon(const Piece& piece, int scale = PLAY_SCALE, bool noFlipAnimation = false) {
    PixelPoint points[4];
    int count = PiecePolygon(piece, scale, noFlipAnimation, points);
    return std::vector<PixelPoint>(points, points + count);
}

std::string Describe(const std::vector<PixelPoint>& points) {
    std::string s;
    char text[40];
    for (const PixelPoint& p : points) {
        snprintf(text, sizeof text, "(%d,%d)", p.x, p.y);
        s += text;
    }
    return s;
}

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGame(); }
    void TearDown() override { ResetGame(); }
};

TEST_F(GeometryTest, PiecePolygonCases) {
    struct Case {
        Piece piece;
        std::vector<PixelPoint> expected;
    };
    const Case cases[] = {
        {MakePiece(Square, 0.5, 0.5, 0), {{0, 0}, {34, 0}, {34, 34}, {0, 34}}},
        {MakePiece(SmallTriangle, 1, 1, 0), {{23, 23}, {57, 23}, {23, 57}}},
        // A quarter turn counter-clockwise: the vertex right of the centre goes above it.
        {MakePiece(SmallTriangle, 1, 1, 16384), {{23, 45}, {23, 11}, {57, 45}}},
        {MakePiece(Parallelogram, 1, 2, 0), {{22, 56}, {46, 32}, {46, 80}, {22, 104}}},
        {MakePiece(Parallelogram, 1, 2, 0, true), {{46, 56}, {22, 32}, {22, 80}, {46, 104}}},
        // Angles are not normalised by the caller: a whole turn more is the same polygon.
        {MakePiece(SmallTriangle, 1, 1, 16384 + 65536 * 3), {{23, 45}, {23, 11}, {57, 45}}},
        {MakePiece(SmallTriangle, 1, 1, 16384 - 65536 * 5), {{23, 45}, {23, 11}, {57, 45}}},
        // Within 999 units of a quarter turn the piece is drawn square-on.
        {MakePiece(SmallTriangle, 1, 1, 16384 + 999), {{23, 45}, {23, 11}, {57, 45}}},
        // Left of the origin the +0.5 and truncation toward zero give 0 for -1.5 < v < 0.5.
        {MakePiece(Square, 0.5 - 1.0 / 34, 0.5, 0), {{0, 0}, {33, 0}, {33, 34}, {0, 34}}},
    };
    for (const Case& c : cases) {
        std::vector<PixelPoint> got = Polygon(c.piece);
        EXPECT_EQ(Describe(got), Describe(c.expected)) << "kind " << c.piece.kind << " angle " << c.piece.angle;
    }
}

TEST_F(GeometryTest, FlipSqueezeOnlyNarrowsThePlayersParallelogram) {
    game.flipAnimating = true;
    game.flipScale = 0.5f;
    const Piece parallelogram = MakePiece(Parallelogram, 1, 2, 0);
    // Horizontal offsets halved about the centre line, vertical ones kept.
    EXPECT_EQ(Describe(Polygon(parallelogram)), "(28,56)(40,32)(40,80)(28,104)");
    EXPECT_EQ(Describe(Polygon(parallelogram, PLAY_SCALE, true)), "(22,56)(46,32)(46,80)(22,104)");
    EXPECT_EQ(Describe(Polygon(MakePiece(Square, 0.5, 0.5, 0))), "(0,0)(34,0)(34,34)(0,34)");
    game.flipAnimating = false;
    EXPECT_EQ(Describe(Polygon(parallelogram)), "(22,56)(46,32)(46,80)(22,104)");
}

TEST_F(GeometryTest, PiecePolygonSurvivesWildPieces) {
    // Far off the field the points are clamped, not undefined.
    std::vector<PixelPoint> far = Polygon(MakePiece(LargeTriangle, 1e300, -1e300, INT32_MIN));
    ASSERT_EQ(far.size(), 3u);
    for (const PixelPoint& p : far) {
        EXPECT_EQ(p.x, PIXEL_LIMIT);
        EXPECT_EQ(p.y, -PIXEL_LIMIT);
    }
    std::vector<PixelPoint> nan = Polygon(MakePiece(Square, NAN, INFINITY, INT32_MAX));
    ASSERT_EQ(nan.size(), 4u);
    for (const PixelPoint& p : nan) {
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, PIXEL_LIMIT);
    }
    // An unknown kind has no polygon.
    PixelPoint points[4];
    EXPECT_EQ(PiecePolygon(MakePiece(5, 1, 1, 0), PLAY_SCALE, false, points), 0);
    EXPECT_EQ(PiecePolygon(MakePiece(-1, 1, 1, 0), PLAY_SCALE, false, points), 0);
    EXPECT_EQ(points[0].x, 34);
}

TEST_F(GeometryTest, TruncateCoordinate) {
    EXPECT_EQ(TruncateCoordinate(2.9), 2);
    EXPECT_EQ(TruncateCoordinate(-2.9), -2);
    EXPECT_EQ(TruncateCoordinate(-0.9), 0);
    EXPECT_EQ(TruncateCoordinate(1e18), PIXEL_LIMIT);
    EXPECT_EQ(TruncateCoordinate(-1e18), -PIXEL_LIMIT);
    EXPECT_EQ(TruncateCoordinate(NAN), 0);
}

TEST_F(GeometryTest, AngleSinCosCases) {
    const double k = 9.587379924194336e-05;
    EXPECT_EQ(k, 3.14159265356 / 32768);
    struct Case {
        int32_t angle;
        double sine, cosine;
    };
    const Case cases[] = {
        {0, 0, 1},
        {8192, H, H},
        {8192 + 999, H, H},
        {8192 - 999, H, H},
        {16384, 1, 0},
        {24576, H, -H},
        {32768, 0, -1},
        {40960, -H, -H},
        {49152, -1, 0},
        {57344, -H, H},
        {65536, 0, 1},
        {65536 - 536, 0, 1},
        {-100, 0, 1},
        {INT32_MIN, 0, 1},  // a multiple of a whole turn
        // Beyond 999 units of every multiple the true angle is used.
        {8192 + 1000, std::sin((8192 + 1000) * k), std::cos((8192 + 1000) * k)},
        {8192 - 1000, std::sin((8192 - 1000) * k), std::cos((8192 - 1000) * k)},
        // Exactly halfway: SnapAngle writes nothing, the angle's own sin and cos.
        {4096, std::sin(4096 * k), std::cos(4096 * k)},
        {4096 + 7 * 8192, std::sin((4096 + 7 * 8192) * k), std::cos((4096 + 7 * 8192) * k)},
        {4096 - 65536, std::sin(4096 * k), std::cos(4096 * k)},
    };
    for (const Case& c : cases) {
        double s = 99, co = 99;
        AngleSinCos(c.angle, &s, &co);
        EXPECT_EQ(s, c.sine) << c.angle;
        EXPECT_EQ(co, c.cosine) << c.angle;
    }
    double s, c;
    AngleSinCos(8192 + 1000, &s, &c);
    EXPECT_NEAR(s, 0.7715, 1e-4);
    EXPECT_NEAR(c, 0.6362, 1e-4);
}

TEST_F(GeometryTest, NormaliseAngleCases) {
    const int32_t cases[][2] = {
        {0, 0},           {-1, 65535}, {65535, 65535},      {65536, 0},         {2 * 65536 + 5, 5},
        {-65536, 0},      {-65537, 65535}, {INT32_MIN, 0},  {INT32_MAX, 65535}, {INT32_MIN + 1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(NormaliseAngle(c[0]), c[1]) << c[0];
}

TEST_F(GeometryTest, SnapAngleCases) {
    struct Case {
        int32_t angle;
        int32_t before;  // what the caller put into snapped
        int32_t snapped;
        bool close;
    };
    const Case cases[] = {
        {4095, -7, 0, false},
        {4097, -7, 8192, false},
        {8192 + 999, -7, 8192, true},
        {8192 + 1000, -7, 8192, false},
        {65536 - 536, -7, 65536, true},  // written as a whole turn, not 0
        {-100, -7, 65536, true},
        {65536, -7, 0, true},
        {5461, -7, 8192, false},
        {3640, -7, 0, false},
        // Halfway: nothing written; the caller's value decides.
        {4096, 4096, 4096, true},
        {4096, 0, 0, false},
        {4096 + 8192 * 3, 4096 + 8192 * 3, 4096 + 8192 * 3, true},
        // The caller's value may be far away without overflowing the test.
        {4096, INT32_MIN, INT32_MIN, false},
        {INT32_MIN + 4096, INT32_MIN + 4096, INT32_MIN + 4096, false},
    };
    for (const Case& c : cases) {
        int32_t snapped = c.before;
        bool close = SnapAngle(c.angle, &snapped);
        EXPECT_EQ(snapped, c.snapped) << c.angle;
        EXPECT_EQ(close, c.close) << c.angle;
    }
}

TEST_F(GeometryTest, PolygonBoundsWidensByTwo) {
    const PixelPoint one[] = {{5, 7}};
    PixelRect r = PolygonBounds(one, 1);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 7);
    EXPECT_EQ(r.bottom, 9);
    const PixelPoint four[] = {{10, 40}, {-3, 12}, {25, 0}, {7, 60}};
    r = PolygonBounds(four, 4);
    EXPECT_EQ(r.left, -5);
    EXPECT_EQ(r.top, -2);
    EXPECT_EQ(r.right, 27);
    EXPECT_EQ(r.bottom, 62);
    r = PolygonBounds(four, 0);
    EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
}

TEST_F(GeometryTest, FitFigureStartLayoutIsAlreadyCentred) {
    const Figure start = StartLayout;
    Figure fitted = FitFigure(start, PLAY_SCALE, 240, 268);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(fitted.pieces[i].x, start.pieces[i].x) << i;
        EXPECT_EQ(fitted.pieces[i].y, start.pieces[i].y) << i;
        EXPECT_EQ(fitted.pieces[i].angle, start.pieces[i].angle) << i;
    }
    // Three pixels too narrow: -3 / 2 rounds toward zero, one pixel left.
    fitted = FitFigure(start, PLAY_SCALE, 237, 268);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(fitted.pieces[i].x, start.pieces[i].x + (-1.0) / 34.0) << i;
        EXPECT_EQ(fitted.pieces[i].y, start.pieces[i].y) << i;
    }
}

TEST_F(GeometryTest, FitFigureCentresThePixelBoundingBox) {
    // Pieces with the flip squeeze on must still be fitted unsqueezed; the
    // figure lies wholly above y = -100 pixels and is still centred.
    game.flipAnimating = true;
    game.flipScale = 0.1f;
    Figure figure = StartLayout;
    for (Piece& p : figure.pieces) {
        p.x += 40;
        p.y -= 20;
    }
    for (int scale : {PLAY_SCALE, THUMB_SCALE}) {
        const int width = scale == PLAY_SCALE ? 240 : 40, height = scale == PLAY_SCALE ? 268 : 40;
        Figure fitted = FitFigure(figure, scale, width, height);
        int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
        for (const Piece& p : fitted.pieces) {
            PixelPoint points[4];
            int n = PiecePolygon(p, scale, true, points);
            for (int i = 0; i < n; i++) {
                minX = std::min(minX, points[i].x);
                maxX = std::max(maxX, points[i].x);
                minY = std::min(minY, points[i].y);
                maxY = std::max(maxY, points[i].y);
            }
        }
        // Equal margins left and right (and top and bottom), within the
        // rounding of the integer offset and of each vertex.
        EXPECT_LE(std::abs((width - maxX) - minX), 3) << scale;
        EXPECT_LE(std::abs((height - maxY) - minY), 3) << scale;
    }
    // A huge box does not overflow the offset arithmetic.
    Figure huge = FitFigure(figure, PLAY_SCALE, INT_MAX, INT_MAX);
    EXPECT_GT(huge.pieces[0].x, 1e6);
}

}  // namespace

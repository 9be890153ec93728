// Piece shapes, angles and the transformation of a placed piece into its
// pixel polygon. The arithmetic is kept in exactly this order and with the
// rounded constants, because the outline engine compares pixels with a
// 4-pixel tolerance and any drift would change which figures count as solved.
#include "core/geometry.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/game.h"

const ShapeEntry ShapeTable[5] = {
    // LargeTriangle
    {2.0 / 3.0, 2.0 / 3.0, 3, {{0, 0}, {2, 0}, {0, 2}, {0, 0}}},
    // MediumTriangle
    {0.4714045208, 0.4714045208, 3, {{0, 0}, {1.4142135624, 0}, {0, 1.4142135624}, {0, 0}}},
    // Square
    {0.5, 0.5, 4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    // Parallelogram
    {0.3535533906,
     1.0606601718,
     4,
     {{0, 0.7071067812}, {0.7071067812, 0}, {0.7071067812, 1.4142135624}, {0, 2.1213203436}}},
    // SmallTriangle
    {1.0 / 3.0, 1.0 / 3.0, 3, {{0, 0}, {1, 0}, {0, 1}, {0, 0}}},
};

const uint32_t ColourTable[7] = {
    0x0000009B,  // LargeTriangle: red 155
    0x00009B00,  // MediumTriangle: green 155
    0x009B0000,  // Square: blue 155
    0x00009B9B,  // Parallelogram: red and green 155
    0x009B9B00,  // SmallTriangle: green and blue 155
    0x00969696,  // silhouette grey 150
    0x00141414,  // hint grey 20
};

int TruncateCoordinate(double value) {
    if (std::isnan(value)) return 0;
    if (value > PIXEL_LIMIT) return PIXEL_LIMIT;
    if (value < -PIXEL_LIMIT) return -PIXEL_LIMIT;
    return (int)value;  // toward zero
}

PixelPoint PieceCentrePixel(const Piece& piece, int scale) {
    return PixelPoint{TruncateCoordinate(piece.x * scale), TruncateCoordinate(piece.y * scale)};
}

int PiecePolygon(const Piece& piece, int scale, bool noFlipAnimation, PixelPoint points[4]) {
    if (piece.kind < LargeTriangle || piece.kind > SmallTriangle) {
        // Corrupt data: no shape to draw. Callers that read the points anyway
        // find the centre pixel rather than garbage.
        PixelPoint centre = PieceCentrePixel(piece, scale);
        for (int i = 0; i < 4; i++) points[i] = centre;
        return 0;
    }
    const ShapeEntry& shape = ShapeTable[piece.kind];
    double s, c;
    AngleSinCos(piece.angle, &s, &c);
    double scaleD = (double)scale;
    bool squeeze = game.flipAnimating && !noFlipAnimation && piece.kind == Parallelogram;
    for (int i = 0; i < shape.vertexCount; i++) {
        double dx = shape.vertices[i][0] - shape.centreX;
        double dy = shape.vertices[i][1] - shape.centreY;
        if (piece.flipped) dx = -dx;
        double offsetX = dy * s + dx * c;
        if (squeeze) offsetX = (double)game.flipScale * offsetX;
        points[i].x = TruncateCoordinate((piece.x + offsetX) * scaleD + 0.5);
        points[i].y = TruncateCoordinate(((dy * c + piece.y) - dx * s) * scaleD + 0.5);
    }
    return shape.vertexCount;
}

void AngleSinCos(int32_t angle, double* sine, double* cosine) {
    static const double h = 0.7071068;
    static const double turns[9] = {0,           0.78539816339, 1.57079632678, 2.35619449017, 3.14159265356,
                                    3.92699081695, 4.71238898034, 5.49778714373, 6.28318530712};
    static const double rows[9][2] = {{0, 1}, {h, h}, {1, 0}, {h, -h}, {0, -1}, {-h, -h}, {-1, 0}, {-h, h}, {0, 1}};
    int32_t a = NormaliseAngle(angle);
    // Starting m at the angle itself sends a halfway angle, which SnapAngle
    // leaves alone, to the plain sin and cos below.
    int32_t m = a;
    bool close = SnapAngle(a, &m);
    double theta = (double)(close ? m : a) * 9.587379924194336e-05;
    for (int k = 0; k < 9; k++) {
        if (std::fabs(theta - turns[k]) < 0.05) {
            *sine = rows[k][0];
            *cosine = rows[k][1];
            return;
        }
    }
    *sine = std::sin(theta);
    *cosine = std::cos(theta);
}

int32_t NormaliseAngle(int32_t angle) {
    // The same as adding or subtracting whole turns one at a time, but in one
    // step: angles drift far during long turns, and INT32_MIN must not overflow.
    return (int32_t)((uint32_t)angle & 0xFFFFu);
}

bool SnapAngle(int32_t angle, int32_t* snapped) {
    int32_t a = NormaliseAngle(angle);
    for (int32_t m = 0; m <= 65536; m += 8192) {
        if (std::abs(a - m) < 4096) {
            *snapped = m;
            break;
        }
    }
    // A halfway angle leaves the caller's value, which may be any int32.
    return std::llabs((int64_t)a - (int64_t)*snapped) < 1000;
}

PixelRect PolygonBounds(const PixelPoint* points, int count) {
    if (count <= 0) return PixelRect{0, 0, 0, 0};
    int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; i++) {
        if (points[i].x < minX) minX = points[i].x;
        if (points[i].x > maxX) maxX = points[i].x;
        if (points[i].y < minY) minY = points[i].y;
        if (points[i].y > maxY) maxY = points[i].y;
    }
    return PixelRect{minX - 2, minY - 2, maxX + 2, maxY + 2};
}

Figure FitFigure(const Figure& figure, int scale, int width, int height) {
    // Start from the extremes, not from fixed guesses such as 10000 and -100:
    // a figure lying wholly above or left of -100 pixels must be centred too.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int i = 0; i < 7; i++) {
        PixelPoint points[4];
        int count = PiecePolygon(figure.pieces[i], scale, true, points);
        if (count == 0) continue;
        PixelRect r = PolygonBounds(points, count);
        if (r.left < minX) minX = r.left;
        if (r.right > maxX) maxX = r.right;
        if (r.top < minY) minY = r.top;
        if (r.bottom > maxY) maxY = r.bottom;
    }
    if (minX > maxX) return figure;  // no piece has a shape: nothing to centre
    // 64 bits: a caller's box size plus clamped coordinates may pass INT_MAX.
    int64_t offX = ((int64_t)width - maxX - minX) / 2;
    int64_t offY = ((int64_t)height - maxY - minY) / 2;
    double scaleD = (double)scale;
    Figure copy = figure;
    for (int i = 0; i < 7; i++) {
        copy.pieces[i].x += (double)offX / scaleD;
        copy.pieces[i].y += (double)offY / scaleD;
    }
    return copy;
}

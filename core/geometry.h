// Pieces, figures and the one transformation from a placed piece to its
// integer pixel polygon. Everything that draws, hit-tests or compares a piece
// goes through PiecePolygon so that all of them agree to the pixel.
#pragma once

#include <cstdint>

#include "platform/surface.h"  // PixelPoint, PixelRect

enum PieceKind : int32_t {
    LargeTriangle = 0,
    MediumTriangle = 1,
    Square = 2,
    Parallelogram = 3,
    SmallTriangle = 4,
};

// One placed piece. The static tables use the same 32-byte layout
// (flag, seven zero bytes, x, y, angle, kind), so a table row is a Piece.
struct Piece {
    uint8_t flipped;  // mirrored left to right in its own frame before turning
    uint8_t padding[7];
    double x;  // reference centre, units to the right
    double y;  // reference centre, units downward
    int32_t angle;  // 1/65536 turn, counter-clockwise on screen, not normalised
    int32_t kind;   // PieceKind
};
static_assert(sizeof(Piece) == 32, "static figure data relies on this layout");

struct Figure {
    Piece pieces[7];
    Piece& operator[](int i) { return pieces[i]; }
    const Piece& operator[](int i) const { return pieces[i]; }
};
static_assert(sizeof(Figure) == 224, "static figure data relies on this layout");

struct ShapeEntry {
    double centreX, centreY;
    int vertexCount;
    double vertices[4][2];
};

extern const ShapeEntry ShapeTable[5];

// Colour words 0x00BBGGRR: five piece colours, silhouette grey, hint grey.
extern const uint32_t ColourTable[7];

constexpr int PLAY_SCALE = 34;
constexpr int THUMB_SCALE = 5;

// The rounded constants the game has always used; keeping them keeps every
// angle and pixel identical.
constexpr double PI_ROUNDED = 3.14159265356;
constexpr double HALF_PI_ROUNDED = 1.57079632678;
constexpr double THREE_HALF_PI_ROUNDED = 4.71238898034;
constexpr double TWO_PI_ROUNDED = 6.28318530712;

// Pixel coordinates are held within +-PIXEL_LIMIT: converting a huge double
// to int is undefined, and a piece dragged or loaded far off the field must
// still give sane integers (and differences, sums and squares of them that
// fit in int and double without loss).
constexpr int PIXEL_LIMIT = 1 << 20;
// A double becomes a pixel by truncation toward zero, clamped as above; NaN
// gives 0.
int TruncateCoordinate(double value);
// The pixel of a piece's reference centre: truncated, not rounded like the
// polygon's corners. Hit tests, turning, bevels and the rotate guide use it.
PixelPoint PieceCentrePixel(const Piece& piece, int scale);

// Writes the kind's 3 or 4 points into points[4] and returns the count. A
// kind outside 0..4 gives 0 (all four points at the centre pixel).
int PiecePolygon(const Piece& piece, int scale, bool noFlipAnimation, PixelPoint points[4]);
void AngleSinCos(int32_t angle, double* sine, double* cosine);
int32_t NormaliseAngle(int32_t angle);
// Writes the multiple of 8192 the angle snaps to into *snapped (nothing when
// the angle lies exactly halfway); returns whether it lies within 1000 of it.
bool SnapAngle(int32_t angle, int32_t* snapped);
// Widened by 2 on every side; a count of 0 or less gives {0, 0, 0, 0}.
PixelRect PolygonBounds(const PixelPoint* points, int count);
Figure FitFigure(const Figure& figure, int scale, int width, int height);

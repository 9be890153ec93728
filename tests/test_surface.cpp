// Pixel rules of the drawing layer, text placement, the BMP loader and PNG
// saving.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace {

// Three distinct colours, so art and count can tell ground, pen and brush pixels apart.
constexpr Colour GROUND = MakeColour(10, 20, 30);
constexpr Colour PEN = MakeColour(200, 0, 0);
constexpr Colour BRUSH = MakeColour(0, 0, 200);

// A surface with its own bitmap, a red pen and a blue brush.
struct Canvas {
    Surface* surface;
    DrawObject* bitmap;
    DrawObject* pen;
    DrawObject* brush;

    // Every pixel starts as GROUND, so anything else in the bitmap afterwards was drawn by the
    // code under test.
    Canvas(int width, int height) {
        surface = CreateMemorySurface();
        bitmap = CreateBitmap(width, height);
        pen = CreateSolidPen(PEN);
        brush = CreateSolidBrush(BRUSH);
        SelectObject(surface, bitmap);
        SelectObject(surface, pen);
        SelectObject(surface, brush);
        FillSolidRect(surface, PixelRect{0, 0, width, height}, GROUND);
    }
    // Deletes the surface before the objects it has selected.
    ~Canvas() {
        DeleteSurface(surface);
        DeleteObject(bitmap);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    // Copying is forbidden, since two copies would each delete the same surface and objects.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return bitmap->width; }
    int height() const { return bitmap->height; }
    Colour at(int x, int y) const { return GetPixel(surface, x, y); }
    // Copies the bitmap row by row, so a pixel at x, y is at index y * width + x.
    std::vector<Colour> pixels() const { return std::vector<Colour>(bitmap->pixels, bitmap->pixels + width() * height()); }
    // '#' pen, 'o' brush, '.' ground, '?' anything else; one string per row.
    std::string art(int left, int top, int right, int bottom) const {
        std::string out;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                Colour c = at(x, y);
                // Pixels with any other colour, such as text blended into the ground, show as '?'.
                out += c == PEN ? '#' : c == BRUSH ? 'o' : c == GROUND ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    }
    int count(Colour colour) const {
        std::vector<Colour> all = pixels();
        return (int)std::count(all.begin(), all.end(), colour);
    }
    // Bounding box of the pixels that are not ground: left, top, right, bottom inclusive.
    PixelRect inkBox() const {
        // Starts inverted, so when nothing is drawn right and bottom stay -1; the tests check
        // right == -1 for an untouched bitmap.
        PixelRect box = {width(), height(), -1, -1};
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (at(x, y) != GROUND) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
};

// Joins the rows with a '\n' after each, the same form art returns.
std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* row : rows) out += std::string(row) + "\n";
    return out;
}

// Switching a part off means selecting the stock null pen or hollow brush instead of the canvas's
// own.
void UsePenAndBrush(Canvas& canvas, bool pen, bool brush) {
    SelectObject(canvas.surface, pen ? canvas.pen : GetStockObject(StockNullPen));
    SelectObject(canvas.surface, brush ? canvas.brush : GetStockObject(StockHollowBrush));
}

// ---- polygons ---------------------------------------------------------------

TEST(SurfacePolygon, SquareFillsByPixelCentresAndPenAddsTheFarEdges) {
    // A pixel is filled when its centre x + 0.5 falls inside 0..34, so columns and rows 0..33 are
    // filled: 34 * 34 = 1156 pixels.
    PixelPoint square[4] = {{0, 0}, {34, 0}, {34, 34}, {0, 34}};
    {
        Canvas canvas(40, 40);
        UsePenAndBrush(canvas, false, true);
        DrawPolygon(canvas.surface, square, 4);
        PixelRect box = canvas.inkBox();
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.top, 0);
        EXPECT_EQ(box.right, 33);
        EXPECT_EQ(box.bottom, 33);
        // Every pixel whose centre is inside is filled, none more.
        EXPECT_EQ(canvas.count(BRUSH), 34 * 34);
    }
    {
        // The canvas's own pen and brush are still selected.
        Canvas canvas(40, 40);
        DrawPolygon(canvas.surface, square, 4);
        PixelRect box = canvas.inkBox();
        // The pen also covers column and row 34, one past the fill.
        EXPECT_EQ(box.right, 34);
        EXPECT_EQ(box.bottom, 34);
        // The pen ring around 0..34 has 4 * 34 = 136 pixels, leaving 33 * 33 brush pixels inside
        // it for columns and rows 1..33.
        EXPECT_EQ(canvas.count(PEN), 4 * 34);
        EXPECT_EQ(canvas.count(BRUSH), 33 * 33);
        EXPECT_EQ(canvas.at(0, 17), PEN);
        EXPECT_EQ(canvas.at(34, 17), PEN);
        EXPECT_EQ(canvas.at(17, 34), PEN);
        EXPECT_EQ(canvas.at(1, 1), BRUSH);
    }
}

TEST(SurfacePolygon, SmallShapesMatchTheirPictures) {
    struct Case {
        const char* name;
        std::vector<PixelPoint> points;
        bool pen;
        std::string expected;  // the 8 x 8 corner of the bitmap
    };
    // In the right triangle, a centre is inside when x + 0.5 + y + 0.5 <= 6; in row 0 this reaches
    // x = 5, whose centre 5.5, 0.5 lies on the hypotenuse, giving six 'o'.
    const Case cases[] = {
        // Centres on the hypotenuse are inside: the fill reaches the border the pen draws.
        {"right triangle, fill only", {{0, 0}, {6, 0}, {0, 6}}, false,
         Rows({"oooooo..", "ooooo...", "oooo....", "ooo.....", "oo......", "o.......", "........", "........"})},
        {"right triangle with border", {{0, 0}, {6, 0}, {0, 6}}, true,
         Rows({"#######.", "#oooo#..", "#ooo#...", "#oo#....", "#o#.....", "##......", "#.......", "........"})},
        {"diamond of 45-degree edges", {{3, 0}, {6, 3}, {3, 6}, {0, 3}}, false,
         Rows({"...o....", "..ooo...", ".ooooo..", ".ooooo..", "..ooo...", "...o....", "........", "........"})},
        {"diamond with border", {{3, 0}, {6, 3}, {3, 6}, {0, 3}}, true,
         Rows({"...#....", "..#o#...", ".#ooo#..", "#ooooo#.", ".#ooo#..", "..#o#...", "...#....", "........"})},
        {"clockwise and counter-clockwise fill alike", {{0, 6}, {6, 0}, {0, 0}}, false,
         Rows({"oooooo..", "ooooo...", "oooo....", "ooo.....", "oo......", "o.......", "........", "........"})},
        {"two points: no fill, the segment twice", {{1, 1}, {5, 1}}, false,
         Rows({"........", "........", "........", "........", "........", "........", "........", "........"})},
    };
    // Each case draws on a fresh 8 x 8 canvas with the brush on and the pen as the case says.
    for (const Case& c : cases) {
        // The case name is added to any failure message from this iteration.
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 8);
        UsePenAndBrush(canvas, c.pen, true);
        DrawPolygon(canvas.surface, c.points.data(), (int)c.points.size());
        EXPECT_EQ(canvas.art(0, 0, 8, 8), c.expected);
    }
}

// Centres on the shared diagonal satisfy x + y = 19, and each of them must go to exactly one of
// the two triangles.
TEST(SurfacePolygon, NeighboursSharingADiagonalEdgeNeitherOverlapNorLeaveAGap) {
    // Two triangles halving a square along its diagonal cover every pixel once.
    PixelPoint upper[3] = {{0, 0}, {20, 0}, {0, 20}};
    PixelPoint lower[3] = {{20, 0}, {20, 20}, {0, 20}};
    Canvas a(20, 20), b(20, 20);
    UsePenAndBrush(a, false, true);
    UsePenAndBrush(b, false, true);
    DrawPolygon(a.surface, upper, 3);
    DrawPolygon(b.surface, lower, 3);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_NE(a.at(x, y) == BRUSH, b.at(x, y) == BRUSH) << x << "," << y;
}

TEST(SurfacePolygon, EvenOddLeavesTheStarsCentreEmpty) {
    // The five points are joined in star order, so the edges cross and enclose the inner pentagon
    // twice.
    PixelPoint star[5] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    Canvas canvas(41, 41);
    UsePenAndBrush(canvas, false, true);
    DrawPolygon(canvas.surface, star, 5);
    EXPECT_EQ(canvas.at(20, 20), GROUND);  // the inner pentagon is crossed twice
    EXPECT_EQ(canvas.at(20, 5), BRUSH);    // a tip
    EXPECT_EQ(canvas.at(5, 15), BRUSH);
}

// Shifting everything by 30 on an 84 x 84 bitmap keeps the whole shape inside, so that picture is
// the reference for what the 24 x 24 bitmap should keep.
TEST(SurfacePolygon, PartlyOutsideTheBitmapDrawsTheVisiblePartExactly) {
    // The same shapes drawn 30 pixels further in on a larger bitmap give the reference.
    const std::vector<std::vector<PixelPoint>> shapes = {
        {{-20, -10}, {25, 5}, {-5, 28}},
        {{10, -30}, {40, 10}, {10, 50}, {-20, 10}},
        {{-1000000, 3}, {1000000, 3}, {1000000, 9}, {-1000000, 9}},
    };
    for (const auto& shape : shapes) {
        for (bool pen : {false, true}) {
            Canvas small(24, 24), large(84, 84);
            UsePenAndBrush(small, pen, true);
            UsePenAndBrush(large, pen, true);
            std::vector<PixelPoint> shifted = shape;
            for (PixelPoint& p : shifted) {
                p.x += 30;
                p.y += 30;
            }
            DrawPolygon(small.surface, shape.data(), (int)shape.size());
            DrawPolygon(large.surface, shifted.data(), (int)shifted.size());
            // The large canvas is read over 30..54 in both axes, matching the small canvas's
            // 0..24.
            EXPECT_EQ(small.art(0, 0, 24, 24), large.art(30, 30, 54, 54)) << "pen " << pen;
        }
    }
}

TEST(SurfacePolygon, HollowBrushAndNullPenSkipTheirParts) {
    PixelPoint square[4] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    // The first canvas keeps the canvas's own pen and brush.
    Canvas both(8, 8), borderOnly(8, 8), nothing(8, 8);
    DrawPolygon(both.surface, square, 4);
    UsePenAndBrush(borderOnly, true, false);
    DrawPolygon(borderOnly.surface, square, 4);
    UsePenAndBrush(nothing, false, false);
    DrawPolygon(nothing.surface, square, 4);
    // With a hollow brush, only the pen ring covering 2..6 on both axes is drawn.
    EXPECT_EQ(borderOnly.art(0, 0, 8, 8),
              Rows({"........", "........", "..#####.", "..#...#.", "..#...#.", "..#...#.", "..#####.", "........"}));
    // The brush fills inside the same ring, three pixels wide in row 3.
    EXPECT_EQ(both.art(2, 3, 7, 4), Rows({"#ooo#"}));
    // With neither pen nor brush, no pixel changes.
    EXPECT_EQ(nothing.inkBox().right, -1);
}

// None of these calls may crash or draw anything.
TEST(SurfacePolygon, DegenerateInputDrawsNothingAndDoesNotCrash) {
    Canvas canvas(16, 16);
    PixelPoint one[1] = {{3, 3}};
    PixelPoint far[3] = {{0, 0}, {2000000000, 5}, {-2000000000, 9}};
    PixelPoint flat[3] = {{1, 4}, {9, 4}, {5, 4}};
    // Null points, a zero or negative count, and a single point must all be ignored.
    DrawPolygon(canvas.surface, nullptr, 3);
    DrawPolygon(canvas.surface, one, 0);
    DrawPolygon(canvas.surface, one, -5);
    DrawPolygon(canvas.surface, one, 1);
    // Coordinates near the int limit; the expectation below requires no ink from them even with
    // the pen selected.
    DrawPolygon(canvas.surface, far, 3);
    UsePenAndBrush(canvas, false, true);
    // Three points on one row enclose no pixel centre, so the brush alone draws nothing.
    DrawPolygon(canvas.surface, flat, 3);
    EXPECT_EQ(canvas.inkBox().right, -1);
    // A null surface must be ignored.
    DrawPolygon(nullptr, flat, 3);
}

// ---- lines ------------------------------------------------------------------

std::vector<PixelPoint> LinePixels(int x1, int y1, int x2, int y2) {
    // Draws on a fresh 64 x 64 canvas and collects the pen pixels in row-major order, so for a
    // down-right diagonal the pixels are sorted along the line.
    Canvas canvas(64, 64);
    DrawLine(canvas.surface, x1, y1, x2, y2);
    std::vector<PixelPoint> out;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (canvas.at(x, y) == PEN) out.push_back({x, y});
    return out;
}

bool Contains(const std::vector<PixelPoint>& pixels, int x, int y) {
    return std::any_of(pixels.begin(), pixels.end(), [&](PixelPoint p) { return p.x == x && p.y == y; });
}

// The ends surround 32, 32 in sixteen directions, plus one-step and short lines.
TEST(SurfaceLine, EveryOctantStartsAtTheFirstPointAndStopsBeforeTheLast) {
    const PixelPoint ends[] = {{50, 32}, {50, 40}, {50, 50}, {40, 50}, {32, 50}, {25, 50}, {14, 50}, {14, 40},
                               {14, 32}, {14, 25}, {14, 14}, {25, 14}, {32, 14}, {40, 14}, {50, 14}, {50, 25},
                               {33, 32}, {33, 33}, {31, 30}};
    for (PixelPoint end : ends) {
        SCOPED_TRACE(testing::Message() << "to " << end.x << "," << end.y);
        std::vector<PixelPoint> pixels = LinePixels(32, 32, end.x, end.y);
        // The pixel count is the longer axis's length: to 50, 40 the steps are max(18, 8) = 18.
        int steps = std::max(std::abs(end.x - 32), std::abs(end.y - 32));
        EXPECT_EQ((int)pixels.size(), steps);  // one pixel per step of the longer axis
        EXPECT_TRUE(Contains(pixels, 32, 32));
        EXPECT_FALSE(Contains(pixels, end.x, end.y));
        // Reversed, the line covers the same pixels but for its two ends.
        std::vector<PixelPoint> back = LinePixels(end.x, end.y, 32, 32);
        // Equal sizes, together with the check that each pixel of the forward line other than its
        // start is in the reversed one, means the rest match exactly.
        ASSERT_EQ(back.size(), pixels.size());
        for (PixelPoint p : pixels)
            if (p.x != 32 || p.y != 32) {
                EXPECT_TRUE(Contains(back, p.x, p.y)) << p.x << "," << p.y;
            }
    }
}

TEST(SurfaceLine, StraightAndDiagonalLinesAndTheEmptyLine) {
    Canvas canvas(130, 130);
    // 85..119 covers pixels 85..118: 34 pixels, the last point left out.
    DrawLine(canvas.surface, 85, 85, 119, 85);
    EXPECT_EQ(canvas.at(84, 85), GROUND);
    EXPECT_EQ(canvas.at(85, 85), PEN);
    EXPECT_EQ(canvas.at(118, 85), PEN);
    EXPECT_EQ(canvas.at(119, 85), GROUND);
    EXPECT_EQ(canvas.count(PEN), 34);
    // A line from a point to itself draws nothing.
    DrawLine(canvas.surface, 10, 10, 10, 10);
    EXPECT_EQ(canvas.at(10, 10), GROUND);
    // The diagonal to 4, 4 draws 0, 0 through 3, 3; with row-major order the fourth pixel is 3, 3.
    EXPECT_EQ(LinePixels(0, 0, 4, 4).size(), 4u);
    EXPECT_EQ(LinePixels(0, 0, 4, 4)[3].x, 3);
    EXPECT_EQ(LinePixels(0, 0, 4, 4)[3].y, 3);
}

TEST(SurfaceLine, FarEndpointsAreClippedNotWalked) {
    // A line from far outside crosses the bitmap on exactly the pixels of its slope.
    std::vector<PixelPoint> pixels = LinePixels(-100000000, -100000000, 100000000, 100000000);
    ASSERT_EQ(pixels.size(), 64u);
    for (int i = 0; i < 64; ++i) EXPECT_TRUE(Contains(pixels, i, i));
    EXPECT_TRUE(LinePixels(-2000000000, 5, 2000000000, 5).empty());  // beyond the coordinate range
    // At this length the horizontal line covers the whole row, 64 pixels.
    EXPECT_EQ(LinePixels(-100000, 5, 100000, 5).size(), 64u);
    // A row above the bitmap draws nothing, however long the line.
    EXPECT_TRUE(LinePixels(-1000, -5, 1000, -5).empty());
}

TEST(SurfaceLine, NullPenDrawsNothing) {
    Canvas canvas(10, 10);
    SelectObject(canvas.surface, GetStockObject(StockNullPen));
    DrawLine(canvas.surface, 0, 0, 9, 9);
    EXPECT_EQ(canvas.inkBox().right, -1);
}

// ---- rectangles and ellipses ------------------------------------------------

TEST(SurfaceRectangle, PenRingBrushInsideAndTheNullPenFillsAll) {
    struct Case {
        const char* name;
        bool pen, brush;
        int l, t, r, b;
        std::string expected;
    };
    // Right and bottom are exclusive: 1, 1, 6, 5 puts the pen ring on columns 1..5 and rows 1..4.
    const Case cases[] = {
        {"pen and brush", true, true, 1, 1, 6, 5, Rows({".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."})},
        {"null pen fills l..r-1", false, true, 1, 1, 6, 5,
         Rows({".......", ".ooooo.", ".ooooo.", ".ooooo.", ".ooooo.", "......."})},
        {"hollow brush", true, false, 1, 1, 6, 5, Rows({".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."})},
        {"corners given backwards", true, true, 6, 5, 1, 1,
         Rows({".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."})},
        {"two pixels high is all ring", true, true, 1, 2, 5, 4, Rows({".......", ".......", ".####..", ".####..", ".......", "......."})},
        {"empty", true, true, 3, 3, 3, 5, Rows({".......", ".......", ".......", ".......", ".......", "......."})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(7, 6);
        UsePenAndBrush(canvas, c.pen, c.brush);
        DrawRectangle(canvas.surface, c.l, c.t, c.r, c.b);
        EXPECT_EQ(canvas.art(0, 0, 7, 6), c.expected);
    }
}

TEST(SurfaceEllipse, CircleIsSymmetricClosedAndFillsItsBox) {
    Canvas canvas(140, 140);
    // The box 76..128 puts the circle's ink on 76..127 in both axes.
    DrawEllipse(canvas.surface, 76, 76, 128, 128);
    PixelRect box = canvas.inkBox();
    EXPECT_EQ(box.left, 76);
    EXPECT_EQ(box.top, 76);
    EXPECT_EQ(box.right, 127);
    EXPECT_EQ(box.bottom, 127);
    for (int y = 70; y < 134; ++y)
        for (int x = 70; x < 134; ++x) {
            Colour c = canvas.at(x, y);
            // 203 - x is the mirror image about 101.5, the middle of 76..127.
            ASSERT_EQ(c, canvas.at(203 - x, y)) << x << "," << y;  // mirrored about x = 101.5
            ASSERT_EQ(c, canvas.at(x, 203 - y)) << x << "," << y;
            ASSERT_EQ(c, canvas.at(y, x)) << x << "," << y;  // a circle: also about the diagonal
        }
    EXPECT_EQ(canvas.at(101, 101), BRUSH);
    EXPECT_EQ(canvas.at(76, 101), PEN);
    EXPECT_EQ(canvas.at(101, 76), PEN);
    // The ring is closed: stepping sideways from the centre through brush pixels never reaches the ground.
    std::vector<PixelPoint> todo = {{101, 101}};
    std::vector<bool> seen(140 * 140, false);
    while (!todo.empty()) {
        PixelPoint p = todo.back();
        todo.pop_back();
        // Each pixel is visited once; the index is y * 140 + x.
        if (seen[p.y * 140 + p.x]) continue;
        seen[p.y * 140 + p.x] = true;
        Colour c = canvas.at(p.x, p.y);
        ASSERT_NE(c, GROUND) << p.x << "," << p.y;
        // Pen pixels are the ring, so the fill does not spread through them.
        if (c != BRUSH) continue;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : steps) todo.push_back({p.x + s[0], p.y + s[1]});
    }
    // One pixel thin: no pen pixel lies with all four neighbours pen or brush inside the ring.
    int thick = 0;
    for (int y = 77; y < 127; ++y)
        for (int x = 77; x < 127; ++x)
            if (canvas.at(x, y) == PEN && canvas.at(x - 1, y) != GROUND && canvas.at(x + 1, y) != GROUND &&
                canvas.at(x, y - 1) != GROUND && canvas.at(x, y + 1) != GROUND)
                ++thick;
    EXPECT_EQ(thick, 0);
}

TEST(SurfaceEllipse, SmallAndFlatBoxes) {
    struct Case {
        int l, t, r, b;
        bool brush;
        std::string expected;
    };
    // A 5 x 5 box gives a small round ring; one row high gives a single pen row; zero width draws
    // nothing.
    const Case cases[] = {
        {1, 1, 6, 6, true, Rows({".......", "..###..", ".#ooo#.", ".#ooo#.", ".#ooo#.", "..###..", "......."})},
        {1, 1, 6, 6, false, Rows({".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."})},
        {1, 3, 6, 4, true, Rows({".......", ".......", ".......", ".#####.", ".......", ".......", "......."})},
        {2, 2, 2, 6, true, Rows({".......", ".......", ".......", ".......", ".......", ".......", "......."})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
        Canvas canvas(7, 7);
        UsePenAndBrush(canvas, true, c.brush);
        DrawEllipse(canvas.surface, c.l, c.t, c.r, c.b);
        EXPECT_EQ(canvas.art(0, 0, 7, 7), c.expected);
    }
}

// ---- clip -------------------------------------------------------------------

TEST(SurfaceClip, EveryPrimitiveStaysInsideTheClipAndMatchesTheUnclippedDrawing) {
    // Each pixel of the source gets a colour from its x and y, so a misplaced copy shows up as a
    // wrong colour.
    Canvas source(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) SetPixel(source.surface, x, y, MakeColour(x * 6, y * 6, 77));
    // Each primitive is drawn once on a clipped and once on an unclipped canvas.
    const std::vector<std::pair<const char*, std::function<void(Surface*)>>> primitives = {
        {"polygon", [](Surface* s) { PixelPoint p[3] = {{2, 3}, {37, 12}, {9, 36}}; DrawPolygon(s, p, 3); }},
        {"rectangle", [](Surface* s) { DrawRectangle(s, 3, 4, 35, 30); }},
        {"line", [](Surface* s) { DrawLine(s, 1, 38, 38, 2); }},
        {"ellipse", [](Surface* s) { DrawEllipse(s, 2, 2, 38, 33); }},
        {"fill", [](Surface* s) { FillSolidRect(s, PixelRect{-5, 8, 50, 25}, MakeColour(1, 2, 3)); }},
        {"pixels",
         [](Surface* s) {
             for (int i = 0; i < 40; ++i) SetPixel(s, i, i, MakeColour(9, 9, 9));
         }},
        {"text", [](Surface* s) { DrawTextInRect(s, "Clip me WWW", PixelRect{0, 0, 40, 40}, TextCentre | TextMiddle); }},
        {"copy", [&source](Surface* s) { CopySurface(s, -3, 2, 40, 40, source.surface, 0, 0); }},
    };
    // One clip inside the bitmap, one running off the left and bottom, and one of zero width.
    const PixelRect clips[] = {{10, 12, 28, 22}, {-10, 30, 15, 90}, {20, 20, 20, 30}};
    for (const auto& [name, draw] : primitives) {
        for (const PixelRect& clip : clips) {
            SCOPED_TRACE(testing::Message() << name << " clip " << clip.left << "," << clip.top);
            Canvas clipped(40, 40), whole(40, 40);
            SetClipRect(clipped.surface, clip);
            draw(clipped.surface);
            draw(whole.surface);
            int inside = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    // The clip is half-open, like the other rectangles here.
                    bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    // Outside the clip nothing may change; inside, the result must match the
                    // unclipped drawing pixel for pixel.
                    ASSERT_EQ(clipped.at(x, y), in ? whole.at(x, y) : GROUND) << x << "," << y;
                    inside += in && whole.at(x, y) != GROUND;
                }
            // Only the clip inside the bitmap must show some ink; the zero-width clip shows none.
            if (&clip == &clips[0]) {
                EXPECT_GT(inside, 0) << "the case should draw inside its clip";
            }
        }
    }
}

// After ClearClip, drawing reaches every pixel again, and SurfaceDrawArea reports the full 10 x 10
// bitmap.
TEST(SurfaceClip, ClearClipDrawsEverywhereAgain) {
    Canvas canvas(10, 10);
    SetClipRect(canvas.surface, PixelRect{0, 0, 2, 2});
    ClearClip(canvas.surface);
    FillSolidRect(canvas.surface, PixelRect{0, 0, 10, 10}, BRUSH);
    EXPECT_EQ(canvas.count(BRUSH), 100);
    PixelRect area = SurfaceDrawArea(canvas.surface);
    EXPECT_EQ(area.right, 10);
    EXPECT_EQ(area.bottom, 10);
}

// ---- copies -----------------------------------------------------------------

void Pattern(Canvas& canvas) {
    // Each pixel gets y * 1000 + x, unique for these sizes; x 3, y 2 gives 2003.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) SetPixel(canvas.surface, x, y, (Colour)(y * 1000 + x));
}

TEST(SurfaceCopy, CopiesAreCutToTheSourceAndTheDestination) {
    struct Case {
        const char* name;
        int dx, dy, w, h, sx, sy;
    };
    // Each case crosses a different edge: the source's, or the destination's on either side.
    const Case cases[] = {
        {"inside", 2, 3, 5, 4, 1, 1},
        {"source runs off the right and bottom", 0, 0, 20, 20, 6, 7},
        {"source starts left of the bitmap", 4, 4, 6, 6, -3, -2},
        {"destination runs off", 7, 8, 10, 10, 0, 0},
        {"destination starts left and above", -4, -3, 9, 9, 0, 0},
        {"nothing: zero and negative sizes", 1, 1, 0, -3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas source(10, 10), dest(10, 10);
        Pattern(source);
        CopySurface(dest.surface, c.dx, c.dy, c.w, c.h, source.surface, c.sx, c.sy);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                // The source pixel for a destination pixel; in the case with a source left of the
                // bitmap, dx 4 and sx -3 map x = 4 to fx = -3, not copied, and x = 7 to fx = 0,
                // the first copied column.
                int fx = x - c.dx + c.sx, fy = y - c.dy + c.sy;
                // A pixel changes only when it is inside the destination rectangle and its source
                // pixel is inside the source bitmap.
                bool copied = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h && fx >= 0 && fx < 10 &&
                              fy >= 0 && fy < 10;
                ASSERT_EQ(dest.at(x, y), copied ? source.at(fx, fy) : GROUND) << x << "," << y;
            }
    }
}

TEST(SurfaceCopy, OverlappingCopyWithinOneBitmapActsLikeMemmove) {
    // Shifts in every direction, so both forward and backward copy orders are needed.
    const int shifts[][2] = {{2, 3}, {-2, -3}, {3, -1}, {-1, 2}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (auto& s : shifts) {
        SCOPED_TRACE(testing::Message() << s[0] << "," << s[1]);
        Canvas canvas(12, 12);
        Pattern(canvas);
        std::vector<Colour> before = canvas.pixels();
        // Copies the 8 x 8 block at 2, 2 onto itself shifted by s.
        CopySurface(canvas.surface, 2 + s[0], 2 + s[1], 8, 8, canvas.surface, 2, 2);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                bool target = x >= 2 + s[0] && x < 10 + s[0] && y >= 2 + s[1] && y < 10 + s[1];
                // The result must be read from the bitmap as it was before, as if the block had
                // been copied through a separate buffer; shift 2, 3 puts what was at 2, 2 at 4, 5.
                Colour expected = target ? before[(y - s[1]) * 12 + (x - s[0])] : before[y * 12 + x];
                ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
            }
    }
}

// ---- objects and selection --------------------------------------------------

TEST(SurfaceObjects, NewSurfaceDefaultsAndSelectReturnsThePrevious) {
    // A new surface starts with the stock black pen and white brush, its own 1 x 1 bitmap, text
    // colour 0 drawn transparently, and a line height of 12 to 16.
    Surface* surface = CreateMemorySurface();
    EXPECT_EQ(surface->pen, GetStockObject(StockBlackPen));
    EXPECT_EQ(surface->brush, GetStockObject(StockWhiteBrush));
    ASSERT_NE(surface->bitmap, nullptr);
    EXPECT_EQ(surface->bitmap->width, 1);
    EXPECT_EQ(surface->bitmap->height, 1);
    EXPECT_EQ(surface->textColour, 0u);
    EXPECT_TRUE(surface->transparentText);
    EXPECT_GE(TextLineHeight(surface), 12);
    EXPECT_LE(TextLineHeight(surface), 16);

    DrawObject* pen = CreateSolidPen(MakeColour(1, 2, 3));
    DrawObject* brush = CreateSolidBrush(MakeColour(4, 5, 6));
    DrawObject* bitmap = CreateBitmap(3, 2);
    DrawObject* stockBitmap = surface->bitmap;
    // SelectObject returns the object of the same kind that was selected before, keeping pens,
    // brushes and bitmaps apart.
    EXPECT_EQ(SelectObject(surface, pen), GetStockObject(StockBlackPen));
    EXPECT_EQ(SelectObject(surface, brush), GetStockObject(StockWhiteBrush));
    EXPECT_EQ(SelectObject(surface, bitmap), stockBitmap);
    EXPECT_EQ(SelectObject(surface, GetStockObject(StockNullPen)), pen);
    EXPECT_EQ(SelectObject(surface, GetStockObject(StockHollowBrush)), brush);
    EXPECT_EQ(SelectObject(surface, stockBitmap), bitmap);
    // A null object or surface selects nothing and returns null.
    EXPECT_EQ(SelectObject(surface, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
    // Indexes below 0 or at StockObjectCount and above give no stock object.
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(StockObjectCount), nullptr);
    // pixels[5] is the last of the 3 x 2 pixels.
    EXPECT_EQ(bitmap->pixels[5], 0u);  // new bitmaps are black

    // A stock object survives being deleted.
    DeleteObject(GetStockObject(StockBlackPen));  // ignored
    EXPECT_EQ(GetStockObject(StockBlackPen)->kind, ObjectPen);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(bitmap);
    // Deleting null is ignored.
    DeleteObject(nullptr);
    DeleteSurface(surface);
}

// Deleting an object still selected puts the surface back on the stock object of that kind.
TEST(SurfaceObjects, DeletingASelectedObjectLeavesTheSurfaceOnStockObjects) {
    Surface* surface = CreateMemorySurface();
    DrawObject* pen = CreateSolidPen(MakeColour(255, 255, 255));
    DrawObject* brush = CreateSolidBrush(MakeColour(1, 1, 1));
    DrawObject* bitmap = CreateBitmap(8, 8);
    SelectObject(surface, pen);
    SelectObject(surface, brush);
    SelectObject(surface, bitmap);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteObject(pen);  // a second delete is ignored
    EXPECT_EQ(surface->pen, GetStockObject(StockBlackPen));
    EXPECT_EQ(surface->brush, GetStockObject(StockWhiteBrush));
    EXPECT_EQ(surface->bitmap->width, 1);
    DrawRectangle(surface, 0, 0, 5, 5);  // draws on the 1 x 1 bitmap, no freed memory
    DeleteSurface(surface);
    DeleteSurface(surface);  // ignored too
}

TEST(SurfaceObjects, BadBitmapSizesGiveEmptyBitmapsThatDrawNothing) {
    // Zero, negative, too large (ten billion pixels) and the most negative width must all give an
    // empty bitmap.
    const int sizes[][2] = {{0, 5}, {5, 0}, {-1, 4}, {100000, 100000}, {-2147483647 - 1, 1}};
    for (auto& size : sizes) {
        DrawObject* bitmap = CreateBitmap(size[0], size[1]);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_TRUE(bitmap->empty);
        EXPECT_EQ(bitmap->width, 0);
        Surface* surface = CreateMemorySurface();
        SelectObject(surface, bitmap);
        DrawRectangle(surface, 0, 0, 4, 4);
        DrawTextInRect(surface, "x", PixelRect{0, 0, 9, 9}, 0);
        // GetPixel gives 0xFFFFFFFF here, since the empty bitmap has no pixel to read.
        EXPECT_EQ(GetPixel(surface, 0, 0), 0xFFFFFFFFu);
        // An empty bitmap cannot be saved.
        EXPECT_FALSE(SaveSurfacePng(surface, (testing::TempDir() + "velquin_empty.png").c_str()));
        DeleteSurface(surface);
        DeleteObject(bitmap);
    }
}

// ---- text -------------------------------------------------------------------

TEST(SurfaceText, TextLandsInsideItsRectangleAsAligned) {
    struct Case {
        int flags;
        int expectLeft, expectTop;  // -1: centred in the rectangle (checked by symmetry)
    };
    // The rectangle 20..180 by 30..70 lies inside the 200 x 100 canvas.
    const PixelRect rect = {20, 30, 180, 70};
    const Case cases[] = {
        {TextLeft | TextTop, 20, 30},
        {TextCentre | TextTop, -1, 30},
        {TextRight | TextBottom, -1, -1},
        {TextCentre | TextMiddle, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Canvas canvas(200, 100);
        SetTextColour(canvas.surface, PEN);
        DrawTextInRect(canvas.surface, "Tap screen", rect, c.flags);
        PixelRect ink = canvas.inkBox();
        // Nothing drawn would leave the box's right at -1.
        ASSERT_GE(ink.right, 0) << "nothing drawn";
        EXPECT_GE(ink.left, rect.left);
        EXPECT_GE(ink.top, rect.top);
        EXPECT_LT(ink.right, rect.right);
        EXPECT_LT(ink.bottom, rect.bottom);
        int width = MeasureTextWidth(canvas.surface, "Tap screen");
        int line = TextLineHeight(canvas.surface);
        if (c.expectLeft >= 0) {
            // Left-aligned ink may start up to 2 pixels in.
            EXPECT_LE(ink.left - c.expectLeft, 2);
        }
        if (c.expectTop >= 0) {
            EXPECT_LE(ink.top - c.expectTop, line / 2);
        }
        if (c.flags & TextCentre) {
            // Centres are compared doubled so no halves appear: ink 60..139 gives 60 + 139 + 1 =
            // 200, the rectangle 20..180 gives 200; a difference of 4 is 2 pixels.
            int inkCentre2 = ink.left + ink.right + 1, rectCentre2 = rect.left + rect.right;
            EXPECT_LE(std::abs(inkCentre2 - rectCentre2), 4) << "width " << width;
        }
        if (c.flags & TextRight) {
            // Right-aligned ink must end within 3 pixels of the rectangle's right edge.
            EXPECT_GE(ink.right, rect.right - 3);
        }
        if (c.flags & TextMiddle) {
            int inkCentre2 = ink.top + ink.bottom + 1, rectCentre2 = rect.top + rect.bottom;
            // Vertical centring is allowed half a line of slack.
            EXPECT_LE(std::abs(inkCentre2 - rectCentre2), line / 2);
        }
        // Some pixel must have exactly the text colour, not only blended edge pixels.
        EXPECT_EQ(canvas.count(PEN) > 0, true);  // solid centres in the text colour
    }
}

TEST(SurfaceText, WidthGrowsWithTheTextAndWrapsWithinTheWidth) {
    Canvas canvas(120, 200);
    EXPECT_EQ(MeasureTextWidth(canvas.surface, ""), 0);
    EXPECT_GT(MeasureTextWidth(canvas.surface, "ab"), MeasureTextWidth(canvas.surface, "a"));
    EXPECT_GT(MeasureTextWidth(canvas.surface, "Tap screen to start playing . . ."), 150);
    EXPECT_LT(MeasureTextWidth(canvas.surface, "Tap screen to start playing . . ."), 240);
    // A larger font height must give at least that line height.
    canvas.surface->fontPixelHeight = 26;
    EXPECT_GE(TextLineHeight(canvas.surface), 26);
    canvas.surface->fontPixelHeight = 0;

    const char* text = "Congratulations! You have solved this puzzle!\nNext line";
    int width = 0, height = 0;
    // Wrapping at 100 pixels reports the widest line and the total height.
    MeasureWrappedText(canvas.surface, text, 100, &width, &height);
    EXPECT_LE(width, 100);
    int line = TextLineHeight(canvas.surface);
    // At least three lines for the sentence and one more after '\n'.
    EXPECT_GE(height, 4 * line);  // at least three lines for the sentence and one after '\n'
    SetTextColour(canvas.surface, PEN);
    // The wrapped text must stay between the rectangle's sides, span at least three lines and end
    // within the measured height below the top at 10.
    DrawTextInRect(canvas.surface, text, PixelRect{10, 10, 110, 190}, TextWrap);
    PixelRect ink = canvas.inkBox();
    EXPECT_GE(ink.left, 10);
    EXPECT_LT(ink.right, 110);
    EXPECT_GE(ink.bottom - ink.top + 1, 3 * line);
    EXPECT_LE(ink.bottom, 10 + height);

    // A word wider than the line is broken inside; nothing is lost or drawn outside.
    MeasureWrappedText(canvas.surface, "WWWWWWWWWWWWWWWWWWWW", 30, &width, &height);
    EXPECT_LE(width, 30);
    EXPECT_GE(height, 3 * line);
    MeasureWrappedText(canvas.surface, "", 30, &width, &height);
    EXPECT_EQ(height, 0);
}

TEST(SurfaceText, OddInputIsHarmless) {
    Canvas canvas(60, 30);
    // Invalid byte sequences, as labelled in each string, control characters, a valid euro sign,
    // only spaces and only newlines.
    const char* texts[] = {"\xff\xfe\x80 bad", "\xc0\xaf overlong", "\xed\xa0\x80 surrogate", "cut \xe2\x82",
                           "\xf4\x90\x80\x80 too big", "tab\tand\rreturn", "\xe2\x82\xac euro", "   ", "\n\n\n"};
    for (const char* text : texts) {
        DrawTextInRect(canvas.surface, text, PixelRect{0, 0, 60, 30}, TextCentre | TextMiddle);
        DrawTextInRect(canvas.surface, text, PixelRect{0, 0, 60, 30}, TextWrap);
        // A rectangle with negative width must also be harmless.
        DrawTextInRect(canvas.surface, text, PixelRect{0, 0, -5, 30}, TextWrap);
        MeasureTextWidth(canvas.surface, text);
    }
    // A huge font in a rectangle reaching near the int limits must not overflow.
    canvas.surface->fontPixelHeight = 100000;
    DrawTextInRect(canvas.surface, "Big", PixelRect{-2000000000, -2000000000, 2000000000, 2000000000},
                   TextCentre | TextMiddle);
    // A null surface or null text draws nothing; a null string measures 0.
    DrawTextInRect(nullptr, "x", PixelRect{0, 0, 5, 5}, 0);
    DrawTextInRect(canvas.surface, nullptr, PixelRect{0, 0, 5, 5}, 0);
    EXPECT_EQ(MeasureTextWidth(canvas.surface, nullptr), 0);
}

// Black text over white ground: every blended pixel must stay grey, with red, green and blue
// equal.
TEST(SurfaceText, TextBlendsOverTheGround) {
    Canvas canvas(100, 30);
    FillSolidRect(canvas.surface, PixelRect{0, 0, 100, 30}, MakeColour(255, 255, 255));
    DrawTextInRect(canvas.surface, "Os", PixelRect{0, 0, 100, 30}, TextCentre | TextMiddle);
    int dark = 0, grey = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            Colour c = canvas.at(x, y);
            if (c == MakeColour(255, 255, 255)) continue;
            EXPECT_EQ(ColourRed(c), ColourGreen(c));  // a mix of black and white stays grey
            EXPECT_EQ(ColourRed(c), ColourBlue(c));
            if (ColourRed(c) < 60) ++dark;
            else ++grey;
        }
    // Both solid dark pixels and lighter edge pixels must appear.
    EXPECT_GT(dark, 5);
    EXPECT_GT(grey, 5);  // antialiased edges
}

// ---- BMP loading ------------------------------------------------------------

// A BMP of the given bits per pixel; pixel values are palette indices (up to
// 8 bits) or 0x00RRGGBB words, given top row first.
std::vector<unsigned char> MakeBmp(int width, int height, int bits, const std::vector<uint32_t>& pixels,
                                   bool topDown = false, const std::vector<uint32_t>& palette = {}) {
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits need 9 bytes and take (72 +
    // 31) / 32 * 4 = 12.
    int stride = (width * bits + 31) / 32 * 4;
    int paletteBytes = (int)palette.size() * 4;
    // A 14-byte file header and a 40-byte info header come before the palette, and the pixels come
    // after.
    int offset = 14 + 40 + paletteBytes;
    std::vector<unsigned char> out(offset + stride * height, 0);
    // BMP fields are little-endian.
    auto put16 = [&](int at, uint32_t v) {
        out[at] = v & 255;
        out[at + 1] = (v >> 8) & 255;
    };
    auto put32 = [&](int at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    // The header fields at their BMP offsets: 2 file size, 10 pixel offset, 14 header size, 18
    // width, 22 height, 26 planes, 28 bits per pixel, 34 image size, 46 palette entries;
    // compression at 30 stays 0.
    put32(2, (uint32_t)out.size());
    put32(10, offset);
    put32(14, 40);
    put32(18, width);
    // A negative height marks a top-down file.
    put32(22, topDown ? (uint32_t)-height : (uint32_t)height);
    put16(26, 1);
    put16(28, bits);
    put32(34, stride * height);
    put32(46, (uint32_t)palette.size());
    // Each palette word 0x00RRGGBB is written little-endian, which puts it in the blue, green,
    // red, zero byte order of a BMP colour table.
    for (size_t i = 0; i < palette.size(); ++i) put32(54 + 4 * (int)i, palette[i]);
    for (int row = 0; row < height; ++row) {
        // A bottom-up file stores the top row last.
        int fileRow = topDown ? row : height - 1 - row;
        unsigned char* line = out.data() + offset + fileRow * stride;
        for (int x = 0; x < width; ++x) {
            uint32_t v = pixels[row * width + x];
            if (bits == 24) {
                // 24-bit pixels go in blue, green, red order.
                line[3 * x] = v & 255;
                line[3 * x + 1] = (v >> 8) & 255;
                line[3 * x + 2] = (v >> 16) & 255;
            } else if (bits == 32) {
                for (int k = 0; k < 4; ++k) line[4 * x + k] = (v >> (8 * k)) & 255;
            } else if (bits == 8) {
                line[x] = (unsigned char)v;
            } else if (bits == 4) {
                // At 4 bits the even pixel takes the high nibble; values OR into the zeroed
                // buffer, so they must fit in their bits.
                line[x / 2] |= (unsigned char)(v << (x % 2 ? 0 : 4));
            } else if (bits == 1) {
                // At 1 bit the leftmost pixel takes the most significant bit.
                line[x / 8] |= (unsigned char)(v << (7 - x % 8));
            }
        }
    }
    return out;
}

// Loads from memory, with the vector's size as the length.
DrawObject* Load(const std::vector<unsigned char>& bytes) { return LoadBitmapMemory(bytes.data(), (int)bytes.size()); }

TEST(SurfaceBmp, GoodFilesLoadWithTheirColoursTheRightWayUp) {
    // 0x00RRGGBB in the file; 0x00BBGGRR in the bitmap.
    const std::vector<uint32_t> rgb = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF};
    // Each index points at the palette entry equal to the same position in rgb, so every case
    // expects the same colours.
    const std::vector<uint32_t> indices = {1, 2, 3, 4, 5, 0};
    const std::vector<Colour> expected = {MakeColour(255, 0, 0),  MakeColour(0, 255, 0),    MakeColour(0, 0, 255),
                                          MakeColour(0x12, 0x34, 0x56), MakeColour(255, 255, 255), 0};
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"24-bit bottom-up", MakeBmp(3, 2, 24, rgb)},
        {"24-bit top-down", MakeBmp(3, 2, 24, rgb, true)},
        {"32-bit", MakeBmp(3, 2, 32, rgb)},
        {"8-bit palette", MakeBmp(3, 2, 8, indices, false, palette)},
        {"4-bit palette", MakeBmp(3, 2, 4, indices, false, palette)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawObject* bitmap = Load(c.bytes);
        ASSERT_FALSE(bitmap->empty);
        ASSERT_EQ(bitmap->width, 3);
        ASSERT_EQ(bitmap->height, 2);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap->pixels[i], expected[i]) << i;
        DeleteObject(bitmap);
    }
    // 1-bit, and the last row's padding may be missing.
    std::vector<unsigned char> mono = MakeBmp(9, 2, 1, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false,
                                              {0x000000, 0xFFFFFF});
    mono.resize(mono.size() - 2);
    DrawObject* bitmap = Load(mono);
    ASSERT_FALSE(bitmap->empty);
    // Index 1 is white in the two-entry palette; pixels[17] is the last pixel of the second row.
    EXPECT_EQ(bitmap->pixels[0], MakeColour(255, 255, 255));
    EXPECT_EQ(bitmap->pixels[1], 0u);
    EXPECT_EQ(bitmap->pixels[17], MakeColour(255, 255, 255));
    DeleteObject(bitmap);
}

// Creates the file even for empty bytes; the path is returned even when it could not be opened.
std::string WriteTemp(const char* name, const std::vector<unsigned char>& bytes) {
    std::string path = testing::TempDir() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

TEST(SurfaceBmp, BrokenFilesGiveAnEmptyBitmap) {
    const std::vector<uint32_t> rgb(16 * 16, 0x336699);
    const std::vector<unsigned char> good = MakeBmp(16, 16, 24, rgb);
    // A copy of the good file with the given bytes written over it from offset at.
    auto patched = [&](int at, std::vector<unsigned char> bytes) {
        std::vector<unsigned char> out = good;
        for (size_t i = 0; i < bytes.size(); ++i) out[at + i] = bytes[i];
        return out;
    };
    std::vector<unsigned char> garbage(5000);
    // Deterministic filler, so failures repeat.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = (unsigned char)(i * 7919 >> 3);
    std::vector<unsigned char> garbageWithMagic = garbage;
    garbageWithMagic[0] = 'B';
    garbageWithMagic[1] = 'M';
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // Offsets as written by MakeBmp: width at 18, height at 22, pixel offset at 10, header size at
    // 14, compression at 30, bits at 28, planes at 26; the good file is 54 + 16 * 48 = 822 bytes,
    // so a pixel offset of 0xFFFF lies past its end.
    const Case cases[] = {
        {"empty", {}},
        {"magic only", {'B', 'M'}},
        {"truncated header", std::vector<unsigned char>(good.begin(), good.begin() + 30)},
        {"truncated pixels", std::vector<unsigned char>(good.begin(), good.end() - 100)},
        {"huge width", patched(18, {0x00, 0x00, 0x01, 0x00})},
        {"huge height", patched(22, {0x00, 0x00, 0x00, 0x10})},
        {"negative width", patched(18, {0xF0, 0xFF, 0xFF, 0xFF})},
        {"most negative height", patched(22, {0x00, 0x00, 0x00, 0x80})},
        {"zero height", patched(22, {0, 0, 0, 0})},
        {"pixel offset past the end", patched(10, {0xFF, 0xFF, 0x00, 0x00})},
        {"pixel offset inside the header", patched(10, {0x10, 0, 0, 0})},
        {"unknown header size", patched(14, {0x41, 0, 0, 0})},
        {"run-length compression", patched(30, {1, 0, 0, 0})},
        {"odd bits per pixel", patched(28, {7, 0})},
        {"two planes", patched(26, {2, 0})},
        {"garbage", garbage},
        {"garbage after the magic", garbageWithMagic},
        {"a PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty case passes a null pointer with length 0.
        DrawObject* fromMemory = LoadBitmapMemory(c.bytes.empty() ? nullptr : c.bytes.data(), (int)c.bytes.size());
        ASSERT_NE(fromMemory, nullptr);
        EXPECT_TRUE(fromMemory->empty);
        EXPECT_EQ(fromMemory->width, 0);
        EXPECT_EQ(fromMemory->height, 0);
        // A failed load still returns an object, but it has no size and no pixel buffer.
        EXPECT_EQ(fromMemory->pixels, nullptr);
        DeleteObject(fromMemory);
        // The same bytes read back through a file must fail the same way.
        DrawObject* fromFile = LoadBitmapFile(WriteTemp("velquin_broken.bmp", c.bytes).c_str());
        EXPECT_TRUE(fromFile->empty);
        DeleteObject(fromFile);
    }
    // The file path works for a good file, so the failures above come from the content.
    DrawObject* stillGood = LoadBitmapFile(WriteTemp("velquin_good.bmp", good).c_str());
    EXPECT_FALSE(stillGood->empty);
    // 0x336699 in the file is MakeColour(0x33, 0x66, 0x99) in the bitmap.
    EXPECT_EQ(stillGood->pixels[0], MakeColour(0x33, 0x66, 0x99));
    DeleteObject(stillGood);
    // A negative length is refused.
    DrawObject* negativeSize = LoadBitmapMemory(good.data(), -4);
    EXPECT_TRUE(negativeSize->empty);
    DeleteObject(negativeSize);
}

TEST(SurfaceBmp, OddPathsGiveAnEmptyBitmap) {
    std::string longPath = testing::TempDir() + std::string(5000, 'a') + "/Background.bmp";
    // Shell characters and non-UTF-8 bytes in a file name, taken only as bytes of a path.
    std::string oddBytes = testing::TempDir() + "\x01\xff; rm -rf x $(true) `true`.bmp";
    // A pipe would block a reader for ever: the paint must not wait on it.
    std::string pipe = testing::TempDir() + "velquin_pipe.bmp";
    // Any fifo left from an earlier run is removed first, so mkfifo can succeed.
    remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // No path, a missing file, a directory, an overlong path, odd bytes, a fifo with no writer and
    // a device that never ends must each give an empty bitmap.
    const std::string paths[] = {"", testing::TempDir() + "no such file.bmp", testing::TempDir(), longPath, oddBytes,
                                 pipe, "/dev/zero"};
    for (const std::string& path : paths) {
        DrawObject* bitmap = LoadBitmapFile(path.c_str());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_TRUE(bitmap->empty);
        DeleteObject(bitmap);
    }
    // A null path is refused.
    DrawObject* none = LoadBitmapFile(nullptr);
    EXPECT_TRUE(none->empty);
    DeleteObject(none);
    remove(pipe.c_str());
}

// The resources folder beside this file's folder in the source tree.
std::string ResourcePath(const char* name) {
    // __FILE__ as the compiler was given it; with no slash in it, the current directory is used.
    std::string here = __FILE__;
    size_t slash = here.find_last_of("/\\");
    std::string tests = slash == std::string::npos ? std::string(".") : here.substr(0, slash);
    return tests + "/../resources/" + name;
}

TEST(SurfaceBmp, TheGamesOwnBitmapsLoad) {
    const struct {
        const char* name;
        int width, height;
    } files[] = {{"Background.bmp", 80, 60}, {"VelquinLogo.bmp", 160, 72}};
    for (const auto& file : files) {
        std::string path = ResourcePath(file.name);
        DrawObject* bitmap = LoadBitmapFile(path.c_str());
        EXPECT_FALSE(bitmap->empty) << path;
        EXPECT_EQ(bitmap->width, file.width);
        EXPECT_EQ(bitmap->height, file.height);
        DeleteObject(bitmap);
    }
}

// ---- PNG saving -------------------------------------------------------------

std::vector<unsigned char> ReadFile(const std::string& path) {
    // Returns an empty vector when the file cannot be opened.
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back((unsigned char)c);
    std::fclose(file);
    return bytes;
}

TEST(SurfacePng, SavedFileIsAnRgbPngOfTheRightSize) {
    Canvas canvas(37, 21);
    std::string path = testing::TempDir() + "velquin_surface.png";
    std::remove(path.c_str());
    ASSERT_TRUE(SaveSurfacePng(canvas.surface, path.c_str()));
    std::vector<unsigned char> bytes = ReadFile(path);
    // 8 signature bytes plus the 25-byte IHDR chunk (length, type, 13 data bytes, CRC) make 33.
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_EQ(std::memcmp(bytes.data(), signature, 8), 0);
    // The first chunk's 4-byte length sits at 8, so its type is at 12 and its data starts at 16.
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "IHDR", 4), 0);
    // Width and height are big-endian 32-bit values.
    EXPECT_EQ((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19], 37);
    EXPECT_EQ((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23], 21);
    EXPECT_EQ(bytes[24], 8);  // bits per channel
    EXPECT_EQ(bytes[25], 2);  // colour type RGB: nothing can come out transparent

    // A missing directory, null pixels, zero width and a null surface must each fail.
    EXPECT_FALSE(SavePixelsPng(canvas.bitmap->pixels, 37, 21, (testing::TempDir() + "no/such/dir/x.png").c_str()));
    EXPECT_FALSE(SavePixelsPng(nullptr, 37, 21, path.c_str()));
    EXPECT_FALSE(SavePixelsPng(canvas.bitmap->pixels, 0, 21, path.c_str()));
    EXPECT_FALSE(SaveSurfacePng(nullptr, path.c_str()));
}

// One picture with a bit of everything, for a person to look at.
TEST(SurfacePng, ShowcasePicture) {
    // 240 x 294 takes 3 tiles across and 5 tile rows down; the last row of tiles is cut at 294 by
    // the copy's clipping.
    Canvas canvas(240, 294);
    DrawObject* tiles = LoadBitmapFile(ResourcePath("Background.bmp").c_str());
    Surface* tileSurface = CreateMemorySurface();
    SelectObject(tileSurface, tiles);
    for (int x = 0; x < 240; x += 80)
        for (int y = 0; y < 294; y += 60) CopySurface(canvas.surface, x, y, 80, 60, tileSurface, 0, 0);
    DeleteSurface(tileSurface);
    DeleteObject(tiles);

    DrawObject* grey = CreateSolidBrush(MakeColour(150, 150, 150));
    DrawObject* greyPen = CreateSolidPen(MakeColour(150, 150, 150));
    DrawObject* blue = CreateSolidBrush(MakeColour(0, 0, 155));
    DrawObject* red = CreateSolidBrush(MakeColour(155, 0, 0));
    DrawObject* light = CreateSolidPen(MakeColour(0, 0, 205));
    DrawObject* dark = CreateSolidPen(MakeColour(0, 0, 105));
    // The grey triangle is drawn with a pen of its own colour, so its border does not show.
    SelectObject(canvas.surface, greyPen);
    SelectObject(canvas.surface, grey);
    PixelPoint silhouette[3] = {{20, 20}, {116, 20}, {20, 116}};
    DrawPolygon(canvas.surface, silhouette, 3);
    PixelPoint triangle[3] = {{140, 30}, {188, 78}, {140, 126}};
    SelectObject(canvas.surface, red);
    DrawPolygon(canvas.surface, triangle, 3);
    // A square with a two-pixel bevel as the piece painter draws it.
    SelectObject(canvas.surface, blue);
    PixelPoint square[4] = {{85, 85}, {119, 85}, {119, 119}, {85, 119}};
    DrawPolygon(canvas.surface, square, 4);
    SelectObject(canvas.surface, light);
    DrawLine(canvas.surface, 85, 85, 119, 85);
    DrawLine(canvas.surface, 86, 86, 118, 86);
    SelectObject(canvas.surface, dark);
    DrawLine(canvas.surface, 119, 85, 119, 119);
    DrawLine(canvas.surface, 118, 86, 118, 118);
    DrawLine(canvas.surface, 85, 119, 119, 119);
    DrawLine(canvas.surface, 86, 118, 118, 118);
    SelectObject(canvas.surface, light);
    DrawLine(canvas.surface, 85, 85, 85, 119);
    DrawLine(canvas.surface, 86, 86, 86, 118);
    // The rotate guide in white.
    SelectObject(canvas.surface, GetStockObject(StockWhitePen));
    SelectObject(canvas.surface, GetStockObject(StockHollowBrush));
    // The hollow brush leaves the square under the white circle visible.
    DrawEllipse(canvas.surface, 76, 76, 128, 128);
    DrawLine(canvas.surface, 102, 102, 120, 83);
    SelectObject(canvas.surface, GetStockObject(StockLightGreyBrush));
    SelectObject(canvas.surface, GetStockObject(StockBlackPen));
    // A light grey box with a black border to hold the wrapped, centred message.
    DrawRectangle(canvas.surface, 20, 150, 220, 200);
    DrawTextInRect(canvas.surface, "Congratulations! You have solved this puzzle!", PixelRect{24, 152, 216, 198},
                   TextWrap | TextCentre | TextMiddle);
    SetTextColour(canvas.surface, MakeColour(255, 255, 255));
    DrawTextInRect(canvas.surface, "Tap screen to start playing . . .", PixelRect{0, 214, 240, 234}, TextCentre);
    // A stock pen and the canvas's own brush go back in, so none of the objects deleted below is
    // still selected.
    SelectObject(canvas.surface, GetStockObject(StockBlackPen));
    SelectObject(canvas.surface, GetStockObject(StockWhiteBrush));
    SelectObject(canvas.surface, canvas.brush);
    std::string path = testing::TempDir() + "velquin_surface_showcase.png";
    // The picture goes to the test temp directory for a person to look at.
    EXPECT_TRUE(SaveSurfacePng(canvas.surface, path.c_str()));
    SelectObject(canvas.surface, GetStockObject(StockNullPen));
    for (DrawObject* object : {grey, greyPen, blue, red, light, dark}) DeleteObject(object);
}

}  // namespace

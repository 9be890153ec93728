// The piece painter, the play field and the title animation, checked pixel
// by pixel where the picture is fixed and by its invariants elsewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/figure_data.h"
#include "core/game.h"
#include "platform/host_headless.h"
#include "render/piece_painter.h"
#include "render/play_field.h"
#include "render/title_animation.h"
#include "shell/shell.h"
#include "tests/piece_fixture.h"

namespace {

// GROUND is the colour every canvas starts with, so any pixel still holding it was left untouched
// by the painter under test.
constexpr Colour GROUND = MakeColour(1, 2, 3);
// BORDER stands for the pen a previous drawing left selected; it shows wherever the painter
// outlines with the current pen instead of its own.
constexpr Colour BORDER = MakeColour(255, 0, 255);
constexpr Colour WHITE = MakeColour(255, 255, 255);
constexpr Colour GREY = MakeColour(150, 150, 150);
constexpr Colour HINT = MakeColour(20, 20, 20);

// A memory surface with a fresh bitmap selected and filled with GROUND; release each one with
// FreeCanvas, which deletes the bitmap as well.
Surface* MakeCanvas(int width, int height) {
    Surface* surface = CreateMemorySurface();
    SelectObject(surface, CreateBitmap(width, height));
    FillSolidRect(surface, PixelRect{0, 0, width, height}, GROUND);
    return surface;
}

void FreeCanvas(Surface* surface) {
    // The bitmap pointer is read before DeleteSurface, because the surface is no longer usable
    // afterwards.
    DrawObject* bitmap = surface->bitmap;
    DeleteSurface(surface);
    DeleteObject(bitmap);
}

int Width(const Surface* s) { return s->bitmap->width; }
int Height(const Surface* s) { return s->bitmap->height; }

// Row-major order, index y * width + x, the same layout the expected images and the play field
// checks use.
std::vector<Colour> Pixels(const Surface* s) {
    std::vector<Colour> pixels;
    for (int y = 0; y < Height(s); y++)
        for (int x = 0; x < Width(s); x++) pixels.push_back(GetPixel(s, x, y));
    return pixels;
}

// Pixels of a horizontal, vertical or 45-degree line, last point left out.
void PlotLine(std::vector<Colour>& image, int width, int x1, int y1, int x2, int y2, Colour colour) {
    // sx and sy are each -1, 0 or +1, the sign of the difference, so the walk moves one pixel per
    // axis each step; the end pixel is never written, e.g. (85, 85) to (119, 85) plots x 85 to
    // 118.
    int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
    for (int x = x1, y = y1; x != x2 || y != y2; x += sx, y += sy) image[y * width + x] = colour;
}

std::string ExecutableDirectory() {
    char path[4096];
    // readlink writes no terminator, so one byte of the buffer is kept free and the terminator put
    // at n; on failure the current directory is used.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "./";
    path[n] = 0;
    std::string s(path);
    // The returned directory keeps its trailing slash, so file names can be appended directly.
    return s.substr(0, s.rfind('/') + 1);
}

void SetAppDirectory(const std::string& directory) {
    // snprintf cuts a directory that is too long to fit shell.appDirectory rather than writing
    // past it.
    snprintf(shell.appDirectory, sizeof shell.appDirectory, "%s", directory.c_str());
}

// Where screenshots go when VELQUIN_SHOT_DIR is set.
void SaveShot(const char* name) {
    // Without the variable no file is written, so ordinary runs only check pixels.
    const char* directory = getenv("VELQUIN_SHOT_DIR");
    if (!directory) return;
    std::string path = std::string(directory) + "/" + name;
    // EXPECT rather than ASSERT, so a failed save is reported without ending the test.
    EXPECT_TRUE(HeadlessSaveScreen(path.c_str())) << path;
}

}  // namespace

// ---------------------------------------------------------------- piece painter

TEST(PiecePainter, SquareBevelLinesAndPixels) {
    ResetGame();
    Surface* s = MakeCanvas(140, 140);
    SelectObject(s, PenForColour(BORDER));  // the border pen the previous drawing left
    // The square lands on pixels 85 to 119 on both axes, centred on 102.
    PaintPiece(s, MakePiece(Square, 3, 3), PLAY_SCALE, false, false);

    // The bevel colours are the fill's blue channel moved 50 up for the light edges and 50 down
    // for the dark ones.
    const Colour fill = MakeColour(0, 0, 155), light = MakeColour(0, 0, 205), dark = MakeColour(0, 0, 105);
    // The expected image is built in the painter's layers: fill, then the one-pixel border, then
    // the bevel lines, each later layer overwriting the earlier.
    std::vector<Colour> expected(140 * 140, GROUND);
    for (int y = 85; y <= 118; y++)
        for (int x = 85; x <= 118; x++) expected[y * 140 + x] = fill;
    for (int i = 85; i <= 119; i++) {
        expected[85 * 140 + i] = expected[119 * 140 + i] = BORDER;
        expected[i * 140 + 85] = expected[i * 140 + 119] = BORDER;
    }
    // The bevel in drawing order: top, right, bottom, then the closing left edge.
    struct Line { int x1, y1, x2, y2; Colour colour; };
    // Each edge has an outer line on the border and an inner line one pixel in; since PlotLine
    // leaves out each last point, which colour wins at a corner depends on which edge comes later.
    const Line lines[] = {
        {85, 85, 119, 85, light},   {86, 86, 118, 86, light},
        {119, 85, 119, 119, dark},  {118, 86, 118, 118, dark},
        {85, 119, 119, 119, dark},  {86, 118, 118, 118, dark},
        {85, 85, 85, 119, light},   {86, 86, 86, 118, light},
    };
    for (const Line& l : lines) PlotLine(expected, 140, l.x1, l.y1, l.x2, l.y2, l.colour);
    std::vector<Colour> actual = Pixels(s);
    // ASSERT stops at the first differing pixel and names it, rather than reporting thousands of
    // failures.
    for (int y = 0; y < 140; y++)
        for (int x = 0; x < 140; x++)
            ASSERT_EQ(actual[y * 140 + x], expected[y * 140 + x]) << "pixel " << x << ", " << y;

    // Corners left to the border pen or won by a later edge.
    EXPECT_EQ(GetPixel(s, 119, 119), BORDER);
    // Both inner lines that head for (118, 118) stop one pixel short of it, so it keeps the fill;
    // (119, 119) likewise keeps the border.
    EXPECT_EQ(GetPixel(s, 118, 118), fill);
    // The inner top line stops before x 118, and the inner right line starts at (118, 86), so dark
    // wins there.
    EXPECT_EQ(GetPixel(s, 118, 86), dark);
    FreeCanvas(s);
}

TEST(PiecePainter, LaterEdgesDrawOverEarlierOnes) {
    ResetGame();
    Surface* s = MakeCanvas(80, 80);
    SelectObject(s, PenForColour(BORDER));
    // Polygon (23, 23), (57, 23), (23, 57), centre (34, 34).
    PaintPiece(s, MakePiece(SmallTriangle, 1, 1), PLAY_SCALE, false, false);
    // The small triangle's fill and bevel use the green and blue channels.
    const Colour light = MakeColour(0, 205, 205), dark = MakeColour(0, 105, 105), fill = MakeColour(0, 155, 155);
    struct { int x, y; Colour colour; const char* why; } cases[] = {
        {23, 23, light, "top-left corner"},
        {40, 23, light, "top edge"},
        {40, 24, light, "top edge, inner line"},
        {55, 24, dark, "inner hypotenuse drawn after the inner top line"},
        {56, 23, light, "top edge end"},
        {57, 23, BORDER, "no bevel line reaches this corner"},
        {40, 40, dark, "hypotenuse"},
        {40, 39, dark, "hypotenuse, inner line"},
        {23, 57, dark, "hypotenuse start; the left edge stops before it"},
        {23, 56, light, "left edge drawn last, over the inner hypotenuse"},
        {24, 55, light, "inner left line over the inner hypotenuse"},
        {30, 30, fill, "inside"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetPixel(s, c.x, c.y), c.colour) << c.why << " " << c.x << "," << c.y;
    FreeCanvas(s);
}

TEST(PiecePainter, BevelColours) {
    // Non-zero channels of these base colours move 50 up for light and 50 down for dark, kept to
    // eight bits: 230 gives 24 and 180, 30 gives 80 and 236, while zero channels stay zero.
    struct { Colour base, light, dark; } cases[] = {
        {ColourTable[LargeTriangle], MakeColour(205, 0, 0), MakeColour(105, 0, 0)},
        {ColourTable[MediumTriangle], MakeColour(0, 205, 0), MakeColour(0, 105, 0)},
        {ColourTable[Square], MakeColour(0, 0, 205), MakeColour(0, 0, 105)},
        {ColourTable[Parallelogram], MakeColour(205, 205, 0), MakeColour(105, 105, 0)},
        {ColourTable[SmallTriangle], MakeColour(0, 205, 205), MakeColour(0, 105, 105)},
        // Only the low eight bits are kept.
        {MakeColour(230, 30, 0), MakeColour(24, 80, 0), MakeColour(180, 236, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BevelLight(c.base), c.light) << std::hex << c.base;
        EXPECT_EQ(BevelDark(c.base), c.dark) << std::hex << c.base;
    }
}

TEST(PiecePainter, EdgeSideCodes) {
    // Two codes per edge kind: vertical gives 0 on x 10 and 1 at x 9, horizontal 2 on y 10 and 3
    // above it, rising 4 when x + y passes A's sum of 20 and 5 on it, falling 6 on the diagonal
    // and 7 right of it.
    struct { EdgeSegment edge; int x, y, code; } cases[] = {
        {{10, 0, 10, 20, Vertical}, 10, 5, 0},
        {{10, 0, 10, 20, Vertical}, 9, 5, 1},
        {{0, 10, 20, 10, Horizontal}, 5, 10, 2},
        {{0, 10, 20, 10, Horizontal}, 5, 9, 3},
        {{0, 20, 20, 0, Rising}, 11, 10, 4},
        {{0, 20, 20, 0, Rising}, 10, 10, 5},
        {{0, 0, 20, 20, Falling}, 10, 10, 6},
        {{0, 0, 20, 20, Falling}, 11, 10, 7},
        // A steep edge is still judged against the 45-degree line through A:
        // (3, 16) lies right of the edge (0, 20)-(5, 0) but left of that line.
        {{0, 20, 5, 0, Rising}, 3, 16, 5},
        // A slightly slanted horizontal edge uses A's y alone.
        {{0, 10, 20, 13, Horizontal}, 15, 11, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EdgeSide(c.edge, c.x, c.y), c.code) << c.edge.x1 << "," << c.edge.y1 << " " << c.x << "," << c.y;
}

// Seven pieces stacked on one spot, each kind's colour showing at the centre.
static Figure StackedFigure() {
    // All seven share the centre (3, 3) but differ in angle, so the centre pixel shows whichever
    // piece is painted last; two kinds appear twice.
    const int kinds[7] = {LargeTriangle, MediumTriangle, Square, Parallelogram, SmallTriangle, LargeTriangle, Square};
    Figure figure{};
    for (int i = 0; i < 7; i++) figure.pieces[i] = MakePiece(kinds[i], 3, 3, 8192 * i);
    return figure;
}

TEST(PiecePainter, FilledFigureFollowsStackOrder) {
    Figure figure = StackedFigure();
    // Each order lists pieces in painting order, so top is its last entry, whose kind's colour
    // must show at the centre.
    struct { int order[7]; int top; } cases[] = {
        {{0, 1, 2, 3, 4, 5, 6}, 6},
        {{6, 5, 4, 3, 2, 1, 0}, 0},
        {{0, 1, 2, 4, 5, 6, 3}, 3},
    };
    for (const auto& c : cases) {
        ResetGame();
        // Copies the seven indexes over the order ResetGame set, so each case starts from a reset
        // game.
        memcpy(game.stackOrder, c.order, sizeof c.order);
        Surface* s = MakeCanvas(200, 200);
        PaintFigure(s, figure, PLAY_SCALE, false);
        EXPECT_EQ(GetPixel(s, 102, 102), ColourTable[figure.pieces[c.top].kind]) << "top piece " << c.top;
        FreeCanvas(s);
    }
}

TEST(PiecePainter, SilhouetteIsFlatGreyWhateverTheStackOrder) {
    Figure figure = StackedFigure();
    std::vector<Colour> first;
    // The silhouette is painted once in the reset order and once reversed; both pictures must
    // match pixel for pixel.
    for (int reversed = 0; reversed < 2; reversed++) {
        ResetGame();
        if (reversed)
            for (int i = 0; i < 7; i++) game.stackOrder[i] = 6 - i;
        Surface* s = MakeCanvas(200, 200);
        // With the border pen selected, any outline drawn with the current pen would show as
        // BORDER and fail the check below.
        SelectObject(s, PenForColour(BORDER));
        PaintFigure(s, figure, PLAY_SCALE, true);
        std::vector<Colour> pixels = Pixels(s);
        int grey = 0;
        for (Colour c : pixels) {
            ASSERT_TRUE(c == GROUND || c == GREY) << std::hex << c;  // no bevel, no stray border
            grey += c == GREY;
        }
        // More grey than one square's 34 by 34 pixels shows the silhouette was drawn at all.
        EXPECT_GT(grey, 34 * 34);
        if (reversed) {
            EXPECT_EQ(pixels, first);
        } else {
            first = pixels;
        }
        FreeCanvas(s);
    }
}

TEST(PiecePainter, FlipSqueezeOnlyOnTheFilledParallelogram) {
    const Piece piece = MakePiece(Parallelogram, 3, 3);
    // Only the filled piece shrinks while a flip is animating; outline and hint paints keep their
    // width.
    struct { bool outline, hint; bool squeezed; } cases[] = {
        {false, false, true},
        {true, false, false},
        {true, true, false},
    };
    for (const auto& c : cases) {
        int widths[2];
        for (int animating = 0; animating < 2; animating++) {
            ResetGame();
            // Each case paints twice, without and with a flip at half scale, and compares the
            // width of the non-ground pixels.
            game.flipAnimating = animating;
            game.flipScale = 0.5f;
            Surface* s = MakeCanvas(200, 200);
            PaintPiece(s, piece, PLAY_SCALE, c.outline, c.hint);
            int minX = 200, maxX = -1;
            for (int y = 0; y < 200; y++)
                for (int x = 0; x < 200; x++)
                    if (GetPixel(s, x, y) != GROUND) minX = std::min(minX, x), maxX = std::max(maxX, x);
            widths[animating] = maxX - minX + 1;
            FreeCanvas(s);
        }
        if (c.squeezed) {
            // A squeeze of more than 8 pixels keeps antialiasing or rounding from passing for a
            // squeeze.
            EXPECT_LT(widths[1], widths[0] - 8) << "filled";
        } else {
            EXPECT_EQ(widths[1], widths[0]) << "outline, hint " << c.hint;
        }
    }
}

TEST(PiecePainter, HintShowsOnlyTheHintPieceAndOnlyWhenVisible) {
    Figure target{};
    // Seven squares spaced 1.5 units apart on one row, so no two overlap and each centre pixel
    // belongs to one piece.
    for (int i = 0; i < 7; i++) target.pieces[i] = MakePiece(Square, 1 + 1.5 * i, 1);
    ResetGame();
    game.hintPiece = 2;
    Surface* s = MakeCanvas(400, 80);
    game.hintVisible = false;
    // With hintVisible false nothing may be drawn, even though hintPiece is set.
    PaintHint(s, target, PLAY_SCALE);
    for (Colour c : Pixels(s)) ASSERT_EQ(c, GROUND);

    game.hintVisible = true;
    PaintHint(s, target, PLAY_SCALE);
    for (int i = 0; i < 7; i++) {
        // Only the centre of piece 2, the hint piece, may take the hint colour.
        int cx = (int)(target.pieces[i].x * PLAY_SCALE), cy = (int)(target.pieces[i].y * PLAY_SCALE);
        EXPECT_EQ(GetPixel(s, cx, cy), i == 2 ? HINT : GROUND) << "piece " << i;
    }
    FreeCanvas(s);
}

TEST(PiecePainter, CachesMakeOneObjectPerColour) {
    // The cache must hand back the same object for a repeated colour and grow by exactly one entry
    // for a new one.
    DrawObject* pen = PenForColour(MakeColour(7, 8, 9));
    int pens = PenCache.count;
    EXPECT_EQ(PenForColour(MakeColour(7, 8, 9)), pen);
    EXPECT_EQ(PenCache.count, pens);
    EXPECT_NE(PenForColour(MakeColour(7, 8, 10)), pen);
    EXPECT_EQ(PenCache.count, pens + 1);
    DrawObject* brush = BrushForColour(MakeColour(7, 8, 9));
    EXPECT_EQ(brush->kind, ObjectBrush);
    EXPECT_EQ(BrushForColour(MakeColour(7, 8, 9)), brush);
}

// ----------------------------------------------------------------- decorations

class Decoration : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGame();
        // Radii are kept once computed, so they are cleared before each test; piece 5 is then a
        // selected square centred on pixel (102, 102).
        ResetDecorationRadii();
        game.pieces.pieces[5] = MakePiece(Square, 3, 3);
        game.selected = 5;
    }
};

TEST_F(Decoration, MoveArrowsOfTheSquare) {
    game.dragMode = Move;
    Surface* s = MakeCanvas(200, 200);
    PaintDecoration(s, PLAY_SCALE);
    // Right arrow: shaft (106, 102)-(116, 102), heads to (112, 98) and (112, 106).
    const PixelPoint right[] = {{106, 102}, {110, 102}, {115, 102}, {116, 102}, {115, 101}, {114, 100},
                                {113, 99},  {115, 103}, {114, 104}, {113, 105}};
    for (PixelPoint p : right) EXPECT_EQ(GetPixel(s, p.x, p.y), WHITE) << p.x << "," << p.y;
    const PixelPoint clear[] = {{105, 102}, {117, 102}, {112, 98}, {112, 106}, {102, 102}};
    // The arrow head ends and the shaft's near end stay clear, since the lines leave out their
    // last points; the centre itself is never drawn.
    for (PixelPoint p : clear) EXPECT_EQ(GetPixel(s, p.x, p.y), GROUND) << p.x << "," << p.y;
    // Four arrows of 17 pixels each, the same under mirroring and turning.
    int white = 0;
    // Every white pixel must have a mirror across x 102 and a partner turned a quarter about the
    // centre, so the four arrows are copies of the right one.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 200; x++) {
            if (GetPixel(s, x, y) != WHITE) continue;
            white++;
            int dx = x - 102, dy = y - 102;
            EXPECT_EQ(GetPixel(s, 102 - dx, y), WHITE) << x << "," << y;
            EXPECT_EQ(GetPixel(s, 102 + dy, 102 + dx), WHITE) << x << "," << y;
        }
    // Each arrow is an 11-pixel shaft (106 to 116) and two 3-pixel heads.
    EXPECT_EQ(white, 4 * 17);
    FreeCanvas(s);
}

TEST_F(Decoration, RotateGuideOfTheSquare) {
    game.dragMode = Rotate;
    game.grabbedVertex = 1;  // corner (119, 85)
    Surface* s = MakeCanvas(200, 200);
    PaintDecoration(s, PLAY_SCALE);
    // Painting the rotate guide computes and stores the radius for piece 5.
    EXPECT_EQ(decorationRadii[5], 26);
    EXPECT_EQ(GetPixel(s, 102, 102), WHITE);  // the radius line starts at the centre
    EXPECT_EQ(GetPixel(s, 95, 108), GROUND);  // the circle is hollow
    // Every white pixel is on the circle of radius 26 or near the segment to (120, 83).
    int linePixels = 0;
    // e runs from the centre to the end of the radius line; offLine is the cross product over its
    // length, the distance from that line, and a dot product above -1 keeps pixels on the corner's
    // side of the centre.
    double ex = 120 - 102, ey = 83 - 102, length = std::sqrt(ex * ex + ey * ey);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 200; x++) {
            if (GetPixel(s, x, y) != WHITE) continue;
            double px = x - 102, py = y - 102, r = std::sqrt(px * px + py * py);
            // Pixels on the ring of radius 24 to 27.5 belong to the circle and are not checked
            // against the line.
            if (r >= 24 && r <= 27.5) continue;
            double offLine = std::fabs(px * ey - py * ex) / length;
            EXPECT_LT(offLine, 1.0) << x << "," << y;
            EXPECT_GT(px * ex + py * ey, -1.0) << x << "," << y;
            linePixels++;
        }
    // At least 15 pixels off the circle must lie on the line, so a guide drawn without it fails.
    EXPECT_GE(linePixels, 15);
    FreeCanvas(s);
}

TEST_F(Decoration, GrabbedCornerNearTheCentreGivesTheCircleAlone) {
    // At 2 pixels a unit the square's corners lie 1.4 pixels from its centre (6, 6).
    game.dragMode = Rotate;
    // At scale 2 the radius line would fit inside the circle, so neither the centre nor (7, 7) is
    // drawn, only a ring of radius 3.
    game.grabbedVertex = 2;
    Surface* s = MakeCanvas(20, 20);
    PaintDecoration(s, 2);
    EXPECT_EQ(decorationRadii[5], 3);
    EXPECT_EQ(GetPixel(s, 6, 6), GROUND);
    EXPECT_EQ(GetPixel(s, 7, 7), GROUND);
    int white = 0;
    for (Colour c : Pixels(s)) white += c == WHITE;
    EXPECT_GT(white, 8);
    FreeCanvas(s);
}

TEST_F(Decoration, RadiusIsKeptOnceComputed) {
    EXPECT_EQ(DecorationRadius(5, PLAY_SCALE), 26);
    game.pieces.pieces[5] = MakePiece(LargeTriangle, 3, 3);
    // The radius is cached per piece index, so swapping in a large triangle keeps 26 until the
    // cache is reset.
    EXPECT_EQ(DecorationRadius(5, PLAY_SCALE), 26);
    ResetDecorationRadii();
    int large = DecorationRadius(5, PLAY_SCALE);
    EXPECT_GE(large, 51);
    EXPECT_LE(large, 53);
}

TEST_F(Decoration, NothingWithoutASelectionOrAKnownMode) {
    // No selection (-1), DragNone and an unknown mode value 7 must each leave the canvas
    // untouched.
    struct { int selected, dragMode; } cases[] = {{-1, Move}, {-1, Rotate}, {5, DragNone}, {5, 7}};
    for (const auto& c : cases) {
        game.selected = c.selected;
        game.dragMode = c.dragMode;
        game.grabbedVertex = 0;
        Surface* s = MakeCanvas(200, 200);
        PaintDecoration(s, PLAY_SCALE);
        for (Colour pixel : Pixels(s)) ASSERT_EQ(pixel, GROUND) << c.selected << " " << c.dragMode;
        FreeCanvas(s);
    }
}

// ------------------------------------------------------------------ play field

namespace {

// EventTimer deliveries to FieldHandler, reset in SetUp and compared with the tick count the title
// animation should need.
int timerTicks;

intptr_t FieldHandler(Window* window, const Event& event) {
    switch (event.type) {
        case EventPaint: PaintPlayField(window); return 0;
        case EventEraseBackground: return 1;
        // Each timer event counts a tick and runs one TitleAnimationStep, so HeadlessAdvance
        // drives the animation through this window.
        case EventTimer: timerTicks++; TitleAnimationStep(); return 0;
        default: return DefaultHandling(window, event);
    }
}

}  // namespace

class PlayField : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cached play field resources are released first, so bitmaps loaded from another directory
        // in an earlier test cannot be reused; the files are then looked up next to the test
        // executable.
        UseHeadlessHost();
        ResetWindowSystem();
        ResetGame();
        ResetDecorationRadii();
        ReleasePlayFieldResources();
        SetAppDirectory(ExecutableDirectory());
        window = OpenWindow(294);
        shell.mainWindow = window;
        timerTicks = 0;
    }
    void TearDown() override {
        // Cleared before the windows are reset, so shell.mainWindow does not outlive this
        // fixture's window.
        shell.mainWindow = nullptr;
        ResetWindowSystem();
        ReleasePlayFieldResources();
    }
    static Window* OpenWindow(int clientHeight) {
        return CreateAppWindow("VelquinRenderTest", "Velquin", StyleVisible,
                               PixelRect{0, TOP_BAR_HEIGHT, SCREEN_WIDTH, TOP_BAR_HEIGHT + clientHeight}, nullptr,
                               FieldHandler);
    }
    std::vector<Colour> Paint() {
        // The whole client is invalidated and updated at once, so FieldHandler repaints before the
        // pixels are read.
        InvalidateWindow(window, nullptr, false);
        UpdateAppWindow(window);
        return Pixels(window->surface);
    }
    // A pixel of a bitmap file of the application directory.
    static Surface* LoadFile(const char* name) {
        // The loaded bitmap belongs to the returned surface; FreeCanvas releases both.
        Surface* s = CreateMemorySurface();
        SelectObject(s, LoadBitmapFile((ExecutableDirectory() + name).c_str()));
        return s;
    }
    void SetPlayScene() {
        game.state = Playing;
        game.pieces = StartLayout;
        // The demo figure is fitted into the 240 by 294 client, the same size the title animation
        // uses.
        game.target = FitFigure(DemoFigure, PLAY_SCALE, 240, 294);
    }
    Window* window = nullptr;
};

TEST_F(PlayField, TilesCoverTheClientAreaCutAtTheLastRow) {
    // Only 270 pixels tall, so the tiles' last row runs past the window's bottom edge.
    Window* small = OpenWindow(270);
    Surface* tile = LoadFile("Background.bmp");
    ASSERT_EQ(Width(tile), 80);
    Surface* s = MakeCanvas(240, 320);
    PaintBackground(s, small);
    // 3 columns and 5 rows: the fifth row reaches y 299, 30 pixels past 270.
    for (int y = 0; y < 320; y++)
        for (int x = 0; x < 240; x++) {
            // Tiles are 80 by 60, so the pixel at (x, y) is the tile's (x % 80, y % 60); below row
            // 299 the canvas keeps GROUND.
            Colour expected = y < 300 ? GetPixel(tile, x % 80, y % 60) : GROUND;
            ASSERT_EQ(GetPixel(s, x, y), expected) << x << "," << y;
        }
    FreeCanvas(s);
    FreeCanvas(tile);
}

TEST_F(PlayField, MissingFilesDrawCalmlyAndTheBackgroundIsRetried) {
    // With no bitmap file found, the whole canvas must be one fallback colour other than GROUND.
    SetAppDirectory("/nonexistent-velquin-directory/");
    Surface* s = MakeCanvas(240, 294);
    PaintBackground(s, window);
    Colour fallback = GetPixel(s, 0, 0);
    EXPECT_NE(fallback, GROUND);
    for (Colour c : Pixels(s)) ASSERT_EQ(c, fallback);

    // A missing logo leaves the ground as it was.
    PaintLogo(s, window);
    for (Colour c : Pixels(s)) ASSERT_EQ(c, fallback);

    SetAppDirectory(ExecutableDirectory());
    // After the directory is restored the background loads on this paint; (85, 65) is pixel (5, 5)
    // of the second tile in each direction.
    PaintBackground(s, window);
    Surface* tile = LoadFile("Background.bmp");
    EXPECT_EQ(GetPixel(s, 85, 65), GetPixel(tile, 5, 5));
    FreeCanvas(tile);
    FreeCanvas(s);
}

TEST_F(PlayField, LogoSitsCentredTwoPixelsDown) {
    Surface* logo = LoadFile("VelquinLogo.bmp");
    // 160 pixels wide on a 240 canvas, so centring puts it at x 40 to 199; rows 2 to 73 hold its
    // 72 rows.
    ASSERT_EQ(Width(logo), 160);
    Surface* s = MakeCanvas(240, 100);
    PaintLogo(s, window);
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 240; x++) {
            bool inside = x >= 40 && x <= 199 && y >= 2 && y <= 73;
            ASSERT_EQ(GetPixel(s, x, y), inside ? GetPixel(logo, x - 40, y - 2) : GROUND) << x << "," << y;
        }
    FreeCanvas(s);
    FreeCanvas(logo);
}

TEST_F(PlayField, TitleScenesShowTextAndLogoButNoHintOrDecoration) {
    SetPlayScene();
    // The play picture is the reference: in the title states, pixels that differ from it, outside
    // the logo, are the title text.
    std::vector<Colour> playing = Paint();

    Surface* logo = LoadFile("VelquinLogo.bmp");
    for (int state : {TitleAnimating, TitleShown}) {
        game.state = state;
        game.selected = -1;
        game.hintVisible = false;
        std::vector<Colour> plain = Paint();
        // Selection, drag mode and hint are switched on, yet the title picture must stay as it was
        // without them.
        game.selected = 5;
        game.dragMode = Move;
        game.hintVisible = true;
        game.hintPiece = 0;
        EXPECT_EQ(Paint(), plain) << "state " << state;

        // The text sits at the top of the band 80 to 60 pixels above the bottom.
        int minX = 240, maxX = -1, minY = 294, maxY = -1;
        for (int y = 0; y < 294; y++)
            for (int x = 0; x < 240; x++) {
                // In TitleShown the logo area is skipped, since the logo changes those pixels too.
                bool logoArea = state == TitleShown && x >= 40 && x < 200 && y >= 2 && y < 74;
                if (logoArea || plain[y * 240 + x] == playing[y * 240 + x]) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        EXPECT_GE(minY, 294 - 80);
        EXPECT_LE(minY, 294 - 75);
        EXPECT_LT(maxY, 294 - 60);
        // minX + maxX close to 239 means the text is centred on the 240-pixel width, within 4
        // pixels.
        EXPECT_NEAR(minX + maxX, 239, 4);

        bool logoShown = true;
        for (int y = 2; y < 74; y++)
            for (int x = 40; x < 200; x++)
                logoShown = logoShown && plain[y * 240 + x] == GetPixel(logo, x - 40, y - 2);
        EXPECT_EQ(logoShown, state == TitleShown) << "state " << state;
    }
    FreeCanvas(logo);
}

TEST_F(PlayField, TitleTextLiesUnderThePieces) {
    SetPlayScene();
    game.state = TitleAnimating;
    // The square over the middle of the prompt (band rows 214 to 233).
    game.pieces.pieces[5].x = 120.0 / PLAY_SCALE;
    game.pieces.pieces[5].y = 219.0 / PLAY_SCALE;
    std::vector<Colour> pixels = Paint();
    const Colour fill = ColourTable[Square];
    for (int y = 206; y < 233; y++)
        for (int x = 106; x < 134; x++) ASSERT_EQ(pixels[y * 240 + x], fill) << x << "," << y;
}

TEST_F(PlayField, PlayingDrawsDecorationOnlyForASelectedPiece) {
    SetPlayScene();
    game.selected = -1;
    game.dragMode = DragNone;
    std::vector<Colour> plain = Paint();
    game.dragMode = Move;
    EXPECT_EQ(Paint(), plain);
    game.selected = 5;
    std::vector<Colour> arrows = Paint();
    EXPECT_NE(arrows, plain);
    // Four pixels right of the centre is where the right arrow's shaft starts.
    int cx = (int)(game.pieces.pieces[5].x * PLAY_SCALE), cy = (int)(game.pieces.pieces[5].y * PLAY_SCALE);
    EXPECT_EQ(arrows[cy * 240 + cx + 4], WHITE);
    SaveShot("play_move_arrows.png");

    game.dragMode = Rotate;
    // No assertion for this scene: it is only kept as a screenshot when VELQUIN_SHOT_DIR is set.
    game.grabbedVertex = 0;
    game.hintVisible = true;
    game.hintPiece = 2;
    Paint();
    SaveShot("play_rotate_hint.png");
}

TEST_F(PlayField, FollowsAChangeOfClientSize) {
    SetPlayScene();
    Paint();
    // The surface must follow the new 200 by 200 client, and the tiling goes on to its
    // bottom-right pixel, tile pixel (39, 19).
    MoveAppWindow(window, 0, TOP_BAR_HEIGHT, 200, 200, false);
    std::vector<Colour> pixels = Paint();
    ASSERT_EQ(pixels.size(), 200u * 200u);
    Surface* tile = LoadFile("Background.bmp");
    EXPECT_EQ(pixels[199 * 200 + 199], GetPixel(tile, 199 % 80, 199 % 60));
    FreeCanvas(tile);
}

// ------------------------------------------------------------- title animation

class TitleAnimation : public PlayField {
  protected:
    void SetUp() override {
        PlayField::SetUp();
        // Started after the window exists, since the animation runs on that window's TITLE_TIMER.
        StartTitleAnimation();
    }
    const Piece& Current() { return game.pieces.pieces[game.titlePiece]; }
    const Piece& Target() { return game.target.pieces[game.titlePiece]; }
};

TEST_F(TitleAnimation, StartsFromTheStartLayoutAroundTheFittedDemo) {
    // Byte comparisons of whole Figures, so every field must match, not only positions.
    EXPECT_EQ(memcmp(&game.pieces, &StartLayout, sizeof(Figure)), 0);
    Figure fitted = FitFigure(DemoFigure, PLAY_SCALE, 240, 294);
    EXPECT_EQ(memcmp(&game.target, &fitted, sizeof(Figure)), 0);
    EXPECT_TRUE(TimerRunning(window, TITLE_TIMER));
}

TEST_F(TitleAnimation, TurningPhaseOfEachPiece) {
    // Steps of 4096 from the start angle to the demo angle; the sign is the direction.
    const int turns[7] = {+4, +8, -4, +6, 0, +2, 0};
    game.pieces.pieces[4].flipped = 1;  // the turning tick copies the target's flag
    std::vector<int32_t> angles[7];
    int turningTicks[7] = {};
    for (int guard = 0; guard < 10000 && game.titlePiece < 7; guard++) {
        // The index and phase are taken before the step, since a step can end the turning and move
        // on to the next piece.
        int index = game.titlePiece;
        bool turning = game.titleTurning;
        TitleAnimationStep();
        if (turning) {
            turningTicks[index]++;
            angles[index].push_back(game.pieces.pieces[index].angle);
        }
    }
    ASSERT_EQ(game.titlePiece, 7);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(turningTicks[i], std::abs(turns[i]) + 1) << "piece " << i;
        for (size_t k = 1; k < angles[i].size(); k++) {
            int32_t step = angles[i][k] - angles[i][k - 1];
            // Every recorded change is a full step in the piece's direction except the last, which
            // is 0.
            EXPECT_EQ(step, k + 1 < angles[i].size() ? (turns[i] > 0 ? 4096 : -4096) : 0) << "piece " << i;
        }
    }
    EXPECT_EQ(angles[2], (std::vector<int32_t>{20480, 16384, 12288, 8192, 8192}));  // clockwise
    // Piece 4 has no turn, yet its one turning tick still copies the target's flag, clearing the
    // flag set above.
    EXPECT_EQ(game.pieces.pieces[4].flipped, 0);
}

TEST_F(TitleAnimation, AnArrivedAxisStaysOnTarget) {
    int oneAxisTicks = 0;
    for (int guard = 0; guard < 10000 && game.titlePiece < 7; guard++) {
        int i = game.titlePiece;
        bool sliding = !game.titleTurning;
        const Piece before = game.pieces.pieces[i];
        const Piece& t = game.target.pieces[i];
        TitleAnimationStep();
        if (!sliding) continue;
        const Piece& p = game.pieces.pieces[i];
        // An axis within 0.9 of its target before the tick must land exactly on it; any other axis
        // moves exactly 0.4.
        bool xHome = std::fabs(before.x - t.x) < 0.9, yHome = std::fabs(before.y - t.y) < 0.9;
        if (xHome) {
            ASSERT_EQ(p.x, t.x) << "piece " << i;
        } else {
            ASSERT_NEAR(std::fabs(p.x - before.x), 0.4, 1e-9) << "piece " << i;
        }
        if (yHome) {
            ASSERT_EQ(p.y, t.y) << "piece " << i;
        } else {
            ASSERT_NEAR(std::fabs(p.y - before.y), 0.4, 1e-9) << "piece " << i;
        }
        // Counts ticks where one axis was home and the other was not, proving the axes finish
        // separately.
        oneAxisTicks += xHome != yHome;
    }
    EXPECT_GT(oneAxisTicks, 0);  // some piece went on along one axis alone
}

TEST_F(TitleAnimation, APieceCloseToItsPlaceSnapsOnItsFirstTick) {
    // Both offsets are under 0.9, so the first tick snaps the piece home and switches it straight
    // to turning.
    game.pieces.pieces[0].x = Target().x + 0.89;
    game.pieces.pieces[0].y = Target().y - 0.5;
    TitleAnimationStep();
    EXPECT_EQ(Current().x, Target().x);
    EXPECT_EQ(Current().y, Target().y);
    EXPECT_TRUE(game.titleTurning);
}

// Ticks of one slide: the axis needing more steps of 0.4 to come within 0.9,
// plus the tick that finds both home.
static int SlideTicks(const Piece& from, const Piece& to) {
    // For d of 2.0: floor(1.1 / 0.4) + 1 = 3 ticks, going 1.6, 1.2, 0.8.
    auto steps = [](double d) { return d < 0.9 ? 0 : (int)std::floor((d - 0.9) / 0.4) + 1; };
    return std::max(steps(std::fabs(from.x - to.x)), steps(std::fabs(from.y - to.y))) + 1;
}

TEST_F(TitleAnimation, RunsOnTimerOneToTheTitleScreen) {
    // Each piece adds its slide ticks and its turning ticks, the angle steps plus the tick that
    // finds no turn left.
    int expected = 1;  // the tick that ends it
    for (int i = 0; i < 7; i++) {
        expected += SlideTicks(game.pieces.pieces[i], game.target.pieces[i]);
        expected += std::abs(game.target.pieces[i].angle - game.pieces.pieces[i].angle) / 4096 + 1;
    }
    bool savedMiddle = false;
    for (int guard = 0; guard < 100000 && game.state == TitleAnimating; guard++) {
        // Advancing the headless clock by one tick period lets the window's timer fire, and
        // FieldHandler counts each delivery.
        HeadlessAdvance(TITLE_TICK_MS);
        if (!savedMiddle && game.titlePiece == 3) {
            SaveShot("title_middle.png");
            savedMiddle = true;
        }
    }
    // The extra 50 ms checks that no tick arrives after the timer stops, since timerTicks must
    // still equal the expected count.
    HeadlessAdvance(50);
    SaveShot("title_end.png");
    EXPECT_EQ(game.state, TitleShown);
    EXPECT_FALSE(TimerRunning(window, TITLE_TIMER));
    EXPECT_EQ(timerTicks, expected);
    for (int i = 0; i < 7; i++) {
        const Piece& p = game.pieces.pieces[i];
        const Piece& t = game.target.pieces[i];
        EXPECT_TRUE(p.x == t.x && p.y == t.y && p.angle == t.angle && p.flipped == t.flipped && p.kind == t.kind)
            << "piece " << i;
    }
    printf("title animation: %d ticks\n", timerTicks);
}

TEST_F(TitleAnimation, AnAngleOffTheTurnGridStillArrives) {
    game.titleTurning = true;
    // The angle is two steps plus 1000 past the target; three ticks must land exactly on it, and
    // the fourth moves on to piece 1.
    game.pieces.pieces[0].angle = Target().angle + 4096 * 2 + 1000;
    for (int tick = 0; tick < 3; tick++) TitleAnimationStep();
    EXPECT_EQ(game.pieces.pieces[0].angle, game.target.pieces[0].angle);
    TitleAnimationStep();
    EXPECT_EQ(game.titlePiece, 1);
}

TEST_F(TitleAnimation, ATickAfterTheTitleLeavesPlayAlone) {
    game.titlePiece = 3;
    // With play already started, a late tick must leave the pieces and state alone, and the timer
    // is found stopped afterwards.
    game.state = Playing;
    Figure before = game.pieces;
    TitleAnimationStep();
    EXPECT_EQ(memcmp(&game.pieces, &before, sizeof(Figure)), 0);
    EXPECT_EQ(game.state, Playing);
    EXPECT_FALSE(TimerRunning(window, TITLE_TIMER));
}

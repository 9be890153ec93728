// Edge segments, their reduction to an outline, the solved test and the
// snap of a dropped piece.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/figure_data.h"
#include "core/game.h"
#include "tests/piece_fixture.h"
#include "outline/segments.h"
#include "outline/solved.h"

namespace {


// Pieces placed by the pixel of their first vertex at angle 0.
Piece SquareAt(int left, int top) { return MakePiece(Square, 0.5 + left / 34.0, 0.5 + top / 34.0, 0); }
// At angle 0, both pieces' positions lie half or a third of a unit from their first vertex. With
// 34 pixels per unit, as the divisions assume, that vertex lands on (left, top).
Piece SmallTriangleAt(int left, int top) {
    return MakePiece(SmallTriangle, 1.0 / 3.0 + left / 34.0, 1.0 / 3.0 + top / 34.0, 0);
}

// The direction index selects H, V, R or F. Any value outside 0..3 prints '?', so a corrupt
// segment still describes.
std::string Describe(const EdgeSegment& s) {
    static const char names[] = "HVRF";
    char text[80];
    snprintf(text, sizeof text, "%c(%d,%d)-(%d,%d)", s.direction >= 0 && s.direction < 4 ? names[s.direction] : '?',
             s.x1, s.y1, s.x2, s.y2);
    return text;
}

std::string Describe(const OutlineEntry* entries, int count) {
    std::string s;
    for (int i = 0; i < count; i++) {
        if (i) s += ' ';
        s += Describe(entries[i].segment);
    }
    return s;
}

// "Free" figure 1 of the library's data, as the game places it.
Figure FreeOne() {
    return FitFigure(FigureData[0], PLAY_SCALE, 240, 268);
}

// Seven pieces that do not touch, each with its own outline.
Figure Spread() {
    // No two pieces touch, so no edge cancels. The 5 triangles give 15 edges and the square and
    // parallelogram give 4 each, 23 in all.
    Figure f{};
    f.pieces[0] = MakePiece(LargeTriangle, 1.0, 1.0, 0);
    f.pieces[1] = MakePiece(LargeTriangle, 5.0, 1.0, 16384);
    f.pieces[2] = MakePiece(MediumTriangle, 9.0, 1.0, 8192);
    f.pieces[3] = SquareAt(30, 150);
    f.pieces[4] = MakePiece(Parallelogram, 3.0, 5.5, 0);
    f.pieces[5] = SmallTriangleAt(150, 150);
    f.pieces[6] = MakePiece(SmallTriangle, 6.0, 6.5, 32768);
    return f;
}

// The tests change the global game, so it is reset on both sides. Load makes the pieces equal to
// the target and builds the target outline, so the figure is solved until a test moves a piece.
class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGame(); }
    void TearDown() override { ResetGame(); }
    void Load(const Figure& target) {
        game.target = target;
        game.pieces = target;
        BuildTargetOutline(PLAY_SCALE);
    }
};

// The same two endpoints give one segment in either order, vertical ones ordered by y and the
// others by x. That is why the shared diagonal of two triangles comes out identical from both.
TEST_F(OutlineTest, MakeSegmentClassifiesAndOrders) {
    struct Case {
        int x1, y1, x2, y2;
        const char* expected;
    };
    const Case cases[] = {
        {10, 0, 14, 40, "V(10,0)-(14,40)"},
        {14, 40, 10, 0, "V(10,0)-(14,40)"},
        {10, 40, 60, 44, "H(10,40)-(60,44)"},
        {60, 44, 10, 40, "H(10,40)-(60,44)"},
        {40, 0, 0, 40, "R(0,40)-(40,0)"},
        {0, 40, 40, 0, "R(0,40)-(40,0)"},
        {0, 0, 5, 5, "F(0,0)-(5,5)"},
        {5, 5, 0, 0, "F(0,0)-(5,5)"},
        {0, 0, 4, 4, "V(0,0)-(4,4)"},
        // Equal y: the second point comes first.
        {3, 7, 1, 7, "V(1,7)-(3,7)"},
        {1, 7, 3, 7, "V(3,7)-(1,7)"},
        // Not at a multiple of 45 degrees: still one of the four.
        {0, 0, 30, 10, "F(0,0)-(30,10)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(MakeSegment(c.x1, c.y1, c.x2, c.y2)), c.expected);
    }
    // Far-apart ints do not overflow the tests.
    EXPECT_EQ(MakeSegment(INT32_MIN, 0, INT32_MAX, 0).direction, Horizontal);
}

// Segments count as collinear when their lines are at most 4 pixels apart, measured along x or y.
// For example, a rising line shifted 4 passes and 5 fails. They need not overlap, as the
// horizontal pair 60 pixels apart shows. Different directions, or a direction outside the four,
// are never collinear.
TEST_F(OutlineTest, CollinearWithinFourPixels) {
    EdgeSegment rising = MakeSegment(0, 40, 40, 0);
    EXPECT_TRUE(CollinearSegments(rising, MakeSegment(4, 40, 44, 0)));
    EXPECT_FALSE(CollinearSegments(rising, MakeSegment(5, 40, 45, 0)));
    EXPECT_TRUE(CollinearSegments(rising, MakeSegment(-4, 40, 36, 0)));
    EXPECT_FALSE(CollinearSegments(rising, MakeSegment(-5, 40, 35, 0)));
    EdgeSegment falling = MakeSegment(0, 0, 40, 40);
    EXPECT_TRUE(CollinearSegments(falling, MakeSegment(10, 14, 50, 54)));
    EXPECT_FALSE(CollinearSegments(falling, MakeSegment(10, 15, 50, 55)));
    EXPECT_TRUE(CollinearSegments(MakeSegment(0, 10, 40, 10), MakeSegment(100, 14, 140, 14)));
    EXPECT_FALSE(CollinearSegments(MakeSegment(0, 10, 40, 10), MakeSegment(0, 10, 0, 50)));
    EdgeSegment odd = rising;
    odd.direction = 7;
    EXPECT_FALSE(CollinearSegments(odd, odd));
}

// The result is -1 when the two segments cannot merge: not collinear, only touching, or gapped. It
// is 0 when they cancel entirely and 1 or 2 for the leftover pieces. Leftovers of up to 3 pixels
// vanish: 0..40 with 3..80 leaves only 40..80, and 0..80 with 20..78 leaves only 0..20. Each pair
// is also run swapped, so the result must not depend on argument order.
TEST_F(OutlineTest, MergeSegmentsCases) {
    struct Case {
        EdgeSegment a, b;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {MakeSegment(0, 10, 40, 10), MakeSegment(3, 12, 37, 12), 0, ""},
        {MakeSegment(0, 10, 40, 10), MakeSegment(40, 10, 80, 10), -1, ""},
        {MakeSegment(0, 10, 40, 10), MakeSegment(50, 10, 80, 10), -1, ""},
        {MakeSegment(0, 10, 40, 10), MakeSegment(3, 10, 80, 10), 1, "H(40,10)-(80,10)"},
        {MakeSegment(0, 10, 80, 10), MakeSegment(20, 10, 50, 10), 2, "H(0,10)-(20,10) H(50,10)-(80,10)"},
        {MakeSegment(0, 10, 40, 10), MakeSegment(20, 10, 80, 10), 2, "H(0,10)-(20,10) H(40,10)-(80,10)"},
        {MakeSegment(0, 10, 80, 10), MakeSegment(20, 10, 78, 10), 1, "H(0,10)-(20,10)"},
        {MakeSegment(0, 10, 40, 10), MakeSegment(0, 10, 0, 50), -1, ""},
        // Vertical segments go by y; diagonals by x.
        {MakeSegment(5, 0, 5, 60), MakeSegment(6, 30, 6, 90), 2, "V(5,0)-(6,30) V(5,60)-(6,90)"},
        {MakeSegment(0, 68, 68, 0), MakeSegment(34, 34, 68, 0), 1, "R(0,68)-(34,34)"},
        {MakeSegment(0, 0, 34, 34), MakeSegment(2, 0, 36, 34), 0, ""},
    };
    for (const Case& c : cases) {
        for (int swap = 0; swap < 2; swap++) {
            const EdgeSegment& a = swap ? c.b : c.a;
            const EdgeSegment& b = swap ? c.a : c.b;
            // Zeroed so unused slots hold defined values, though only the first result entries are
            // read.
            EdgeSegment out[2] = {};
            int result = MergeSegments(a, b, out);
            EXPECT_EQ(result, c.result) << Describe(a) << " with " << Describe(b);
            std::string got;
            for (int i = 0; i < result; i++) {
                if (i) got += ' ';
                got += Describe(out[i]);
            }
            EXPECT_EQ(got, c.out) << Describe(a) << " with " << Describe(b);
        }
    }
}

// A square's two triangles share the diagonal, which cancels, leaving the four sides. The
// survivors keep their input order, which is why the two orders below differ.
TEST_F(OutlineTest, TwoTrianglesReduceToTheSquare) {
    const int edges[6][4] = {{0, 0, 34, 0}, {34, 0, 0, 34}, {0, 0, 0, 34},
                             {34, 0, 34, 34}, {0, 34, 34, 34}, {0, 34, 34, 0}};
    OutlineEntry entries[6];
    for (int i = 0; i < 6; i++) {
        entries[i] = {MakeSegment(edges[i][0], edges[i][1], edges[i][2], edges[i][3]), Pending};
    }
    int n = ReduceSegments(entries, 6);
    EXPECT_EQ(Describe(entries, n), "H(0,0)-(34,0) V(0,0)-(0,34) V(34,0)-(34,34) H(0,34)-(34,34)");

    // The same two triangles as pieces.
    EdgeSegment first[4], second[4];
    PixelPoint points[4];
    // PieceSegments returns the edge count and fills the edges and corners. The arrays hold 4 for
    // the four-sided pieces, and a triangle fills 3.
    ASSERT_EQ(PieceSegments(SmallTriangleAt(0, 0), PLAY_SCALE, false, first, points), 3);
    EXPECT_EQ(Describe(first[0]) + Describe(first[1]) + Describe(first[2]), "H(0,0)-(34,0)R(0,34)-(34,0)V(0,0)-(0,34)");
    ASSERT_EQ(PieceSegments(MakePiece(SmallTriangle, 2.0 / 3.0, 2.0 / 3.0, 32768), PLAY_SCALE, false, second, points),
              3);
    EXPECT_EQ(Describe(second[0]) + Describe(second[1]) + Describe(second[2]),
              "H(0,34)-(34,34)R(0,34)-(34,0)V(34,0)-(34,34)");
    OutlineEntry pieces[6];
    for (int i = 0; i < 3; i++) {
        pieces[i] = {first[i], Pending};
        pieces[3 + i] = {second[i], Pending};
    }
    n = ReduceSegments(pieces, 6);
    EXPECT_EQ(Describe(pieces, n), "H(0,0)-(34,0) V(0,0)-(0,34) H(0,34)-(34,34) V(34,0)-(34,34)");
}

// An empty input reduces to nothing. Removing 20..40 and 60..80 from 0..100 leaves three
// stretches.
TEST_F(OutlineTest, ReduceSegmentsEdgeCases) {
    EXPECT_EQ(ReduceSegments(nullptr, 0), 0);
    // A segment split twice by shorter ones: every stretch covered once survives.
    OutlineEntry entries[3] = {{MakeSegment(0, 10, 100, 10), Pending},
                               {MakeSegment(20, 10, 40, 10), Pending},
                               {MakeSegment(60, 10, 80, 10), Pending}};
    int n = ReduceSegments(entries, 3);
    EXPECT_EQ(Describe(entries, n), "H(0,10)-(20,10) H(40,10)-(60,10) H(80,10)-(100,10)");
}

// Building one figure twice gives identical edges, so every edge meets its copy and all cancel to
// 0.
TEST_F(OutlineTest, FigureAndItsCopyCancel) {
    for (const Figure& figure : {FreeOne(), Spread()}) {
        OutlineEntry first[OUTLINE_CAPACITY], second[OUTLINE_CAPACITY];
        int a = BuildOutline(figure, PLAY_SCALE, true, first);
        int b = BuildOutline(figure, PLAY_SCALE, true, second);
        EXPECT_GT(a, 0);
        OutlineEntry joined[2 * OUTLINE_CAPACITY];
        for (int i = 0; i < a; i++) joined[i] = {first[i].segment, Pending};
        for (int i = 0; i < b; i++) joined[a + i] = {second[i].segment, Pending};
        EXPECT_EQ(ReduceSegments(joined, a + b), 0);
    }
    // Seven separate pieces keep all their 23 edges.
    OutlineEntry entries[OUTLINE_CAPACITY];
    EXPECT_EQ(BuildOutline(Spread(), PLAY_SCALE, true, entries), 23);
}

// Every library figure must both cancel against its copy and count as solved when the pieces equal
// the target.
TEST_F(OutlineTest, EveryLibraryFigureCancelsWithItsCopy) {
    int total = 0;
    for (int count : FigureGroupCounts) total += count;
    ASSERT_GT(total, 0);
    for (int i = 0; i < total; i++) {
        const Figure figure = FitFigure(FigureData[i], PLAY_SCALE, 240, 268);
        OutlineEntry first[OUTLINE_CAPACITY], second[OUTLINE_CAPACITY];
        int a = BuildOutline(figure, PLAY_SCALE, true, first);
        int b = BuildOutline(figure, PLAY_SCALE, true, second);
        OutlineEntry joined[2 * OUTLINE_CAPACITY];
        for (int k = 0; k < a; k++) joined[k] = {first[k].segment, Pending};
        for (int k = 0; k < b; k++) joined[a + k] = {second[k].segment, Pending};
        EXPECT_EQ(ReduceSegments(joined, a + b), 0) << "figure " << i;
        Load(figure);
        EXPECT_TRUE(IsSolved()) << "figure " << i;
    }
}

// Solving compares outlines, not which piece sits where, so swapping pieces of one shape leaves
// the figure solved.
TEST_F(OutlineTest, SolvedWhenPiecesLieOnTheSilhouette) {
    Load(FreeOne());
    EXPECT_TRUE(IsSolved());
    // Pieces of the same shape may stand in each other's places.
    std::swap(game.pieces.pieces[4], game.pieces.pieces[6]);
    EXPECT_TRUE(IsSolved());
    std::swap(game.pieces.pieces[1], game.pieces.pieces[2]);
    EXPECT_TRUE(IsSolved());
    // The silhouette's own outline is left as it was.
    OutlineEntry before[OUTLINE_CAPACITY];
    std::copy(game.targetOutline.entries, game.targetOutline.entries + OUTLINE_CAPACITY, before);
    int count = game.targetOutline.count;
    IsSolved();
    EXPECT_EQ(game.targetOutline.count, count);
    EXPECT_EQ(Describe(game.targetOutline.entries, count), Describe(before, count));
}

// A 5-pixel shift is 5 / 34 of a unit, one past the 4-pixel tolerance. Every piece is moved along
// each axis in both directions, and each must break the solve.
TEST_F(OutlineTest, OnePieceFivePixelsOffIsNotSolved) {
    for (const Figure& figure : {FreeOne(), Spread()}) {
        for (int i = 0; i < 7; i++) {
            for (int axis = 0; axis < 2; axis++) {
                for (int sign : {-1, 1}) {
                    Load(figure);
                    double& coordinate = axis ? game.pieces.pieces[i].y : game.pieces.pieces[i].x;
                    coordinate += sign * 5.0 / 34.0;
                    EXPECT_FALSE(IsSolved()) << "piece " << i << " axis " << axis << " sign " << sign;
                }
            }
        }
    }
}

// Here the medium triangle and the two small ones swap places between target and player. The
// outlines still match, and a 5-pixel nudge of the medium triangle breaks it.
TEST_F(OutlineTest, DifferentPiecesCoveringTheSameShapeAreSolved) {
    // Two small triangles make the medium triangle's shape: apex (1, 0), base
    // from (0, 1) to (2, 1) in units. One figure has the medium triangle at A
    // and the small ones at B; the player puts them the other way round.
    auto place = [](Figure& f, double ax, double bx, double y) {
        f.pieces[0] = MakePiece(MediumTriangle, ax + 1.0, y + 2.0 / 3.0, 57344);
        f.pieces[1] = MakePiece(SmallTriangle, bx + 2.0 / 3.0, y + 2.0 / 3.0, 32768);
        f.pieces[2] = MakePiece(SmallTriangle, bx + 4.0 / 3.0, y + 2.0 / 3.0, 16384);
    };
    Figure target = Spread();
    place(target, 1.0, 4.0, 0.5);
    Figure player = target;
    place(player, 4.0, 1.0, 0.5);
    game.target = target;
    game.pieces = player;
    BuildTargetOutline(PLAY_SCALE);
    EXPECT_TRUE(IsSolved());
    game.pieces.pieces[0].y += 5.0 / 34.0;
    EXPECT_FALSE(IsSolved());
}

// At flipScale 0.5 the player's outline is squeezed and does not match. Rebuilding the target
// during the flip gives the full shape, so the figure is solved once the flip ends.
TEST_F(OutlineTest, FlipSqueezeCountsForThePlayerOnly) {
    Load(FreeOne());
    game.flipAnimating = true;
    game.flipScale = 0.5f;
    EXPECT_FALSE(IsSolved());
    BuildTargetOutline(PLAY_SCALE);  // the silhouette never squeezes
    game.flipAnimating = false;
    EXPECT_TRUE(IsSolved());
}

// Only the coordinate that closes the gap is written; the other keeps its preset 100. For the
// rising line x + y = 40, the moving point (10, 33) gives 43, so dy = -3. For the falling line y -
// x = 0, (10, 7) gives -3, so dy = +3.
TEST_F(OutlineTest, LineSnapOffsetByDirection) {
    struct Case {
        EdgeSegment fixed, moving;
        int dx, dy;
    };
    const Case cases[] = {
        {MakeSegment(0, 10, 40, 10), MakeSegment(5, 13, 60, 13), 100, -3},
        {MakeSegment(10, 0, 10, 40), MakeSegment(7, 5, 7, 60), 3, 100},
        {MakeSegment(0, 40, 40, 0), MakeSegment(10, 33, 40, 3), 100, -3},
        {MakeSegment(0, 0, 40, 40), MakeSegment(10, 7, 50, 47), 100, 3},
    };
    for (const Case& c : cases) {
        int dx = 100, dy = 100;
        LineSnapOffset(c.fixed, c.moving, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << Describe(c.fixed);
        EXPECT_EQ(dy, c.dy) << Describe(c.fixed);
    }
}

// Stage 1 pulls a corner within 4 pixels onto a silhouette corner. For example, the square at (34,
// 146) is 4 right and 4 up, so it gets (-4, 4).
TEST_F(OutlineTest, DropSnapStage1CornerToSilhouette) {
    Load(Spread());
    for (int shift : {-3, 3}) {
        game.pieces = game.target;
        game.pieces.pieces[3] = SquareAt(30 + shift, 150);
        int dx = 99, dy = 99;
        DropSnapOffset(3, &dx, &dy);
        EXPECT_EQ(dx, -shift);
        EXPECT_EQ(dy, 0);
    }
    game.pieces = game.target;
    game.pieces.pieces[3] = SquareAt(34, 146);
    int dx, dy;
    DropSnapOffset(3, &dx, &dy);
    EXPECT_EQ(dx, -4);
    EXPECT_EQ(dy, 4);
}

TEST_F(OutlineTest, DropSnapStage1TakesTheFirstCornerOfThePieceNotOfTheOutline) {
    // Corner 0 of the dropped square is 3 px from the silhouette square's
    // corner; corner 1 is near a triangle whose edges come first in the
    // outline. The piece's corners are searched first: (-3, 0), not (2, 1).
    Figure figure = Spread();
    figure.pieces[0] = SmallTriangleAt(69, 151);
    Load(figure);
    game.pieces.pieces[3] = SquareAt(33, 150);
    int dx = 99, dy = 99;
    DropSnapOffset(3, &dx, &dy);
    EXPECT_EQ(dx, -3);
    EXPECT_EQ(dy, 0);
}

// Ten pixels puts the corners out of reach, but the top and bottom edges lie on the silhouette's.
// Stage 2 then returns (0, 0), even though a piece's corner is 2 pixels away. With the square at
// (40, 153), its top edge is 3 below, so it snaps by dy = -3.
TEST_F(OutlineTest, DropSnapStage2StopsOnAnOverlappingEdge) {
    Load(Spread());
    for (int shift : {-10, 10}) {
        game.pieces = game.target;
        game.pieces.pieces[3] = SquareAt(30 + shift, 150);
        // Another piece whose corner is 2 pixels from the square's corner:
        // stage 3 would move the square, but stage 2 has already decided.
        game.pieces.pieces[5] = SmallTriangleAt(30 + shift + 34 + 2, 150);
        int dx = 99, dy = 99;
        DropSnapOffset(3, &dx, &dy);
        EXPECT_EQ(dx, 0) << shift;
        EXPECT_EQ(dy, 0) << shift;
    }
    // Three pixels low and ten to the right: the top edge snaps up.
    game.pieces = game.target;
    game.pieces.pieces[3] = SquareAt(40, 153);
    int dx, dy;
    DropSnapOffset(3, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -3);
}

TEST_F(OutlineTest, DropSnapStages3And4OtherPieces) {
    // Shifting the whole figure 100 units away puts the silhouette out of reach, so only stages 3
    // and 4, which look at other pieces, can act.
    Figure far = Spread();
    for (Piece& p : far.pieces) p.x += 100;
    Load(far);
    // Stage 3: the square's corner 3 right and 2 below a triangle's corner.
    game.pieces.pieces[3] = SquareAt(100, 100);
    game.pieces.pieces[5] = SmallTriangleAt(134 + 3, 100 + 2);
    int dx, dy;
    DropSnapOffset(5, &dx, &dy);
    EXPECT_EQ(dx, -3);
    EXPECT_EQ(dy, -2);
    DropSnapOffset(3, &dx, &dy);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, 2);
    // Stage 4: the triangle's top edge 3 below the square's bottom edge,
    // overlapping it, with no corners within reach.
    game.pieces.pieces[5] = SmallTriangleAt(110, 137);
    DropSnapOffset(5, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -3);
    // Far from everything: nothing after all four stages.
    game.pieces.pieces[5] = SmallTriangleAt(200, 20);
    DropSnapOffset(5, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // Out-of-range indexes give no offset.
    dx = dy = 7;
    DropSnapOffset(7, &dx, &dy);
    EXPECT_EQ(dx | dy, 0);
    DropSnapOffset(-1, &dx, &dy);
    EXPECT_EQ(dx | dy, 0);
}

// Huge coordinates, an extreme angle and an unknown kind must not solve the figure, and no snap
// may exceed the 4-pixel reach. Out-of-range outline counts are only exercised, with nothing
// asserted.
TEST_F(OutlineTest, WildPiecesNeitherCrashNorSolve) {
    Load(FreeOne());
    game.pieces.pieces[2].x = 1e200;
    game.pieces.pieces[3].y = -1e200;
    game.pieces.pieces[4].angle = INT32_MIN;
    game.pieces.pieces[5].kind = 42;
    EXPECT_FALSE(IsSolved());
    for (int i = 0; i < 7; i++) {
        int dx, dy;
        DropSnapOffset(i, &dx, &dy);
        EXPECT_LE(std::abs(dx), 4);
        EXPECT_LE(std::abs(dy), 4);
    }
    // A corrupt outline count is kept within the arrays.
    game.targetOutline.count = 1000;
    game.playerOutline.count = -5;
    int dx, dy;
    DropSnapOffset(0, &dx, &dy);
    IsSolved();
}

// The fixed seed makes every run draw the same figures. wild() gives magnitudes from 10^-3 to
// 10^40 of either sign, and three times in four reduces them modulo 8. Kinds fall near Square or
// anywhere from -2 to 6. Angles are arbitrary or multiples of 8192. flipScale may be negative.
TEST_F(OutlineTest, RandomWildFiguresAreHandled) {
    // Anything a corrupt file or a runaway drag might leave in the pieces;
    // the sanitizer build turns any undefined step into a failure.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> exponent(-3, 40);
    std::uniform_int_distribution<int> coin(0, 3), kind(-2, 6);
    std::uniform_int_distribution<int32_t> angle(INT32_MIN, INT32_MAX);
    auto wild = [&] {
        double v = std::pow(10.0, exponent(random)) * (coin(random) < 2 ? 1 : -1);
        return coin(random) == 0 ? v : std::fmod(v, 8.0);
    };
    for (int n = 0; n < 300; n++) {
        for (Figure* figure : {&game.target, &game.pieces}) {
            for (Piece& p : figure->pieces) {
                p = MakePiece(coin(random) ? Square + coin(random) - 1 : kind(random), wild(), wild(),
                              coin(random) ? angle(random) : 8192 * coin(random), coin(random) == 0);
            }
        }
        game.flipAnimating = coin(random) == 0;
        game.flipScale = (float)std::fmod(wild(), 2.0);
        BuildTargetOutline(PLAY_SCALE);
        IsSolved();
        for (int i = 0; i < 7; i++) {
            int dx, dy;
            DropSnapOffset(i, &dx, &dy);
            EXPECT_LE(std::abs(dx), 4);
            EXPECT_LE(std::abs(dy), 4);
        }
        // The fitted result is discarded; only FitFigure's handling of wild input is exercised.
        FitFigure(game.target, PLAY_SCALE, 240, 268);
    }
}

}  // namespace

// Picking pieces with the stylus: corner reach, the probe-based inside test
// with its band along the edges, pixel runs, and the stacking order.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/game.h"
#include "interaction/hit_test.h"
#include "tests/piece_fixture.h"

namespace {

// Square (102, 102)-(136, 136), centre pixel (119, 119).
const Piece TestSquare = MakePiece(Square, 3.5, 3.5);
// Small triangle (23, 23), (57, 23), (23, 57), centre pixel (34, 34); its
// long edge is the line x + y = 80.
const Piece TestTriangle = MakePiece(SmallTriangle, 1, 1);

// Sizes the buffer at the major-axis length plus one, one slot per step: (0,0) to (3,1) gives n =
// 3 and four points. Each point is appended as "(x,y)" so a whole run compares as one string.
std::string RunText(int x1, int y1, int x2, int y2) {
    int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    std::vector<PixelPoint> run(n + 1);
    int count = RasteriseSegment(x1, y1, x2, y2, run.data());
    std::string s;
    char text[40];
    for (int i = 0; i < count; i++) {
        snprintf(text, sizeof text, "(%d,%d)", run[i].x, run[i].y);
        s += text;
    }
    return s;
}

// The plain definition: every point of one run against every point of the other.
bool TouchAllPairs(int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2, int by2) {
    // Each buffer gets one slot per step along its segment's major axis plus one. A segment from
    // (0,0) to (10,3) needs 11 slots.
    std::vector<PixelPoint> p(std::max(std::abs(ax2 - ax1), std::abs(ay2 - ay1)) + 1);
    std::vector<PixelPoint> q(std::max(std::abs(bx2 - bx1), std::abs(by2 - by1)) + 1);
    int np = RasteriseSegment(ax1, ay1, ax2, ay2, p.data());
    int nq = RasteriseSegment(bx1, by1, bx2, by2, q.data());
    // A brute-force check over every pair of points. Two points touch when they are the same pixel
    // or one of its eight neighbours, so both |dx| and |dy| must be at most 1.
    for (int i = 0; i < np; i++) {
        for (int j = 0; j < nq; j++) {
            if (std::abs(p[i].x - q[j].x) <= 1 && std::abs(p[i].y - q[j].y) <= 1) return true;
        }
    }
    return false;
}

// SetUp places the seven pieces as squares at x = 60, 65 … 90 units, y = 60. At 34 pixels per unit
// that is about x = 2000 and beyond, far outside the field. The 5-unit spacing is 170 pixels, more
// than a square's 34-pixel side, so no two parked pieces overlap and only the pieces a test moves
// in can be hit.
class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
        // Every piece parked far off the field, apart from each other.
        for (int i = 0; i < 7; i++) game.pieces.pieces[i] = MakePiece(Square, 60.0 + 5 * i, 60.0);
    }
    void TearDown() override { ResetGame(); }
};

TEST_F(HitTest, PointDistanceTruncates) {
    const int cases[][5] = {
        {0, 0, 9, 0, 9}, {0, 0, 6, 6, 8}, {0, 0, 3, 4, 5}, {10, 10, 10, 10, 0}, {-3, -4, 0, 0, 5},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, 0, INT_MIN, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PointDistance(c[0], c[1], c[2], c[3]), c[4]) << c[0] << "," << c[1];
}

TEST_F(HitTest, PieceHitTestCases) {
    struct Case {
        const char* what;
        Piece piece;
        int scale, x, y;
        int result, vertex;
    };
    const Case cases[] = {
        {"centre pixel, one-point probe", TestSquare, 34, 119, 119, Move, -1},
        {"8 px right of a corner, outside", TestSquare, 34, 144, 102, Rotate, 1},
        {"9 px right of a corner", TestSquare, 34, 145, 102, 0, -1},
        {"dx 6 dy 6 from a corner (8.49)", TestSquare, 34, 142, 108, Rotate, 1},
        {"dx 7 dy 6 from a corner (9.2)", TestSquare, 34, 143, 108, 0, -1},
        {"corner reach beats inside", TestSquare, 34, 104, 104, Rotate, 0},
        {"one pixel inside the top edge", TestSquare, 34, 119, 103, 0, -1},
        {"two pixels inside the top edge", TestSquare, 34, 119, 104, Move, -1},
        {"on the top edge", TestSquare, 34, 119, 102, 0, -1},
        {"above the top edge", TestSquare, 34, 119, 90, 0, -1},
        {"one pixel inside the right edge", TestSquare, 34, 135, 119, 0, -1},
        {"two pixels inside the right edge", TestSquare, 34, 134, 119, Move, -1},
        {"on the long edge (x+y=80)", TestTriangle, 34, 40, 40, 0, -1},
        {"x+y=79 inside the long edge", TestTriangle, 34, 40, 39, 0, -1},
        {"x+y=78 inside the long edge", TestTriangle, 34, 39, 39, 0, -1},
        {"x+y=77 inside the long edge", TestTriangle, 34, 38, 39, Move, -1},
        {"x+y=77 the other way", TestTriangle, 34, 39, 38, Move, -1},
        {"well inside the triangle", TestTriangle, 34, 30, 40, Move, -1},
        {"outside beyond the long edge", TestTriangle, 34, 45, 45, 0, -1},
        // At thumbnail scale all three corners are in reach: the first wins.
        {"lowest vertex within reach wins", TestTriangle, 5, 8, 8, Rotate, 0},
        {"stylus far off the field", TestSquare, 34, 65535, 65535, 0, -1},
        {"piece far off the field", MakePiece(Square, 1e12, -1e12), 34, 100, 100, 0, -1},
        {"unknown kind", MakePiece(9, 3.5, 3.5), 34, 119, 119, 0, -1},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that rows expecting -1 also check that a miss or a Move hit leaves the
        // vertex unwritten.
        int vertex = -1;
        EXPECT_EQ(PieceHitTest(c.x, c.y, c.piece, c.scale, &vertex), c.result) << c.what;
        EXPECT_EQ(vertex, c.vertex) << c.what;
    }
}

TEST_F(HitTest, PointInPieceWithoutVerticesIsInside) {
    // A null vertex list with a count of zero is accepted and reported as inside.
    EXPECT_TRUE(PointInPiece(nullptr, 0, 0, 0, 50, 50));
}

// Runs step one pixel along the major axis, and the minor coordinate is the truncated start + i *
// m. For (0,0) to (3,1), m = 1/3: 0.33 and 0.67 both give 0, then 3/3 gives 1. Going negative,
// -1/3 truncates toward zero to 0, not down to -1.
TEST_F(HitTest, RasteriseTruncatesTheMinorCoordinate) {
    EXPECT_EQ(RunText(0, 0, 3, 1), "(0,0)(1,0)(2,0)(3,1)");
    EXPECT_EQ(RunText(0, 0, -1, -3), "(0,0)(0,-1)(0,-2)(-1,-3)");
    EXPECT_EQ(RunText(0, 0, -3, -1), "(0,0)(-1,0)(-2,0)(-3,-1)");
    EXPECT_EQ(RunText(5, 5, 5, 5), "(5,5)");
    EXPECT_EQ(RunText(2, 7, -2, 7), "(2,7)(1,7)(0,7)(-1,7)(-2,7)");
    EXPECT_EQ(RunText(4, 0, 0, 4), "(4,0)(3,1)(2,2)(1,3)(0,4)");
    // The product i * m may fall just short: 49 * (1/49) < 1 in doubles.
    std::string run = RunText(0, 0, 49, 1);
    EXPECT_EQ(run.substr(run.size() - 6), "(49,0)");
}

TEST_F(HitTest, SegmentsTouchCases) {
    EXPECT_TRUE(SegmentsTouch(0, 0, 40, 0, 0, 1, 40, 1));   // parallel, one apart
    EXPECT_FALSE(SegmentsTouch(0, 0, 40, 0, 0, 2, 40, 2));  // two apart
    EXPECT_TRUE(SegmentsTouch(0, 0, 40, 40, 0, 40, 40, 0));  // crossing
    // The first run ends at (10,0) and the second starts at (11,1), which are diagonal neighbours.
    EXPECT_TRUE(SegmentsTouch(0, 0, 10, 0, 11, 1, 20, 1));   // end to end, diagonal neighbours
    // Here the runs end at x = 10 and start at x = 12, so column 11 separates them.
    EXPECT_FALSE(SegmentsTouch(0, 0, 10, 0, 12, 0, 20, 0));
    EXPECT_TRUE(SegmentsTouch(5, 5, 5, 5, 6, 6, 6, 6));  // single points
    // Coordinates far outside the field neither overflow nor take long.
    EXPECT_FALSE(SegmentsTouch(INT_MIN, 0, INT_MAX, 0, 0, 5, 0, 9));
    // The huge run at y = 0 passes under x = 0 to 10 of the run at y = 1, one row apart.
    EXPECT_TRUE(SegmentsTouch(INT_MIN, 0, INT_MAX, 0, 0, 1, 10, 1));
    EXPECT_TRUE(SegmentsTouch(0, 1, 10, 1, INT_MAX, 0, INT_MIN, 0));
    // These are two short runs at opposite corners of the int range. Their distance is far beyond
    // what fits in an int.
    EXPECT_FALSE(SegmentsTouch(INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN, INT_MAX, INT_MAX, INT_MAX - 10, INT_MAX));
}

TEST_F(HitTest, SegmentsTouchEqualsAllPairs) {
    // Short and long segments in every direction, on both sides of zero
    // where truncation toward zero changes the runs.
    std::mt19937 random(12345);
    // near gives short segments crossing zero. far, used on every fourth round, gives longer ones.
    std::uniform_int_distribution<int> near(-30, 30), far(-300, 300);
    int touching = 0;
    for (int n = 0; n < 20000; n++) {
        // The case must agree with the all-pairs definition for every one of the 20000 random
        // pairs.
        auto& d = n % 4 == 0 ? far : near;
        int c[8];
        for (int& v : c) v = d(random);
        // Often put the second segment right next to the first.
        if (n % 2) {
            // near / 10 is -3 to 3, so the second segment starts within three pixels of the first
            // one's start.
            c[4] = c[0] + near(random) / 10;
            c[5] = c[1] + near(random) / 10;
        }
        bool expected = TouchAllPairs(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        // Adds 1 for each touching pair and feeds the balance check at the end.
        touching += expected;
        // ASSERT stops at the first disagreement and prints all eight coordinates, so the case can
        // be rerun by hand.
        ASSERT_EQ(SegmentsTouch(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]), expected)
            << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " " << c[4] << " " << c[5] << " " << c[6] << " "
            << c[7];
    }
    // Both outcomes well represented.
    EXPECT_GT(touching, 2000);
    // The bounds require at least a tenth of the rounds to touch and at least a tenth not to.
    EXPECT_LT(touching, 18000);
}

// Nonzero entries mark pieces that were hit. stackOrder starts at 0..6, bottom to top. Piece 2
// sits above piece 0, so it wins until 0 is raised to the top. With no hits the result is -1.
TEST_F(HitTest, TopmostHitWalksTheOrderFromTheTop) {
    int results[7] = {1, 0, 2, 0, 0, 0, 0};
    EXPECT_EQ(TopmostHit(results), 2);
    RaisePiece(0);
    EXPECT_EQ(TopmostHit(results), 0);
    int none[7] = {};
    EXPECT_EQ(TopmostHit(none), -1);
}

TEST_F(HitTest, RaisePieceKeepsTheOthersInOrder) {
    // Joins stackOrder from the bottom to the top into one string of digits.
    auto order = [] {
        std::string s;
        for (int i : game.stackOrder) s += std::to_string(i);
        return s;
    };
    // The piece at the top is already there, so nothing changes. Raising 0 then moves it to the
    // end, and the others shift down in their old order.
    RaisePiece(6);
    EXPECT_EQ(order(), "0123456");
    RaisePiece(0);
    EXPECT_EQ(order(), "1234560");
    RaisePiece(3);
    EXPECT_EQ(order(), "1245603");
    RaisePiece(3);
    EXPECT_EQ(order(), "1245603");
    // Indexes outside 0..6 leave the order untouched.
    RaisePiece(7);
    RaisePiece(-1);
    EXPECT_EQ(order(), "1245603");
}

TEST_F(HitTest, PieceDownPicksTheTopmostOfOverlappingPieces) {
    // Square 2 covers x 102 to 136 and square 5 covers x 112 to 146. They overlap at x 112 to 136.
    game.pieces.pieces[2] = TestSquare;
    game.pieces.pieces[5] = MakePiece(Square, 3.8, 3.5);  // (112, 102)-(146, 136)
    game.hintVisible = true;
    // (125,119) lies inside both squares. Square 5 is higher in the starting order, so it is
    // selected with Move. The tap also hides the hint and is stored as lastX and lastY.
    PieceDown(nullptr, 125, 119, PLAY_SCALE);
    EXPECT_FALSE(game.hintVisible);
    EXPECT_EQ(game.selected, 5);
    EXPECT_EQ(game.dragMode, Move);
    EXPECT_EQ(game.lastX, 125);
    EXPECT_EQ(game.lastY, 119);
    // Where only the lower piece lies, it is picked and raised...
    PieceDown(nullptr, 107, 119, PLAY_SCALE);
    EXPECT_EQ(game.selected, 2);
    EXPECT_EQ(game.stackOrder[6], 2);
    // ...and now wins in the overlap.
    PieceDown(nullptr, 125, 119, PLAY_SCALE);
    EXPECT_EQ(game.selected, 2);
}

TEST_F(HitTest, PieceDownKindOfHitDoesNotDecide) {
    // Square 3 covers (119,119) to (153,153). Its corner 0 is 2.83 px from the tap, within reach,
    // while (121,121) is well inside square 5.
    game.pieces.pieces[5] = TestSquare;                     // inside hit at (121, 121)
    game.pieces.pieces[3] = MakePiece(Square, 4.0, 4.0);    // corner (119, 119) in reach
    // Piece 5 wins over piece 3 because it is higher in the stack, even though piece 3 offers a
    // corner.
    PieceDown(nullptr, 121, 121, PLAY_SCALE);
    EXPECT_EQ(game.selected, 5);
    EXPECT_EQ(game.dragMode, Move);
    RaisePiece(3);
    PieceDown(nullptr, 121, 121, PLAY_SCALE);
    // Once piece 3 is on top it wins the same tap, and it wins by Rotate on vertex 0.
    EXPECT_EQ(game.selected, 3);
    EXPECT_EQ(game.dragMode, Rotate);
    EXPECT_EQ(game.grabbedVertex, 0);
}

TEST_F(HitTest, PieceDownCornersOfSeveralPieces) {
    // Both squares have a corner at (136,136), and the tap at (137,137) is 1.41 px from it. The
    // stack alone picks which piece and which vertex index is reported.
    game.pieces.pieces[5] = TestSquare;                   // corner 2 at (136, 136)
    game.pieces.pieces[3] = MakePiece(Square, 4.5, 4.5);  // corner 0 at (136, 136)
    PieceDown(nullptr, 137, 137, PLAY_SCALE);
    EXPECT_EQ(game.selected, 5);
    EXPECT_EQ(game.dragMode, Rotate);
    EXPECT_EQ(game.grabbedVertex, 2);
    RaisePiece(3);
    PieceDown(nullptr, 137, 137, PLAY_SCALE);
    EXPECT_EQ(game.selected, 3);
    EXPECT_EQ(game.grabbedVertex, 0);
}

TEST_F(HitTest, PieceDownMissChangesOnlySelectionAndHint) {
    game.pieces.pieces[2] = TestSquare;
    // (135,103) is about 1.4 px from corner 1 at (136,102), so square 2 is selected for Rotate.
    PieceDown(nullptr, 135, 103, PLAY_SCALE);  // corner 1
    ASSERT_EQ(game.selected, 2);
    // This snapshot is used to show that the miss below changes nothing but selected and
    // hintVisible.
    const Game before = game;
    game.hintVisible = true;
    // (20,200) is far from square 2 and from every parked piece.
    PieceDown(nullptr, 20, 200, PLAY_SCALE);
    EXPECT_EQ(game.selected, -1);
    EXPECT_FALSE(game.hintVisible);
    EXPECT_EQ(game.dragMode, before.dragMode);
    EXPECT_EQ(game.lastX, before.lastX);
    EXPECT_EQ(game.lastY, before.lastY);
    EXPECT_EQ(game.grabbedVertex, before.grabbedVertex);
    // A miss raises no piece, so the whole stack order matches byte for byte.
    EXPECT_EQ(0, memcmp(game.stackOrder, before.stackOrder, sizeof game.stackOrder));
}

TEST_F(HitTest, OnlyAHitRequestsARepaint) {
    // The window system is reset before and after this test so the window does not carry over to
    // other tests.
    ResetWindowSystem();
    Window* window = CreateAppWindow("VelquinHitTest", "", StyleVisible, PixelRect{0, 26, 240, 320}, nullptr,
                                     [](Window* w, const Event& e) { return DefaultHandling(w, e); });
    ASSERT_NE(window, nullptr);
    game.pieces.pieces[2] = TestSquare;
    // The window must start clean, so that dirty afterwards can only come from PieceDown.
    UpdateAppWindow(window);
    ASSERT_FALSE(window->dirty);
    PieceDown(window, 20, 200, PLAY_SCALE);
    EXPECT_FALSE(window->dirty);
    // The centre of square 2 is a Move hit, and only that marks the window for a repaint.
    PieceDown(window, 119, 119, PLAY_SCALE);
    EXPECT_TRUE(window->dirty);
    ResetWindowSystem();
}

TEST_F(HitTest, RandomWildTapsAreHandled) {
    std::mt19937 random(99);
    // exponent gives magnitudes from 0.001 to 1e40. In three rounds out of four, fmod folds a
    // value into 0 to 8 units, onto the field.
    std::uniform_real_distribution<double> exponent(-3, 40);
    // kind from -2 to 6 includes kinds outside the known set. stylus % 300 keeps many taps near
    // the field while others land far away.
    std::uniform_int_distribution<int> coin(0, 3), kind(-2, 6), stylus(-70000, 70000);
    std::uniform_int_distribution<int32_t> angle(INT32_MIN, INT32_MAX);
    for (int n = 0; n < 300; n++) {
        for (Piece& p : game.pieces.pieces) {
            double x = std::pow(10.0, exponent(random)), y = std::pow(10.0, exponent(random));
            if (coin(random)) x = std::fmod(x, 8.0);
            if (coin(random)) y = std::fmod(y, 8.0);
            p = MakePiece(coin(random) ? Square : kind(random), coin(random) < 2 ? x : -x, coin(random) < 2 ? y : -y,
                          angle(random));
        }
        int x = coin(random) ? stylus(random) % 300 : stylus(random);
        int y = coin(random) ? stylus(random) % 300 : stylus(random);
        PieceDown(nullptr, x, y, PLAY_SCALE);
        // The only demand is that the selection stays a valid piece index or -1 after each wild
        // tap.
        EXPECT_GE(game.selected, -1);
        EXPECT_LE(game.selected, 6);
    }
}

}  // namespace

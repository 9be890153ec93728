// The dispatcher, the figure library and the handling of a piece, driven
// through real stylus events on the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/figure_data.h"
#include "core/figures.h"
#include "core/game.h"
#include "interaction/drag.h"
#include "platform/host_headless.h"
#include "platform/menu_bar.h"
#include "shell/shell.h"
#include "tests/game_fixture.h"
#include "tests/piece_fixture.h"
#include "tools/state_json.h"

static bool SameFigure(const Figure& a, const Figure& b) {
    for (int i = 0; i < 7; i++) {
        const Piece &p = a.pieces[i], &q = b.pieces[i];
        if (p.kind != q.kind || p.flipped != q.flipped || p.x != q.x || p.y != q.y || p.angle != q.angle) return false;
    }
    return true;
}

// Puts each player piece on the silhouette piece of its kind.
static void PlaceOnTarget() {
    // The used flags are passed to TakePieceOfKind so that target pieces sharing a kind are
    // matched to different player pieces. A negative index means no free piece of that kind was
    // left, and that target piece is skipped.
    bool used[7] = {};
    for (const Piece& t : game.target.pieces) {
        int i = TakePieceOfKind(game.pieces, t.kind, used);
        if (i < 0) continue;
        Piece& p = game.pieces.pieces[i];
        p.x = t.x;
        p.y = t.y;
        p.angle = t.angle;
        p.flipped = t.flipped;
    }
}

static int MessageCount(const char* text) {
    int n = 0;
    // Counts every recorded message whose text matches exactly, so a test can tell one message
    // from the same message shown twice.
    for (const RecordedMessage& m : HeadlessMessages()) n += m.text == text;
    return n;
}

TEST(Title, InputBeforeTheFirstTapDoesNothing) {
    StartGame();
    Figure before = game.pieces;
    // Stylus down and move, next (40005), hint (40007), exit (40004) and the keys all arrive
    // before the first tap. The test expects none of them to change the game, quit or show a
    // message.
    Play({"down 60 100", "move 70 110", "command 40005", "command 40007", "command 40004", "key ctrl+a", "key ctrl+q"});
    EXPECT_EQ(game.state, TitleAnimating);
    EXPECT_EQ(game.groupIndex, 0);
    EXPECT_EQ(game.figureIndex, 0);
    EXPECT_FALSE(game.hintVisible);
    EXPECT_FALSE(QuitRequested());
    EXPECT_TRUE(SameFigure(before, game.pieces));
    EXPECT_TRUE(HeadlessMessages().empty());
}

TEST(Title, TapDuringTheAnimationStartsFreeOneAtOnce) {
    StartGame();
    // The tap comes 30 ms into the title animation, long before it would end, so the jump straight
    // to the first figure is what is checked.
    Play({"wait 30", "tap 10 280"});
    EXPECT_EQ(game.state, Playing);
    EXPECT_STREQ(shell.mainWindow->title, "Free 1");
    EXPECT_FALSE(TimerRunning(shell.mainWindow, TITLE_TIMER));
    EXPECT_TRUE(SameFigure(game.pieces, StartLayout));
    Figure placed = game.pieces;
    // Two more seconds give any title timer left running time to tick and move the placed pieces.
    Play({"wait 2000"});
    EXPECT_TRUE(SameFigure(game.pieces, placed)) << "no title tick may arrive after the first tap";
}

TEST(Title, AnimationEndsWithThePiecesOnTheDemoSquare) {
    StartGame();
    // Five seconds is enough for the whole animation to finish by itself, leaving the pieces
    // exactly on the target.
    Play({"wait 5000"});
    EXPECT_EQ(game.state, TitleShown);
    EXPECT_FALSE(TimerRunning(shell.mainWindow, TITLE_TIMER));
    EXPECT_TRUE(SameFigure(game.pieces, game.target));
    Play({"tap 120 200"});
    EXPECT_EQ(game.state, Playing);
    EXPECT_STREQ(shell.mainWindow->title, "Free 1");
}

TEST(Library, FilterKeepsOnlyMultiplesOfFortyFiveDegrees) {
    // Only the angle of one piece differs in each copy. With 8192 units to 45 degrees, 65536 and
    // -8192 are multiples and are kept, while 2048 and -4096 are not and must be dropped. The two
    // kept figures keep their order.
    Figure table[4] = {StartLayout, StartLayout, StartLayout, StartLayout};
    table[0].pieces[5].angle = 65536;
    table[1].pieces[2].angle = -8192;
    table[2].pieces[5].angle = 2048;
    table[3].pieces[6].angle = -4096;
    FigureGroup group{};
    BuildFigureGroup(&group, "Test", 4, table);
    ASSERT_EQ(group.count, 2);
    EXPECT_EQ(group.figures[0].pieces[5].angle, 65536);
    EXPECT_EQ(group.figures[1].pieces[2].angle, -8192);
    EXPECT_STREQ(group.name, "Test");
    // The test owns the figure array built by BuildFigureGroup and releases it with free.
    free(group.figures);
}

TEST(Library, GroupsInOrderAndNoneEmpty) {
    StartGame();
    const char* names[6] = {"Free", "Alpha", "Digit", "Human", "Animal", "Other shape"};
    ASSERT_EQ(figureLibrary.groupCount, 6);
    for (int g = 0; g < 6; g++) {
        EXPECT_STREQ(figureLibrary.groups[g].name, names[g]);
        EXPECT_GE(figureLibrary.groups[g].count, 1);
    }
    // The first figure of the data for "Human" stands at 2048 and is not offered.
    int offset = 0;
    // Adds up the raw counts of the first three groups, giving the index in FigureData of the
    // first entry of the fourth group.
    for (int g = 0; g < 3; g++) offset += FigureGroupCounts[g];
    const Figure& firstHuman = FigureData[offset];
    for (int i = 0; i < figureLibrary.groups[3].count; i++) {
        EXPECT_FALSE(SameFigure(figureLibrary.groups[3].figures[i], firstHuman));
    }
}

TEST(Navigation, StepsAcrossGroupBordersAndStopsAtTheEnds) {
    StartPlaying();
    EXPECT_FALSE(shell.previousEnabled);
    EXPECT_TRUE(shell.nextEnabled);
    // Previous (40010) at the first figure shows the start message once and leaves both indices at
    // zero.
    Play({"command 40010"});
    EXPECT_EQ(MessageCount("Start of all figures."), 1);
    EXPECT_EQ(HeadlessMessages().back().caption, "Velquin");
    EXPECT_EQ(game.groupIndex, 0);
    EXPECT_EQ(game.figureIndex, 0);

    // Walks every offered figure with next. Each title is the group name followed by the figure's
    // 1-based number. Next is pressed after every figure except the very last one.
    for (int g = 0; g < 6; g++) {
        for (int f = 0; f < figureLibrary.groups[g].count; f++) {
            ASSERT_EQ(game.groupIndex, g);
            ASSERT_EQ(game.figureIndex, f);
            std::string title = std::string(figureLibrary.groups[g].name) + " " + std::to_string(f + 1);
            ASSERT_STREQ(shell.mainWindow->title, title.c_str());
            if (g < 5 || f < figureLibrary.groups[g].count - 1) Play({"command 40005"});
        }
    }
    EXPECT_TRUE(shell.previousEnabled);
    EXPECT_FALSE(shell.nextEnabled);
    EXPECT_STREQ(shell.mainWindow->title, "Other shape 121");
    // Moved pieces come back to the start layout with the end message.
    game.pieces.pieces[0].x += 1;
    Play({"command 40005"});
    EXPECT_EQ(MessageCount("End of all figures."), 1);
    EXPECT_EQ(game.groupIndex, 5);
    EXPECT_TRUE(SameFigure(game.pieces, StartLayout));

    // Previous at the first figure of a group goes to the last of the one before.
    game.groupIndex = 4;
    game.figureIndex = 0;
    Play({"command 40010"});
    EXPECT_EQ(game.groupIndex, 3);
    EXPECT_EQ(game.figureIndex, figureLibrary.groups[3].count - 1);
}

TEST(Navigation, LoadingKeepsStackingAndHintOrder) {
    StartPlaying();
    // Two hints leave hintPiece at 1.
    Play({"command 40007", "command 40007"});
    EXPECT_EQ(game.hintPiece, 1);
    int pick = 5;  // the square, at the bottom left
    int x, y;
    ASSERT_TRUE(FindGrabPoint(pick, Move, &x, &y));
    Play({"tap " + ScreenPoint(x, y)});
    // The last entry of stackOrder holds the piece that was tapped last, so tapping raises it
    // there.
    EXPECT_EQ(game.stackOrder[6], pick);
    Play({"command 40005"});
    EXPECT_EQ(game.stackOrder[6], pick);
    EXPECT_FALSE(game.hintVisible);
    EXPECT_FALSE(game.solvedShown);
    // After loading, the hint sequence continues from 2 instead of starting again at the first
    // piece.
    Play({"command 40007"});
    EXPECT_EQ(game.hintPiece, 2);
    // Seven further hints go once round all seven pieces and land back on piece 2.
    for (int i = 0; i < 7; i++) Play({"command 40007"});
    EXPECT_EQ(game.hintPiece, 2) << "seven hints come back to the same piece";
}

TEST(Drag, MovesFollowTheStylusAndStopAtTheBorders) {
    StartPlaying();
    int index = 4;  // the medium triangle, in the top-left corner
    int x, y;
    ASSERT_TRUE(FindGrabPoint(index, Move, &x, &y));
    double startX = game.pieces[index].x, startY = game.pieces[index].y;
    ASSERT_GE(x, 10);
    // A move of 10 px left and 34 px down. The piece sits against the left border, so only the
    // vertical part is taken: 34 px moves it 1.0 in piece units.
    Play({"down " + ScreenPoint(x, y), "move " + ScreenPoint(x - 10, y + 34)});
    EXPECT_EQ(game.pieces[index].x, startX) << "the left border refuses the horizontal part";
    EXPECT_DOUBLE_EQ(game.pieces[index].y, startY + 1.0);
    // Coming back, the piece follows at once, offset by the refused distance.
    Play({"move " + ScreenPoint(x + 14, y + 34)});
    // The stylus goes from x - 10 to x + 14, which is 24 px. The piece moves 24/34 from its
    // unchanged x, ending 10 px behind the grab point because of the refused distance.
    EXPECT_DOUBLE_EQ(game.pieces[index].x, startX + 24.0 / 34);
    Play({"up " + ScreenPoint(x + 14, y + 34)});
    EXPECT_EQ(game.selected, -1);
    // Moves with the stylus lifted never move a piece.
    Figure before = game.pieces;
    // A bare move with no down event before it. HeadlessRunPending delivers it at once.
    HeadlessStylus(HostStylusMove, 200, 200);
    HeadlessRunPending();
    EXPECT_TRUE(SameFigure(before, game.pieces));
}

TEST(Drag, DownwardMovesStopAtTheMenuBar) {
    // The menu bar covers the client area's bottom 26 rows: pieces stop above
    // it; without a menu bar they go down to the client area's bottom.
    for (bool withBar : {true, false}) {
        // Makes the next menu bar creation fail, so the second round plays without a bar.
        if (!withBar) FailNextMenuBar();
        StartPlaying();
        ASSERT_EQ(shell.menuBar != nullptr, withBar);
        int limit = 294 - (withBar ? MENU_BAR_HEIGHT : 0);
        Piece& square = game.pieces.pieces[5];
        square.x = 3;
        square.y = 5.5;
        PixelPoint points[4];
        // PiecePolygon returns the point count that PolygonBounds needs. room is the number of
        // pixels between the square's lowest row and the limit.
        PixelRect bounds = PolygonBounds(points, PiecePolygon(square, PLAY_SCALE, false, points));
        int room = limit - bounds.bottom;
        int x, y;
        ASSERT_TRUE(FindGrabPoint(5, Move, &x, &y));
        Play({"down " + ScreenPoint(x, y), "move " + ScreenPoint(x, y + room)});
        EXPECT_DOUBLE_EQ(square.y, 5.5 + room / 34.0) << "exactly to the limit is allowed";
        Play({"move " + ScreenPoint(x, y + room + 1)});
        EXPECT_DOUBLE_EQ(square.y, 5.5 + room / 34.0) << "one pixel further is refused";
        Play({"up " + ScreenPoint(x, y + room + 1)});
    }
}

TEST(Drag, DropSnapsEveryAngle) {
    StartPlaying();
    struct Case {
        int angle, snapped;
    } cases[] = {{5461, 8192}, {3640, 0}, {-100, 65536}, {8192 * 3 + 4095, 8192 * 3}};
    for (const Case& c : cases) {
        for (int i = 0; i < 7; i++) game.pieces.pieces[i].angle = c.angle;
        int x, y;
        ASSERT_TRUE(FindGrabPoint(5, Move, &x, &y));
        // Every piece gets the test angle, and the drop of just one piece is expected to snap all
        // seven.
        Play({"tap " + ScreenPoint(x, y), "wait 600"});
        for (int i = 0; i < 7; i++) EXPECT_EQ(game.pieces.pieces[i].angle, c.snapped) << c.angle << " piece " << i;
    }
}

TEST(Drag, TurningACornerRaisesTheAngle) {
    StartPlaying();
    Piece& square = game.pieces.pieces[5];
    square.x = 3;
    square.y = 3;  // centre (102, 102), corners at 85 and 119
    // A press on the square's lower-right corner has to pick rotation, not moving.
    Play({"down " + ScreenPoint(119, 119)});
    ASSERT_EQ(game.dragMode, Rotate);
    // A quarter turn counter-clockwise about the centre in small steps.
    for (int s = 1; s <= 18; s++) {
        // The angle a runs from -45 to +45 degrees in 18 steps, at 24 px from the centre, roughly
        // the 17 px corner offset times √2. The screen's y axis points down, so sin is subtracted.
        double a = -0.785398 + 1.570796 * s / 18;
        Play({"move " + ScreenPoint((int)lround(102 + 24 * cos(a)), (int)lround(102 - 24 * sin(a)))});
    }
    // Crossing the ray to the right of the centre jumps by a whole turn.
    EXPECT_NEAR(square.angle, 16384 - 65536, 18 + 400);
    Play({"up " + ScreenPoint(119, 85)});
    // The release snaps the angle back into the range, to exactly a quarter turn.
    EXPECT_EQ(square.angle, 16384);
}

struct TapCase {
    const char* name;
    std::vector<uint32_t> gaps;  // virtual ms before each further tap
    int flips;
};

TEST(Drag, DoubleTapsFlipTheParallelogram) {
    // Taps less than 500 ms apart flip, and exactly 500 ms does not. A third quick tap only starts
    // a new pair, so three taps give one flip and four give two.
    const TapCase cases[] = {
        {"499 ms apart", {499}, 1},
        {"500 ms apart", {500}, 0},
        {"three quick taps", {100, 100}, 1},
        {"four quick taps", {100, 100, 100}, 2},
    };
    for (const TapCase& c : cases) {
        StartPlaying();
        // Waits a second after the start, so the first tap cannot itself count as a quick second
        // tap.
        Play({"wait 1000"});
        int index = 6;
        Piece& p = game.pieces.pieces[index];
        p.x = 3;
        p.y = 3;
        p.angle = 0;
        int cx = 102, cy = 102;
        Play({"tap " + ScreenPoint(cx, cy)});
        for (uint32_t gap : c.gaps) Play({"wait " + std::to_string(gap), "tap " + ScreenPoint(cx, cy)});
        EXPECT_EQ(p.flipped, c.flips % 2) << c.name;
        EXPECT_EQ(p.angle, c.flips ? 32768 : 0) << c.name;
        EXPECT_FALSE(game.flipAnimating);
    }
}

TEST(Drag, FlippingReleaseSkipsTheSnapButStillTestsTheFigure) {
    StartPlaying();
    PlaceOnTarget();
    // The parallelogram mirrored back, 3 px off its place: a drop snap would
    // pull it home, the flip's release must not.
    Piece& p = game.pieces.pieces[6];
    int32_t angle = p.angle;
    p.flipped = p.flipped ? 0 : 1;
    // Mirrors the angle within a half turn. For example, 8192 becomes (32768 - 8192) % 32768 =
    // 24576, and 0 stays 0.
    p.angle = (32768 - angle % 32768) % 32768;
    p.x += 3.0 / PLAY_SCALE;
    double x = p.x, y = p.y;
    // Pretends a tap on the parallelogram 100 ms ago, so this tap completes a double tap.
    game.lastParallelogramTap = HeadlessNow() - 100;
    Play({"tap " + ScreenPoint((int)(p.x * PLAY_SCALE), (int)(p.y * PLAY_SCALE))});
    // A flip clears the time of the last tap, so the next tap starts a new pair.
    EXPECT_EQ(game.lastParallelogramTap, 0u) << "the release flipped";
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_TRUE(game.solvedShown) << "mirroring can complete the figure";
    EXPECT_EQ(MessageCount("Congratulations! You have solved this puzzle!"), 1);
}

TEST(Drag, NothingHappensAfterATapThatMissed) {
    StartPlaying();
    // The press at (120, 5) must hit no piece, so nothing is selected.
    Play({"wait 600", "down " + ScreenPoint(120, 5)});  // between the pieces at the top
    ASSERT_EQ(game.selected, -1);
    Play({"wait 600"});  // the first paint after the start is done
    std::string before = GameStateJson();
    // A full copy of the game, so fields that GameStateJson may not include can still be compared.
    Game fields = game;
    Play({"move " + ScreenPoint(130, 60), "move " + ScreenPoint(20, 200), "up " + ScreenPoint(20, 200)});
    EXPECT_EQ(GameStateJson(), before);
    EXPECT_EQ(game.lastX, fields.lastX);
    EXPECT_EQ(game.lastY, fields.lastY);
    EXPECT_EQ(game.lastParallelogramTap, fields.lastParallelogramTap);
    EXPECT_FALSE(shell.mainWindow->dirty) << "no repaint is requested";
}

TEST(Drag, DoubleTapTimingSurvivesTheClockWrapping) {
    // Starts the virtual clock 5000 ms before the 32-bit millisecond counter wraps. After 4800 ms
    // only 200 ms are left, so the two taps 400 ms apart straddle the wrap.
    StartPlaying(0xFFFFFFFFu - 5000);
    Play({"wait 4800"});
    Piece& p = game.pieces.pieces[6];
    p.x = 3;
    p.y = 3;
    p.angle = 8192;
    Play({"tap " + ScreenPoint(102, 102), "wait 400", "tap " + ScreenPoint(102, 102)});
    EXPECT_LT(HeadlessNow(), 1000u) << "the clock should have wrapped";
    EXPECT_EQ(p.flipped, 1);
    // The flip mirrors 8192 to 24576, showing that the 400 ms gap was measured across the wrap.
    EXPECT_EQ(p.angle, 24576);
}

TEST(Drag, FirstReleaseFlipsWhileTheClockIsBelowHalfASecond) {
    // With the clock at 100 ms, a single tap is enough to flip, as the test name states.
    StartPlaying(100);
    Piece& p = game.pieces.pieces[6];
    p.x = 3;
    p.y = 3;
    Play({"tap " + ScreenPoint(102, 102)});
    EXPECT_EQ(p.flipped, 1);
}

TEST(Completion, MessageOncePerLoadedFigure) {
    StartPlaying();
    PlaceOnTarget();
    int x, y;
    ASSERT_TRUE(FindGrabPoint(0, Move, &x, &y));
    // Two completing taps with settling waits between them must still give only one message.
    Play({"tap " + ScreenPoint(x, y), "wait 600", "tap " + ScreenPoint(x, y), "wait 600"});
    EXPECT_TRUE(game.solvedShown);
    ASSERT_EQ(MessageCount("Congratulations! You have solved this puzzle!"), 1);
    EXPECT_EQ(HeadlessMessages().back().caption, "Completed");
    // Next, then previous, reloads the same figure and clears solvedShown, so solving it again is
    // reported again.
    Play({"command 40005", "command 40010"});
    EXPECT_FALSE(game.solvedShown);
    PlaceOnTarget();
    Play({"tap " + ScreenPoint(x, y)});
    EXPECT_EQ(MessageCount("Congratulations! You have solved this puzzle!"), 2);
}

TEST(Commands, HowToBoxesAndHelp) {
    StartPlaying();
    // Two of these commands show the how-to boxes in order, and one opens the help document from
    // the application directory.
    Play({"command 40006", "command 40015", "command 40012"});
    ASSERT_EQ(HeadlessMessages().size(), 2u);
    EXPECT_EQ(HeadlessMessages()[0].caption, "How to flip parallelogram");
    EXPECT_EQ(HeadlessMessages()[0].text, "You can flip parallelogram piece by double clicking on it.");
    EXPECT_EQ(HeadlessMessages()[1].caption, "How to rotate piece");
    EXPECT_EQ(HeadlessMessages()[1].text,
              "You can rotate any piece by dragging its corner.\n\nThe piece will rotate around its center.");
    ASSERT_EQ(HeadlessOpenedDocuments().size(), 1u);
    EXPECT_EQ(HeadlessOpenedDocuments()[0], std::string(shell.appDirectory) + "Help.htm");
}

TEST(Commands, ExitAndCloseEndTheProgram) {
    StartPlaying();
    // Exit (40004) only sets the quit request. Ctrl+Q also destroys the main window.
    Play({"command 40004"});
    EXPECT_TRUE(QuitRequested());
    EXPECT_TRUE(IsLiveWindow(shell.mainWindow)) << "Exit ends the loop without closing the window";
    StartPlaying();
    Play({"key ctrl+q"});
    EXPECT_TRUE(QuitRequested());
    EXPECT_FALSE(IsLiveWindow(shell.mainWindow));
}

/*
 * Drives the real game through replay lines, as a player's stylus would. PlaySteps hands lines to
 * the replay one at a time and runs each check at its place in the list. SolveCurrentFigure pairs
 * each goal piece with an unused player piece of the same kind. PlacePiece then drags that piece
 * to a staging point, taps twice to flip it if needed, turns it by dragging a corner along an arc,
 * and drags it onto its goal. Every line goes through Run, which records it in `played`; that
 * pointer is set only while SolveCurrentFigure runs.
 */
#include "tests/game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/game.h"
#include "interaction/hit_test.h"
#include "platform/window.h"
#include "tests/piece_fixture.h"
#include "tools/replay_script.h"

void StartGame(uint32_t startTick) { ASSERT_TRUE(StartReplayGame(startTick)); }

void StartPlaying(uint32_t startTick) {
    StartGame(startTick);
    Play({"tap 120 150"});
    ASSERT_EQ(game.state, Playing);
}

void PlaySteps(const std::vector<Step>& steps) {
    size_t next = 0;
    ReplayOutcome outcome = RunReplaySource([&](std::string* line) {
        while (next < steps.size() && steps[next].check) steps[next++].check();
        if (next >= steps.size()) return false;
        *line = steps[next++].line;
        return true;
    });
    ASSERT_EQ(outcome.error, "");
    ASSERT_FALSE(outcome.endedInDialog) << "a dialog was still open when the lines ran out";
}

void Play(const std::vector<std::string>& lines) { PlaySteps(std::vector<Step>(lines.begin(), lines.end())); }

std::string ScreenPoint(int clientX, int clientY) {
    // Only y moves from client to screen, by the top bar's height.
    return std::to_string(clientX) + " " + std::to_string(clientY + TOP_BAR_HEIGHT);
}

bool FindGrabPoint(int index, int mode, int* x, int* y) {
    PixelPoint points[4];
    int count = PiecePolygon(game.pieces[index], PLAY_SCALE, false, points);
    PixelRect bounds = PolygonBounds(points, count);
    int cx = (int)(game.pieces[index].x * PLAY_SCALE), cy = (int)(game.pieces[index].y * PLAY_SCALE);
    // Nearest to the centre first, so moves start well inside the piece.
    int best = -1;
    for (int py = bounds.top; py <= bounds.bottom; py++) {
        for (int px = bounds.left; px <= bounds.right; px++) {
            if (px < 0 || py < 0 || px >= SCREEN_WIDTH || py >= SCREEN_HEIGHT - TOP_BAR_HEIGHT) continue;
            int results[7];
            // All seven pieces are hit-tested, so a point where another piece lies on top is
            // rejected by TopmostHit.
            for (int i = 0; i < 7; i++) {
                int vertex = -1;
                results[i] = PieceHitTest(px, py, game.pieces[i], PLAY_SCALE, &vertex);
            }
            if (TopmostHit(results) != index || results[index] != mode) continue;
            // The squared distance is enough to compare; best stays -1 until a point qualifies.
            int distance = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            if (best < 0 || distance < best) {
                best = distance;
                *x = px;
                *y = py;
            }
        }
    }
    return best >= 0;
}

// Null outside SolveCurrentFigure, so Run may only be called during a solve.
static std::vector<std::string>* played;

static void Run(const std::string& line) {
    played->push_back(line);
    // A fatal assert returns only from Run, so SolveCurrentFigure checks HasFatalFailure after
    // each piece.
    ASSERT_EQ(RunReplayLine(line), "") << line;
}

static void DragClient(int x1, int y1, int x2, int y2, int steps) {
    Run("drag " + ScreenPoint(x1, y1) + " " + ScreenPoint(x2, y2) + " " + std::to_string(steps));
    Run("wait 600");  // keeps releases of the parallelogram from pairing up
}

static void PlacePiece(int index, const Piece& goal) {
    const int stageX = 120, stageY = 140;
    int gx, gy;
    ASSERT_TRUE(FindGrabPoint(index, Move, &gx, &gy)) << "piece " << index;
    Piece& piece = game.pieces[index];
    int cx = (int)(piece.x * PLAY_SCALE), cy = (int)(piece.y * PLAY_SCALE);
    // Keeps the grab's offset from the centre, so the centre lands on the staging point.
    DragClient(gx, gy, gx + stageX - cx, gy + stageY - cy, 20);

    cx = (int)(piece.x * PLAY_SCALE);
    cy = (int)(piece.y * PLAY_SCALE);
    if (piece.flipped != goal.flipped) {
        Run("tap " + ScreenPoint(cx, cy));
        Run("tap " + ScreenPoint(cx, cy));
        Run("wait 600");
        ASSERT_EQ(piece.flipped, goal.flipped);
    }

    // Brings the turn into (-32768, 32768]: goal 8192 and piece 57344 give -49152, then +65536 =
    // 16384, a quarter turn.
    int delta = (goal.angle - piece.angle) % 65536;
    if (delta > 32768) delta -= 65536;
    if (delta <= -32768) delta += 65536;
    if (delta != 0) {
        PixelPoint points[4];
        int count = PiecePolygon(piece, PLAY_SCALE, false, points);
        int grab = -1;
        // Grabs the corner nearest the centre that lies between 12 and 60 pixels from it.
        for (int k = 0; k < count; k++) {
            int dx = points[k].x - cx, dy = points[k].y - cy;
            double r = sqrt((double)(dx * dx + dy * dy));
            if (r >= 12 && r <= 60 && (grab < 0 || r < hypot(points[grab].x - cx, points[grab].y - cy))) grab = k;
        }
        ASSERT_GE(grab, 0);
        double radius = hypot(points[grab].x - cx, points[grab].y - cy);
        // The y difference is negated because screen y grows downward; the moves below subtract
        // sin for the same reason.
        double start = atan2((double)(cy - points[grab].y), (double)(points[grab].x - cx));
        double turn = delta * (TWO_PI_ROUNDED / 65536.0);
        // The arc is split into steps of at most 0.05 radians: a quarter turn of about 1.571 takes
        // 32 moves.
        int steps = (int)ceil(fabs(turn) / 0.05);
        std::string line = "down " + ScreenPoint(points[grab].x, points[grab].y);
        Run(line);
        for (int s = 1; s <= steps; s++) {
            double a = start + turn * s / steps;
            Run("move " + ScreenPoint((int)lround(cx + radius * cos(a)), (int)lround(cy - radius * sin(a))));
        }
        Run("up " + ScreenPoint((int)lround(cx + radius * cos(start + turn)), (int)lround(cy - radius * sin(start + turn))));
        Run("wait 600");
        // Compares the angles modulo a full turn.
        int reached = ((piece.angle - goal.angle) % 65536 + 65536) % 65536;
        ASSERT_EQ(reached, 0) << "piece " << index << " turned to " << piece.angle << ", wanted " << goal.angle;
    }

    cx = (int)(piece.x * PLAY_SCALE);
    cy = (int)(piece.y * PLAY_SCALE);
    int dx = (int)lround((goal.x - piece.x) * PLAY_SCALE);
    int dy = (int)lround((goal.y - piece.y) * PLAY_SCALE);
    DragClient(cx, cy, cx + dx, cy + dy, 20);
}

std::vector<std::string> SolveCurrentFigure() {
    std::vector<std::string> lines;
    played = &lines;
    bool used[7] = {};
    for (int j = 0; j < 7; j++) {
        const Piece& goal = game.target.pieces[j];
        // Equal kinds are interchangeable; `used` keeps two goals of the same kind from taking the
        // same piece.
        int index = TakePieceOfKind(game.pieces, goal.kind, used);
        EXPECT_GE(index, 0);
        if (index < 0) break;
        PlacePiece(index, goal);
        if (::testing::Test::HasFatalFailure()) break;
    }
    played = nullptr;
    return lines;
}

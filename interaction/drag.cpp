/*
 * Turns stylus input into changes to the selected piece in the shared game state. PieceDrag moves
 * or turns the piece after a press has set game.selected, game.dragMode and the last point.
 * PieceDrop snaps the angles and the position and tests for a solution. A quick second drop of the
 * parallelogram mirrors it during a shrink-and-grow animation.
 */
#include "interaction/drag.h"

#include <cmath>
#include <cstdint>

#include "core/game.h"
#include "core/geometry.h"
#include "outline/solved.h"
#include "resources/string_table.h"
#include "shell/shell.h"

// One factor per frame for game.flipScale: played forward to shrink the piece, then backward to
// restore it.
const float FLIP_SCALES[10] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};

// The drop snap always converts at the play field's 34 pixels per unit.
constexpr double UNITS_PER_PIXEL = 0.029411764705882353;

// Turning adds up to a whole turn per step without normalising; a piece spun
// for very long must not overflow. Whole turns change nothing on screen, so
// they are taken off only when the sum would leave the int32 range.
static int32_t AddTurn(int32_t angle, int64_t delta) {
    int64_t sum = (int64_t)angle + delta;
    if (sum > INT32_MAX || sum < INT32_MIN) sum %= 65536;
    return (int32_t)sum;
}

// Returns the angle in radians of the vector (right, up), from 0 to two pi; atan gives the base
// angle and the signs choose the quadrant. For up = 1 and right = -1, atan(-1) + pi = 3pi/4. A
// vertical or zero vector gets one of two constants, chosen by the sign of up.
double VectorAngle(int up, int right) {
    if (right == 0) return up > 0 ? HALF_PI_ROUNDED : THREE_HALF_PI_ROUNDED;
    double t = atan((double)up / (double)right);
    if (right > 0) {
        if (up > 0) return t;
        if (up == 0) return 0.0;
        return t + TWO_PI_ROUNDED;
    }
    return t + PI_ROUNDED;
}

void PieceDrag(Window* window, int x, int y, int scale) {
    if (game.selected == -1) return;
    Piece& piece = game.pieces[game.selected];
    if (game.dragMode == Move) {
        int dx = x - game.lastX;
        int dy = y - game.lastY;
        PixelPoint points[4];
        int count = PiecePolygon(piece, scale, false, points);
        PixelRect bounds = PolygonBounds(points, count);
        PixelRect client = GetClientRect(window);
        int menuHeight = 0;
        if (shell.menuBar) {
            PixelRect bar = GetWindowRect(shell.menuBar);
            menuHeight = bar.bottom - bar.top;
        }
        // Each axis moves only if the piece's pixel box stays inside the client area, minus the
        // menu bar at the bottom, so a piece against one side still slides along it. For example,
        // dx = 17 at scale 34 adds 0.5 units.
        if ((dx < 0 && bounds.left + dx >= 0) || (dx > 0 && bounds.right + dx <= client.right)) {
            piece.x += (double)dx / scale;
        }
        if ((dy < 0 && bounds.top + dy >= 0) || (dy > 0 && bounds.bottom + dy <= client.bottom - menuHeight)) {
            piece.y += (double)dy / scale;
        }
    } else if (game.dragMode == Rotate) {
        PixelPoint centre = PieceCentrePixel(piece, scale);
        int cx = centre.x, cy = centre.y;
        // Screen y grows downward, so cy - y makes up positive. Crossing the positive x axis gives
        // a1 - a0 of nearly two pi, a whole turn (10430.378 × 2π ≈ 65536), which AddTurn allows.
        double a0 = VectorAngle(cy - game.lastY, game.lastX - cx);
        double a1 = VectorAngle(cy - y, x - cx);
        piece.angle = AddTurn(piece.angle, (int64_t)((a1 - a0) * UNITS_PER_RADIAN));
    }
    // The next move or turn is measured from this point, not from the press.
    game.lastX = x;
    game.lastY = y;
    InvalidateWindow(window, nullptr, false);
}

static void FlipFrame(Window* window, float scale) {
    game.flipScale = scale;
    InvalidateWindow(window, nullptr, false);
    UpdateAppWindow(window);
    Pause(FLIP_FRAME_MS);
}

void FlipAnimation(Window* window) {
    game.flipAnimating = true;
    for (int i = 0; i < 10; i++) FlipFrame(window, FLIP_SCALES[i]);
    for (int i = 0; i < 7; i++) {
        Piece& piece = game.pieces[i];
        if (piece.kind != Parallelogram) continue;
        // The angle is folded into the first half turn (32768) before it is mirrored: 40000
        // becomes 7232, then 25536. Only the first parallelogram found is changed.
        if (piece.angle >= 32768) piece.angle -= 32768;
        piece.flipped = piece.flipped ? 0 : 1;
        piece.angle = 32768 - piece.angle;
        break;
    }
    for (int i = 9; i >= 0; i--) FlipFrame(window, FLIP_SCALES[i]);
    game.flipAnimating = false;
}

void PieceDrop(Window* window) {
    if (game.selected == -1) return;
    for (int i = 0; i < 7; i++) {
        int32_t snapped = game.pieces[i].angle;
        SnapAngle(game.pieces[i].angle, &snapped);
        game.pieces[i].angle = snapped;
    }
    // Unsigned subtraction keeps the interval correct when the tick count wraps. Clearing selected
    // skips the position snap after a flip, and resetting the tap time stops a third drop from
    // flipping again.
    if (game.pieces[game.selected].kind == Parallelogram) {
        uint32_t now = TickCount();
        if (now - game.lastParallelogramTap < DOUBLE_TAP_MS) {
            game.selected = -1;
            FlipAnimation(window);
            game.lastParallelogramTap = 0;
        } else {
            game.lastParallelogramTap = now;
        }
    }
    if (game.selected != -1) {
        int ox = 0, oy = 0;
        DropSnapOffset(game.selected, &ox, &oy);
        // DropSnapOffset gives pixels at the play scale, so they are converted to units before
        // they are added.
        if (ox != 0) game.pieces[game.selected].x += ox * UNITS_PER_PIXEL;
        if (oy != 0) game.pieces[game.selected].y += oy * UNITS_PER_PIXEL;
    }
    game.selected = -1;
    InvalidateWindow(window, nullptr, false);
    // The message appears once per puzzle, and the repaint before the modal box shows the final
    // position.
    if (!game.solvedShown && IsSolved()) {
        InvalidateWindow(window, nullptr, false);
        UpdateAppWindow(window);
        game.solvedShown = true;
        ShowMessageBox(nullptr, LoadStringText(IDS_COMPLETED_TEXT), LoadStringText(IDS_COMPLETED_CAPTION), MessageBoxOk);
    }
}

void ShowHint(Window* window) {
    game.hintVisible = true;
    // Each call moves the hint to the next piece, from 0 to 6 and back to 0.
    game.hintPiece = (game.hintPiece + 1) % 7;
    InvalidateWindow(window, nullptr, false);
}

#include "render/title_animation.h"

#include <cmath>

#include "core/figure_data.h"
#include "core/game.h"
#include "shell/shell.h"

void StartTitleAnimation() {
    game.pieces = StartLayout;
    Window* window = shell.mainWindow;
    if (!window) return;
    PixelRect client = GetClientRect(window);
    game.target = FitFigure(DemoFigure, PLAY_SCALE, client.right - client.left, client.bottom - client.top);
    StartTimer(window, TITLE_TIMER, TITLE_TICK_MS);
}

// Slides the piece one step per tick on each axis that has not arrived.
static void SlideStep(Piece& piece, const Piece& target) {
    bool xArrived = std::fabs(piece.x - target.x) < TITLE_ARRIVE_DISTANCE;
    bool yArrived = std::fabs(piece.y - target.y) < TITLE_ARRIVE_DISTANCE;
    if (xArrived) piece.x = target.x;
    if (yArrived) piece.y = target.y;
    if (xArrived && yArrived) {
        game.titleTurning = true;
        return;
    }
    if (!xArrived) piece.x += piece.x < target.x ? TITLE_MOVE_STEP : -TITLE_MOVE_STEP;
    if (!yArrived) piece.y += piece.y < target.y ? TITLE_MOVE_STEP : -TITLE_MOVE_STEP;
}

// Turns by the numeric difference, so a piece may go the long way round.
static void TurnStep(Piece& piece, const Piece& target) {
    piece.flipped = target.flipped;
    if (piece.angle == target.angle) {
        game.titleTurning = false;
        game.titlePiece++;
        return;
    }
    int64_t difference = (int64_t)target.angle - piece.angle;
    // Angles off the 4096 grid would otherwise swing past the target for ever.
    if (difference < TITLE_TURN_STEP && difference > -TITLE_TURN_STEP) piece.angle = target.angle;
    else if (difference > 0) piece.angle += TITLE_TURN_STEP;
    else piece.angle -= TITLE_TURN_STEP;
}

void TitleAnimationStep() {
    Window* window = shell.mainWindow;
    // A tick that outlives the title must not move the player's pieces.
    if (game.state != TitleAnimating) {
        StopTimer(window, TITLE_TIMER);
        return;
    }
    if (game.titlePiece < 0 || game.titlePiece >= 7) {
        game.state = TitleShown;
        InvalidateWindow(window, nullptr, false);
        StopTimer(window, TITLE_TIMER);
        return;
    }
    Piece& piece = game.pieces.pieces[game.titlePiece];
    const Piece& target = game.target.pieces[game.titlePiece];
    if (!game.titleTurning) SlideStep(piece, target);
    else TurnStep(piece, target);
    InvalidateWindow(window, nullptr, false);
}

#include "core/game.h"

Game game;

void ResetGame() {
    game = Game{};
    game.state = TitleAnimating;
    for (int i = 0; i < 7; i++) game.stackOrder[i] = i;
    game.selected = -1;
    game.dragMode = DragNone;
    game.lastX = -1;
    game.lastY = -1;
    game.grabbedVertex = -1;
    game.flipScale = -1.0f;
    game.hintPiece = -1;
}

// The record holds its start values before anything runs.
static const bool gameInitialised = (ResetGame(), true);

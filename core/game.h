// The one Game record every part of the game reads and writes, its states,
// start-up and the dispatcher of every event of the main window.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "outline/segments.h"
#include "platform/window.h"

enum GameState : int { TitleAnimating = 0, TitleShown = 1, Playing = 2 };
enum DragMode : int { DragNone = 0, Move = 1, Rotate = 2 };

struct Game {
    int state;  // GameState
    int groupIndex;
    int figureIndex;
    Figure pieces;
    Figure target;
    Outline targetOutline;
    Outline playerOutline;
    int stackOrder[7];  // last entry is the top piece
    int selected;
    int dragMode;  // DragMode
    int lastX, lastY;
    int grabbedVertex;
    float flipScale;
    bool flipAnimating;
    bool hintVisible;
    int hintPiece;
    bool solvedShown;
    uint32_t lastParallelogramTap;
    int titlePiece;
    bool titleTurning;
};

extern Game game;

// Puts the record back to its values at program start.
void ResetGame();
// Everything a start builds, back to nothing: windows, the Game record and
// the shell's state. Tests and benchmarks start many games in one process.
void ResetApplication();

// Command numbers, shared by the menu, the toolbar and the accelerators.
enum Command {
    CmdClose = 1,
    CmdToolsMenu = 40001,
    CmdAbout = 40003,
    CmdExit = 40004,
    CmdNextFigure = 40005,
    CmdHowToFlip = 40006,
    CmdShowHint = 40007,
    CmdSelectFigure = 40009,
    CmdPreviousFigure = 40010,
    CmdHelp = 40012,
    CmdHowToRotate = 40015,
};

constexpr int TITLE_TIMER = 1;

#include "core/entry.h"
// Installs the accelerator table on the main window (Ctrl+A, Ctrl+Q and
// the desktop's Page Up, Page Down and F1).
void LoadAcceleratorTable();
bool StartInstance();
intptr_t DispatchEvent(Window* window, const Event& event);

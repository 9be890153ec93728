// The whole play field, drawn off screen and copied in one transfer.
#pragma once

#include "platform/surface.h"
#include "platform/window.h"

struct ArrowSegment {
    int fromX, fromY, toX, toY;
};
extern const ArrowSegment MoveArrowTable[12];
extern int decorationRadii[7];

void PaintPlayField(Window* window);
void PaintBackground(Surface* surface, Window* window);
void PaintLogo(Surface* surface, Window* window);
void PaintDecoration(Surface* surface, int scale);
void PaintMoveArrows(Surface* surface, int scale);
void PaintRotateGuide(Surface* surface, int scale);
int DecorationRadius(int index, int scale);
void ResetDecorationRadii();
// Frees the off-screen surface and the background bitmap; the next paint
// makes them again (tests start from a clean state this way).
void ReleasePlayFieldResources();

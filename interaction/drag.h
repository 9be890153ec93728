// Moving, turning, dropping and mirroring the selected piece, and hints.
#pragma once

#include "platform/window.h"

constexpr uint32_t DOUBLE_TAP_MS = 500;
constexpr uint32_t FLIP_FRAME_MS = 30;
constexpr double UNITS_PER_RADIAN = 10430.378350569368;
extern const float FLIP_SCALES[10];

void PieceDrag(Window* window, int x, int y, int scale);
double VectorAngle(int up, int right);
void PieceDrop(Window* window);
void FlipAnimation(Window* window);
void ShowHint(Window* window);

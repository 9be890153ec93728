// The pieces flying one by one into the demo square on timer 1.
#pragma once

constexpr int TITLE_TICK_MS = 3;
constexpr double TITLE_MOVE_STEP = 0.4;
constexpr double TITLE_ARRIVE_DISTANCE = 0.9;
constexpr int TITLE_TURN_STEP = 4096;

void StartTitleAnimation();
void TitleAnimationStep();

// What the dialog controls share in looks: one text size and the colours
// of a flat, high-contrast hand-held screen.
#pragma once

#include "platform/surface.h"

constexpr int CONTROL_FONT_HEIGHT = 10;
constexpr Colour CONTROL_WHITE = MakeColour(255, 255, 255);
constexpr Colour CONTROL_BLACK = MakeColour(0, 0, 0);
constexpr Colour CONTROL_FACE = MakeColour(222, 222, 218);
constexpr Colour CONTROL_PRESSED = MakeColour(168, 168, 164);
constexpr Colour CONTROL_FRAME = MakeColour(96, 96, 96);
constexpr Colour CONTROL_HIGHLIGHT = MakeColour(32, 72, 152);
constexpr Colour CONTROL_TRACK = MakeColour(236, 236, 232);

// A filled rectangle with a one-pixel frame.
void DrawFramedRect(Surface* surface, PixelRect rect, Colour frame, Colour fill);
// A small solid triangle pointing left, right, up or down (KeyCode arrows),
// centred in rect.
void DrawArrowGlyph(Surface* surface, PixelRect rect, int direction, Colour colour);
// Stylus hold-repeat of arrow buttons: the first repeat after this long,
// then at this period.
constexpr uint32_t REPEAT_FIRST_MS = 400;
constexpr uint32_t REPEAT_PERIOD_MS = 100;

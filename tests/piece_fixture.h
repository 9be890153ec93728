// Building pieces for tests and benchmarks.
#pragma once

#include <cstdint>

#include "core/geometry.h"

inline Piece MakePiece(int kind, double x, double y, int32_t angle, bool flipped = false) {
    Piece p{};
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.flipped = flipped ? 1 : 0;
    return p;
}

// Building pieces for tests and benchmarks.
#pragma once

#include <cstdint>

#include "core/geometry.h"

inline Piece MakePiece(int kind, double x, double y, int32_t angle = 0, bool flipped = false) {
    Piece p{};
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.flipped = flipped ? 1 : 0;
    return p;
}

// The first piece of `figure` of that kind not yet used (and marks it used),
// or -1: equal pieces may stand in each other's places.
inline int TakePieceOfKind(const Figure& figure, int kind, bool used[7]) {
    for (int i = 0; i < 7; i++) {
        if (!used[i] && figure.pieces[i].kind == kind) {
            used[i] = true;
            return i;
        }
    }
    return -1;
}

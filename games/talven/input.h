// The player's move input: choosing a piece's target or direction, with the
// screen and keyboard reached through MoveInputIO.
#pragma once

#include "board.h"
#include "input_devices.h"
#include "movegen.h"

namespace talven {

struct MoveInputIO : MoveAnimator, InputDevices {
    virtual void show_move(const Board& board, int from, int to) = 0;  // "Move:" line
    // Piece drawn on every destination and its own square empty; for a king
    // also the target cursor highlighted.
    virtual void show_targets(const Board& board, const MoveList& moves, int from, int target) = 0;
    virtual void hide_targets(const Board& board, const MoveList& moves, int from) = 0;
};

// 1 when a move (or a whole capture sequence) was completed, 0 otherwise.
int input_human_move(Board& board, MoveList& moves, MoveInputIO& io, int cursor_square);

}  // namespace talven

// The player's move input: the piece's direction chosen with the keypad or a
// click, one jump at a time; screen, keys and sound through MoveInputIO.
#pragma once

#include "board.h"
#include "games/talven/input_devices.h"
#include "movegen.h"

namespace quarn {

using talven::COLOUR_WARNING;
using talven::STATUS_MESSAGE_ROW;
using talven::STATUS_PROMPT_ROW;

struct MoveInputIO : MoveAnimator, talven::InputDevices {
    virtual void show_move(const Board& board, int from, int to) = 0;  // "Move:" on row 21
    // The piece drawn on every destination and its own square empty, or
    // the squares as the board has them.
    virtual void show_targets(const Board& board, const MoveList& moves, int from) = 0;
    virtual void hide_targets(const Board& board, const MoveList& moves, int from) = 0;
};

// 1 when a move (with all its jumps) was completed, 0 otherwise; a sequence
// left half way keeps its jumps and the side to move.
int input_human_move(Board& board, MoveList& moves, MoveInputIO& io, int cursor_square);

}  // namespace quarn

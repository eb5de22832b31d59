// The player's move input: choosing a piece's target or direction, with the
// screen and keyboard reached through MoveInputIO.
#pragma once

#include "board.h"
#include "input_devices.h"
#include "movegen.h"
#include "vocab/keys.h"

namespace talven {

constexpr int STATUS_PROMPT_ROW = 20;
constexpr int STATUS_MESSAGE_ROW = 21;
constexpr int COLOUR_WARNING = 12;
constexpr int COLOUR_CURRENT = -1;  // the colour already in use
using vocab::CURSOR_KEYS;
using vocab::KEY_ENTER;

struct MoveInputIO : MoveAnimator, InputDevices {
    virtual void show_move(const Board& board, int from, int to) = 0;  // "Move:" line
    // Piece drawn on every destination and its own square empty; for a king
    // also the target cursor highlighted.
    virtual void show_targets(const Board& board, const MoveList& moves, int from, int target) = 0;
    virtual void hide_targets(const Board& board, const MoveList& moves, int from) = 0;
};

// Direction (dx, dy) in screen columns right and rows down of a cursor key,
// or false for another key.
bool cursor_key_direction(int key, int& dx, int& dy);

// 1 when a move (or a whole capture sequence) was completed, 0 otherwise.
int input_human_move(Board& board, MoveList& moves, MoveInputIO& io, int cursor_square);

}  // namespace talven

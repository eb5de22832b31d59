#include "input.h"

#include "vocab/keys.h"

namespace quarn {

namespace {

constexpr int SHOWN_FRAMES = 4;
constexpr int HIDDEN_FRAMES = 7;
constexpr int BEEP_FRAMES = 3;

// What the player chose: a square (a click or the only move), a direction,
// or nothing.
struct Choice {
    int to = -1;
    int offset = 0;
};

// One blink: the targets shown, then hidden; a key or click ends it.
bool blink_once(const Board& b, const MoveList& m, MoveInputIO& io, int from, int& key, int& click) {
    io.show_targets(b, m, from);
    io.print_status(STATUS_PROMPT_ROW, talven::COLOUR_CURRENT, "Select Direction");
    io.print_status(STATUS_MESSAGE_ROW, talven::COLOUR_CURRENT, "(Hit 1,3,7,9)");
    click = io.read_click();
    key = click >= 0 ? 0 : io.poll_key();
    const bool waiting = key == 0 && click < 0;
    if (waiting) {
        io.beep((from % b.stride + from / b.stride) * 50 + 100, BEEP_FRAMES);
        io.delay_frames(SHOWN_FRAMES);
    }
    io.hide_targets(b, m, from);
    io.clear_status(STATUS_PROMPT_ROW);
    io.clear_status(STATUS_MESSAGE_ROW);
    if (!waiting) return true;
    io.delay_frames(HIDDEN_FRAMES);
    return false;
}

// Waits for the player's choice among the piece's moves.
Choice choose(const Board& b, const MoveList& m, MoveInputIO& io, int from) {
    Choice c;
    if (m.move_count == 1) {
        c.to = m.from[m.base + 1] + m.offset[m.base + 1];
        return c;
    }
    for (;;) {
        int key = 0, click = -1;
        if (!blink_once(b, m, io, from, key, click)) continue;
        if (click >= 0) {
            if (click == from) continue;
            c.to = click;
            return c;
        }
        if (key == vocab::KEY_ESC || key == vocab::KEY_ENTER) return c;
        int dx = 0, dy = 0;
        if (!talven::cursor_key_direction(key, dx, dy)) continue;
        c.offset = dy * b.stride + dx;
        return c;
    }
}

// Plays the choice: a square as it is, a direction as its step or else its jump.
bool play_choice(Board& b, MoveList& m, MoveInputIO& io, int from, const Choice& c, int& to) {
    to = c.to >= 0 ? c.to : from + c.offset;
    io.show_move(b, from, to);
    if (play_game_move(b, m, from, to, &io) == 0) return true;
    if (c.to >= 0) return false;
    to = from + 2 * c.offset;
    return play_game_move(b, m, from, to, &io) == 0;
}

}  // namespace

int input_human_move(Board& b, MoveList& m, MoveInputIO& io, int cursor_square) {
    int from = cursor_square;
    if (find_move(b, m, from, -1) == 0) {
        io.print_status(STATUS_MESSAGE_ROW, COLOUR_WARNING, m.capture_found ? "YOU MUST JUMP!" : "BAD MOVE!");
        return 0;
    }
    for (;;) {
        m.base = 0;
        generate_piece_moves(b, m, from);
        if (m.move_count == 0) return 0;
        const Choice c = choose(b, m, io, from);
        if (c.to < 0 && c.offset == 0) return 0;
        int to = 0;
        if (!play_choice(b, m, io, from, c, to)) return 0;
        // A step, a crowning or a last jump completes the move.
        if (!b.continuation) return 1;
        from = to;
        io.move_cursor(to);
    }
}

}  // namespace quarn

/*
 * Carries a player's move from the cursor square to the board, one step at a time. The main loop
 * lists the piece's moves, blinks them while it waits for a click or key, and hands the chosen
 * destination to play_game_move, which may refuse it. While the board reports a continuation, the
 * loop goes on from the landing square. Whatever ends the waiting hides the targets first, so none
 * stay drawn.
 */
#include "input.h"

namespace talven {

namespace {

// Steps 1 to 8 show the targets and 9 to 16 hide them; each pass of the waiting loop is one step.
constexpr int BLINK_STEPS = 16;
constexpr int BLINK_HIDE_STEP = 9;
// After a cursor key the targets stay hidden for 25 passes, steps -24 to 0, while keys are still
// read.
constexpr int BLINK_RESTART = -25;

struct Selection {
    int from;
    int target;  // king's target cursor
    int step;
    bool shown;
    bool king;
};

// Array offset of a screen direction: the display mirrors a flipped board.
int array_offset(const Board& b, int dx, int dy) {
    // Up and right, (1, -1), is -12 + 1 = -11 at stride 12; flipped it becomes 12 - 1 = 11.
    if (b.settings.board_flipped) {
        dx = -dx;
        dy = -dy;
    }
    return dy * b.stride + dx;
}

void hide(MoveInputIO& io, const Board& b, const MoveList& m, Selection& s) {
    if (!s.shown) return;
    io.hide_targets(b, m, s.from);
    io.clear_status(STATUS_PROMPT_ROW);
    io.clear_status(STATUS_MESSAGE_ROW);
    s.shown = false;
}

void blink(MoveInputIO& io, const Board& b, const MoveList& m, Selection& s) {
    if (++s.step > BLINK_STEPS) s.step = 1;
    if (s.step == 1) {
        const int column = s.from % b.stride, row = s.from / b.stride;
        io.beep((column + row) * 50 + 100, 2);
        io.show_targets(b, m, s.from, s.king ? s.target : -1);
        io.print_status(STATUS_PROMPT_ROW, COLOUR_CURRENT, s.king ? "Select Target" : "Select Direction");
        io.print_status(STATUS_MESSAGE_ROW, COLOUR_CURRENT, s.king ? "& hit Return" : "(Hit 1,3,7,9)");
        s.shown = true;
        return;
    }
    if (s.step == BLINK_HIDE_STEP) hide(io, b, m, s);
    io.delay_frames(2);
}

void move_target(const Board& b, Selection& s, int dx, int dy) {
    if (b.settings.board_flipped) {
        dx = -dx;
        dy = -dy;
    }
    const int column = s.target % b.stride + dx, row = s.target / b.stride + dy;
    // A step over the edge leaves the target where it is; light squares are allowed, as the choice
    // is tested only when played.
    if (column >= 1 && column <= b.width && row >= 1 && row <= b.height) s.target = square_index(b, row, column);
}

// The man's move in a screen direction: one step, or two when a capture is due.
int man_destination(Board& b, MoveList& m, int from, int dx, int dy) {
    const int step = array_offset(b, dx, dy);
    // The second build looks for the single step in the list and otherwise tries the jump; the
    // first goes by capture_found alone.
    if (b.settings.build == Build::Second)
        return find_move(b, m, from, from + step) != 0 ? from + step : from + 2 * step;
    return from + (m.capture_found ? 2 * step : step);
}

// Waits for the destination; -1 when the input is abandoned.
int choose_destination(Board& b, MoveList& m, MoveInputIO& io, int from) {
    // A sole move is taken without asking.
    if (m.move_count == 1) return m.from[m.base + 1] + m.offset[m.base + 1];
    Selection s{from, from, 0, false, is_king(b.squares[from])};
    for (;;) {
        blink(io, b, m, s);
        const int click = io.read_click();
        if (click >= 0 && click != from) {
            hide(io, b, m, s);
            return click;
        }
        const int key = io.poll_key();
        int dx = 0, dy = 0;
        if (key == vocab::KEY_ESC || key == vocab::KEY_SPACE) {
            hide(io, b, m, s);
            return -1;
        }
        if (key == KEY_ENTER) {
            hide(io, b, m, s);
            return s.king ? s.target : -1;
        }
        if (!cursor_key_direction(key, dx, dy)) continue;
        if (!s.king) {
            hide(io, b, m, s);
            return man_destination(b, m, from, dx, dy);
        }
        move_target(b, s, dx, dy);
        hide(io, b, m, s);
        s.step = BLINK_RESTART;
    }
}

void list_piece_moves(Board& b, MoveList& m, int from) {
    m.base = 0;
    generate_piece_moves(b, m, from);
    if (m.capture_found && !b.rules.rules_no_capture_filter) {
        mark_sequence(b, SQ_DEAD);
        filter_captures(b, m, 1);
        mark_sequence(b, SQ_EMPTY);
    }
}

}  // namespace

int input_human_move(Board& b, MoveList& m, MoveInputIO& io, int cursor_square) {
    int from = cursor_square;
    // m must arrive filled, since this test reads the caller's list before list_piece_moves makes
    // one for this piece.
    if (find_move(b, m, from, -1) == 0) {
        io.print_status(STATUS_MESSAGE_ROW, COLOUR_WARNING, m.capture_found ? "YOU MUST JUMP!" : "BAD MOVE!");
        return 0;
    }
    bool continuing = false;
    for (;;) {
        // After a jump the list is used as play_game_move left it.
        if (!continuing) list_piece_moves(b, m, from);
        io.clear_status(STATUS_MESSAGE_ROW);
        if (m.move_count == 0) return 0;
        const int to = choose_destination(b, m, io, from);
        if (to < 0) return 0;
        io.show_move(b, from, to);
        if (play_game_move(b, m, from, to, &io) != 0) return 0;
        if (!b.continuation) return 1;
        from = to;
        io.move_cursor(to);
        continuing = true;
    }
}

}  // namespace talven

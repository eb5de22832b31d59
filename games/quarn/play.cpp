// A game: the status panel, the result, show moves, and the move input and
// animation on the screen.
#include <algorithm>

#include "console/console.h"
#include "program.h"
#include "vocab/keys.h"

namespace quarn {

using talven::put_move;

namespace {

constexpr int ROW_RESULT = 12;
constexpr int ROW_HIT_ESC = 13;
constexpr int ROW_MODE = 14;

void draw_at(Quarn& q, int square, int code) {
    const int stride = q.shell.geometry.stride;
    boardshell::draw_square(q.shell, square % stride, square / stride, code);
}

// The mode on row 14 (two-player mode first), always 11 columns.
const char* mode_label(const Quarn& q) {
    if (q.shell.play.two_player) return "Two Player!";
    switch (q.board.settings.game_mode) {
        case MODE_KAMIKAZI: return "Kamikazi!  ";
        case MODE_KING_RACE: return "King Race! ";
        default: return "           ";
    }
}

// "=" and the number of a playable cursor square, else four spaces.
void put_cursor_number(const Quarn& q) {
    const boardshell::Cursor& c = q.shell.cursor;
    const int16_t n = q.board.square_number[square_index(q.board, c.row, c.column)];
    if (n <= 0) return console::put_string("    ");
    console::put_string_int("=", n);
    console::put_char(' ');
}

// Drawing while the input waits with the pointer shown.
template <class F>
void with_pointer_hidden(F&& draw) {
    console::hide_pointer();
    draw();
    console::show_pointer();
}

// The destinations of the piece's listed moves.
template <class F>
void for_each_target(const MoveList& m, F&& visit) {
    for (int k = m.base + 1; k <= m.base + m.move_count; ++k) visit(m.from[k] + m.offset[k]);
}

// The move input's screen, keys and mouse, and every game move's animation.
class ScreenMoves final : public MoveInputIO, public AnimationDevice {
public:
    explicit ScreenMoves(Quarn& q) : quarn(q) {}

    int poll_key() override { return console::poll_key(); }
    int read_click() override {
        const console::MouseReply m = console::input.use_mouse ? console::query_mouse_driver(3) : console::MouseReply{};
        const int s = m.buttons == 1 ? boardshell::pointer_to_square(quarn.shell, m.x, m.y) : 0;
        // The button still held on the piece itself is no choice: the blink
        // goes on with its waits.
        return s > 0 && s != shown_from ? s : -1;
    }
    void print_status(int row, int colour, const char* text) override {
        with_pointer_hidden([&] {
            if (colour >= 0) console::set_text_colour(colour);
            console::status_line(text, row);
        });
    }
    void clear_status(int row) override { print_status(row, -1, ""); }
    void show_move(const Board& b, int from, int to) override {
        with_pointer_hidden([&] {
            console::status_line("Move:", STATUS_MESSAGE_ROW);
            put_move(b, from, to);
        });
    }
    // The piece on every destination, its own square empty.
    void show_targets(const Board& b, const MoveList& m, int from) override {
        shown_from = from;
        with_pointer_hidden([&] {
            for_each_target(m, [&](int to) { draw_at(quarn, to, b.squares[from]); });
            draw_at(quarn, from, SQ_EMPTY);
        });
    }
    void hide_targets(const Board&, const MoveList& m, int from) override {
        with_pointer_hidden([&] {
            for_each_target(m, [&](int to) { draw_at(quarn, to, -1); });
            draw_at(quarn, from, -1);
        });
    }
    void move_cursor(int square) override {
        quarn.shell.cursor = {int16_t(square % quarn.board.stride), int16_t(square / quarn.board.stride)};
    }
    void beep(int hz, int frames) override { console::beep(hz, frames); }
    void delay_frames(int frames) override { console::delay_frames(frames); }
    void animate_move(const Board& b, int from, int to, int jumped, int16_t piece) override {
        console::hide_pointer();
        show_game_move(*this, b, from, to, jumped, piece);
        console::show_pointer();
    }
    void draw_square(int square, int code) override { draw_at(quarn, square, code); }

private:
    Quarn& quarn;
    int shown_from = -1;
};

}  // namespace

void sync_side(Quarn& q) { q.board.side_to_move = q.shell.play.side; }

int board_value(const Quarn& q, int index) {
    return index >= 0 && index < BOARD_SIZE ? q.board.squares[size_t(index)] : SQ_DEAD;
}

void draw_status_panel(Quarn& q) {
    boardshell::Shell& sh = q.shell;
    sh.level.iq = q.search.iq;
    boardshell::show_panel_frame(sh);
    console::set_text_colour(12);
    console::status_text(mode_label(q), ROW_MODE);
    boardshell::show_panel_side(sh, "WHITE move.", "BLACK move.", SIDE_WHITE);
    boardshell::show_panel_level(sh);
    // The cursor row last: its colour 14 stays for the game's messages.
    boardshell::show_panel_cursor(sh);
    put_cursor_number(q);
}

int16_t show_game_over(Quarn& q) {
    sync_side(q);
    q.winner = game_over_test(q.board, q.moves);
    if (q.winner == 0) return 0;
    console::set_text_colour(12);
    console::status_line(q.winner == SIDE_WHITE ? "White Wins!" : "Black Wins!", ROW_RESULT);
    console::status_line("Hit ESC..", ROW_HIT_ESC);
    q.shell.play.auto_play = 0;
    return q.winner;
}

void show_moves(Quarn& q) {
    sync_side(q);
    MoveList& m = q.moves;
    m.base = 0;
    m.pieces_to_find = -1;
    generate_side_moves(q.board, m);
    int16_t squares[MOVE_LIST_SIZE];
    const int n = std::min(m.move_count, MOVE_LIST_SIZE - 1);
    std::copy_n(m.from + 1, n, squares);
    boardshell::show_hints(q.shell, squares, n);
}

// RETURN, only while the game goes on.
bool human_move(Quarn& q) {
    if (q.winner != 0) return false;
    sync_side(q);
    const boardshell::Cursor at = q.shell.cursor;
    ScreenMoves io{q};
    console::show_pointer();
    const bool done = input_human_move(q.board, q.moves, io, square_index(q.board, at.row, at.column)) == 1;
    console::hide_pointer();
    return done;
}

int play_shown_move(Quarn& q, int from, int to) {
    ScreenMoves io{q};
    return play_game_move(q.board, q.moves, from, to, &io);
}

// CTRL-T: the mouse switch, as F9, with the pointer hidden meanwhile.
bool toggle_key(int key) {
    if (key != vocab::key_ctrl('T')) return false;
    with_pointer_hidden([] { console::input.use_mouse = 1 - console::input.use_mouse; });
    return true;
}

// The level keys: at level 0 the search runs once at iq 0.
bool level_key(Quarn& q, int key) {
    if (key != '+' && key != '-') return false;
    boardshell::change_level(q.shell, key);
    if (q.shell.level.level_seconds == 0) q.search.iq = q.shell.level.iq;
    return true;
}

void init_quarn(Quarn& q) {
    boardshell::init_shell(q.shell, shell_description(), q.hooks);
    q.board.settings = Settings{};
    init_search(q.search);
    q.shell.level.iq = q.search.iq;
}

void play_game(Quarn& q) {
    setup_board(q.board);
    q.winner = 0;
    boardshell::Shell& sh = q.shell;
    boardshell::set_board_size(sh, q.board.width, q.board.height);
    sh.level.time_used = 0;
    sh.level.moves_counted = 0;
    sh.play.side = SIDE_BLACK;
    boardshell::run_command_loop(sh);
}

void run_program(Quarn& q) {
    console::start_sequence();
    console::outer_loop([&q] { boardshell::run_title_screen(q.shell); }, [&q] { play_game(q); });
}

}  // namespace quarn

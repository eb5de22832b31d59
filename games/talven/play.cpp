// A game: the hooks the board shell calls, the status panel, show moves and
// the move input and animation on the screen.
#include <algorithm>

#include "console/console.h"
#include "program.h"
#include "vocab/keys.h"

namespace talven {

namespace {

constexpr int ROW_RULE_SET = 2;
constexpr int CURSOR_CODE = 7;

void draw_index(Talven& t, int square, int code) {
    const int stride = t.shell.geometry.stride;
    boardshell::draw_square(t.shell, square % stride, square / stride, code);
}

// The engine board follows the shell's side and flip before it is used.
void sync_board(Talven& t) {
    // The copy goes one way, from shell to board; play_game does the opposite once, right after
    // setup_board.
    t.board.side_to_move = t.shell.play.side;
    t.board.settings.board_flipped = t.shell.geometry.board_flipped;
}

void show_cursor_number(Talven& t) {
    const boardshell::Cursor& c = t.shell.cursor;
    const int n = t.board.square_number[square_index(t.board, c.row, c.column)];
    if (n > 0) {
        console::put_string_int("=", int16_t(n));
        console::put_char(' ');
    } else {
        // Four blanks overwrite a number left from the last cursor square: the equals sign, two
        // digits and a space.
        console::put_string("    ");
    }
}

// Returns a pointer into the rules so that toggle_key can flip the flag in place; null tells it
// that the key is not one of these switches.
int16_t* toggled_flag(Rules& rules, int key) {
    switch (key) {
        case vocab::key_ctrl('T'): return &rules.rules_no_capture_filter;
        case vocab::key_ctrl('U'): return &rules.rules_majority_off;
        case vocab::key_ctrl('V'): return &rules.rules_crown_mid_capture;
        default: return nullptr;
    }
}

// Drawing while the input waits with the pointer shown.
template <class F>
void with_pointer_hidden(F&& draw) {
    console::hide_pointer();
    draw();
    console::show_pointer();
}

}  // namespace

void draw_status_panel(Talven& t) {
    boardshell::Shell& sh = t.shell;
    // The level is drawn from the shell's copy, so the search's iq is copied there first.
    // game_command copies the other way after a level key.
    sh.level.iq = t.search.iq;
    boardshell::show_panel_frame(sh);
    boardshell::show_panel_two_player(sh);
    console::set_text_colour(5);
    console::status_text(rule_set_name(t.board.settings.rule_set), ROW_RULE_SET);
    boardshell::show_panel_level(sh);
    boardshell::show_panel_side(sh, "WHITE move.", "BLACK move.", SIDE_WHITE);
    boardshell::show_panel_cursor(sh);
    show_cursor_number(t);
}

void show_moves(Talven& t) {
    sync_board(t);
    Board& b = t.board;
    MoveList& m = t.moves;
    m.base = 0;
    // The returned mark must reach end_node_list, which closes what this call opened.
    const bool marked = begin_node_list(b, m, nullptr);
    end_node_list(b, m, 1, marked);
    int16_t squares[MOVE_LIST_SIZE];
    const int n = std::min(m.move_count, MOVE_LIST_SIZE);
    // The list counts from base + 1, while the hint array counts from 0. A piece with several
    // moves appears once for each of them.
    for (int i = 0; i < n; ++i) squares[i] = m.from[m.base + 1 + i];
    boardshell::show_hints(t.shell, squares, n);
}

bool play_on_screen(Talven& t, int from, int to) {
    ScreenMoves io{t};
    // Recorded before the move is played, because animate_move sees the board only after crowning
    // and could no longer tell a man from a new king.
    io.piece_before = t.board.squares[from];
    return play_game_move(t.board, t.moves, from, to, &io) == 0;
}

int TalvenHooks::board_value(boardshell::Shell& /*shell*/, int index) {
    // An index off the board reads as a dead square instead of reaching past the array.
    return index >= 0 && index < BOARD_SIZE ? talven.board.squares[size_t(index)] : SQ_DEAD;
}

void TalvenHooks::redraw_board(boardshell::Shell& shell) {
    talven.board.settings.board_flipped = shell.geometry.board_flipped;
    boardshell::draw_board(shell);
}

void TalvenHooks::show_status_panel(boardshell::Shell& /*shell*/) { draw_status_panel(talven); }

bool TalvenHooks::human_move(boardshell::Shell& shell) {
    sync_board(talven);
    // A new object for each turn, so no pending beep or shown target is carried over from the last
    // one.
    ScreenMoves io{talven};
    const int square = square_index(talven.board, shell.cursor.row, shell.cursor.column);
    // The pointer is visible only while the input waits, which is why the drawing methods called
    // from there hide it around their output.
    console::show_pointer();
    const int done = input_human_move(talven.board, talven.moves, io, square);
    console::hide_pointer();
    return done == 1;
}

void TalvenHooks::computer_move(boardshell::Shell& /*shell*/) { talven::computer_move(talven); }

void TalvenHooks::show_moves(boardshell::Shell& /*shell*/) { talven::show_moves(talven); }

void TalvenHooks::show_help(boardshell::Shell& /*shell*/) { help_pages(talven); }

bool TalvenHooks::toggle_key(boardshell::Shell& /*shell*/, int key) {
    int16_t* flag = toggled_flag(talven.board.rules, key);
    if (!flag) return false;
    *flag = int16_t(1 - *flag);
    if (*flag) console::sound_chime();
    return true;
}

bool TalvenHooks::game_command(boardshell::Shell& shell, int key, int /*index*/) {
    if (key != '+' && key != '-') return false;
    boardshell::change_level(shell, key);
    // The shell's iq reaches the search only when no time per move is set; with level_seconds
    // above 0 the search keeps its own.
    if (shell.level.level_seconds == 0) talven.search.iq = shell.level.iq;
    return true;
}

int ScreenMoves::poll_key() { return console::poll_key(); }

int ScreenMoves::read_click() {
    if (!console::input.use_mouse) return -1;
    const console::MouseReply m = console::query_mouse_driver(3);
    // Exactly the value 1 counts as a click; no button, or a further one held as well, gives -1.
    if (m.buttons != 1) return -1;
    const int s = boardshell::pointer_to_square(talven.shell, m.x, m.y);
    // Rows and columns count from 1, so index 0 is never a playable square and is reported as no
    // click.
    return s > 0 ? s : -1;
}

void ScreenMoves::print_status(int row, int colour, const char* text) {
    with_pointer_hidden([&] {
        // A negative colour keeps the one in use.
        if (colour >= 0) console::set_text_colour(colour);
        console::status_line(text, row);
    });
}

void ScreenMoves::clear_status(int row) {
    with_pointer_hidden([&] { console::status_line("", row); });
}

void ScreenMoves::show_move(const Board& b, int from, int to) {
    // Taken while the piece still stands on its starting square, for animate_move to use later.
    piece_before = b.squares[from];
    with_pointer_hidden([&] {
        console::status_line("Move:", STATUS_MESSAGE_ROW);
        put_move(b, from, to);
    });
}

// The blink's beep follows the target cursor for a king.
void ScreenMoves::show_targets(const Board& b, const MoveList& m, int from, int target) {
    const int at = target >= 0 ? target : from;
    // The pitch rises with column plus row: a target in column 4, row 5 gives 9 * 50 + 100 = 550
    // Hz. Without a target the stored pitch is used.
    const int hz = target >= 0 ? (at % b.stride + at / b.stride) * 50 + 100 : pending_beep_hz;
    if (pending_beep_frames > 0) console::beep(hz, pending_beep_frames);
    // Cleared so that one call to beep sounds once, however often the targets are drawn.
    pending_beep_frames = 0;
    shown_target = target;
    with_pointer_hidden([&] {
        const int16_t piece = b.squares[from];
        for (int i = 1; i <= m.move_count; ++i) {
            const int k = m.base + i;
            draw_index(talven, m.from[k] + m.offset[k], piece);
        }
        draw_index(talven, from, SQ_EMPTY);
        // Drawn last, since the target may be one of the destinations just painted with the piece.
        if (target >= 0) draw_index(talven, target, CURSOR_CODE);
    });
}

// Needs the same list and starting square as the show_targets call it undoes, because the squares
// are worked out again from them.
void ScreenMoves::hide_targets(const Board& /*b*/, const MoveList& m, int from) {
    with_pointer_hidden([&] {
        for (int i = 1; i <= m.move_count; ++i) {
            const int k = m.base + i;
            draw_index(talven, m.from[k] + m.offset[k], -1);
        }
        draw_index(talven, from, -1);
        // The target cursor may stand on a square that is not in the list, so it is handled apart
        // from the loop.
        if (shown_target >= 0) draw_index(talven, shown_target, -1);
    });
    shown_target = -1;
}

void ScreenMoves::move_cursor(int square) {
    const int stride = talven.board.stride;
    // Column first, then row, undoing index = row * stride + column.
    talven.shell.cursor = {int16_t(square % stride), int16_t(square / stride)};
}

void ScreenMoves::beep(int hz, int frames) {
    // Only stored here; show_targets makes the sound. A second call before that replaces the
    // first.
    pending_beep_hz = hz;
    pending_beep_frames = frames;
}

void ScreenMoves::delay_frames(int frames) { console::delay_frames(frames); }

// Three flashes of the piece between its squares, with a tone for each; the
// second build sounds each tone for 3 frames and does not wait.
void ScreenMoves::animate_move(const Board& b, int from, int to, int jumped) {
    const bool second = b.settings.build == Build::Second;
    // The board already holds the moved piece, perhaps crowned, so the recorded one is preferred;
    // with none recorded, the piece on the target square is shown.
    const int16_t piece = piece_before > 0 ? piece_before : b.squares[to];
    console::hide_pointer();
    for (int k = 0; k < 3; ++k) {
        draw_index(talven, from, piece);
        draw_index(talven, to, SQ_EMPTY);
        // The pitch follows the starting index: square 40 alternates between 500 and 900 Hz.
        console::beep(from * 10 + 100, second ? 3 : 1);
        if (!second) console::delay_frames(2);
        draw_index(talven, from, SQ_EMPTY);
        draw_index(talven, to, -1);
        console::beep(from * 10 + 500, second ? 3 : 1);
        if (!second) console::delay_frames(2);
    }
    // The captured piece stays on the screen through all three flashes and goes only now.
    if (jumped != 0) draw_index(talven, jumped, SQ_EMPTY);
    console::show_pointer();
}

void init_talven(Talven& t, bool second) {
    boardshell::init_shell(t.shell, shell_description(second), t.hooks);
    // The reset comes before the build is set, or it would wipe that choice; the rule defaults are
    // then applied to the finished settings.
    t.board.settings = Settings{};
    t.board.settings.build = second ? Build::Second : Build::First;
    apply_rule_defaults(t.board.settings, RULES_INTERNATIONAL);
    build_cost_table(t.search);
    clear_killers(t.search);
    t.shell.level.iq = t.search.iq;
    t.shell.geometry.board_flipped = t.board.settings.board_flipped;
}

void play_game(Talven& t) {
    // Comes first, since the shell takes its size, flip and side to move from the board set up
    // here.
    setup_board(t.board);
    boardshell::Shell& sh = t.shell;
    boardshell::set_board_size(sh, t.board.width, t.board.height);
    sh.geometry.board_flipped = t.board.settings.board_flipped;
    sh.level.time_used = 0;
    sh.level.moves_counted = 0;
    sh.play.side = t.board.side_to_move;
    boardshell::run_command_loop(sh);
}

void run_program(Talven& t) {
    console::start_sequence();
    console::outer_loop([&t] { boardshell::run_title_screen(t.shell); }, [&t] { play_game(t); });
}

}  // namespace talven

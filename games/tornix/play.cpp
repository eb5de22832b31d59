// A game: the hooks the board shell calls, the computer's move on screen
// and the commands of the loop.
#include <cstdint>

#include "console/console.h"
#include "platform/machine.h"
#include "program.h"
#include "vocab/keys.h"
#include "weights.h"

namespace tornix {

namespace {

using boardshell::Shell;

// Turned discs redrawn as they turn; the placed disc blinks five times.
class ScreenAnimator final : public MoveAnimator {
public:
    explicit ScreenAnimator(Shell& shell) : shell_(shell) {}

    void draw_turned(int x, int y) override { boardshell::draw_square(shell_, x, y, -1); }

    // Each round shows the other colour for one tick and then the disc's own colour for one tick.
    // The own colour comes last, so the square is left as it should look.
    void blink_placed(int x, int y, int colour) override {
        for (int k = 0; k < 5; ++k) {
            console::wait_retrace();
            boardshell::draw_square(shell_, x, y, opponent(colour));
            console::wait_ticks(1);
            console::wait_retrace();
            boardshell::draw_square(shell_, x, y, colour);
            console::wait_ticks(1);
        }
    }

private:
    // Borrowed: the shell must outlive the animator.
    Shell& shell_;
};

// A headless clock advances only by polls: each node searched since the
// last reading is charged as this many polls (no cost in a window).
constexpr uint32_t POLLS_PER_NODE = 4;

// Ticks run at 18.2 a second, hence the factor 10 / 182: 91 ticks give 910 / 182 = 5 seconds. The
// division drops the fraction.
void show_seconds(int32_t ticks) {
    console::status_text("Sec : ", 8);
    console::put_long(ticks * 10 / 182);
}

// The thinking display on the panel.
class ScreenSearchIO final : public SearchIO {
public:
    ScreenSearchIO(TornixGame& game, Shell& shell)
        : game_(game), shell_(shell), animator_(shell), nodes_(game.search.nodes) {}

    // Charges the nodes searched since the last reading before the clock is read, so 50 new nodes
    // cost 200 polls. The node counter is not reset between moves, which is why the constructor
    // takes its current value as the starting point.
    int32_t read_ticks() override {
        const uint32_t searched = game_.search.nodes - nodes_;
        nodes_ = game_.search.nodes;
        platform::Host& host = console::machine().host();
        for (uint32_t i = 0; i < searched * POLLS_PER_NODE; ++i) host.charge_poll();
        return int32_t(console::read_ticks());
    }
    int poll_key() override { return console::poll_key(); }

    // Without a target the line is only cleared, so the seconds of an earlier level do not stay on
    // screen.
    void show_target(int32_t target_ticks, int32_t unit_seconds) override {
        console::status_line("", 8);
        if (target_ticks == 0) return;
        console::set_text_colour(10);
        console::put_string("            (");
        console::put_long(unit_seconds);
        console::put_string(")");
    }

    // Uses the counts already stored in the game: start_search has just run count_discs, and a
    // second count here would use the random seed again.
    void show_counts() override { draw_status_panel(game_, shell_); }

    void show_bad_book() override {
        console::sound_sweep();
        console::status_line("Bad Book!", 10);
    }

    void show_iteration(int iq, int32_t elapsed_ticks) override {
        console::status_text("IQ:", 11);
        console::put_int(int16_t(iq));
        console::put_char(' ');
        show_seconds(elapsed_ticks);
    }

    void show_root_move(const RootReport& r) override {
        console::status_text("", 6);
        console::put_int(int16_t(r.index));
        console::put_char(':');
        boardshell::print_square_name(shell_, r.x, r.y);
        console::put_string("= ");
        console::put_int(int16_t(r.value));
        // The blanks cover the tail of a longer value printed there before.
        console::put_string("     ");
        console::status_text("Depth = ", 7);
        console::put_int(int16_t(r.max_ply));
        console::put_char(' ');
    }

    void show_best(int x, int y, int value) override {
        console::status_line("Best.. ", 5);
        boardshell::print_square_name(shell_, x, y);
        console::put_string("= ");
        console::put_int(int16_t(value));
    }

    void show_elapsed(int32_t elapsed_ticks) override { show_seconds(elapsed_ticks); }

    void show_choice(const MoveChoice& c) override {
        console::status_text("Sec : ", 8);
        console::put_long(c.seconds);
        console::put_string("  ");
        if (c.timed) {
            console::set_text_colour(11);
            console::status_line("(", 9);
            console::put_long(c.total_seconds);
            console::put_string(" Secs/");
            console::put_int(int16_t(c.timed_moves));
            console::put_string(" Mov)");
        }
        console::set_text_colour(14);
        if (c.kind == MoveChoice::ABORTED) {
            console::status_line("Move Aborted!", 6);
            // An abort also ends auto-play; otherwise the demonstration would go straight on with
            // the next move.
            shell_.play.auto_play = 0;
            console::sound_chime();
        } else if (c.kind == MoveChoice::MOVED) {
            console::status_line("I move ", 5);
            boardshell::print_square_name(shell_, c.x, c.y);
            // A book move carries the value 0, which says nothing about the position, so its
            // origin is shown instead.
            if (c.from_book) {
                console::put_string(" (Book.)");
            } else {
                console::put_string("= ");
                console::put_int(int16_t(c.value));
            }
            // The cursor follows the computer's disc, so the human's next move starts from that
            // square.
            shell_.cursor = {int16_t(c.x), int16_t(c.y)};
            console::sound_chime();
        } else {
            console::status_line("I pass", 5);
        }
    }

    void finish_move() override { console::status_line("", 6); }

    // Points into this object, so it is valid only as long as the object itself;
    // play_computer_move keeps it alive for the whole move.
    MoveAnimator* animator() override { return &animator_; }

private:
    TornixGame& game_;
    Shell& shell_;
    ScreenAnimator animator_;
    uint32_t nodes_;
};

// Writes the result over the finished panel and stops auto-play, since neither side has a move
// left to make.
void show_result(TornixGame& t, Shell& shell) {
    console::set_text_colour(12);
    console::status_text(result_text(t.game), 7);
    console::status_line("Hit ESC..", 8);
    if (take_end_sound(t.game)) console::sound_sweep();
    console::set_text_colour(14);
    shell.play.auto_play = 0;
}

void switch_side(ReversiGame& g) { g.side_to_move = int16_t(opponent(g.side_to_move)); }

// The computer's move, then the loop's change of side.
void computer_turn(TornixGame& t, Shell& shell) {
    // An aborted move has already flipped the side to move, so the switch below gives the turn
    // back to the same player. After a played move or a pass the same switch hands it to the
    // opponent.
    play_computer_move(t, shell);
    switch_side(t.game);
}

// "p" and F1: the legal moves, or a pass when there are none.
void show_or_pass(TornixGame& t, Shell& shell, bool reply) {
    ReversiGame& g = t.game;
    int16_t squares[MAX_SQUARES];
    int count = 0;
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x) {
            const int sq = square_index(g, x, y);
            // Occupied squares are ruled out first, and TEST asks whether the move is legal
            // without playing it. The bound on count keeps the list inside its array.
            if (g.board[sq] == EMPTY && try_move(g, x, y, g.side_to_move, TEST).legal && count < MAX_SQUARES)
                squares[count++] = int16_t(sq);
        }
    if (count > 0) {
        boardshell::show_hints(shell, squares, count);
        return;
    }
    // The pass is counted and recorded while the passing side is still to move, in the same order
    // as in computer_move; the side changes afterwards.
    g.pass_count = int16_t(g.pass_count + 1);
    record_pass(g);
    switch_side(g);
    // Only a real pass gets an answer. When moves were shown the function has already returned and
    // the turn is unchanged.
    if (reply) computer_turn(t, shell);
}

// The game and the search hold the real level and iq; the shell has a working copy. Both values
// are copied in, changed by the shell and copied back, so a change made only in the shell's copy
// would be lost.
void change_level(TornixGame& t, Shell& shell, int key) {
    shell.level.level_seconds = t.game.settings.level_seconds;
    shell.level.iq = int16_t(t.search.iq);
    boardshell::change_level(shell, key);
    set_level(t.game, shell.level.level_seconds);
    t.search.iq = shell.level.iq;
}

}  // namespace

// Prints the counts as last stored and does not count by itself, so a caller that changed the
// board must run count_discs first. It also refreshes the shell's copies of level, iq and side.
void draw_status_panel(TornixGame& t, Shell& shell) {
    const ReversiGame& g = t.game;
    boardshell::show_panel_frame(shell);
    shell.level.level_seconds = g.settings.level_seconds;
    shell.level.iq = int16_t(t.search.iq);
    boardshell::show_panel_level(shell);
    console::set_text_colour(10);
    console::status_text("# White:", 14);
    console::put_int(g.counts.white);
    console::put_char(' ');
    console::status_text("# Black:", 16);
    console::put_int(g.counts.black);
    console::put_char(' ');
    if (g.settings.play_to_lose) {
        console::set_text_colour(11);
        console::status_text("Play to lose!", 19);
    }
    shell.play.side = g.side_to_move;
    boardshell::show_panel_side(shell, "WHITE move.", "BLACK move.", WHITE);
    console::set_text_colour(14);
}

// Plays the move on the board but leaves the change of side to the caller. The screen interface is
// built anew for each move, so its node count starts at the present value.
MoveChoice play_computer_move(TornixGame& t, Shell& shell) {
    ScreenSearchIO io(t, shell);
    SearchContext context{t.game, t.search, io, console::input.seed};
    return tornix::computer_move(context);
}

// Returns false and keeps the turn when the square is taken or the move is illegal. After a legal
// move the side has already changed, so the caller must not switch it again.
bool play_human_move(TornixGame& t, Shell& shell) {
    ReversiGame& g = t.game;
    const int x = shell.cursor.column, y = shell.cursor.row;
    if (g.board[square_index(g, x, y)] != EMPTY) return false;
    ScreenAnimator animator(shell);
    if (!play_move(g, x, y, g.side_to_move, &animator).legal) return false;
    boardshell::draw_square(shell, x, y, -1);
    switch_side(g);
    return true;
}

// Any index outside the array reads as OFF_BOARD, so the shell may ask about squares beyond the
// edge.
int TornixGame::board_value(Shell& /*shell*/, int index) {
    return index >= 0 && index < BOARD_SIZE ? game.board[size_t(index)] : OFF_BOARD;
}

// Also recomputes the square weights, so a redraw changes game state and not just the screen.
void TornixGame::redraw_board(Shell& shell) {
    compute_weights(game);
    boardshell::draw_board(shell);
}

// The discs are counted first because the panel prints the stored counts. The result goes on top
// of the panel, and the cursor is drawn last.
void TornixGame::show_status_panel(Shell& shell) {
    count_discs(game, console::input.seed);
    draw_status_panel(*this, shell);
    if (tornix::game_over(game)) show_result(*this, shell);
    boardshell::show_panel_cursor(shell);
}

bool TornixGame::human_move(Shell& shell) { return play_human_move(*this, shell); }

void TornixGame::computer_move(Shell& shell) { play_computer_move(*this, shell); }

void TornixGame::show_moves(Shell& shell) { show_or_pass(*this, shell, false); }

void TornixGame::show_help(Shell& shell) { show_help_pages(*this, shell); }

bool TornixGame::game_command(Shell& shell, int key, int /*index*/) {
    switch (key) {
        case vocab::KEY_ENTER:
            // The computer answers only after a legal move; an illegal one leaves the human to try
            // again.
            if (play_human_move(*this, shell)) computer_turn(*this, shell);
            return true;
        // The same move without an answer, so one person can place discs for both sides in turn.
        case vocab::KEY_F5: play_human_move(*this, shell); return true;
        case vocab::KEY_F6: next_palette(*this); return true;
        case 'v': load_command(*this, shell); return true;
        case 'p':
        // Both keys show the moves or pass, but only F1 lets the computer reply to a pass.
        case vocab::KEY_F1: show_or_pass(*this, shell, key == vocab::KEY_F1); return true;
        case '+':
        case '-': change_level(*this, shell, key); return true;
        case vocab::KEY_F2:
        case 'g': computer_turn(*this, shell); return true;
        case vocab::KEY_F9:
            show_statistics(*this, shell);
            // The statistics replaced the board on screen, so the graphics are set up again before
            // the redraw.
            console::init_graphics();
            redraw_board(shell);
            return true;
        default: return false;  // ESC, F3, F10, "*" and the keys without an action
    }
}

void play_game(Tornix& t) {
    ReversiGame& g = t.game.game;
    // An empty title keeps the name of an earlier loaded game from showing up in this one.
    g.title[0] = 0;
    new_game(g);
    g.first_side = BLACK;
    compute_weights(g);
    // The title screen may have changed the size, so the shell takes it over before the loop draws
    // anything.
    boardshell::set_board_size(t.shell, g.settings.board_width, g.settings.board_height);
    t.shell.play.side = g.side_to_move;
    boardshell::run_command_loop(t.shell);
}

void init_tornix(Tornix& t) { boardshell::init_shell(t.shell, shell_description(), t.game); }

void run_program(Tornix& t) {
    init_tornix(t);
    console::start_sequence();
    const Settings& s = t.game.game.settings;
    // The size comes before the bitmaps, the same order as after loading a game file.
    boardshell::set_board_size(t.shell, s.board_width, s.board_width);
    boardshell::load_board_bitmaps(t.shell);
    console::init_graphics();
    // Both callbacks hold t by reference, so it has to live until the loop returns.
    console::outer_loop([&t] { boardshell::run_title_screen(t.shell); }, [&t] { play_game(t); });
}

}  // namespace tornix

// The computer's turn: the budget from the level, the book, the search with
// its panel rows, and the move played one jump at a time.
#include "console/console.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "program.h"
#include "vocab/keys.h"

namespace quarn {

using talven::put_move;

namespace {

enum PanelRow : int {
    ROW_MOVES = 5,
    ROW_TOTAL_SECONDS = 6,
    ROW_SECONDS = 7,
    ROW_POSITIONS = 8,
    ROW_BEST = 9,
    ROW_EVAL = 10,
    ROW_SEARCHED = 11,
    ROW_DEPTH = 12,
    ROW_MESSAGE = 13,
    ROW_IQ = 15,
};

// Each position counted since the last reading costs a headless clock this
// many polls.
constexpr uint32_t POLLS_PER_POSITION = 4;

// A label at the start of a row, then a number and a tail.
void put_row(int row, const char* label, int32_t value, const char* tail = "") {
    console::status_text(label, row);
    console::put_long(value);
    console::put_string(tail);
}

// The search's clock, keyboard and panel rows.
class PanelSearchIO final : public SearchIO {
public:
    explicit PanelSearchIO(Quarn& q) : quarn(q), counted(q.search.eval.positions) {}
    uint32_t read_ticks() override;
    int poll_key() override { return console::poll_key(); }
    void show_iteration(int iq, int32_t elapsed_ticks) override;
    void show_progress(const talven::RootProgress& p) override;
    void report_overflow(talven::OverflowKind kind, const int16_t* from_squares, int count) override;

    Quarn& quarn;
    uint32_t counted;
};

uint32_t PanelSearchIO::read_ticks() {
    console::charge_search_work(quarn.search.eval.positions, counted, POLLS_PER_POSITION);
    return console::read_ticks();
}

void PanelSearchIO::show_iteration(int iq, int32_t elapsed_ticks) {
    put_row(ROW_IQ, "IQ:", iq, "    ");
    put_row(ROW_SECONDS, "Sec : ", console::ticks_to_seconds(elapsed_ticks), "    ");
}

// Rows 7 to 12: time, positions, the best so far, the move just searched
// and the depth.
void PanelSearchIO::show_progress(const talven::RootProgress& p) {
    const Board& b = quarn.board;
    put_row(ROW_SECONDS, "Sec : ", console::ticks_to_seconds(p.elapsed_ticks), "    ");
    put_row(ROW_POSITIONS, "Pos :", int32_t(p.positions), "    ");
    console::set_text_colour(14);
    console::status_line("Best: ", ROW_BEST);
    if (p.best_from > 0) put_move(b, p.best_from, p.best_to);
    console::status_line_int("Eval: ", p.best_score, ROW_EVAL);
    console::set_text_colour(10);
    console::status_line_int("(", p.move_number, ROW_SEARCHED);
    console::put_char(':');
    put_move(b, p.move_from, p.move_to);
    console::put_char(')');
    console::status_line_int("Max :", p.max_ply, ROW_DEPTH);
    console::put_string(" Ply  ");
}

[[noreturn]] void end_with(const char* text) {
    console::set_video_mode(3);
    console::put_string(text);
    console::put_string("\n");
    console::end_program();
}

void PanelSearchIO::report_overflow(talven::OverflowKind, const int16_t*, int) { end_with("Ply overflow!"); }

void set_clock(Quarn& q) {
    SearchState& s = q.search;
    boardshell::LevelState& l = q.shell.level;
    const talven::MoveBudget budget = talven::move_budget(l.level_seconds, l.moves_counted, l.time_used);
    s.timed = l.level_seconds != 0;
    s.budget_ticks = l.budget_ticks = budget.budget_ticks;
    s.second_unit = budget.second_unit;
    s.hard_limit_ticks = l.hard_limit_ticks = 0;
    s.timed_out = 0;
    s.poll_counter = 0;
    q.board.continuation = 0;
}

void start_step(SearchState& s) {
    s.start_ticks = console::read_ticks();
    s.alpha = -talven::INFINITE_SCORE;
    s.beta = talven::INFINITE_SCORE;
    talven::clear_killers(s);
    s.stop = talven::STOP_NONE;
}

// The book's move as the ply-1 best with score 0: true when it is legal
// (then one poll for ESC).
bool take_book_move(Quarn& q, RandomGenerator& random) {
    Board& b = q.board;
    SearchState& s = q.search;
    const int code = book_move(b, random);
    if (code == 0) return false;
    const int from = b.playable_squares[code / 100], to = b.playable_squares[code % 100];
    s.best_from[1] = int16_t(from);
    s.best_offset[1] = int16_t(to - from);
    s.best_score[1] = 0;
    if (find_move(b, q.moves, from, to) == 0) {
        console::sound_sweep();
        console::status_line("Bad Book!", ROW_DEPTH);
        return false;
    }
    if (console::poll_key() == vocab::KEY_ESC) s.stop = talven::STOP_ABORT;
    return true;
}

// The step's move from the book or the search; false when there is none.
bool choose_step(Quarn& q) {
    RandomGenerator random{console::input.seed};
    bool found = take_book_move(q, random);
    if (!found) {
        PanelSearchIO io{q};
        SearchContext ctx{q.board, q.moves, q.search, io, random};
        search_root(ctx);
        found = q.moves.move_count > 0;
    }
    console::input.seed = random.state;
    return found;
}

// The game is over for the side to move (or a king decides King Race).
bool game_decided(Quarn& q, bool has_move) {
    const Board& b = q.board;
    if (has_move && !(b.settings.game_mode == MODE_KING_RACE && king_count(b) > 0)) return false;
    show_game_over(q);
    console::sound_sweep();
    return true;
}

void show_step(const Quarn& q, int32_t seconds, int from, int to) {
    const boardshell::LevelState& l = q.shell.level;
    const SearchState& s = q.search;
    const struct {
        int row;
        const char* label;
        int32_t value;
    } counts[] = {{ROW_MOVES, "#Mov: ", l.moves_counted + 1},
                  {ROW_TOTAL_SECONDS, "#Sec: ", l.time_used},
                  {ROW_SECONDS, "Sec: ", seconds},
                  {ROW_POSITIONS, "Pos: ", int32_t(s.eval.positions)}};
    console::set_text_colour(10);
    for (const auto& c : counts) {
        console::status_line(c.label, c.row);
        console::put_long(c.value);
    }
    console::set_text_colour(15);
    console::status_line("Best: ", ROW_BEST);
    console::put_string_int("", q.board.square_number[from]);
    console::put_string_int("-", q.board.square_number[to]);
    console::put_char(' ');
    console::status_line_int("Eval: ", s.best_score[1], ROW_EVAL);
    console::status_line("", ROW_SEARCHED);
}

// One step (a simple move or one jump); false when the turn ends without a
// (further) move.
bool computer_step(Quarn& q) {
    SearchState& s = q.search;
    start_step(s);
    const bool found = choose_step(q);
    if (game_decided(q, found)) return false;
    if (s.stop == talven::STOP_ABORT) {
        talven::give_turn_back(q.shell);
        return false;
    }
    const int from = s.best_from[1], to = from + s.best_offset[1];
    const int32_t seconds = console::ticks_to_seconds(int32_t(console::read_ticks() - s.start_ticks));
    q.shell.level.time_used += seconds;
    show_step(q, seconds, from, to);
    if (play_shown_move(q, from, to) != 0) end_with("BUG! Illegal comp move ??");
    return true;
}

}  // namespace

void computer_move(Quarn& q) {
    sync_side(q);
    console::status_line("", ROW_DEPTH);
    console::status_line("", ROW_MESSAGE);
    console::set_text_colour(10);
    set_clock(q);
    count_pieces(q.board);
    // Each further jump of a capture is a step of its own.
    bool more = true;
    while (more) {
        if (!computer_step(q)) return;
        more = q.board.continuation != 0;
    }
    ++q.shell.level.moves_counted;
}

}  // namespace quarn

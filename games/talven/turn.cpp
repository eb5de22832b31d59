// The computer's turn: the budget from the level, the book, the search with
// its panel rows, and the move played step by step.
#include "console/console.h"
#include "platform/machine.h"
#include "program.h"
#include "vocab/keys.h"

namespace talven {

namespace {

constexpr int ROW_MOVES = 5;
constexpr int ROW_TOTAL_SECONDS = 6;
constexpr int ROW_SECONDS = 7;
constexpr int ROW_POSITIONS = 8;
constexpr int ROW_BEST = 9;
constexpr int ROW_EVAL = 10;
constexpr int ROW_SEARCHED = 11;
constexpr int ROW_DEPTH = 12;
constexpr int ROW_MESSAGE = 13;
constexpr int ROW_IQ = 15;
constexpr int ROW_BEST_LINE = 25;
constexpr int LINE_PLACES = 14;

// The second build reads the clock only at the root, and a headless clock
// moves only by reads: each position evaluated since the last reading is
// charged as this many polls there (no cost in a window).
constexpr uint32_t POLLS_PER_POSITION = 2;

// The subtraction is unsigned, so it stays right when the tick counter wraps: from 0xFFFFFFF0 to
// 0x10 gives 32 ticks.
int32_t ticks_since(uint32_t start) { return int32_t(console::read_ticks() - start); }

// The search's clock, keyboard and panel rows.
class PanelSearchIO final : public SearchIO {
public:
    explicit PanelSearchIO(Talven& t) : talven(t) {}
    uint32_t read_ticks() override;
    int poll_key() override { return console::poll_key(); }
    void show_iteration(int iq, int32_t elapsed_ticks) override;
    void show_progress(const RootProgress& p) override;
    void show_best_line(const uint16_t* line, int length) override;
    void report_overflow(OverflowKind kind, const int16_t* from_squares, int count) override;

    Talven& talven;
    uint32_t charged_positions = 0;
};

uint32_t PanelSearchIO::read_ticks() {
    if (second_build(talven)) {
        const uint32_t positions = talven.search.eval.positions;
        // A count below the last reading is taken as a restarted counter, so all of it is new.
        // With 100 charged and 130 now, 30 are fresh and 60 polls are charged; if the next reading
        // finds 40, those 40 cost 80 polls.
        const uint32_t fresh = positions >= charged_positions ? positions - charged_positions : positions;
        charged_positions = positions;
        platform::Host& host = console::machine().host();
        for (uint32_t i = 0; i < fresh * POLLS_PER_POSITION; ++i) host.charge_poll();
    }
    return console::read_ticks();
}

void show_seconds(int32_t elapsed_ticks) {
    console::status_text("Sec : ", ROW_SECONDS);
    console::put_long(console::ticks_to_seconds(elapsed_ticks));
    console::put_string("    ");
}

void PanelSearchIO::show_iteration(int iq, int32_t elapsed_ticks) {
    console::status_text("IQ:", ROW_IQ);
    console::put_int(int16_t(iq));
    console::put_string("    ");
    show_seconds(elapsed_ticks);
}

void PanelSearchIO::show_progress(const RootProgress& p) {
    const Board& b = talven.board;
    show_seconds(p.elapsed_ticks);
    console::status_text("Pos :", ROW_POSITIONS);
    console::put_long(int32_t(p.positions));
    console::put_string("    ");
    console::set_text_colour(14);
    console::status_line("Best: ", ROW_BEST);
    if (p.best_from > 0) put_move(b, p.best_from, p.best_to);
    console::status_line("Eval: ", ROW_EVAL);
    console::put_int(p.best_score);
    console::set_text_colour(10);
    console::status_line("(", ROW_SEARCHED);
    console::put_int(p.move_number);
    console::put_char(':');
    put_move(b, p.move_from, p.move_to);
    console::put_char(')');
    console::status_line("Max :", ROW_DEPTH);
    console::put_int(p.max_ply);
    console::put_string(" Ply  ");
}

// Up to 14 moves of the line, each from-number and to-number padded to 5
// columns; the places left are blanked.
void PanelSearchIO::show_best_line(const uint16_t* line, int length) {
    const Board& b = talven.board;
    console::set_text_colour(2);
    console::set_cursor(1, ROW_BEST_LINE);
    bool ended = false;
    for (int j = 0; j < LINE_PLACES; ++j) {
        // Once set, ended stays set, so a zero entry closes the line whatever follows it. The
        // length test comes first so that line[j] is not read past the end. The low byte is the
        // from-square and the high byte the to-square: 0x2B1F goes from square 31 to square 43,
        // each printed by its board number.
        ended = ended || j >= length || line[j] == 0;
        // Restarts the count for this place, so that pad_to_column(5) measures from its start and
        // not from the start of the row.
        console::text.column_counter = 0;
        if (!ended) {
            console::put_int(b.square_number[line[j] & 0xFF]);
            console::put_int(b.square_number[line[j] >> 8]);
        }
        console::pad_to_column(5);
    }
    console::set_text_colour(10);  // the rows shown next (Sec, Pos, IQ) keep row 11's colour
}

void PanelSearchIO::report_overflow(OverflowKind kind, const int16_t* from_squares, int count) {
    static const char* const TEXTS[] = {"SEARCH Ply overflow! Hit SPACE!", "RECUR Ply overflow! Hit SPACE!",
                                        "LIST overflow! Hit SPACE!"};
    // The kind's value is the index, so the texts must stand in the order of OverflowKind, and a
    // new kind needs its text at the same position.
    const char* text = TEXTS[int(kind)];
    boardshell::draw_board(talven.shell);
    console::set_text_colour(12);
    console::set_cursor(1, ROW_BEST_LINE);
    console::put_string(text);
    boardshell::wait_for_space();
    console::set_video_mode(3);
    console::put_string(text);
    console::put_string("\n");
    for (int i = 0; i < count; ++i) console::put_string_int(",", from_squares[i]);
    console::put_string("\n");
    console::end_program();
}

void begin_turn_display(Talven& t) {
    console::status_line("", ROW_MESSAGE);
    if (!second_build(t)) boardshell::show_best_line_state(t.shell);
    console::set_text_colour(10);
}

// Runs once a turn, before the first step, so all jumps of a capture share these limits, while
// start_step restarts the clock for each of them. A level of 0 seconds makes the search untimed.
void set_clock(Talven& t) {
    SearchState& s = t.search;
    const boardshell::LevelState& l = t.shell.level;
    const MoveBudget budget = move_budget(l.level_seconds, l.moves_counted, l.time_used);
    s.timed = l.level_seconds != 0;
    s.budget_ticks = budget.budget_ticks;
    s.second_unit = budget.second_unit;
    // The first build gets twice the budget as its hard limit, for example 360 ticks for a budget
    // of 180; the second build gets 0.
    s.hard_limit_ticks = second_build(t) ? 0 : 2 * budget.budget_ticks;
    t.shell.level.budget_ticks = s.budget_ticks;
    t.shell.level.hard_limit_ticks = s.hard_limit_ticks;
    s.timed_out = 0;
    s.poll_counter = 0;
    // Cleared so that the turn starts as a fresh move and not as the rest of an earlier capture.
    t.board.continuation = 0;
}

// Gives each step the full score window and clears stop, which computer_step tests even when a
// book move makes the search unnecessary.
void start_step(SearchState& s) {
    s.start_ticks = console::read_ticks();
    s.alpha = -INFINITE_SCORE;
    s.beta = INFINITE_SCORE;
    clear_killers(s);
    s.stop = STOP_NONE;
}

// The book's move for this step: true when it is legal (then the ply-1 best
// with score 0, and one poll for ESC).
bool take_book_move(Talven& t) {
    Board& b = t.board;
    SearchState& s = t.search;
    const int code = book_move(b, t.book_off != 0, [] { return console::random_number(); });
    if (code == 0) return false;
    // The code packs two indexes into playable_squares as from * 100 + to: 1217 means entries 12
    // and 17.
    const int from = b.playable_squares[code / 100], to = b.playable_squares[code % 100];
    // Stored as the ply-1 result, so computer_step reads a book move and a searched one from the
    // same fields. An illegal move leaves them written, but the false below sends the caller on to
    // the search.
    s.best_from[1] = int16_t(from);
    s.best_offset[1] = int16_t(to - from);
    s.best_score[1] = 0;
    if (find_move(b, t.moves, from, to) != 0) {
        if (console::poll_key() == vocab::KEY_ESC) s.stop = STOP_ABORT;
        return true;
    }
    console::sound_sweep();
    console::status_line("Bad Book!", ROW_MESSAGE);
    return false;
}

// search_root on the program's generator and best-line switch; false when
// the side has no move.
bool search_step(Talven& t) {
    // A new io for each search starts charged_positions at 0. The seed and the best-line switch
    // are copied in and back out, so the random sequence goes on from step to step and a switch
    // changed during the search is kept.
    PanelSearchIO io{t};
    RandomGenerator random{console::input.seed};
    SearchContext ctx{t.board, t.moves, t.search, io, random};
    t.search.show_line = t.shell.play.best_line != 0;
    search_root(ctx);
    console::input.seed = random.state;
    t.shell.play.best_line = int16_t(t.search.show_line);
    return t.moves.move_count > 0;
}

void report_no_move() {
    console::set_text_colour(12);
    console::status_line("You Win! Hit ESC", ROW_MESSAGE);
    console::sound_sweep();
}

void show_step(Talven& t, int32_t seconds, int from, int to) {
    const boardshell::LevelState& l = t.shell.level;
    console::set_text_colour(10);
    // moves_counted rises only after the whole turn, so the jumps of one capture all show the same
    // number.
    console::status_line_int("#Mov: ", int16_t(l.moves_counted + 1), ROW_MOVES);
    console::status_line("#Sec: ", ROW_TOTAL_SECONDS);
    console::put_long(l.time_used);
    console::status_line("Sec: ", ROW_SECONDS);
    console::put_long(seconds);
    console::status_line("Pos: ", ROW_POSITIONS);
    console::put_long(int32_t(t.search.eval.positions));
    console::set_text_colour(15);
    console::status_line("Best: ", ROW_BEST);
    console::put_int(t.board.square_number[from]);
    console::put_char('-');
    console::put_int(t.board.square_number[to]);
    console::put_char(' ');
    console::status_line_int("Eval: ", t.search.best_score[1], ROW_EVAL);
    console::status_line("", ROW_SEARCHED);
}

void report_bad_move(int from, int to) {
    console::set_text_colour(12);
    console::text.column_counter = 0;
    console::set_cursor(1, ROW_BEST_LINE);
    console::put_string("BUG! HIT SPC! BAD comp move :");
    console::put_int(int16_t(from));
    console::put_char('-');
    console::put_int(int16_t(to));
    boardshell::wait_for_space();
}

// One step (a simple move or one jump); false when the turn ends without a
// (further) move.
bool computer_step(Talven& t) {
    SearchState& s = t.search;
    start_step(s);
    const bool book = take_book_move(t);
    if (!book && !search_step(t)) {
        report_no_move();
        t.shell.play.auto_play = 0;
        end_sequence(t.board);  // the turn goes back: the mover's last captures no longer block
        return false;
    }
    // Tested before the move is played, so an aborted step is not carried out on the board. An ESC
    // read in take_book_move ends here too.
    if (s.stop == STOP_ABORT) {
        give_turn_back(t.shell);
        return false;
    }
    if (s.stop == STOP_OVERFLOW) return false;
    const int from = s.best_from[1], to = from + s.best_offset[1];
    const int32_t seconds = console::ticks_to_seconds(ticks_since(s.start_ticks));
    // Added before show_step so that the total it prints includes this step.
    t.shell.level.time_used += seconds;
    show_step(t, seconds, from, to);
    if (!play_on_screen(t, from, to)) {
        report_bad_move(from, to);
        return false;
    }
    return true;
}

}  // namespace

// Plays the whole turn: a capture of three jumps runs computer_step three times and counts as one
// move. An early return leaves moves_counted as it was, while the seconds of steps already played
// stay in time_used.
void computer_move(Talven& t) {
    t.board.side_to_move = t.shell.play.side;
    t.board.settings.board_flipped = t.shell.geometry.board_flipped;
    begin_turn_display(t);
    set_clock(t);
    count_pieces(t.board);
    do {
        if (!computer_step(t)) return;
    } while (t.board.continuation);
    ++t.shell.level.moves_counted;
}

}  // namespace talven

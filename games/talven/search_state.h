// The state of the IQ-budget search of the draughts design: its fixed
// values, the per-ply tables, the clock and the search's way to the screen.
#pragma once

#include <array>
#include <cstdint>

#include "eval_tables.h"
#include "move_list.h"
#include "vocab/keys.h"
#include "vocab/random.h"

namespace talven {

constexpr int COST_SIZE = 100;
constexpr int PRESEARCH_MARGIN = 25;
constexpr int KILLER_SCORE = 10000;
constexpr int FIRST_IQ = 10;
constexpr int IQ_PRESEARCH_ON = 35;
constexpr int POLL_EVERY = 11;
constexpr int WIN_SCORE = 32000;
constexpr int INFINITE_SCORE = 32767;
constexpr int BEST_LINE_LENGTH = 15;
constexpr int BEST_LINE_ROWS = 16;
constexpr int KILLER_PLIES = 65;
constexpr int OVERFLOW_LINE_LENGTH = 69;

using vocab::KEY_CTRL_F;
using vocab::KEY_ESC;
using vocab::KEY_SPACE;

enum SearchStop : int16_t {
    STOP_NONE = 0,
    STOP_ABORT = 1,     // ESC: no move
    STOP_FORCE = 2,     // CTRL-F or the clock: play the best so far
    STOP_OVERFLOW = 3,  // the line went deeper than the tables allow
};

enum class OverflowKind { SEARCH, RECUR, MOVE_LIST };

// The run-time generator's state as the search sees it.
using RandomGenerator = vocab::Random;

// What the root shows after a searched move.
struct RootProgress {
    int32_t elapsed_ticks;
    uint32_t positions;
    int16_t best_from, best_to;  // square indices of the ply-1 best move (0 when none)
    int16_t best_score;
    int16_t move_number;  // i of the move just searched
    int16_t move_from, move_to;
    int16_t max_ply;
};

// The search's only way to the clock, the keyboard and the screen.
struct SearchIO {
    virtual ~SearchIO() = default;
    virtual uint32_t read_ticks() = 0;
    virtual int poll_key() = 0;
    virtual void show_iteration(int /*iq*/, int32_t /*elapsed_ticks*/) {}
    virtual void show_progress(const RootProgress& /*progress*/) {}
    virtual void show_best_line(const uint16_t* /*line*/, int /*length*/) {}
    // The program redraws the board, reports and ends; if it returns, the
    // search unwinds with stop = STOP_OVERFLOW.
    virtual void report_overflow(OverflowKind /*kind*/, const int16_t* /*from_squares*/, int /*count*/) {}
};

// The fixed values of the search; a game built on this design sets its own.
struct SearchParams {
    int16_t presearch_margin = PRESEARCH_MARGIN;
    int16_t killer_score = KILLER_SCORE;
    int16_t first_iq = FIRST_IQ;
    int16_t iq_presearch_on = IQ_PRESEARCH_ON;
    int16_t max_ply = MAX_PLY;
    int16_t poll_every = POLL_EVERY;
    int16_t root_noise_modulus = 3;
    int16_t full_reduction_above = 65;  // root late-move reduction in full above this iq
};

// Saved state of one ply.
struct PlyState {
    int16_t side, move_count, iq_used, positional_sum, capture_found;
    std::array<int16_t, 6> piece_count;
    int16_t alpha, beta;
    int16_t moved_piece, captured_piece, move_number;
    int base;
};

struct SearchState {
    SearchParams params;
    std::array<int16_t, COST_SIZE> COST{};
    int16_t ply = 1;
    int16_t iq = 20;
    int16_t iq_used = 0;
    int16_t alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
    std::array<int16_t, PLY_SLOTS> best_score{}, best_from{}, best_offset{};
    std::array<PlyState, PLY_SLOTS> saved{};
    std::array<int16_t, PLY_SLOTS> line_from{};
    uint16_t BestLine[BEST_LINE_ROWS][BEST_LINE_ROWS] = {};
    bool show_line = true;  // the best-line display switch

    // Time, set by the turn flow; a response time of 0 means an untimed search.
    bool timed = false;
    uint32_t start_ticks = 0;
    int32_t budget_ticks = 0, second_unit = 0, hard_limit_ticks = 0;
    int16_t timed_out = 0;
    int16_t stop = STOP_NONE;
    int16_t previous_score = 0, previous_from = 0, previous_offset = 0;
    int poll_counter = 0;

    int16_t in_presearch = 0, cutoff_floor = 1, extend_first = 0;
    EvalTables eval;
};

// Clears the killer moves of plies 1..65 (the turn flow does it before each move).
void clear_killers(SearchState& search);

// What a search works on; each draughts game has its own board.
template <class B>
struct BasicSearchContext {
    B& board;
    MoveList& moves;
    SearchState& search;
    SearchIO& io;
    RandomGenerator& random;
};

}  // namespace talven

// The computer player: an alpha-beta search limited by a budget (iq) that
// each expanded node spends by its number of moves, deepened step by step
// against the clock in timed play, with the opening book in front.
#pragma once
#include <array>
#include <cstdint>

#include "bitboard.h"
#include "board.h"

namespace tornix {

constexpr int MAX_PLY = 40;             // a node below it is valued statically
constexpr int MAX_MOVES = MAX_SQUARES;  // moves of one position
constexpr int WIN_VALUE = 20000;
constexpr int DECIDED_VALUE = 19999;
constexpr int BOUND = 32000;
constexpr int WIDE_BOUND = 32767;
constexpr int EASY_IQ = 10;
constexpr int FIRST_TIMED_IQ = 15;
constexpr int INITIAL_IQ_DISPLAY = 50;
constexpr int KEY_CTRL_F = 6;

enum Abort : int16_t { ABORT_NONE = 0, ABORT_ESC = 1, ABORT_PLAY_BEST = 2 };

// What the root reports after each searched move (panel rows 6 and 7).
struct RootReport {
    int index;  // i
    int x, y;
    int value;  // r
    int max_ply;
};

// How a computer move ended, for the panel (rows 5, 8 and 9).
struct MoveChoice {
    enum Kind { MOVED, PASSED, ABORTED } kind;
    int x, y;
    int value;
    bool from_book;
    int32_t seconds;  // s
    bool timed;       // T and n were updated
    int32_t total_seconds;
    int timed_moves;
};

// The search's clock, keyboard and panel. Every display call is optional.
struct SearchIO {
    virtual ~SearchIO() = default;
    virtual int32_t read_ticks() = 0;
    virtual int poll_key() = 0;
    // Row 8: "(u)" when the target is not 0, else cleared.
    virtual void show_target(int32_t /*target_ticks*/, int32_t /*unit_seconds*/) {}
    // After the search's count_discs: the status panel.
    virtual void show_counts() {}
    virtual void show_bad_book() {}
    virtual void show_iteration(int /*iq*/, int32_t /*elapsed_ticks*/) {}
    virtual void show_root_move(const RootReport& /*report*/) {}
    virtual void show_best(int /*x*/, int /*y*/, int /*value*/) {}
    virtual void show_elapsed(int32_t /*elapsed_ticks*/) {}
    // Before the move is played: "I move ..." / "I pass" / "Move Aborted!".
    virtual void show_choice(const MoveChoice& /*choice*/) {}
    // After it: panel row 6 is cleared.
    virtual void finish_move() {}
    // Draws the played move (turned discs, blinking); null plays it silently.
    virtual MoveAnimator* animator() { return nullptr; }
};

struct MoveEntry {
    int8_t x, y;
    int16_t order;  // move value, then the value the search returned
    int16_t flips;
    int16_t value;  // the move value from White's side, added when it is made
    uint8_t dirs;   // several words: the directions it captures in; one: its turned discs' place
};

struct PlyMoves {
    int16_t count = 0;
    std::array<MoveEntry, MAX_MOVES + 1> list{};  // numbered from 1
};

struct PlyState {
    int16_t side, eval, white, black, moves, cost, passed;
    int16_t best_value, best_x, best_y;  // best_x 0: none
    int16_t index;
    int16_t alpha, beta;
};

struct SearchContext;

// The search; lives for the whole run (the elapsed ticks carry over).
struct SearchState {
    std::array<PlyState, MAX_PLY + 2> ply_state{};
    std::array<PlyMoves, MAX_PLY + 2> moves{};
    // The position as bit sets, White's words then Black's, and per ply the
    // copy that undoes its moves; the board array is not touched.
    using Discs = std::array<uint64_t, 2 * bits::MAX_WORDS>;
    Discs discs{};
    std::array<Discs, MAX_PLY + 2> saved_discs{};
    bits::Geometry geometry;
    std::array<int16_t, MAX_SQUARES + 1> empty_bits{};           // the bit of each entry of the empties list
    std::array<int8_t, 64> empty_place{};                        // one word: each bit's entry, from 0
    std::array<std::array<uint64_t, 64>, MAX_PLY + 2> turned{};  // one word: the discs each move turns
    // The node and move loop built for this board size and processor.
    int (*node_fn)(SearchContext&) = nullptr;
    int (*moves_fn)(SearchContext&) = nullptr;
    int ply = 1;
    int side = BLACK;  // to move at the current ply
    int eval = 0, white = 0, black = 0, cost = 0;
    int alpha = -BOUND, beta = BOUND;
    int iq = INITIAL_IQ_DISPLAY;
    int iq_floor = 0;
    int remembered_iq = EASY_IQ;
    int narrow = 0;
    int cutoff_start_ply = 1;
    int max_ply = 0;
    // root bookkeeping
    int previous_value = 0, previous_x = 0, previous_y = 0;
    bool decided = false;
    int decided_count = 0;
    bool frozen = false;
    int16_t abort = ABORT_NONE;
    // time in ticks
    int32_t start_tick = 0, elapsed = 0, target = 0, extended_target = 0, hard_limit = 0;
    int32_t unit = 0;  // u, seconds
    bool timed = false;
    bool book_enabled = true;  // the "Book" switch (the analyse tool can turn it off)
    uint32_t nodes = 0;        // visits of search_node
};

struct SearchContext {
    ReversiGame& game;
    SearchState& search;
    SearchIO& io;
    uint32_t& random;
};

// Chooses and plays one move (or a pass) for g.side_to_move; switches the
// side only after ESC.
MoveChoice computer_move(SearchContext& ctx);

// One untimed search with budget `iq` of the position as it stands, without
// the book; nothing is played. Returns the root value (the move: ply 1's best).
int search_position(SearchContext& ctx, int iq);

// Takes the board, its size and its weights into the search's bit sets;
// computer_move and search_position do this before they search.
void load_search_board(SearchContext& ctx);

// The search's own move generation and move on the loaded bit sets, on the
// chosen path (bits::path): the moves of ctx.search.side in the order of the
// empties list, and one of them made (discs and running sums).
void generate_moves(SearchContext& ctx, PlyMoves& out);
void make_move(SearchContext& ctx, const MoveEntry& e);

int search_node(SearchContext& ctx);
int search_moves(SearchContext& ctx);

}  // namespace tornix

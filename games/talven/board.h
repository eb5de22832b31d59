// Draughts board model: geometry, square codes, numbering, rule flags and set-up.
#pragma once

#include <array>
#include <cstdint>

#include "draughts_layout.h"
#include "move_list.h"
#include "padded_bits.h"

namespace talven {

constexpr int DIRECTION_CODE_SIZE = 512;
// Game steps are pushed for ever; the stack is compacted before it fills.
constexpr int CAPTURE_STACK_SIZE = 2200;
constexpr int CAPTURE_STACK_COMPACT_AT = 2000;
constexpr int CAPTURE_STACK_KEEP = 64;

enum RuleSet : int16_t {
    RULES_INTERNATIONAL = 0,
    RULES_SPANISH = 1,
    RULES_POOL = 2,
    RULES_RUSSIAN = 3,
};

// The program's two builds (talven, talven2). The program picks one at run
// time in its settings; the search's hot paths take it as a template
// parameter, so neither build pays for the other's tests.
enum class Build : int16_t { First, Second };

struct Settings {
    int16_t board_width = 10;
    int16_t board_height = 10;
    int16_t men_per_side = 20;
    int16_t corner_parity = 0;
    int16_t rule_set = RULES_INTERNATIONAL;
    int16_t board_flipped = 1;
    int16_t number_from_low = 0;
    Build build = Build::First;
};

struct Rules {
    int16_t rules_majority_off = 0;
    int16_t rules_crown_mid_capture = 0;
    int16_t rules_men_back_capture = 1;
    int16_t rules_no_capture_filter = 0;  // kept across games
};

// One entry per game or search step: the jumped square, 0 for a simple move,
// negated when Black moved. Entries are 1-based; top is the last one.
struct CaptureStack {
    std::array<int16_t, CAPTURE_STACK_SIZE + 1> entries{};
    int top = 0;
};

// Squares read by the back-row and edge patterns of the evaluation.
struct Patterns {
    int16_t a1, b1, c1, d1, a2, b2, c2, d2;
    std::array<int16_t, 3> t1, t2;
    int16_t w20_black[2], w20_white[2];  // the extra pair next to c2 / c1
    int16_t w20, w21, w22;
    struct EdgePair {
        int16_t first_code, first, second_code, second, value;
    };
    std::array<EdgePair, 8> edge_pairs;
};

// The shared layout (geometry, squares, numbers, counts) and TALVEN's own.
struct Board : DraughtsLayout {
    Settings settings;
    Rules rules;

    std::array<int16_t, DIRECTION_CODE_SIZE> direction_code{};
    Patterns patterns{};
    std::array<ScanOrder, 2> scan_order{};  // Black, White
    PaddedLayout padded{};
    // The pieces as bits: kept through make and unmake by the search and
    // perft (each ply's bits saved before its step), read again from the
    // squares by the entry points that take a board as it comes.
    KeptBits kept{};
    std::array<KeptBits, PLY_SLOTS> kept_saved{};

    int16_t side_to_move = SIDE_WHITE;
    int16_t from_start = 0;
    int16_t continuation = 0;
    int16_t last_step_to = -1;  // landing square of the last game step, -1 before any

    CaptureStack capture_stack;
    std::array<uint16_t, MOVE_HISTORY_SIZE + 1> move_history{};  // from x 256 + to
    int16_t history_length = 0;
};

void apply_rule_defaults(Settings& settings, RuleSet rule_set);
void setup_board(Board& board);

}  // namespace talven

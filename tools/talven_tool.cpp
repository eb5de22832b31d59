// TALVEN's tools:
//   perft   --game talven --rules R [--width W --height H --parity P --men N] --depth D
//   analyse --game talven --rules R [--width W --height H --parity P --men N]
//           --iq IQ --rand-state S [--fen FEN]
#include <cstdio>

#include "fen.h"
#include "movegen.h"
#include "perft.h"
#include "search.h"
#include "tool.h"

namespace {

constexpr long MAX_IQ = 32767;  // the search budget is 16-bit

// The rule set's defaults, then the board options over them.
talven::Settings read_settings(tools::ToolArgs& args) {
    // The rule set goes first because it fills the width, height and parity that serve as
    // fallbacks below; applied later, it could overwrite the user's options.
    talven::Settings s;
    // The index is cast straight to RuleSet, so the words must stand in the order of that enum:
    // pool gives 2, and no --rules gives 0, international.
    const int rules = args.choice("--rules", {"international", "spanish", "pool", "russian"}, 0);
    talven::apply_rule_defaults(s, static_cast<talven::RuleSet>(rules));
    s.board_width = static_cast<int16_t>(args.integer("--width", talven::MIN_SIDE, talven::MAX_SIDE, s.board_width));
    s.board_height = static_cast<int16_t>(args.integer("--height", talven::MIN_SIDE, talven::MAX_SIDE, s.board_height));
    s.corner_parity = static_cast<int16_t>(args.integer("--parity", 0, 1, s.corner_parity));
    // Computed from the final width and height: a 10 by 10 board allows 100 / 4 = 25 men a side.
    // The default count also follows the chosen size, not the rule set's own number.
    const long most_men = s.board_width * s.board_height / 4;
    s.men_per_side =
        static_cast<int16_t>(args.integer("--men", 1, most_men, talven::default_men(s.board_width, s.board_height)));
    return s;
}

// Returns true if either limit was hit, after printing the reason. When both flags are set, the
// message is the one about the capture depth.
bool report_overflow(const talven::MoveList& moves) {
    if (!moves.overflow && !moves.ply_overflow) return false;
    std::fprintf(stderr, "%s\n",
                 moves.ply_overflow ? "a capture went deeper than the move tables allow" : "the move list overflowed");
    return true;
}

int perft_talven(tools::ToolArgs& args, std::FILE* out) {
    args.accept({{"--rules", true},
                 {"--width", true},
                 {"--height", true},
                 {"--parity", true},
                 {"--men", true},
                 {"--depth", true}});
    const talven::Settings settings = read_settings(args);
    // Optional here, unlike the iq of some other tools: without --depth a single line for depth 1
    // is printed.
    const int depth = static_cast<int>(args.integer("--depth", 1, talven::MAX_PLY, 1));
    if (!args.ok()) return args.report_bad_input();
    static talven::Board board;
    static talven::MoveList moves;
    for (int d = 1; d <= depth; ++d) {
        // The settings and the starting position are restored for each depth, so no count depends
        // on what the previous perft call left on the board.
        board.settings = settings;
        talven::setup_board(board);
        const unsigned long long leaves = talven::perft(board, moves, d);
        // Stops before the count is printed, because an overflow makes it incomplete; smaller
        // depths have been printed already.
        if (report_overflow(moves)) return tools::EXIT_FAILED;
        std::fprintf(out, "depth %d: %llu\n", d, leaves);
        std::fflush(out);
    }
    return tools::EXIT_OK;
}

// Untimed: the clock never moves and no key is waiting.
struct QuietIO : talven::SearchIO {
    uint32_t read_ticks() override { return 0; }
    int poll_key() override { return 0; }
};

// Follows the order options, position, search, report. Any input error ends the run before the
// search state is touched.
int analyse_talven(tools::ToolArgs& args, std::FILE* out) {
    args.accept({{"--rules", true},
                 {"--width", true},
                 {"--height", true},
                 {"--parity", true},
                 {"--men", true},
                 {"--iq", true},
                 {"--rand-state", true},
                 {"--fen", true}});
    static talven::Board board;
    // The settings must be in the board before setup_board or load_fen, which both work on that
    // board.
    board.settings = read_settings(args);
    const int iq = static_cast<int>(args.integer("--iq", 0, MAX_IQ, 20));
    talven::RandomGenerator random{args.unsigned32("--rand-state", 1)};
    const std::string fen = args.text("--fen");
    std::string why;
    // A FEN is parsed only when the options had no error, so it is never read against a board of
    // rejected settings. A parse failure goes through args.fail and is reported with the rest
    // below.
    if (!args.has("--fen")) {
        talven::setup_board(board);
    } else if (args.ok() && !talven::load_fen(board, fen, why)) {
        args.fail("bad position " + fen + ": " + why);
    }
    if (!args.ok()) return args.report_bad_input();
    static talven::MoveList moves;
    static talven::SearchState search;
    // The search state is prepared by hand before search_root: the cost table, the killers and the
    // budget are all set here.
    talven::build_cost_table(search);
    talven::clear_killers(search);
    // The cast loses nothing, since --iq was limited to 32767, the largest int16_t.
    search.iq = static_cast<int16_t>(iq);
    QuietIO io;
    talven::SearchContext ctx{board, moves, search, io, random};
    talven::search_root(ctx);
    // Checked first, because the best move and score mean nothing after a search that ended this
    // way.
    if (search.stop == talven::STOP_OVERFLOW) {
        std::fprintf(stderr, "analyse: the search stopped at its ply limit (%d plies) with no result\n",
                     talven::MAX_PLY);
        return tools::EXIT_FAILED;
    }
    // A side without moves is a normal outcome and exits with EXIT_OK; the best-move arrays are
    // not read.
    if (moves.move_count == 0) {
        std::fprintf(out, "no move positions %u maxply %d rand %u\n", search.eval.positions, search.eval.max_ply,
                     random.state);
        return tools::EXIT_OK;
    }
    // Entry 1 holds the chosen move as a start index and an offset, so 30 with offset -5 ends at
    // 25. Both are board indices that square_number maps to the printed squares.
    const int from = search.best_from[1], to = from + search.best_offset[1];
    std::fprintf(out, "move %d-%d score %d positions %u maxply %d rand %u\n", board.square_number[from],
                 board.square_number[to], search.best_score[1], search.eval.positions, search.eval.max_ply,
                 random.state);
    return tools::EXIT_OK;
}

// Registers the game from a static constructor, before main runs. Each entry needs its usage text
// in the matching place, or --help would show the wrong form.
const tools::Registration REGISTRATION{
    {"talven", &perft_talven, &analyse_talven,
     "--game talven [--rules international|spanish|pool|russian] [--width W]"
     " [--height H] [--parity 0|1] [--men N] [--depth D]",
     "--game talven [--rules international|spanish|pool|russian] [--width W]"
     " [--height H] [--parity 0|1] [--men N] [--iq IQ] [--rand-state S] [--fen FEN]"}};

}  // namespace

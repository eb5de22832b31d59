// QUARN's tools:
//   perft   --game quarn [--width W --height H --parity P --men N] --depth D
//   analyse --game quarn [--mode normal|kamikazi|kingrace] [--width W --height H
//           --parity P --men N] --iq IQ [--rand-state S] [--fen FEN]
#include <cstdio>

#include "games/quarn/fen.h"
#include "games/quarn/perft.h"
#include "games/quarn/search.h"
#include "tool.h"

namespace {

constexpr long QUARN_MAX_IQ = 32767;  // the budget is 16-bit
constexpr long QUARN_MAX_DEPTH = 30;

// Width and height are read first because they set both the limit and the default for the men. A
// bad option leaves its fallback in place, so the later reads still work with usable numbers and
// the caller tests args.ok() once at the end.
quarn::Settings read_board_options(tools::ToolArgs& args) {
    quarn::Settings s;
    s.board_width = static_cast<int16_t>(args.integer("--width", quarn::MIN_SIDE, quarn::MAX_SIDE, s.board_width));
    s.board_height = static_cast<int16_t>(args.integer("--height", quarn::MIN_SIDE, quarn::MAX_SIDE, s.board_height));
    s.corner_parity = static_cast<int16_t>(args.integer("--parity", 0, 1, s.corner_parity));
    // At most a quarter of the squares may hold one side's men: an 8 by 8 board allows 64 / 4 =
    // 16.
    s.men_per_side = static_cast<int16_t>(args.integer("--men", 1, s.board_width * s.board_height / 4,
                                                       quarn::default_men(s.board_width, s.board_height)));
    return s;
}

// Prints one line per depth from 1 up to the requested depth, so a long run shows its smaller
// counts first.
int perft_quarn(tools::ToolArgs& args, std::FILE* out) {
    args.accept({{"--width", true}, {"--height", true}, {"--parity", true}, {"--men", true}, {"--depth", true}});
    const quarn::Settings settings = read_board_options(args);
    const int depth = static_cast<int>(args.required_integer("--depth", 1, QUARN_MAX_DEPTH));
    if (!args.ok()) return args.report_bad_input();
    static quarn::Board board;
    static quarn::MoveList moves;
    board.settings = settings;
    // The position is set up once, after the settings are in place; each depth then starts from
    // the board as the previous perft call left it.
    quarn::setup_board(board);
    for (int d = 1; d <= depth; ++d) {
        const unsigned long long leaves = quarn::perft(board, moves, d);
        // Tested before printing, so a count cut short by a full move list is never shown as a
        // result. Lines for smaller depths are already out by then.
        if (moves.overflow) {
            std::fprintf(stderr, "perft: the move list overflowed\n");
            return tools::EXIT_FAILED;
        }
        std::fprintf(out, "depth %d: %llu\n", d, leaves);
        // Flushed so that a finished depth can be seen while the next one is still running, even
        // through a pipe.
        std::fflush(out);
    }
    return tools::EXIT_OK;
}

// Reads all options, sets up the position, runs one search and prints its result. Bad input is
// reported before the search starts.
int analyse_quarn(tools::ToolArgs& args, std::FILE* out) {
    args.accept({{"--mode", true},
                 {"--width", true},
                 {"--height", true},
                 {"--parity", true},
                 {"--men", true},
                 {"--iq", true},
                 {"--rand-state", true},
                 {"--fen", true}});
    static quarn::Board board;
    board.settings = read_board_options(args);
    // Must follow the assignment above, which replaces the whole settings struct. The index of the
    // word is stored as the mode, so kingrace gives 2 and the word order has to match the mode
    // constants.
    board.settings.game_mode =
        static_cast<int16_t>(args.choice("--mode", {"normal", "kamikazi", "kingrace"}, quarn::MODE_NORMAL));
    const int iq = static_cast<int>(args.required_integer("--iq", 0, QUARN_MAX_IQ));
    quarn::RandomGenerator random{args.unsigned32("--rand-state", 1)};
    const std::string fen = args.text("--fen");
    std::string why;
    // A FEN is loaded only if the options were good, since the board settings must be valid by
    // then. With an earlier error the loading is skipped and that error is the one reported.
    if (!args.has("--fen")) {
        quarn::setup_board(board);
    } else if (args.ok() && !quarn::load_fen(board, fen, why)) {
        args.fail("bad position " + fen + ": " + why);
    }
    if (!args.ok()) return args.report_bad_input();
    static quarn::MoveList moves;
    static quarn::SearchState search;
    quarn::search_untimed(board, moves, search, iq, random);
    // An overflow leaves no result to print, so the run fails here before the best move is read.
    if (search.stop == talven::STOP_OVERFLOW) {
        std::fprintf(stderr,
                     "analyse: the search stopped at its ply limit (%d plies) or a full move list (%d entries)"
                     " with no result\n",
                     search.params.max_ply, quarn::MOVE_LIST_SIZE);
        return tools::EXIT_FAILED;
    }
    const unsigned positions = search.eval.positions;
    // Entry 1 of the best-move arrays holds the move chosen for the side to move.
    const int from = search.best_from[1];
    // No move, or a King Race already decided by a king on the board.
    if (moves.move_count == 0 || from <= 0) {
        // Having no move is a valid answer, so the exit code is still EXIT_OK.
        std::fprintf(out, "no move positions %u maxply %d rand %u\n", positions, search.eval.max_ply, random.state);
        return tools::EXIT_OK;
    }
    // The move is stored as a start index and an offset: 20 with offset 6 ends at 26. These are
    // board indices, and square_number turns them into the printed numbers.
    const int to = from + search.best_offset[1];
    std::fprintf(out, "move %d-%d score %d positions %u maxply %d rand %u\n", board.square_number[from],
                 board.square_number[to], search.best_score[1], positions, search.eval.max_ply, random.state);
    return tools::EXIT_OK;
}

// Constructing this object during static initialisation adds the game to the registry before main
// looks it up. The two functions and the two usage texts must keep the order perft, analyse.
const tools::Registration reg{{"quarn", &perft_quarn, &analyse_quarn,
                               "--game quarn [--width W] [--height H] [--parity 0|1] [--men N] --depth D",
                               "--game quarn [--mode normal|kamikazi|kingrace] [--width W] [--height H]"
                               " [--parity 0|1] [--men N] --iq IQ [--rand-state S] [--fen FEN]"}};

}  // namespace

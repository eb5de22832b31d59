// TORNIX's tools:
//   perft   --game tornix --width W --shape S --depth D
//   analyse --game tornix --width W --shape S [--moves "C4 E3 pass ..."] [--lose]
//           [--no-book] [--counts WHITE,BLACK] --rand-state R
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "games/tornix/board.h"
#include "games/tornix/perft.h"
#include "games/tornix/search.h"
#include "games/tornix/weights.h"
#include "tool.h"

namespace {

// Drives the TORNIX engine from command-line options and prints plain text results. Both entry
// points fill a game's settings through read_board, stop on bad options, and only then call
// new_game to set up the position. The perft path restarts that game for each depth. The analysis
// path replays a list of words, sets the weight counts and asks computer_move for one choice.
// Helpers report failure by recording a message in the shared ToolArgs and returning false, and
// the entry point turns that into the exit code.
constexpr long MAX_PERFT_DEPTH = 2 * tornix::MAX_SQUARES;

// Writes the settings without checking args.ok(), so a caller must check it before passing the
// game to new_game. One width sets both sides, as the board is square.
void read_board(tools::ToolArgs& args, tornix::ReversiGame& g) {
    const long w = args.required_integer("--width", tornix::MIN_WIDTH, tornix::MAX_WIDTH);
    g.settings.board_width = g.settings.board_height = int16_t(w);
    g.settings.corner_shape = int16_t(args.required_integer("--shape", 0, tornix::CORNER_SHAPES - 1));
}

int perft_tornix(tools::ToolArgs& args, std::FILE* out) {
    args.accept({{"--width", true}, {"--shape", true}, {"--depth", true}});
    auto g = std::make_unique<tornix::ReversiGame>();
    read_board(args, *g);
    // The limit of two plies a square leaves room for passes between the placed discs.
    const int depth = int(args.required_integer("--depth", 1, MAX_PERFT_DEPTH));
    if (!args.ok()) return args.report_bad_input();
    for (int d = 1; d <= depth; ++d) {
        // Each depth counts from the opening position, whatever the previous round left in the
        // game.
        tornix::new_game(*g);
        std::fprintf(out, "depth %d: %llu\n", d, static_cast<unsigned long long>(tornix::perft(*g, d)));
        // Deeper counts can take far longer, so each finished line is pushed out before the next
        // begins.
        std::fflush(out);
    }
    return tools::EXIT_OK;
}

// Plays one listed word for the side to move; false with the error set.
bool play_word(tools::ToolArgs& args, tornix::ReversiGame& g, const std::string& word) {
    if (word == "pass" || word == "PASS") {
        // A pass is accepted only when forced.
        if (tornix::has_legal_move(g, g.side_to_move)) {
            args.fail("--moves: pass while the side to move has a move");
            return false;
        }
        g.pass_count = int16_t(g.pass_count + 1);
        tornix::record_pass(g);
    } else {
        int x = 0, y = 0;
        if (!tornix::parse_square(g, word.c_str(), x, y)) {
            args.fail("--moves: bad square " + word);
            return false;
        }
        // The empty test must come first: it keeps play_move from being called on an occupied
        // square. That call both checks the move and makes it.
        const bool empty = g.board[tornix::square_index(g, x, y)] == tornix::EMPTY;
        if (!empty || !tornix::play_move(g, x, y, g.side_to_move).legal) {
            args.fail("--moves: illegal move " + word);
            return false;
        }
    }
    // Reached after a move or a pass alike; a refused word returns earlier and leaves the turn as
    // it was.
    g.side_to_move = int16_t(tornix::opponent(g.side_to_move));
    return true;
}

// Plays the listed words; a word after the end of the game (the board full,
// or both sides passed) is refused.
bool play_listed(tools::ToolArgs& args, tornix::ReversiGame& g, const std::string& moves) {
    std::istringstream words(moves);
    std::string word;
    int played = 0;
    while (words >> word) {
        // Tested before each word, not after, so a list ending exactly with the game is accepted.
        // If the third word ends it, a fourth gives "after move 3".
        if (tornix::game_over(g)) {
            args.fail("--moves: the game is over after move " + std::to_string(played));
            return false;
        }
        if (!play_word(args, g, word)) return false;
        ++played;
    }
    return true;
}

// A count of discs: digits only, at most `most`.
bool read_count(const std::string& text, int most, int& count) {
    long value = 0;
    // The limit is checked while the value is still a long, so the narrowing to int below cannot
    // lose digits. On failure count keeps its old value.
    if (text.empty() || text[0] == '-' || !tools::parse_decimal(text, value) || value > most) return false;
    count = int(value);
    return true;
}

// "--counts WHITE,BLACK": two counts of discs, together at most the board's
// squares.
bool read_counts(tools::ToolArgs& args, const tornix::ReversiGame& g, int& white, int& black) {
    const std::string text = args.text("--counts");
    const size_t comma = text.find(',');
    const int squares = g.playable_squares;
    // The missing comma is ruled out before the substr calls use its position. Each count is
    // limited before the sum, so the addition stays small: with 64 squares, "40,30" passes both
    // single checks but fails on 70.
    if (comma == std::string::npos || !read_count(text.substr(0, comma), squares, white) ||
        !read_count(text.substr(comma + 1), squares, black) || white + black > squares) {
        args.fail("--counts: expected WHITE,BLACK (two counts of discs, together at most " + std::to_string(squares) +
                  "), got " + text);
        return false;
    }
    return true;
}

// Untimed: the clock never moves and no key is waiting.
struct QuietIO : tornix::SearchIO {
    int32_t read_ticks() override { return 0; }
    int poll_key() override { return 0; }
};

void print_choice(std::FILE* out, const tornix::MoveChoice& c, const tornix::SearchState& s, uint32_t random) {
    if (c.kind != tornix::MoveChoice::MOVED) {
        std::fprintf(out, "pass rand %u\n", random);
        return;
    }
    char name[4];
    tornix::format_square(c.x, c.y, name);
    // A book move prints no score or depth.
    if (c.from_book) std::fprintf(out, "move %s book rand %u\n", name, random);
    else std::fprintf(out, "move %s score %d maxply %d rand %u\n", name, c.value, s.max_ply, random);
}

int analyse_tornix(tools::ToolArgs& args, std::FILE* out) {
    args.accept({{"--width", true},
                 {"--shape", true},
                 {"--moves", true},
                 {"--lose", false},
                 {"--no-book", false},
                 {"--counts", true},
                 {"--rand-state", true}});
    auto g = std::make_unique<tornix::ReversiGame>();
    read_board(args, *g);
    g->settings.play_to_lose = args.flag("--lose") ? 1 : 0;
    g->settings.level_seconds = 0;
    // Absence is tested on its own, so a run without a state is refused and every result can be
    // repeated.
    if (!args.has("--rand-state")) args.fail("--rand-state is required");
    uint32_t random = args.unsigned32("--rand-state", 0);
    const std::string moves = args.text("--moves");
    if (!args.ok()) return args.report_bad_input();
    tornix::new_game(*g);
    int white = 0, black = 0;
    const bool counts_given = args.has("--counts");
    // Must follow new_game: the limit is playable_squares, which read_board does not set.
    if (counts_given && !read_counts(args, *g, white, black)) return args.report_bad_input();
    if (!play_listed(args, *g, moves)) return args.report_bad_input();

    // Without given counts, the tally is taken after the listed moves, so it describes the
    // position to be searched. Given counts replace it without being compared with the board.
    if (!counts_given) {
        const tornix::Tally t = tornix::count_board(*g);
        white = t.white;
        black = t.black;
    }
    tornix::set_weight_counts(*g, white, black);
    auto search = std::make_unique<tornix::SearchState>();
    search->book_enabled = !args.flag("--no-book");
    QuietIO io;
    tornix::SearchContext ctx{*g, *search, io, random};
    const tornix::MoveChoice choice = tornix::computer_move(ctx);
    print_choice(out, choice, *search, random);
    return tools::EXIT_OK;
}

}  // namespace

// A static object, so its initialiser runs without any call from this code. The usage texts follow
// the order of the two functions, perft first.
static const tools::Registration reg{{"tornix", &perft_tornix, &analyse_tornix,
                                      "--game tornix --width W --shape S --depth D",
                                      "--game tornix --width W --shape S [--moves \"C4 E3 pass ...\"] [--lose]"
                                      " [--no-book] [--counts WHITE,BLACK] --rand-state R"}};

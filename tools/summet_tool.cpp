// analyse --game summet --size W --map M [--negators 0|1] --iq IQ [--moves "A:C1 V:C4 ..."]
// The computer's cell for the side to move after the listed captures.
#include <sstream>
#include <string>

#include "rules.h"
#include "search.h"
#include "tool.h"

namespace {

// Plays the listed captures from the start, Across first; false with the
// error set for a malformed word, a side out of turn or an illegal cell.
bool play_listed(tools::ToolArgs& args, summet::Game& g, const std::string& moves) {
    std::istringstream words(moves);
    std::string word;
    while (words >> word) {
        int x = 0, y = 0;
        const bool side_ok = word.size() > 2 && (word[0] == 'A' || word[0] == 'V') && word[1] == ':';
        if (!side_ok || !summet::parse_cell(word.c_str() + 2, g.size, x, y)) {
            args.fail("--moves: bad capture " + word + " (SIDE:CELL, side A or V)");
            return false;
        }
        const int16_t side = word[0] == 'A' ? summet::ACROSS : summet::VERTICAL;
        if (side != g.player) {
            args.fail("--moves: " + word + " is out of turn");
            return false;
        }
        if (!summet::is_legal(g, x, y)) {
            args.fail("--moves: illegal capture " + word);
            return false;
        }
        summet::capture_cell(g, x, y);
        summet::switch_player(g);
    }
    return true;
}

int analyse_summet(tools::ToolArgs& args, std::FILE* out) {
    args.accept({{"--size", true}, {"--map", true}, {"--negators", true}, {"--iq", true}, {"--moves", true}});
    summet::Settings settings;
    settings.size = int16_t(args.required_integer("--size", summet::MIN_SIZE, summet::MAX_SIZE));
    settings.map = int16_t(args.required_integer("--map", 1, summet::MAP_COUNT - 1));
    settings.negators = int16_t(args.integer("--negators", 0, 1, 1));
    settings.iq = int16_t(args.required_integer("--iq", 1, summet::MAX_IQ));
    const std::string moves = args.text("--moves");
    if (!args.ok()) return args.report_bad_input();
    summet::Game g;
    uint32_t random_state = 0;
    summet::capture_new_game(g, settings, random_state, 0);
    if (!play_listed(args, g, moves)) return args.report_bad_input();

    const int depth = summet::search_depth(settings.iq, summet::fill_percent(g));
    summet::SearchIO quiet;
    const summet::SearchResult r = summet::capture_search(g, depth, quiet);
    if (!r.found()) {
        std::fprintf(out, "no move value %d\n", r.value);
        return tools::EXIT_OK;
    }
    char name[4];
    summet::cell_name(r.x, r.y, name);
    std::fprintf(out, "move %s value %d depth %d\n", name, r.value, depth);
    return tools::EXIT_OK;
}

}  // namespace

static const tools::Registration reg{{"summet", nullptr, &analyse_summet, nullptr,
                                      "--game summet --size W --map M [--negators 0|1] --iq IQ"
                                      " [--moves \"A:C1 V:C4 ...\"]"}};

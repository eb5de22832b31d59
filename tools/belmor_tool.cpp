// analyse --game belmor --size W --grid G [--lose] --rand-state S [--moves "E5 F6 ..."]
// The computer's point for the side to move after the listed points.
#include <sstream>
#include <string>

#include "five.h"
#include "tool.h"

namespace {

// Plays the listed points from the start, White first; false with the
// error set for a bad or illegal point, or one after the game ended.
bool play_listed(tools::ToolArgs& args, belmor::FiveGame& g, const std::string& moves) {
    std::istringstream words(moves);
    std::string word;
    bool ended = false;
    while (words >> word) {
        int x = 0, y = 0;
        if (!belmor::parse_point(word.c_str(), g.settings.size, x, y)) {
            args.fail("--moves: bad point " + word);
            return false;
        }
        if (ended) {
            args.fail("--moves: " + word + " comes after the game ended");
            return false;
        }
        if (!belmor::is_legal_point(g, x, y)) {
            args.fail("--moves: illegal point " + word);
            return false;
        }
        ended = belmor::play_point(g, x, y);
        if (!ended) g.side = belmor::other_side(g.side);
    }
    if (ended) args.fail("--moves: the game ended with " + word);
    return !ended;
}

int analyse_belmor(tools::ToolArgs& args, std::FILE* out) {
    args.accept({{"--size", true}, {"--grid", true}, {"--lose", false}, {"--rand-state", true}, {"--moves", true}});
    belmor::FiveGame g;
    g.settings.size = int(args.required_integer("--size", belmor::MIN_SIZE, belmor::MAX_SIZE));
    g.settings.grid = int(args.required_integer("--grid", 0, belmor::GRID_MODES - 1));
    g.settings.lose = args.flag("--lose") ? 1 : 0;
    if (!args.has("--rand-state")) args.fail("--rand-state is required");
    uint32_t seed = args.unsigned32("--rand-state", 0);
    const std::string moves = args.text("--moves");
    if (!args.ok()) return args.report_bad_input();
    belmor::five_new_game(g);
    if (!play_listed(args, g, moves)) return args.report_bad_input();

    const belmor::PointChoice choice = belmor::choose_point(g, seed);
    if (!choice.found) {
        std::fprintf(out, "no move rand %u\n", seed);
        return tools::EXIT_OK;
    }
    char name[4];
    belmor::format_point(choice.x, choice.y, name);
    const bool ends = belmor::play_point(g, choice.x, choice.y);
    std::fprintf(out, "move %s score %d rand %u%s\n", name, choice.value, seed, ends ? " ends" : "");
    return tools::EXIT_OK;
}

}  // namespace

static const tools::Registration reg{{"belmor", nullptr, &analyse_belmor, nullptr,
                                      "--game belmor --size W --grid G [--lose] --rand-state S"
                                      " [--moves \"E5 F6 ...\"]"}};

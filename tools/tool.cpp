/*
 * Finds the game named on the command line and hands it a strict option reader. Registration
 * objects fill the registry during static initialisation; run_tool then looks up the game, builds
 * a ToolArgs and calls the chosen entry. The entry calls accept first, which sorts the words into
 * given options, and the typed readers draw on those. Errors do not throw: the first message is
 * kept, readers return a fallback, and the entry must test ok() before using the values.
 */
#include "tool.h"

#include <charconv>
#include <cstring>

namespace tools {

namespace {

// A static inside a function is built on first use. Registrations in other source files may run in
// any order, so a plain global vector might not exist yet when the first one arrives.
std::vector<GameTools>& registry() {
    static std::vector<GameTools> games;
    return games;
}

// Needs more than the two dashes, so "--" alone and a negative number such as "-5" both count as
// values.
bool is_option(const std::string& word) { return word.size() > 2 && word.compare(0, 2, "--") == 0; }

std::string range_text(long min, long max) { return "from " + std::to_string(min) + " to " + std::to_string(max); }

std::string option_names(std::initializer_list<OptionRule> rules) {
    std::string names;
    for (const OptionRule& s : rules) names += std::string(" ") + s.name;
    return names;
}

std::string game_names() {
    std::string names;
    for (const GameTools& g : registry()) names += std::string(names.empty() ? "" : ", ") + g.game;
    return names.empty() ? "none" : names;
}

}  // namespace

// from_chars takes no '+', no spaces and no base prefix.
bool parse_decimal(const std::string& text, long& value) {
    // Both tests are needed: "12x" converts without an error but ends before last, while an empty
    // text or a number too large for long sets ec.
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    return ec == std::errc() && end == last;
}

ToolArgs::ToolArgs(std::string tool, std::vector<std::string> words)
    : tool_(std::move(tool)), words_(std::move(words)) {}

void ToolArgs::accept(std::initializer_list<OptionRule> rules) {
    given_.clear();
    // Stops at the first error, also one recorded before the call, which leaves the later options
    // unread.
    for (size_t i = 0; i < words_.size() && ok(); ++i) {
        const std::string& word = words_[i];
        const OptionRule* rule = nullptr;
        if (word == "--game") {
            // Static because rule still points to it after this block ends.
            static const OptionRule GAME{"--game", true};
            rule = &GAME;
        }
        for (const OptionRule& s : rules)
            if (word == s.name) rule = &s;
        if (!rule) {
            // A word that looks like an option gets the list of valid names; other words are stray
            // arguments, such as a second value after an option.
            fail(is_option(word) ? word + " is not an option here (it takes --game" + option_names(rules) + ")"
                                 : "unexpected argument '" + word + "'");
        } else if (find(rule->name)) {
            fail(word + " is given twice");
        } else if (rule->takes_value && (i + 1 >= words_.size() || is_option(words_[i + 1]))) {
            fail(word + " needs a value");
        } else {
            // The ++i takes the value along with its option, so the loop does not meet it as a
            // word of its own. For "--width 10 --lose", i goes from 0 to 1 here and the loop
            // resumes at 2.
            Given g{word, rule->takes_value ? words_[++i] : "", rule->takes_value};
            given_.push_back(std::move(g));
        }
    }
}

// The pointer leads into given_ and holds until accept changes that vector. An option that was not
// declared is never found.
const ToolArgs::Given* ToolArgs::find(const char* name) const {
    for (const Given& g : given_)
        if (g.name == name) return &g;
    return nullptr;
}

bool ToolArgs::has(const char* name) const { return find(name) != nullptr; }

bool ToolArgs::flag(const char* name) const {
    const Given* g = find(name);
    return g && !g->has_value;
}

// Neither the fallback nor its use after an error is checked against the range, so the caller has
// to supply a sensible one.
long ToolArgs::integer(const char* name, long min, long max, long fallback) {
    const Given* g = find(name);
    if (!g) return fallback;
    long value = 0;
    if (!parse_decimal(g->value, value) || value < min || value > max) {
        fail(std::string(name) + " wants a decimal number " + range_text(min, max) + ", not '" + g->value + "'");
        return fallback;
    }
    return value;
}

long ToolArgs::required_integer(const char* name, long min, long max) {
    // After this error integer finds nothing and returns min, which keeps the caller going with a
    // number inside the range until it tests ok().
    if (!has(name)) fail(std::string("missing ") + name + " (" + range_text(min, max) + ")");
    return integer(name, min, max, min);
}

uint32_t ToolArgs::unsigned32(const char* name, uint32_t fallback) {
    const Given* g = find(name);
    if (!g) return fallback;
    uint32_t value = 0;
    const char* last = g->value.data() + g->value.size();
    // Parsing into an unsigned type rejects a minus sign, so "-1" is an error instead of wrapping
    // to 4294967295.
    const auto [end, ec] = std::from_chars(g->value.data(), last, value);
    if (ec != std::errc() || end != last) {
        fail(std::string(name) + " wants a decimal number from 0 to 4294967295, not '" + g->value + "'");
        return fallback;
    }
    return value;
}

std::string ToolArgs::text(const char* name, const std::string& fallback) {
    const Given* g = find(name);
    return g ? g->value : fallback;
}

// Compares whole words, case included. The list is built along the way for the error message and
// is dropped when a word matches.
int ToolArgs::choice(const char* name, std::initializer_list<const char*> words, int fallback) {
    const Given* g = find(name);
    if (!g) return fallback;
    std::string list;
    int index = 0;
    for (const char* w : words) {
        if (g->value == w) return index;
        list += std::string(index++ ? ", " : "") + w;
    }
    fail(std::string(name) + " wants one of " + list + ", not '" + g->value + "'");
    return fallback;
}

void ToolArgs::fail(const std::string& message) {
    // Later errors are often consequences of the first, so they must not replace it.
    if (error_.empty()) error_ = message;
}

int ToolArgs::report_bad_input() const {
    std::fprintf(errors_, "%s: %s\n", tool_.c_str(), error_.c_str());
    return EXIT_BAD_INPUT;
}

// Copies the struct but not the texts it points to, so the name and usage strings must live as
// long as the program; string literals do.
Registration::Registration(GameTools tools) { registry().push_back(tools); }

const std::vector<GameTools>& registered_games() { return registry(); }

// The result points into the registry vector, and a further registration could move its elements.
// Callers should look games up after static initialisation.
const GameTools* find_game(const std::string& name) {
    for (const GameTools& g : registry())
        if (name == g.game) return &g;
    return nullptr;
}

namespace {

void print_usage(const char* tool, ToolEntry GameTools::*entry, const char* GameTools::*usage) {
    std::printf("usage: %s --game NAME [the game's options]\n", tool);
    // Games without this entry are left out. The temporary string for a missing usage text lives
    // until printf returns, so its c_str() stays valid for the call.
    for (const GameTools& g : registry())
        if (g.*entry) std::printf("  %s %s\n", tool, g.*usage ? g.*usage : (std::string("--game ") + g.game).c_str());
}

}  // namespace

int run_tool(const char* tool, ToolEntry GameTools::*entry, const char* GameTools::*usage, int argc, char** argv) {
    // Help wins over everything else: it is searched for in all the words, before any option is
    // checked, even where the word stands as another option's value.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return print_usage(tool, entry, usage), EXIT_OK;
    // Skips the program name, but with an argc of 0 the range must start at argv itself, or its
    // start would lie past its end.
    ToolArgs args(tool, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    std::string name;
    bool given = false;
    // Takes the first --game only; a second one stays in the words and accept reports it as given
    // twice.
    for (int i = 1; i < argc && !given; ++i)
        if (std::strcmp(argv[i], "--game") == 0) {
            given = true;
            if (i + 1 < argc && !is_option(argv[i + 1])) name = argv[i + 1];
        }
    // The checks below run from the general to the particular, and the member pointer is read only
    // after game is known not to be null.
    const GameTools* game = find_game(name);
    if (name.empty())
        args.fail(std::string(given ? "--game needs a value" : "missing --game NAME") + " (games: " + game_names() +
                  ")");
    else if (!game) args.fail("unknown game '" + name + "' (games: " + game_names() + ")");
    else if (!(game->*entry)) args.fail(name + " has no " + tool);
    if (!args.ok()) return args.report_bad_input();
    return (game->*entry)(args, stdout);
}

}  // namespace tools

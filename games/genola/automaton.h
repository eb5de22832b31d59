#pragma once
// The automaton behind GENOLA's pictures: settings, rules table, the row
// ring and its mutations. No screen, no keyboard: the program plots the
// colours this part computes.
#include <array>
#include <cstdint>

#include "vocab/keys.h"

namespace genola {

constexpr int MAX_WIDTH = 640;
constexpr int RULE_COUNT = 100;
constexpr int RESOLUTION_COUNT = 4;

struct Resolution {
    const char* label;
    int width;
    int height;
};

extern const std::array<Resolution, RESOLUTION_COUNT> RESOLUTIONS;

// The options of the options screen, kept while the program runs.
struct Settings {
    int16_t colours = 4;  // N, 2..9
    int16_t seed = 0;
    int16_t start_colour = 4;  // 0..15
    int16_t resolution = 2;    // index into RESOLUTIONS
    int16_t fx = 0;            // 0..7
};

// Option keys of the options screen (F1..F4 arrive as their scan codes).
using vocab::KEY_F1;
using vocab::KEY_F10;
using vocab::KEY_F2;
using vocab::KEY_F3;
using vocab::KEY_F4;

// Applies one option key; false when the key is not an option key.
bool apply_option_key(Settings& settings, int key);
// The adapter's limit on the resolution (0 CGA, 1 EGA, 2 VGA).
void limit_resolution(Settings& settings, int adapter);

// Random numbers come from vocab::next_random on the state passed in.
// The 16-bit value the generator is seeded with for a picture's seed.
uint16_t generator_seed(int16_t seed);
// A fresh seed from the generator and the tick count.
int16_t draw_new_seed(uint32_t& state, uint32_t ticks);

// One picture's automaton. Cells are numbered 1..width; index 0 is unused.
struct Automaton {
    int width = 640;
    int height = 350;
    int colours = 4;   // N
    int modulus = 16;  // M: 16 colours, or 4 on CGA
    int start_colour = 4;
    int left = 1;  // neighbour distances L and R
    int right = 1;
    bool mutations = false;
    std::array<int16_t, RULE_COUNT> rules{};
    std::array<uint8_t, RULE_COUNT> lookup{};  // rules[k] % modulus
    std::array<int16_t, MAX_WIDTH + 1> row{};
    std::array<int16_t, MAX_WIDTH + 1> next{};
    std::array<int16_t, MAX_WIDTH + 1> edge{};
};

// Size, colours and neighbour distances from the settings.
void configure_automaton(Automaton& a, const Settings& settings, int modulus);
void make_rules(Automaton& a, uint32_t& state);
// Rebuilds the lookup from the rules and the modulus.
void index_rules(Automaton& a);
// Seeds the generator for a picture's seed and draws its rules.
void begin_picture(Automaton& a, uint32_t& state, int16_t seed);
void first_generation(Automaton& a, uint32_t& state);
// Computes the next generation from the row (ring edges from the edge copy)
// and makes it both the row and the edge copy.
void next_generation(Automaton& a);
// With mutations on, draws whether to mutate and, if so, changes one or two
// cells of the row (the edge copy keeps its values). True when it mutated.
bool mutate_row(Automaton& a, uint32_t& state);
// One row down: the next generation, then a possible mutation.
void advance_row(Automaton& a, uint32_t& state);
// The colour of every pixel column 0..width-1 for the current row: column i
// shows cell i, column 0 shows cell width.
void row_colours(const Automaton& a, uint8_t* pixels);

}  // namespace genola

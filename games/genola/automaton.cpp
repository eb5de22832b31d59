/*
 * Computes pictures row by row as a cellular automaton on a ring: a cell's next value is looked up
 * by the sum of the cell and one neighbour on either side. An Automaton is configured first, then
 * gets its rules, then a random first row, and after that steps from generation to generation.
 * Random numbers are drawn from a state the caller passes in, so the same seed, settings and order
 * of calls give the same picture. row_colours turns the current row into pixel values and changes
 * nothing.
 */
#include "automaton.h"

#include "vocab/random.h"

namespace genola {

// The order matters: limit_resolution cuts off by index, and the & 3 masks count on exactly four
// entries.
const std::array<Resolution, RESOLUTION_COUNT> RESOLUTIONS{{
    {"320/200", 320, 200},
    {"640/200", 640, 200},
    {"640/350", 640, 350},
    {"640/480", 640, 480},
}};

bool apply_option_key(Settings& s, int key) {
    switch (key) {
        // Cycles through 2 to 9: 2 gives 1 % 8 + 2 = 3, and 9 gives 8 % 8 + 2 = 2.
        case KEY_F1: s.colours = static_cast<int16_t>((s.colours - 1) % 8 + 2); return true;
        case KEY_F2: s.start_colour = static_cast<int16_t>((s.start_colour + 1) % 16); return true;
        case KEY_F3: s.resolution = static_cast<int16_t>((s.resolution + 1) & 3); return true;
        case KEY_F4: s.fx = static_cast<int16_t>((s.fx + 1) % 8); return true;
        case '+': s.seed = static_cast<int16_t>(s.seed + 1); return true;
        case '-': s.seed = static_cast<int16_t>(s.seed - 1); return true;
        case '/': s.seed = static_cast<int16_t>(s.seed + 100); return true;
        case '*': s.seed = 0; return true;
        default: return false;
    }
}

// Adapter 0 is held to 320/200, and adapter 1 goes no higher than 640/350. Other values leave the
// choice alone.
void limit_resolution(Settings& s, int adapter) {
    if (adapter == 0) s.resolution = 0;
    else if (adapter == 1 && s.resolution > 2) s.resolution = 2;
}

// Negative seeds wrap into 16 bits: -1 gives 1, and -3 gives 65535.
uint16_t generator_seed(int16_t seed) { return static_cast<uint16_t>(seed + 2); }

int16_t draw_new_seed(uint32_t& state, uint32_t ticks) {
    int r = vocab::next_random(state);
    // The mask keeps the new seed within 0 to 32767, so it is not negative.
    return static_cast<int16_t>((r + (ticks & 0xFFFF)) & 0x7FFF);
}

void configure_automaton(Automaton& a, const Settings& s, int modulus) {
    const Resolution& r = RESOLUTIONS[s.resolution & 3];
    a.width = r.width;
    a.height = r.height;
    a.colours = s.colours;
    a.modulus = modulus;
    a.start_colour = s.start_colour;
    // fx is read as three bits: 6 gives left = 1, right = 2 and mutations on.
    a.left = (s.fx & 1) + 1;
    a.right = (s.fx & 2) / 2 + 1;
    a.mutations = s.fx >= 4;
}

void make_rules(Automaton& a, uint32_t& state) {
    // Rules stay below the colour count, at most 8. Mutated cells stay below the modulus, at most
    // 15, so a sum of three cells reaches 45 at most and fits the 100 entries.
    for (auto& rule : a.rules) rule = static_cast<int16_t>(vocab::next_random(state) % a.colours);
    index_rules(a);
}

void index_rules(Automaton& a) {
    for (int k = 0; k < RULE_COUNT; ++k) a.lookup[k] = static_cast<uint8_t>(a.rules[k] % a.modulus);
}

void begin_picture(Automaton& a, uint32_t& state, int16_t seed) {
    // Replaces whatever state was there, so earlier draws have no effect on the picture.
    state = generator_seed(seed);
    make_rules(a, state);
}

void first_generation(Automaton& a, uint32_t& state) {
    for (int i = 1; i <= a.width; ++i) a.row[i] = static_cast<int16_t>(vocab::next_random(state) % a.colours);
    a.edge = a.row;
}

namespace {

// Neighbours across the ring's edges come from the edge copy.
int left_of(const Automaton& a, int i) {
    // With width 640 and left = 2, cell 1 gives j = -1 and reads edge[639], two places back round
    // the ring.
    int j = i - a.left;
    return j >= 1 ? a.row[j] : a.edge[j + a.width];
}

int right_of(const Automaton& a, int i) {
    int j = i + a.right;
    return j <= a.width ? a.row[j] : a.edge[j - a.width];
}

int16_t ring_cell(const Automaton& a, int i) { return a.lookup[left_of(a, i) + a.row[i] + right_of(a, i)]; }

}  // namespace

// The first l and last r cells need the wrap test in ring_cell; the middle loop can index the row
// directly. Results go to next, so no cell is computed from one already renewed.
void next_generation(Automaton& a) {
    const int w = a.width;
    const int l = a.left;
    const int r = a.right;
    const int16_t* row = a.row.data();
    int16_t* next = a.next.data();
    int i = 1;
    for (; i <= w && i <= l; ++i) next[i] = ring_cell(a, i);
    for (; i <= w - r; ++i) next[i] = a.lookup[row[i - l] + row[i] + row[i + r]];
    for (; i <= w; ++i) next[i] = ring_cell(a, i);
    // Taken before mutate_row can touch the row, so neighbours across the ring's edges are seen
    // unmutated.
    a.edge = a.next;
    a.row = a.next;
}

bool mutate_row(Automaton& a, uint32_t& state) {
    // With mutations off the test stops before drawing, which leaves the random sequence as it
    // was. Otherwise one draw in eight, on its low three bits, goes on.
    if (!a.mutations || (vocab::next_random(state) & 7) != 0) return false;
    int16_t v = static_cast<int16_t>(vocab::next_random(state) % a.modulus);
    int j = vocab::next_random(state) % a.width;
    // j runs from 0 to width - 1. At 0 there is no such cell and cell 1 alone is written; at width
    // - 1 the second write lands on the last cell.
    if (j >= 1) a.row[j] = v;
    a.row[j + 1] = static_cast<int16_t>(vocab::next_random(state) % a.modulus);
    return true;
}

void advance_row(Automaton& a, uint32_t& state) {
    next_generation(a);
    mutate_row(a, state);
}

void row_colours(const Automaton& a, uint8_t* pixels) {
    // Every cell value is below 16: one table lookup a pixel.
    std::array<uint8_t, 16> colour{};
    // Start colour 4 shows value 13 as (13 + 4) % 16 = 1.
    for (int v = 0; v < 16; ++v) colour[v] = static_cast<uint8_t>((v + a.start_colour) % a.modulus);
    pixels[0] = colour[a.row[a.width] & 15];
    for (int i = 1; i < a.width; ++i) pixels[i] = colour[a.row[i] & 15];
}

}  // namespace genola

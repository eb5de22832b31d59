// The square weights the move values add up, rebuilt for every computer move,
// and the disc count with its shuffled list of empty squares.
#pragma once
#include <cstdint>

#include "board.h"

namespace tornix {

// Counts the discs into g.counts and builds the empties list, shuffled with
// one draw of the generator per empty square.
void count_discs(ReversiGame& g, uint32_t& random);
// Sets the counts the weights are built from (as count_discs would).
void set_weight_counts(ReversiGame& g, int white, int black);
// Rebuilds g.square_weight and g.disc_threshold from g.counts.
void compute_weights(ReversiGame& g);

}  // namespace tornix

/*
 * Zeroes origin and offset together, so no half of an old killer survives; slot 0 is untouched.
 */
#include "search_state.h"

namespace talven {

void clear_killers(SearchState& s) {
    for (int p = 1; p <= KILLER_PLIES; ++p) s.best_from[p] = s.best_offset[p] = 0;
}

}  // namespace talven

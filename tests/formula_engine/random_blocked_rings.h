// Random formula tables of one shape for the differential tests of the
// order walk: a ring of formulas b0, b1, ... that all wait for a formula f of
// the scope's list, as in b0 = d(f), b_j = d(b_(j-1)), d = b_last,
// f = b0(y) with y without a body, f listed first and then b0, b1, ...:
// each b of the list meets the others through d while every way back to f
// passes through itself. The variations: chords between the b, ways back to
// f that pass by a b (d(b1,f)), bodies whose root is no reference, y with a
// body, extra formulas of the list that call d, a second such ring whose
// formulas of the list alternate with the first's, and other registration
// orders.
//
//   RandomTable table = make_random_blocked_ring(seed);
//   register_table(table);
#ifndef TESTS_FORMULA_ENGINE_RANDOM_BLOCKED_RINGS_H
#define TESTS_FORMULA_ENGINE_RANDOM_BLOCKED_RINGS_H

#include <cstdint>

#include "tests/formula_engine/random_formula_tables.h"

RandomTable make_random_blocked_ring(uint32_t seed);

#endif  // TESTS_FORMULA_ENGINE_RANDOM_BLOCKED_RINGS_H

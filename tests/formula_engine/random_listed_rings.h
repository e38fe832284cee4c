// Random formula tables of one shape for the differential tests of the
// order walk: a ring c0 = c1, c1 = c2, ..., a formula g that leads into the
// ring, and formulas L0, L1, ... of the scope's list that reach the ring
// through g and once more through the arguments of the call at their root,
// as in L0 = g(c0). The variations: rings with chords and with arguments
// (also arguments of their own that lead back, c0 = c1(a0), a0 = c0+1),
// rings through the listed formulas, leaves with and without bodies, calls
// with several arguments, other scopes and letter cases, and every
// registration order.
//
//   RandomTable table = make_random_listed_ring(seed);
//   register_table(table);
#ifndef TESTS_FORMULA_ENGINE_RANDOM_LISTED_RINGS_H
#define TESTS_FORMULA_ENGINE_RANDOM_LISTED_RINGS_H

#include <cstdint>

#include "tests/formula_engine/random_formula_tables.h"

RandomTable make_random_listed_ring(uint32_t seed);

#endif  // TESTS_FORMULA_ENGINE_RANDOM_LISTED_RINGS_H

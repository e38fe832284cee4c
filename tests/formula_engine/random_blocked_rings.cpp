#include "tests/formula_engine/random_blocked_rings.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

class BlockedRingMaker {
 public:
  // std::mt19937 gives the same numbers with every standard library.
  explicit BlockedRingMaker(uint32_t seed) : random_(seed) {}

  RandomTable make() {
    const std::size_t ring = 1 + below(6);
    for (std::size_t j = 0; j < ring; ++j) ring_.push_back("b" + std::to_string(j));

    // Registered from the last b to b0, then f: the list holds f first and
    // then b0, b1, ...; d, y and the extra formulas come after them.
    std::vector<FormulaRegistration> formulas;
    add_leaves(formulas);
    formulas.push_back(defined("d", d_body()));
    for (std::size_t j = ring; j-- > 1;) formulas.push_back(defined(ring_[j], ring_body(j)));
    formulas.push_back(defined(ring_.front(), first_body()));
    formulas.push_back(defined("f", f_body()));
    if (chance(30)) formulas.push_back(defined("e", "d(" + pick(ring_) + ")"));
    if (chance(15)) {
      std::shuffle(formulas.begin(), formulas.end(), random_);
    } else if (chance(15)) {
      std::rotate(formulas.begin(), formulas.end() - 1, formulas.end());
    }

    RandomTable table;
    table.formulas = std::move(formulas);
    table.query_scopes = {"Book1"};
    for (const FormulaRegistration& formula : table.formulas) table.query_names.push_back(formula.definition);
    return table;
  }

 private:
  std::size_t below(std::size_t n) { return random_() % n; }
  bool chance(std::size_t percent) { return below(100) < percent; }
  const std::string& pick(const std::vector<std::string>& names) { return names[below(names.size())]; }

  FormulaRegistration defined(const std::string& head, std::string body) {
    return {chance(90) ? "Book1" : "BOOK1", head, std::move(body)};
  }

  // y, the argument of f's root call, mostly has no body: the b then wait
  // for f. Now and then it is listed by the ring, has a body, leads back
  // into the ring, or is no formula at all.
  void add_leaves(std::vector<FormulaRegistration>& formulas) {
    switch (below(8)) {
      case 0:
        formulas.push_back(defined("y", "1"));
        break;
      case 1:
        formulas.push_back(defined("y", pick(ring_) + "+1"));
        break;
      case 2:
        break;
      default:
        formulas.push_back({"Book1", "y", std::nullopt});
    }
  }

  std::string d_body() {
    if (chance(75)) return ring_.back();
    return ring_.back() + "(" + (chance(50) ? pick(ring_) : "y") + ")";
  }

  // b_j = d(b_(j-1)), with now and then a chord, a way back to f beside
  // b_(j-1), or a root that is no reference.
  std::string ring_body(std::size_t j) {
    const std::string& previous = ring_[j - 1];
    switch (below(10)) {
      case 0:
        return "d(" + previous + ",f)";
      case 1:
        return "d(" + previous + ")+" + pick(ring_);
      case 2:
        return previous + "+d";
      case 3:
        return "d(" + previous + "," + pick(ring_) + ")";
      case 4:
        return "d(" + previous + ",y)";
      default:
        return "d(" + previous + ")";
    }
  }

  std::string first_body() {
    if (chance(85)) return "d(f)";
    return chance(50) ? "d(f," + pick(ring_) + ")" : "d+f";
  }

  std::string f_body() {
    if (chance(80)) return ring_.front() + "(y)";
    return chance(50) ? pick(ring_) + "(y)" : ring_.front() + "(y," + pick(ring_) + ")";
  }

  std::mt19937 random_;
  std::vector<std::string> ring_;
};

}  // namespace

RandomTable make_random_blocked_ring(uint32_t seed) { return BlockedRingMaker(seed).make(); }

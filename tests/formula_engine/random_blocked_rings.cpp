#include "tests/formula_engine/random_blocked_rings.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tests/formula_engine/random_choices.h"

namespace {

class BlockedRingMaker : RandomChoices {
 public:
  explicit BlockedRingMaker(uint32_t seed) : RandomChoices(seed) {}

  RandomTable make() {
    std::vector<FormulaRegistration> first = ring({"b", "d", "f"});
    std::vector<FormulaRegistration> formulas;
    add_leaves(formulas);
    if (chance(25)) {
      // A second ring whose formulas of the list alternate with the first's.
      std::vector<FormulaRegistration> second = ring({"c", "k", "g"});
      while (!first.empty() || !second.empty()) {
        for (std::vector<FormulaRegistration>* from : {&first, &second}) {
          if (from->empty()) continue;
          formulas.push_back(from->front());
          from->erase(from->begin());
        }
      }
    } else {
      formulas.insert(formulas.end(), first.begin(), first.end());
    }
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

  // The heads of one ring: its b, its d and its f.
  struct Names {
    std::string member;
    std::string d;
    std::string f;
  };

  // Registered from the last b to b0, then f: the list holds f first and
  // then b0, b1, ...; d comes after them, and an extra formula of the list
  // that calls d now and then before them.
  std::vector<FormulaRegistration> ring(const Names& names) {
    names_ = names;
    ring_.clear();
    const std::size_t size = 1 + below(6);
    for (std::size_t j = 0; j < size; ++j) ring_.push_back(names.member + std::to_string(j));
    std::vector<FormulaRegistration> formulas;
    formulas.push_back(defined(names.d, d_body()));
    for (std::size_t j = size; j-- > 1;) formulas.push_back(defined(ring_[j], ring_body(j)));
    formulas.push_back(defined(ring_.front(), first_body()));
    formulas.push_back(defined(names.f, f_body()));
    if (chance(30)) formulas.push_back(defined(names.member + "e", call_d(pick(ring_))));
    return formulas;
  }

  std::string call_d(const std::string& arguments) { return names_.d + "(" + arguments + ")"; }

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
        return call_d(previous + "," + names_.f);
      case 1:
        return call_d(previous) + "+" + pick(ring_);
      case 2:
        return previous + "+" + names_.d;
      case 3:
        return call_d(previous + "," + pick(ring_));
      case 4:
        return call_d(previous + ",y");
      default:
        return call_d(previous);
    }
  }

  std::string first_body() {
    if (chance(85)) return call_d(names_.f);
    return chance(50) ? call_d(names_.f + "," + pick(ring_)) : names_.d + "+" + names_.f;
  }

  std::string f_body() {
    if (chance(80)) return ring_.front() + "(y)";
    return chance(50) ? pick(ring_) + "(y)" : ring_.front() + "(y," + pick(ring_) + ")";
  }

  Names names_;
  std::vector<std::string> ring_;
};

}  // namespace

RandomTable make_random_blocked_ring(uint32_t seed) { return BlockedRingMaker(seed).make(); }

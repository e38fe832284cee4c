#include "tests/formula_engine/random_listed_rings.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tests/formula_engine/random_choices.h"

namespace {

class ListedRingMaker : RandomChoices {
 public:
  explicit ListedRingMaker(uint32_t seed) : RandomChoices(seed) {}

  RandomTable make() {
    const std::size_t ring = 1 + below(6);
    const std::size_t listed = below(5);
    for (std::size_t i = 0; i < ring; ++i) ring_.push_back("c" + std::to_string(i));
    for (std::size_t j = 0; j < listed; ++j) listed_.push_back("L" + std::to_string(j));

    std::vector<FormulaRegistration> formulas;
    for (std::size_t i = 0; i < ring; ++i) formulas.push_back(defined(ring_[i], ring_body(i)));
    for (const std::string& argument : arguments_) formulas.push_back(defined(argument, argument_body()));
    formulas.push_back(defined("g", g_body()));
    for (std::size_t j = 0; j < listed; ++j) formulas.push_back(defined(listed_[j], listed_body(j)));
    add_leaves(formulas);
    // Mostly the ring first and the listed formulas last, so that these are
    // walked first; now and then the ring last, so that its formulas are
    // walked first and wait for each other; else any order.
    if (chance(25)) {
      std::rotate(formulas.begin(), formulas.begin() + static_cast<std::ptrdiff_t>(ring), formulas.end());
    } else if (chance(40)) {
      std::shuffle(formulas.begin(), formulas.end(), random_);
    }

    RandomTable table;
    table.formulas = std::move(formulas);
    table.query_scopes = {"Book1", "book2"};
    for (const FormulaRegistration& f : table.formulas) table.query_names.push_back(f.definition);
    return table;
  }

 private:
  FormulaRegistration defined(const std::string& head, std::string body) {
    static const std::vector<std::string> scopes = {"Book1", "Book1", "Book1", "Book1", "BOOK1", "book2"};
    return {pick(scopes), head, std::move(body)};
  }

  // u has no body, v a body without references, w an empty body; each is
  // left out now and then, and its name is then no formula.
  void add_leaves(std::vector<FormulaRegistration>& formulas) {
    if (chance(80)) formulas.push_back({"Book1", "u", std::nullopt});
    if (chance(60)) formulas.push_back(defined("v", "1"));
    if (chance(30)) formulas.push_back(defined("w", ""));
  }

  std::string any_name() {
    switch (below(6)) {
      case 0:
        return pick(ring_);
      case 1:
        return "g";
      case 2:
        return listed_.empty() ? "u" : pick(listed_);
      case 3:
        return "u";
      case 4:
        return "v";
      default:
        return "x";
    }
  }

  // A reference to name: alone, or a call with one or two arguments.
  std::string reference(const std::string& name) {
    switch (below(5)) {
      case 0:
        return name + "(" + any_name() + ")";
      case 1:
        return name + "(" + any_name() + "," + any_name() + ")";
      case 2:
        return name + "(" + pick(ring_) + ")";
      default:
        return name;
    }
  }

  // The next formula of the ring, now and then called with an argument of
  // its own that leads back into the ring (c0 = c1(a0), a0 = c0+1).
  std::string ring_body(std::size_t i) {
    std::string body = reference(ring_[(i + 1) % ring_.size()]);
    if (chance(15)) {
      // The next formula only as the argument of a call into the ring, so
      // the way on is taken by the second pass alone (c1 = c3(c2)).
      body = pick(ring_) + "(" + ring_[(i + 1) % ring_.size()] + ")";
    } else if (chance(30)) {
      arguments_.push_back("a" + std::to_string(i));
      body = ring_[(i + 1) % ring_.size()] + "(" + arguments_.back() + ")";
    }
    if (chance(25)) body += "+" + reference(pick(ring_));  // a chord
    if (chance(15)) body += "+" + reference(any_name());
    return body;
  }

  std::string argument_body() { return reference(pick(ring_)) + (chance(70) ? "+1" : ""); }

  std::string g_body() {
    if (chance(60)) return ring_.front() + "+1";
    return reference(pick(ring_)) + (chance(50) ? "+1" : "");
  }

  std::string listed_body(std::size_t j) {
    if (chance(50)) return "g(" + ring_.front() + ")";
    switch (below(4)) {
      case 0:  // a ring through the listed formulas
        return reference(listed_[(j + 1) % listed_.size()]);
      case 1:
        return "g(" + any_name() + "," + any_name() + ")";
      case 2:
        return reference(pick(ring_)) + "+" + reference("g");
      default:
        return "g(" + reference(any_name()) + ")";
    }
  }

  std::vector<std::string> ring_;
  std::vector<std::string> listed_;
  std::vector<std::string> arguments_;
};

}  // namespace

RandomTable make_random_listed_ring(uint32_t seed) { return ListedRingMaker(seed).make(); }

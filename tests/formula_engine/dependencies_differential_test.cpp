// The dependency analysis and listing against the plain algorithm
// (plain_dependencies.h) on random formula tables: the lists (records,
// order, copies), every listing answer and the marks left behind must be the
// same; the engine's diagnostic lines are those of the plain walk, each
// printed at least once, in order, with repeats left out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "formula_engine/analysis/dependency_analysis.h"
#include "formula_engine/analysis/reference_coverage.h"
#include "formula_engine/engine_state.h"
#include "tessary.h"
#include "tests/formula_engine/plain_dependencies.h"
#include "tests/formula_engine/random_formula_tables.h"
#include "tests/formula_engine/tree_dump.h"
#include "tests/support/captured_output.h"
#include "tests/support/xorshift_random.h"

namespace {

constexpr uint32_t tables = 3000;
constexpr uint32_t dense_tables = 1500;
constexpr uint32_t shaped_tables = 800;

// KSTR_DIFFERENTIAL_TABLES=n runs n tables of each shape instead (a long
// local run); unset, the quick default.
uint32_t table_count(uint32_t quick) {
  const char* count = std::getenv("KSTR_DIFFERENTIAL_TABLES");
  return count != nullptr && std::atoi(count) > 0 ? static_cast<uint32_t>(std::atoi(count)) : quick;
}

// Every formula's flags and list: its records with the position of their
// leaf formula in the table and the dump of their copy.
std::string snapshot() {
  std::vector<const Formula*> order;
  for (const Formula& formula : formula_list) order.push_back(&formula);
  std::string text;
  for (const Formula* formula : order) {
    text += std::string(formula->scope) + "/" + std::string(formula->head) + " flags " +
            std::to_string(formula->flags) + ":";
    for (const Dependency& dependency : formula->dependencies) {
      std::size_t leaf = 0;
      while (leaf < order.size() && order[leaf] != dependency.formula) ++leaf;
      text += " [" + std::to_string(leaf) + "]" + dump(dependency.expression);
    }
    text += "\n";
  }
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The engine's lines are the plain ones with some repeats left out.
::testing::AssertionResult same_lines_fewer_repeats(const std::string& engine, const std::string& plain) {
  const std::vector<std::string> ours = lines_of(engine);
  const std::vector<std::string> theirs = lines_of(plain);
  std::size_t at = 0;
  for (const std::string& line : ours) {
    while (at < theirs.size() && theirs[at] != line) ++at;
    if (at == theirs.size())
      return ::testing::AssertionFailure() << "out of order: " << line << "\n" << engine << "---\n" << plain;
    ++at;
  }
  if (std::set<std::string>(ours.begin(), ours.end()) != std::set<std::string>(theirs.begin(), theirs.end())) {
    return ::testing::AssertionFailure() << "not the same lines:\n" << engine << "---\n" << plain;
  }
  return ::testing::AssertionSuccess();
}

// A range item for the references the tables' bodies make, so that listings
// give addresses as well as "ERROR".
void add_items_for_heads(const std::vector<std::string>& heads) {
  static const char* const fixed[] = {"B", "5", "c"};
  std::size_t i = 0;
  for (const std::string& head : heads) {
    for (const char* arguments :
         {"", "(x)", "(1)", "(A1,B)", "(7)", "(x, y)", "(X)", "(#x)", "(x(1))", "(a1,b)", "(x)"}) {
      const std::string pattern = head + arguments;
      add_range_item(pattern.c_str(), fixed[i++ % 3], "2", "9");
    }
  }
}

// Every listing of every call and scope: the answer of the export and the text.
std::vector<std::string> listings(const std::vector<std::string>& scopes, const std::vector<std::string>& calls,
                                  bool engine) {
  std::vector<std::string> answers;
  for (const std::string& scope : scopes) {
    for (const std::string& call : calls) {
      if (engine) {
        char buffer[1024];
        const int32_t result = KSTR_GetDependencies(scope.c_str(), call.c_str(), buffer);
        answers.push_back(std::to_string(result) + " " + (result >= 0 ? buffer : ""));
      } else {
        const std::string text = plain::get_dependencies(scope.c_str(), call.c_str());
        const int32_t result = text.size() > 1023 ? -2 : static_cast<int32_t>(text.size());
        answers.push_back(std::to_string(result) + " " + (result >= 0 ? text : ""));
      }
    }
  }
  return answers;
}

// What one side did with a table: the standard output of each phase, the
// lists after each analysis and the listings.
struct Run {
  std::vector<std::string> output;  // analysis, listing, items and listing, analysis, listing
  std::string lists[2];
  std::vector<std::string> answers[3];
};

constexpr char phase_end[] = "\x01 phase end\n";

// Registers the table and analyses it twice, listing after the first
// analysis, again with the extra range items, and after the second.
template <typename Register>
Run run(const Register& register_table_again, const std::vector<std::string>& heads,
        const std::vector<std::string>& scopes, const std::vector<std::string>& calls, bool engine) {
  register_table_again();
  Run result;
  const auto analyse = [&] {
    if (engine) {
      EXPECT_EQ(KSTR_DoDependencyAnalysis(), 1);
    } else {
      plain::do_dependency_analysis();
    }
    std::printf("%s", phase_end);
  };
  CapturedOutput captured;
  analyse();
  result.lists[0] = snapshot();
  result.answers[0] = listings(scopes, calls, engine);
  std::printf("%s", phase_end);
  add_items_for_heads(heads);
  result.answers[1] = listings(scopes, calls, engine);
  std::printf("%s", phase_end);
  analyse();
  result.lists[1] = snapshot();
  result.answers[2] = listings(scopes, calls, engine);
  const std::string& output = captured.out();
  for (std::size_t start = 0, end; (end = output.find(phase_end, start)) != std::string::npos;
       start = end + std::strlen(phase_end)) {
    result.output.push_back(output.substr(start, end - start));
  }
  result.output.push_back(output.substr(output.rfind(phase_end) + std::strlen(phase_end)));
  return result;
}

template <typename Register>
void compare(const Register& register_table_again, const std::vector<std::string>& heads,
             const std::vector<std::string>& scopes, const std::vector<std::string>& calls) {
  const Run engine = run(register_table_again, heads, scopes, calls, true);
  const Run plain = run(register_table_again, heads, scopes, calls, false);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(engine.lists[i], plain.lists[i]) << "analysis " << i + 1;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(engine.answers[i], plain.answers[i]) << "listing " << i + 1;
  ASSERT_EQ(engine.output.size(), 5u);
  ASSERT_EQ(plain.output.size(), 5u);
  for (int phase : {0, 3}) ASSERT_TRUE(same_lines_fewer_repeats(engine.output[phase], plain.output[phase]));
  for (int phase : {1, 2, 4}) ASSERT_EQ(engine.output[phase], plain.output[phase]);
}

class DependenciesDifferential : public ::testing::Test {
 protected:
  void TearDown() override {
    formula_list.clear();
    range_item_list.clear();
  }
};

std::vector<std::string> heads_of(const RandomTable& table) {
  std::set<std::string> heads;
  for (const FormulaRegistration& formula : table.formulas)
    heads.insert(formula.definition.substr(0, formula.definition.find('(')));
  return {heads.begin(), heads.end()};
}

TEST_F(DependenciesDifferential, RandomTablesAnalyseAndListAsThePlainWalk) {
  for (uint32_t seed = 1; seed <= table_count(tables); ++seed) {
    const RandomTable table = make_random_table(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + table.describe());
    compare([&] { register_table(table); }, heads_of(table), table.query_scopes, table.query_calls);
    if (HasFatalFailure()) return;
  }
}

// What the generated tables share: the registrations in order, the heads
// and calls to list, and the generator (our own, so that a seed gives the
// same table with every standard library).
class GeneratedTable {
 public:
  std::string describe() const {
    std::string text;
    for (const auto& [definition, body] : registrations) text += definition + " = " + body + "\n";
    return text;
  }

  std::vector<std::pair<std::string, std::string>> registrations;
  std::vector<std::string> heads;
  std::vector<std::string> calls;

 protected:
  explicit GeneratedTable(uint32_t state) : random_(state) {}
  std::size_t below(std::size_t n) { return random_.below(n); }

 private:
  XorshiftRandom random_;
};

// Tables of one scope where the bodies name one another often, in cycles
// and across them, with leaves, parameters and "#" references, and bodies
// that only pass the walk on round a ring: the memos, the components, the
// chains and the coverage index are all at work.
class DenseTable : public GeneratedTable {
 public:
  explicit DenseTable(uint32_t seed) : GeneratedTable(seed * 2654435761u + 7) {
    const std::size_t formulas = 3 + below(8);
    for (std::size_t i = 0; i < formulas; ++i) heads.push_back("f" + std::to_string(i));
    heads.push_back("r");
    heads.push_back("s");
    registrations.push_back({"r", ""});
    registrations.push_back({"s(p)", ""});
    for (std::size_t i = 0; i < formulas; ++i) {
      const std::size_t kind = below(10);
      const std::string definition = heads[i] + (below(3) == 0 ? "(x)" : below(2) ? "(x, y)" : "");
      registrations.push_back({definition, kind == 0 ? "" : kind <= 4 ? passing_body(i, formulas) : body(2)});
      generated.push_back(kind == 1);
    }
    for (const std::string& head : heads) {
      calls.push_back(head);
      calls.push_back(head + "(7)");
      calls.push_back(head + "(A1,B)");
    }
  }

  void register_all() const {
    formula_list.clear();
    range_item_list.clear();
    for (std::size_t i = 0; i < registrations.size(); ++i) {
      const bool gen = i >= 2 && generated[i - 2];
      add_formula(gen ? "Book1_GEN_" : "Book1", registrations[i].first.c_str(), registrations[i].second.c_str());
    }
  }

 private:
  std::string term(int depth) {
    switch (below(depth > 0 ? 9 : 5)) {
      case 0:
        return below(2) ? "x" : "y";
      case 1:
        return below(2) ? "r" : "#r";
      case 2:
        return std::string(below(2) ? "s(" : "#s(") + (below(2) ? "x" : "1") + ")";
      case 3:
      case 4:
        return (below(6) == 0 ? "#" : "") + heads[below(heads.size() - 2)];
      case 5:
        return heads[below(heads.size() - 2)] + "(" + body(depth - 1) + ")";
      case 6:
        return "SUM(" + body(depth - 1) + ", " + term(depth - 1) + ")";
      case 7:
        return "s(" + body(depth - 1) + ")";
      default:
        return "r(" + term(depth - 1) + ")";
    }
  }
  // A body that only names one other formula, often the next one round a
  // ring, in the forms whose walk offers nothing itself.
  std::string passing_body(std::size_t i, std::size_t formulas) {
    const std::string next = heads[below(2) ? (i + 1) % formulas : below(formulas)];
    switch (below(6)) {
      case 0:
        return next + "+1";
      case 1:
        return "SUM(" + next + ")";
      case 2:
        return "x(" + next + ")";  // a parameter x as the root: only the root's children lead on
      case 3:
        return next + "*#" + next;
      case 4:
        return "s(" + next + ")";  // a leaf at the root: its arguments are walked
      default:
        return next;
    }
  }
  std::string body(int depth) {
    std::string text = term(depth);
    for (std::size_t more = below(4); more > 0; --more) text += "+" + term(depth);
    return text;
  }

  std::vector<bool> generated;
};

TEST_F(DependenciesDifferential, DenseTablesAnalyseAndListAsThePlainWalk) {
  const std::vector<std::string> scopes = {"Book1", "BOOK1", "Other"};
  for (uint32_t seed = 1; seed <= table_count(dense_tables); ++seed) {
    const DenseTable table(seed);
    SCOPED_TRACE("dense seed " + std::to_string(seed) + "\n" + table.describe());
    compare([&] { table.register_all(); }, table.heads, scopes, table.calls);
    if (HasFatalFailure()) return;
  }
}

// Many range items share a name and differ in their arguments (in number,
// letter case, "#" and below the first level); they are added between the
// listings, so that listings turn from "ERROR" to addresses and newer items
// come to hide older ones.
TEST_F(DependenciesDifferential, CrowdedRangeItemsListAsThePlainScan) {
  add_formula("Book1", "r(p)", nullptr);
  add_formula("Book1", "s(p,q)", nullptr);
  const char* const bodies[] = {"r(x)",       "#r(x(1))", "s(x,#y)", "r+r(X)", "r(#x)+s(1,2)",
                                "r(x(2))+#s", "r()",      "R(A1)",   "s(X,Y)", "#r"};
  std::vector<std::string> calls;
  for (std::size_t i = 0; i < std::size(bodies); ++i) {
    const std::string head = "F" + std::to_string(i);
    add_formula("Book1", (head + "(x)").c_str(), bodies[i]);
    for (const char* argument : {"(1)", "(x)", "(A1)", "(#x)", ""}) calls.push_back(head + argument);
  }
  ASSERT_EQ(KSTR_DoDependencyAnalysis(), 1);

  const char* const names[] = {"r", "R", "s", "#r"};
  const char* const arguments[] = {"",       "()",   "(1)",      "(x)",   "(X)",    "(#x)",  "(x(1))",
                                   "(x(2))", "(A1)", "(x(1),y)", "(1,2)", "(x,#y)", "(X,Y)", "(a1)"};
  const char* const fixed[] = {"B", "5", "c", ""};
  std::mt19937 random(1507);
  for (int round = 0; round < 300; ++round) {
    const std::string pattern =
        std::string(names[random() % std::size(names)]) + arguments[random() % std::size(arguments)];
    add_range_item(pattern.c_str(), fixed[round % 4], std::to_string(round).c_str(), "99");
    ASSERT_EQ(listings({"Book1"}, calls, true), listings({"Book1"}, calls, false)) << "after " << pattern;
  }
}

// Tables of the shapes whose walks take shortcuts: rings (each body begins
// by naming the next formula round the ring, with chords, references and
// bodies outside the ring after it, now and then a body that breaks the
// ring), chains whose references a #r or r at their end covers, bodies that
// only pass the walk on in trees of chains, a leaf's parameters named in its
// own arguments, and references that differ only in g versus g(x) in their
// arguments.
class ShapedTable : public GeneratedTable {
 public:
  explicit ShapedTable(uint32_t seed) : GeneratedTable(seed * 2246822519u + 3) {
    registrations.push_back({"r", ""});
    registrations.push_back({"s(p)", ""});
    registrations.push_back({"q(a,b)", ""});
    heads = {"r", "s", "q"};
    const std::size_t outside = below(3);
    for (std::size_t i = 0; i < outside; ++i) heads.push_back("o" + std::to_string(i));
    switch (below(5)) {
      case 0:
        ring(2 + below(7));
        break;
      case 1:
        covered_chain(2 + below(6));
        break;
      case 2:
        arguments_naming_parameters(1 + below(8));
        break;
      case 3:
        passing_tree(2 + below(8));
        break;
      default:
        argument_variants(2 + below(6));
        break;
    }
    for (std::size_t i = 0; i < outside; ++i) registrations.push_back({"o" + std::to_string(i), term() + "+" + term()});
    for (const std::string& head : heads) {
      calls.push_back(head);
      calls.push_back(head + "(7)");
    }
  }

  void register_all() const {
    formula_list.clear();
    range_item_list.clear();
    for (const auto& [definition, body] : registrations) {
      add_formula("Book1", definition.c_str(), body.empty() ? nullptr : body.c_str());
    }
  }

 private:
  std::string leaf_reference() {
    static const char* const references[] = {"r",     "#r",   "R",         "##r",       "s(x)", "s(1)",
                                             "#s(1)", "S(X)", "q(g,g(x))", "q(g(x),g)", "#q",   "r(g)"};
    return references[below(std::size(references))];
  }
  // A reference to a leaf, a formula outside the ring or chain, a member or a parameter.
  std::string term() {
    switch (below(8)) {
      case 0:
        return members_.empty() ? "x" : members_[below(members_.size())];
      case 1:
        return heads.size() > 3 + members_.size()
                   ? heads[3 + members_.size() + below(heads.size() - 3 - members_.size())]
                   : "y";
      case 2:
        return "x";
      default:
        return leaf_reference();
    }
  }
  void add_member(const std::string& head) {
    members_.push_back(head);
    heads.insert(heads.begin() + 3 + static_cast<std::ptrdiff_t>(members_.size()) - 1, head);
  }

  void ring(std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) add_member("f" + std::to_string(i));
    for (std::size_t i = 0; i < length; ++i) {
      const std::string next = members_[(i + 1) % length];
      const std::string definition = members_[i] + (below(3) == 0 ? "(x)" : "");
      std::string rest;
      for (std::size_t more = below(4); more > 0; --more) rest += (below(2) ? "+" : "*") + term();
      std::string body;
      switch (below(7)) {
        case 0:
          body = next;
          break;
        case 1:
          body = "SUM(" + next + rest + ")";
          break;
        case 2:
          body = next + "(" + term() + ")" + rest;  // arguments of the call are not walked
          break;
        case 3:
          body = term() + "+" + next + rest;  // breaks the ring now and then
          break;
        case 4:
          body = "s(" + next + rest + ")";  // a leaf at the root
          break;
        default:
          body = next + rest;
          break;
      }
      registrations.push_back({definition, body});
    }
  }

  void covered_chain(std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) add_member("b" + std::to_string(i));
    static const char* const ends[] = {"#r", "r", "#s", "s(1)", "##r", "#q"};
    for (std::size_t i = 0; i < length; ++i) {
      const std::string body = i + 1 < length ? members_[i + 1] + "+" + (below(2) ? "r(" : "s(") + std::to_string(i) +
                                                    ")" + (below(4) == 0 ? "+" + term() : "")
                                              : ends[below(std::size(ends))];
      registrations.push_back({members_[i], body});
    }
  }

  // g = q(a, g((b+b...), c)) and its variations: the leaf q(a,b)'s
  // parameters stand in its own arguments, so its record holds an argument
  // in many places; h calls g.
  void arguments_naming_parameters(std::size_t uses) {
    add_member("g");
    add_member("h");
    std::string sum = "b";
    for (std::size_t i = 1; i < uses; ++i) sum += below(3) ? "+b" : "*a";
    const std::string inner = below(2) ? "g((" + sum + "),c)" : "SUM(" + sum + ", #q(a))";
    const std::string reference = "q(" + std::string(below(2) ? "a" : "b") + "," + inner + ")";
    registrations.push_back({below(2) ? "g(a)" : "g", below(2) ? reference : reference + "+" + term()});
    registrations.push_back({"h", "g(" + term() + ")+q(b,b(a))"});
  }

  // Bodies that only pass the walk on to an earlier one (several to the same
  // one, or round a cycle of their own), below a first body that names some
  // of them and offers references: trees of chains in one component.
  void passing_tree(std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) add_member("t" + std::to_string(i));
    std::string first = members_[size - 1];
    for (std::size_t more = below(3); more > 0; --more) first += "+" + members_[below(size)];
    registrations.push_back({members_[0], first + "+" + leaf_reference()});
    for (std::size_t i = 1; i < size; ++i) {
      const std::string target = below(5) == 0 && i + 1 < size ? members_[i + 1] : members_[below(i)];
      static const char* const wrappers[][2] = {{"", ""}, {"SUM(", ")"}, {"(", ")"}, {"", "+x"}};
      const auto& wrapper = wrappers[below(std::size(wrappers))];
      registrations.push_back({members_[i], wrapper[0] + target + wrapper[1]});
    }
  }

  void argument_variants(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) add_member("u" + std::to_string(i));
    for (std::size_t i = 0; i < count; ++i) {
      std::string body = "q(";
      for (int p = 0; p < 2; ++p) body += std::string(p ? "," : "") + (below(2) ? "g" : below(2) ? "g(x)" : "#g");
      body += ")";
      if (i + 1 < count) body += "+" + members_[i + 1 + below(count - i - 1)];
      registrations.push_back({members_[i], body});
    }
  }

  std::vector<std::string> members_;
};

TEST_F(DependenciesDifferential, ShapedTablesAnalyseAndListAsThePlainWalk) {
  const std::vector<std::string> scopes = {"Book1"};
  for (uint32_t seed = 1; seed <= table_count(shaped_tables); ++seed) {
    const ShapedTable table(seed);
    SCOPED_TRACE("shaped seed " + std::to_string(seed) + "\n" + table.describe());
    compare([&] { table.register_all(); }, table.heads, scopes, table.calls);
    if (HasFatalFailure()) return;
  }
}

// Registering one formula after another and analysing after each: every
// analysis fills the lists of the new formulas and of those whose list is
// still empty, and leaves the others as they are. Now and then an inlined
// formula is deleted, or replaced by a generated one, before the analysis
// (not a leaf: records would keep its address, which a new formula may take).
TEST_F(DependenciesDifferential, AnalysisAfterEachRegistrationAsThePlainWalk) {
  for (uint32_t seed = 1; seed <= table_count(shaped_tables) / 4; ++seed) {
    const ShapedTable table(seed);
    SCOPED_TRACE("shaped seed " + std::to_string(seed) + "\n" + table.describe());
    std::vector<std::string> sides[2];
    for (int engine = 1; engine >= 0; --engine) {
      formula_list.clear();
      CapturedOutput captured;
      std::size_t step = 0;
      for (const auto& [definition, body] : table.registrations) {
        add_formula("Book1", definition.c_str(), body.empty() ? nullptr : body.c_str());
        const std::string& other = table.heads[(seed * 7 + step) % table.heads.size()];
        const Formula* target = find_formula("Book1", other);
        const bool inlined = target != nullptr && target->body && !target->body->name.empty() &&
                             (target->flags & FORMULA_GENERATED) == 0;
        switch (inlined ? (seed + step) % 6 : 2) {
          case 0:
            delete_formula("Book1", other.c_str());
            break;
          case 1:
            add_formula("Book1_GEN_", other.c_str(), nullptr);
            break;
          default:
            break;
        }
        ++step;
        if (engine) {
          ASSERT_EQ(KSTR_DoDependencyAnalysis(), 1);
        } else {
          plain::do_dependency_analysis();
        }
        sides[engine].push_back(snapshot());
      }
      sides[engine].push_back(captured.out());
    }
    ASSERT_EQ(sides[1].size(), sides[0].size());
    for (std::size_t i = 0; i + 1 < sides[0].size(); ++i)
      ASSERT_EQ(sides[1][i], sides[0][i]) << "after registration " << i;
    ASSERT_TRUE(same_lines_fewer_repeats(sides[1].back(), sides[0].back()));
  }
}

// The coverage index answers as the scan of the list by dependency_exists,
// on random small references and lists.
TEST(ReferenceCoverageTest, AnswersAsTheScanOfTheList) {
  XorshiftRandom random(12345);
  const auto below = [&](uint32_t n) { return static_cast<uint32_t>(random.below(n)); };
  const char* const names[] = {"r", "R", "#r", "##r", "#R", "s", "1", ""};
  std::function<ExpressionPtr(int)> random_tree = [&](int depth) {
    ExpressionPtr node = new_expression(names[below(8)], 0);
    const uint32_t children = depth > 0 ? below(3) : 0;
    for (uint32_t i = 0; i < children; ++i) node->children.push_back(random_tree(depth - 1));
    return node;
  };
  for (int round = 0; round < 3000; ++round) {
    DependencyList list;
    ReferenceCoverage coverage;
    const auto ask = [&](int questions) {
      for (int question = 0; question < questions; ++question) {
        const ExpressionPtr reference = random_tree(2);
        bool scanned = false;
        for (const Dependency& stored : list) scanned = scanned || stored.expression->equals(reference.get());
        ASSERT_EQ(coverage.covers(*reference), scanned) << dump(reference);
        ASSERT_EQ(dependency_exists(reference.get(), &list), plain::dependency_exists(reference.get(), list));
      }
    };
    // Lists past the few that are compared one by one, questions between the additions.
    for (uint32_t i = below(20); i > 0; --i) {
      ExpressionPtr stored = random_tree(2);
      list.emplace_front(nullptr, std::move(stored));
      coverage.add(*list.front().expression);
      ask(below(3) == 0 ? 1 : 0);
    }
    ask(10);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace

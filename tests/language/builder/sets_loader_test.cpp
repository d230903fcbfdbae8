// Sets declared by comprehension, by set algebra and by union or inter over
// arrays of sets, read back through the element table; and what such sets
// give in sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/instance/instance_fixture.h"
#include "language/tuples/tuple_cells.h"
#include "language/tuples/tupleset.h"
#include "language/arrays/map.h"
#include "modelling/collections/collection.h"

using instancetest::Instance;

namespace {

QorKalValue& ValueOf(Instance& t, const char* name) {
  return t.instance->getLoader()->getElementTable().getValue(name);
}

// The items of a set as text: "1 2 3", "a b", "<a b 3>" for tuples.
std::string Items(Instance& t, const char* name) {
  QorKalValue& v = ValueOf(t, name);
  if (v.getTag() != QorKalValue::POINTER) return "<not a set>";
  auto* set = dynamic_cast<QorDiscreteDataCollectionI*>(static_cast<QorRttiEnvObjectI*>(v.getPointer()));
  if (!set) return "<not a set>";
  std::string s;
  for (long k = 0; k < set->getSize(); ++k) {
    if (k) s += " ";
    if (set->isIntCollection()) {
      s += std::to_string(set->getIntValue(k));
    } else if (set->isNumCollection()) {
      s += std::to_string(set->getNumValue(k)).substr(0, 3);
    } else if (set->isTupleSet()) {
      QorTupleCellArray cells(static_cast<QorTupleSetI*>(set)->makeTupleCells(k));
      s += "<";
      for (long i = 0; i < cells.getSize(); ++i) {
        if (i) s += " ";
        if (cells.isIntValue(i)) s += std::to_string(cells.getIntValue(i));
        else if (cells.isNumValue(i)) s += std::to_string((long)cells.getNumValue(i));
        else if (cells.getSymbolValue(i)) s += cells.getSymbolValue(i)->getName();
      }
      s += ">";
      cells.end();
    } else {
      s += set->getSymbolValue(k)->getName();
    }
  }
  return s;
}

const char* kDeclarations =
    "tuple Route { string o; string d; int cost; }\n"
    "{Route} Routes = {<\"a\", \"b\", 3>, <\"a\", \"c\", 7>, <\"b\", \"c\", 2>};\n"
    "{Route} Extra = {<\"c\", \"a\", 1>, <\"a\", \"b\", 3>};\n"
    "{int} S = {5, 1, 3};\n"
    "{string} Names = {\"x\", \"y\", \"z\"};\n"
    "range R = 1..3;\n"
    "{int} A[R] = [{1, 2}, {2, 3}, {2, 5}];\n"
    "{string} B[R] = [{\"x\"}, {\"y\", \"x\"}, {}];\n"
    // comprehensions
    "{int} Doubled = {i * 2 | i in 1..5: i != 3};\n"
    "{int} Sums = {i + j | i in 1..2, j in 1..2};\n"
    "{int} None = {i | i in S: i > 9};\n"
    "{string} NotY = {n | n in Names: n != \"y\"};\n"
    "{Route} Cheap = {r | r in Routes: r.cost < 5};\n"
    "{string} Orig = {r.o | r in Routes};\n"
    "{Route} CheapAll = {r | r in Routes union Extra: r.cost < 3};\n"
    // algebra
    "{int} U = S union {7, 1};\n"
    "{int} I = S inter {3, 5, 8};\n"
    "{int} D = S diff {1};\n"
    "{int} X = S symdiff {1, 9};\n"
    "{Route} Both = Routes union Extra;\n"
    "{Route} Common = Routes inter Extra;\n"
    "{Route} MainOnly = Routes diff Extra;\n"
    "{Route} Either = Routes symdiff Extra;\n"
    // aggregates over arrays of sets
    "{int} AllA = union(i in R) A[i];\n"
    "{int} EveryA = inter(i in R) A[i];\n"
    "{string} AllB = union(i in R) B[i];\n"
    "{int} Rest[i in R] = {j | j in A[i] diff {2}};\n"
    // sums over computed sets
    "int overUnion = sum(r in Routes union Extra) r.cost;\n"
    "int overDiff = sum(i in S diff {1}) i;\n"
    "int overSlots = sum(i in R, j in A[i]) j;\n"
    "int overAlgebra = sum(i in R, j in A[i] symdiff {5}) j;\n"
    // a tuple set rebuilt for every index, walked while it is rebuilt
    "tuple Arc { int tail; int head; }\n"
    "{Arc} Fixed = {<1, 3>};\n"
    "int span = sum(n in 1..4, a in Fixed union {<n, n mod 4 + 1>}) (a.head - a.tail);\n"
    "{Arc} Out[n in 1..2] = {<n, n + 1>, <0, n>};\n";

TEST(SetDeclarations, ComprehensionsAlgebraAndAggregates) {
  Instance t(kDeclarations);
  t.instance->load(0);
  ASSERT_EQ(t.handler->reports.size(), 0u) << t.handler->all();
  struct Case {
    const char* name;
    const char* items;
  } cases[] = {
      {"Doubled", "2 4 8 10"},
      {"Sums", "2 3 4"},
      {"None", ""},
      {"NotY", "x z"},
      {"Cheap", "<a b 3> <b c 2>"},
      {"Orig", "a b"},
      {"CheapAll", "<b c 2> <c a 1>"},
      {"U", "5 1 3 7"},
      {"I", "5 3"},
      {"D", "5 3"},
      {"X", "5 3 9"},
      {"Both", "<a b 3> <a c 7> <b c 2> <c a 1>"},
      {"Common", "<a b 3>"},
      {"MainOnly", "<a c 7> <b c 2>"},
      {"Either", "<a c 7> <b c 2> <c a 1>"},
      {"AllA", "1 2 3 5"},
      {"EveryA", "2"},
      {"AllB", "x y"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.items, Items(t, c.name)) << c.name;
  struct Sum {
    const char* name;
    long value;
  } sums[] = {{"overUnion", 13}, {"overDiff", 8}, {"overSlots", 15}, {"overAlgebra", 8 + 10 + 2}, {"span", 4 * 2 + 1 + 1 + 1 - 3}};
  for (const Sum& s : sums) {
    QorKalValue& v = ValueOf(t, s.name);
    ASSERT_EQ(QorKalValue::LONG, v.getTag()) << s.name;
    EXPECT_EQ(s.value, v.getLong()) << s.name;
  }
  ASSERT_EQ(t.handler->reports.size(), 0u) << t.handler->all();
}

TEST(SetDeclarations, InterOverNothingIsReported) {
  Instance t("{int} None = {};\n{int} A[1..2] = [{1}, {1}];\n{int} I = inter(i in None) A[i];\n");
  t.instance->load(0);
  std::string raised;
  try {
    t.instance->getLoader()->getElementTable().getValueOrNull("I");
  } catch (const QorException& e) {
    raised = e.getMessage() ? e.getMessage() : "";
  } catch (...) {
    raised = "?";
  }
  EXPECT_EQ(nullptr, t.instance->getLoader()->getElementTable().getValueOrNull("I"));
  EXPECT_NE(std::string::npos, t.handler->all().find("inter of empty aggregates is forbidden")) << t.handler->all();
}

// Random set expressions over an index: every load ends with values or
// reported errors, never a crash or a hang.
std::string randomSet(std::mt19937& rng, int depth, bool aggregates) {
  // Aggregates are refused by the checker inside qualifiers: only where asked.
  static const char* plain[] = {"S", "T", "A[i]", "{1, i}", "A[i mod 3 + 1]", "{i * 2}"};
  static const char* gathered[] = {"{j | j in S: j > i}", "union(k in R) A[k]", "inter(k in R: k >= i) A[k]"};
  static const char* ops[] = {" union ", " inter ", " diff ", " symdiff "};
  if (depth <= 0 || rng() % 3 == 0) {
    if (aggregates && rng() % 3 == 0) return gathered[rng() % 3];
    return plain[rng() % 6];
  }
  return "(" + randomSet(rng, depth - 1, aggregates) + ops[rng() % 4] + randomSet(rng, depth - 1, aggregates) + ")";
}

TEST(SetDeclarations, RandomSetExpressionsNeverCrash) {
  std::mt19937 rng(20261217);
  int loaded = 0;
  for (int round = 0; round < 40; ++round) {
    std::string q = randomSet(rng, 3, false);
    std::string d = randomSet(rng, 3, true);
    std::string model = "range R = 1..3;\n{int} S = {1, 2, 3, 5};\n{int} T = {2, 4};\n"
                        "{int} A[R] = [{1, 2}, {2, 3}, {}];\n"
                        "int v = sum(i in R, j in " + q + ") j;\n"
                        "{int} W[i in R] = " + d + ";\n"
                        "int c = sum(i in R) card(" + d + ");\n";
    Instance t(model);
    try {
      t.instance->load(0);
      for (const char* name : {"v", "W", "c"}) t.instance->getLoader()->getElementTable().getValueOrNull(name);
      if (t.handler->reports.empty()) ++loaded;
    } catch (const QorException&) {
      // reported through the handler
    }
  }
  EXPECT_EQ(40, loaded);
}

// The same random expressions with their values worked out here: W[i]
// must hold exactly those items.
struct RandomSet {
  std::string text;
  std::function<std::set<long>(long)> value;
};

RandomSet randomValued(std::mt19937& rng, int depth) {
  static const std::vector<std::set<long>> A = {{1, 2}, {2, 3}, {}};
  if (depth <= 0 || rng() % 3 == 0) {
    switch (rng() % 8) {
      case 0: return {"S", [](long) { return std::set<long>{1, 2, 3, 5}; }};
      case 1: return {"T", [](long) { return std::set<long>{2, 4}; }};
      case 2: return {"A[i]", [](long i) { return A[i - 1]; }};
      case 3: return {"{1, i}", [](long i) { return std::set<long>{1, i}; }};
      case 4: return {"A[i mod 3 + 1]", [](long i) { return A[i % 3]; }};
      case 5: return {"{j | j in S: j > i}", [](long i) {
                std::set<long> r;
                for (long j : {1, 2, 3, 5})
                  if (j > i) r.insert(j);
                return r;
              }};
      case 6: return {"union(k in R) A[k]", [](long) { return std::set<long>{1, 2, 3}; }};
      default: return {"inter(k in R: k >= i) A[k]", [](long i) {
                 std::set<long> r = A[i - 1];
                 for (long k = i + 1; k <= 3; ++k) {
                   std::set<long> kept;
                   for (long v : r)
                     if (A[k - 1].count(v)) kept.insert(v);
                   r = kept;
                 }
                 return r;
               }};
    }
  }
  RandomSet a = randomValued(rng, depth - 1), b = randomValued(rng, depth - 1);
  long op = rng() % 4;
  static const char* words[] = {" union ", " inter ", " diff ", " symdiff "};
  auto f = [fa = a.value, fb = b.value, op](long i) {
    std::set<long> x = fa(i), y = fb(i), r;
    for (long v : x)
      if (op == 0 || (op == 1 && y.count(v)) || (op >= 2 && !y.count(v))) r.insert(v);
    if (op == 0 || op == 3)
      for (long v : y)
        if (op == 0 || !x.count(v)) r.insert(v);
    return r;
  };
  return {"(" + a.text + words[op] + b.text + ")", f};
}

TEST(SetDeclarations, RandomSetExpressionsHaveTheirValues) {
  std::mt19937 rng(71217);
  for (int round = 0; round < 25; ++round) {
    RandomSet e = randomValued(rng, 3);
    std::string model = "range R = 1..3;\n{int} S = {1, 2, 3, 5};\n{int} T = {2, 4};\n"
                        "{int} A[R] = [{1, 2}, {2, 3}, {}];\n"
                        "{int} W[i in R] = " + e.text + ";\n"
                        "int total = sum(i in R) card(" + e.text + ");\n";
    Instance t(model);
    t.instance->load(0);
    QorKalValue& w = ValueOf(t, "W");
    ASSERT_EQ(t.handler->reports.size(), 0u) << e.text << "\n" << t.handler->all();
    auto* array = static_cast<QorMapI*>(static_cast<QorRttiEnvObjectI*>(w.getPointer()));
    long total = 0;
    for (long i = 1; i <= 3; ++i) {
      auto* got = array->getItems()->at<QorDiscreteDataCollectionI*>(i - 1);
      std::set<long> values;
      for (long k = 0; got && k < got->getSize(); ++k) values.insert(got->getIntValue(k));
      std::set<long> expected = e.value(i);
      EXPECT_EQ(expected, values) << e.text << " at i = " << i;
      EXPECT_EQ(static_cast<long>(expected.size()), got ? got->getSize() : 0) << e.text << ": items twice";
      total += static_cast<long>(expected.size());
    }
    EXPECT_EQ(total, ValueOf(t, "total").getLong()) << e.text;
  }
}

}  // namespace

#include "engine/core/tables/table_builders.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "engine/core/base/exception.h"
#include "engine/core/tables/allowed_bitset.h"
#include "engine/core/tables/bit_sets.h"
#include "engine/core/tables/forbidden.h"
#include "engine/core/vars/domain_var.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;
using Tuples = std::vector<std::vector<long>>;

// Tuple arrays live as long as the test program: sets keep the arrays.
const long* keep(const std::vector<long>& t) {
  static std::deque<std::vector<long>> pool;
  pool.push_back(t);
  return pool.back().data();
}

QacZTRIntTupleSet makeSet(QacZTRManagerI* m, long arity, const std::vector<std::vector<long>>& tuples,
                          bool close = true) {
  QacZTRIntTupleSet s(m, arity);
  for (const auto& t : tuples) s.add(keep(t), arity);
  if (close) s.close();
  return s;
}

QacZTRConstraintI* table(Model& model, const std::vector<QacZTRIntVarI*>& xs,
                         const std::vector<std::vector<long>>& tuples, long allowed) {
  const long n = static_cast<long>(xs.size());
  return QacTableConstraint(xs.data(), n, makeSet(model.m(), n, tuples), allowed);
}

Tuples allPairs(long lo, long hi) {
  Tuples out;
  for (long a = lo; a <= hi; ++a)
    for (long b = lo; b <= hi; ++b) out.push_back({a, b});
  return out;
}

template <class T>
bool is(QacZTRConstraintI* c) {
  return dynamic_cast<T*>(c) != nullptr;
}

TEST(TableBuilders, ChooseTheImplementation) {
  Model model;
  std::vector<QacZTRIntVarI*> xy = model.vars({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}});
  Tuples pairs = allPairs(0, 8);  // 81
  Tuples sixtyFour(pairs.begin(), pairs.begin() + 64), sixtyFive(pairs.begin(), pairs.begin() + 65);
  EXPECT_TRUE(is<QacZTRAllowedTinyBitSetCtI>(table(model, xy, sixtyFour, 1)));
  EXPECT_TRUE(is<QacZTRAllowedBitSetCtI>(table(model, xy, sixtyFive, 1)));
  EXPECT_TRUE(is<QacZTRAllowedTinyBitSetCtI>(table(model, xy, {}, 1)));
  // Only valid tuples count: 65 tuples of which one lies outside the domains.
  Tuples oneInvalid(pairs.begin(), pairs.begin() + 64);
  oneInvalid.push_back({9, 9});
  std::vector<QacZTRIntVarI*> wide = model.vars({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8}});
  EXPECT_TRUE(is<QacZTRAllowedTinyBitSetCtI>(table(model, wide, oneInvalid, 1)));
  EXPECT_TRUE(is<QacZTRForbiddenCtI>(table(model, xy, {{1, 1}}, 0)));
  std::vector<QacZTRIntVarI*> x = model.vars({{1, 2, 3}});
  EXPECT_TRUE(is<QacZTRUnaryForbiddenCtI>(table(model, x, {{1}, {2}}, 0)));
}

TEST(TableBuilders, Errors) {
  Model model;
  std::vector<QacZTRIntVarI*> xy = model.vars({{1, 2}, {1, 2}});
  auto code = [](const std::function<void()>& f) -> long {
    try {
      f();
    } catch (const QacException& e) {
      return e.getCode();
    }
    return 0;
  };
  QacZTRIntTupleSet open = makeSet(model.m(), 3, {{1, 2, 3}}, false);
  EXPECT_EQ(56, code([&] { QacTableConstraint(xy.data(), 2, open, 1); }));  // closed check first
  QacZTRIntTupleSet three = makeSet(model.m(), 3, {{1, 2, 3}});
  EXPECT_EQ(5, code([&] { QacTableConstraint(xy.data(), 2, three, 1); }));
  EXPECT_EQ(5, code([&] { QacTableConstraint(xy.data(), 2, three, 0); }));
}

TEST(AllowedTable, Examples) {
  struct Case {
    const char* name;
    Domains before;
    Tuples tuples;
    Domains after;  // empty: fails
  } cases[] = {
      {"ranges and holes", {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6, 7}}, {{1, 5}, {3, 7}}, {{1, 3}, {5, 7}}},
      {"no valid tuple", {{1, 2}, {1, 2}}, {{1, 3}, {3, 1}}, {}},
      {"entailed", {{1, 2}, {1, 2}}, allPairs(1, 2), {{1, 2}, {1, 2}}},
      {"a tuple listed twice is one tuple", {{1, 2}, {1, 2}}, {{1, 1}, {1, 1}, {2, 2}, {2, 2}}, {{1, 2}, {1, 2}}},
      {"values apart", {{0, 1}, {0, 40, 60}}, {{0, 60}, {1, 0}, {0, 40}}, {{0, 1}, {0, 40, 60}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> xs = model.vars(c.before);
    const bool ok = model.add(table(model, xs, c.tuples, 1));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(xs)) << c.name;
  }
}

// Repeated tuples do not make the table look complete: fixing x still
// narrows y.
TEST(AllowedTable, RepeatedTuplesAreNotEntailment) {
  for (long copies : {1L, 2L, 40L}) {
    Model model;
    std::vector<QacZTRIntVarI*> xy = model.vars({{1, 2}, {1, 2}});
    Tuples tuples;
    for (long k = 0; k < copies; ++k) {
      tuples.push_back({1, 1});
      tuples.push_back({2, 2});
    }
    ASSERT_TRUE(model.add(table(model, xy, tuples, 1)));
    ASSERT_TRUE(model.run([&] { xy[0]->setValue(1); }));
    EXPECT_EQ((std::vector<long>{1}), valuesOf(xy[1])) << copies;
  }
}

TEST(AllowedTable, SupportsFollowRemovals) {
  Model model;
  std::vector<QacZTRIntVarI*> xy = model.vars({{1, 2, 3}, {5, 6, 7}});
  ASSERT_TRUE(model.add(table(model, xy, {{1, 5}, {2, 6}, {3, 7}}, 1)));
  ASSERT_TRUE(model.run([&] { xy[0]->removeValue(2); }));
  EXPECT_EQ((Domains{{1, 3}, {5, 7}}), domainsOf(xy));
}

TEST(AllowedTable, GeneralFormShapes) {
  {
    Model model;  // 65 valid tuples: two words, the second with one bit
    std::vector<QacZTRIntVarI*> xy = model.vars({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}});
    Tuples pairs = allPairs(0, 8);
    auto* c = static_cast<QacZTRAllowedBitSetCtI*>(table(model, xy, Tuples(pairs.begin(), pairs.begin() + 65), 1));
    ASSERT_TRUE(model.add(c));
    ASSERT_NE(nullptr, c->_table);
    EXPECT_EQ(2, c->_table->getWordCount());
    EXPECT_EQ(1u, c->_table->_words[1]);
  }
  {
    Model model;  // (x, x): shares its variable, never entailed, nothing removed
    QacZTRIntVarI* x = model.var({0, 1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<QacZTRIntVarI*> xx{x, x};
    auto* c = static_cast<QacZTRAllowedBitSetCtI*>(table(model, xx, allPairs(0, 8), 1));
    ASSERT_TRUE(model.add(c));
    EXPECT_EQ(1, c->_sharesVariables);
    EXPECT_EQ(0, c->_entailed);
    EXPECT_EQ(9, x->getSize());
  }
}

// Values 0 and 1000 at one position (a span of 1000 over 2 values) get a
// hashed index; 0 .. 150 all present stay dense.
TEST(AllowedTable, ValueIndexes) {
  Model model;
  QacZTRIntVarI* x = new (model.m()) QacDomainIntVarI(model.m(), 0, 1000);
  std::vector<long> dense;
  for (long v = 0; v <= 150; ++v) dense.push_back(v);
  QacZTRIntVarI* y = new (model.m()) QacDomainIntVarI(model.m(), 0, 150);
  std::vector<QacZTRIntVarI*> xy{x, y};
  Tuples tuples;
  for (long v = 0; v <= 150; ++v) tuples.push_back({v % 2 ? 1000 : 0, v});
  auto* c = static_cast<QacZTRAllowedBitSetCtI*>(table(model, xy, tuples, 1));
  ASSERT_TRUE(model.add(c));
  EXPECT_NE(nullptr, c->_hashes[0]);
  EXPECT_EQ(2, c->_valueCounts[0]);
  EXPECT_EQ(nullptr, c->_hashes[1]);
  EXPECT_EQ(151, c->_valueCounts[1]);
  EXPECT_EQ(2, x->getSize());
  ASSERT_TRUE(model.run([&] { x->setValue(1000); }));
  EXPECT_EQ(75, y->getSize());
  EXPECT_FALSE(y->isInDomain(0));
  EXPECT_TRUE(y->isInDomain(149));
}

Tuples randomTuples(std::mt19937& rng, const Domains& d, double keep, bool extras) {
  Tuples out;
  std::uniform_real_distribution<double> u(0, 1);
  forEachAssignment(d, [&](const std::vector<long>& a) {
    if (u(rng) < keep) out.push_back(a);
  });
  if (!extras) return out;
  // Some tuples twice and some outside the domains.
  for (size_t k = 0; k < out.size() / 8; ++k) out.push_back(out[rng() % out.size()]);
  std::vector<long> outside(d.size(), 7);
  out.push_back(outside);
  return out;
}

struct TableCase {
  const char* name;
  size_t arity;
  long span;
  double keep;
  long allowed;
  int rounds;
  bool extras = true;  // repeated tuples and one outside the domains
};

// Tiny tables over domains of more than 32 values update from the removed
// values; a removal outside every valid tuple leaves the table as it was.
TEST(AllowedTable, TinyFormReadsTheDeltaOfWideDomains) {
  Tuples tuples;
  for (long v = 0; v < 40; ++v) tuples.push_back({v, (v * 7) % 40});
  for (long v = 0; v < 20; ++v) tuples.push_back({v, (v * 3 + 1) % 40});
  std::set<std::vector<long>> in(tuples.begin(), tuples.end());
  std::vector<long> all;
  for (long v = 0; v < 40; ++v) all.push_back(v);
  const Domains d{all, all};
  Builder build = [&](Model& model, const std::vector<QacZTRIntVarI*>& xs) { return table(model, xs, tuples, 1); };
  Relation holds = [&](const std::vector<long>& a) { return in.count(a) > 0; };
  {
    Model model;
    std::vector<QacZTRIntVarI*> xy = model.vars(d);
    auto* c = static_cast<QacZTRAllowedTinyBitSetCtI*>(build(model, xy));
    ASSERT_TRUE(model.add(c));
    EXPECT_EQ(0, c->_entailed);
    const uint64_t table = c->_table;
    ASSERT_TRUE(model.run([&] { xy[0]->removeValue(39); }));
    EXPECT_NE(table, c->_table);
    EXPECT_FALSE(xy[1]->isInDomain(33));  // its only tuple was (39, 33)
    EXPECT_EQ(39, xy[1]->getSize());
  }
  std::mt19937 rng(2);
  checkDives(d, build, holds, rng, 30, "wide tiny");
}

// 312 tuples where the last position varies slowest: its values' supports
// are compact sets, and removals from it take the word-wise path.
TEST(AllowedTable, CompactSupportsTakeRemovals) {
  std::vector<long> all{0, 1, 2, 3, 4, 5, 6, 7};
  const Domains d{all, all, all};
  Tuples tuples;
  forEachAssignment(d, [&](const std::vector<long>& a) {
    if ((a[0] * 3 + a[1] * 5 + a[2]) % 5 < 3) tuples.push_back(a);
  });
  std::set<std::vector<long>> in(tuples.begin(), tuples.end());
  Builder build = [&](Model& model, const std::vector<QacZTRIntVarI*>& xs) { return table(model, xs, tuples, 1); };
  Relation holds = [&](const std::vector<long>& a) { return in.count(a) > 0; };
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars(d);
  auto* c = static_cast<QacZTRAllowedBitSetCtI*>(build(model, xs));
  ASSERT_TRUE(model.add(c));
  long compact = 0;
  for (long k = 0; k < c->_valueCounts[2]; ++k) compact += !c->_supports[2][k]->hasRandomAccess();
  EXPECT_EQ(8, compact);
  // Emptying x2 down to one value, one removal at a time.
  Domains wanted = d;
  for (long v = 0; v < 7; ++v) {
    ASSERT_TRUE(model.run([&] { xs[2]->removeValue(v); }));
    wanted[2].erase(wanted[2].begin());
    ASSERT_EQ(closure(wanted, holds), domainsOf(xs)) << v;
    // The table holds exactly the tuples still inside the domains.
    long valid = 0, bits = 0;
    for (const auto& t : tuples) valid += xs[0]->isInDomain(t[0]) && xs[1]->isInDomain(t[1]) && xs[2]->isInDomain(t[2]);
    for (long w = 0; w < c->_table->getWordCount(); ++w) bits += __builtin_popcountll(c->_table->_words[w]);
    EXPECT_EQ(valid, bits) << v;
  }
  std::mt19937 rng(6);
  checkDives(d, build, holds, rng, 40, "compact");
}

TEST(Tables, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    const TableCase cases[] = {
        {"tiny allowed", 3, 3, 0.3, 1, 25},
        {"tiny allowed, wide domains", 2, 40, 0.02, 1, 3},
        {"general allowed", 3, 5, 0.6, 1, 25},
        {"general allowed, four", 4, 4, 0.4, 1, 25},
        {"general allowed, compact supports", 3, 8, 0.6, 1, 4, false},
        {"forbidden", 3, 3, 0.4, 0, 25},
        {"forbidden, dense", 2, 4, 0.8, 0, 25},
    };
    std::mt19937 rng(31);
    for (const TableCase& c : cases)
      for (int round = 0; round < c.rounds; ++round) {
        const Domains full = Domains(c.arity, [&] {
          std::vector<long> v;
          for (long k = 0; k < c.span; ++k) v.push_back(k);
          return v;
        }());
        const Tuples tuples = randomTuples(rng, full, c.keep, c.extras);
        std::set<std::vector<long>> in(tuples.begin(), tuples.end());
        const Domains d = randomDomains(rng, c.arity, c.span, 0.8);
        Builder build = [&](Model& model, const std::vector<QacZTRIntVarI*>& xs) {
          return table(model, xs, tuples, c.allowed);
        };
        Relation holds = [&](const std::vector<long>& a) { return (in.count(a) > 0) == (c.allowed != 0); };
        const std::string label = std::string(c.name) + " " + std::to_string(round);
        checkAgainstRelation(d, build, holds, All, label);
        checkDives(d, build, holds, rng, 4, label);
      }
  });
}

}  // namespace

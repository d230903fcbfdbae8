// The GAC schemas: after every step of random search paths, with
// backtracks, the domains are exactly the values that still have a
// supporting tuple (predicate, allowed tuples in both representations, and
// the opposite of an allowed constraint); plus the edge cases of the
// allowed-tuple caller.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "../constraints/cons_check.h"
#include "engine/core/tables/gac_schema.h"
#include "engine/core/tables/tuple_set.h"

namespace {

using kal_test::Domain;
using kal_test::DomainOf;
using kal_test::Store;
using Table = std::set<std::vector<long>>;

class TablePredicate : public QacZTRIntPredicateI {
 public:
  TablePredicate(const Table* table, bool inside) : _table(table), _inside(inside) {}
  bool isTrue(QacZTRIntArray tuple) override {
    std::vector<long> t(tuple.getImpl(), tuple.getImpl() + tuple._getSize());
    return (_table->count(t) != 0) == _inside;
  }

 private:
  const Table* _table;
  bool _inside;
};

// The values with a supporting tuple in the product of the domains; false
// when no tuple holds.
bool Closure(const std::vector<Domain>& domains, const Table& table, bool inside, std::vector<Domain>* out) {
  const size_t n = domains.size();
  std::vector<std::set<long>> keep(n);
  std::vector<size_t> at(n, 0);
  bool any = false;
  for (;;) {
    std::vector<long> t(n);
    for (size_t i = 0; i < n; ++i) t[i] = domains[i][at[i]];
    if ((table.count(t) != 0) == inside) {
      any = true;
      for (size_t i = 0; i < n; ++i) keep[i].insert(t[i]);
    }
    size_t i = 0;
    while (i < n && ++at[i] == domains[i].size()) at[i++] = 0;
    if (i == n) break;
  }
  out->clear();
  for (const auto& s : keep) out->push_back(Domain(s.begin(), s.end()));
  return any;
}

enum class Kind { Predicate, Allowed, AllowedHolo, Forbidden };

QacZTRConstraintI* Build(Kind kind, QacZTRManagerI* m, const kal_test::Vars& v, const Table& table,
                         TablePredicate* predicate) {
  QacZTRIntVarArray vars;
  vars._ctor(m, static_cast<long>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) vars[long(i)] = v[i];
  if (kind == Kind::Predicate) return new (m) QacZTRGACSPredicateI(m, vars, predicate);
  QacZTRIntTupleSet set(m, static_cast<long>(v.size()));
  for (const auto& t : table) set.add(t.data(), static_cast<long>(t.size()));
  if (kind == Kind::Allowed) set.setSimpleTuple();
  else set.setHoloTuple();
  set.close();
  auto* caller = new (m) QacZTRGACSAllowedCallerCtI(m, vars, set.getImpl());
  return kind == Kind::Forbidden ? caller->makeOpposite() : caller;
}

void CheckAlongRandomPaths(Kind kind, unsigned seed) {
  std::mt19937 rng(seed);
  const bool inside = kind != Kind::Forbidden;
  for (int round = 0; round < 80; ++round) {
    const size_t n = 2 + rng() % 3;
    Table table;
    const size_t count = 1 + rng() % 14;
    for (size_t k = 0; k < count; ++k) {
      std::vector<long> t(n);
      for (long& x : t) x = static_cast<long>(rng() % 5);
      table.insert(t);
    }
    std::vector<Domain> domains = kal_test::RandomDomains(rng, static_cast<int>(n), 0, 4, 0.75);
    Store s(domains);
    TablePredicate predicate(&table, inside);
    std::vector<Domain> expected;
    const bool possible = Closure(domains, table, inside, &expected);
    const bool ok = s.add(Build(kind, s.m(), s.vars, table, &predicate));
    ASSERT_EQ(ok, possible) << "round " << round;
    if (!ok) continue;
    ASSERT_EQ(s.domains(), expected) << "round " << round;
    std::vector<std::vector<Domain>> saved;
    for (int step = 0; step < 25; ++step) {
      const unsigned what = rng() % 5;
      if (what == 0) {
        s.m()->pushState();
        saved.push_back(s.domains());
        continue;
      }
      if (what == 1) {
        if (saved.empty()) continue;
        s.m()->popState();
        ASSERT_EQ(s.domains(), saved.back()) << "round " << round << " step " << step;
        saved.pop_back();
        continue;
      }
      const size_t i = rng() % n;
      const Domain d = DomainOf(s.vars[i]);
      const long a = d[rng() % d.size()];
      std::vector<Domain> before = s.domains();
      if (what == 4) before[i] = {a};
      else before[i].erase(std::find(before[i].begin(), before[i].end(), a));
      const bool reachable = !before[i].empty() && Closure(before, table, inside, &expected);
      const bool stepOk = s.run([&] {
        if (what == 4) s.vars[i]->setValue(a);
        else s.vars[i]->removeValue(a);
      });
      ASSERT_EQ(stepOk, reachable) << "round " << round << " step " << step;
      if (!stepOk) {
        if (saved.empty()) break;
        s.m()->popState();
        ASSERT_EQ(s.domains(), saved.back()) << "round " << round << " step " << step;
        saved.pop_back();
        continue;
      }
      ASSERT_EQ(s.domains(), expected) << "round " << round << " step " << step;
    }
  }
}

TEST(GACSchema, PredicateKeepsExactlyTheSupportedValues) { CheckAlongRandomPaths(Kind::Predicate, 3); }
TEST(GACSchema, AllowedTuplesKeepExactlyTheSupportedValues) { CheckAlongRandomPaths(Kind::Allowed, 4); }
TEST(GACSchema, AllowedTuplesInTheHoloFormToo) { CheckAlongRandomPaths(Kind::AllowedHolo, 5); }
TEST(GACSchema, ForbiddenTuplesThroughTheOpposite) { CheckAlongRandomPaths(Kind::Forbidden, 6); }

// A value no tuple holds leaves at once; an empty set fails.
TEST(GACSchema, CallerReducesToTheValuesOfTheSet) {
  Store s({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}});
  const Table table = {{1, 2}, {3, 2}, {3, 4}};
  ASSERT_TRUE(s.add(Build(Kind::Allowed, s.m(), s.vars, table, nullptr)));
  EXPECT_EQ(s.domains(), (std::vector<Domain>{{1, 3}, {2, 4}}));
  ASSERT_TRUE(s.run([&] { s.vars[1]->removeValue(2); }));
  EXPECT_EQ(s.domains(), (std::vector<Domain>{{3}, {4}}));
  Store e({{0, 1}, {0, 1}});
  EXPECT_FALSE(e.add(Build(Kind::Allowed, e.m(), e.vars, Table{}, nullptr)));
}

// A fixed variable whose value has no support fails the first propagation.
TEST(GACSchema, FixedVariableWithoutSupportFails) {
  const Table table = {{0, 1}, {1, 0}};
  Store s({{1}, {1}});
  TablePredicate predicate(&table, true);
  EXPECT_FALSE(s.add(Build(Kind::Predicate, s.m(), s.vars, table, &predicate)));
}

}  // namespace

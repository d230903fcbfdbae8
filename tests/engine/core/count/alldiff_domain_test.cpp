#include "engine/core/count/alldiff_domain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/globals/heap_arrays.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// The value-removing all-different that owns the domain-consistent one in
// the engine: bound values leave the other domains. It lives on the
// manager's allocation stack, which runs no destructor, so its variables
// are kept there too.
class RemoveBoundValues : public QacZTRConstraintI {
public:
  RemoveBoundValues(QacZTRManagerI* m, const std::vector<QacZTRIntVarI*>& xs)
      : QacZTRConstraintI(m), _xs(QacHeapArray<QacZTRIntVarI*>(m, static_cast<long>(xs.size()))), _n(static_cast<long>(xs.size())) {
    std::copy(xs.begin(), xs.end(), _xs);
  }
  void post() override {
    for (long i = 0; i < _n; ++i) _xs[i]->whenValue(this);
  }
  void propagate() override {
    for (long i = 0; i < _n; ++i) {
      if (!_xs[i]->isBound()) continue;
      for (long j = 0; j < _n; ++j)
        if (_xs[j] != _xs[i]) _xs[j]->removeValue(_xs[i]->getValue());
    }
  }
  QacZTRIntVarI** _xs;
  long _n;
};

QacZTRConstraintI* allDiff(Model& model, const std::vector<QacZTRIntVarI*>& xs) {
  model.manager->add(new (model.m()) RemoveBoundValues(model.m(), xs));
  return QacDiffDomainI(model.m(), xs.data(), static_cast<long>(xs.size()));
}

bool allDifferent(const std::vector<long>& a) { return std::set<long>(a.begin(), a.end()).size() == a.size(); }

TEST(AllDiffDomain, Examples) {
  struct Case {
    const char* name;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {"third keeps 3", {{1, 2}, {1, 2}, {1, 2, 3}}, {{1, 2}, {1, 2}, {3}}},
      {"no Hall set", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}},
      {"pigeons", {{1, 2}, {1, 2}, {1, 2}}, {}},
      {"two unbound", {{1, 2}, {1, 2}}, {{1, 2}, {1, 2}}},
      {"Hall interval", {{1, 2}, {1, 2}, {1, 2, 3, 4}, {1, 2, 3, 4}}, {{1, 2}, {1, 2}, {3, 4}, {3, 4}}},
      {"Hall set with a hole", {{1, 3}, {1, 3}, {1, 2, 3, 4}, {2, 3, 5}}, {{1, 3}, {1, 3}, {2, 4}, {2, 5}}},
      {"nested Hall sets", {{1, 2}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4, 5}, {3, 4, 5, 6}}, {{1, 2}, {1, 2}, {3}, {4, 5}, {4, 5, 6}}},
      {"wide domain", {{0, 40}, {0, 40}, {0, 20, 40, 60}}, {{0, 40}, {0, 40}, {20, 60}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> xs = model.vars(c.before);
    const bool ok = model.add(QacDiffDomainI(model.m(), xs.data(), static_cast<long>(xs.size())));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(xs)) << c.name;
  }
}

TEST(AllDiffDomain, TheSameVariableTwiceFailsAtPosting) {
  Model model;
  QacZTRIntVarI* x = model.var({1, 2, 3});
  QacZTRIntVarI* y = model.var({1, 2, 3});
  std::vector<QacZTRIntVarI*> xs{x, y, x};
  EXPECT_FALSE(model.add(QacDiffDomainI(model.m(), xs.data(), 3)));
}

TEST(AllDiffDomain, OpportunisticCheck) {
  struct Case {
    Domains domains;
    long answer;
  } cases[] = {
      {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}, 1},
      {{{1, 2}, {1, 2}, {1, 2, 3}}, 0},
      {{{1, 2}, {5, 6}}, 1},
      {{{4}, {1, 2}, {2, 3}, {1, 2, 3, 4}}, 0},
      {{{4}, {1, 2, 3}, {2, 3, 4}, {1, 2, 3, 4}}, 1},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> xs = model.vars(c.domains);
    QacZTRAllDiffDomainI d(model.m(), xs.data(), static_cast<long>(xs.size()), 3);
    EXPECT_EQ(c.answer, d.opportunisticCheck()) << ::testing::PrintToString(c.domains);
  }
}

// Domain consistency after each step of a search path, and back after a
// backtrack: the matching kept between propagations stays usable.
TEST(AllDiffDomain, StaysConsistentAlongAPathAndBack) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{1, 2, 3, 4}, {1, 2, 3, 4}, {2, 3, 4, 5}, {1, 4, 5}, {3, 4, 5}});
  ASSERT_TRUE(model.run([&] { model.manager->add(allDiff(model, xs)); }));
  const Domains root = domainsOf(xs);
  model.m()->pushState();
  ASSERT_TRUE(model.run([&] { xs[3]->setValue(1); }));
  EXPECT_EQ((Domains{{2, 3, 4}, {2, 3, 4}, {2, 3, 4, 5}, {1}, {3, 4, 5}}), domainsOf(xs));
  ASSERT_TRUE(model.run([&] { xs[4]->setValue(5); }));
  EXPECT_EQ((Domains{{2, 3, 4}, {2, 3, 4}, {2, 3, 4}, {1}, {5}}), domainsOf(xs));
  model.m()->popState();
  EXPECT_EQ(root, domainsOf(xs));
  model.m()->pushState();
  EXPECT_FALSE(model.run([&] {
    xs[0]->setValue(2);
    xs[1]->setValue(3);
    xs[2]->setValue(4);
    xs[3]->setValue(4);
  }));
  model.m()->popState();
  EXPECT_EQ(root, domainsOf(xs));
}

TEST(AllDiffDomain, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(20);
    for (int round = 0; round < 150; ++round) {
      const size_t n = 2 + rng() % 4;
      const Domains d = randomDomains(rng, n, static_cast<long>(n) + 1, 0.55);
      checkAgainstRelation(d, allDiff, allDifferent, All, "alldiff " + std::to_string(round));
    }
  });
}

}  // namespace

namespace {

// The first n variables take values; the last two are the counts of values 0
// and 1.
QacZTRConstraintI* distribute(Model& model, const std::vector<QacZTRIntVarI*>& all) {
  const long n = static_cast<long>(all.size()) - 2;
  auto* xs = QacHeapArray<QacZTRIntVarI*>(model.m(), n);
  auto* cards = QacHeapArray<QacZTRIntVarI*>(model.m(), 2);
  auto* values = QacHeapArray<long>(model.m(), 2);
  for (long i = 0; i < n; ++i) xs[i] = all[i];
  cards[0] = all[n];
  cards[1] = all[n + 1];
  values[1] = 1;
  return new (model.m()) QacZTRDistributeDomainI(model.m(), cards, values, 2, xs, n, 3);
}

bool distributes(const std::vector<long>& a) {
  const size_t n = a.size() - 2;
  return std::count(a.begin(), a.begin() + n, 0) == a[n] && std::count(a.begin(), a.begin() + n, 1) == a[n + 1];
}

TEST(DistributeDomain, Examples) {
  struct Case {
    const char* name;
    Domains before;  // variables, then the counts of 0 and 1
    Domains after;   // empty: fails
  } cases[] = {
      {"counts narrowed", {{0, 1}, {0, 1}, {1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}}, {{0, 1}, {0, 1}, {1, 2}, {0, 1, 2}, {0, 1, 2, 3}}},
      {"value no one can take", {{1, 2}, {1, 2}, {1, 2}, {0, 1, 2}}, {}},
      {"count fixed to 0", {{1, 2}, {1, 2}, {0, 1}, {0, 1, 2}}, {{1, 2}, {1, 2}, {0}, {0, 1, 2}}},
      {"every variable must take 1", {{0, 1}, {1, 2}, {0}, {2}}, {{1}, {1}, {0}, {2}}},
      {"uncounted value has room for all", {{2, 3}, {2, 3}, {2, 3}, {0}, {0, 1}}, {{2, 3}, {2, 3}, {2, 3}, {0}, {0}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> all = model.vars(c.before);
    const bool ok = model.add(distribute(model, all));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(all)) << c.name;
    EXPECT_FALSE(static_cast<QacZTRConstraintI*>(distribute(model, all))->isViolated());
  }
}

TEST(DistributeDomain, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(8);
    for (int round = 0; round < 150; ++round) {
      const size_t n = 1 + rng() % 4;
      Domains d = randomDomains(rng, n, 4, 0.6);
      for (int k = 0; k < 2; ++k) {
        const long lo = rng() % (n + 1), hi = lo + rng() % (n + 1 - lo);
        std::vector<long> interval;
        for (long v = lo; v <= hi; ++v) interval.push_back(v);
        d.push_back(interval);
      }
      checkAgainstRelation(d, distribute, distributes, All, "distribute " + std::to_string(round));
    }
  });
}

}  // namespace

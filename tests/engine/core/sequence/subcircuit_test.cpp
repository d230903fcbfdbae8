#include "engine/core/sequence/subcircuit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

QacZTRConstraintI* subCircuit(Model& model, const std::vector<QacZTRIntVarI*>& xs) {
  QacZTRIntVarArray next;
  next._ctor(model.m(), static_cast<long>(xs.size()));
  for (size_t i = 0; i < xs.size(); ++i) next[static_cast<long>(i)] = xs[i];
  return QacZTRSubCircuit(next);
}

// One cycle through the nodes that are not left out, or none at all.
bool isSubCircuit(const std::vector<long>& a) {
  const long n = static_cast<long>(a.size());
  std::vector<int> preds(n, 0);
  long first = -1, inCycle = 0;
  for (long i = 0; i < n; ++i) {
    if (a[i] < 0 || a[i] >= n) return false;
    if (a[i] == i) continue;
    if (++preds[a[i]] > 1) return false;
    if (first < 0) first = i;
    ++inCycle;
  }
  if (first < 0) return true;
  long length = 0, k = first;
  do {
    k = a[k];
    ++length;
  } while (k != first && length <= n);
  return k == first && length == inCycle;
}

TEST(SubCircuit, Examples) {
  struct Case {
    const char* name;
    Domains before;
    Domains after;  // empty: fails
  } cases[] = {
      {"nothing fixed", {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}},
      {"out of range", {{-1, 0, 1, 5}, {0, 1}}, {{0, 1}, {0, 1}}},
      {"a closed cycle leaves the others out", {{1}, {0}, {0, 1, 2, 3}, {1, 2, 3}}, {{1}, {0}, {2}, {3}}},
      {"a full circuit", {{1}, {2}, {0}}, {{1}, {2}, {0}}},
      {"two cycles", {{1}, {0}, {3}, {2}}, {}},
      {"two chains may not close", {{1}, {0, 1, 2, 3}, {3}, {0, 1, 2, 3}}, {{1}, {2}, {3}, {0}}},
      {"a chain may not close beside another", {{1}, {0, 1, 2, 3, 4}, {3}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
       {{1}, {2, 4}, {3}, {0, 4}, {0, 2, 4}}},
      {"all left out", {{0}, {1}, {2}}, {{0}, {1}, {2}}},
      {"no node", {}, {}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> xs = model.vars(c.before);
    const bool ok = model.add(subCircuit(model, xs));
    if (c.after.empty() && !c.before.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(xs)) << c.name;
  }
}

TEST(SubCircuit, ClosingThenBacktracking) {
  Model model;
  std::vector<QacZTRIntVarI*> xs = model.vars({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}});
  auto* ct = static_cast<QacZTRSubCircuitI*>(subCircuit(model, xs));
  ASSERT_TRUE(model.add(ct));
  model.m()->pushState();
  ASSERT_TRUE(model.run([&] {
    xs[0]->setValue(2);
    xs[2]->setValue(0);
  }));
  EXPECT_EQ(1, ct->_closed);
  EXPECT_EQ((Domains{{2}, {1}, {0}, {3}, {4}}), domainsOf(xs));
  model.m()->popState();
  EXPECT_EQ(0, ct->_closed);
  EXPECT_EQ(0, ct->_chainCount);
  model.m()->pushState();
  // Two chains 0-1 and 2-3: neither may close on itself; node 4 leaves
  // them room.
  ASSERT_TRUE(model.run([&] {
    xs[0]->setValue(1);
    xs[2]->setValue(3);
  }));
  EXPECT_EQ(2, ct->_chainCount);
  EXPECT_FALSE(xs[1]->isInDomain(0));
  EXPECT_FALSE(xs[3]->isInDomain(2));
  EXPECT_FALSE(model.run([&] { xs[1]->setValue(0); }));
  model.m()->popState();
}

TEST(SubCircuit, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    std::mt19937 rng(59109);
    for (int round = 0; round < 150; ++round) {
      const size_t n = 1 + rng() % 4;
      Domains d = randomDomains(rng, n, static_cast<long>(n) + 1, 0.6);
      const std::string label = "subcircuit " + std::to_string(round);
      Builder build = [](Model& model, const std::vector<QacZTRIntVarI*>& xs) { return subCircuit(model, xs); };
      checkAgainstRelation(d, build, isSubCircuit, 0, label);
      checkPathsSound(d, build, isSubCircuit, rng, 6, label);
      checkBacktrackingSound(d, build, isSubCircuit, rng, 4, label);
    }
  });
}

}  // namespace

#include "engine/core/globals/lex.h"

#include <gtest/gtest.h>

#include "engine/core/base/exception.h"
#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

// The first half of the variables is x, the second y.
QacZTRConstraintI* geLex(Model& model, const std::vector<QacZTRIntVarI*>& xy) {
  const long n = static_cast<long>(xy.size()) / 2;
  return QacGeLex(model.m(), xy.data(), xy.data() + n, n);
}

QacZTRConstraintI* strictlyBelow(Model& model, const std::vector<QacZTRIntVarI*>& xy) {
  const long n = static_cast<long>(xy.size()) / 2;
  return QacStrictLexicographic(model.m(), xy.data(), xy.data() + n, n);
}

bool geLexHolds(const std::vector<long>& a) {
  const size_t n = a.size() / 2;
  return !std::lexicographical_compare(a.begin(), a.begin() + n, a.begin() + n, a.end());
}

bool strictlyBelowHolds(const std::vector<long>& a) {
  const size_t n = a.size() / 2;
  return std::lexicographical_compare(a.begin(), a.begin() + n, a.begin() + n, a.end());
}

TEST(Lex, Examples) {
  struct Case {
    const char* name;
    Domains before;  // x then y
    Domains after;   // empty: fails
  } cases[] = {
      {"bound, smaller", {{1}, {2}, {1}, {3}}, {}},
      {"bound, equal", {{1}, {2}, {1}, {2}}, {{1}, {2}, {1}, {2}}},
      {"first position decides", {{0, 1, 2}, {0, 1, 2}, {1, 2}, {0, 1, 2}}, {{1, 2}, {0, 1, 2}, {1, 2}, {0, 1, 2}}},
      {"alpha meets beta", {{1, 2, 3}, {0}, {1, 2, 3}, {1}}, {{2, 3}, {0}, {1, 2}, {1}}},
      {"certainly greater", {{3}, {0}, {1, 2}, {5}}, {{3}, {0}, {1, 2}, {5}}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> xy = model.vars(c.before);
    const bool ok = model.add(geLex(model, xy));
    if (c.after.empty()) {
      EXPECT_FALSE(ok) << c.name;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_EQ(c.after, domainsOf(xy)) << c.name;
  }
}

TEST(Lex, StrictAndDegenerateForms) {
  {
    Model model;  // equal and bound: at least holds, strictly below fails
    std::vector<QacZTRIntVarI*> xy = model.vars({{1}, {2}, {1}, {2}});
    EXPECT_TRUE(model.add(geLex(model, xy)));
    EXPECT_FALSE(model.add(strictlyBelow(model, xy)));
  }
  {
    Model model;  // a variable paired with itself everywhere: nothing to keep
    std::vector<QacZTRIntVarI*> x = model.vars({{0, 1}, {0, 1}});
    auto* c = static_cast<QacZTRLexCtI*>(QacGeLex(model.m(), x.data(), x.data(), 2));
    ASSERT_TRUE(model.add(c));
    EXPECT_EQ(0, c->_size);
  }
  Model model;
  std::vector<QacZTRIntVarI*> x = model.vars({{0, 1}});
  try {
    QacGeLex(model.m(), x.data(), x.data(), 0);
    ADD_FAILURE() << "no error for empty arrays";
  } catch (const QacException& e) {
    EXPECT_EQ(5, e.getCode());
  }
}

// Once x is certainly greater at alpha, later events change nothing.
TEST(Lex, DecidedPositionsSwitchTheRestOff) {
  Model model;
  std::vector<QacZTRIntVarI*> xy = model.vars({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  ASSERT_TRUE(model.add(geLex(model, xy)));
  ASSERT_TRUE(model.run([&] {
    xy[0]->setValue(2);
    xy[2]->setValue(1);
  }));
  ASSERT_TRUE(model.run([&] {
    xy[1]->setValue(0);
    xy[3]->setValue(2);
  }));
  EXPECT_EQ((Domains{{2}, {0}, {1}, {2}}), domainsOf(xy));
}

// beta only looks back from a strictly smaller last position: a smaller
// position in the middle does not make the one before it strict.
TEST(Lex, BetaLooksBackFromTheEnd) {
  Model model;
  std::vector<QacZTRIntVarI*> xy = model.vars({{0, 1}, {0}, {1, 2, 3}, {0}, {2}, {1}});
  ASSERT_TRUE(model.add(geLex(model, xy)));
  EXPECT_EQ((std::vector<long>{0, 1}), valuesOf(xy[0]));
  EXPECT_FALSE(model.run([&] { xy[0]->setValue(0); }));
}

struct LexCase {
  const char* name;
  bool strict;
  bool intervals;
};

TEST(Lex, RandomInstancesAgreeWithTheRelation) {
  forBothVariableKinds([&] {
    const LexCase cases[] = {{"at least", false, true}, {"at least, holes", false, false}, {"strictly below", true, true}};
    std::mt19937 rng(9);
    for (const LexCase& c : cases)
      for (int round = 0; round < 40; ++round) {
        const size_t n = 1 + rng() % 3;
        Domains d;
        for (size_t i = 0; i < 2 * n; ++i) {
          if (c.intervals) {
            const long lo = rng() % 3, hi = lo + rng() % 3;
            std::vector<long> v;
            for (long k = lo; k <= hi; ++k) v.push_back(k);
            d.push_back(v);
          } else {
            d.push_back(randomDomains(rng, 1, 4, 0.5)[0]);
          }
        }
        const std::string label = std::string(c.name) + " " + std::to_string(round);
        const Builder build = c.strict ? Builder(strictlyBelow) : Builder(geLex);
        const Relation holds = c.strict ? Relation(strictlyBelowHolds) : Relation(geLexHolds);
        checkAgainstRelation(d, build, holds, 0, label);
        checkPathsSound(d, build, holds, rng, 6, label);
      }
  });
}

}  // namespace

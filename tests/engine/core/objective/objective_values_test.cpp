// Objective values: improving and degrading values, tolerance tests,
// dominance, legality and next values.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/manager/objective.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double FMax = QacObjective::FloatMax;
constexpr double IMax = QacObjective::IntLimit;

// An objective with fixed kinds of criteria; no engine behind it.
class Fixed : public QacObjective {
public:
  Fixed(Type type, Direction direction, std::initializer_list<bool> integer, double rel = 1e-4, double abs = 1e-9)
      : QacObjective(type, direction, static_cast<long>(integer.size()), std::data(integer), rel, abs) {}
  QacZTRManagerI* getManager() const override { return nullptr; }
  QacObjectiveValue getMax(QacAllocator*) const override { return getTop(); }
  QacZTRConstraintI* getUBCut(const QacObjectiveValue&) const override { return nullptr; }
  QacZTRConstraintI* getImprovingCut(const QacObjectiveValue&) const override { return nullptr; }
};

TEST(ObjectiveValues, ImprovingAndDegradingValues) {
  Fixed integral(QacObjective::Simple, QacObjective::Minimize, {true});
  EXPECT_EQ(integral.improvingValue(0, 10), 9);
  EXPECT_EQ(integral.degradingValue(0, 10), 11);
  Fixed exact(QacObjective::Simple, QacObjective::Minimize, {false}, 0, 0);
  EXPECT_EQ(exact.improvingValue(0, 1.0), std::nextafter(1.0, 0.0));
  EXPECT_EQ(exact.degradingValue(0, 2.5), 2.5);
  Fixed exactInt(QacObjective::Simple, QacObjective::Minimize, {true}, 0, 0);
  EXPECT_EQ(exactInt.improvingValue(0, 10), 9);
  EXPECT_EQ(exactInt.degradingValue(0, 10), 10);
  EXPECT_EQ(QacObjective::ImprovingValue(Inf, 1e-4, 1e-9, 0), FMax);
  EXPECT_EQ(QacObjective::ImprovingValue(-Inf, 1e-4, 1e-9, 0), -Inf);
  EXPECT_EQ(exact.degradingValue(0, Inf), Inf);
  EXPECT_EQ(exact.degradingValue(0, -Inf), -FMax);
  // Negative values move away from zero.
  EXPECT_LT(exact.improvingValue(0, -3.0), -3.0);
}

TEST(ObjectiveValues, TheCallersRoundingModeComesBack) {
  Fixed o(QacObjective::Simple, QacObjective::Minimize, {false});
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD}) {
    std::fesetround(mode);
    o.improvingValue(0, 7.0);
    o.degradingValue(0, 7.0);
    EXPECT_EQ(std::fegetround(), mode);
  }
  std::fesetround(FE_TONEAREST);
}

TEST(ObjectiveValues, ToleranceDominanceAndEquality) {
  Fixed o(QacObjective::Simple, QacObjective::Minimize, {true});
  const QacObjectiveValue ten(&o, {10}), nine(&o, {9}), tenAgain(&o, {10});
  EXPECT_TRUE(o.isBelowTolerance(ten, tenAgain));
  EXPECT_FALSE(o.isBelowTolerance(nine, ten));
  EXPECT_TRUE(o.weaklyDominates(nine, ten));
  EXPECT_FALSE(o.weaklyDominates(ten, tenAgain));
  EXPECT_EQ(o.getFirstCriterionAboveTolerance(nine, ten), 0);
  EXPECT_EQ(o.getFirstCriterionAboveTolerance(ten, tenAgain), -1);
  Fixed lex(QacObjective::StaticLex, QacObjective::Minimize, {true, true});
  const QacObjectiveValue a(&lex, {1, 9}), b(&lex, {1, 5}), c(&lex, {2, 0});
  EXPECT_TRUE(lex.weaklyDominates(b, a));
  EXPECT_TRUE(lex.weaklyDominates(a, c));
  EXPECT_FALSE(lex.isBelowTolerance(b, a));
  // Every differing criterion must pass its target, not only the first.
  EXPECT_FALSE(lex.isBelowTolerance(c, a));
  EXPECT_TRUE(lex.isBelowTolerance(QacObjectiveValue(&lex, {2, 9}), a));
  Fixed dynamic(QacObjective::DynamicLex, QacObjective::Minimize, {true});
  EXPECT_FALSE(dynamic.weaklyDominates(QacObjectiveValue(&dynamic, {1}), QacObjectiveValue(&dynamic, {2})));
  Fixed none(QacObjective::Simple, QacObjective::Minimize, {});
  EXPECT_TRUE(none.isNumericallyEqual(QacObjectiveValue(&none, 0L), QacObjectiveValue(&none, 0L)));
  EXPECT_TRUE(none.valuesLegal(QacObjectiveValue(&none, 0L), 0));
}

TEST(ObjectiveValues, MinAndMaxOfEqualValuesGiveTheSecond) {
  Fixed o(QacObjective::Simple, QacObjective::Minimize, {false});
  Fixed twin(QacObjective::Simple, QacObjective::Minimize, {false});
  const QacObjectiveValue a(&o, {3}), b(&twin, {3}), c(&o, {1});
  EXPECT_EQ(QacZTRMin(a, c)[0], 1);
  EXPECT_EQ(QacZTRMax(a, c)[0], 3);
  EXPECT_EQ(QacZTRMax(c, a)[0], 3);
  // Equal values: the second, told apart by its objective.
  EXPECT_EQ(QacZTRMin(a, b).getObjective(), &twin);
  EXPECT_EQ(QacZTRMax(a, b).getObjective(), &twin);
}

TEST(ObjectiveValues, Legality) {
  Fixed o(QacObjective::Simple, QacObjective::Minimize, {true});
  EXPECT_FALSE(o.valuesLegal(QacObjectiveValue(&o, {std::nan("")}), 1));
  EXPECT_FALSE(o.valuesLegal(QacObjectiveValue(&o, {Inf}), 0));
  EXPECT_TRUE(o.valuesLegal(QacObjectiveValue(&o, {Inf}), 1));
  EXPECT_FALSE(o.valuesLegal(QacObjectiveValue(&o, {2.5}), 0));
  EXPECT_TRUE(o.valuesLegal(QacObjectiveValue(&o, {1e20}), 0));
}

TEST(ObjectiveValues, NextValuesCarryToEarlierCriteria) {
  Fixed lex(QacObjective::StaticLex, QacObjective::Minimize, {true, true});
  const QacObjectiveValue lo(&lex, {0, 0}), hi(&lex, {5, 3});
  QacObjectiveValue up = lex.getNextHigher(QacObjectiveValue(&lex, {1, 3}), lo, hi);
  EXPECT_EQ(up[0], 2);
  EXPECT_EQ(up[1], 0);
  QacObjectiveValue down = lex.getNextLower(QacObjectiveValue(&lex, {1, -IMax}), lo, hi);
  EXPECT_EQ(down[0], 0);
  EXPECT_EQ(down[1], IMax);
  Fixed single(QacObjective::Simple, QacObjective::Minimize, {true});
  const QacObjectiveValue slo(&single, {2}), shi(&single, {7});
  EXPECT_EQ(single.getNextHigher(QacObjectiveValue(&single, {7}), slo, shi)[0], 2);
  Fixed dynamic(QacObjective::DynamicLex, QacObjective::Minimize, {true});
  EXPECT_TRUE(dynamic.getNextHigher(QacObjectiveValue(&dynamic, {1}), slo, shi).isEmpty());
}

TEST(ObjectiveValues, UserViewAndDisplay) {
  Fixed o(QacObjective::Simple, QacObjective::Maximize, {true, false});
  QacObjectiveValue v(&o, {-7, 2.5});
  double user[2];
  v.exportUserView(user);
  EXPECT_EQ(user[0], 7);
  EXPECT_EQ(user[1], -2.5);
  std::ostringstream out;
  out << v;
  EXPECT_EQ(out.str(), "[-7, 2.5]");
  std::ostringstream kind;
  o.displayType(kind);
  EXPECT_EQ(kind.str(), "Simple");
  EXPECT_EQ(o.getTop()[1], Inf);
  EXPECT_EQ(o.getBottom()[0], -Inf);
}

}  // namespace

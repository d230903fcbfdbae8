// The manager handle, and the or-stack's debugging views.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/manager_handle.h"
#include "engine/core/manager/search.h"
#include "manager_test_support.h"

namespace {

using kal_test::goal;

TEST(ManagerHandleTest, AStandaloneManagerWorksThroughItsHandle) {
  QacZTRManager handle(1);
  ASSERT_NE(handle.getImpl(), nullptr);
  EXPECT_TRUE(handle.isInEditMode());
  EXPECT_TRUE(handle.solve(QacOr(QacGoalFailAux(handle.getImpl()), QacGoalTrueAux(handle.getImpl())), 0));
  EXPECT_EQ(handle.getNumberOfFails(), 1);
  EXPECT_EQ(handle.getNumberOfChoicePoints(), 1);
  handle.setFloatDisplay(7);
  EXPECT_EQ(handle.getFloatDisplay(), 1);
  handle.setDefaultPrecision(0);
  EXPECT_EQ(handle.getDefaultPrecision(), 2e-11);
  std::ostringstream out;
  handle.setOut(&out);
  EXPECT_EQ(&handle.getStream(), &out);
  handle.end();
  EXPECT_EQ(handle.getImpl(), nullptr);
  EXPECT_EQ(QacZTRManager(0).getImpl(), nullptr);
}

TEST(ManagerHandleDeathTest, AnEmptyHandleIsAFatalMisuse) {
  QacZTRManager empty;
  EXPECT_DEATH(empty.getNumberOfFails(), "empty manager : QacManager::getNumberOfFails");
}

TEST(OrStackViewTest, PrintShowsOneMarkPerRecord) {
  QacZTRManagerI m(1, nullptr);
  std::ostringstream out;
  m.setOut(&out);
  QacZTRGoalI* print = goal(&m, [&]() -> QacZTRGoalI* {
    m.addReversibleAction(QacGoalTrueAux(&m));
    QacPrintOrStack(m._orStack);
    return nullptr;
  });
  EXPECT_TRUE(m.solve(QacAnd(QacOr(QacGoalTrueAux(&m), QacGoalTrueAux(&m)), print), 1));
  // Sentinel, choice point, restore record; then the and-stack index.
  EXPECT_EQ(out.str().substr(0, 11), "|s|g|r|====");
}

TEST(OrStackViewTest, VisitTurnsLabelledChoicePointsIntoFailures) {
  QacZTRManagerI m(1, nullptr);
  static const long mark = 0;
  int outerRight = 0, innerRight = 0;
  QacZTRGoalI* outer = goal(&m, [&]() -> QacZTRGoalI* {
    ++outerRight;
    return nullptr;
  });
  QacZTRGoalI* inner = goal(&m, [&]() -> QacZTRGoalI* {
    ++innerRight;
    return nullptr;
  });
  QacZTRGoalI* visit = goal(&m, [&]() -> QacZTRGoalI* {
    QacVisitOrStack(&m, &mark, 1);
    m.fail();
  });
  // The labelled choice point, and those below it, fail when backtracked
  // into; the unlabelled one above it keeps its alternative.
  EXPECT_FALSE(m.solve(QacAnd(QacOr(QacGoalTrueAux(&m), outer, &mark), QacOr(QacGoalTrueAux(&m), inner), visit), 0));
  EXPECT_EQ(outerRight, 0);
  EXPECT_EQ(innerRight, 1);
}

}  // namespace

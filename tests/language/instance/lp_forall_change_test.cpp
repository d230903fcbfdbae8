// Changes of forall instances edit their rows in place: bounds one by one or
// for many instances at once, and coefficients that make, change and drop
// columns.
#include <gtest/gtest.h>

#include <vector>

#include "instance_fixture.h"
#include "mip/extraction/manager.h"
#include "modelling/constraints/forall.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"

using instancetest::Instance;

namespace {

struct Rows {
  std::vector<char> sense;
  std::vector<double> rhs, rng;
};

Rows rows(QorVoraxI* solver) {
  solver->flush(1);
  Rows r;
  int m = solver->getVoraxNrows();
  r.sense.resize(m);
  r.rhs.resize(m);
  r.rng.resize(m);
  if (m > 0) {
    VRXLgetsense(solver->getVoraxEnv(), solver->getVoraxLP(), r.sense.data(), 0, m - 1);
    VRXLgetrhs(solver->getVoraxEnv(), solver->getVoraxLP(), r.rhs.data(), 0, m - 1);
    VRXLgetrngval(solver->getVoraxEnv(), solver->getVoraxLP(), r.rng.data(), 0, m - 1);
  }
  return r;
}

double coef(QorVoraxI* solver, int row, int col) {
  double v = 0;
  EXPECT_EQ(VRXLgetcoef(solver->getVoraxEnv(), solver->getVoraxLP(), row, col, &v), 0);
  return v;
}

struct Forall {
  QorForAllI* forall = nullptr;
  std::vector<QorForAllRangeI*> ranges;
};

Forall forallOf(Instance& t) {
  Forall f;
  for (QorModelI::Iterator it(t.instance->getModel()); it.ok(); ++it)
    if (auto* x = dynamic_cast<QorForAllI*>(*it)) f.forall = x;
  QorLPExtractorManager* m = t.solver->getExtractorManager();
  if (f.forall)
    for (long i = 0; i < m->getConNadded(f.forall->getId()); ++i)
      f.ranges.push_back(static_cast<QorForAllRangeI*>(m->getConAdded(f.forall->getId(), i)));
  return f;
}

const char* const kModel =
    "range R = 1..3;\n"
    "dvar float+ x[R];\n"
    "minimize sum(i in R) x[i];\n"
    "subject to { forall(i in R) x[i] <= 10 * i; }\n";

TEST(LpForallChange, BoundsOfOneInstance) {
  Instance t(kModel);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  Forall f = forallOf(t);
  ASSERT_EQ(f.ranges.size(), 3u);
  f.ranges[1]->setUb(25);
  f.ranges[0]->setLb(2);  // the upper side 10 stays
  QorSetForAllRangeBounds both(f.ranges[2], 4, 4);
  f.ranges[2]->notify(both);
  Rows r = rows(t.solver);
  ASSERT_EQ(r.sense.size(), 3u);
  EXPECT_EQ(r.sense[1], 'L');
  EXPECT_DOUBLE_EQ(r.rhs[1], 25);
  EXPECT_EQ(r.sense[0], 'R');
  EXPECT_DOUBLE_EQ(r.rhs[0], 2);
  EXPECT_DOUBLE_EQ(r.rng[0], 8);
  EXPECT_EQ(r.sense[2], 'E');
  EXPECT_DOUBLE_EQ(r.rhs[2], 4);
  // Then the lower side alone again, keeping the new upper one.
  f.ranges[1]->setLb(5);
  r = rows(t.solver);
  EXPECT_EQ(r.sense[1], 'R');
  EXPECT_DOUBLE_EQ(r.rhs[1], 5);
  EXPECT_DOUBLE_EQ(r.rng[1], 20);
}

TEST(LpForallChange, BoundsOfManyInstancesTakeTheirOwnPositions) {
  Instance t(kModel);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  Forall f = forallOf(t);
  ASSERT_EQ(f.ranges.size(), 3u);
  QorEnv env(&t.env);
  QorExtractableArray all(env, 0);
  for (QorForAllRangeI* r : f.ranges) all.add(r);
  QorNumArray ubs(env, 0);
  for (double v : {7.0, 8.0, 9.0}) ubs.add(v);
  QorKalSetForAllRangeArrayUBs(env, all, ubs);
  EXPECT_EQ(rows(t.solver).rhs, (std::vector<double>{7, 8, 9}));

  // A range without a row (never extracted) is skipped; the others keep their positions.
  QorForAllRange loose(env, f.forall, 7);
  QorExtractableArray mixed(env, 0);
  mixed.add(f.ranges[2]);
  mixed.add(loose.getImpl());
  mixed.add(f.ranges[0]);
  QorNumArray lbs(env, 0), ubs2(env, 0);
  for (double v : {1.0, 2.0, 3.0}) lbs.add(v);
  for (double v : {11.0, 12.0, 13.0}) ubs2.add(v);
  QorKalSetForAllRangeArrayBounds(env, mixed, lbs, ubs2);
  Rows r = rows(t.solver);
  EXPECT_DOUBLE_EQ(r.rhs[2], 1);
  EXPECT_DOUBLE_EQ(r.rng[2], 10);
  EXPECT_DOUBLE_EQ(r.rhs[0], 3);
  EXPECT_DOUBLE_EQ(r.rng[0], 10);
  EXPECT_DOUBLE_EQ(r.rhs[1], 8);  // untouched
  QorKalSetForAllRangeArrayLBs(env, mixed, lbs);
  EXPECT_DOUBLE_EQ(rows(t.solver).rhs[0], 3);
  loose.end();
  all.end();
  mixed.end();
  ubs.end();
  lbs.end();
  ubs2.end();
}

TEST(LpForallChange, CoefficientsMakeChangeAndDropColumns) {
  Instance t(kModel);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  Forall f = forallOf(t);
  ASSERT_EQ(f.ranges.size(), 3u);
  t.solver->flush(1);
  const int cols = t.solver->getVoraxNcols();
  // A variable outside the model gets its column with the first coefficient.
  QorNumVarI* y = new (&t.env) QorNumVarI(&t.env, 0.0, 5.0, QORFLOAT, "y");
  QorSetForAllRangeLinearCoef add(f.ranges[1], y, 3);
  f.ranges[1]->notify(add);
  t.solver->flush(1);
  ASSERT_EQ(t.solver->getVoraxNcols(), cols + 1);
  EXPECT_DOUBLE_EQ(coef(t.solver, 1, cols), 3);
  // Changed in place.
  QorSetForAllRangeLinearCoef change(f.ranges[1], y, -2);
  f.ranges[1]->notify(change);
  EXPECT_DOUBLE_EQ(coef(t.solver, 1, cols), -2);
  // Through the many-coefficient notice: y dropped from row 1 is its last
  // use, so its column goes; x's coefficient stays.
  QorEnv env(&t.env);
  QorExtractableArray vars(env, 0);
  QorNumArray values(env, 0);
  t.solver->flush(1);
  int xcol = -1;
  for (int j = 0; j < cols; ++j)
    if (coef(t.solver, 1, j) != 0) xcol = j;
  ASSERT_GE(xcol, 0);
  vars.add(y);
  values.add(0.0);
  QorSetForAllRangeLinearCoefs many(f.ranges[1], vars.getImpl(), values.getImpl());
  f.ranges[1]->notify(many);
  t.solver->flush(1);
  EXPECT_EQ(t.solver->getVoraxNcols(), cols);
  EXPECT_DOUBLE_EQ(coef(t.solver, 1, xcol), 1);
  // Dropping a coefficient that is not there changes nothing.
  QorSetForAllRangeLinearCoef none(f.ranges[0], y, 0);
  f.ranges[0]->notify(none);
  t.solver->flush(1);
  EXPECT_EQ(t.solver->getVoraxNcols(), cols);
  values.end();
  vars.end();
  y->end();
}

}  // namespace

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/messages.h"
#include "fixture.h"

namespace {

class LaObjectives : public LaModelTest {
 protected:
  QacLaObjective* lex(long kind, long n) {
    std::vector<QacLaObject*> xs;
    for (long i = 0; i < n; ++i) xs.push_back(intVar(0, 9));
    return model.createObjective(1, kind, model.createIntExprArray(n, xs.data()));
  }
  void set(QacLaObjectiveValue& v, std::vector<double> values) {
    for (std::size_t i = 0; i < values.size(); ++i) v.setValue(long(i), values[i]);
  }
};

TEST_F(LaObjectives, BuildersAndSubtypes) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaObjective* o = model.createObjective(1, x);
  EXPECT_EQ(o->getSubtype(), 1u);
  EXPECT_TRUE(o->isPersistent());
  EXPECT_EQ(o->getFlavor(), QacLaFlavor::Objective);
  EXPECT_EQ(model.createObjective(0, x)->getSubtype(), 0u);
  QacLaObject* one[] = {x};
  QacLaObjective* fromArray = model.createObjectiveFromCatalog(1, model.createIntExprArray(1, one));
  ASSERT_NE(fromArray, nullptr);
  EXPECT_EQ(fromArray->getChild(0), x);
  QacLaObject* two[] = {x, intVar(0, 9)};
  EXPECT_EQ(model.createObjectiveFromCatalog(1, model.createIntExprArray(2, two)), nullptr);
  EXPECT_EQ(model.getMessages().back().text, "Simple objective must have exactly 1 criterion.");
  EXPECT_EQ(model.createObjectiveFromCatalog(3, x), nullptr);
  EXPECT_EQ(model.getMessages().back().text, "Multi objective must have at least 2 criteria.");
  QacLaObjective* multi = model.createObjectiveFromCatalog(4, model.createIntExprArray(2, two));
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->getKind(), 2);
  std::ostringstream out;
  multi->displayType(out);
  o->displayType(out);
  EXPECT_EQ(out.str(), "DynamicLexSimple");
  model.setSharing(true);
  QacLaObjective* shared = model.createObjective(1, x);
  EXPECT_EQ(model.createObjective(1, x), shared);
  EXPECT_NE(model.createObjective(0, x), shared);
}

TEST_F(LaObjectives, ComparisonsByKind) {
  QacLaObjective* stat = lex(1, 2);
  QacLaObjectiveValue a(stat, model.getAllocator()), b(stat, model.getAllocator());
  set(a, {1, 5});
  set(b, {1, 7});
  EXPECT_TRUE(a.isLessThan(b));
  EXPECT_TRUE(b.isMoreThan(a));
  set(a, {2, 0});
  set(b, {1, 9});
  EXPECT_TRUE(a.isMoreThan(b));
  set(b, {2, 0});
  EXPECT_TRUE(a.isIncomparable(b));
  EXPECT_FALSE(a.isLessThan(b));
  QacLaObjective* dyn = lex(2, 2);
  QacLaObjectiveValue c(dyn, model.getAllocator()), d(dyn, model.getAllocator());
  set(c, {0, 0});
  set(d, {5, 5});
  EXPECT_FALSE(c.isLessThan(d));
  EXPECT_TRUE(c.isIncomparable(d));
  QacLaObjective* simple = model.createObjective(1, intVar(0, 9));
  QacLaObjectiveValue s(simple, model.getAllocator()), top(simple, model.getAllocator());
  top.setTop();
  EXPECT_EQ(top.getValue(0), INFINITY);
  set(s, {1e300});
  EXPECT_TRUE(s.isLessThan(top));
}

TEST_F(LaObjectives, ArithmeticAndDisplay) {
  QacLaObjective* three = lex(1, 3);
  QacLaObjectiveValue zero(three, model.getAllocator());
  std::ostringstream out;
  out << zero;
  EXPECT_EQ(out.str(), "[0, 0, 0]");
  QacLaObjective* two = lex(1, 2);
  QacLaObjectiveValue a(two, model.getAllocator()), b(two, model.getAllocator());
  set(a, {1, 2});
  set(b, {10, 20});
  QacLaObjectiveValue sum = a.addCriteria(b);
  EXPECT_EQ(sum.getValue(0), 11);
  EXPECT_EQ(sum.getValue(1), 22);
  EXPECT_EQ(a.getValue(0), 1);
  EXPECT_EQ(a.subtractCriteria(b).getValue(1), -18);
  EXPECT_EQ(a.multiplyCriteria(3).getValue(1), 6);
  EXPECT_EQ(b.raiseCriteriaToPower(2).getValue(0), 100);
  QacLaObjectiveValue copy(a, model.getAllocator());
  EXPECT_TRUE(copy.isNumericallyEqual(a));
}

TEST_F(LaObjectives, BelowTolerance) {
  QacLaObjective* simple = model.createObjective(1, intVar(0, 100));
  QacLaObjectiveValue oldV(simple, model.getAllocator()), newV(simple, model.getAllocator());
  oldV.setValue(0, 10);
  newV.setValue(0, 9.5);  // an integer criterion needs at least 9
  EXPECT_TRUE(simple->isBelowTolerance(newV, oldV, 0, 0.5));
  newV.setValue(0, 9);
  EXPECT_FALSE(simple->isBelowTolerance(newV, oldV, 0, 0.5));
  QacLaObjective* dyn = lex(2, 2);
  QacLaObjectiveValue d1(dyn, model.getAllocator()), d2(dyn, model.getAllocator());
  EXPECT_FALSE(dyn->isBelowTolerance(d1, d2, 0, 0));
}

TEST_F(LaModelTest, DumpLines) {
  QacLaConstant* three = model.createConstant(3);
  model.add(three);
  for (int i = 0; i < 3; ++i) model.createTrue();
  QacLaObject* user = model.createAbs(three);
  std::ostringstream out;
  model.dump(out, three);
  EXPECT_EQ(out.str(), "A 0 : Constant\n   Value = 3\n\t1 parents: " + std::to_string(user->getId()) +
                           " \n\t0 childs: \n");
  std::ostringstream out2;
  model.dump(out2, user);
  EXPECT_EQ(out2.str(), "  4 : Abs\n\t0 parents\n\t1 childs: 0 \n");
  QacZTRExtArray<long> values;
  std::ostringstream out3;
  out3 << values;
  for (long v : {1, 2, 3}) values.add(v);
  out3 << values;
  EXPECT_EQ(out3.str(), "[  ][ 1, 2, 3 ]");
}

}  // namespace

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/column.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"

namespace {

struct SubVisitor : QorChangeVisitor {
  std::vector<std::pair<QorExtractableI*, QorExtractableI*>> seen;
  void addSubExtractable(QorExtractableI* parent, QorExtractableI* child) override { seen.emplace_back(parent, child); }
};

class Columns : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  std::string shown(const QorExtractableI* x) {
    std::ostringstream os;
    x->display(os);
    return os.str();
  }
  QorEnv env;
};

TEST_F(Columns, ElementsOfOneChainEndUpReversed) {
  QorObjective obj(env, 0.0, QorObjective::Maximize);
  QorAddValueToObj a(obj.getImpl(), 1), b(obj.getImpl(), 2), c(obj.getImpl(), 3);
  a.setNext(&b);
  b.setNext(&c);
  QorNumColumn col(env);
  col += a;
  std::vector<double> order;
  for (QorAddExtractable* e = col.getImpl()->getColumn()->getVars(); e; e = e->getNext())
    order.push_back(static_cast<QorAddValueToObj*>(e)->getValue());
  EXPECT_EQ(order, (std::vector<double>{3, 2, 1}));
  // The caller's elements stay as they were.
  EXPECT_EQ(a.getNext(), &b);
  col.end();
}

TEST_F(Columns, ZeroRangeCoefficientIsSkippedAndNotReported) {
  QorObjective obj(env, 0.0, QorObjective::Minimize);
  QorRange used(env, 0.0, 10.0), skipped(env, 0.0, 10.0);
  QorNumColumn col(QorAddValueToObj(obj.getImpl(), 5.0));
  col += QorAddValueToRange(skipped.getImpl(), 0.0);
  col += QorAddValueToRange(used.getImpl(), 2.0);
  QorNumVar v = QorNumVarFromColumn(col, 0, 7, QORINT, "v");
  EXPECT_EQ(v.getImpl()->getType(), QORINT);
  EXPECT_NE(shown(obj.getImpl()).find("v"), std::string::npos);
  EXPECT_NE(shown(used.getImpl()).find("v"), std::string::npos);
  EXPECT_EQ(shown(skipped.getImpl()).find("v"), std::string::npos);
  SubVisitor visitor;
  col.getImpl()->getColumn()->visitChange(env.getImpl(), nullptr, &visitor);
  ASSERT_EQ(visitor.seen.size(), 1u);
  EXPECT_EQ(visitor.seen[0].first, used.getImpl());
  EXPECT_EQ(visitor.seen[0].second, v.getImpl());
  col.end();
}

TEST_F(Columns, AVariableFromAnElementAlone) {
  QorRange r(env, 0.0, 10.0);
  QorNumVar v = QorNumVarFromColumn(QorAddValueToRange(r.getImpl(), 4.0), 0, 1, QORFLOAT, "w");
  EXPECT_NE(shown(r.getImpl()).find("w"), std::string::npos);
}

TEST_F(Columns, EmptyHandlesAndEmptyColumns) {
  QorNumColumn none;
  QorRange r(env, 0.0, 1.0);
  try {
    none += QorAddValueToRange(r.getImpl(), 1.0);
    FAIL() << "no error";
  } catch (const QorEmptyHandleException& e) {
    EXPECT_STREQ(e.getMessage(), "Using empty QorNumColumn handle.");
  }
  EXPECT_THROW(QorNumVarFromColumn(none, 0, 1), QorEmptyHandleException);
  QorNumColumn empty(env);
  QorNumVar v = QorNumVarFromColumn(empty, 0, 1);
  EXPECT_NE(v.getImpl(), nullptr);
  EXPECT_EQ(empty.getImpl()->getColumn()->what(), nullptr);
  empty.end();
  EXPECT_EQ(empty.getImpl(), nullptr);
}

TEST_F(Columns, ACopySharesTheChainsAndDestroysNone) {
  QorObjective obj(env, 0.0, QorObjective::Minimize);
  QorRange r(env, 0.0, 10.0);
  QorNumColumn col(QorAddValueToObj(obj.getImpl(), 1.0));
  col += QorAddValueToRange(r.getImpl(), 1.0);
  QorAddNumColumn* original = col.getImpl()->getColumn();
  auto* copy = static_cast<QorAddNumColumn*>(original->getCopy(env.getImpl()));
  EXPECT_EQ(copy->getVars(), original->getVars());
  EXPECT_EQ(copy->getRanges(), original->getRanges());
  EXPECT_EQ(copy->getNext(), nullptr);
  EXPECT_EQ(copy->getObj(), nullptr);
  QorNumColumn other(env);
  other += col;  // copies, not shares
  EXPECT_NE(other.getImpl()->getColumn()->getVars(), original->getVars());
  QorNumVar v = QorNumVarFromColumn(other, 0, 1, QORFLOAT, "c");
  EXPECT_NE(shown(r.getImpl()).find("c"), std::string::npos);
  copy->destroy(env.getImpl());
  other.end();
  col.end();
}

}  // namespace

// The extractor and changer tables: growth, exact-class lookup and the
// classes the common registration fills in.
#include <gtest/gtest.h>

#include "language/evaluator/extract_common.h"
#include "language/tuples/comprehension.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/logical.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "language/tuples/set_exprs.h"
#include "modelling/objects/model.h"
#include "modelling/env/env.h"

namespace {

class StubExtractor : public QorModelEvaluatorInnerExtractor {
 public:
  QorEvalExprI* extract(QorAdvModelEvaluatorI*, const QorExtractableI*) const override { return nullptr; }
};

class RegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnv env;
};

TEST_F(RegistryTest, TableGrowsToPowersOfTwoAndFillsWithNull) {
  StubExtractor stub;
  struct Case {
    long index;
    long capacity;
    long size;
  };
  for (Case c : {Case{5, 8, 6}, Case{0, 1, 1}, Case{8, 16, 9}, Case{1, 2, 2}}) {
    QorEvalExtractorTable table(env.getImpl());
    QorEvalRegister(table, c.index, &stub);
    EXPECT_EQ(table.capacity, c.capacity) << c.index;
    EXPECT_EQ(table.size, c.size) << c.index;
    for (long i = 0; i < c.index; ++i) EXPECT_EQ(table.data[i], nullptr);
    EXPECT_EQ(table.data[c.index], &stub);
    QorEvalTableReset(table);
    EXPECT_EQ(table.capacity, 0);
    EXPECT_EQ(table.size, 0);
    EXPECT_EQ(table.data, nullptr);
  }
}

TEST_F(RegistryTest, RegisteringBelowSizeKeepsTheStorage) {
  StubExtractor a, b;
  QorEvalExtractorTable table(env.getImpl());
  QorEvalRegister(table, 6, &a);
  auto* storage = table.data;
  QorEvalRegister(table, 2, &b);
  EXPECT_EQ(table.data, storage);
  EXPECT_EQ(table.size, 7);
  EXPECT_EQ(table.data[2], &b);
  QorEvalRegister(table, 2, &a);  // overwritten without a check
  EXPECT_EQ(table.data[2], &a);
  QorEvalTableReset(table);
}

TEST_F(RegistryTest, CommonRegistrationCoversTheMainRoadClassesByExactClass) {
  QorEvalExtractorTable table(env.getImpl());
  QorModelEvaluatorCommonExtractor::RegisterInto(table);
  QorIntVar x(env, 0, 10, "x");
  QorNumVar y(env, 0, 1, QORFLOAT, "y");
  QorIntIndex i(env, "i");
  auto* sum = static_cast<QorIntLinTermI*>((2 * x + 1).getImpl());
  auto* le = new (env.getImpl()) QorNumLeI(env.getImpl(), y.getImpl(), x.getImpl());
  QorModel model(env);
  const QorExtractableI* objects[] = {x.getImpl(), y.getImpl(), i.getImpl(), sum, le, model.getImpl()};
  for (const QorExtractableI* o : objects)
    EXPECT_NE(QorEvalFindExtractor(table, o), nullptr) << o->getRttiTypeName();
  // A change notice or a class registered nowhere has no extractor.
  QorAnd conj(env);
  QorEvalExtractorTable empty(env.getImpl());
  EXPECT_EQ(QorEvalFindExtractor(empty, x.getImpl()), nullptr);
  EXPECT_NE(QorEvalFindExtractor(table, conj.getImpl()), nullptr);
  QorEvalTableFreeHandlers(table);
  EXPECT_EQ(table.size, 0);
}

TEST_F(RegistryTest, LookupNeverFallsBackToABaseClass) {
  // QorIntRangeAsIntSetExprI derives from QorIntRangeExprI; both are
  // registered, each with its own handler.
  QorEvalExtractorTable table(env.getImpl());
  QorModelEvaluatorCommonExtractor::RegisterInto(table);
  EXPECT_NE(table.data[QorIntRangeExprI::GetTypeIndex()], table.data[QorIntRangeAsIntSetExprI::GetTypeIndex()]);
  // A base class without a registration of its own has no handler.
  long base = QorBinaryNumConstraintI::GetTypeIndex();
  EXPECT_TRUE(base >= table.size || table.data[base] == nullptr);
  QorEvalTableFreeHandlers(table);
}

TEST_F(RegistryTest, ChangerRegistrationCoversTheModelEdits) {
  QorEvalChangerTable table(env.getImpl());
  QorModelEvaluatorCommonChanger::RegisterInto(table);
  for (long index : {QorAddToModel::GetTypeIndex(), QorAddOneToModel::GetTypeIndex(),
                     QorRemoveFromModel::GetTypeIndex(), QorAddToAnd::GetTypeIndex(),
                     QorRemoveFromOr::GetTypeIndex(), QorSetNumVarBounds::GetTypeIndex(),
                     QorSetNameChange::GetTypeIndex()})
    EXPECT_NE(table.data[index], nullptr) << index;
  QorEvalTableFreeHandlers(table);
}

}  // namespace

#include "language/tuples/tuple_expr.h"

#include <gtest/gtest.h>

#include <sstream>

#include "modelling/env/algorithm.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/any_expr.h"

namespace {

TEST(TupleExprTest, ConstantTupleShowsItsRowAndClones) {
  QorEnv env;
  // Ended after the tuple below, whose destructor still reads it.
  struct EndAtExit {
    QorEnv& env;
    ~EndAtExit() { env.end(); }
  } endAtExit{env};
  QorEnvI* e = env.getImpl();
  auto* schema = new (e) QorTupleSchemaI(e, "T");
  schema->addIntColumn("a");
  schema->addSymbolColumn("b");
  auto* set = new (e) QorTupleSetI(e, schema);
  QorTupleCellArray c(e->getMemoryManager(), 2);
  for (long i = 0; i < 4; ++i) {
    c.setIntValue(0, i);
    c.setSymbolValue(1, e->makeSymbol("x"));
    set->commit(c);
  }
  c.end();
  QorTupleI row(e, set, 3, 0);
  auto* k = new (e) QorTupleConstI(e, &row);
  EXPECT_EQ(k->getSchema(), schema);
  EXPECT_EQ(set->getRegisteredTupleCount(), 0);  // the constant's own tuple is not registered
  std::ostringstream os;
  k->display(os);
  EXPECT_EQ(os.str(), "{int:3 any:x }\n");
  QorEnv other;
  auto* clone = static_cast<QorTupleConstI*>(k->makeClone(other.getImpl()));
  EXPECT_EQ(clone->getTuple()->getCollection(), set);
  EXPECT_EQ(clone->getTuple()->getIndex(), 3);
  EXPECT_EQ(clone->getSchema(), schema);

  EXPECT_GT(QorTupleConstI::GetTypeIndex(), 0);
  // The object carries its class's own index, not its base's.
  EXPECT_EQ(k->getTypeIndex(), QorTupleConstI::GetTypeIndex());
  EXPECT_NE(QorTupleConstI::GetTypeIndex(), QorTupleExprI::GetTypeIndex());
  EXPECT_TRUE(k->isType(QorTupleExprI::GetTypeInfo()));
  EXPECT_TRUE(k->isType(QorSchemaExprI::GetTypeInfo()));
  EXPECT_FALSE(k->isTupleIndex());
  EXPECT_FALSE(k->isTuplePattern());
  EXPECT_THROW(k->extractToCP(QorAlgorithm()), QorAlgorithm::ExtractFailure);
  EXPECT_THROW(k->unextractFromCP(QorAlgorithm(), nullptr), QorAlgorithm::RemoveFailure);
  EXPECT_THROW(k->modifyCP(QorAlgorithm(), nullptr), QorAlgorithm::RemoveFailure);
  delete clone;
  delete k;
  delete set;
  delete schema;
  other.end();
}

}  // namespace

namespace {

TEST(TupleExprTest, ComparisonsMakeConstraints) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* schema = new (e) QorTupleSchemaI(e, "T");
  schema->addIntColumn("a");
  auto* set = new (e) QorTupleSetI(e, schema);
  QorTupleCellArray c(e->getMemoryManager(), 1);
  c.setIntValue(0, 1);
  set->commit(c);
  c.end();
  QorTupleI* row = new (e) QorTupleI(e, set, 0);
  QorTupleExprArg x(new (e) QorTupleConstI(e, row));
  QorTupleExprArg y(new (e) QorTupleConstI(e, row));
  QorConstraint eq = x == y;
  EXPECT_TRUE(eq.getImpl()->isType(QorAnyEqI::GetTypeInfo()));
  QorConstraint neq = x != QorTuple(row);
  EXPECT_TRUE(neq.getImpl()->isType(QorAnyNeqCstI::GetTypeInfo()));
  try {
    (void)(x == QorTuple());
    FAIL();
  } catch (const QorWrongUsage& w) {
    EXPECT_STREQ(w.getMessage(), "Using empty handle");
  }
  EXPECT_THROW((void)(QorTupleExprArg() != y), QorWrongUsage);
  env.end();
}

}  // namespace

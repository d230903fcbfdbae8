// Filling arrays by comprehension: every instantiation of the generators
// stores its item at its evaluated indexes; failures name the failing item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/map_helper.h"
#include "language/messages/location.h"
#include "language/tuples/comprehension.h"
#include "language/types/type.h"
#include "loader_fixture.h"
#include "modelling/collections/range.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

using loadertest::LoadedModel;

namespace {

class MapHelperFill : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m.load()) << m.handler().all(); }
  QorEnvI* env() { return m.loader().getFactory().getModelEnv(); }
  const QorKalKorvelFactory& factory() { return m.loader().getFactory(); }

  // An index over lo..hi and its generator.
  QorIntIndexI* index(long lo, long hi, QorGeneratorArray& generators) {
    auto* i = static_cast<QorIntIndexI*>(newIndex(factory(), QorKalType::INT));
    auto* range = new (factory().getDataEnv()) QorIntRangeI(factory().getDataEnv(), lo, hi);
    generators.add(getGenerator(factory(), range, i, nullptr));
    return i;
  }
  QorGeneratorArray generators() {
    auto* impl = new (env()) QorArrayI(env(), 0, sizeof(void*));
    return QorGeneratorArray(impl);
  }
  QorMapI* array(QorObjectBase::Type tag, long lo, long hi) {
    auto* range = new (factory().getDataEnv()) QorIntRangeI(factory().getDataEnv(), lo, hi);
    QorDiscreteDataCollectionArray sets(QorEnv(env()), 0);
    sets.add(QorDiscreteDataCollection(range));
    QorMapI* a = tag == QorObjectBase::Num ? QorNumMap(QorEnv(env()), sets).getImpl()
                                           : QorIntMap(QorEnv(env()), sets).getImpl();
    sets.end();
    a->setName("x");
    return a;
  }
  QorMapIndexArray indexes(std::initializer_list<QorKalObject> values) {
    QorMapIndexArray a(env(), 0);
    for (const QorKalObject& v : values) a.add(v);
    return a;
  }
  bool fill(QorMapI* a, const QorGeneratorArray& g, const QorMapIndexArray& idx, const QorKalObject& item) {
    return QorKalMapHelper::InitMapComprehension(m.loader(), QorKalLocationI::UNKNOWN, a, g, idx, item);
  }

  LoadedModel m{"subject to { }\n"};
};

TEST_F(MapHelperFill, ItemsOfEveryInstantiation) {
  QorGeneratorArray g = generators();
  QorIntIndexI* i = index(1, 3, g);
  QorMapI* a = array(QorObjectBase::Int, 1, 3);
  QorIntExprArg ie(i);
  QorKalObject item(QorIntExprArg(static_cast<QorIntExprI*>((ie * ie).getImpl())));
  ASSERT_TRUE(fill(a, g, indexes({QorKalObject(ie)}), item)) << m.handler().all();
  EXPECT_EQ(a->getAtAbsoluteIndex(0).getInt(), 1);
  EXPECT_EQ(a->getAtAbsoluteIndex(1).getInt(), 4);
  EXPECT_EQ(a->getAtAbsoluteIndex(2).getInt(), 9);
}

TEST_F(MapHelperFill, IntegerItemsOfAFloatArrayBecomeFloats) {
  QorGeneratorArray g = generators();
  QorIntIndexI* i = index(1, 2, g);
  QorMapI* a = array(QorObjectBase::Num, 1, 2);
  ASSERT_TRUE(fill(a, g, indexes({QorKalObject(QorIntExprArg(i))}), QorKalObject(7L))) << m.handler().all();
  EXPECT_EQ(a->getAtAbsoluteIndex(1).getType(), QorObjectBase::Num);
  EXPECT_EQ(a->getAtAbsoluteIndex(1).getNum(), 7.0);
}

TEST_F(MapHelperFill, IndexOutsideTheArrayNamesTheItem) {
  QorGeneratorArray g = generators();
  QorIntIndexI* i = index(2, 4, g);
  QorMapI* a = array(QorObjectBase::Int, 1, 3);
  EXPECT_FALSE(fill(a, g, indexes({QorKalObject(QorIntExprArg(i))}), QorKalObject(5L)));
  EXPECT_TRUE(m.handler().has("Index out of bound for array \"x\": 4.")) << m.handler().all();
  EXPECT_TRUE(m.handler().has("Invalid initialization expression for array item: x[4].")) << m.handler().all();
  // The items stored before the failure stay.
  EXPECT_EQ(a->getAtAbsoluteIndex(1).getInt(), 5);
  EXPECT_EQ(a->getAtAbsoluteIndex(2).getInt(), 5);
}

TEST_F(MapHelperFill, EmptyArrayIsLeftAlone) {
  QorGeneratorArray g = generators();
  QorIntIndexI* i = index(1, 3, g);
  QorMapI* a = array(QorObjectBase::Int, 1, 0);
  EXPECT_TRUE(fill(a, g, indexes({QorKalObject(QorIntExprArg(i))}), QorKalObject(1L)));
  EXPECT_EQ(m.handler().count("error"), 0);
}

}  // namespace

namespace {

TEST_F(MapHelperFill, ArraysOfModellingObjectsMustBeFilledWhole) {
  QorGeneratorArray g = generators();
  QorIntIndexI* i = index(1, 2, g);
  auto* range = new (factory().getDataEnv()) QorIntRangeI(factory().getDataEnv(), 1, 3);
  QorDiscreteDataCollectionArray sets(QorEnv(env()), 0);
  sets.add(QorDiscreteDataCollection(range));
  QorMapI* a = QorExtractableMap(QorEnv(env()), sets).getImpl();
  sets.end();
  a->setName("x");
  auto* v = new (env()) QorNumVarI(env(), 0.0, 10.0, QORFLOAT);
  QorNumExprArg item = 2.0 * QorNumExprArg(v);
  EXPECT_FALSE(fill(a, g, indexes({QorKalObject(QorIntExprArg(i))}), QorKalObject(item)));
  EXPECT_TRUE(m.handler().has("Array \"x\" partially initialized, expecting 3 items, found 2.")) << m.handler().all();
  EXPECT_TRUE(m.handler().has("Invalid initialization expression for array item: x[2].")) << m.handler().all();
  EXPECT_NE(a->getAtAbsoluteIndex(0).getPointer(), nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>

#include "factory_fixture.h"
#include "language/messages/exceptions.h"
#include "language/tuples/set_exprs.h"
#include "language/types/type.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

using factorytest::FactoryTest;

namespace {

QorKalValue typed(QorKalValue v, const QorKalType& type) {
  v.setType(&type);
  return v;
}

QorKalValue object(void* p, const QorKalType& type) { return typed(QorKalValue::Pointer(p), type); }

TEST_F(FactoryTest, PlainValuesAreTheirOwnSnapshot) {
  const QorKalValue values[] = {QorKalValue::Long(4), QorKalValue::Double(2.5), QorKalValue::String("s"),
                                QorKalValue::Pointer(nullptr)};
  for (const QorKalValue& v : values) {
    QorKalKorvelFactory::SnapshotFunction chosen = nullptr;
    QorKalValue s = f().snapshotValue(v, nullptr, &chosen);
    EXPECT_EQ(s.getTag(), v.getTag());
    EXPECT_EQ(chosen, nullptr);
  }
  EXPECT_EQ(f().snapshotValue(QorKalValue::Long(4)).getLong(), 4);
  EXPECT_STREQ(f().snapshotValue(QorKalValue::String("s")).getString(), "s");
}

TEST_F(FactoryTest, NumericExpressionsSnapshotToTheirValue) {
  // x + 1 with the data element x equal to 2.
  QorIntExprI* x = f().getLiteralInt(QorKalValue::Long(2));
  QorIntExprI* sum = f().plus(x, f().getLiteralInt(QorKalValue::Long(1)));
  QorKalValue v = object(sum, QorKalType::INT);
  QorKalKorvelFactory::SnapshotFunction chosen = nullptr;
  QorKalValue s = f().snapshotValue(v, nullptr, &chosen);
  ASSERT_EQ(s.getTag(), QorKalValue::LONG);
  EXPECT_EQ(s.getLong(), 3);
  EXPECT_EQ(s.getType(), &QorKalType::INT);
  EXPECT_FALSE(s.hasLocation());
  ASSERT_NE(chosen, nullptr);
  // The chosen function serves the next items directly.
  QorKalValue again = chosen(f(), object(f().getLiteralInt(QorKalValue::Long(9)), QorKalType::INT), nullptr);
  EXPECT_EQ(again.getLong(), 9);

  QorNumExprI* half = f().getLiteralNum(QorKalValue::Double(0.25));
  QorKalValue d = f().snapshotValue(object(f().plus(half, half), QorKalType::FLOAT));
  ASSERT_EQ(d.getTag(), QorKalValue::DOUBLE);
  EXPECT_DOUBLE_EQ(d.getDouble(), 0.5);

  // A fixed integer variable reads as an integer.
  QorNumVarI* fixed = f().numVar(6, 6, true, "k");
  QorKalValue k = f().snapshotValue(object(fixed, QorKalType::INT));
  ASSERT_EQ(k.getTag(), QorKalValue::LONG);
  EXPECT_EQ(k.getLong(), 6);
  f().endAll();
}

TEST_F(FactoryTest, SnapshotFunctionsNeedATypedValue) {
  QorIntExprI* one = f().getLiteralInt(QorKalValue::Long(1));
  EXPECT_THROW(f().snapshotValue(QorKalValue::Pointer(one)), QorKalAssertFailed);
}

TEST_F(FactoryTest, RangeExpressionsSnapshotToRangesAndSets) {
  auto c = [&](long v) { return f().getLiteralInt(QorKalValue::Long(v)); };
  QorIntRangeExprI* r = new (e()) QorIntRangeExprI(e(), c(1), c(3));
  QorKalValue range = f().snapshotValue(object(r, QorKalType::RANGE_INT));
  ASSERT_EQ(range.getTag(), QorKalValue::POINTER);
  auto* ri = static_cast<QorIntRangeI*>(range.getPointer());
  EXPECT_TRUE(ri->isIntRange());
  EXPECT_EQ(ri->getLB(), 1);
  EXPECT_EQ(ri->getUB(), 3);
  EXPECT_EQ(range.getType(), &QorKalType::RANGE_INT);

  // Used as a set, a range gives a set.
  QorIntRangeAsIntSetExprI* asSet = new (e()) QorIntRangeAsIntSetExprI(e(), r);
  QorKalValue set = f().snapshotValue(object(asSet, QorKalType::INT_SET));
  auto* si = static_cast<QorIntCollectionI*>(set.getPointer());
  EXPECT_TRUE(si->isIntSet());
  EXPECT_EQ(si->getSize(), 3);

  QorNumRangeExprI* nr = new (e()) QorNumRangeExprI(e(), f().getLiteralNum(QorKalValue::Double(0.5)),
                                                    f().getLiteralNum(QorKalValue::Double(1.5)));
  QorKalValue floats = f().snapshotValue(object(nr, QorKalType::RANGE_FLOAT));
  auto* nri = static_cast<QorNumRangeI*>(floats.getPointer());
  EXPECT_DOUBLE_EQ(nri->getLB(), 0.5);
  EXPECT_DOUBLE_EQ(nri->getUB(), 1.5);

  QorKalKorvelFactory::SnapshotEndResult(object(r, QorKalType::RANGE_INT), range);
  QorKalKorvelFactory::SnapshotEndResult(object(asSet, QorKalType::INT_SET), set);
  QorKalKorvelFactory::SnapshotEndResult(object(nr, QorKalType::RANGE_FLOAT), floats);
  e()->release(asSet);
  e()->release(nr);
}

TEST_F(FactoryTest, ConstantSetExpressionsSnapshotToTheirSet) {
  QorIntSetI* set = new (e()) QorIntSetI(e());
  set->add(4);
  QorKalRefCountManager::NewObject(*set);
  QorIntCollectionExprI* expr = f().intCollectionExpr(set);
  QorKalValue s = f().snapshotValue(object(expr, QorKalType::INT_SET));
  EXPECT_EQ(s.getPointer(), set);
  e()->release(expr);
  QorKalRefCountManager::Decrement(*set);
}

TEST_F(FactoryTest, DataIsKeptAndTheDeepCopyClonesSetsAndIntegerRanges) {
  QorIntSetI* set = new (e()) QorIntSetI(e());
  for (long v : {3, 1, 2}) set->add(v);
  QorKalRefCountManager::NewObject(*set);
  QorKalValue v = object(set, QorKalType::INT_SET);
  QorKalValue s = f().snapshotValue(v);
  EXPECT_EQ(s.getPointer(), set);
  // Ending the snapshot of the source's own object does nothing.
  QorKalKorvelFactory::SnapshotEndResult(v, s);
  QorKalValue copy = SnapshotDeepCopyIfNeeded(f(), v, s);
  ASSERT_NE(copy.getPointer(), set);
  auto* cloned = static_cast<QorIntCollectionI*>(copy.getPointer());
  EXPECT_EQ(cloned->getSize(), 3);
  EXPECT_EQ(copy.getType(), &QorKalType::INT_SET);

  QorIntRangeI* range = new (e()) QorIntRangeI(e(), 0, 9);
  QorKalValue rv = object(range, QorKalType::RANGE_INT);
  QorKalValue rcopy = SnapshotDeepCopyIfNeeded(f(), rv, f().snapshotValue(rv));
  ASSERT_NE(rcopy.getPointer(), range);
  EXPECT_EQ(static_cast<QorIntRangeI*>(rcopy.getPointer())->getUB(), 9);

  QorNumRangeI* floats = new (e()) QorNumRangeI(e(), 0, 1);
  QorKalValue fv = object(floats, QorKalType::RANGE_FLOAT);
  EXPECT_EQ(SnapshotDeepCopyIfNeeded(f(), fv, f().snapshotValue(fv)).getPointer(), floats);

  // A plain source value: the snapshot as it is.
  QorKalValue plain = SnapshotDeepCopyIfNeeded(f(), QorKalValue::Long(1), QorKalValue::Long(1));
  EXPECT_EQ(plain.getLong(), 1);

  QorKalRefCountManager::Decrement(*cloned);
  QorKalRefCountManager::Decrement(*static_cast<QorIntRangeI*>(rcopy.getPointer()));
  QorKalRefCountManager::Decrement(*set);
  delete range;
  delete floats;
}

TEST_F(FactoryTest, SortSenseOfSetTypes) {
  EXPECT_EQ(QorKalSortSenseOf(&QorKalType::INT_SET, true), QorDataCollection::Ascending);
  EXPECT_EQ(QorKalSortSenseOf(&QorKalType::INT_SET, false), QorDataCollection::Unsorted);
  EXPECT_EQ(QorKalSortSenseOf(&QorKalType::INT_SET_ORDERED, true), QorDataCollection::Unsorted);
  EXPECT_EQ(QorKalSortSenseOf(nullptr, false), QorDataCollection::Unsorted);
}

}  // namespace

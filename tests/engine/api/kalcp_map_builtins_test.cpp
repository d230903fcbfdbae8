// "operatorALL" and "append" called through their registered function
// objects: the collected maps they build, their element kinds and chains,
// and the elements read back through a model evaluator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/kalcp_maps.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/builtins/collected_maps.h"
#include "language/builtins/factory_ops.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/messages/exceptions.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "language/types/type.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

using T = QorKalType;

// Converts values into real model objects of one environment.
class ModelOps : public QorKalFactoryOps {
 public:
  explicit ModelOps(QorEnvI* env) : env(env) {}
  QorEnvI* env;

  static QorRtti* object(const QorKalValue& v) { return static_cast<QorRtti*>(v.getPointer()); }

  QorEnvI* getModelEnv(const QorKalKorvelFactory&) const override { return env; }
  QorIntExprI* getLiteralInt(const QorKalKorvelFactory&, const QorKalValue& v) const override {
    if (v.getTag() == QorKalValue::LONG) return QorIntExpr(QorEnv(env), v.getLong()).getImpl();
    QorRtti* o = object(v);
    if (!o) return nullptr;
    if (!o->isType(QorIntExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    return static_cast<QorIntExprI*>(o);
  }
  QorNumExprI* getLiteralNum(const QorKalKorvelFactory& f, const QorKalValue& v) const override {
    if (v.getTag() == QorKalValue::DOUBLE) return QorNumExpr(QorEnv(env), v.getDouble()).getImpl();
    if (v.getTag() == QorKalValue::LONG) return getLiteralInt(f, v);
    QorRtti* o = object(v);
    if (!o || !o->isType(QorNumExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    return static_cast<QorNumExprI*>(o);
  }
  QorIntRangeExprI* getLiteralIntRange(const QorKalKorvelFactory&, const QorKalValue& v) const override {
    QorRtti* o = object(v);
    if (!o) return nullptr;
    if (o->isType(QorIntRangeExprI::GetTypeInfo())) return static_cast<QorIntRangeExprI*>(o);
    if (!o->isType(QorIntRangeI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    auto* data = static_cast<QorIntRangeI*>(o);
    auto* r = new (env) QorIntRangeExprI(env, QorIntExpr(QorEnv(env), data->getLB()).getImpl(),
                                         QorIntExpr(QorEnv(env), data->getUB()).getImpl());
    if (data->getName()) r->setNameNoNotif(data->getName());
    return r;
  }
  // Nothing below is reached by these built-ins.
  QorConstraintI* getLiteralConstraint(const QorKalKorvelFactory&, const QorKalValue&) const override { return nullptr; }
  QorConstraintI* recordConstraint(const QorKalKorvelFactory&, QorConstraintI* c) const override { return c; }
#define KAL_UNUSED2(R, op, A) \
  R* op(const QorKalKorvelFactory&, A*, A*) const override { return nullptr; }
  KAL_UNUSED2(QorIntExprI, plus, QorIntExprI)
  KAL_UNUSED2(QorIntExprI, minus, QorIntExprI)
  KAL_UNUSED2(QorIntExprI, mult, QorIntExprI)
  KAL_UNUSED2(QorIntExprI, div, QorIntExprI)
  KAL_UNUSED2(QorIntExprI, mod, QorIntExprI)
  KAL_UNUSED2(QorNumExprI, plus, QorNumExprI)
  KAL_UNUSED2(QorNumExprI, minus, QorNumExprI)
  KAL_UNUSED2(QorNumExprI, mult, QorNumExprI)
  KAL_UNUSED2(QorNumExprI, div, QorNumExprI)
  KAL_UNUSED2(QorConstraintI, eq, QorNumExprI)
  KAL_UNUSED2(QorConstraintI, le, QorNumExprI)
  KAL_UNUSED2(QorConstraintI, ge, QorNumExprI)
  KAL_UNUSED2(QorConstraintI, lt, QorNumExprI)
  KAL_UNUSED2(QorConstraintI, gt, QorNumExprI)
  KAL_UNUSED2(QorConstraintI, lt, QorIntExprI)
  KAL_UNUSED2(QorConstraintI, gt, QorIntExprI)
  KAL_UNUSED2(QorConstraintI, andCt, QorConstraintI)
  KAL_UNUSED2(QorConstraintI, implyCt, QorConstraintI)
#undef KAL_UNUSED2
  QorIntExprI* neg(const QorKalKorvelFactory&, QorIntExprI*) const override { return nullptr; }
  QorNumExprI* neg(const QorKalKorvelFactory&, QorNumExprI*) const override { return nullptr; }
  QorConstraintI* rangeCt(const QorKalKorvelFactory&, RangeKind, QorIntExprI*, QorIntExprI*,
                          QorIntExprI*) const override {
    return nullptr;
  }
  QorConstraintI* rangeCt(const QorKalKorvelFactory&, RangeKind, QorNumExprI*, QorNumExprI*,
                          QorNumExprI*) const override {
    return nullptr;
  }
  QorExtractableI* staticLex(const QorKalKorvelFactory&, const std::vector<QorNumExprI*>&) const override {
    return nullptr;
  }
};

// Never dereferenced: every operation goes to ModelOps.
const QorKalKorvelFactory& noFactory() {
  static long placeholder;
  return *reinterpret_cast<const QorKalKorvelFactory*>(&placeholder);
}

QorKalValue typed(QorKalValue v, const QorKalType& t) {
  v.setType(&t);
  return v;
}
QorKalValue pointer(void* p, const QorKalType& t) { return typed(QorKalValue::Pointer(p), t); }

class CollectedMapBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    ev = new (e()) QorAdvModelEvaluatorI(e());
    saved = QorKalFactoryOps::GetInstalled();
    QorKalFactoryOps::Install(&ops);
    QorKalInstallCollectedMaps();
  }
  void TearDown() override {
    QorKalFactoryOps::Install(saved);
    delete ev;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }

  // The registered function object of that class.
  const QorKalFunction* builtin(const char* name, const char* className) {
    const auto* functions = QorKalFunctionTable::GetInstance(e())->getMap().get(name);
    if (functions)
      for (const QorKalFunction* f : *functions)
        if (std::string(f->getClassName()) == className) return f;
    ADD_FAILURE() << name << " has no " << className;
    return nullptr;
  }
  QorExtractableI* call(const char* name, const char* className, const QorKalValueList& values) {
    QorKalValue result = builtin(name, className)->invoke(noFactory(), values);
    EXPECT_EQ(QorKalValue::POINTER, result.getTag());
    return static_cast<QorExtractableI*>(static_cast<QorRtti*>(result.getPointer()));
  }
  template <class M>
  static M* as(QorExtractableI* x) {
    EXPECT_TRUE(x && x->isType(M::GetTypeInfo())) << (x ? x->getRttiTypeName() : "null");
    return x && x->isType(M::GetTypeInfo()) ? static_cast<M*>(x) : nullptr;
  }
  std::vector<long> ints(QorNumCollectedMapI* map) {
    std::vector<long> out;
    QorForEachCollectedElement(map->getIterator(ev), [&](QorNumCollectedMapIteratorI& it) {
      out.push_back(it.getSubstitutionAsInt());
      return true;
    });
    return out;
  }
  std::vector<QorExtractableI*> vars(QorNumCollectedMapI* map) {
    std::vector<QorExtractableI*> out;
    QorForEachCollectedElement(map->getIterator(ev), [&](QorNumCollectedMapIteratorI& it) {
      out.push_back(it.getSubstitutionAsIntVar().getImpl());
      return true;
    });
    return out;
  }

  QorEnv env;
  ModelOps ops{env.getImpl()};
  const QorKalFactoryOps* saved = nullptr;
  QorAdvModelEvaluatorI* ev = nullptr;
};

TEST_F(CollectedMapBuiltins, AllBuildsOneComprehensionMapOfTheBodysKind) {
  // all(i in 1..5 : i > 2) body, over the data range R = 1..5.
  QorIntVarMap x(env, QorIntRange(e(), 1, 5));
  for (long k = 1; k <= 5; ++k) x.at(k) = QorIntVar(env, 0, k);
  QorNumVar f(env, 0.0, 1.0, QORFLOAT);
  QorIntVar d(env, 0, 9);
  QorIntRange R(e(), 1, 5);
  R.getImpl()->setName("R");
  struct Case {
    QorKalValue body;
    QorNumCollectedMap::Type kind;
  };
  for (const Case& c : {Case{typed(QorKalValue::Long(4), T::INT), QorNumCollectedMap::Int},
                        Case{typed(QorKalValue::Double(0.5), T::FLOAT), QorNumCollectedMap::Num},
                        Case{pointer(d.getImpl(), T::DVAR_INT), QorNumCollectedMap::IntVar},
                        Case{pointer(f.getImpl(), T::DVAR_FLOAT), QorNumCollectedMap::NumVar}}) {
    QorIntIndex i(env, "i");
    std::vector<QorGeneratorI*> generators{
        i.getImpl()->within(QorIntRange(e(), 1, 5).getImpl())->suchThat((QorIntExprArg(i) >= 3.0).getImpl())};
    auto* map = as<QorRealNumCollectedMapI>(
        call("operatorALL", "All", {QorKalValue::Pointer(&generators), QorKalValue::Pointer(R.getImpl()), c.body}));
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(c.kind, map->getType());
    ASSERT_NE(nullptr, map->getRange());
    EXPECT_STREQ("R", map->getRange()->getName());
    EXPECT_EQ(1, map->getMinIndex(ev));
  }
  // Without a range, over x[i]: the variables of the filtered positions.
  QorIntIndex i(env, "i");
  std::vector<QorGeneratorI*> generators{
      i.getImpl()->within(QorIntRange(e(), 1, 5).getImpl())->suchThat((QorIntExprArg(i) >= 3.0).getImpl())};
  QorIntExprArg xi = x.make(QorMapExtractIndexI::make(QorIntExprArg(i)));
  auto* map = as<QorRealNumCollectedMapI>(call("operatorALL", "All",
                                               {QorKalValue::Pointer(&generators), QorKalValue::Pointer(nullptr),
                                                pointer(xi.getImpl(), T::DVAR_INT)}));
  ASSERT_NE(nullptr, map);
  EXPECT_EQ(nullptr, map->getRange());
  EXPECT_EQ(std::vector<QorExtractableI*>({x.at(3).getImpl(), x.at(4).getImpl(), x.at(5).getImpl()}), vars(map));
  // Two calls, two maps.
  EXPECT_NE(map, call("operatorALL", "All",
                      {QorKalValue::Pointer(&generators), QorKalValue::Pointer(nullptr),
                       pointer(xi.getImpl(), T::DVAR_INT)}));
}

TEST_F(CollectedMapBuiltins, AllRefusesMalformedCalls) {
  QorIntIndex i(env, "i");
  std::vector<QorGeneratorI*> none;
  std::vector<QorGeneratorI*> one{i.getImpl()->within(QorIntRange(e(), 1, 2).getImpl())};
  const QorKalFunction* all = builtin("operatorALL", "All");
  EXPECT_THROW(all->invoke(noFactory(), {QorKalValue::Pointer(&none), QorKalValue::Pointer(nullptr),
                                         typed(QorKalValue::Long(1), T::INT)}),
               QorEmptyHandleException);
  EXPECT_THROW(all->invoke(noFactory(), {QorKalValue::Long(3), QorKalValue::Pointer(nullptr),
                                         typed(QorKalValue::Long(1), T::INT)}),
               QorKalAssertFailed);
  // A body without a language type.
  EXPECT_THROW(all->invoke(noFactory(), {QorKalValue::Pointer(&one), QorKalValue::Pointer(nullptr),
                                         QorKalValue::Long(1)}),
               QorKalAssertFailed);
  EXPECT_THROW(all->invoke(noFactory(), {QorKalValue::Pointer(&one)}), QorKalAssertFailed);
  // An interval body that is not one builds nothing.
  QorKalValue nothing = builtin("operatorALL", "AllInterval")
                            ->invoke(noFactory(), {QorKalValue::Pointer(&one), QorKalValue::Pointer(nullptr),
                                                   typed(QorKalValue::Long(1), T::INT)});
  EXPECT_EQ(nullptr, nothing.getPointer());
}

TEST_F(CollectedMapBuiltins, AppendOfScalarsAndArrays) {
  QorIntMap data(env, QorIntRange(e(), 1, 3));
  for (long k = 1; k <= 3; ++k) data.at(k) = 10 * k;
  QorIntMap more(env, QorIntRange(e(), 0, 1));
  more.at(0) = 7;
  more.at(1) = 8;
  QorKalValue a = pointer(data.getImpl(), T::INT_ARRAY);
  QorKalValue b = pointer(more.getImpl(), T::INT_ARRAY);
  QorKalValue one = typed(QorKalValue::Long(1), T::INT);
  QorKalValue two = typed(QorKalValue::Long(2), T::INT);

  // append(1): the scalar, then an empty map over 0..-1.
  auto* single = as<QorAppendedNumCollectedMapI>(call("append", "AppendScal", {one}));
  ASSERT_NE(nullptr, single);
  EXPECT_EQ(std::vector<long>({1}), ints(single));
  EXPECT_EQ(std::vector<long>(), ints(single->getRight()));
  EXPECT_EQ(QorNumCollectedMap::Int, single->getType());

  EXPECT_EQ(std::vector<long>({1, 2, 1}), ints(as<QorAppendedNumCollectedMapI>(call("append", "AppendScal", {one, two, one}))));
  EXPECT_EQ(std::vector<long>({10, 20, 30, 2, 1}),
            ints(as<QorAppendedNumCollectedMapI>(call("append", "AppendArrayScal", {a, two, one}))));

  // One array: its own map; an existing collected map: itself.
  auto* alone = as<QorMapAsNumCollectedMapI>(call("append", "AppendArray", {a}));
  ASSERT_NE(nullptr, alone);
  EXPECT_EQ(data.getImpl(), alone->getMap());
  EXPECT_EQ(alone, call("append", "AppendArray", {pointer(alone, T::INT_ARRAY)}));

  // Three arrays chain to the left: ((a, b), a).
  auto* chain = as<QorAppendedNumCollectedMapI>(call("append", "AppendArray", {a, b, a}));
  ASSERT_NE(nullptr, chain);
  EXPECT_TRUE(chain->getLeft()->isType(QorAppendedNumCollectedMapI::GetTypeInfo()));
  EXPECT_TRUE(chain->getRight()->isType(QorMapAsNumCollectedMapI::GetTypeInfo()));
  EXPECT_EQ(std::vector<long>({10, 20, 30, 7, 8, 10, 20, 30}), ints(chain));
}

TEST_F(CollectedMapBuiltins, AppendKindsFollowTheFirstArgument) {
  QorIntVarMap d(env, QorIntRange(e(), 1, 2));
  d.at(1) = QorIntVar(env, 0, 3);
  d.at(2) = QorIntVar(env, 0, 3);
  QorIntMap data(env, QorIntRange(e(), 1, 2));
  QorKalValue one = typed(QorKalValue::Long(1), T::INT);
  QorKalValue two = typed(QorKalValue::Long(2), T::INT);

  auto* decisions = as<QorAppendedNumCollectedMapI>(
      call("append", "AppendArrayScal", {pointer(d.getImpl(), T::DVAR_INT_ARRAY), one, two}));
  ASSERT_NE(nullptr, decisions);
  EXPECT_EQ(QorNumCollectedMap::IntVar, decisions->getLeft()->getType());
  EXPECT_EQ(QorNumCollectedMap::IntVar, decisions->getRight()->getType());
  auto* plain = as<QorAppendedNumCollectedMapI>(
      call("append", "AppendArrayScal", {pointer(data.getImpl(), T::INT_ARRAY), one, two}));
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ(QorNumCollectedMap::Int, plain->getRight()->getType());

  // Data then decisions: the types differ when the maps are joined.
  try {
    call("append", "AppendArray", {pointer(data.getImpl(), T::INT_ARRAY), pointer(d.getImpl(), T::DVAR_INT_ARRAY)});
    ADD_FAILURE() << "data and decision arrays appended";
  } catch (const QorWrongUsage& error) {
    EXPECT_STREQ("QorAppendedNumCollectedMapI using different types", error.getMessage());
  }
}

TEST_F(CollectedMapBuiltins, WholeArraysTakeTheirItemsKind) {
  QorNumMap floats(env, QorIntRange(e(), 1, 2));
  QorIntMap integers(env, QorIntRange(e(), 1, 2));
  QorIntVarMap ivars(env, QorIntRange(e(), 1, 2));
  QorNumVarMap fvars(env, QorIntRange(e(), 1, 2));
  struct Case {
    QorMapI* array;
    bool integer;
    QorNumCollectedMap::Type kind;
  };
  for (Case c : {Case{floats.getImpl(), true, QorNumCollectedMap::Num},
                 Case{floats.getImpl(), false, QorNumCollectedMap::Num},
                 Case{integers.getImpl(), true, QorNumCollectedMap::Int},
                 Case{ivars.getImpl(), true, QorNumCollectedMap::IntVar},
                 Case{ivars.getImpl(), false, QorNumCollectedMap::NumVar},
                 Case{fvars.getImpl(), false, QorNumCollectedMap::NumVar}}) {
    QorNumCollectedMapI* map = GetAllCollectedMap(noFactory(), QorKalValue::Pointer(c.array), c.integer);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(c.kind, map->getType()) << "item type " << c.array->getLastItemType() << " integer " << c.integer;
  }
  EXPECT_EQ(nullptr, GetAllCollectedMap(noFactory(), QorKalValue::Pointer(nullptr), true));
  QorIntVar v(env, 0, 1);
  EXPECT_THROW(GetAllCollectedMap(noFactory(), QorKalValue::Pointer(v.getImpl()), true), QorKalAssertFailed);
}

TEST_F(CollectedMapBuiltins, FlatArraysOfValuesAndExpressions) {
  QorNumMap floats(env, QorIntRange(e(), 1, 3));
  for (long k = 1; k <= 3; ++k) floats.at(k) = 0.25 * k;
  QorNumArray values = getNumArray(floats.getImpl());
  ASSERT_NE(nullptr, values.getImpl());
  ASSERT_EQ(3, values.getSize());
  EXPECT_DOUBLE_EQ(0.75, values[2]);
  QorIntMap integers(env, QorIntRange(e(), 1, 2));
  EXPECT_EQ(nullptr, getNumArray(integers.getImpl()).getImpl());

  QorNumVarMap fvars(env, QorIntRange(e(), 1, 2));
  QorNumVar y1(env, 0.0, 1.0, QORFLOAT), y2(env, 0.0, 2.0, QORFLOAT);
  fvars.at(1) = y1;
  fvars.at(2) = y2;
  QorNumExprArray exprs = getNumExprArray(fvars.getImpl());
  ASSERT_NE(nullptr, exprs.getImpl());
  ASSERT_EQ(2, exprs.getSize());
  EXPECT_EQ(y2.getImpl(), exprs[1]);
  QorIntVarMap ivars(env, QorIntRange(e(), 1, 2));
  EXPECT_EQ(nullptr, getNumVarArray(ivars.getImpl()).getImpl());
  EXPECT_EQ(nullptr, getNumVarArray(floats.getImpl()).getImpl());
}

}  // namespace

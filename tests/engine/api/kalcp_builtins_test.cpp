// The global-constraint built-ins of the language build one construct over
// collected maps each: argument order, the integer and tuple-set operands,
// and which of them the factory records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/kalcp_globals.h"
#include "engine/api/kalcp_maps.h"
#include "language/builtins/builtin.h"
#include "language/builtins/factory_ops.h"
#include "language/builtins/global_constraints.h"
#include "language/messages/exceptions.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "tests/engine/api/kal_map_fixture.h"

namespace {

// The factory's conversions over real model objects; it records what it is
// asked to record and refuses everything else.
class ModelOps : public QorKalFactoryOps {
 public:
  explicit ModelOps(QorEnvI* env) : env(env) {}
  QorEnvI* env;
  mutable std::vector<QorConstraintI*> recorded;

  QorEnvI* getModelEnv(const QorKalKorvelFactory&) const override { return env; }
  QorIntExprI* getLiteralInt(const QorKalKorvelFactory&, const QorKalValue& v) const override {
    if (v.getTag() == QorKalValue::LONG) return new (env) QorIntLinTermI(env, v.getLong());
    if (v.getTag() == QorKalValue::POINTER) {
      auto* x = static_cast<QorExtractableI*>(v.getPointer());
      if (x->isType(QorIntExprI::GetTypeInfo())) return static_cast<QorIntExprI*>(x);
    }
    return nullptr;
  }
  QorNumExprI* getLiteralNum(const QorKalKorvelFactory& f, const QorKalValue& v) const override {
    return getLiteralInt(f, v);
  }
  QorConstraintI* getLiteralConstraint(const QorKalKorvelFactory&, const QorKalValue&) const override {
    return nullptr;
  }
  QorConstraintI* recordConstraint(const QorKalKorvelFactory&, QorConstraintI* c) const override {
    recorded.push_back(c);
    return c;
  }
  QorExtractableI* getLiteralTupleSet(const QorKalKorvelFactory&, const QorKalValue& v) const override {
    return static_cast<QorExtractableI*>(v.getPointer());
  }
#define KAL_REFUSE(Result, op, A)                                                      \
  Result* op(const QorKalKorvelFactory&, A*, A*) const override { throw QorWrongUsage(#op); }
  KAL_REFUSE(QorIntExprI, plus, QorIntExprI)
  KAL_REFUSE(QorIntExprI, minus, QorIntExprI)
  KAL_REFUSE(QorIntExprI, mult, QorIntExprI)
  KAL_REFUSE(QorIntExprI, div, QorIntExprI)
  KAL_REFUSE(QorIntExprI, mod, QorIntExprI)
  KAL_REFUSE(QorNumExprI, plus, QorNumExprI)
  KAL_REFUSE(QorNumExprI, minus, QorNumExprI)
  KAL_REFUSE(QorNumExprI, mult, QorNumExprI)
  KAL_REFUSE(QorNumExprI, div, QorNumExprI)
  KAL_REFUSE(QorConstraintI, eq, QorNumExprI)
  KAL_REFUSE(QorConstraintI, le, QorNumExprI)
  KAL_REFUSE(QorConstraintI, ge, QorNumExprI)
  KAL_REFUSE(QorConstraintI, lt, QorNumExprI)
  KAL_REFUSE(QorConstraintI, gt, QorNumExprI)
  KAL_REFUSE(QorConstraintI, lt, QorIntExprI)
  KAL_REFUSE(QorConstraintI, gt, QorIntExprI)
  KAL_REFUSE(QorConstraintI, andCt, QorConstraintI)
  KAL_REFUSE(QorConstraintI, implyCt, QorConstraintI)
#undef KAL_REFUSE
  QorIntExprI* neg(const QorKalKorvelFactory&, QorIntExprI*) const override { throw QorWrongUsage("neg"); }
  QorNumExprI* neg(const QorKalKorvelFactory&, QorNumExprI*) const override { throw QorWrongUsage("neg"); }
  QorConstraintI* rangeCt(const QorKalKorvelFactory&, RangeKind, QorIntExprI*, QorIntExprI*,
                          QorIntExprI*) const override {
    throw QorWrongUsage("rangeCt");
  }
  QorConstraintI* rangeCt(const QorKalKorvelFactory&, RangeKind, QorNumExprI*, QorNumExprI*,
                          QorNumExprI*) const override {
    throw QorWrongUsage("rangeCt");
  }
  QorExtractableI* staticLex(const QorKalKorvelFactory&, const std::vector<QorNumExprI*>&) const override {
    throw QorWrongUsage("staticLex");
  }
};

// Never dereferenced: every conversion goes to the operations above.
const QorKalKorvelFactory& noFactory() { return *reinterpret_cast<const QorKalKorvelFactory*>(0x1000); }

class KalBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOps = QorKalFactoryOps::GetInstalled();
    QorKalFactoryOps::Install(&ops);
    QorKalInstallCollectedMaps();
    QorKalInstallGlobalConstructs();
    for (int i = 0; i < 3; ++i) maps.push_back(new (e()) ListMapI(e(), std::vector<QorIntExprI*>{}));
    values = new (e()) ListMapI(e(), std::vector<double>{1, 2}, QorNumCollectedMap::Int);
  }
  void TearDown() override {
    QorKalFactoryOps::Install(savedOps);
    QorKalFunctionTable::ReleaseInstance(e());
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  // The registration of name with n arguments (the variadic ones: the first).
  const QorKalFunction* function(const char* name, long n) {
    const auto* all = QorKalFunctionTable::GetInstance(e())->getMap().get(name);
    if (!all) return nullptr;
    for (const QorKalFunction* f : *all)
      if (f->getSignature().getSize() == n || (f->getSignature().isVariadic() && n < 0)) return f;
    return nullptr;
  }
  QorExtractableI* call(const char* name, long n, const QorKalValueList& args) {
    const QorKalFunction* f = function(name, n);
    if (!f) throw std::runtime_error(std::string("no function ") + name);
    QorKalValue v = f->invoke(noFactory(), args);
    return static_cast<QorExtractableI*>(v.getPointer());
  }
  static QorKalValue map(QorNumCollectedMapI* m) { return QorKalValue::Pointer(static_cast<QorExtractableI*>(m)); }

  QorEnv env;
  ModelOps ops{env.getImpl()};
  const QorKalFactoryOps* savedOps = nullptr;
  std::vector<ListMapI*> maps;
  ListMapI* values = nullptr;
};

TEST_F(KalBuiltinsTest, EachBuiltinMakesItsConstructAndRecordsOnlyConstraints) {
  struct Case {
    const char* name;
    long arity;
    QorKalValueList args;
    QorTypeInfo type;
    bool recorded;
  };
  const Case cases[] = {
      {"allDifferent", 1, {map(maps[0])}, QorAllDiffCollectedMapI::GetTypeInfo(), true},
      {"allMinDistance", 2, {map(maps[0]), QorKalValue::Long(2)}, QorAllMinDistanceCollectedMapI::GetTypeInfo(), true},
      {"strong", 1, {map(maps[0])}, QorStrongCollectedMapI::GetTypeInfo(), true},
      {"inferred", 1, {map(maps[0])}, QorInferredCollectedMapI::GetTypeInfo(), true},
      {"subCircuit", 1, {map(maps[0])}, QorSubCircuitCollectedMapI::GetTypeInfo(), true},
      {"inverse", 2, {map(maps[0]), map(maps[1])}, QorInverseCollectedMapI::GetTypeInfo(), true},
      {"pack", 3, {map(maps[0]), map(maps[1]), map(values)}, QorPackCollectedMapI::GetTypeInfo(), true},
      {"lex", 2, {map(maps[0]), map(maps[1])}, QorLexCollectedMapI::GetTypeInfo(), true},
      {"count", 2, {map(maps[0]), QorKalValue::Long(3)}, QorCountCollectedMapI::GetTypeInfo(), false},
      {"standardDeviation", 1, {map(maps[0])}, QorStandardDeviationCollectedMapI::GetTypeInfo(), false},
      {"element", 2, {map(values), QorKalValue::Long(1)}, QorElementCollectedMapIntExprI::GetTypeInfo(), false},
      {"element", 2, {map(maps[0]), QorKalValue::Long(1)}, QorElementCollectedMapIntExprI::GetTypeInfo(), false},
  };
  for (const Case& c : cases) {
    ops.recorded.clear();
    QorExtractableI* made = call(c.name, c.arity, c.args);
    ASSERT_NE(nullptr, made) << c.name;
    EXPECT_EQ(c.type, made->getTypeInfo()) << c.name << " made " << made->getRttiTypeName();
    EXPECT_EQ(nullptr, made->getName()) << c.name;
    EXPECT_EQ(c.recorded ? std::vector<QorConstraintI*>{static_cast<QorConstraintI*>(made)}
                         : std::vector<QorConstraintI*>{},
              ops.recorded)
        << c.name;
  }
}

TEST_F(KalBuiltinsTest, OperandsKeepTheirArgumentOrderAndFlags) {
  auto* lex = static_cast<QorLexCollectedMapI*>(call("strictLex", 2, {map(maps[1]), map(maps[0])}));
  EXPECT_EQ(maps[1], lex->getCollectedMap1());
  EXPECT_EQ(maps[0], lex->getCollectedMap2());
  EXPECT_EQ(1, lex->isStrict());
  EXPECT_EQ(0, static_cast<QorLexCollectedMapI*>(call("lex", 2, {map(maps[1]), map(maps[0])}))->isStrict());

  auto* pack = static_cast<QorPackCollectedMapI*>(
      call("pack", 4, {map(maps[0]), map(maps[1]), map(values), QorKalValue::Long(2)}));
  EXPECT_EQ(maps[0], pack->getLoad());
  EXPECT_EQ(maps[1], pack->getWhere());
  EXPECT_EQ(values, pack->getWeight());
  ASSERT_NE(nullptr, pack->getNumBinUsed());
  EXPECT_EQ(nullptr, static_cast<QorPackCollectedMapI*>(call("pack", 3, {map(maps[0]), map(maps[1]), map(values)}))
                         ->getNumBinUsed());

  auto* floats = new (e()) ListMapI(e(), std::vector<double>{0.5}, QorNumCollectedMap::Num);
  EXPECT_EQ(QorElementCollectedMapNumExprI::GetTypeInfo(),
            call("element", 2, {map(floats), QorKalValue::Long(0)})->getTypeInfo());
  auto* element = static_cast<QorElementCollectedMapIntExprI*>(call("element", 2, {map(values), QorKalValue::Long(1)}));
  EXPECT_EQ(0, element->isAsArraySlot());
}

TEST_F(KalBuiltinsTest, IntegerListsBecomeExpressionArraysInOrder) {
  auto* strong = static_cast<QorStrongExprArrayI*>(
      call("strong", -1, {QorKalValue::Long(4), QorKalValue::Long(5), QorKalValue::Long(6)}));
  ASSERT_EQ(QorStrongExprArrayI::GetTypeInfo(), strong->getTypeInfo());
  ASSERT_EQ(3, strong->getExprs().getSize());
  for (long i = 0; i < 3; ++i) EXPECT_EQ(4.0 + i, strong->getExprs().get(i)->getNumConstant());

  QorTupleSetExprI* tuples = new (e()) StillTupleSetI(e());
  for (long allowed : {1L, 0L}) {
    const char* name = allowed ? "allowedAssignments" : "forbiddenAssignments";
    auto* table = static_cast<QorTableConstraintMapI*>(
        call(name, -1, {QorKalValue::Pointer(static_cast<QorExtractableI*>(tuples)), QorKalValue::Long(7),
                        QorKalValue::Long(8)}));
    ASSERT_EQ(QorTableConstraintMapI::GetTypeInfo(), table->getTypeInfo()) << name;
    EXPECT_EQ(allowed, table->isCompatible());
    EXPECT_EQ(tuples, table->getValues());
    ASSERT_EQ(2, table->getExprs().getSize());
    EXPECT_EQ(8.0, table->getExprs().get(1)->getNumConstant());
  }
}

TEST_F(KalBuiltinsTest, AnIntegerArgumentThatIsNoIntegerIsAnInternalError) {
  ops.recorded.clear();
  EXPECT_THROW(call("count", 2, {map(maps[0]), QorKalValue::String("three")}), QorKalAssertFailed);
  EXPECT_THROW(call("allMinDistance", 2, {map(maps[0]), QorKalValue::String("d")}), QorKalAssertFailed);
  EXPECT_TRUE(ops.recorded.empty());
}

}  // namespace

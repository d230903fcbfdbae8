// Numeric built-ins over decision expressions build the modelling layer's
// nodes; minl and maxl build one array node over all their arguments.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "language/builtins/builtin.h"
#include "language/builtins/factory_ops.h"
#include "language/builtins/families.h"
#include "language/builtins/value_families.h"
#include "modelling/env/env.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

using T = QorKalType;

QorEnvI* funcEnv() {
  static QorEnvI* e = new QorEnvI();
  return e;
}

// Values are real expressions: numbers become constant sums, pointers are
// the expressions themselves. Nothing else is asked for here.
class ExprOps : public QorKalFactoryOps {
 public:
  [[noreturn]] static void unused() { throw std::logic_error("not used by these built-ins"); }
  QorEnvI* getModelEnv(const QorKalKorvelFactory&) const override { return funcEnv(); }
  QorIntExprI* getLiteralInt(const QorKalKorvelFactory&, const QorKalValue& v) const override {
    if (v.getTag() == QorKalValue::LONG) return new (funcEnv()) QorIntLinTermI(funcEnv(), v.getLong());
    if (v.getTag() == QorKalValue::POINTER) return static_cast<QorIntExprI*>(v.getPointer());
    return nullptr;
  }
  QorNumExprI* getLiteralNum(const QorKalKorvelFactory&, const QorKalValue& v) const override {
    if (v.getTag() == QorKalValue::LONG) return new (funcEnv()) QorNumLinTermI(funcEnv(), (double)v.getLong());
    if (v.getTag() == QorKalValue::DOUBLE) return new (funcEnv()) QorNumLinTermI(funcEnv(), v.getDouble());
    if (v.getTag() == QorKalValue::POINTER) return static_cast<QorNumExprI*>(v.getPointer());
    return nullptr;
  }
  QorConstraintI* getLiteralConstraint(const QorKalKorvelFactory&, const QorKalValue&) const override { unused(); }
  QorConstraintI* recordConstraint(const QorKalKorvelFactory&, QorConstraintI*) const override { unused(); }
#define KAL_UNUSED2(R, op, A) \
  R* op(const QorKalKorvelFactory&, A*, A*) const override { unused(); }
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
  QorIntExprI* neg(const QorKalKorvelFactory&, QorIntExprI*) const override { unused(); }
  QorNumExprI* neg(const QorKalKorvelFactory&, QorNumExprI*) const override { unused(); }
  QorConstraintI* rangeCt(const QorKalKorvelFactory&, RangeKind, QorIntExprI*, QorIntExprI*,
                          QorIntExprI*) const override {
    unused();
  }
  QorConstraintI* rangeCt(const QorKalKorvelFactory&, RangeKind, QorNumExprI*, QorNumExprI*,
                          QorNumExprI*) const override {
    unused();
  }
  QorExtractableI* staticLex(const QorKalKorvelFactory&, const std::vector<QorNumExprI*>&) const override {
    unused();
  }
};

const QorKalKorvelFactory& noFactory() { return *reinterpret_cast<const QorKalKorvelFactory*>(0x10000); }

class FuncInvoke : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOps = QorKalFactoryOps::GetInstalled();
    QorKalFactoryOps::Install(&ops);
    x = new (funcEnv()) QorNumVarI(funcEnv(), -4.0, 6.0, QORFLOAT, "x");
    k = new (funcEnv()) QorNumVarI(funcEnv(), 0.0, 9.0, QORINT, "k");
  }
  void TearDown() override { QorKalFactoryOps::Install(savedOps); }
  const QorKalFunction* find(const char* name, QorKalTypeList types) {
    return QorKalFunctionTable::GetInstance(funcEnv())->find(QorKalFunctionId(name, QorKalSignature(funcEnv(), types)));
  }
  QorNumExprI* call(const char* name, QorKalTypeList types, QorKalValueList values) {
    const QorKalFunction* f = find(name, types);
    if (!f) {
      ADD_FAILURE() << name;
      return nullptr;
    }
    QorKalValue v = f->invoke(noFactory(), values);
    EXPECT_EQ(QorKalValue::POINTER, v.getTag()) << name;
    return static_cast<QorNumExprI*>(v.getPointer());
  }
  static QorKalValue ptr(QorExtractableI* e) { return QorKalValue::Pointer(e); }

  ExprOps ops;
  const QorKalFactoryOps* savedOps = nullptr;
  QorNumVarI* x = nullptr;
  QorNumVarI* k = nullptr;
};

TEST_F(FuncInvoke, FunctionsOfDecisionExpressionsBuildTheirNodes) {
  const T* F = &T::FLOAT;
  struct Case {
    const char* name;
    QorTypeInfo type;
  };
  const Case cases[] = {
      {"abs", QorNumAbsI::GetTypeInfo()},       {"ceil", QorNumCeilI::GetTypeInfo()},
      {"floor", QorNumFloorI::GetTypeInfo()},   {"exp", QorExponentI::GetTypeInfo()},
      {"ln", QorLogI::GetTypeInfo()},           {"lg", QorNumDivCstI::GetTypeInfo()},
      {"log", QorNumDivCstI::GetTypeInfo()},    {"sqrt", QorNumPowerI::GetTypeInfo()},
      {"trunc", QorNumTruncI::GetTypeInfo()},   {"frac", QorNumFractI::GetTypeInfo()},
      {"round", QorNumRoundI::GetTypeInfo()},   {"distToInt", QorDistToIntI::GetTypeInfo()},
      {"sgn", QorSgnI::GetTypeInfo()},          {"ftoi", QorNumToIntI::GetTypeInfo()},
  };
  for (const Case& c : cases) {
    QorNumExprI* n = call(c.name, {F}, {ptr(x)});
    ASSERT_NE(nullptr, n) << c.name;
    EXPECT_TRUE(n->isType(c.type)) << c.name << " gave " << n->getRttiTypeName();
  }
  // An integer operand keeps the float form; its integrality shows through.
  QorNumExprI* a = call("abs", {F}, {ptr(k)});
  EXPECT_TRUE(a->isType(QorNumAbsI::GetTypeInfo()));
  EXPECT_TRUE(a->isInteger());
  // Constants still fold to values.
  QorKalValue folded = find("abs", {F})->invoke(noFactory(), {QorKalValue::Double(-2.5)});
  ASSERT_EQ(QorKalValue::DOUBLE, folded.getTag());
  EXPECT_EQ(2.5, folded.getDouble());
}

TEST_F(FuncInvoke, MinlAndMaxlBuildOneArrayNode) {
  const T* F = &T::FLOAT;
  const T* I = &T::INT;
  QorNumExprI* m = call("minl", {F, F, F}, {ptr(x), QorKalValue::Double(2.5), ptr(k)});
  ASSERT_TRUE(m->isType(QorNumMinArrayI::GetTypeInfo()));
  EXPECT_EQ(3, static_cast<QorNumMinArrayI*>(m)->getArray().getSize());
  QorNumExprI* one = call("maxl", {F}, {ptr(x)});
  ASSERT_TRUE(one->isType(QorNumMaxArrayI::GetTypeInfo()));
  EXPECT_EQ(1, static_cast<QorNumMaxArrayI*>(one)->getArray().getSize());
  QorNumExprI* im = call("maxl", {I, I}, {ptr(k), QorKalValue::Long(4)});
  ASSERT_TRUE(im->isType(QorIntMaxArrayI::GetTypeInfo()));
  EXPECT_EQ(2, static_cast<QorIntMaxArrayI*>(im)->getArray().getSize());
}

}  // namespace

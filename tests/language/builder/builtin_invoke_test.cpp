// Built-in operators invoked on a real factory: constants become terms, the
// results evaluate to the expected numbers, comparisons are recorded.
#include <gtest/gtest.h>

#include <string>

#include "factory_fixture.h"
#include "language/builder/loader_expr_support.h"
#include "language/builtins/function.h"
#include "language/messages/exceptions.h"
#include "modelling/constraints/comparison.h"
#include "modelling/expr/nodes.h"

using factorytest::FactoryTest;

namespace {

using T = QorKalType;
using V = QorKalValue;

class BuiltinCalls : public FactoryTest {
protected:
  const QorKalFunction* find(const char* name, QorKalTypeList types, long variadic = 0) {
    return QorKalFunctionTable::GetInstance(e())->find(QorKalFunctionId(name, QorKalSignature(e(), types, variadic)));
  }
  QorKalValue call(const char* name, QorKalTypeList types, const kalexpr::ValueList& values) {
    const QorKalFunction* function = find(name, types);
    if (!function) throw QorKalInternal(std::string("no built-in ") + name);
    return kalexpr::Invoke(*function, f(), values);
  }
};

TEST_F(BuiltinCalls, ArithmeticOverConstantsEvaluates) {
  const T* I = &T::INT;
  const T* F = &T::FLOAT;
  struct Case {
    const char* name;
    QorKalTypeList types;
    kalexpr::ValueList values;
    double expected;
  };
  const Case cases[] = {
      {"operator+", {I, I}, {V::Long(2), V::Long(3)}, 5},
      // A float given to an integer operator is truncated toward zero.
      {"operator-", {I, I}, {V::Long(2), V::Double(-3.7)}, 5},
      {"operator*", {F, F}, {V::Double(1.5), V::Long(2)}, 3},
      {"operatorDIV", {I, I}, {V::Long(7), V::Long(2)}, 3},
      {"operatorMOD", {I, I}, {V::Long(7), V::Long(2)}, 1},
      {"operator%", {I, I}, {V::Long(7), V::Long(2)}, 1},
      {"operator/", {F, F}, {V::Long(7), V::Long(2)}, 3.5},
      {"minl", {I, I, I}, {V::Long(4), V::Long(2), V::Long(9)}, 2},
      {"maxl", {F, F}, {V::Double(1.5), V::Double(0.5)}, 1.5},
  };
  for (const Case& c : cases) {
    QorKalValue v = call(c.name, c.types, c.values);
    QorExtractableI* x = kalexpr::ExtractableOf(v);
    ASSERT_NE(x, nullptr) << c.name;
    ASSERT_TRUE(x->isType(QorNumExprI::GetTypeInfo())) << c.name;
    EXPECT_DOUBLE_EQ(f().evaluate(static_cast<QorNumExprI*>(x)), c.expected) << c.name;
  }
}

TEST_F(BuiltinCalls, NegationOfConstantsAndExpressions) {
  QorKalValue folded = call("operator-", {&T::INT}, {V::Long(4)});
  ASSERT_EQ(folded.getTag(), QorKalValue::LONG);
  EXPECT_EQ(folded.getLong(), -4);
  QorKalValue sum = call("operator+", {&T::FLOAT, &T::FLOAT}, {V::Double(1.5), V::Long(2)});
  QorKalValue negated = call("operator-", {&T::FLOAT}, {sum});
  QorExtractableI* x = kalexpr::ExtractableOf(negated);
  ASSERT_NE(x, nullptr);
  ASSERT_TRUE(x->isType(QorNumExprI::GetTypeInfo()));
  EXPECT_DOUBLE_EQ(f().evaluate(static_cast<QorNumExprI*>(x)), -3.5);
}

TEST_F(BuiltinCalls, ComparisonsAndLogicAreRecordedConstraints) {
  const T* I = &T::INT;
  const T* B = &T::BOOLEAN;
  struct Case {
    const char* name;
    QorKalTypeList types;
  };
  const Case cases[] = {{"operator==", {I, I}}, {"operator!=", {I, I}}, {"operator<=", {I, I}},
                        {"operator>=", {I, I}}, {"operator<", {I, I}},  {"operator>", {I, I}}};
  for (const Case& c : cases) {
    long before = f().getConstraintCount();
    QorKalValue v = call(c.name, c.types, {V::Long(1), V::Long(2)});
    QorExtractableI* x = kalexpr::ExtractableOf(v);
    ASSERT_NE(x, nullptr) << c.name;
    EXPECT_TRUE(x->isType(QorConstraintI::GetTypeInfo())) << c.name;
    EXPECT_GT(f().getConstraintCount(), before) << c.name;
  }
  for (const char* op : {"operator<=.<=", "operator<.<", "operator>=.>", "operator>.>"}) {
    QorKalValue v = call(op, {I, I, I}, {V::Long(1), V::Long(2), V::Long(3)});
    QorExtractableI* x = kalexpr::ExtractableOf(v);
    ASSERT_NE(x, nullptr) << op;
    EXPECT_TRUE(x->isType(QorConstraintI::GetTypeInfo())) << op;
  }
  QorKalValue a = call("operator<=", {I, I}, {V::Long(1), V::Long(2)});
  QorKalValue b = call("operator>", {I, I}, {V::Long(1), V::Long(2)});
  for (const char* op : {"operator&&", "operator||", "operator=>"}) {
    QorKalValue v = call(op, {B, B}, {a, b});
    QorExtractableI* x = kalexpr::ExtractableOf(v);
    ASSERT_NE(x, nullptr) << op;
    EXPECT_TRUE(x->isType(QorConstraintI::GetTypeInfo())) << op;
  }
  QorKalValue n = call("operator!", {B}, {a});
  EXPECT_NE(kalexpr::ExtractableOf(n), nullptr);
  // Three constraints only match the block form.
  QorKalValue block = call("operator&&", {B, B, B}, {a, b, a});
  EXPECT_NE(kalexpr::ExtractableOf(block), nullptr);
}

TEST_F(BuiltinCalls, WrongValuesAreInternalErrors) {
  const T* I = &T::INT;
  EXPECT_THROW(call("operator+", {I, I}, {V::Long(1), V::String("a")}), QorKalInternal);
  EXPECT_THROW(call("operator&&", {&T::BOOLEAN, &T::BOOLEAN}, {V::Long(1)}), QorKalInternal);
  EXPECT_THROW(call("operatorSUM", {I}, {V::Long(1), V::Long(2)}), QorKalInternal);
}

}  // namespace

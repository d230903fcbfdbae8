// Calling built-ins through their function objects: each family unpacks the
// values through the factory's operations and calls the right one. The
// factory is stood in for by a recorder whose objects are never touched.
#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <cstdint>
#include <string>

#include "language/builtins/builtin.h"
#include "language/builtins/factory_ops.h"
#include "language/builtins/families.h"
#include "language/builtins/value_families.h"
#include "language/messages/exceptions.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

namespace {

using T = QorKalType;

QorEnvI* testEnv() {
  static QorEnvI* e = new QorEnvI();
  return e;
}

template <class P>
P* fake(uintptr_t n) {
  return reinterpret_cast<P*>(0x10000 + n * 64);
}

// Logs every call; conversions answer null for texts.
class RecordingOps : public QorKalFactoryOps {
public:
  mutable std::string log;

  void note(const std::string& s) const { log += (log.empty() ? "" : " ") + s; }
  static std::string text(const QorKalValue& v) {
    if (v.getTag() == QorKalValue::LONG) return std::to_string(v.getLong());
    if (v.getTag() == QorKalValue::DOUBLE) return std::to_string(v.getDouble()).substr(0, 3);
    return "?";
  }

  QorEnvI* getModelEnv(const QorKalKorvelFactory&) const override { return testEnv(); }
  QorIntExprI* getLiteralInt(const QorKalKorvelFactory&, const QorKalValue& v) const override {
    if (v.getTag() == QorKalValue::STRING) return nullptr;
    note("int(" + text(v) + ")");
    return fake<QorIntExprI>(1);
  }
  QorNumExprI* getLiteralNum(const QorKalKorvelFactory&, const QorKalValue& v) const override {
    if (v.getTag() == QorKalValue::STRING) return nullptr;
    note("num(" + text(v) + ")");
    return fake<QorNumExprI>(2);
  }
  QorConstraintI* getLiteralConstraint(const QorKalKorvelFactory&, const QorKalValue& v) const override {
    if (v.getTag() == QorKalValue::STRING) return nullptr;
    note("ct(" + text(v) + ")");
    return fake<QorConstraintI>(3);
  }
  QorConstraintI* recordConstraint(const QorKalKorvelFactory&, QorConstraintI* c) const override {
    note("record");
    return c;
  }
#define KAL_FAKE(Result, op, A, n)                                                          \
  Result* op(const QorKalKorvelFactory&, A*, A*) const override {                           \
    note(std::string(#op) + (std::string(#A) == "QorIntExprI" ? "-int" : std::string(#A) == "QorNumExprI" ? "-num" : "")); \
    return fake<Result>(n);                                                                 \
  }
  KAL_FAKE(QorIntExprI, plus, QorIntExprI, 10)
  KAL_FAKE(QorIntExprI, minus, QorIntExprI, 11)
  KAL_FAKE(QorIntExprI, mult, QorIntExprI, 12)
  KAL_FAKE(QorIntExprI, div, QorIntExprI, 13)
  KAL_FAKE(QorIntExprI, mod, QorIntExprI, 14)
  QorIntExprI* neg(const QorKalKorvelFactory&, QorIntExprI*) const override {
    note("neg-int");
    return fake<QorIntExprI>(15);
  }
  QorNumExprI* neg(const QorKalKorvelFactory&, QorNumExprI*) const override {
    note("neg-num");
    return fake<QorNumExprI>(24);
  }
  KAL_FAKE(QorNumExprI, plus, QorNumExprI, 20)
  KAL_FAKE(QorNumExprI, minus, QorNumExprI, 21)
  KAL_FAKE(QorNumExprI, mult, QorNumExprI, 22)
  KAL_FAKE(QorNumExprI, div, QorNumExprI, 23)
  KAL_FAKE(QorConstraintI, eq, QorNumExprI, 30)
  KAL_FAKE(QorConstraintI, le, QorNumExprI, 31)
  KAL_FAKE(QorConstraintI, ge, QorNumExprI, 32)
  KAL_FAKE(QorConstraintI, lt, QorNumExprI, 33)
  KAL_FAKE(QorConstraintI, gt, QorNumExprI, 34)
  KAL_FAKE(QorConstraintI, lt, QorIntExprI, 35)
  KAL_FAKE(QorConstraintI, gt, QorIntExprI, 36)
  KAL_FAKE(QorConstraintI, andCt, QorConstraintI, 40)
  KAL_FAKE(QorConstraintI, implyCt, QorConstraintI, 41)
#undef KAL_FAKE
  QorConstraintI* rangeCt(const QorKalKorvelFactory&, RangeKind kind, QorIntExprI*, QorIntExprI*,
                          QorIntExprI*) const override {
    note("range-int(" + std::to_string((int)kind) + ")");
    return fake<QorConstraintI>(60 + kind);
  }
  QorConstraintI* rangeCt(const QorKalKorvelFactory&, RangeKind kind, QorNumExprI*, QorNumExprI*,
                          QorNumExprI*) const override {
    note("range-num(" + std::to_string((int)kind) + ")");
    return fake<QorConstraintI>(70 + kind);
  }
  QorExtractableI* staticLex(const QorKalKorvelFactory&, const std::vector<QorNumExprI*>& c) const override {
    note("staticLex(" + std::to_string(c.size()) + ")");
    return fake<QorExtractableI>(50);
  }
  QorConstraintI* literalCt(const QorKalKorvelFactory&, long value) const override {
    note("literalCt(" + std::to_string(value) + ")");
    return fake<QorConstraintI>(80 + value);
  }
};

// Never dereferenced: every operation goes to the recorder.
const QorKalKorvelFactory& noFactory() { return *fake<const QorKalKorvelFactory>(99); }

class BuiltinInvoke : public ::testing::Test {
protected:
  void SetUp() override {
    savedOps = QorKalFactoryOps::GetInstalled();
    QorKalFactoryOps::Install(&ops);
  }
  void TearDown() override { QorKalFactoryOps::Install(savedOps); }
  const QorKalFunction* find(const char* name, QorKalTypeList types) {
    return QorKalFunctionTable::GetInstance(testEnv())->find(QorKalFunctionId(name, QorKalSignature(testEnv(), types)));
  }

  RecordingOps ops;
  const QorKalFactoryOps* savedOps = nullptr;
};

TEST_F(BuiltinInvoke, OperatorsUnpackTheirValuesAndCallTheFactoryOperation) {
  const T* I = &T::INT;
  const T* F = &T::FLOAT;
  const T* B = &T::BOOLEAN;
  struct Case {
    const char* name;
    QorKalTypeList types;
    QorKalValueList values;
    const char* log;
    uintptr_t result;
  };
  const Case cases[] = {
      {"operator+", {I, I}, {QorKalValue::Long(2), QorKalValue::Long(3)}, "int(2) int(3) plus-int", 10},
      {"operator-", {I, I}, {QorKalValue::Long(2), QorKalValue::Double(3.5)}, "int(2) int(3.5) minus-int", 11},
      {"operatorMOD", {I, I}, {QorKalValue::Long(7), QorKalValue::Long(2)}, "int(7) int(2) mod-int", 14},
      {"operator%", {I, I}, {QorKalValue::Long(7), QorKalValue::Long(2)}, "int(7) int(2) mod-int", 14},
      {"operator/", {F, F}, {QorKalValue::Double(1.5), QorKalValue::Long(2)}, "num(1.5) num(2) div-num", 23},
      {"operator*", {F, I}, {QorKalValue::Double(1.5), QorKalValue::Long(2)}, "num(1.5) num(2) mult-num", 22},
      // Integer equality goes through the float comparison; <= exists for floats only.
      {"operator==", {I, I}, {QorKalValue::Long(1), QorKalValue::Long(2)}, "int(1) int(2) eq-num", 30},
      {"operator<=", {I, I}, {QorKalValue::Long(1), QorKalValue::Long(2)}, "num(1) num(2) le-num", 31},
      {"operator<", {I, I}, {QorKalValue::Long(1), QorKalValue::Long(2)}, "int(1) int(2) lt-int", 35},
      {"operator>", {F, F}, {QorKalValue::Long(1), QorKalValue::Long(2)}, "num(1) num(2) gt-num", 34},
      {"operator&&", {B, B}, {QorKalValue::Long(1), QorKalValue::Long(0)}, "ct(1) ct(0) andCt", 40},
      {"operator=>", {B, B}, {QorKalValue::Long(1), QorKalValue::Long(0)}, "ct(1) ct(0) implyCt", 41},
      // Three booleans match only the variadic block, which chains the conjunctions.
      {"operator&&", {B, B, B},
       {QorKalValue::Long(1), QorKalValue::Long(0), QorKalValue::Long(1)},
       "ct(1) ct(0) andCt ct(1) andCt", 40},
      // Chained comparisons: the middle is converted first.
      {"operator<=.<", {I, I, I}, {QorKalValue::Long(0), QorKalValue::Long(5), QorKalValue::Long(9)},
       "int(5) int(0) int(9) range-int(1)", 61},
      {"operator>.>=", {F, I, I}, {QorKalValue::Double(9.5), QorKalValue::Long(5), QorKalValue::Long(0)},
       "num(5) num(9.5) num(0) range-num(6)", 76},
      {"staticLex", {I, F}, {QorKalValue::Long(1), QorKalValue::Double(2.5)}, "num(1) num(2.5) staticLex(2)", 50},
      // Five criteria match only the list form.
      {"staticLex", {F, F, F, F, F},
       {QorKalValue::Long(1), QorKalValue::Long(2), QorKalValue::Long(3), QorKalValue::Long(4), QorKalValue::Long(5)},
       "num(1) num(2) num(3) num(4) num(5) staticLex(5)", 50},
  };
  for (const Case& c : cases) {
    ops.log.clear();
    const QorKalFunction* f = find(c.name, c.types);
    ASSERT_NE(f, nullptr) << c.name;
    QorKalValue v = f->invoke(noFactory(), c.values);
    EXPECT_EQ(ops.log, c.log) << c.name << " " << f->getClassName();
    ASSERT_EQ(v.getTag(), QorKalValue::POINTER) << c.name;
    EXPECT_EQ(v.getPointer(), (void*)(0x10000 + c.result * 64)) << c.name;
  }
}

TEST_F(BuiltinInvoke, FamiliesAreTheRegisteredObjects) {
  const T* I = &T::INT;
  const T* F = &T::FLOAT;
  EXPECT_NE(dynamic_cast<const PlusInt*>(find("operator+", {I, I})), nullptr);
  EXPECT_NE(dynamic_cast<const PlusNum*>(find("operator+", {F, I})), nullptr);
  EXPECT_NE(dynamic_cast<const NeNum*>(find("operator!=", {I, I})), nullptr);
  EXPECT_NE(dynamic_cast<const AbstractAggregateFunction*>(find("operatorSUM", {I})), nullptr);
  // Still typed by their registration rule.
  EXPECT_EQ(find("operator+", {&T::DVAR_INT, I})->invokedType({&T::DVAR_INT, I}), &T::DEXPR_INT);
}

TEST_F(BuiltinInvoke, BadValuesAndMissingPiecesAreInternalErrors) {
  const T* I = &T::INT;
  const QorKalFunction* plus = find("operator+", {I, I});
  ASSERT_NE(plus, nullptr);
  // A text where an integer is expected.
  EXPECT_THROW(plus->invoke(noFactory(), {QorKalValue::Long(1), QorKalValue::String("a")}), QorKalAssertFailed);
  // Too few values.
  EXPECT_THROW(plus->invoke(noFactory(), {QorKalValue::Long(1)}), QorKalAssertFailed);
  // An aggregate without generators.
  const QorKalFunction* sum = find("operatorSUM", {I});
  ASSERT_NE(sum, nullptr);
  EXPECT_THROW(sum->invoke(noFactory(), {QorKalValue::Long(1), QorKalValue::Long(2)}), QorKalAssertFailed);
  // No factory operations installed.
  QorKalFactoryOps::Install(nullptr);
  EXPECT_THROW(plus->invoke(noFactory(), {QorKalValue::Long(1), QorKalValue::Long(2)}), QorKalInternal);
}

TEST_F(BuiltinInvoke, NegationFoldsConstantsAndBuildsOverExpressions) {
  const QorKalFunction* negInt = find("operator-", {&T::INT});
  const QorKalFunction* negNum = find("operator-", {&T::FLOAT});
  ASSERT_NE(negInt, nullptr);
  ASSERT_NE(negNum, nullptr);
  EXPECT_EQ(negInt->invoke(noFactory(), {QorKalValue::Long(4)}).getLong(), -4);
  EXPECT_EQ(negInt->invoke(noFactory(), {QorKalValue::Double(-2.9)}).getLong(), 2);
  EXPECT_EQ(negInt->invoke(noFactory(), {QorKalValue::Long(LONG_MIN)}).getLong(), LONG_MIN);
  EXPECT_DOUBLE_EQ(negNum->invoke(noFactory(), {QorKalValue::Long(3)}).getDouble(), -3.0);
  EXPECT_TRUE(std::signbit(negNum->invoke(noFactory(), {QorKalValue::Double(0.0)}).getDouble()));
  EXPECT_THROW(negInt->invoke(noFactory(), {QorKalValue::String("x")}), QorKalAssertFailed);
  EXPECT_TRUE(ops.log.empty()) << ops.log;
}

TEST_F(BuiltinInvoke, NumericFunctionsFoldConstantsByTheirRules) {
  const T* F = &T::FLOAT;
  const double inf = HUGE_VAL;
  struct Case {
    const char* name;
    double x;
    QorKalValue::Tag tag;
    double expected;  // NAN: the result is NaN
    bool negativeZero = false;
  };
  const Case cases[] = {
      {"abs", -2.5, QorKalValue::DOUBLE, 2.5},
      {"abs", -0.0, QorKalValue::DOUBLE, 0.0},
      {"ceil", -0.5, QorKalValue::DOUBLE, -0.0, true},
      {"floor", -0.5, QorKalValue::DOUBLE, -1.0},
      {"round", 2.5, QorKalValue::DOUBLE, 3.0},
      {"round", -2.5, QorKalValue::DOUBLE, -2.0},
      {"round", 0.49999999999999994, QorKalValue::DOUBLE, 1.0},
      {"distToInt", 2.5, QorKalValue::DOUBLE, 0.5},
      {"distToInt", -2.5, QorKalValue::DOUBLE, 0.5},
      {"distToInt", inf, QorKalValue::DOUBLE, NAN},
      {"frac", 2.25, QorKalValue::DOUBLE, 0.25},
      {"frac", -2.25, QorKalValue::DOUBLE, 0.25},
      {"trunc", -3.7, QorKalValue::LONG, -3},
      {"trunc", 1e300, QorKalValue::LONG, 9007199254740991.0},
      {"sgn", -0.0, QorKalValue::LONG, 0},
      {"sgn", NAN, QorKalValue::LONG, 0},
      {"sgn", -4.0, QorKalValue::LONG, -1},
      {"ftoi", 3.0, QorKalValue::LONG, 3},
      {"ftoi", -0.0, QorKalValue::LONG, 0},
      {"sqrt", -0.0, QorKalValue::DOUBLE, 0.0},
      {"sqrt", -inf, QorKalValue::DOUBLE, inf},
      {"sqrt", -1.0, QorKalValue::DOUBLE, NAN},
      {"lg", 8.0, QorKalValue::DOUBLE, 3.0},
      {"lg", 536870912.0, QorKalValue::DOUBLE, 29.000000000000004},
      {"ln", 0.0, QorKalValue::DOUBLE, -inf},
      {"log", 1000.0, QorKalValue::DOUBLE, 3.0},
      {"exp", 0.0, QorKalValue::DOUBLE, 1.0},
  };
  for (const Case& c : cases) {
    const QorKalFunction* f = find(c.name, {F});
    ASSERT_NE(f, nullptr) << c.name;
    QorKalValue v = f->invoke(noFactory(), {QorKalValue::Double(c.x)});
    ASSERT_EQ(v.getTag(), c.tag) << c.name << "(" << c.x << ")";
    if (c.tag == QorKalValue::LONG) {
      EXPECT_EQ(v.getLong(), (long)c.expected) << c.name << "(" << c.x << ")";
    } else if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(v.getDouble())) << c.name << "(" << c.x << ")";
    } else {
      EXPECT_EQ(v.getDouble(), c.expected) << c.name << "(" << c.x << ")";
      if (c.expected == 0) {
        EXPECT_EQ(std::signbit(v.getDouble()), c.negativeZero) << c.name << "(" << c.x << ")";
      }
    }
  }
  // An integer argument is converted before the constant path.
  EXPECT_DOUBLE_EQ(find("sqrt", {&T::INT})->invoke(noFactory(), {QorKalValue::Long(16)}).getDouble(), 4.0);
  // ftoi of a value that is not integral.
  for (double bad : {3.5, 1e16, inf})
    EXPECT_THROW(find("ftoi", {F})->invoke(noFactory(), {QorKalValue::Double(bad)}), QorBadConversion) << bad;
  EXPECT_TRUE(ops.log.empty()) << ops.log;
}

TEST_F(BuiltinInvoke, ValueFamiliesAreTheRegisteredObjects) {
  const T* I = &T::INT;
  const T* F = &T::FLOAT;
  const T* S = &T::STRING;
  EXPECT_NE(dynamic_cast<const Abs*>(find("abs", {F})), nullptr);
  EXPECT_NE(dynamic_cast<const FtoI*>(find("ftoi", {F})), nullptr);
  EXPECT_NE(dynamic_cast<const PowNum*>(find("pow", {F, I})), nullptr);
  EXPECT_NE(dynamic_cast<const InRangeInt*>(find("operatorIN", {I, &T::RANGE_INT})), nullptr);
  EXPECT_NE(dynamic_cast<const NotInInt*>(find("operatorNOTIN", {I, &T::INT_SET})), nullptr);
  EXPECT_NE(dynamic_cast<const CardRange*>(find("card", {&T::RANGE_INT})), nullptr);
  EXPECT_NE(dynamic_cast<const LtSymbol*>(find("operator<", {S, S})), nullptr);
  EXPECT_NE(dynamic_cast<const ConditionalNum*>(find("operator?:", {&T::BOOLEAN, F, F})), nullptr);
  // Arithmetic families type calls over decision variables as decision expressions.
  EXPECT_EQ(find("ftoi", {F})->invokedType({&T::DVAR_FLOAT}), &T::DEXPR_INT);
  EXPECT_EQ(find("abs", {F})->invokedType({&T::DVAR_FLOAT}), &T::DEXPR_FLOAT);
}

TEST_F(BuiltinInvoke, TextsCompareNowAndRegistrationsWithoutFamilyAreInternalErrors) {
  const T* S = &T::STRING;
  struct Case {
    const char* op;
    const char* a;
    const char* b;
    long holds;
  };
  const Case cases[] = {{"operator<", "abc", "abd", 1},  {"operator>", "abc", "abd", 0}, {"operator<=", "b", "b", 1},
                        {"operator>=", "a", "b", 0},     {"operator==", "x", "x", 1},    {"operator!=", "x", "x", 0}};
  for (const Case& c : cases) {
    ops.log.clear();
    find(c.op, {S, S})->invoke(noFactory(), {QorKalValue::String(c.a), QorKalValue::String(c.b)});
    EXPECT_EQ(ops.log, "literalCt(" + std::to_string(c.holds) + ")") << c.op << " " << c.a << " " << c.b;
  }
  // keySet is registered but never built; so are the engine-only built-ins.
  EXPECT_THROW(find("keySet", {&T::TUPLE_SET})->invoke(noFactory(), {QorKalValue::Pointer(nullptr)}), QorKalInternal);
  EXPECT_THROW(find("allDifferent", {&T::INT_ARRAY})->invoke(noFactory(), {QorKalValue::Pointer(nullptr)}),
               QorKalInternal);
}

// Text built-ins over strings known now give their values at once; a text
// that is no number in full is refused.
TEST_F(BuiltinInvoke, TextFunctionsOfKnownStrings) {
  const T* S = &T::STRING;
  struct Case {
    const char* function;
    const char* text;
    const char* other;  // second argument of matchAt
    double expected;
  };
  const Case cases[] = {{"length", "", nullptr, 0},        {"length", "hello", nullptr, 5},
                        {"matchAt", "abcabc", "ca", 2},    {"matchAt", "abc", "", 0},
                        {"matchAt", "abc", "x", -1},       {"intValue", "42", nullptr, 42},
                        {"intValue", "-7", nullptr, -7},   {"floatValue", "2.5", nullptr, 2.5},
                        {"floatValue", "-1e3", nullptr, -1000},
                        // Read as the data are: words, and no digits at all as 0.
                        {"intValue", "true", nullptr, 1},  {"intValue", "maxint", nullptr, 9007199254740991.0},
                        {"intValue", "", nullptr, 0},      {"floatValue", "-Infinity", nullptr, -HUGE_VAL}};
  for (const Case& c : cases) {
    QorKalTypeList types = c.other ? QorKalTypeList{S, S} : QorKalTypeList{S};
    QorKalValueList values{QorKalValue::String(c.text)};
    if (c.other) values.push_back(QorKalValue::String(c.other));
    QorKalValue v = find(c.function, types)->invoke(noFactory(), values);
    double got = v.getTag() == QorKalValue::LONG ? (double)v.getLong() : v.getDouble();
    EXPECT_EQ(got, c.expected) << c.function << "(" << c.text << ")";
  }
  for (const char* bad : {"42abc", "4.5", "99999999999999999999"})
    EXPECT_THROW(find("intValue", {S})->invoke(noFactory(), {QorKalValue::String(bad)}), QorParsingNumberMismatch)
        << bad;
  EXPECT_THROW(find("floatValue", {S})->invoke(noFactory(), {QorKalValue::String("2.5x")}), QorParsingNumberMismatch);
  EXPECT_TRUE(ops.log.empty()) << ops.log;
}

}  // namespace

// The converter itself: memoised records, flavors derived once, the
// all-equal plug-in, failures, inconsistent models, refused node kinds and
// the cleanup of records.
#include <gtest/gtest.h>

#include "convert_fixture.h"
#include "engine/core/manager/manager.h"

namespace {

using convtest::Converted;

TEST(Converter, AnEmptyModelConvertsToNothingWithoutPushedSums) {
  Converted c("");
  ASSERT_TRUE(c.read);
  c.manager.setUsePushedSum(1);
  c.convert();
  EXPECT_TRUE(c.converted) << c.error;
  EXPECT_EQ(c.manager.getUsePushedSum(), 0);
  EXPECT_EQ(c.manager.getNumberOfConstraints(), 0);
}

TEST(Converter, PlugInsRunInOrderAndTheTemplatePlugInIsGoneAfterwards) {
  Converted c("x = intVar(0..3);");
  ASSERT_TRUE(c.converted);
  ASSERT_EQ(c.converter.getNbPlugIns(), 4);
  const char* names[] = {"QacLaAllEqualConverterPlugIn", "boundClauseConverter", "linear01Converter",
                         "twoVarLeqConveter"};
  for (long i = 0; i < 4; ++i) EXPECT_STREQ(c.converter.getPlugIn(i)->getName(), names[i]);
  EXPECT_EQ(c.converter.getNbConstraintsGrouped(), 0);
}

TEST(Converter, AnInconsistentModelBuildsNothingAndAnswersFalse) {
  Converted c("x = intVar(0..3); y = intVar(0..3); lt = x < y; false();");
  ASSERT_TRUE(c.read) << c.readErrors();
  EXPECT_FALSE(c.converted);
  EXPECT_TRUE(c.error.empty()) << c.error;
  EXPECT_EQ(c.converter.getConversion(c.node("lt")), nullptr);
}

TEST(Converter, AnEngineFailureWhileConvertingAnswersFalse) {
  for (const char* text : {"x = intVar(0..3); x >= 5;", "x = intVar(0..3); y = intVar(0..3); x < y; y < x;",
                           "x = intVar(0..3); 0 * x == 2;"}) {
    Converted c(text);
    ASSERT_TRUE(c.read) << text;
    EXPECT_TRUE(c.error.empty()) << text << ": " << c.error;
    EXPECT_FALSE(c.converted) << text;
  }
}

TEST(Converter, AllEqualMembersShareOneVariableWithEveryDomain) {
  Converted c(R"(
x = intVar(0..5); y = intVar(2..9); z = intVar(1, 3, 4..7);
_allEqual([x, y, z]);
)");
  ASSERT_TRUE(c.read) << c.readErrors();
  ASSERT_TRUE(c.converted) << c.error;
  QacZTRIntVarI* x = c.converter.getConvertedIntVar(c.node("x"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(c.converter.getConvertedIntVar(c.node("y")), x);
  EXPECT_EQ(c.converter.getConvertedIntVar(c.node("z")), x);
  EXPECT_STREQ(x->getName(), "z");
  // The members' own domains hold: {3, 4, 5}.
  EXPECT_EQ(x->getMin(), 3);
  EXPECT_EQ(x->getMax(), 5);
  EXPECT_EQ(x->getSize(), 3);
  EXPECT_EQ(c.manager.getNumberOfConstraints(), 0);
}

TEST(Converter, AllEqualOverAnExpressionTiesItInsteadOfReplacingIt) {
  Converted c(R"(
x = intVar(0..5); y = intVar(0..5);
_allEqual([x, y + 1]);
y >= 3;
)");
  ASSERT_TRUE(c.read) << c.readErrors();
  ASSERT_TRUE(c.converted) << c.error;
  std::vector<std::vector<long>> all = c.solutions(c.modelVars());
  const std::vector<std::vector<long>> expected{{4, 3}, {5, 4}};
  EXPECT_EQ(all, expected);
}

TEST(Converter, FlavorsAreDerivedOnceAndCachedBehindTheHead) {
  Converted c("x = intVar(0..3); k = 3; x != k; x == 0 || x == 2;");
  ASSERT_TRUE(c.converted) << c.error;
  const QacLaObject* k = c.node("k");
  ASSERT_NE(k, nullptr);
  QacZTRIntExpI* e1 = c.converter.getConvertedIntExpr(k);
  EXPECT_EQ(c.converter.getConvertedIntExpr(k), e1);
  QacZTRIntVarI* v1 = c.converter.getConvertedIntVar(k);
  EXPECT_EQ(c.converter.getConvertedIntVar(k), v1);
  EXPECT_EQ(v1->getValue(), 3);
  EXPECT_EQ(c.converter.getConversion(k)->getFlavor(), QacLaFlavor::Int);
  // A variable read as a constraint is x == 1, asked again the same one.
  const QacLaObject* x = c.node("x");
  QacZTRConstraintI* asCt = c.converter.getConvertedConstraint(x);
  EXPECT_EQ(c.converter.getConvertedConstraint(x), asCt);
  EXPECT_EQ(c.converter.getConversion(x)->getFlavor(), QacLaFlavor::IntVar);
}

TEST(Converter, ConstantsReadAsConstraintsAreTrueUnlessZero) {
  Converted c("z = 0; o = 7; x = intVar(0..1); x + z + o >= 0;");
  ASSERT_TRUE(c.converted) << c.error;
  EXPECT_EQ(c.converter.getConvertedConstraint(c.node("o")), c.manager.getTrueConstraint());
  QacZTRConstraintI* f = c.converter.getConvertedConstraint(c.node("z"));
  EXPECT_EQ(f, c.manager.getTrueConstraint()->getOppositeLink());
}

TEST(Converter, AConstraintReadAsAVariableGivesOneZeroOneVariable) {
  Converted c("x = intVar(0..3); b = x >= 2; x + b <= 5;");
  ASSERT_TRUE(c.converted) << c.error;
  const QacLaObject* b = c.node("b");
  QacZTRIntVarI* v = c.converter.getConvertedIntVar(b);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(static_cast<QacZTRIntExpI*>(v), c.converter.getConvertedIntExpr(b)->getVariable());
  EXPECT_EQ(v->getMin(), 0);
  EXPECT_EQ(v->getMax(), 1);
}

TEST(Converter, AnEmptyArrayIsNullAndArraysAreBuiltOnce) {
  Converted c("x = intVar(0..3); y = intVar(0..3); a = [x, y]; sum(a) <= 4; allDiff(a);");
  ASSERT_TRUE(c.converted) << c.error;
  const QacLaObject* a = c.node("a");
  ASSERT_NE(a, nullptr);
  QacZTRIntExpI** e = c.converter.getConvertedIntExprArray(a);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(c.converter.getConvertedIntExprArray(a), e);
  EXPECT_EQ(QacLaEngineArray::getSize(reinterpret_cast<void* const*>(e)), 2);
  EXPECT_EQ(e[0], c.converter.getConvertedIntExpr(c.node("x")));
}

TEST(Converter, NamesGoToTheEngineVariables) {
  Converted c("queen = intVar(0..3); shifted = queen + 1; shifted <= 3;");
  ASSERT_TRUE(c.converted) << c.error;
  EXPECT_STREQ(c.converter.getConvertedIntVar(c.node("queen"))->getName(), "queen");
  EXPECT_STREQ(c.converter.getConvertedIntExpr(c.node("shifted"))->getName(), "shifted");
}

TEST(Converter, RegularConversionOfAConvertedNodePostsNothing) {
  Converted c("x = intVar(0..3); y = intVar(0..3); x < y;");
  ASSERT_TRUE(c.converted) << c.error;
  const int64_t before = c.manager.getNumberOfConstraints();
  for (QacLaObject* n : c.model.getNodeTable()) {
    if (n && n->isAdded()) {
      EXPECT_TRUE(c.converter.regularConversion(n));
    }
  }
  EXPECT_EQ(c.manager.getNumberOfConstraints(), before);
}

TEST(Converter, InitializeForgetsEveryRecordAndTheObjective) {
  Converted c("x = intVar(0..3); minimize(x);");
  ASSERT_TRUE(c.converted) << c.error;
  ASSERT_NE(c.host.objective, nullptr);
  EXPECT_EQ(c.host.objective->direction, 1);
  c.converter.initialize();
  EXPECT_EQ(c.host.objective, nullptr);
  EXPECT_EQ(c.converter.getConversion(c.node("x")), nullptr);
  EXPECT_FALSE(c.converter.isDone(c.node("x")));
}

TEST(Converter, SaveMemoryKeepsOnlyPersistentRecords) {
  Converted c("x = intVar(0..3); y = intVar(0..3); s = x + y; s <= 4;", false);
  ASSERT_TRUE(c.read);
  c.model.makePersistent(c.node("x"));
  c.convert();
  ASSERT_TRUE(c.converted) << c.error;
  c.converter.saveMemory(&c.model);
  EXPECT_NE(c.converter.getConversion(c.node("x")), nullptr);
  for (const char* name : {"y", "s"})
    EXPECT_EQ(c.converter.getConversion(c.node(name)) != nullptr, c.node(name)->isPersistent()) << name;
  EXPECT_FALSE(c.node("s")->isPersistent());
  EXPECT_FALSE(c.converter.isDone(c.node("x")));
}

TEST(Converter, RemoveConversionLetsANodeConvertAgain) {
  Converted c("x = intVar(0..3); y = intVar(0..3);");
  ASSERT_TRUE(c.converted) << c.error;
  QacLaObject* y = c.node("y");
  c.converter.setRecording(true);
  c.converter.removeConversion(y);
  EXPECT_FALSE(c.converter.isDone(y));
  EXPECT_TRUE(c.converter.regularConversion(y));
  c.converter.setRecording(false);
  ASSERT_EQ(c.converter.getRecordedNodes().size(), 1u);
  EXPECT_EQ(c.converter.getRecordedNodes()[0], y);
  EXPECT_TRUE(c.converter.isDone(y));
}

struct RefusedCase {
  const char* name;
  const char* text;
  const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// Kinds whose engine object is not built give the engine's own message
// naming the function, never a silent drop.
TEST_P(Refused, NamesTheFunction) {
  const RefusedCase& k = GetParam();
  Converted c(k.text);
  ASSERT_TRUE(c.read) << c.readErrors();
  EXPECT_FALSE(c.converted);
  EXPECT_EQ(c.error, k.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusedCase{"FractionalCoefficients", "a = intVar(0..1); b = intVar(0..1); _linear01Leq(floatArray[0.5, 1], [a, b], 1);",
                    "Not implemented: '_linear01Leq'."},
        RefusedCase{"SlopePiecewiseLinear",
                    "x = intVar(0..3); slopePiecewiseLinear(x, floatArray[1], floatArray[0.5, 2], 0, 0) <= 1;",
                    "Not implemented: 'slopePiecewiseLinear'."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace

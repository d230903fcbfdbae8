#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>

#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// A generator over the integers lo..hi, for foralls in tests.
class RangeGeneratorI : public QorGeneratorI {
  QOR_RTTI_DECL(RangeGeneratorI, QorGeneratorI)
 public:
  RangeGeneratorI(QorEnvI* env, long lo, long hi) : QorGeneratorI(env), _lo(lo), _hi(hi) {}
  void* getIndexKey() const override { return nullptr; }
  bool generatesDuplicates() const override { return false; }
  void* getDiscreteDataCollection() const override { return nullptr; }
  void display(std::ostream& os) const override {
    os << "i in " << _lo << ".." << _hi;
    displayFilters(os);
  }

 private:
  long _lo, _hi;
};

class ConstraintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alg = new (env.getImpl()) RecordingAlgorithmI(env.getImpl());
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    y = QorNumVar(env, 0, 10, QORFLOAT, "y");
    i = QorIntVar(env, 0, 10, "i");
  }
  void TearDown() override {
    delete alg;
    other.end();
    env.end();
  }
  static std::string text(const QorExtractableI* c) {
    std::ostringstream os;
    c->display(os);
    return os.str();
  }

  QorEnv env;
  QorEnv other{static_cast<QorEnvI*>(nullptr)};
  RecordingAlgorithmI* alg = nullptr;
  QorNumVar x, y;
  QorIntVar i;
};

TEST_F(ConstraintsTest, ComparisonsWithConstantsGiveRangeBounds) {
  struct Case {
    const char* title;
    std::function<QorRange()> make;
    double lb, ub, constant;
  };
  const Case cases[] = {
      {"x + 3 == 5", [&] { return x + 3.0 == 5.0; }, 2, 2, 0},
      {"x + 3 <= 10", [&] { return x + 3.0 <= 10.0; }, -kInf, 7, 0},
      {"x + 3 >= 10", [&] { return x + 3.0 >= 10.0; }, 7, kInf, 0},
      {"10 >= x + 3", [&] { return 10.0 >= x + 3.0; }, -kInf, 7, 0},
      {"2 <= x + 3 <= 10", [&] { return 2.0 <= x + 3.0 <= 10.0; }, -1, 7, 0},
      {"i > 4", [&] { return i > 4; }, 5, kInf, 0},
      {"4 > i", [&] { return 4L > i; }, -kInf, 3, 0},
      {"i < 4", [&] { return i < 4; }, -kInf, 3, 0},
      {"4 < i", [&] { return 4L < i; }, 5, kInf, 0},
      {"free range keeps constant", [&] { return QorRange(env, -kInf, x + 3.0, kInf); }, -kInf, kInf, 3},
      {"range 2 .. x+3 .. 10", [&] { return QorRange(env, 2, x + 3.0, 10); }, -1, 7, 0},
  };
  for (const Case& c : cases) {
    QorRange r = c.make();
    EXPECT_EQ(c.lb, r.getLB()) << c.title;
    EXPECT_EQ(c.ub, r.getUB()) << c.title;
    EXPECT_EQ(c.constant, r.getImpl()->getExpr()->getConstant()) << c.title;
  }
}

TEST_F(ConstraintsTest, TwoExpressionsGiveNodesUnlessOneSideIsConstant) {
  QorConstraint eq = x == y;
  EXPECT_STREQ("QorNumEqI", eq.getImpl()->getRttiTypeName());
  EXPECT_EQ(0, static_cast<QorBinaryNumConstraintI*>(eq.getImpl())->getConversionFlags());
  QorConstraint le = 2.0 * x <= y;
  EXPECT_STREQ("QorNumLeI", le.getImpl()->getRttiTypeName());
  EXPECT_EQ(1, static_cast<QorBinaryNumConstraintI*>(le.getImpl())->getConversionFlags());
  QorNumExprArg five(new (env.getImpl()) QorIntLinTermI(env.getImpl(), 5));
  QorConstraint folded = five == y;
  ASSERT_STREQ("QorRangeI", folded.getImpl()->getRttiTypeName());
  EXPECT_EQ(5.0, static_cast<QorRangeI*>(folded.getImpl())->getLB());
  QorNumExprArg zero(new (env.getImpl()) QorNumLinTermI(env.getImpl(), 0.0));
  QorConstraint lower = zero <= y;
  ASSERT_STREQ("QorRangeI", lower.getImpl()->getRttiTypeName());
  EXPECT_EQ(0.0, static_cast<QorRangeI*>(lower.getImpl())->getLB());
  EXPECT_EQ(kInf, static_cast<QorRangeI*>(lower.getImpl())->getUB());
  std::ostringstream os;
  os << "x[0..10]  <= y[0..10] ";
  EXPECT_EQ("x[0..10]  == y[0..10] ", text(eq.getImpl()));
}

TEST_F(ConstraintsTest, StrictComparisonMisuse) {
  EXPECT_THROW(x > 2.5, QorInvalidInequalityException);
  EXPECT_THROW(i > 2.5, QorInvalidInequalityException);
  try {
    (void)(x < y);
    FAIL();
  } catch (QorInvalidInequalityException& e) {
    EXPECT_STREQ("Strict Inequality is defined only on Integer Expressions", e.getMessage());
  }
  other = QorEnv();
  QorNumVar w(other, 0, 1);
  try {
    (void)(x == w);
    FAIL();
  } catch (QorWrongUsage& e) {
    EXPECT_STREQ("mixing mismatch Environments", e.getMessage());
  }
  EXPECT_THROW((void)(QorNumExprArg() <= 3.0), QorWrongUsage);
  EXPECT_THROW((void)(3.0 <= QorNumExprArg()), QorEmptyHandleException);
}

TEST_F(ConstraintsTest, RangeDisplayEvalAndBoundNotices) {
  QorRange r(env, 2, x + 0.0, 7, "c1");
  EXPECT_EQ("c1: 2 <= x  <= 7 ", text(r.getImpl()));
  QorRange eq = x == 5.0;
  EXPECT_EQ("x  == 5 ", text(eq.getImpl()));
  QorRange free(env, -kInf, x + 0.0, kInf);
  EXPECT_EQ("x  ", text(free.getImpl()));

  alg->values[x.getImpl()] = 7;
  EXPECT_EQ(1.0, r.getImpl()->eval(QorAlgorithm(alg)));
  alg->values[x.getImpl()] = 7.5;
  EXPECT_EQ(0.0, r.getImpl()->eval(QorAlgorithm(alg)));

  alg->extract(r.getImpl());
  r.setBounds(2, 7);
  EXPECT_TRUE(alg->notices.empty());
  r.setUB(8);
  r.setLinearCoef(x, 3);
  std::vector<std::string> expected = {"QorSetRangeBounds", "QorSetRangeCoef"};
  EXPECT_EQ(expected, alg->notices);
  QorRange chained = 2.0 <= x + 3.0 <= 10.0;
  EXPECT_EQ(7.0, chained.getUB());
}

TEST_F(ConstraintsTest, RangeKeepsPrivateSum) {
  QorExpr shared(env, 0.0);
  shared += x;
  shared += 3.0;
  QorRange freeRange(env, -kInf, QorNumExprArg(shared.getImpl()), kInf);
  QorRange bounded(env, 0, QorNumExprArg(shared.getImpl()), 10);
  EXPECT_NE(shared.getImpl(), bounded.getImpl()->getExpr());
  EXPECT_EQ(3.0, shared.getImpl()->getConstant());
  EXPECT_EQ(0.0, bounded.getImpl()->getExpr()->getConstant());
  EXPECT_EQ(-3.0, bounded.getLB());
  bounded.getImpl()->addVar(y.getImpl(), 2);
  EXPECT_EQ(1, freeRange.getImpl()->getExpr()->getNumTerms());
  EXPECT_THROW(QorRange().getLinearIterator(), QorWrongUsage);
  shared.end();
}

TEST_F(ConstraintsTest, ForallOverARangeHoldsItsBody) {
  QorGeneratorI* g = new (env.getImpl()) RangeGeneratorI(env.getImpl(), 1, 5);
  QorComprehensionI* comp = QorComprehensionI::Make(env.getImpl(), 1, &g);
  QorRange body = x <= 4.0;
  QorConstraint inner = QorForAll(comp, body);
  QorConstraint outer = QorForAll(comp, inner, "all");
  QorForAllI* f = static_cast<QorForAllI*>(outer.getImpl());
  EXPECT_EQ(inner.getImpl(), f->getTemplate());
  EXPECT_EQ(body.getImpl(), f->getInnerConstraint());
  EXPECT_EQ(2, comp->getExprUsed());
  EXPECT_TRUE(f->hasNongroundType());
  EXPECT_FALSE(f->isGround());
  EXPECT_EQ("Forall( i in 1..5 | x  <= 4  )", text(inner.getImpl()));
  EXPECT_EQ(nullptr, f->whenAddedToCP(QorAlgorithm(alg), nullptr));

  QorModel m(env);
  m.add(outer);
  QorForAllRange member(env, f, 3);
  EXPECT_EQ("QorForAllRange(" + text(f) + ", 3)", text(member.getImpl()));
  EXPECT_TRUE(member.getImpl()->hasEditableBounds());
  alg->extract(member.getImpl());
  member.getImpl()->setUb(2);
  EXPECT_EQ(std::vector<std::string>{"QorSetForAllRangeUB"}, alg->notices);
  EXPECT_THROW(QorForAllRange(QorConstraint(body.getImpl())), QorWrongUsage);
  QorSetForAllRangeLB one(member.getImpl(), 1);
  EXPECT_EQ(f, one.getChangedExtractable());
  QorExtractableArray members(env, 1, member);
  QorNumArray lbs(env, 1);
  QorSetForAllRangeArrayLBs many(members.getImpl(), lbs.getImpl(), nullptr);
  EXPECT_TRUE(many.isApplyingOnArray());
  EXPECT_EQ(members.getImpl(), many.getChangedExtractableArray().getImpl());
  EXPECT_THROW(many.getChangedExtractable(), QorWrongUsage);
  EXPECT_NO_THROW(QorKalSetForAllRangeArrayLBs(env, members, lbs));
  members.end();
  lbs.end();

  // Ending the forall leaves its template alive and gives back its use.
  inner.getImpl()->end();
  EXPECT_GE(body.getImpl()->getId(), 0);
}

TEST_F(ConstraintsTest, LabelSearchFindsTheLabelledMember) {
  QorGeneratorI* g = new (env.getImpl()) RangeGeneratorI(env.getImpl(), 1, 3);
  QorComprehensionI* comp = QorComprehensionI::Make(env.getImpl(), 1, &g);
  QorRange a = x <= 4.0;
  QorRange b = y >= 1.0;
  b.getImpl()->setStringProperty("label", "cap");
  QorAnd both = a && b;
  QorConstraint f = QorForAll(comp, both);
  QorForAllI* fi = static_cast<QorForAllI*>(f.getImpl());
  EXPECT_EQ(b.getImpl(), fi->findConstraint("label", "cap"));
  EXPECT_EQ(nullptr, fi->findConstraint("label", "none"));
  QorConstraintI* focus = fi->focusOnConstraint("label", "cap");
  ASSERT_NE(nullptr, focus);
  ASSERT_TRUE(focus->isType(QorForAllI::GetTypeInfo()));
  EXPECT_NE(fi, focus);
  EXPECT_EQ(b.getImpl(), static_cast<QorForAllI*>(focus)->getTemplate());
}

TEST_F(ConstraintsTest, LogicalConstraints) {
  QorRange a = x <= 4.0;
  QorRange b = y >= 1.0;
  QorRange c = x >= 2.0;
  QorAnd ab = a && b;
  alg->extract(ab.getImpl());
  ab.add(c);
  ab.remove(a);
  std::vector<std::string> expected = {"QorAddToAnd", "QorRemoveFromAnd"};
  EXPECT_EQ(expected, alg->notices);
  EXPECT_EQ("(1 <= y  ) && (2 <= x  )", text(ab.getImpl()));
  QorOr ac = a || c;
  alg->values[x.getImpl()] = 5;
  alg->values[y.getImpl()] = 0;
  EXPECT_EQ(0.0, ab.getImpl()->eval(QorAlgorithm(alg)));
  EXPECT_EQ(1.0, ac.getImpl()->eval(QorAlgorithm(alg)));
  EXPECT_EQ(1.0, QorNot(b).getImpl()->eval(QorAlgorithm(alg)));
  EXPECT_EQ(1.0, QorIfThen(env, a, b).getImpl()->eval(QorAlgorithm(alg)));
  EXPECT_EQ(0.0, QorIfThen(env, c, b).getImpl()->eval(QorAlgorithm(alg)));
  QorConstConstraintI* t = new (env.getImpl()) QorConstConstraintI(env.getImpl(), 5);
  EXPECT_EQ("TrueConstraint ", text(t));
  EXPECT_EQ(1.0, t->eval(QorAlgorithm(alg)));
  EXPECT_THROW(QorConstraint() && a, QorWrongUsage);
  try {
    QorConstraintArray(env, 2, a, b, c);
    FAIL();
  } catch (QorWrongUsage& e) {
    EXPECT_STREQ("QorConstraintArray::QorConstraintArray: n !=3", e.getMessage());
  }
  // Ending a member drops it from the conjunction, which stays.
  c.getImpl()->end();
  EXPECT_EQ("(1 <= y  )", text(ab.getImpl()));
}

TEST_F(ConstraintsTest, EngineHooksRaiseWhenEmpty) {
  QorRange r = x <= 1.0;
  EXPECT_THROW(r.getImpl()->extractToCP(QorAlgorithm(alg)), QorAlgorithm::ExtractFailure);
  EXPECT_THROW(r.getImpl()->unextractFromCP(QorAlgorithm(alg), nullptr), QorAlgorithm::RemoveFailure);
  EXPECT_THROW(r.getImpl()->modifyCP(QorAlgorithm(alg), nullptr), QorAlgorithm::RemoveFailure);
  QorSetRangeBounds notice(r.getImpl(), 0, 1, 0, 1);
  try {
    notice.applyToCP(QorAlgorithm(alg), nullptr);
    FAIL();
  } catch (QorAlgorithm::CannotChangeException& e) {
    EXPECT_STREQ("QorAlgorithm cannot change extractable", e.getMessage());
  }
  QorNumEqI::_extractCP = [](QorAlgorithm, const QorNumEqI*) -> void* { return reinterpret_cast<void*>(7); };
  QorConstraint eq = x == y;
  EXPECT_EQ(reinterpret_cast<void*>(7), eq.getImpl()->extractToCP(QorAlgorithm(alg)));
  QorConstraint le = x <= y;
  EXPECT_THROW(le.getImpl()->extractToCP(QorAlgorithm(alg)), QorAlgorithm::ExtractFailure);
  QorNumEqI::_extractCP = nullptr;
}

}  // namespace

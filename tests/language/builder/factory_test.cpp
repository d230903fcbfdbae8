#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/objects/objective_criteria.h"
#include "factory_fixture.h"
#include "language/builder/display.h"
#include "language/printer/printer.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/schema.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"

using factorytest::FactoryTest;

namespace {

QorKalValue nullPointer() { return QorKalValue::Pointer(nullptr); }

template <class T>
bool is(const QorRtti* x) {
  return x && x->isType(T::GetTypeInfo());
}

long intConstant(QorExtractableI* x) {
  EXPECT_TRUE(is<QorIntLinTermI>(x));
  return static_cast<QorIntLinTermI*>(x)->getConstant();
}

// --- construction -------------------------------------------------------------------------

TEST_F(FactoryTest, InstallsOneDisplayPerEnvironmentAndAnEvaluator) {
  QorKalDisplayI* display = QorKalDisplayI::GetInstance(e());
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(is<QorMyKalDisplayI>(display));
  {
    QorKalKorvelFactory second(e(), e(), *settings);
    EXPECT_EQ(QorKalDisplayI::GetInstance(e()), display);
  }
  EXPECT_EQ(QorKalDisplayI::GetInstance(e()), display);
  EXPECT_NE(f().getEvaluator(), nullptr);
  EXPECT_FALSE(f().usesMultipleEnv());
  EXPECT_EQ(f().getKalCloneEnv(), e());
  EXPECT_NE(f().getRandom(), nullptr);
}

TEST_F(FactoryTest, DisplayTextIsTheObjectsPrintedForm) {
  auto* display = static_cast<QorMyKalDisplayI*>(QorKalDisplayI::GetInstance(e()));
  QorNumVarI* x = f().numVar(0, 10, true, "x");
  char* text = display->displayText(x);
  std::ostringstream expected;
  display->getPrinter()->printOther(expected, x);
  EXPECT_EQ(std::string(text), expected.str());
  EXPECT_NE(std::string(text).find('x'), std::string::npos);
  delete[] text;
  f().endAll();
}

TEST_F(FactoryTest, SymbolsAreInternedInTheDataEnvironment) {
  QorSymbolI* a = f().symbol("abc");
  EXPECT_EQ(a, f().symbol("abc"));
  EXPECT_EQ(f().symbolString("abc"), f().symbolString("abc"));
  EXPECT_STREQ(f().symbolString("abc"), "abc");
}

// --- literal conversions ----------------------------------------------------------------------

TEST_F(FactoryTest, IntegerLiteralsTruncateTowardZero) {
  struct Case {
    QorKalValue value;
    long expected;
  };
  const std::vector<Case> cases = {{QorKalValue::Long(7), 7},
                                   {QorKalValue::Long(-3), -3},
                                   {QorKalValue::Double(2.7), 2},
                                   {QorKalValue::Double(-2.7), -2},
                                   {QorKalValue::Double(0.4), 0}};
  for (const Case& c : cases) EXPECT_EQ(intConstant(f().getLiteralInt(c.value)), c.expected);
  EXPECT_EQ(f().getConstraintCount(), 0);
}

TEST_F(FactoryTest, NumericLiteralsKeepIntegersIntegral) {
  QorNumExprI* i = f().getLiteralNum(QorKalValue::Long(3));
  EXPECT_TRUE(is<QorIntLinTermI>(i));
  QorNumExprI* d = f().getLiteralNum(QorKalValue::Double(1.5));
  ASSERT_TRUE(is<QorNumLinTermI>(d));
  EXPECT_DOUBLE_EQ(static_cast<QorNumLinTermI*>(d)->getConstant(), 1.5);
  // An object of the right kind is handed back as it is.
  QorKalValue same = QorKalValue::Pointer(i);
  EXPECT_EQ(f().getLiteralNum(same), i);
  EXPECT_EQ(f().getLiteralInt(same), i);
}

TEST_F(FactoryTest, ConstraintLiteralsAreRecordedConstants) {
  struct Case {
    const char* name;
    QorKalValue value;
    bool truth;
  };
  QorNumLinTermI* pointNine = new (e()) QorNumLinTermI(e(), 0.9);
  QorNumLinTermI* minusTwo = new (e()) QorNumLinTermI(e(), -2.0);
  QorIntLinTermI* four = new (e()) QorIntLinTermI(e(), 4);
  const std::vector<Case> cases = {{"zero", QorKalValue::Long(0), false},
                                   {"five", QorKalValue::Long(5), true},
                                   {"float term 0.9", QorKalValue::Pointer(pointNine), false},
                                   {"float term -2", QorKalValue::Pointer(minusTwo), true},
                                   {"integer term 4", QorKalValue::Pointer(four), true}};
  long recorded = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QorConstraintI* ct = f().getLiteralConstraint(c.value);
    ASSERT_TRUE(is<QorConstConstraintI>(ct));
    EXPECT_EQ(static_cast<QorConstConstraintI*>(ct)->isTrue(), c.truth);
    EXPECT_EQ(f().getConstraintCount(), ++recorded);
  }
  // A constraint is handed back without a new record.
  QorConstraintI* ct = f().literalCt(1);
  EXPECT_EQ(f().getLiteralConstraint(QorKalValue::Pointer(ct)), ct);
  EXPECT_EQ(f().getConstraintCount(), recorded + 1);
  f().endAll();
}

TEST_F(FactoryTest, ConstraintLiteralsRefuseTermsWithVariablesAndOtherObjects) {
  QorNumVarI* x = f().numVar(0, 4, true, "x");
  QorIntExprI* withVar = f().plus(x, f().getLiteralInt(QorKalValue::Long(1)));
  try {
    f().getLiteralConstraint(QorKalValue::Pointer(withVar));
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "Problem with IntLinTerm");
  }
  QorIntRangeI* range = new (e()) QorIntRangeI(e(), 1, 3);
  try {
    f().getLiteralConstraint(QorKalValue::Pointer(range));
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorKalKorvelFactory::getLiteralConstraint");
  }
  delete range;
  EXPECT_EQ(f().getConstraintCount(), 0);
  f().endAll();
}

TEST_F(FactoryTest, ConversionsOfNoneGiveNoneAndWrongKindsAssert) {
  EXPECT_EQ(f().getLiteralInt(nullPointer()), nullptr);
  EXPECT_EQ(f().getLiteralNum(nullPointer()), nullptr);
  EXPECT_EQ(f().getLiteralConstraint(nullPointer()), nullptr);
  EXPECT_EQ(f().getLiteralIntRange(nullPointer()), nullptr);
  EXPECT_EQ(f().getLiteralIntCollection(nullPointer()), nullptr);
  EXPECT_EQ(f().getLiteralNumCollection(nullPointer()), nullptr);
  EXPECT_EQ(f().getLiteralTuple(nullPointer()), nullptr);
  EXPECT_EQ(f().getConstraintCount(), 0);

  EXPECT_THROW(f().getLiteralInt(QorKalValue::String("a")), QorKalAssertFailed);
  EXPECT_THROW(f().getLiteralConstraint(QorKalValue::Double(1.0)), QorKalAssertFailed);
  EXPECT_THROW(f().getLiteralIntRange(QorKalValue::Long(1)), QorKalAssertFailed);
  EXPECT_THROW(f().getLiteralSymbol(QorKalValue::Long(1)), QorKalAssertFailed);
  // An object of the wrong class.
  QorNumLinTermI* half = new (e()) QorNumLinTermI(e(), 0.5);
  EXPECT_THROW(f().getLiteralInt(QorKalValue::Pointer(half)), QorKalAssertFailed);
  EXPECT_EQ(f().getConstraintCount(), 0);
}

TEST_F(FactoryTest, CollectionsBecomeSetExpressions) {
  QorIntRangeI* range = new (e()) QorIntRangeI(e(), 2, 6);
  range->setName("R");
  QorIntRangeExprI* r = f().getLiteralIntRange(QorKalValue::Pointer(range));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(intConstant(r->getLowerBound()), 2);
  EXPECT_EQ(intConstant(r->getUpperBound()), 6);
  EXPECT_STREQ(r->getName(), "R");
  EXPECT_EQ(f().getLiteralIntRange(QorKalValue::Pointer(r)), r);

  QorIntCollectionExprI* asRange = f().getLiteralIntCollection(QorKalValue::Pointer(range));
  EXPECT_TRUE(is<QorIntRangeExprI>(asRange));
  EXPECT_EQ(asRange->getName(), nullptr);
  QorIntSetI* set = new (e()) QorIntSetI(e());
  set->add(3);
  QorIntCollectionExprI* asSet = f().getLiteralIntCollection(QorKalValue::Pointer(set));
  ASSERT_TRUE(is<QorIntCollectionConstI>(asSet));
  EXPECT_EQ(static_cast<QorIntCollectionConstI*>(asSet)->getCollection(), set);
  EXPECT_EQ(f().getIntCollectionIfConst(asSet), set);
  EXPECT_EQ(f().getIntCollectionIfConst(r), nullptr);
  QorNumSetI* floats = new (e()) QorNumSetI(e());
  QorNumCollectionExprI* asFloats = f().getLiteralNumCollection(QorKalValue::Pointer(floats));
  EXPECT_EQ(f().getNumCollectionIfConst(asFloats), floats);
  e()->release(r);
  e()->release(asRange);
  e()->release(asSet);
  e()->release(asFloats);
  delete set;
  delete floats;
  delete range;
}

TEST_F(FactoryTest, UnbuiltKindsRaiseInternalErrors) {
  EXPECT_THROW(f().getLiteralTuple(QorKalValue::Pointer(e()->makeSymbol("a"))), QorKalInternal);
  EXPECT_THROW(f().intervalVar("i", nullptr), QorKalInternal);
  EXPECT_THROW(f().sequenceVar("s", nullptr), QorKalInternal);
}

// --- properties -------------------------------------------------------------------------------

TEST_F(FactoryTest, StaticLexKeepsItsCriteriaInOrder) {
  QorNumExprI* a = f().getLiteralNum(QorKalValue::Long(1));
  QorNumExprI* b = f().getLiteralNum(QorKalValue::Long(2));
  auto* lex = dynamic_cast<QorMultiCriterionExprI*>(f().staticLex(a, b));
  ASSERT_NE(lex, nullptr);
  EXPECT_EQ(lex->getType(), QorMultiCriterionExprI::StaticLex);
  ASSERT_EQ(lex->getNumCriteria(), 2);
  EXPECT_EQ(lex->getCriterion(0), a);
  EXPECT_EQ(lex->getCriterion(1), b);
}

TEST_F(FactoryTest, LocationsAndLabels) {
  QorConstraintI* ct = f().literalCt(1);
  QorKalKorvelFactory::addLocation(ct, QorKalLocationI::UNKNOWN);
  EXPECT_FALSE(QorKalKorvelFactory::HasLocation(ct));
  EXPECT_EQ(&QorKalKorvelFactory::GetLocation(ct), &QorKalLocationI::UNKNOWN);
  QorKalLocationI* at = QorKalLocationI::GetLocation(e(), 3, 1, 3, 9, "m.mod");
  ASSERT_NE(at, nullptr);
  QorKalKorvelFactory::addLocation(ct, *at);
  EXPECT_TRUE(QorKalKorvelFactory::HasLocation(ct));
  EXPECT_EQ(&QorKalKorvelFactory::GetLocation(ct), at);

  EXPECT_FALSE(QorKalKorvelFactory::HasLocation(nullptr));
  EXPECT_EQ(&QorKalKorvelFactory::GetLocation(nullptr), &QorKalLocationI::UNKNOWN);
  EXPECT_FALSE(QorKalKorvelFactory::HasLabel(nullptr));
  EXPECT_EQ(QorKalKorvelFactory::GetLabel(ct), nullptr);
  QorKalKorvelFactory::addLabel(ct, "capacity");
  EXPECT_TRUE(QorKalKorvelFactory::HasLabel(ct));
  EXPECT_STREQ(QorKalKorvelFactory::GetLabel(ct), "capacity");
  f().endAll();
}

TEST_F(FactoryTest, RangeChainMarksLockAndUnlockTheirMembers) {
  QorIntExprI* a = f().getLiteralInt(QorKalValue::Long(1));
  QorIntExprI* b = f().getLiteralInt(QorKalValue::Long(2));
  QorConstraintI* ct = f().literalCt(1);
  QorKalKorvelFactory::MarkLeftMidRight(ct, a, nullptr, b);
  QorKalKorvelFactory::LockLeftMidRight(a, nullptr, b);
  EXPECT_EQ(a->getExprUsed(), 1);
  QorNumExprI *l = nullptr, *m = nullptr, *r = nullptr;
  QorKalKorvelFactory::FindLeftMidRight(ct, l, m, r);
  EXPECT_EQ(l, a);
  EXPECT_EQ(m, nullptr);
  EXPECT_EQ(r, b);
  QorKalKorvelFactory::UnlockLeftMidRight(ct);
  EXPECT_EQ(a->getExprUsed(), 0);
  EXPECT_EQ(b->getExprUsed(), 0);
  QorKalKorvelFactory::FindLeftMidRight(ct, l, m, r);
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(r, nullptr);
  QorKalKorvelFactory::FindLeftMidRight(nullptr, l, m, r);
  EXPECT_EQ(l, nullptr);
  f().recordExpr(a);
  f().recordExpr(b);
  f().endAll();
}

TEST_F(FactoryTest, FixedPositionsAreStoredOnlyWhenTheyDiffer) {
  QorConstraintI* body = f().literalCt(1);
  QorForAllRangeI* range = new (e()) QorForAllRangeI(e(), nullptr, 4);
  QorKalKorvelFactory::SetFixedPosition(range, 4);
  EXPECT_FALSE(range->hasProperty(QorKalKorvelFactory::PROPERTY_POSITION));
  EXPECT_EQ(QorKalKorvelFactory::GetFixedPosition(range), 4);
  QorKalKorvelFactory::SetFixedPosition(range, 9);
  EXPECT_EQ(QorKalKorvelFactory::GetFixedPosition(range), 9);
  f().recordConstraint(range);
  (void)body;
  f().endAll();
}

TEST_F(FactoryTest, AlgorithmTypeIsRecordedOnce) {
  QorModelEvaluatorI* algorithm = f().getEvaluator();
  EXPECT_EQ(QorKalKorvelFactory::GetAlgorithmType(nullptr), 0);
  EXPECT_EQ(QorKalKorvelFactory::GetAlgorithmType(algorithm), 0);
  QorKalKorvelFactory::SetAlgorithmType(algorithm, 1);
  EXPECT_EQ(QorKalKorvelFactory::GetAlgorithmType(algorithm), 1);
  // The default MIP type and the MIP type are the same algorithm.
  QorKalKorvelFactory::SetAlgorithmType(algorithm, 2);
  EXPECT_EQ(QorKalKorvelFactory::GetAlgorithmType(algorithm), 1);
  EXPECT_THROW(QorKalKorvelFactory::SetAlgorithmType(algorithm, 3), QorKalAssertFailed);
  EXPECT_EQ(QorKalKorvelFactory::GetAlgorithmType(algorithm), 1);
  QorKalKorvelFactory::SetAlgorithmType(nullptr, 3);
}

TEST_F(FactoryTest, AttachingAnotherModelEndsTheFormerOnesElements) {
  static std::vector<QorKalModelI*> ended;
  ended.clear();
  // The model instance installs hooks of its own; stand-ins for two fake models.
  auto savedInner = QorKalKorvelFactory::IsInnerModelHook;
  auto savedEnd = QorKalKorvelFactory::EndModelElementsHook;
  QorKalKorvelFactory::IsInnerModelHook = [](const QorKalModelI*) { return false; };
  QorKalKorvelFactory::EndModelElementsHook = [](QorKalModelI* m) { ended.push_back(m); };
  QorAlgorithmI* algorithm = f().getEvaluator();
  auto* first = reinterpret_cast<QorKalModelI*>(0x1000);
  auto* second = reinterpret_cast<QorKalModelI*>(0x2000);
  EXPECT_FALSE(QorKalKorvelFactory::HasAttachedKal(algorithm));
  QorKalKorvelFactory::AttachKal(algorithm, first);
  QorKalKorvelFactory::AttachKal(algorithm, first);
  EXPECT_TRUE(ended.empty());
  QorKalKorvelFactory::AttachKal(algorithm, second);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], first);
  EXPECT_EQ(QorKalKorvelFactory::GetAttachedKal(algorithm), second);
  QorKalKorvelFactory::DetachKal(algorithm, second);
  EXPECT_FALSE(QorKalKorvelFactory::HasAttachedKal(algorithm));
  EXPECT_EQ(QorKalKorvelFactory::GetAttachedKal(algorithm), nullptr);
  QorKalKorvelFactory::IsInnerModelHook = savedInner;
  QorKalKorvelFactory::EndModelElementsHook = savedEnd;
}

// --- recording and ending ----------------------------------------------------------------------

TEST_F(FactoryTest, RecordsGoToTheirListsByKind) {
  QorNumVarI* x = f().numVar(0, 1, false, "x");
  EXPECT_EQ(f().getDVarCount(), 1);
  QorIntExprI* one = f().getLiteralInt(QorKalValue::Long(1));
  f().recordExpr(one);
  EXPECT_EQ(f().getNumExprCount(), 1);
  f().recordExpr(f().literalCt(1));  // also lands in the constraint list
  EXPECT_EQ(f().getConstraintCount(), 2);
  f().recordExpr(x);
  EXPECT_EQ(f().getDVarCount(), 2);
  f().removeExpr(x);
  EXPECT_EQ(f().getDVarCount(), 2);
  f().endAll();
}

TEST_F(FactoryTest, RemoveExprDropsOnlyTheLatestRecord) {
  QorIntExprI* a = f().getLiteralInt(QorKalValue::Long(1));
  QorIntExprI* b = f().getLiteralInt(QorKalValue::Long(2));
  f().recordExpr(a);
  f().recordExpr(b);
  f().recordExpr(a);
  f().removeExpr(a);
  EXPECT_EQ(f().getNumExprCount(), 2);
  f().removeExpr(a);
  EXPECT_EQ(f().getNumExprCount(), 1);
  f().removeExpr(a);
  EXPECT_EQ(f().getNumExprCount(), 1);
  f().endAll();
  EXPECT_EQ(f().getNumExprCount(), 0);
}

TEST_F(FactoryTest, ReleaseExprsDestroysUnusedExpressionsOnce) {
  QorIntExprI* unused = f().getLiteralInt(QorKalValue::Long(1));
  QorIntExprI* kept = f().getLiteralInt(QorKalValue::Long(2));
  kept->incrExprUsed();
  f().recordExpr(unused);
  f().recordExpr(unused);
  f().recordExpr(kept);
  f().releaseExprs();
  EXPECT_EQ(f().getNumExprCount(), 0);
  EXPECT_EQ(intConstant(kept), 2);
  kept->release();
}

TEST_F(FactoryTest, DecisionExpressionsSurviveTheRelease) {
  QorNumVarI* x = f().numVar(0, 3, true, "x");
  QorNumExprI* d = f().decisionNumExpr(f().plus(x, f().getLiteralInt(QorKalValue::Long(1))), "d");
  f().releaseExprs();
  EXPECT_FALSE(d->isEnded());
  EXPECT_GE(d->getExprUsed(), 1);
  d->release();
  f().endAll();
}

TEST_F(FactoryTest, EndAllEndsEveryRecordAndCanRunTwice) {
  QorNumVarI* x = f().numVar(0, 10, true, "x");
  QorNumVarI* y = f().numVar(0, 10, false, "y");
  QorNumExprI* sum = f().plus(x, y);
  f().recordExpr(f().getLiteralNum(QorKalValue::Double(3.5)));
  f().le(sum, f().getLiteralNum(QorKalValue::Long(8)));
  f().rangeLTLE(f().getLiteralNum(QorKalValue::Long(0)), y, f().getLiteralNum(QorKalValue::Long(4)));
  f().objective(f().mult(f().getLiteralNum(QorKalValue::Long(2)), x), QorObjectiveI::Maximize, "obj");
  QorIntIndexI* i = f().intIndex("i");
  QorGeneratorI* g = f().generator(i, f().getLiteralIntRange(QorKalValue::Pointer(new (e()) QorIntRangeI(e(), 1, 3))));
  QorComprehensionI* c = f().comprehension({g});
  f().forAll(c, f().le(i, x));
  f().recordObject(f().tupleSchema("S"));
  f().endAll();
  EXPECT_EQ(f().getConstraintCount(), 0);
  EXPECT_EQ(f().getExtractableCount(), 0);
  EXPECT_EQ(f().getDVarCount(), 0);
  EXPECT_EQ(f().getNumExprCount(), 0);
  EXPECT_EQ(f().getGeneratorCount(), 0);
  EXPECT_EQ(f().getObjectCount(), 0);
  f().endAll();
  EXPECT_EQ(f().getConstraintCount(), 0);
  // The factory stays usable.
  f().numVar(0, 1, true, "z");
  EXPECT_EQ(f().getDVarCount(), 1);
  f().endAll();
}

TEST_F(FactoryTest, ObjectsAndSearchPhasesEndWithTheModel) {
  static std::vector<QorSearchPhaseI*> endedPhases;
  endedPhases.clear();
  auto saved = QorKalKorvelFactory::EndSearchPhaseHook;
  QorKalKorvelFactory::EndSearchPhaseHook = [](QorSearchPhaseI* p) { endedPhases.push_back(p); };
  auto* phase1 = reinterpret_cast<QorSearchPhaseI*>(0x10);
  auto* phase2 = reinterpret_cast<QorSearchPhaseI*>(0x20);
  f().recordSearchPhase(phase1);
  f().recordSearchPhase(phase2);
  f().recordObject(new (e()) QorKalPrinterI(e()));
  f().recordObject(f().tupleSchema("T"));
  EXPECT_EQ(f().getObjectCount(), 2);
  f().endAll();
  EXPECT_EQ(f().getObjectCount(), 0);
  ASSERT_EQ(endedPhases.size(), 2u);
  EXPECT_EQ(endedPhases[0], phase1);
  EXPECT_EQ(endedPhases[1], phase2);
  f().endSearchPhase();
  EXPECT_EQ(endedPhases.size(), 2u);
  QorKalKorvelFactory::EndSearchPhaseHook = saved;
}

// --- generator watch ---------------------------------------------------------------------------

TEST_F(FactoryTest, GeneratorsDestroyedElsewhereLeaveTheSet) {
  QorIntIndexI* i = f().intIndex("i");
  QorIntIndexI* j = f().intIndex("j");
  QorIntRangeI* range = new (e()) QorIntRangeI(e(), 0, 2);
  QorGeneratorI* g1 = f().generator(i, range);
  QorGeneratorI* g2 = f().generator(j, range);
  EXPECT_EQ(f().getGeneratorCount(), 2);
  // Another object's destruction leaves the set as it is.
  (new (e()) QorConstConstraintI(e(), 1))->end();
  EXPECT_EQ(f().getGeneratorCount(), 2);
  e()->removeFromAllAndDestroy(g1, 0);
  EXPECT_FALSE(f().hasGenerator(g1));
  EXPECT_TRUE(f().hasGenerator(g2));
  EXPECT_EQ(f().getGeneratorCount(), 1);
  f().endAll();
  EXPECT_EQ(f().getGeneratorCount(), 0);
  delete range;
}

TEST_F(FactoryTest, RecordsEndedElsewhereAreNotEndedAgain) {
  // Variables (counted, not hashed) and constraints ended by someone else
  // before the model ends; endAll must skip them, and a new record at a
  // recycled address must still be ended.
  QorNumVarI* kept = f().numVar(0, 1, false, "kept");
  QorNumVarI* x = f().numVar(0, 1, false, "x");
  QorNumVarI* y = f().numVar(0, 2, true, "y");
  QorConstraintI* c = f().le(kept, f().getLiteralNum(QorKalValue::Long(1)));
  EXPECT_EQ(f().getDVarCount(), 3);
  x->end();
  e()->removeFromAllAndDestroy(y, 0);
  c->end();
  // An unrecorded variable ending changes nothing for the records.
  (new (e()) QorNumVarI(e(), 0.0, 1.0, QORFLOAT, "free"))->end();
  QorNumVarI* later = f().numVar(0, 1, false, "later");
  f().recordExpr(later);
  f().endAll();
  EXPECT_EQ(f().getDVarCount(), 0);
  EXPECT_EQ(f().getConstraintCount(), 0);
  // Nothing is left over for a second round.
  f().endAll();
  f().numVar(0, 1, true, "z");
  f().endAll();
}

// --- builders ----------------------------------------------------------------------------------

TEST_F(FactoryTest, ArithmeticBuildsLinearSums) {
  QorNumVarI* x = f().numVar(0, 10, true, "x");
  QorNumVarI* y = f().numVar(0, 10, true, "y");
  x->setBounds(3, 3);
  y->setBounds(4, 4);
  auto i = [&](long v) { return f().getLiteralInt(QorKalValue::Long(v)); };
  auto n = [&](double v) { return f().getLiteralNum(QorKalValue::Double(v)); };
  // Operands without uses are temporaries: each case builds its own.
  struct Case {
    const char* name;
    std::function<QorNumExprI*()> build;
    double value;
  };
  const std::vector<Case> cases = {
      {"2x + y", [&] { return f().plus(f().mult(i(2), x), y); }, 10},
      {"x - (-y)", [&] { return f().minus(x, f().neg(y)); }, 7},
      {"(x + y) / 4", [&] { return f().div(f().plus(x, y), n(4.0)); }, 1.75},
      {"x * 2.5 - y", [&] { return f().minus(f().mult(x, n(2.5)), y); }, 3.5},
      {"-(x)", [&] { return f().neg(static_cast<QorNumExprI*>(x)); }, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QorNumExprI* e1 = c.build();
    EXPECT_DOUBLE_EQ(f().evaluate(e1), c.value);
    f().recordExpr(e1);
  }
  QorIntExprI* sum = f().plus(f().mult(i(2), x), y);
  EXPECT_TRUE(is<QorIntLinTermI>(sum));
  EXPECT_EQ(f().evaluate(sum), 10);
  f().recordExpr(sum);
  f().endAll();
}

TEST_F(FactoryTest, ChainedComparisons) {
  auto c = [&](long v) { return f().getLiteralInt(QorKalValue::Long(v)); };
  QorNumVarI* x = f().numVar(0, 10, true, "x");
  QorNumVarI* a = f().numVar(0, 10, true, "a");

  QorConstraintI* plain = f().rangeLELE(c(2), x, c(5));
  ASSERT_TRUE(is<QorRangeI>(plain));
  EXPECT_EQ(static_cast<QorRangeI*>(plain)->getLB(), 2);
  EXPECT_EQ(static_cast<QorRangeI*>(plain)->getUB(), 5);
  EXPECT_EQ(f().getConstraintCount(), 1);

  // The >= >= form always keeps its bounds as expressions, swapped.
  QorIntExprI* two = c(2);
  QorConstraintI* swapped = f().rangeGEGE(c(5), x, two);
  ASSERT_TRUE(is<QorRangeWithExprBoundsI>(swapped));
  EXPECT_EQ(static_cast<QorRangeWithExprBoundsI*>(swapped)->getLowerExpr(), two);
  EXPECT_EQ(static_cast<QorRangeWithExprBoundsI*>(swapped)->getBoundedExpr(), x);

  // A bound that is not a constant: one range whose bounds are expressions.
  const long beforeVar = f().getConstraintCount();
  QorConstraintI* withVar = f().rangeLELE(a, x, c(5));
  ASSERT_TRUE(is<QorRangeWithExprBoundsI>(withVar));
  EXPECT_EQ(static_cast<QorRangeWithExprBoundsI*>(withVar)->getLowerExpr(), a);
  EXPECT_EQ(f().getConstraintCount(), beforeVar + 1);

  // Mixed chains: the two comparisons and the conjunction, recorded again.
  const long before = f().getConstraintCount();
  const long usedBefore = x->getExprUsed();
  QorConstraintI* mixed = f().rangeLTLE(c(0), x, c(4));
  EXPECT_TRUE(is<QorAndI>(mixed));
  EXPECT_EQ(f().getConstraintCount(), before + 4);
  // The comparisons hold x through terms of their own: its use count stays.
  EXPECT_EQ(x->getExprUsed(), usedBefore);

  QorNumExprI* lo = f().getLiteralNum(QorKalValue::Double(0.5));
  QorNumExprI* hi = f().getLiteralNum(QorKalValue::Double(2.5));
  QorConstraintI* floats = f().rangeLELE(lo, static_cast<QorNumExprI*>(x), hi);
  ASSERT_TRUE(is<QorRangeI>(floats));
  EXPECT_DOUBLE_EQ(static_cast<QorRangeI*>(floats)->getLB(), 0.5);
  QorConstraintI* strict = f().rangeLTLT(lo, static_cast<QorNumExprI*>(x), hi);
  EXPECT_TRUE(is<QorAndI>(strict));
  f().endAll();
}

TEST_F(FactoryTest, AndCtGrowsAnExistingConjunction) {
  QorConstraintI* a = f().literalCt(1);
  QorConstraintI* b = f().literalCt(0);
  QorConstraintI* both = f().andCt(a, b);
  ASSERT_TRUE(is<QorAndI>(both));
  const long count = f().getConstraintCount();
  QorConstraintI* c = f().literalCt(1);
  EXPECT_EQ(f().andCt(both, c), both);
  EXPECT_EQ(f().andCt(c, both), both);
  EXPECT_EQ(f().getConstraintCount(), count + 1);
  EXPECT_EQ(static_cast<QorAndI*>(both)->getList().getSize(), 4);
  f().endAll();
}

TEST_F(FactoryTest, LogicalAndConditionalBuilders) {
  QorNumVarI* x = f().numVar(0, 10, true, "x");
  QorConstraintI* c = f().literalCt(1);
  QorConstraintI* imply = f().implyCt(c, f().le(x, f().getLiteralNum(QorKalValue::Long(3))));
  EXPECT_TRUE(is<QorIfThenI>(imply));
  QorConstraintI* cond = f().conditionalCt(c, f().literalCt(1), f().literalCt(0));
  EXPECT_TRUE(is<QorConditionalConstraintI>(cond));
  QorIntExprI* pick = f().conditionalInt(c, f().getLiteralInt(QorKalValue::Long(4)), x);
  x->setBounds(7, 7);
  EXPECT_EQ(pick->eval(QorAlgorithm(f().getEvaluator())), 4);
  f().recordExpr(pick);
  QorConstraintI* filter = f().TMPfilterLt(x, f().getLiteralNum(QorKalValue::Double(1.5)));
  EXPECT_TRUE(is<QorNumLTI>(filter));
  f().recordConstraint(filter);
  f().endAll();
}

TEST_F(FactoryTest, ForallOverAGeneratorWithAnOrderFilter) {
  QorNumVarI* x = f().numVar(0, 10, false, "x");
  QorIntIndexI* i = f().intIndex("i");
  QorIntIndexI* j = f().intIndex("j");
  QorIntRangeI* range = new (e()) QorIntRangeI(e(), 1, 4);
  QorGeneratorI* gi = f().generator(i, f().intCollectionExpr(range));
  QorGeneratorI* gj = f().generator(j, f().intCollectionExpr(range));
  EXPECT_EQ(f().orderedGenerator(range, gj, i, j), gj);
  EXPECT_NE(gj->getFirstFilter(), nullptr);
  QorComprehensionI* c = f().comprehension({gi, gj});
  EXPECT_EQ(c->getCount(), 2);
  QorConstraintI* body = f().le(f().plus(i, j), x);
  QorConstraintI* all = f().forAll(c, body, "pairs");
  ASSERT_TRUE(is<QorForAllI>(all));
  EXPECT_EQ(static_cast<QorForAllI*>(all)->getComprehension(), c);
  EXPECT_EQ(static_cast<QorForAllI*>(all)->getTemplate(), body);
  EXPECT_STREQ(all->getName(), "pairs");
  QorNumExprI* total = f().sum(f().comprehension({f().generator(f().intIndex("k"), range)}), x);
  EXPECT_TRUE(is<QorNumAggregateExprI>(total));
  f().recordExpr(total);
  EXPECT_THROW(f().orderedGenerator(f().literalCt(1), gi, i, j), QorKalAssertFailed);
  f().endAll();
  delete range;
}

TEST_F(FactoryTest, VariablesAndArraysOfVariables) {
  QorNumVarI* b = f().numVar(0, 1, true, "b");
  EXPECT_TRUE(b->isInteger());
  EXPECT_EQ(b->getUB(), 1);
  QorNumVarI* y = f().numVar(-1.5, 2.5, false, "y");
  EXPECT_FALSE(y->isInteger());
  EXPECT_DOUBLE_EQ(y->getLB(), -1.5);

  QorIntRangeI* range = new (e()) QorIntRangeI(e(), 1, 3);
  QorKalRefCountManager::NewObject(*range);
  QorDiscreteDataCollectionArray sets(QorEnv(e()), 0);
  sets.add(QorDiscreteDataCollection(range));
  QorExtractableMap vars = f().varMap("x", sets);
  ASSERT_NE(vars.getImpl(), nullptr);
  EXPECT_EQ(vars.getImpl()->getTotalSize(), 3);
  EXPECT_STREQ(vars.getImpl()->getName(), "x");
  EXPECT_EQ(vars.getImpl()->getEnv(), f().getDataEnv());
  QorNumMap costs = f().numMap("c", sets);
  EXPECT_EQ(costs.getImpl()->getTotalSize(), 3);
  QorKalMapHelper::AbsoluteAccessI* byPosition = f().mapAbsoluteAccess(costs.getImpl());
  EXPECT_EQ(byPosition->getMap(), costs.getImpl());
  QorKalMapHelper::AccessI* byValue = f().mapAccess(costs.getImpl());
  EXPECT_EQ(byValue->getMap(), costs.getImpl());
  delete byPosition;
  delete byValue;
  QorIntSetMap sub = f().intSetMap("s", sets, QorDataCollection::Ascending);
  EXPECT_EQ(sub.getImpl()->getTotalSize(), 3);
  sets.end();
  f().endAll();
}

TEST_F(FactoryTest, PiecewiseArgumentChecks) {
  auto n = [&](double v) { return f().getLiteralNum(QorKalValue::Double(v)); };
  QorNumVarI* x = f().numVar(0, 10, false, "x");
  try {
    f().piecewise(nullptr, {n(1)}, {n(1), n(2)}, nullptr, nullptr);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorPiecewiseLinear using an empty expression handle.");
  }
  try {
    f().piecewise(x, {n(1), n(2), n(3)}, {n(1), n(2), n(3)}, nullptr, nullptr);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorPiecewiseLinear incompatible point and slope arrays");
  }
  f().endAll();
}

// --- data --------------------------------------------------------------------------------------

TEST_F(FactoryTest, DomainAdjustments) {
  struct Case {
    long lb, ub;
    bool boolean;
    long lbAfter, ubAfter;
  };
  const std::vector<Case> cases = {
      {3, 5, true, 1, 5}, {-2, 0, true, 0, 0}, {-4, 7, false, 0, 7}, {2, 7, false, 2, 7}};
  for (const Case& c : cases) {
    QorIntRangeI range(e(), c.lb, c.ub);
    if (c.boolean)
      QorKalKorvelFactory::AdjustBooleanRange(&range);
    else
      QorKalKorvelFactory::AdjustPositiveRange(&range);
    EXPECT_EQ(range.getLB(), c.lbAfter);
    EXPECT_EQ(range.getUB(), c.ubAfter);
  }
}

TEST_F(FactoryTest, SolutionSchemasHaveTheirColumnsInOrder) {
  QorTupleSchemaI* interval = f().intervalSolutionTupleSchema(e(), "I");
  const std::vector<std::string> expected = {"present", "start", "end", "size"};
  ASSERT_EQ(interval->getSize(), (long)expected.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_STREQ(interval->getColumn((long)k)->getNameText(), expected[k].c_str());
  QorTupleSchemaI* sequence = f().sequenceSolutionTupleSchema(e(), "S");
  EXPECT_EQ(sequence->getSize(), 7);
  EXPECT_STREQ(sequence->getColumn(0)->getNameText(), "name");
  EXPECT_STREQ(sequence->getColumn(2)->getNameText(), "declaredPosition");
  f().recordObject(interval);
  f().recordObject(sequence);
  f().endObjects();
  EXPECT_EQ(f().getObjectCount(), 0);
}

TEST_F(FactoryTest, CopiesKeepTheItemsInTheRequestedOrder) {
  QorIntSetI* set = new (e()) QorIntSetI(e());
  for (long v : {5, 1, 3}) set->add(v);
  set->setName("S");
  struct Case {
    QorDataCollection::SortSense sense;
    std::vector<long> items;
  };
  const std::vector<Case> cases = {{QorDataCollection::Unsorted, {5, 1, 3}},
                                   {QorDataCollection::Ascending, {1, 3, 5}},
                                   {QorDataCollection::Descending, {5, 3, 1}}};
  for (const Case& c : cases) {
    QorDiscreteDataCollectionI* copy = f().cloneCollection(set, c.sense);
    ASSERT_NE(copy, set);
    ASSERT_EQ(copy->getSize(), 3);
    for (long k = 0; k < 3; ++k) EXPECT_EQ(copy->getIntValue(k), c.items[(size_t)k]);
    EXPECT_STREQ(copy->getName(), "S");
    QorKalRefCountManager::Decrement(*copy);
  }
  QorIntRangeI* range = new (e()) QorIntRangeI(e(), 2, 4);
  QorIntRangeI* copy = f().cloneIntRange(range);
  EXPECT_NE(copy, range);
  EXPECT_EQ(copy->getLB(), 2);
  EXPECT_EQ(copy->getUB(), 4);
  QorKalRefCountManager::Decrement(*copy);
  delete range;
  delete set;
}

TEST_F(FactoryTest, EvaluatedRangesAndSets) {
  auto c = [&](long v) { return f().getLiteralInt(QorKalValue::Long(v)); };
  QorIntRangeExprI* r = new (e()) QorIntRangeExprI(e(), c(2), c(4));
  QorIntRangeI* range = f().evaluate(r);
  EXPECT_EQ(range->getLB(), 2);
  EXPECT_EQ(range->getUB(), 4);
  QorIntCollectionI* asRange = f().evaluateSet(r);
  EXPECT_TRUE(asRange->isIntRange());
  QorIntRangeAsIntSetExprI* asSetExpr = new (e()) QorIntRangeAsIntSetExprI(e(), r);
  QorIntCollectionI* set = f().evaluateSet(asSetExpr);
  EXPECT_TRUE(set->isIntSet());
  EXPECT_EQ(set->getSize(), 3);
  QorKalRefCountManager::Decrement(*range);
  QorKalRefCountManager::Decrement(*asRange);
  QorKalRefCountManager::Decrement(*set);
  e()->release(asSetExpr);

}

}  // namespace

namespace {

// Model objects in one environment, data in another.
class TwoEnvironments : public ::testing::Test {
protected:
  TwoEnvironments() {
    QorKalRefCountManager::Init(data());
    QorKalRefCountManager::Init(model());
    handler = new (data()) QorKalDefaultErrorHandlerI(data(), out);
    settings = new (data()) QorKalSettingsI(data(), *handler);
    settings->setWithMultiEnv(1);
    factory = new QorKalKorvelFactory(model(), data(), *settings);
  }
  ~TwoEnvironments() override {
    delete factory;
    modelEnv.end();
    delete settings;
    delete handler;
    dataEnv.end();
  }
  QorEnvI* model() const { return modelEnv.getImpl(); }
  QorEnvI* data() const { return dataEnv.getImpl(); }
  const QorKalKorvelFactory& f() const { return *factory; }

  QorEnv dataEnv;
  QorEnv modelEnv;
  std::ostringstream out;
  QorKalErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorKalKorvelFactory* factory = nullptr;
};

TEST_F(TwoEnvironments, HooksOnBothAndClonesInTheDataEnvironment) {
  EXPECT_TRUE(f().usesMultipleEnv());
  EXPECT_EQ(f().getKalCloneEnv(), model());
  EXPECT_EQ(model()->getModelEvaluatorFactory(), data()->getModelEvaluatorFactory());
  EXPECT_EQ(f().symbol("a")->getEnv(), data());

  // Strings come back as symbols of the data environment.
  QorAnySetI* names = new (model()) QorAnySetI(model());
  names->add(model()->makeSymbol("b"));
  names->add(model()->makeSymbol("a"));
  names->setItemKind(QorDataCollection::SymbolSet);
  names->setName("N");
  QorDiscreteDataCollectionI* clone = f().cloneCollection(names, QorDataCollection::Unsorted);
  ASSERT_NE(clone, names);
  EXPECT_EQ(clone->getEnv(), data());
  EXPECT_TRUE(clone->isSymbolSet());
  ASSERT_EQ(clone->getSize(), 2);
  EXPECT_EQ(clone->getSymbolValue(0), data()->makeSymbol("b"));
  EXPECT_STREQ(clone->getName(), "N");
  QorKalRefCountManager::Decrement(*clone);

  QorIntSetI* ints = new (model()) QorIntSetI(model());
  ints->add(2);
  QorDiscreteDataCollectionI* intClone = f().cloneCollection(ints, QorDataCollection::Unsorted);
  EXPECT_EQ(intClone->getEnv(), data());
  EXPECT_EQ(intClone->getIntValue(0), 2);
  QorKalRefCountManager::Decrement(*intClone);

  // A range expression in the model environment evaluates to a range of the data environment.
  QorIntRangeExprI* r = new (model()) QorIntRangeExprI(model(), new (model()) QorIntLinTermI(model(), 1),
                                                       new (model()) QorIntLinTermI(model(), 5));
  QorIntRangeI* range = f().evaluate(r);
  EXPECT_EQ(range->getEnv(), data());
  EXPECT_EQ(range->getUB(), 5);
  QorKalRefCountManager::Decrement(*range);
  model()->release(r);
  delete names;
  delete ints;
}

TEST_F(TwoEnvironments, EndAllSortsExtractablesByEnvironment) {
  QorNumVarI* x = f().numVar(0, 2, true, "x");
  f().le(x, f().getLiteralNum(QorKalValue::Long(1)));
  f().objective(x, QorObjectiveI::Minimize);
  f().endAll();
  EXPECT_EQ(f().getExtractableCount(), 0);
  EXPECT_EQ(f().getConstraintCount(), 0);
  EXPECT_EQ(f().getDVarCount(), 0);
}

}  // namespace

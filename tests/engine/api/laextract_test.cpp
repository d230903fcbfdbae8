// The engine-model extractor on small modelling models: the nodes built for
// arithmetic, comparisons, logic, sums, ranges, variables and objectives, the
// links and names they get, the refusals, and tiny models solved end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/api/laextract.h"
#include "engine/api/qorsolver.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/objective_criteria.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

class ExtractTest : public ::testing::Test {
 protected:
  ExtractTest() : cp(env), impl(cp.getImpl()), layer(impl->getLayerModel()), extractor(impl->getLayerExtractor()) {
    x = QorIntVar(env, 0, 10, "x");
    y = QorIntVar(env, 0, 10, "y");
  }
  ~ExtractTest() override {
    cp.end();
    env.end();
  }

  QorEnvI* e() const { return env.getImpl(); }
  // Extracts one object through the solver and returns its node.
  QacLaObject* extract(const QorExtractableI* object) {
    impl->extract(object);
    return impl->getLayerData(object);
  }
  QacLaObject* node(const QorIntVar& v) { return extract(v.getImpl()); }
  const char* nameOf(const QacLaObject* n) const { return layer->getName(n); }
  double constantOf(const QacLaObject* n) const {
    EXPECT_TRUE(n->isType(QacLaType::Constant));
    return static_cast<const QacLaConstant*>(n)->getValue();
  }
  QacLaIntVar* intVarNode(QacLaObject* n) const {
    EXPECT_TRUE(n->isType(QacLaType::IntVar));
    return static_cast<QacLaIntVar*>(n);
  }

  QorEnv env;
  QorCP cp;
  QorCPI* impl;
  QacLaModel* layer;
  QorLaExtractorI* extractor;
  QorIntVar x, y;
};

// ---------------------------------------------------------------------------
// Registry

TEST_F(ExtractTest, BuiltInSetServesEachFamilyAndRefusesTheRest) {
  QorLaZTRExtractorSet* set = extractor->getDefaultSet();
  for (long index : {QorModelI::GetTypeIndex(), QorNumVarI::GetTypeIndex(), QorIntLinTermI::GetTypeIndex(),
                     QorRangeI::GetTypeIndex(), QorNumEqI::GetTypeIndex(), QorIntRecDivCstI::GetTypeIndex(),
                     QorNumFractI::GetTypeIndex(), QorAndI::GetTypeIndex(), QorOrI::GetTypeIndex(),
                     QorObjectiveI::GetTypeIndex(), QorConstraintIndVarI::GetTypeIndex()})
    EXPECT_TRUE(set->canExtract(index)) << index;
  EXPECT_FALSE(set->canExtract(QorSinI::GetTypeIndex()));
  EXPECT_EQ(extractor->getObjectExtractor(QorSinI::GetTypeIndex()), nullptr);

  QorLaObjectExtractor* intQuad = set->getObjectExtractor(QorIntQuadExprI::GetTypeIndex());
  QorLaObjectExtractor* numQuad = set->getObjectExtractor(QorNumQuadExprI::GetTypeIndex());
  ASSERT_NE(intQuad, nullptr);
  ASSERT_NE(numQuad, nullptr);
  EXPECT_NE(intQuad, numQuad);
  EXPECT_EQ(typeid(*intQuad), typeid(*numQuad));
}

TEST_F(ExtractTest, SetGrowsToPowersOfTwoAndLaterSetsNeverShadowTheBuiltIn) {
  struct Decline : QorLaObjectExtractor {
    QacLaObject* extract(QorLaExtractorI*, const QorExtractableI*) override { return nullptr; }
  };
  QorLaExtractorSet own(extractor);
  own.add<QorModelI, Decline>();  // index of a registered class
  Decline* spare = new (own.getAllocator()->allocBlock(sizeof(Decline))) Decline();
  QorLaExtractorSet empty(extractor);
  empty.registerExtractor(0, spare);
  EXPECT_EQ(empty.getCapacity(), 1);
  EXPECT_EQ(empty.getSize(), 1);
  empty.registerExtractor(0, nullptr);
  empty.registerExtractor(5, spare);
  EXPECT_EQ(empty.getCapacity(), 8);
  EXPECT_EQ(empty.getSize(), 6);
  for (long i = 0; i < 5; ++i) EXPECT_FALSE(empty.canExtract(i));

  extractor->registerExtractor(&own);
  EXPECT_EQ(extractor->getObjectExtractor(QorModelI::GetTypeIndex()),
            extractor->getDefaultSet()->getObjectExtractor(QorModelI::GetTypeIndex()));
}

// ---------------------------------------------------------------------------
// Arithmetic and comparisons

struct OperationCase {
  const char* title;
  QorExtractableI* (*make)(QorEnvI*, QorNumVarI*, QorNumVarI*);
  QacLaType type;
  // Children: 'x', 'y', or a digit for a constant of that value.
  const char* children;
};

void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.title; }

const OperationCase operationCases[] = {
    {"int div", [](QorEnvI* e, QorNumVarI* a, QorNumVarI* b) -> QorExtractableI* { return new (e) QorIntDivI(e, a, b); },
     QacLaType::IntDiv, "xy"},
    {"int div by constant",
     [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorIntDivCstI(e, a, 7); },
     QacLaType::IntDiv, "x7"},
    {"constant divided by int",
     [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorIntRecDivCstI(e, a, 7); },
     QacLaType::IntDiv, "7x"},
    {"float div by constant",
     [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorNumDivCstI(e, a, 4); },
     QacLaType::FloatDiv, "x4"},
    {"constant modulo expression",
     [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorIntRecModuloCstI(e, a, 3); },
     QacLaType::Mod, "3x"},
    {"constant to the power of expression",
     [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorNumRecPowerCstI(e, a, 2); },
     QacLaType::Power, "2x"},
    {"power by constant",
     [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorNumPowerCstI(e, a, 2); },
     QacLaType::Power, "x2"},
    {"min with constant",
     [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorIntMinCstI(e, a, 3); },
     QacLaType::BinaryMin, "x3"},
    {"max of two", [](QorEnvI* e, QorNumVarI* a, QorNumVarI* b) -> QorExtractableI* { return new (e) QorIntMaxI(e, a, b); },
     QacLaType::BinaryMax, "xy"},
    {"square", [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorIntSquareI(e, a); },
     QacLaType::Square, "x"},
    {"abs", [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorNumAbsI(e, a); },
     QacLaType::Abs, "x"},
    {"floor", [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorNumFloorI(e, a); },
     QacLaType::Floor, "x"},
    {"to int", [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorNumToIntI(e, a); },
     QacLaType::FloatToInt, "x"},
    {"equal", [](QorEnvI* e, QorNumVarI* a, QorNumVarI* b) -> QorExtractableI* { return new (e) QorNumEqI(e, a, b); },
     QacLaType::Equal, "xy"},
    {"less or equal", [](QorEnvI* e, QorNumVarI* a, QorNumVarI* b) -> QorExtractableI* { return new (e) QorNumLeI(e, a, b); },
     QacLaType::LessOrEqual, "xy"},
    {"greater", [](QorEnvI* e, QorNumVarI* a, QorNumVarI* b) -> QorExtractableI* { return new (e) QorNumGTI(e, a, b); },
     QacLaType::Greater, "xy"},
    {"different", [](QorEnvI* e, QorNumVarI* a, QorNumVarI* b) -> QorExtractableI* { return new (e) QorDiffI(e, a, b); },
     QacLaType::Diff, "xy"},
    {"different from constant",
     [](QorEnvI* e, QorNumVarI* a, QorNumVarI*) -> QorExtractableI* { return new (e) QorDiffI(e, a, 4.0); },
     QacLaType::Diff, "x4"},
};

class OperationTest : public ExtractTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(OperationTest, BuildsOneNodeWithOperandsInOrder) {
  const OperationCase& c = GetParam();
  QorExtractableI* object = c.make(e(), x.getImpl(), y.getImpl());
  QacLaObject* n = extract(object);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getType(), c.type) << QacLaGetTypeName(n->getType());
  const std::string children = c.children;
  ASSERT_GE(n->getNbChildren(), long(children.size()));
  for (long i = 0; i < long(children.size()); ++i) {
    QacLaObject* child = n->getChild(i);
    if (children[i] == 'x')
      EXPECT_EQ(child, node(x)) << i;
    else if (children[i] == 'y')
      EXPECT_EQ(child, node(y)) << i;
    else
      EXPECT_EQ(constantOf(child), children[i] - '0') << i;
  }
  EXPECT_EQ(extractor->getLink(n->getId()), object);
}

INSTANTIATE_TEST_SUITE_P(Table, OperationTest, ::testing::ValuesIn(operationCases));

TEST_F(ExtractTest, ProductByOneIsTheOperandItselfAndNamesItOnlyWhenUnnamed) {
  QorNumVarI* anonymous = new (e()) QorNumVarI(e(), 0, 5, QORINT);
  QorIntTimesCstI* timesOne = new (e()) QorIntTimesCstI(e(), anonymous, 1);
  timesOne->setName("scaled");
  EXPECT_EQ(extract(timesOne), extract(anonymous));
  EXPECT_STREQ(nameOf(extract(anonymous)), "scaled");
  EXPECT_EQ(extractor->getLink(extract(anonymous)->getId()), anonymous);

  QorIntTimesCstI* named = new (e()) QorIntTimesCstI(e(), x.getImpl(), 1);
  named->setName("other");
  EXPECT_EQ(extract(named), node(x));
  EXPECT_STREQ(nameOf(node(x)), "x");
}

TEST_F(ExtractTest, SharedOperandsAndConstantsAreBuiltOnce) {
  QorNumMinCstI* a = new (e()) QorNumMinCstI(e(), x.getImpl(), 3.5);
  QorNumMinCstI* b = new (e()) QorNumMinCstI(e(), y.getImpl(), 3.5);
  auto constantChild = [this](QacLaObject* n) -> QacLaObject* {
    for (long i = 0; i < n->getNbChildren(); ++i)
      if (n->getChild(i)->isType(QacLaType::Constant)) return n->getChild(i);
    return nullptr;
  };
  ASSERT_NE(constantChild(extract(a)), nullptr);
  EXPECT_EQ(constantChild(extract(a)), constantChild(extract(b)));
  EXPECT_EQ(constantOf(constantChild(extract(a))), 3.5);
  QorIntAbsI* shared = new (e()) QorIntAbsI(e(), x.getImpl());
  QorIntTimesI* left = new (e()) QorIntTimesI(e(), shared, y.getImpl());
  QorIntMaxI* right = new (e()) QorIntMaxI(e(), shared, y.getImpl());
  const long before = layer->getNbOfType(QacLaType::Abs);
  extract(left);
  extract(right);
  EXPECT_EQ(layer->getNbOfType(QacLaType::Abs), before + 1);
  EXPECT_EQ(static_cast<QorAlgorithmI*>(impl)->getUseCount(shared->getId()), 2);
}

TEST_F(ExtractTest, IntegerConstantsBeyondExactRangeRoundToNearestDouble) {
  QorIntMinCstI* big = new (e()) QorIntMinCstI(e(), x.getImpl(), (1L << 53) + 1);
  EXPECT_EQ(constantOf(extract(big)->getChild(1)), double(1L << 53));
}

// ---------------------------------------------------------------------------
// Sums, ranges, variables

TEST_F(ExtractTest, NamedSumNamesItsNodeEvenAnExistingOne) {
  QorIntExprArg sum = 2 * x + 3;
  sum.getImpl()->setName("cost");
  QacLaObject* n = extract(sum.getImpl());
  EXPECT_STREQ(nameOf(n), "cost");
  EXPECT_NE(n, node(x));

  QorNumVarI* z = new (e()) QorNumVarI(e(), 0, 5, QORINT);
  QorIntLinTermI* single = new (e()) QorIntLinTermI(e(), 0);
  single->appendTerm(QorNewTerm(e(), z, 1.0));
  single->setName("t");
  EXPECT_EQ(extract(single), extract(z));
  EXPECT_STREQ(nameOf(extract(z)), "t");
}

TEST_F(ExtractTest, QuadraticTermsGoThroughProducts) {
  QorIntExprArg q = 3 * x * y;
  QacLaObject* n = extract(q.getImpl());
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(QacLaIsIntegerLike(n->getFlavor()));
  EXPECT_GE(layer->getNbOfType(QacLaType::Times), 1);
}

TEST_F(ExtractTest, RangesWithInfiniteBoundsBecomeOneSidedComparisons) {
  struct Case {
    double lb, ub;
    QacLaType type;
    double constant;
  };
  const Case cases[] = {
      {3, 3, QacLaType::Equal, 3},       {-kInf, 10, QacLaType::LessOrEqual, 10},
      {2, kInf, QacLaType::GreaterOrEqual, 2}, {-kInf, kInf, QacLaType::LessOrEqual, kInf},
      {-1e300, 1e300, QacLaType::Range, 0},
  };
  for (const Case& c : cases) {
    QorRangeI* r = new (e()) QorRangeI(e(), c.lb, x.getImpl(), c.ub);
    QacLaObject* n = extract(r);
    ASSERT_EQ(n->getType(), c.type) << c.lb << " " << c.ub;
    if (c.type != QacLaType::Range) EXPECT_EQ(constantOf(n->getChild(1)), c.constant);
  }
  QorRangeI* named = new (e()) QorRangeI(e(), 4, y.getImpl(), 4, "fixed");
  EXPECT_STREQ(nameOf(extract(named)), "fixed");
}

TEST_F(ExtractTest, VariablesKeepTheirDomains) {
  QorIntVar listed(env, QorIntArray(env, 3, 5L, 1L, 3L), "listed");
  QacLaIntVar* v = intVarNode(node(listed));
  EXPECT_EQ(v->getLB(), 1);
  EXPECT_EQ(v->getUB(), 5);
  ASSERT_EQ(v->getValueCount(), 3);
  EXPECT_TRUE(v->isPersistent());

  QorBoolVar b(env, "b");
  QacLaIntVar* bv = intVarNode(extract(b.getImpl()));
  EXPECT_EQ(bv->getLB(), 0);
  EXPECT_EQ(bv->getUB(), 1);

  QorNumVar f(env, 0.5, 2.5, QORFLOAT, "f");
  EXPECT_TRUE(extract(f.getImpl())->isType(QacLaType::FloatVar));

  QorNumVar enumerated(env, QorNumArray(env, 2, 0.5, 1.5), QORFLOAT, "g");
  EXPECT_THROW(extract(enumerated.getImpl()), QorWrongUsage);
}

// ---------------------------------------------------------------------------
// Objectives

TEST_F(ExtractTest, SecondObjectiveIsRefusedAndFirstStays) {
  QorObjectiveI* first = new (e()) QorObjectiveI(e(), x.getImpl(), QorObjectiveI::Minimize);
  QorObjectiveI* second = new (e()) QorObjectiveI(e(), y.getImpl(), QorObjectiveI::Maximize);
  QacLaObject* n = extract(first);
  EXPECT_TRUE(n->isType(QacLaType::Objective) || n->getFlavor() == QacLaFlavor::Objective);
  try {
    extract(second);
    FAIL() << "second objective accepted";
  } catch (const QorCP::MultipleObjException& ex) {
    EXPECT_EQ(ex.getObjective(), second);
    EXPECT_STREQ(ex.getMessage(), "QorCP can not handle more than one objective object");
  }
  EXPECT_EQ(extractor->getObjective(), first);
  EXPECT_THROW(extractor->setObjective(first), QorCP::MultipleObjException);
}

TEST_F(ExtractTest, StagedObjectivesRecordTheirModeAndRefuseWeights) {
  struct Case {
    QorMultiCriterionExprI::Type type;
    int sense;
    long mode;
  };
  for (Case c : {Case{QorMultiCriterionExprI::StaticLex, QorObjectiveI::Minimize, 3},
                 Case{QorMultiCriterionExprI::DynamicLex, QorObjectiveI::Maximize, 4}}) {
    QorEnv local;
    {
      QorCP solver(local);
      QorIntVar a(local, 0, 3, "a"), b(local, 0, 3, "b");
      QorNumExprArray criteria(local, 2);
      criteria[0] = a.getImpl();
      criteria[1] = b.getImpl();
      auto* staged = new (local.getImpl()) QorMultiCriterionExprI(local.getImpl(), criteria, c.type);
      auto* o = new (local.getImpl()) QorObjectiveI(local.getImpl(), staged, c.sense);
      solver.getImpl()->extract(o);
      auto* n = static_cast<QacLaObjective*>(solver.getImpl()->getLayerData(o));
      EXPECT_EQ(long(n->getSubtype()), c.mode);
      solver.end();
    }
    local.end();
  }
  QorNumExprArray criteria(env, 2);
  criteria[0] = x.getImpl();
  criteria[1] = y.getImpl();
  auto* weighted = new (e()) QorMultiCriterionExprI(e(), criteria, QorMultiCriterionExprI::StaticLex,
                                                    QorNumArray(env, 2, 1.0, 2.0), QorIntArray(), QorNumArray(),
                                                    QorNumArray());
  auto* o = new (e()) QorObjectiveI(e(), weighted, QorObjectiveI::Minimize);
  try {
    extract(o);
    FAIL() << "weights accepted";
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "Multi criteria objective are not allowed to have weights in Zentra!");
  }
}

// ---------------------------------------------------------------------------
// Logic

class LogicTest : public ExtractTest {
 protected:
  LogicTest() {
    c1 = new (e()) QorNumLeI(e(), x.getImpl(), y.getImpl());
    c2 = new (e()) QorDiffI(e(), x.getImpl(), y.getImpl());
    c3 = new (e()) QorNumEqI(e(), x.getImpl(), y.getImpl());
  }
  QorAndI* conj(std::initializer_list<QorConstraintI*> members) {
    QorAndI* a = new (e()) QorAndI(e());
    for (QorConstraintI* m : members) a->add(m);
    return a;
  }
  QorOrI* disj(std::initializer_list<QorConstraintI*> members) {
    QorOrI* o = new (e()) QorOrI(e());
    for (QorConstraintI* m : members) o->add(m);
    return o;
  }
  QorConstraintI *c1, *c2, *c3;
};

TEST_F(LogicTest, ModelMemberConjunctionSplitsIntoTopLevelConstraints) {
  QorModel m(env);
  m.add(QorExtractable(conj({c1, conj({c2, c3})})));
  impl->load(m.getImpl());
  long added = 0;
  for (QacLaObject* n : {extract(c1), extract(c2), extract(c3)}) {
    EXPECT_TRUE(n->isAdded());
    ++added;
  }
  EXPECT_EQ(added, 3);
  EXPECT_EQ(layer->getNbOfType(QacLaType::ArrayAnd), 0);
  EXPECT_EQ(layer->getNbOfType(QacLaType::And), 0);
}

TEST_F(LogicTest, NestedConjunctionInsideAnExpressionFlattensInLeafOrder) {
  QorIfThenI* rule = new (e()) QorIfThenI(e(), conj({c1, conj({c2, c3})}), c1);
  QacLaObject* n = extract(rule);
  QacLaObject* all = n->getChild(0);
  ASSERT_TRUE(all->isType(QacLaType::ArrayAnd));
  QacLaObject* array = all->getChild(0);
  ASSERT_EQ(array->getNbChildren(), 3);
  EXPECT_EQ(array->getChild(0), extract(c1));
  EXPECT_EQ(array->getChild(1), extract(c2));
  EXPECT_EQ(array->getChild(2), extract(c3));
}

TEST_F(LogicTest, SmallListsBecomeTheCheapestNode) {
  QorAndI* single = conj({c1});
  single->setName("only");
  QorNotI* negation = new (e()) QorNotI(e(), single);
  EXPECT_EQ(extract(negation)->getChild(0), extract(c1));
  EXPECT_STREQ(nameOf(extract(c1)), "only");

  QacLaObject* pair = extract(new (e()) QorNotI(e(), conj({c2, conj({c3})})));
  EXPECT_TRUE(pair->getChild(0)->isType(QacLaType::And));
  QacLaObject* nested = extract(new (e()) QorNotI(e(), conj({conj({c2, c3})})));
  for (QacLaObject* both : {pair->getChild(0), nested->getChild(0)}) {
    ASSERT_TRUE(both->isType(QacLaType::And));
    EXPECT_EQ(both->getChild(0), extract(c2));
    EXPECT_EQ(both->getChild(1), extract(c3));
  }

  QacLaObject* noneOr = extract(new (e()) QorIfThenI(e(), c1, disj({})));
  EXPECT_TRUE(noneOr->getChild(1)->isType(QacLaType::False));
  QacLaObject* noneAnd = extract(new (e()) QorIfThenI(e(), c2, conj({})));
  EXPECT_TRUE(noneAnd->getChild(1)->isType(QacLaType::True));
}

TEST_F(LogicTest, DisjunctionOfManyIsAnArrayOr) {
  QacLaObject* n = extract(disj({c1, c2, c3}));
  ASSERT_TRUE(n->isType(QacLaType::ArrayOr));
  EXPECT_EQ(n->getChild(0)->getNbChildren(), 3);
}

TEST_F(LogicTest, ConditionalIsDecidedAtExtraction) {
  QorIntLinTermI* zero = new (e()) QorIntLinTermI(e(), 0);
  QorConditionalConstraintI* no = new (e()) QorConditionalConstraintI(e(), zero, c1, c2);
  EXPECT_EQ(extract(no), extract(c2));
  EXPECT_FALSE(impl->uses(c1->getId()));

  QorIntVar fixed(env, 3, 3, "fixed");
  QorConditionalConstraintI* yes = new (e()) QorConditionalConstraintI(e(), fixed.getImpl(), c3, c2);
  EXPECT_EQ(extract(yes), extract(c3));

  QorIntVar open(env, 0, 1, "open");
  QorConditionalConstraintI* undecided = new (e()) QorConditionalConstraintI(e(), open.getImpl(), c3, c2);
  EXPECT_THROW(extract(undecided), QorAlgorithm::ExtractFailure);
  EXPECT_FALSE(impl->uses(undecided->getId()));
}

TEST_F(LogicTest, IndicatorIsABinaryVariableTiedByATopLevelEquality) {
  QorConstraintIndVarI* indicator = new (e()) QorConstraintIndVarI(e(), c1);
  indicator->setName("holds");
  const long added = layer->getNbAdded();
  QacLaIntVar* v = intVarNode(extract(indicator));
  EXPECT_EQ(v->getLB(), 0);
  EXPECT_EQ(v->getUB(), 1);
  EXPECT_STREQ(nameOf(v), "holds");
  EXPECT_EQ(layer->getNbAdded(), added + 1);
  EXPECT_EQ(layer->getNbOfType(QacLaType::Equal), 1);
}

TEST_F(LogicTest, ConstantConstraintsAreTrueAndFalse) {
  EXPECT_TRUE(extract(new (e()) QorConstConstraintI(e(), 1))->isType(QacLaType::True));
  EXPECT_TRUE(extract(new (e()) QorConstConstraintI(e(), 0))->isType(QacLaType::False));
}

// ---------------------------------------------------------------------------
// Refusals

TEST_F(ExtractTest, ObjectWithoutExtractObjectIsNamedInTheRefusal) {
  QorSinI* sine = new (e()) QorSinI(e(), x.getImpl());
  try {
    extract(sine);
    FAIL() << "sine extracted";
  } catch (const QorAlgorithm::CannotExtractException& ex) {
    ASSERT_EQ(ex.getCount(), 1);
    EXPECT_EQ(ex.getObject(0), sine);
  }
  EXPECT_FALSE(impl->uses(sine->getId()));
}

TEST_F(ExtractTest, ModelGoesOnAfterAFailedMemberAndThenFails) {
  QorModel m(env);
  QorIntVar open(env, 0, 1, "open");
  QorConstraintI* before = new (e()) QorNumLeI(e(), x.getImpl(), y.getImpl());
  QorConstraintI* failing = new (e()) QorConditionalConstraintI(
      e(), open.getImpl(), new (e()) QorNumEqI(e(), x.getImpl(), y.getImpl()), nullptr);
  QorConstraintI* after = new (e()) QorDiffI(e(), x.getImpl(), 3.0);
  m.add(QorExtractable(before));
  m.add(QorExtractable(failing));
  m.add(QorExtractable(after));
  try {
    impl->load(m.getImpl());
    FAIL() << "model extracted";
  } catch (const QorAlgorithm::CannotExtractException& ex) {
    ASSERT_GE(ex.getCount(), 1);
    EXPECT_EQ(ex.getObject(0), failing);
  }
}

// ---------------------------------------------------------------------------
// Links, labels, locations

TEST_F(ExtractTest, LinkTableGrowsByPowersOfTwoAndRemapsById) {
  QorLaExtractorI own(impl, layer, impl->getPersistentAllocator());
  std::vector<QacLaObject*> nodes;
  for (int i = 0; i < 6; ++i) nodes.push_back(layer->createConstant(100 + i));
  QacLaObject* five = nullptr;
  for (QacLaObject* n : nodes)
    if (n->getId() >= 5 && !five) five = n;
  ASSERT_NE(five, nullptr);
  own.addLink(five, x.getImpl());
  EXPECT_EQ(own.getLinkTable().getSize(), five->getId() + 1);
  EXPECT_EQ(own.getLinkTable().getCapacity() & (own.getLinkTable().getCapacity() - 1), 0);
  own.addLink(five, y.getImpl());
  EXPECT_EQ(own.getLink(five->getId()), x.getImpl());
  own.forceLink(five, y.getImpl());
  EXPECT_EQ(own.getLink(five->getId()), y.getImpl());
  own.removeLink(five);
  EXPECT_EQ(own.getLink(five->getId()), nullptr);

  QorLaExtractorI remapped(impl, layer, impl->getPersistentAllocator());
  QacLaObject* byId[3];
  for (QacLaObject* n : nodes)
    if (n->getId() < 3) byId[n->getId()] = n;
  remapped.forceLink(byId[0], x.getImpl());
  remapped.forceLink(byId[1], y.getImpl());
  remapped.forceLink(byId[2], x.getImpl());
  QacZTRExtArray<long> map;
  map.add(2);
  map.add(-1);
  map.add(0);
  remapped.remapIds(&map);
  EXPECT_EQ(remapped.getLinkTable().getSize(), 3);
  EXPECT_EQ(remapped.getLink(2), x.getImpl());
  EXPECT_EQ(remapped.getLink(1), nullptr);
  EXPECT_EQ(remapped.getLink(0), x.getImpl());
}

TEST_F(ExtractTest, LogModeRecordsOnlyNodesItLinkedItself) {
  QacLaObject* xs = node(x);
  extractor->clearLogs();
  extractor->setLogging(true);
  QorIntTimesCstI* same = new (e()) QorIntTimesCstI(e(), x.getImpl(), 1);
  QorConstraintI* fresh = new (e()) QorNumLeI(e(), x.getImpl(), y.getImpl());
  EXPECT_EQ(extract(same), xs);
  QacLaObject* n = extract(fresh);
  extractor->setLogging(false);
  std::vector<const QorExtractableI*> logged;
  for (long i = 0; i < extractor->getLoggedExtractables().getSize(); ++i)
    logged.push_back(extractor->getLoggedExtractables()[i]);
  EXPECT_EQ(logged, (std::vector<const QorExtractableI*>{same, y.getImpl(), fresh}));
  std::vector<QacLaObject*> nodes;
  for (long i = 0; i < extractor->getLoggedObjects().getSize(); ++i) nodes.push_back(extractor->getLoggedObjects()[i]);
  EXPECT_EQ(nodes, (std::vector<QacLaObject*>{node(y), n}));
}

TEST_F(ExtractTest, ClearKeepsCachesInitializeEmptiesThemSaveMemoryKeepsLinks) {
  QorConstraintI* c = new (e()) QorNumLeI(e(), x.getImpl(), y.getImpl());
  QacLaObject* n = extract(c);
  QorObjectiveI* o = new (e()) QorObjectiveI(e(), x.getImpl(), QorObjectiveI::Minimize);
  extract(o);
  int key = 0;
  extractor->addToArrayCache(&key, n);
  extractor->saveMemory();
  EXPECT_EQ(extractor->getLink(n->getId()), c);
  EXPECT_EQ(extractor->getObjective(), o);
  EXPECT_EQ(extractor->getLinkTable().getCapacity(), extractor->getLinkTable().getSize());
  EXPECT_EQ(extractor->findInArrayCache(&key), nullptr);

  extractor->addToArrayCache(&key, n);
  extractor->clear();
  EXPECT_EQ(extractor->getLink(n->getId()), nullptr);
  EXPECT_EQ(extractor->getObjective(), nullptr);
  EXPECT_EQ(extractor->findInArrayCache(&key), n);
  extractor->initialize();
  EXPECT_EQ(extractor->findInArrayCache(&key), nullptr);
}

class CountingLabels : public QorLabelCallbackI {
 public:
  explicit CountingLabels(QorEnvI* env) : QorLabelCallbackI(env) {}
  long main(const char* label) override {
    labels.push_back(label);
    return 0;
  }
  void initialize(QorModelEvaluatorI* evaluator) override {
    ++initializations;
    QorLabelCallbackI::initialize(evaluator);
  }
  std::vector<std::string> labels;
  int initializations = 0;
};

TEST_F(ExtractTest, LabelledConstraintsReachTheLabelCallback) {
  CountingLabels* labels = new (e()) CountingLabels(e());
  impl->setAnyProperty("__ForAll_Callback", labels);
  QorConstraintI* labelled = new (e()) QorNumLeI(e(), x.getImpl(), y.getImpl());
  labelled->setStringProperty("__KAL_label", "capacity");
  QorConstraintI* empty = new (e()) QorNumGeI(e(), x.getImpl(), y.getImpl());
  empty->setStringProperty("__KAL_label", "");
  QorConstraintI* plain = new (e()) QorDiffI(e(), x.getImpl(), y.getImpl());
  extract(labelled);
  extract(plain);
  extract(empty);
  EXPECT_EQ(labels->labels, (std::vector<std::string>{"capacity", ""}));
  EXPECT_EQ(labels->initializations, 1);
  extractor->setLabelCallbackEnabled(false);
  QorConstraintI* silent = new (e()) QorNumLeI(e(), y.getImpl(), x.getImpl());
  silent->setStringProperty("__KAL_label", "silent");
  extract(silent);
  EXPECT_EQ(labels->labels.size(), 2u);
  impl->removeProperty("__ForAll_Callback");
  delete labels;
}

TEST_F(ExtractTest, LocationsOfLinkedObjectsReachTheEngineModel) {
  QorConstraintI* located = new (e()) QorNumLeI(e(), x.getImpl(), y.getImpl());
  located->setLocation("plant.mod", 12);
  QacLaObject* n = extract(located);
  extractor->importLocations();
  QacLaLocation where = layer->getLocation(n->getId());
  EXPECT_STREQ(where.sourceFile, "plant.mod");
  EXPECT_EQ(where.sourceLine, 12);
  EXPECT_EQ(where.line, -1);
  EXPECT_EQ(layer->getLocation(node(x)->getId()).sourceFile, nullptr);
}

// ---------------------------------------------------------------------------
// Extracted models solved

class SolveTest : public ExtractTest {
 protected:
  long countSolutions() {
    long n = 0;
    cp._startNewSearch();
    while (cp._next()) ++n;
    cp._endSearch();
    return n;
  }
  long valueOf(const QorIntVar& v) { return impl->getIntValue(v.getImpl()); }
};

TEST_F(SolveTest, LinearEqualityAndOrderHaveTheExpectedSolutions) {
  QorModel m(env);
  QorIntVar a(env, 0, 5, "a"), b(env, 0, 5, "b");
  m.add(QorExtractable((a + b == 5).getImpl()));
  m.add(QorExtractable(new (e()) QorNumLTI(e(), a.getImpl(), b.getImpl())));
  impl->load(m.getImpl());
  EXPECT_EQ(countSolutions(), 3);
}

TEST_F(SolveTest, ObjectiveOverLogicAndArithmeticFindsTheOptimum) {
  QorModel m(env);
  QorIntVar a(env, 0, 9, "a"), b(env, 0, 9, "b");
  // a * b >= 12 and (a <= 2 or b <= 2): minimise a + b.
  m.add(QorExtractable((a * b >= 12).getImpl()));
  QorOrI* small = new (e()) QorOrI(e());
  small->add((a <= 2).getImpl());
  small->add((b <= 2).getImpl());
  m.add(QorExtractable(small));
  QorIntExprArg total = a + b;
  m.add(QorExtractable(new (e()) QorObjectiveI(e(), total.getImpl(), QorObjectiveI::Minimize)));
  try {
    impl->load(m.getImpl());
  } catch (QorException& ex) {
    FAIL() << ex.getMessage();
  }
  // Each solution improves on the last; the last one is optimal.
  long va = -1, vb = -1;
  cp._startNewSearch();
  while (cp._next()) {
    va = valueOf(a);
    vb = valueOf(b);
    EXPECT_GE(va * vb, 12);
    EXPECT_LE(std::min(va, vb), 2);
  }
  cp._endSearch();
  EXPECT_EQ(va + vb, 8);
}

}  // namespace

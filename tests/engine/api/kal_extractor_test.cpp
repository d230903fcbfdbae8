// The language's extractor on a CP solver: collected maps read into engine
// arrays (filters, constants, element offsets, errors with their context),
// aggregates and foralls over comprehensions expanded instance by instance.
#include "engine/api/kal_extractor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/api/kal_map_fixture.h"
#include "engine/api/kalcp_globals.h"
#include "engine/api/kalcp_map_eval.h"
#include "engine/api/qordefkalcpextr.h"
#include "engine/api/qorsolver.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

QorAlgorithmI* languageEvaluator(QorEnvI* env) {
  auto* ev = new (env) QorAdvModelEvaluatorI(env);
  QorModelEvaluatorCPExtractor::RegisterOn(ev);
  return ev;
}

// Engine nodes written as type(children); constants by value, named nodes
// by name.
std::string show(const QacLaObject* n) {
  if (!n) return "null";
  std::ostringstream out;
  if (n->getType() == QacLaType::Constant) {
    out << static_cast<const QacLaConstant*>(n)->getValue();
    return out.str();
  }
  if (const char* name = n->getModel()->getName(n)) return name;
  out << QacLaGetTypeName(n->getType());
  if (n->getNbChildren() == 0) return out.str();
  out << "(";
  for (long i = 0; i < n->getNbChildren(); ++i) out << (i ? "," : "") << show(n->getChild(i));
  out << ")";
  return out.str();
}

class KalExtractorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.getImpl()->setModelEvaluatorFactory(languageEvaluator);
    QorKalInstallCollectedMaps();
    QorKalInstallGlobalConstructs();
    solver = new (e()) QorCPI(e());
    AddZTRKALCPExtractor(solver);
    x = QorIntVarMap(env, QorIntRange(e(), 1, 5));
    for (long k = 1; k <= 5; ++k) {
      std::string name = "x" + std::to_string(k);
      QorIntVar v(env, 0, 9, name.c_str());
      x.at(k) = v;
      xs.push_back(QorIntExprArg(v).getImpl());
    }
  }
  void TearDown() override {
    delete solver;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorLaKalExtractorI* extractor() const { return static_cast<QorLaKalExtractorI*>(solver->getLayerExtractor()); }
  QacLaModel* model() const { return solver->getLayerModel(); }

  QacLaObject* extract(QorExtractableI* o) {
    solver->extract(o);
    return solver->getLayerData(o);
  }
  // i in lo..hi, filtered by i >= from when from is given.
  QorComprehensionI* over(QorIntIndex i, long lo, long hi, long from = LONG_MIN) {
    QorGeneratorI* g = i.getImpl()->within(QorIntRange(e(), lo, hi).getImpl());
    if (from != LONG_MIN) g = g->suchThat((QorIntExprArg(i) >= double(from)).getImpl());
    return QorComprehensionI::Make(e(), 1, &g);
  }
  QorIntExprArg xAt(QorIntIndex i) { return x.make(QorMapExtractIndexI::make(QorIntExprArg(i))); }
  // all(i in lo..hi : i >= from) x[i]
  QorNumCollectedMapI* allX(long lo, long hi, long from = LONG_MIN) {
    QorIntIndex i(env, "i");
    return new (e()) QorRealNumCollectedMapI(e(), over(i, lo, hi, from), nullptr, xAt(i).getImpl(),
                                             QorNumCollectedMap::IntVar);
  }

  QorEnv env;
  QorCPI* solver = nullptr;
  QorIntVarMap x;
  std::vector<QorIntExprI*> xs;  // x1..x5
};

TEST_F(KalExtractorTest, ThePlugInInstallsTheLanguageExtractorWithItsLookupOrder) {
  ASSERT_NE(nullptr, solver->getLayerExtractor());
  EXPECT_TRUE(solver->getLayerExtractor()->isForKAL());
  QorLaKalExtractorI* kal = extractor();
  QorIntIndex i(env, "i");
  QorConstraint forall = QorForAll(over(i, 1, 2), xAt(i) <= 3.0);
  // Own constructs, plain objects, then the fallback of the kind.
  EXPECT_NE(nullptr, kal->getObjectExtractor(forall.getImpl()));
  EXPECT_EQ(kal->getDefaultSet()->getObjectExtractor(QorNumVarI::GetTypeIndex()),
            kal->getObjectExtractor(xs[0]));
  EXPECT_EQ(kal->getObjectExtractor(QorNumExprI::GetTypeIndex()), kal->getObjectExtractor(i.getImpl()));
  EXPECT_NE(nullptr, kal->getObjectExtractor(i.getImpl()));
}

TEST_F(KalExtractorTest, FilteredMapsGiveTheVariablesOfTheKeptPositions) {
  auto* alldiff = new (e()) QorAllDiffCollectedMapI(e(), allX(1, 5, 3));
  EXPECT_EQ("AllDiff(ObjectArray(x3,x4,x5))", show(extract(alldiff)));
  auto* strong = new (e()) QorStrongCollectedMapI(e(), allX(1, 5, 5));
  EXPECT_EQ("Strong(ObjectArray(x5))", show(extract(strong)));
  // A filter that keeps nothing gives an empty array.
  auto* count = new (e()) QorCountDiffCollectedMapI(e(), allX(1, 3, 4));
  EXPECT_EQ("CountDifferent(ObjectArray)", show(extract(count)));
}

TEST_F(KalExtractorTest, ConstantMapsAndElementOffsets) {
  QorIntVar y(env, 0, 9, "y");
  // [10, 20, 30] indexed from 1: the engine counts from 0.
  auto* data = new (e()) ListMapI(e(), {10, 20, 30}, QorNumCollectedMap::Int, 1);
  auto* element = new (e()) QorElementCollectedMapIntExprI(e(), data, y, 1);
  EXPECT_EQ("IntElement(IntArray,Minus(y,1))", show(extract(element)));
  // From 0 the index goes straight in; decisions make an expression array.
  auto* vars = new (e()) ListMapI(e(), std::vector<QorIntExprI*>{xs[1], xs[3]}, 0);
  auto* direct = new (e()) QorElementCollectedMapIntExprI(e(), vars, y, 1);
  EXPECT_EQ("IntElement(ObjectArray(x2,x4),y)", show(extract(direct)));
  // Counted values are data; numbers in an expression array become constants.
  auto* values = new (e()) ListMapI(e(), {1, 2, 2}, QorNumCollectedMap::Int);
  auto* count = new (e()) QorCountCollectedMapI(e(), values, QorIntExpr(env, 2));
  EXPECT_EQ("Count(ObjectArray(1,2,2))", show(extract(count)));
  EXPECT_EQ(1, data->handedOut);
  EXPECT_EQ(data->handedOut, data->deleted);
}

TEST_F(KalExtractorTest, MapErrorsNameTheConstructBeingExtracted) {
  auto* unbound = new (e()) ListMapI(e(), std::vector<QorIntExprI*>{xs[0], xs[1]});
  unbound->unboundAt = 1;
  auto* a = new (e()) QorAllDiffCollectedMapI(e(), unbound);
  try {
    extract(a);
    ADD_FAILURE() << "unbound element extracted";
  } catch (const QorNumCollectedMapUnboundException& x) {
    EXPECT_EQ(a, x.getContext());
  }
  EXPECT_EQ(unbound->handedOut, unbound->deleted);

  auto* shortMap = new (e()) ListMapI(e(), {1, 2, 3}, QorNumCollectedMap::Int);
  shortMap->declared = 4;
  auto* b = new (e()) QorAllDiffCollectedMapI(e(), shortMap);
  try {
    extract(b);
    ADD_FAILURE() << "short map extracted";
  } catch (const QorNumCollectedMapRangeException& x) {
    EXPECT_EQ(b, x.getContext());
  }

  auto* lex = new (e()) QorLexCollectedMapI(e(), allX(1, 3), allX(1, 2), 0);
  try {
    extract(lex);
    ADD_FAILURE() << "maps of two sizes extracted";
  } catch (const QorNumCollectedMapMismatchSizeException& x) {
    EXPECT_EQ(lex, x.getContext());
    EXPECT_EQ(3, x.getSize());
    EXPECT_EQ(2, x.getOtherSize());
  }
  auto* strict = new (e()) QorLexCollectedMapI(e(), allX(1, 2), allX(4, 5), 1);
  EXPECT_EQ("StrictLexicographic(ObjectArray(x1,x2),ObjectArray(x4,x5))", show(extract(strict)));
}

TEST_F(KalExtractorTest, AggregatesExpandTheirInstances) {
  struct Case {
    QorAggregateOperator op;
    long from;
    const char* expected;
  };
  for (const Case& c : {Case{QorAggregateSum, 3, "Sum(ObjectArray(x3,x4,x5))"},
                        Case{QorAggregateMin, 4, "Min(ObjectArray(x4,x5))"},
                        Case{QorAggregateMax, 2, "Max(ObjectArray(x2,x3,x4,x5))"},
                        Case{QorAggregateProd, 4, "Times(x4,x5)"}, Case{QorAggregateSum, 5, "x5"}}) {
    QorIntIndex i(env, "i");
    auto* sum = new (e()) QorIntAggregateExprI(e(), over(i, 1, 5, c.from), c.op, xAt(i).getImpl());
    EXPECT_EQ(c.expected, show(extract(sum))) << QorPrintOperator(c.op);
  }
  // Data only: the value; nothing kept: the operator's default.
  QorIntIndex j(env, "j");
  auto* data = new (e()) QorIntAggregateExprI(e(), over(j, 1, 4), QorAggregateSum, QorIntExprArg(j).getImpl());
  EXPECT_EQ("10", show(extract(data)));
  QorIntIndex k(env, "k");
  auto* empty = new (e()) QorIntAggregateExprI(e(), over(k, 1, 3, 7), QorAggregateSum, xAt(k).getImpl());
  EXPECT_EQ("0", show(extract(empty)));
}

TEST_F(KalExtractorTest, BodiesMixingIndexAndDecisionsTakeEachInstancesValues) {
  // sum(i in 1..3) (x[i] + i) and or(i in 1..2) x[i] == i.
  QorIntIndex i(env, "i");
  auto* sum = new (e()) QorIntAggregateExprI(e(), over(i, 1, 3), QorAggregateSum,
                                             (xAt(i) + QorIntExprArg(i)).getImpl());
  EXPECT_EQ("Sum(ObjectArray(Plus(x1,1),Plus(x2,2),Plus(x3,3)))", show(extract(sum)));
  // Data arrays read at the instance's index: sum(k in 2..3) a[k] * x[k].
  QorIntMap a(env, QorIntRange(e(), 1, 3));
  for (long v = 1; v <= 3; ++v) a.at(v) = 10 * v;
  QorIntIndex k(env, "k");
  QorIntExprArg ak = a.make(QorMapExtractIndexI::make(QorIntExprArg(k)));
  auto* weighted = new (e()) QorIntAggregateExprI(e(), over(k, 2, 3), QorAggregateSum, (ak * xAt(k)).getImpl());
  EXPECT_EQ("Sum(ObjectArray(Times(x2,20),Times(x3,30)))", show(extract(weighted)));
  QorIntIndex j(env, "j");
  auto* any = new (e()) QorAggregateConstraintI(e(), over(j, 1, 2), (xAt(j) == QorIntExprArg(j)).getImpl(),
                                                QorAggregateOr, nullptr);
  EXPECT_EQ("ArrayOr(ObjectArray(Equal(x1,1),Equal(x2,2)))", show(extract(any)));
}

TEST_F(KalExtractorTest, ForallsAddOneConstraintPerKeptInstance) {
  QorIntIndex i(env, "i");
  QorConstraint forall = QorForAll(over(i, 1, 5, 3), xAt(i) <= QorIntExprArg(i));
  long before = model()->getNodeTableSize();
  EXPECT_EQ("True", show(extract(forall.getImpl())));
  std::vector<std::string> added;
  for (long id = before; id < model()->getNodeTableSize(); ++id) {
    QacLaObject* n = model()->getObject(id);
    if (!n || !n->isAdded()) continue;
    added.push_back(show(n));
    EXPECT_EQ(static_cast<QorForAllI*>(forall.getImpl())->getTemplate(), solver->getModelData(n)) << show(n);
  }
  EXPECT_EQ(std::vector<std::string>({"LessOrEqual(x3,3)", "LessOrEqual(x4,4)", "LessOrEqual(x5,5)"}), added);
}

TEST_F(KalExtractorTest, ForallBodiesSplitAtConjunctionsAndForallsInsideExpressionsAreConjunctions) {
  // forall(i in 1..2) { x[i] <= i; x[i] >= 0; }
  QorIntIndex i(env, "i");
  QorConstraint both = QorConstraint(xAt(i) <= QorIntExprArg(i)) && QorConstraint(xAt(i) >= 0.0);
  long before = model()->getNodeTableSize();
  extract(QorForAll(over(i, 1, 2), both).getImpl());
  std::vector<std::string> added;
  for (long id = before; id < model()->getNodeTableSize(); ++id)
    if (QacLaObject* n = model()->getObject(id); n && n->isAdded()) added.push_back(show(n));
  EXPECT_EQ(4u, added.size());
  // Not a model member: the conjunction of its instances, nothing added.
  QorIntIndex j(env, "j");
  QorConstraint inner = QorForAll(over(j, 4, 5), xAt(j) >= 1.0);
  extractor()->setCurrentModelMember(xs[0]);
  before = model()->getNodeTableSize();
  EXPECT_EQ("ArrayAnd(ObjectArray(GreaterOrEqual(x4,1),GreaterOrEqual(x5,1)))", show(extract(inner.getImpl())));
  extractor()->setCurrentModelMember(nullptr);
  for (long id = before; id < model()->getNodeTableSize(); ++id)
    EXPECT_FALSE(model()->getObject(id) && model()->getObject(id)->isAdded());
}

TEST_F(KalExtractorTest, NestedInstancesSeeTheOuterBindings) {
  // forall(i in 2..3) sum(j in 1..i) x[j] <= i, and forall(i in 1..2)
  // forall(j in i+3..5) x[i] != x[j].
  QorIntIndex i(env, "i"), j(env, "j");
  QorGeneratorI* g = j.getImpl()->within(QorIntRange(e(), 1, 3).getImpl())->suchThat(
      (QorIntExprArg(j) <= QorIntExprArg(i)).getImpl());
  QorIntExprArg sum(new (e()) QorIntAggregateExprI(e(), QorComprehensionI::Make(e(), 1, &g), QorAggregateSum,
                                                   xAt(j).getImpl()));
  long before = model()->getNodeTableSize();
  extract(QorForAll(over(i, 2, 3), sum <= QorIntExprArg(i)).getImpl());
  QorIntIndex k(env, "k"), l(env, "l");
  QorGeneratorI* h = l.getImpl()->within(QorIntRange(e(), 1, 5).getImpl())->suchThat(
      (QorIntExprArg(l) >= QorIntExprArg(k) + 3).getImpl());
  QorConstraint differ(new (e()) QorDiffI(e(), xAt(k).getImpl(), xAt(l).getImpl()));
  QorConstraint nested = QorForAll(QorComprehensionI::Make(e(), 1, &h), differ);
  extract(QorForAll(over(k, 1, 2), nested).getImpl());
  std::vector<std::string> added;
  for (long id = before; id < model()->getNodeTableSize(); ++id)
    if (QacLaObject* n = model()->getObject(id); n && n->isAdded()) added.push_back(show(n));
  EXPECT_EQ(std::vector<std::string>({"LessOrEqual(Sum(ObjectArray(x1,x2)),2)",
                                      "LessOrEqual(Sum(ObjectArray(x1,x2,x3)),3)", "Diff(x1,x4)", "Diff(x1,x5)",
                                      "Diff(x2,x5)"}),
            added);
}

TEST_F(KalExtractorTest, LabelCallbacksStayOffOnlyWhileAnAggregateExpands) {
  QorIntIndex i(env, "i");
  auto* sum = new (e()) QorIntAggregateExprI(e(), over(i, 1, 3), QorAggregateSum, xAt(i).getImpl());
  ASSERT_TRUE(extractor()->isLabelCallbackEnabled());
  extract(sum);
  EXPECT_TRUE(extractor()->isLabelCallbackEnabled());
  // Also when the expansion fails.
  auto* bad = new (e()) QorAllDiffCollectedMapI(e(), new (e()) ListMapI(e(), {1, 2}, QorNumCollectedMap::Int));
  static_cast<ListMapI*>(bad->getCollectedMap())->declared = 5;
  QorIntIndex j(env, "j");
  auto* count = new (e()) QorIntAggregateExprI(e(), over(j, 1, 2), QorAggregateSum, bad);
  EXPECT_THROW(extract(count), QorNumCollectedMapRangeException);
  EXPECT_TRUE(extractor()->isLabelCallbackEnabled());
}

TEST_F(KalExtractorTest, AModelOfForallsMapsAndAggregatesSolvesToItsOptimum) {
  // maximize sum(i in 1..5 : i >= 3) x[i]
  // subject to forall(i in 1..5) x[i] <= i; allDifferent(all(i in 1..5 : i >= 3) x[i]);
  QorModel m(env);
  QorIntIndex i(env, "i"), j(env, "j");
  m.add(QorForAll(over(i, 1, 5), xAt(i) <= QorIntExprArg(i)));
  m.add(QorConstraint(new (e()) QorAllDiffCollectedMapI(e(), allX(1, 5, 3))));
  QorIntExprArg total(new (e()) QorIntAggregateExprI(e(), over(j, 1, 5, 3), QorAggregateSum, xAt(j).getImpl()));
  m.add(QorObjective(env, total, QorObjective::Maximize));
  solver->load(m.getImpl());
  ASSERT_TRUE(solver->solve());
  // x[3..5] = 3, 4, 5: any filter or instance lost or doubled changes it.
  EXPECT_EQ(12.0, solver->getObjValue());
}

}  // namespace

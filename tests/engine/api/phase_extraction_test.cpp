// The evaluator table and the extraction of modelling-layer search phases
// into engine-model nodes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/api/eval_list.h"
#include "engine/api/phase_extractor.h"
#include "engine/api/qorcp_engine.h"
#include "engine/api/qorsolver.h"
#include "engine/api/search_model_interface.h"
#include "engine/api/search_phases.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/phase_nodes.h"
#include "engine/model/var_nodes.h"
#include "engine/search/engine_state.h"
#include "engine/search/phase_checker.h"
#include "engine/search/phase_converter.h"
#include "engine/search/phase_goal.h"
#include "engine/search/search_test_support.h"
#include "engine/search/strategy_manager.h"
#include "modelling/env/env.h"

namespace {

// ---------------------------------------------------------------------------
// Evaluator table

class EvalTable : public ::testing::Test {
 protected:
  EvalTable() : cp(env), table(new QacEvalList(cp.getImpl())), list(*table) { list.init(); }
  ~EvalTable() override {
    delete table;
    cp.end();
    env.end();
  }
  QorIntArray kinds(std::initializer_list<long> codes) {
    QorIntArray a(env, 0);
    for (long c : codes) a.add(c);
    return a;
  }
  QorEnv env;
  QorCP cp;
  QacEvalList* table;
  QacEvalList& list;
};

TEST_F(EvalTable, HoldsEveryNameInOrderAndFindsByNameAndKinds) {
  const char* names[] = {"domainSize", "domainMin", "domainMax", "degree", "regretOnMin", "regretOnMax",
                         "sizeOverDegree", "successRate", "impact", "localImpact", "localImpact",
                         "impactOfLastBranch", "varLowerObjVariation", "varUpperObjVariation", "explicitVarEval",
                         "explicitVarEval", "explicitVarEval", "explicitVarEval", "varIndex", "varIndex", "value",
                         "valueImpact", "valueSuccessRate", "valueLocalImpact", "valueLowerObjVariation",
                         "valueUpperObjVariation", "explicitValueEval", "explicitValueEval", "explicitValueEval",
                         "explicitValueEval", "valueIndex", "valueIndex"};
  ASSERT_EQ(list.getSize(), 32);
  long i = 0;
  for (QacEvalIterator it(&list); it.ok(); ++it, ++i) {
    EXPECT_STREQ((*it)->getName(), names[i]);
    EXPECT_EQ((*it)->getType(), i < 20 ? QacEvalList::VarEval : QacEvalList::ValueEval) << names[i];
  }
  EXPECT_EQ(i, 32);

  struct Case {
    const char* name;
    std::initializer_list<long> kinds;
    long entry;  // -1: none
  } cases[] = {
      {"DOMAINSIZE", {}, 0},          {"localImpact", {}, 9},        {"localImpact", {0}, 10},
      {"localImpact", {1}, -1},       {"explicitVarEval", {4, 2}, 14}, {"explicitVarEval", {4, 3, 1}, 17},
      {"explicitVarEval", {4, 2, 0}, -1}, {"explicitValueEval", {2, 3}, 28}, {"valueIndex", {2, 0}, 31},
      {"domainSize", {0}, -1},        {"noSuchEvaluator", {}, -1},
  };
  for (const Case& c : cases) {
    QacEvalList::EvalInfo* found = list.getEvalInfo(c.name, kinds(c.kinds));
    EXPECT_EQ(found, c.entry < 0 ? nullptr : list.getEvalInfo(c.entry)) << c.name;
  }
  EXPECT_TRUE(list.exists("VALUEINDEX"));
  EXPECT_FALSE(list.exists("valueIndexes"));
}

TEST_F(EvalTable, CreatesEvaluatorsFromTheArgumentsOfACall) {
  QorAnyArray none(env, 0);
  QorIntVarEvalI* plain = list.getEvalInfo("localImpact", kinds({}))->createVarEval(env, none);
  ASSERT_TRUE(plain->isType(QorVarLocalImpactI::GetTypeInfo()));
  EXPECT_EQ(static_cast<QorVarLocalImpactI*>(plain)->getEffort(), -1);

  long effort = 12;
  QorAnyArray one(env, 0);
  one.add(&effort);
  QorIntVarEvalI* withEffort = list.getEvalInfo("localImpact", kinds({0}))->createVarEval(env, one);
  EXPECT_EQ(static_cast<QorVarLocalImpactI*>(withEffort)->getEffort(), 12);
  // The other operation of an entry creates nothing.
  EXPECT_EQ(list.getEvalInfo("localImpact", kinds({0}))->createValueEval(env, one), nullptr);

  QorIntVarArray vars(env, 2, 0, 9);
  QorNumArray evals(env, 2, 0.5, 1.5);
  double defaultEval = 4.5;
  QorAnyArray three(env, 0);
  three.add(&vars);
  three.add(&evals);
  three.add(&defaultEval);
  auto* root = static_cast<QorExplicitVarRootI*>(
      list.getEvalInfo("explicitVarEval", kinds({4, 3, 1}))->createVarEval(env, three));
  EXPECT_EQ(root->getNbEval(), 2);
  EXPECT_EQ(root->getEval(1), 1.5);
  EXPECT_EQ(root->getDefaultEval(), 4.5);
  auto* noDefault = static_cast<QorExplicitVarRootI*>(
      list.getEvalInfo("explicitVarEval", kinds({4, 3}))->createVarEval(env, three));
  EXPECT_EQ(noDefault->getDefaultEval(), 0.0);

  QorIntArray values(env, 3, 5L, 6L, 7L);
  long first = 2;
  QorAnyArray indexArgs(env, 0);
  indexArgs.add(&values);
  indexArgs.add(&first);
  QorIntValueEvalI* index = list.getEvalInfo("valueIndex", kinds({2, 0}))->createValueEval(env, indexArgs);
  ASSERT_EQ(index->getTypeInfo(), QorValueIndexI::GetTypeInfo());
  EXPECT_EQ(static_cast<QorValueIndexI*>(index)->getDefaultEval(), 2.0);
  EXPECT_EQ(static_cast<QorValueIndexI*>(index)->getValues().getSize(), 3);
}

// ---------------------------------------------------------------------------
// Phase extraction

// Variables become fresh engine variables, each once; records the order in
// which the extractor asks for them.
class RecordingSource : public QorLaPhaseExtractor::VarSource {
 public:
  explicit RecordingSource(QacLaModel* model) : _model(model) {}
  void extractForSearchPhase(const QorExtractableI* var) override {
    asked.push_back(var);
    node(var);
  }
  QacLaObject* getExtractedObjectArray(const QorExtractableArray& vars) override {
    return _model->createIntExprArray(vars.getSize(), nodes(vars).data());
  }
  QacLaObject* getExtractedIntervalVarArray(const QorExtractableArray& vars) override {
    return _model->createFlavoredObjectArray(vars.getSize(), nodes(vars).data(), QacLaFlavor::IntervalVarArray);
  }
  QacLaObject* getExtractedSequenceVarArray(const QorExtractableArray& vars) override {
    return _model->createFlavoredObjectArray(vars.getSize(), nodes(vars).data(), QacLaFlavor::SequenceVarArray);
  }
  QacLaObject* node(const QorExtractableI* var) {
    QacLaObject*& n = _nodes[var];
    if (!n) n = _model->createPersistentIntVar(0, 9, 0, nullptr, nullptr);
    return n;
  }
  std::vector<const QorExtractableI*> asked;

 private:
  std::vector<QacLaObject*> nodes(const QorExtractableArray& vars) {
    std::vector<QacLaObject*> out;
    for (long i = 0; i < vars.getSize(); ++i) out.push_back(node(vars[i]));
    return out;
  }
  QacLaModel* _model;
  std::map<const QorExtractableI*, QacLaObject*> _nodes;
};

class UserValueEvalI : public QorIntValueEvalI {
 public:
  explicit UserValueEvalI(QorEnvI* env) : QorIntValueEvalI(env) {}
  double eval(QorCPEngine, QorIntVar, long value) override { return -value; }
};

class UserVarChooserI : public QorIntVarChooserI {
 public:
  explicit UserVarChooserI(QorEnvI* env) : QorIntVarChooserI(env) {}
  long choose(QorCPEngine engine, QorIntVarArray vars) override { return QorIntVarChooserI::choose(engine, vars); }
};

class PhaseExtraction : public ::testing::Test {
 protected:
  PhaseExtraction()
      : cp(env),
        model(cp.getImpl()->getLayerModel()),
        source(model),
        own(new QorLaPhaseExtractor(cp.getImpl(), model, &source)),
        extractor(*own) {}
  ~PhaseExtraction() override {
    delete own;
    cp.end();
    env.end();
  }
  QorIntVarArray vars(long n) { return QorIntVarArray(env, n, 0, 9); }
  QacLaSearchPhase* extract(QorSearchPhase phase) { return extractor.extractSearchPhase(phase.getImpl()); }
  QacLaObject* varSelector(QorVarSelector s) { return extractor.extractVarSelector(s.getImpl()); }
  QacLaObject* valueSelector(QorValueSelector s) { return extractor.extractValueSelector(s.getImpl()); }
  static std::string refusal(const std::function<void()>& f) {
    try {
      f();
    } catch (const QorCP::Exception& e) {
      return e.getMessage();
    }
    return "";
  }

  QorEnv env;
  QorCP cp;
  QacLaModel* model;
  RecordingSource source;
  QorLaPhaseExtractor* own;
  QorLaPhaseExtractor& extractor;
};

TEST_F(PhaseExtraction, AnIntegerPhaseBecomesAPhaseNodeOverItsVariablesAndChoosers) {
  QorIntVarArray x = vars(3);
  QorIntVarChooser vc(QorSelectSmallest(QorDomainSize(env)));
  QorArray<QorValueSelector> valueSels(env, 0);
  valueSels.add(QorSelectLargest(QorValue(env)));
  valueSels.add(QorSelectRandomValue(env));
  QorIntValueChooser wc(valueSels);
  QorSearchPhase phase(env, x, vc, wc);
  phase._setName("main");

  QacLaSearchPhase* node = extract(phase);
  EXPECT_EQ(node->getType(), QacLaType::SearchPhase);
  EXPECT_EQ(node->getSubtype(), 0u);
  EXPECT_STREQ(model->getName(node), "main");
  ASSERT_EQ(node->getNbChildren(), 3);
  // Variables in order, each asked for once.
  QacLaObject* array = node->getChild(0);
  ASSERT_EQ(array->getNbChildren(), 3);
  for (long i = 0; i < 3; ++i) EXPECT_EQ(array->getChild(i), source.node(x[i]));
  EXPECT_EQ(source.asked.size(), 3u);
  // One selector stands for itself, not as an array of one.
  QacLaObject* varChooser = node->getChild(1);
  EXPECT_EQ(varChooser->getType(), QacLaType::SelectSmallest);
  EXPECT_EQ(varChooser->getChild(0)->getType(), QacLaType::IntVarEval);
  EXPECT_EQ(varChooser->getChild(0)->getSubtype(), 1u);
  QacLaObject* valueChooser = node->getChild(2);
  ASSERT_EQ(valueChooser->getType(), QacLaType::ObjectArray);
  ASSERT_EQ(valueChooser->getNbChildren(), 2);
  EXPECT_EQ(valueChooser->getChild(0)->getType(), QacLaType::SelectLargest);
  EXPECT_EQ(valueChooser->getChild(1)->getType(), QacLaType::SelectRandomValue);

  // The checker finds nothing to report.
  QacLaErrorReporter* reporter = cp.getImpl()->getLayerErrorReporter();
  QacLaSearchPhaseChecker(reporter).check(node);
  for (long code : {200, 201, 202, 203, 204, 209}) EXPECT_EQ(reporter->_errors->getCount(code), 0u) << code;
}

TEST_F(PhaseExtraction, PhasesWithoutVariablesOrChoosersKeepTheirShape) {
  QorIntVarChooser vc(QorSelectRandomVar(env));
  QorIntValueChooser wc(QorSelectSmallest(QorValue(env)));
  QacLaSearchPhase* choosersOnly = extract(QorSearchPhase(env, vc, wc));
  ASSERT_EQ(choosersOnly->getNbChildren(), 2);
  EXPECT_EQ(choosersOnly->getChild(0)->getType(), QacLaType::SelectRandomVar);
  EXPECT_EQ(model->getName(choosersOnly), nullptr);

  QacLaSearchPhase* varsOnly = extract(QorSearchPhase(env, vars(2)));
  ASSERT_EQ(varsOnly->getNbChildren(), 1);
  EXPECT_EQ(varsOnly->getChild(0)->getNbChildren(), 2);

  // A chooser over no selector gives an empty selector array.
  QorIntVarChooser empty(env, QorArray<QorVarSelector>(env, 0));
  QacLaObject* node = extractor.extractIntVarChooser(empty.getImpl());
  EXPECT_EQ(node->getType(), QacLaType::ObjectArray);
  EXPECT_EQ(node->getNbChildren(), 0);
}

TEST_F(PhaseExtraction, BuiltInEvaluatorsGetTheirCodes) {
  struct VarCase {
    QorIntVarEval eval;
    unsigned code;
  } varCases[] = {
      {QorDomainSize(env), 1},       {QorDomainMin(env), 2},          {QorDomainMax(env), 3},
      {QorVarImpact(env), 4},        {QorVarSuccessRate(env), 5},     {QorVarLowerObjVariation(env), 6},
      {QorVarUpperObjVariation(env), 7}, {QorImpactOfLastBranch(env), 8}, {QorValuePruning(env), 9},
      {QorBoundPruning(env), 10},    {QorDegree(env), 11},            {QorSizeOverDegree(env), 12},
      {QorRegretOnMin(env), 13},     {QorRegretOnMax(env), 14},       {QorDichotomy(env, 3), 15},
      {QorMaxSizeVarEvaluator(env, 8), 16}, {QorRandomVar(env), 17},
  };
  for (VarCase& c : varCases) {
    QacLaObject* node = extractor.extractIntVarEval(c.eval.getImpl());
    EXPECT_EQ(node->getType(), QacLaType::IntVarEval) << c.code;
    EXPECT_EQ(node->getSubtype(), c.code);
  }
  struct ValueCase {
    QorIntValueEval eval;
    unsigned code;
  } valueCases[] = {
      {QorValue(env), 0},
      {QorValueImpact(env), 1},
      {QorValueSuccessRate(env), 2},
      {QorValueLowerObjVariation(env), 3},
      {QorValueUpperObjVariation(env), 4},
      {QorValueLocalImpact(env), 5},
      {QorRandomValue(env), 6},
  };
  for (ValueCase& c : valueCases) {
    QacLaObject* node = extractor.extractIntValueEval(c.eval.getImpl());
    EXPECT_EQ(node->getType(), QacLaType::IntValueEval) << c.code;
    EXPECT_EQ(node->getSubtype(), c.code);
  }
  QacLaObject* local = extractor.extractIntVarEval(QorVarLocalImpact(env, 40).getImpl());
  ASSERT_EQ(local->getType(), QacLaType::VarLocalImpact);
  EXPECT_EQ(static_cast<QacLaVarLocalImpact*>(local)->getField(0), 40);
}

TEST_F(PhaseExtraction, ExplicitEvaluationsAndIndexesCarryTheirArrays) {
  QorIntVarArray x = vars(2);
  QacLaObject* own = extractor.extractIntVarEval(QorExplicitVarEval(env, x, QorNumArray(env, 2, 1.5, 2.5), 7).getImpl());
  ASSERT_EQ(own->getType(), QacLaType::ExplicitVarEval);
  ASSERT_EQ(own->getNbChildren(), 2);
  EXPECT_EQ(own->getChild(0)->getChild(1), source.node(x[1]));
  ASSERT_EQ(own->getChild(1)->getType(), QacLaType::FloatArray);
  EXPECT_EQ(static_cast<QacLaFloatArray*>(own->getChild(1))->getValue(1), 2.5);
  EXPECT_EQ(static_cast<QacLaExplicitVarEval*>(own)->getField(0), 7.0);

  QacLaObject* index = extractor.extractIntVarEval(QorVarIndex(env, x, -1).getImpl());
  ASSERT_EQ(index->getType(), QacLaType::VarIndex);
  EXPECT_EQ(static_cast<QacLaVarIndex*>(index)->getField(0), -1.0);
  EXPECT_EQ(index->getNbChildren(), 1);

  // A root built without variables refers to its phase's.
  auto* bare = new (env.getImpl())
      QorExplicitVarEvalIntI(env.getImpl(), QorExtractableArray(), QorIntArray(env, 2, 3L, 4L), 0.0);
  QacLaObject* positional = extractor.extractIntVarEval(bare);
  ASSERT_EQ(positional->getType(), QacLaType::ExplicitVarEval);
  ASSERT_EQ(positional->getNbChildren(), 1);
  EXPECT_EQ(static_cast<QacLaFloatArray*>(positional->getChild(0))->getValue(0), 3.0);

  QorIntValueEval ints = QorExplicitValueEval(env, QorIntArray(env, 2, 5L, 9L), QorIntArray(env, 2, 1L, 2L), 0);
  QacLaObject* byValue = extractor.extractIntValueEval(ints.getImpl());
  ASSERT_EQ(byValue->getType(), QacLaType::ExplicitValueEval);
  EXPECT_EQ(static_cast<QacLaIntArray*>(byValue->getChild(0))->getValue(1), 9);
  EXPECT_EQ(static_cast<QacLaFloatArray*>(byValue->getChild(1))->getValue(1), 2.0);

  QacLaObject* valueIndex = extractor.extractIntValueEval(QorValueIndex(env, QorIntArray(env, 1, 4L), 3).getImpl());
  ASSERT_EQ(valueIndex->getType(), QacLaType::ValueIndex);
  EXPECT_EQ(static_cast<QacLaValueIndex*>(valueIndex)->getField(0), 3.0);
}

TEST_F(PhaseExtraction, UserEvaluatorsAndChoosersAreKeptByAddress) {
  auto* userEval = new (env.getImpl()) UserValueEvalI(env.getImpl());
  QacLaObject* evalNode = extractor.extractIntValueEval(userEval);
  ASSERT_EQ(evalNode->getType(), QacLaType::CustomValueEval);
  EXPECT_EQ(static_cast<QacLaCustomValueEval*>(evalNode)->getHandle(), userEval);

  auto* userChooser = new (env.getImpl()) UserVarChooserI(env.getImpl());
  QacLaObject* chooserNode = extractor.extractIntVarChooser(userChooser);
  ASSERT_EQ(chooserNode->getType(), QacLaType::CustomVarChooser);
  EXPECT_EQ(static_cast<QacLaCustomVarChooser*>(chooserNode)->getHandle(), userChooser);
  EXPECT_EQ(userChooser->choose(QorCPEngine(), QorIntVarArray()), -1);
}

TEST_F(PhaseExtraction, SelectorsKeepTheirSideTypeAndParameter) {
  QorIntVarEval size = QorDomainSize(env);
  QacLaObject* count = varSelector(QorSelectLargest(3, size));
  EXPECT_EQ(count->getType(), QacLaType::SelectLargest);
  EXPECT_EQ(QacLaGetSelectionType(count), long(MinNumber));
  EXPECT_EQ(QacLaGetTolerance(count), 3.0);
  EXPECT_EQ(QacLaGetEvaluator(count), count->getChild(0));
  QacLaObject* tolerance = valueSelector(QorSelectSmallest(QorValue(env), 0.5));
  EXPECT_EQ(tolerance->getFlavor(), QacLaFlavor::IntValueSelector);
  EXPECT_EQ(QacLaGetTolerance(tolerance), 0.5);

  // A type the engine does not know passes as an absolute tolerance.
  auto* odd = new (env.getImpl()) QorVarSelectorI(env.getImpl(), size.getImpl(), 0, 1, 2.0, QorSelectionType(7));
  EXPECT_EQ(QacLaGetSelectionType(extractor.extractVarSelector(odd)), 0);
  auto* relative =
      new (env.getImpl()) QorVarSelectorI(env.getImpl(), size.getImpl(), 0, 1, 0.2, RelativeMinNumber);
  EXPECT_EQ(QacLaGetSelectionType(extractor.extractVarSelector(relative)), long(RelativeMinNumber));

  QacLaObject* random = varSelector(QorSelectRandomVar(env));
  EXPECT_EQ(QacLaGetEvaluator(random), nullptr);
  EXPECT_EQ(QacLaGetSelectionType(random), 0);
  EXPECT_EQ(QacLaGetTolerance(random), 0.0);
}

TEST_F(PhaseExtraction, RefusesWhatTheEngineModelCannotHold) {
  QorIntVarArray holed = vars(2);
  holed.add(QorIntVar());
  QorIntVarArray x = vars(3);
  QorExtractableArray intervals(env, 0);
  intervals.add(x[0]);
  intervals.add(x[1]);
  intervals.add(QorExtractable());
  QorGenAlloc* alloc = env.getImpl()->getGeneralAllocator();
  struct Case {
    std::function<void()> run;
    const char* message;
  } cases[] = {
      {[&] { extractor.extractIntValueEval(QorValueWithBoolNegation(env).getImpl()); }, "QorIntValueEval expected."},
      {[&] { extractor.extractIntVarEval(QorValue(env).getImpl()); }, "QorIntVarEval expected."},
      {[&] { extract(QorSearchPhase(env, holed)); }, "Empty handle in QorIntVarArray"},
      {[&] {
         extractor.extractSearchPhase(new (alloc) QorSearchPhaseI(alloc, QorSearchPhaseI::SetTimesPhase, intervals,
                                                                  nullptr, nullptr));
       },
       "Empty handle in search phase variable array"},
  };
  for (const Case& c : cases) {
    source.asked.clear();
    EXPECT_EQ(refusal(c.run), c.message);
  }
  // The interval array is visited from its last element: nothing was asked.
  EXPECT_TRUE(source.asked.empty());
}

TEST_F(PhaseExtraction, IntervalAndSequencePhasesGetTheEngineKinds) {
  QorIntVarArray x = vars(2);
  QorGenAlloc* alloc = env.getImpl()->getGeneralAllocator();
  struct Case {
    unsigned kind;
    unsigned engineKind;
  } cases[] = {{QorSearchPhaseI::SetTimesPhase, 1}, {QorSearchPhaseI::SetStatusesPhase, 3},
               {QorSearchPhaseI::RankPhase, 2}};
  for (const Case& c : cases) {
    source.asked.clear();
    auto* phase = new (alloc) QorSearchPhaseI(alloc, c.kind, x, nullptr, nullptr);
    QacLaSearchPhase* node = extractor.extractSearchPhase(phase);
    EXPECT_EQ(node->getSubtype(), c.engineKind);
    ASSERT_EQ(node->getNbChildren(), 1);
    EXPECT_EQ(node->getChild(0)->getNbChildren(), 2);
    ASSERT_EQ(source.asked.size(), 2u);
    EXPECT_EQ(source.asked[0], x[1]);
    QorSearchPhase(phase).end();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Extracted phases drive the engine's search

namespace {

// Modelling variables over the store's engine variables, through nodes of
// the engine model.
class LinkedSource : public RecordingSource, public QacSearchPhaseConverter::VarSource {
 public:
  explicit LinkedSource(QacLaModel* model) : RecordingSource(model) {}
  QacZTRIntVarI* getIntVar(const QacLaObject* node) const override { return engineVars.at(node); }
  std::map<const QacLaObject*, QacZTRIntVarI*> engineVars;
};

class PhaseSearch : public PhaseExtraction {
 protected:
  PhaseSearch()
      : store({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}),
        state(store.m()),
        linked(model),
        x(env, 3, 1, 3),
        linkedExtractor(cp.getImpl(), model, &linked) {
    for (long i = 0; i < 3; ++i) linked.engineVars[linked.node(x[i])] = store.vars[size_t(i)];
  }
  // The solutions, in the order found, of a search that follows the phase.
  std::string solve(QorIntVarChooser vc, QorIntValueChooser wc) {
    QacLaSearchPhase* node = linkedExtractor.extractSearchPhase(QorSearchPhase(env, x, vc, wc).getImpl());
    QacSearchPhaseConverter converter(&state, &linked);
    QacStrategyManagerI manager(&state);
    state.setStrategyManager(&manager);
    std::vector<kal_test::Assignment> all = store.solutions(converter.convertUserSearchPhase(node));
    all.resize(3);
    return kal_test::Show(all);
  }
  kal_test::SearchStore store;
  QacGoalEngineState state;
  LinkedSource linked;
  QorIntVarArray x;
  QorLaPhaseExtractor linkedExtractor;
};

TEST_F(PhaseSearch, SelectorsSetTheOrderOfTheSolutions) {
  QorIntVarChooser inOrder(QorSelectSmallest(QorVarIndex(env, x, -1)));
  QorIntVarChooser lastFirst(QorSelectLargest(QorVarIndex(env, x, -1)));
  QorIntValueChooser smallest(QorSelectSmallest(QorValue(env)));
  QorIntValueChooser largest(QorSelectLargest(QorValue(env)));
  EXPECT_EQ(solve(inOrder, smallest), "(1 1 1)(1 1 2)(1 1 3)");
  EXPECT_EQ(solve(inOrder, largest), "(3 3 3)(3 3 2)(3 3 1)");
  EXPECT_EQ(solve(lastFirst, smallest), "(1 1 1)(2 1 1)(3 1 1)");
  // Explicit values: 2 first, then 3, then 1.
  QorIntValueChooser explicitOrder(
      QorSelectSmallest(QorExplicitValueEval(env, QorIntArray(env, 3, 2L, 3L, 1L), QorIntArray(env, 3, 0L, 1L, 2L), 9)));
  EXPECT_EQ(solve(inOrder, explicitOrder), "(2 2 2)(2 2 3)(2 2 1)");
}

}  // namespace

namespace {

TEST(SolverSearchPhases, TheSolverKeepsTheLastPhasesSetAndItsEvaluatorTable) {
  QorEnv env;
  QorCP cp(env);
  QorIntVarArray x(env, 2, 0, 3);
  QorSearchPhase first(env, x);
  QorSearchPhase second(env, QorIntVarArray(env, 1, 0, 3));
  QorArray<QorSearchPhase> both(env, 0);
  both.add(second);
  both.add(first);
  cp._setSearchPhases(first);
  ASSERT_EQ(cp.getImpl()->getNumberOfUserPhases(), 1);
  EXPECT_EQ(cp.getImpl()->getUserPhase(0), first.getImpl());
  cp._setSearchPhases(both);
  ASSERT_EQ(cp.getImpl()->getNumberOfUserPhases(), 2);
  EXPECT_EQ(cp.getImpl()->getUserPhase(0), second.getImpl());
  EXPECT_EQ(cp.getImpl()->getUserPhase(1), first.getImpl());
  cp._setSearchPhases();
  EXPECT_EQ(cp.getImpl()->getNumberOfUserPhases(), 0);

  // A refused array leaves the phases as they were.
  cp._setSearchPhases(first);
  both.add(QorSearchPhase());
  EXPECT_THROW(cp._setSearchPhases(both), QorCP::EmptyHandle);
  EXPECT_THROW(cp._setSearchPhases(QorSearchPhase()), QorCP::EmptyHandle);
  EXPECT_EQ(cp.getImpl()->getNumberOfUserPhases(), 1);

  ASSERT_NE(cp.getImpl()->getEvalList(), nullptr);
  EXPECT_EQ(cp.getImpl()->getEvalList()->getSize(), 32);
  cp.end();
  env.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// The engine's calls into user evaluators and choosers

namespace {

class ScoreVarEvalI : public QorIntVarEvalI {
 public:
  explicit ScoreVarEvalI(QorEnvI* env) : QorIntVarEvalI(env) {}
  double eval(QorCPEngine engine, QorIntVar x) override {
    seen = engine.getCP();
    return double(x.getImpl()->getId() % 97);
  }
  QorCPI* seen = nullptr;
};

class NegatedValueEvalI : public QorIntValueEvalI {
 public:
  explicit NegatedValueEvalI(QorEnvI* env) : QorIntValueEvalI(env) {}
  double eval(QorCPEngine, QorIntVar, long value) override { return -double(value); }
};

class LastVarChooserI : public QorIntVarChooserI {
 public:
  explicit LastVarChooserI(QorEnvI* env) : QorIntVarChooserI(env) {}
  long choose(QorCPEngine, QorIntVarArray vars) override { return vars.getSize() - 1; }
};

class TenTimesChooserI : public QorIntValueChooserI {
 public:
  explicit TenTimesChooserI(QorEnvI* env) : QorIntValueChooserI(env) {}
  long choose(QorCPEngine, QorIntVarArray, long index) override { return 10 * index; }
};

TEST(SearchModelInterface, CallsUserEvaluatorsAndChoosersOverModelArrays) {
  QorEnv env;
  QorCP cp(env);
  {
    QorIntVarArray x(env, 3, 0, 9);
    QorCPSearchModelInterface mi(cp.getImpl(), nullptr);
    auto* score = new (env.getImpl()) ScoreVarEvalI(env.getImpl());
    auto* negated = new (env.getImpl()) NegatedValueEvalI(env.getImpl());
    auto* last = new (env.getImpl()) LastVarChooserI(env.getImpl());
    auto* tenTimes = new (env.getImpl()) TenTimesChooserI(env.getImpl());
    // The handles as the engine model keeps them.
    void* scoreHandle = static_cast<QorExtensibleRttiEnvObjectI*>(score);
    EXPECT_EQ(mi.getSize(x.getImpl()), 3);
    EXPECT_EQ(mi.getSize(nullptr), 0);
    EXPECT_EQ(mi.getModelVar(x.getImpl(), 2), x[2]);
    EXPECT_EQ(mi.evalVar(scoreHandle, x.getImpl(), 1), double(x[1]->getId() % 97));
    EXPECT_EQ(score->seen, cp.getImpl());
    EXPECT_EQ(mi.evalValue(static_cast<QorExtensibleRttiEnvObjectI*>(negated), x[0], 4), -4.0);
    EXPECT_EQ(mi.chooseVar(static_cast<QorExtensibleRttiEnvObjectI*>(last), x.getImpl()), 2);
    EXPECT_EQ(mi.chooseValue(static_cast<QorExtensibleRttiEnvObjectI*>(tenTimes), x.getImpl(), 1), 10);
    // A handle of the other side is refused, not called.
    try {
      mi.evalVar(static_cast<QorExtensibleRttiEnvObjectI*>(negated), x.getImpl(), 0);
      ADD_FAILURE() << "a value evaluator was called as a variable evaluator";
    } catch (const QorCP::Exception& e) {
      EXPECT_STREQ(e.getMessage(), "QorIntVarEval expected.");
    }
    // Not extracted: no engine variable.
    EXPECT_EQ(mi.getIntVarFromModel(x[0]), nullptr);
  }
  cp.end();
  env.end();
}

}  // namespace

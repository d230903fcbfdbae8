// Search phases of the modelling layer become engine-model nodes: phases,
// selector arrays, selectors and evaluators, each built-in evaluator told by
// its run-time type.
#include "engine/api/phase_extractor.h"

#include "engine/api/qorsolver.h"
#include "engine/api/search_phases.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/phase_nodes.h"

QorLaPhaseExtractor::QorLaPhaseExtractor(QorCPI* solver, QacLaModel* model, VarSource* source)
    : _solver(solver),
      _model(model),
      _source(source),
      _ownSource(nullptr),
      _allocator(solver, "QorLaPhaseExtractor"),
      _objects(&_allocator),
      _numbers(&_allocator),
      _integers(&_allocator) {}

QorLaPhaseExtractor::~QorLaPhaseExtractor() {
  _objects.reset();
  _numbers.reset();
  _integers.reset();
  delete _ownSource;
}

// ---------------------------------------------------------------------------
// Phases

QacLaObject* QorLaPhaseExtractor::extractVariables(const QorExtractableArray& vars, unsigned kind) {
  const long n = vars.getSize();
  if (kind == QorSearchPhaseI::IntegerPhase) {
    for (long i = 0; i < n; ++i) {
      if (!vars[i]) throw QorCP::EmptyHandle("Empty handle in QorIntVarArray");
      _source->extractForSearchPhase(vars[i]);
    }
    return _source->getExtractedObjectArray(vars);
  }
  // Interval and sequence arrays are visited from the last element.
  for (long i = n - 1; i >= 0; --i) {
    if (!vars[i]) throw QorCP::EmptyHandle("Empty handle in search phase variable array");
    _source->extractForSearchPhase(vars[i]);
  }
  return kind == QorSearchPhaseI::RankPhase ? _source->getExtractedSequenceVarArray(vars)
                                            : _source->getExtractedIntervalVarArray(vars);
}

QacLaSearchPhase* QorLaPhaseExtractor::extractSearchPhase(QorSearchPhaseI* phase) {
  const char* name = phase->getName();
  const unsigned kind = phase->getKind();
  QorExtractableArray vars = phase->getVars();
  QacLaObject* node;
  if (kind == QorSearchPhaseI::IntegerPhase) {
    QacLaObject* variables = vars.getImpl() ? extractVariables(vars, kind) : nullptr;
    QacLaObject* varChooser = phase->getVarChooser() ? extractIntVarChooser(phase->getVarChooser()) : nullptr;
    QacLaObject* valueChooser =
        phase->getValueChooser() ? extractIntValueChooser(phase->getValueChooser()) : nullptr;
    node = _model->createIntegerSearchPhase(variables, varChooser, valueChooser, name);
  } else {
    QacLaObject* variables = vars.getImpl() ? extractVariables(vars, kind) : nullptr;
    if (kind == QorSearchPhaseI::SetTimesPhase)
      node = _model->createSetTimesSearchPhase(variables, name);
    else if (kind == QorSearchPhaseI::SetStatusesPhase)
      node = _model->createSetStatusesSearchPhase(variables, name);
    else
      node = _model->createRankSearchPhase(variables, name);
  }
  return static_cast<QacLaSearchPhase*>(node);
}

// ---------------------------------------------------------------------------
// Choosers and selectors

QacLaObject* QorLaPhaseExtractor::extractIntVarChooser(QorIntVarChooserI* chooser) {
  if (!chooser->isType(QorIntVarEvalChooserI::GetTypeInfo())) return _model->createCustomVarChooser(chooser);
  auto* eval = static_cast<QorIntVarEvalChooserI*>(chooser);
  const long n = eval->getSize();
  if (n == 1) return extractVarSelector(eval->getSelector(0));
  // Each selector is built before the scratch array is filled: building one
  // may not touch the array, but keeps the order of the chooser.
  _objects.clear();
  for (long i = 0; i < n; ++i) _objects.add(extractVarSelector(eval->getSelector(i)));
  return _model->createIntVarSelectorArray(n, _objects.getData());
}

QacLaObject* QorLaPhaseExtractor::extractIntValueChooser(QorIntValueChooserI* chooser) {
  if (!chooser->isType(QorIntValueEvalChooserI::GetTypeInfo())) return _model->createCustomValueChooser(chooser);
  auto* eval = static_cast<QorIntValueEvalChooserI*>(chooser);
  const long n = eval->getSize();
  if (n == 1) return extractValueSelector(eval->getSelector(0));
  _objects.clear();
  for (long i = 0; i < n; ++i) _objects.add(extractValueSelector(eval->getSelector(i)));
  return _model->createIntValueSelectorArray(n, _objects.getData());
}

namespace {
// Types the engine does not know count as absolute tolerances.
long layerSelectionType(QorSelectionType type) {
  return type == RelativeTolerance || type == MinNumber || type == RelativeMinNumber ? long(type) : 0L;
}
}  // namespace

QacLaObject* QorLaPhaseExtractor::extractVarSelector(QorVarSelectorI* selector) {
  QorIntVarEvalI* eval = selector->getEvaluator();
  if (eval && eval->isType(QorRandomVarI::GetTypeInfo())) return _model->createSelectRandomVar();
  QacLaObject* node = extractIntVarEval(eval);
  const long type = layerSelectionType(selector->getSelectionType());
  if (selector->isSmallest()) return _model->createSelectSmallest(node, type, selector->getParameter());
  return _model->createSelectLargest(node, type, selector->getParameter());
}

QacLaObject* QorLaPhaseExtractor::extractValueSelector(QorValueSelectorI* selector) {
  QorIntValueEvalI* eval = selector->getEvaluator();
  if (eval && eval->isType(QorRandomValueI::GetTypeInfo())) return _model->createSelectRandomValue();
  QacLaObject* node = extractIntValueEval(eval);
  const long type = layerSelectionType(selector->getSelectionType());
  if (selector->isSmallest()) return _model->createSelectSmallest(node, type, selector->getParameter());
  return _model->createSelectLargest(node, type, selector->getParameter());
}

// ---------------------------------------------------------------------------
// Evaluators

QacLaObject* QorLaPhaseExtractor::extractIntVarEval(QorExtensibleRttiEnvObjectI* e) {
  if (!e || !e->isType(QorIntVarEvalI::GetTypeInfo())) throw QorCP::Exception(-1, "QorIntVarEval expected.");
  // The registered type itself, not isType: a user evaluator registers none
  // and answers with the abstract evaluator's.
  const QorTypeInfo type = e->getTypeInfo();
  if (type == QorIntVarEvalI::GetTypeInfo()) return _model->createCustomVarEval(e);
  if (type == QorExplicitVarRootI::GetTypeInfo()) return extractExplicitVarEval(static_cast<QorExplicitVarRootI*>(e));
  if (type == QorVarLocalImpactI::GetTypeInfo())
    return _model->createVarLocalImpact(static_cast<QorVarLocalImpactI*>(e)->getEffort());
  return extractSimpleIntVarEval(static_cast<QorIntVarEvalI*>(e));
}

QacLaObject* QorLaPhaseExtractor::extractSimpleIntVarEval(QorIntVarEvalI* e) {
  static const struct {
    QorTypeInfo (*type)();
    long code;
  } codes[] = {
      {&QorDomainMinI::GetTypeInfo, 2},           {&QorDomainMaxI::GetTypeInfo, 3},
      {&QorDomainSizeI::GetTypeInfo, 1},          {&QorVarSuccessRateI::GetTypeInfo, 5},
      {&QorVarImpactI::GetTypeInfo, 4},           {&QorImpactOfLastBranchI::GetTypeInfo, 8},
      {&QorVarLowerObjVariationI::GetTypeInfo, 6}, {&QorVarUpperObjVariationI::GetTypeInfo, 7},
      {&QorValuePruningI::GetTypeInfo, 9},        {&QorBoundPruningI::GetTypeInfo, 10},
      {&QorDegreeI::GetTypeInfo, 11},             {&QorSizeOverDegreeI::GetTypeInfo, 12},
      {&QorRegretOnMinI::GetTypeInfo, 13},        {&QorRegretOnMaxI::GetTypeInfo, 14},
      {&QorDichotomyI::GetTypeInfo, 15},          {&QorMaxSizeVarEvaluatorI::GetTypeInfo, 16},
      {&QorRandomVarI::GetTypeInfo, 17},
  };
  for (const auto& c : codes)
    if (e->isType(c.type())) return _model->createIntVarEval(c.code);
  throw QorCP::Exception(-1, "QorIntVarEval expected.");
}

QacLaObject* QorLaPhaseExtractor::extractExplicitVarEval(QorExplicitVarRootI* root) {
  QorExtractableArray own = root->getVars();
  // The evaluator's own variables, when it has any: a root built without
  // them refers to the positions of its phase's variables.
  QacLaObject* vars = nullptr;
  if (own.getImpl()) vars = _source->getExtractedObjectArray(own);
  if (root->getNbEval() != 0) {
    QacLaFloatArray* evals = createFloatEvalArray(root);
    return vars ? _model->createExplicitVarEval(vars, evals, root->getDefaultEval())
                : _model->createExplicitVarEval(evals, root->getDefaultEval());
  }
  return vars ? _model->createVarIndex(vars, root->getDefaultEval()) : _model->createVarIndex(root->getDefaultEval());
}

QacLaObject* QorLaPhaseExtractor::extractIntValueEval(QorExtensibleRttiEnvObjectI* e) {
  if (!e || !e->isType(QorIntValueEvalI::GetTypeInfo())) throw QorCP::Exception(-1, "QorIntValueEval expected.");
  const QorTypeInfo type = e->getTypeInfo();
  if (type == QorIntValueEvalI::GetTypeInfo()) return _model->createCustomValueEval(e);
  if (type == QorExplicitValueEvalI::GetTypeInfo())
    return extractExplicitValueEval(static_cast<QorExplicitValueEvalI*>(e));
  if (type == QorValueIndexI::GetTypeInfo()) return extractExplicitValueEval(static_cast<QorValueIndexI*>(e));
  return extractSimpleIntValueEval(static_cast<QorIntValueEvalI*>(e));
}

QacLaObject* QorLaPhaseExtractor::extractSimpleIntValueEval(QorIntValueEvalI* e) {
  static const struct {
    QorTypeInfo (*type)();
    long code;
  } codes[] = {
      {&QorValueI::GetTypeInfo, 0},
      {&QorValueImpactI::GetTypeInfo, 1},
      {&QorValueSuccessRateI::GetTypeInfo, 2},
      {&QorValueLowerObjVariationI::GetTypeInfo, 3},
      {&QorValueUpperObjVariationI::GetTypeInfo, 4},
      {&QorValueLocalImpactI::GetTypeInfo, 5},
      {&QorRandomValueI::GetTypeInfo, 6},
  };
  for (const auto& c : codes)
    if (e->isType(c.type())) return _model->createIntValueEval(c.code);
  throw QorCP::Exception(-1, "QorIntValueEval expected.");
}

QacLaObject* QorLaPhaseExtractor::extractExplicitValueEval(QorExplicitValueEvalI* e) {
  QacLaIntArray* values = createIntArray(e->getValues());
  QacLaFloatArray* evals =
      e->getIntEvals().getImpl() ? createFloatArray(e->getIntEvals()) : createFloatArray(e->getNumEvals());
  return _model->createExplicitValueEval(values, evals, e->getDefaultEval());
}

QacLaObject* QorLaPhaseExtractor::extractExplicitValueEval(QorValueIndexI* e) {
  return _model->createValueIndex(createIntArray(e->getValues()), e->getDefaultEval());
}

// ---------------------------------------------------------------------------
// Constant arrays

QacLaIntArray* QorLaPhaseExtractor::createIntArray(QorIntArray values) {
  const long n = values.getSize();
  _integers.clear();
  for (long i = 0; i < n; ++i) _integers.add(values[i]);
  return _model->createIntArray(n, _integers.getData());
}

QacLaFloatArray* QorLaPhaseExtractor::createFloatArray(QorNumArray values) {
  const long n = values.getSize();
  _numbers.clear();
  for (long i = 0; i < n; ++i) _numbers.add(values[i]);
  return _model->createFloatArray(n, _numbers.getData());
}

QacLaFloatArray* QorLaPhaseExtractor::createFloatArray(QorIntArray values) {
  const long n = values.getSize();
  _numbers.clear();
  for (long i = 0; i < n; ++i) _numbers.add(double(values[i]));
  return _model->createFloatArray(n, _numbers.getData());
}

QacLaFloatArray* QorLaPhaseExtractor::createFloatEvalArray(QorExplicitVarRootI* root) {
  const long n = root->getNbEval();
  _numbers.clear();
  for (long i = 0; i < n; ++i) _numbers.add(root->getEval(i));
  return _model->createFloatArray(n, _numbers.getData());
}

// ---------------------------------------------------------------------------
// Selector nodes

namespace {
bool isSelectBy(const QacLaObject* x) {
  return x && (x->getType() == QacLaType::SelectSmallest || x->getType() == QacLaType::SelectLargest);
}
}  // namespace

QacLaObject* QacLaGetEvaluator(const QacLaObject* selector) {
  return isSelectBy(selector) ? selector->getChild(0) : nullptr;
}

long QacLaGetSelectionType(const QacLaObject* selector) {
  return isSelectBy(selector) ? long(selector->getSubtype()) : 0L;
}

double QacLaGetTolerance(const QacLaObject* selector) {
  if (!isSelectBy(selector)) return 0.0;
  if (selector->getType() == QacLaType::SelectSmallest)
    return static_cast<const QacLaSelectSmallest*>(selector)->getField(0);
  return static_cast<const QacLaSelectLargest*>(selector)->getField(0);
}

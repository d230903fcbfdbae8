#include "engine/search/phase_converter.h"

#include "engine/core/manager/manager.h"
#include "engine/model/nodes.h"
#include "engine/model/phase_nodes.h"
#include "engine/search/choosers.h"
#include "engine/search/engine_state.h"
#include "engine/search/filters.h"
#include "engine/search/phase_goal.h"

namespace {

const QacLaObjectArray* asArray(const QacLaObject* x) {
  return x && x->getType() == QacLaType::ObjectArray ? static_cast<const QacLaObjectArray*>(x) : nullptr;
}

// The values of an integer or float array node; 0 for another node.
double valueAt(const QacLaObject* array, long i) {
  if (array->getType() == QacLaType::FloatArray) return static_cast<const QacLaFloatArray*>(array)->getValue(i);
  if (array->getType() == QacLaType::IntArray)
    return static_cast<double>(static_cast<const QacLaIntArray*>(array)->getValue(i));
  return 0;
}

long sizeOf(const QacLaObject* array) {
  if (array->getType() == QacLaType::FloatArray) return static_cast<const QacLaFloatArray*>(array)->getSize();
  if (array->getType() == QacLaType::IntArray) return static_cast<const QacLaIntArray*>(array)->getSize();
  return array->getNbChildren();
}

bool isSelectBy(const QacLaObject* x) {
  return x->getType() == QacLaType::SelectSmallest || x->getType() == QacLaType::SelectLargest;
}

}  // namespace

QacSearchPhaseConverter::QacSearchPhaseConverter(QacGoalEngineState* engine, const VarSource* vars)
    : _engine(engine), _vars(vars), _positions(engine->getAllocator()) {}

QacZTRIntVarArray QacSearchPhaseConverter::createQacIntVarArray(const QacLaObjectArray* array) {
  return createQacIntVarArray(array, nullptr);
}

QacZTRIntVarArray QacSearchPhaseConverter::createQacIntVarArray(const QacLaObjectArray* first,
                                                                const QacLaObjectArray* second) {
  const long n1 = first ? first->getNbChildren() : 0;
  const long n2 = second ? second->getNbChildren() : 0;
  QacZTRIntVarArray result;
  result._ctor(_engine->getManager(), n1 + n2);
  for (long i = 0; i < n1; ++i) result[i] = _vars->getIntVar(first->getChild(i));
  for (long i = 0; i < n2; ++i) result[n1 + i] = _vars->getIntVar(second->getChild(i));
  return result;
}

int32_t QacSearchPhaseConverter::convertSelectionType(long type) { return type >= 1 && type <= 3 ? int32_t(type) : 0; }

template <class Evaluation>
double* QacSearchPhaseConverter::byPosition(const QacLaObjectArray* own, QacLaObjectArray* phaseVariables,
                                            double defaultValue, Evaluation evaluation) {
  const long n = phaseVariables ? phaseVariables->getNbChildren() : 0;
  double* result = static_cast<double*>(_engine->getAllocator()->allocBlock(sizeof(double) * (n ? n : 1)));
  for (long i = 0; i < n; ++i) result[i] = defaultValue;
  if (!own || n == 0) return result;
  long maxId = 0;
  for (long i = 0; i < n; ++i) maxId = std::max(maxId, phaseVariables->getChild(i)->getId());
  while (_positions.getSize() <= maxId) _positions.add(-1);
  for (long i = 0; i <= maxId; ++i) _positions[i] = -1;
  for (long i = 0; i < n; ++i) _positions[phaseVariables->getChild(i)->getId()] = i;
  for (long k = 0; k < own->getNbChildren(); ++k) {
    const long id = own->getChild(k)->getId();
    if (id > maxId || _positions[id] < 0) continue;
    result[_positions[id]] = evaluation(k);
    _positions[id] = -1;
  }
  return result;
}

double* QacSearchPhaseConverter::convertExplicitVarEval(QacLaObject* evaluator, QacLaObjectArray* phaseVariables) {
  const QacLaObject* evaluations = evaluator->getChild(evaluator->getNbChildren() - 1);
  const QacLaObjectArray* own = evaluator->getNbChildren() == 2 ? asArray(evaluator->getChild(0)) : nullptr;
  return byPosition(own, phaseVariables, evaluator->getNumber(0),
                    [&](long k) { return k < sizeOf(evaluations) ? valueAt(evaluations, k) : evaluator->getNumber(0); });
}

double* QacSearchPhaseConverter::convertVarIndex(QacLaObject* index, QacLaObjectArray* phaseVariables) {
  const QacLaObjectArray* own = index->getNbChildren() == 1 ? asArray(index->getChild(0)) : nullptr;
  return byPosition(own, phaseVariables, index->getNumber(0), [](long k) { return static_cast<double>(k); });
}

QacVarFirstFilterI* QacSearchPhaseConverter::convertFirstFilter(QacLaObject* selector,
                                                                QacLaObjectArray* phaseVariables,
                                                                QacZTRIntVarArray engineVariables) {
  if (!selector || !isSelectBy(selector) || selector->getChild(0)->getType() != QacLaType::ExplicitVarEval)
    return nullptr;
  double* order = convertExplicitVarEval(selector->getChild(0), phaseVariables);
  if (selector->getType() == QacLaType::SelectLargest)
    for (long i = 0, n = engineVariables._getSize(); i < n; ++i) order[i] = -order[i];
  return QacExplicitFirstFilter(_engine, engineVariables, order);
}

// Evaluators that only the impact estimator, the prober or the strategy
// manager's degrees can evaluate have no filter yet: they give null.
QacIntVarFilter* QacSearchPhaseConverter::convertVarSelector(QacLaObject* selector, QacLaObjectArray* phaseVariables) {
  if (selector->getType() == QacLaType::SelectRandomVar) return QacRandomVarFilter(_engine);
  if (!isSelectBy(selector)) return nullptr;
  const long minimise = selector->getType() == QacLaType::SelectSmallest;
  const double value = selector->getNumber(0);
  const QorSelectionType type = QorSelectionType(convertSelectionType(selector->getSubtype()));
  QacLaObject* eval = selector->getChild(0);
  switch (eval->getType()) {
    case QacLaType::IntVarEval:
      switch (eval->getSubtype()) {
        case 1:
          return QacDomainSizeFilter(_engine, minimise, value, type);
        case 2:
          return QacDomainMinFilter(_engine, minimise, value, type);
        case 3:
          return QacDomainMaxFilter(_engine, minimise, value, type);
        case 4:
          return QacVarImpactFilter(_engine, minimise, value, type);
        case 5:
          return QacVarSuccessRateFilter(_engine, minimise, value, type);
        case 6:
          return QacVarLowerObjVariationFilter(_engine, minimise, value, type);
        case 7:
          return QacVarUpperObjVariationFilter(_engine, minimise, value, type);
        case 13:
          return QacRegretOnMinFilter(_engine, minimise, value, type);
        case 14:
          return QacRegretOnMaxFilter(_engine, minimise, value, type);
        case 16:
          return QacMaxSizeVarEvaluatorFilter(_engine, 1, minimise, value, type);
        default:
          return nullptr;
      }
    case QacLaType::VarLocalImpact:
      return QacVarLocalImpactFilter(_engine, static_cast<long>(eval->getNumber(0)), minimise, value, type);
    case QacLaType::ExplicitVarEval:
      return QacExplicitVarFilter(_engine, createQacIntVarArray(phaseVariables),
                                  convertExplicitVarEval(eval, phaseVariables), minimise, value, type);
    case QacLaType::VarIndex:
      return QacExplicitVarFilter(_engine, createQacIntVarArray(phaseVariables),
                                  convertVarIndex(eval, phaseVariables), minimise, value, type);
    case QacLaType::CustomVarEval:
      return QacNewPersistent<QacIntVarFilter>(_engine, _engine,
                                               static_cast<QacLaCustomVarEval*>(eval)->getHandle(), minimise,
                                               value, type, nullptr);
    default:
      return nullptr;
  }
}

QacIntValueFilter* QacSearchPhaseConverter::convertValueSelector(QacLaObject* selector) {
  if (selector->getType() == QacLaType::SelectRandomValue) return QacRandomValueFilter(_engine);
  if (!isSelectBy(selector)) return nullptr;
  const long minimise = selector->getType() == QacLaType::SelectSmallest;
  const double value = selector->getNumber(0);
  const QorSelectionType type = QorSelectionType(convertSelectionType(selector->getSubtype()));
  QacLaObject* eval = selector->getChild(0);
  switch (eval->getType()) {
    case QacLaType::IntValueEval:
      switch (eval->getSubtype()) {
        case 0:
          return QacValueItselfFilter(_engine, minimise, value, type);
        case 1:
          return QacValueImpactFilter(_engine, minimise, value, type);
        case 2:
          return QacValueSuccessRateFilter(_engine, minimise, value, type);
        case 3:
          return QacValueLowerObjVariationFilter(_engine, minimise, value, type);
        case 4:
          return QacValueUpperObjVariationFilter(_engine, minimise, value, type);
        case 5:
          return QacValueLocalImpactFilter(_engine, minimise, value, type);
        default:
          return nullptr;
      }
    case QacLaType::ExplicitValueEval:
    case QacLaType::ValueIndex: {
      const QacLaObject* values = eval->getChild(0);
      const long n = sizeOf(values);
      QacZTRIntArray engineValues;
      engineValues._ctor(_engine->getManager(), n, 0L);
      double* evaluations = static_cast<double*>(_engine->getAllocator()->allocBlock(sizeof(double) * (n ? n : 1)));
      const bool index = eval->getType() == QacLaType::ValueIndex;
      for (long i = 0; i < n; ++i) {
        engineValues[i] = static_cast<long>(valueAt(values, i));
        evaluations[i] = index ? static_cast<double>(i) : valueAt(eval->getChild(1), i);
      }
      return QacExplicitValueFilter(_engine, engineValues, evaluations, eval->getNumber(0), minimise, value, type);
    }
    case QacLaType::CustomValueEval:
      return QacNewPersistent<QacIntValueFilter>(_engine, _engine,
                                                 static_cast<QacLaCustomValueEval*>(eval)->getHandle(), minimise,
                                                 value, type, nullptr);
    default:
      return nullptr;
  }
}

namespace {

// Whether a chooser or one of its selectors is the user's own.
bool hasUserParts(const QacLaObject* chooser) {
  const QacLaType t = chooser->getType();
  if (t == QacLaType::CustomVarChooser || t == QacLaType::CustomValueChooser) return true;
  if (t == QacLaType::ObjectArray) {
    const auto* selectors = static_cast<const QacLaObjectArray*>(chooser);
    for (long i = 0; i < selectors->getNbChildren(); ++i)
      if (hasUserParts(selectors->getChild(i))) return true;
    return false;
  }
  if (t != QacLaType::SelectSmallest && t != QacLaType::SelectLargest) return false;
  const QacLaType e = chooser->getChild(0)->getType();
  return e == QacLaType::CustomVarEval || e == QacLaType::CustomValueEval;
}

}  // namespace

// User evaluators and choosers see the phase's variables as a model array.
const void* QacSearchPhaseConverter::modelArrayOf(const QacLaObject* chooser, const QacLaObjectArray* phaseVariables) {
  QacSearchModelInterfaceI* mi = _engine->getModelInterface();
  return mi && hasUserParts(chooser) ? mi->getModelArray(phaseVariables) : nullptr;
}

// A selector without a filter here is left out of the chain.
QacVarChooserI* QacSearchPhaseConverter::convertVarChooser(QacLaObject* chooser, QacLaObjectArray* phaseVariables) {
  QacZTRIntVarArray vars = createQacIntVarArray(phaseVariables);
  const void* modelArray = modelArrayOf(chooser, phaseVariables);
  if (chooser->getType() == QacLaType::CustomVarChooser)
    return QacNewPersistent<QacVarChooserI>(_engine, _engine, modelArray, vars,
                                            static_cast<QacLaCustomVarChooser*>(chooser)->getHandle());
  const QacLaObjectArray* selectors = asArray(chooser);
  const long n = selectors ? selectors->getNbChildren() : 1;
  auto at = [&](long i) { return selectors ? selectors->getChild(i) : chooser; };
  long next = 0;
  QacVarFirstFilterI* first = convertFirstFilter(at(0), phaseVariables, vars);
  if (first)
    next = 1;
  else
    first = QacFixedFirstFilter(_engine, vars);
  QacZTRExtArray<QacIntVarFilter*> chain(_engine->getAllocator());
  for (long i = next; i < n; ++i)
    if (QacIntVarFilter* f = convertVarSelector(at(i), phaseVariables)) chain.add(f);
  return QacNewPersistent<QacVarChooserI>(_engine, _engine, modelArray, vars, first, chain);
}

QacValueChooserI* QacSearchPhaseConverter::convertValueChooser(QacLaObject* chooser,
                                                               QacLaObjectArray* phaseVariables) {
  QacZTRIntVarArray vars = createQacIntVarArray(phaseVariables);
  const void* modelArray = modelArrayOf(chooser, phaseVariables);
  if (chooser->getType() == QacLaType::CustomValueChooser)
    return QacNewPersistent<QacValueChooserI>(_engine, _engine, modelArray, vars,
                                              static_cast<QacLaCustomValueChooser*>(chooser)->getHandle());
  const QacLaObjectArray* selectors = asArray(chooser);
  const long n = selectors ? selectors->getNbChildren() : 1;
  QacZTRExtArray<QacIntValueFilter*> chain(_engine->getAllocator());
  for (long i = 0; i < n; ++i)
    if (QacIntValueFilter* f = convertValueSelector(selectors ? selectors->getChild(i) : chooser)) chain.add(f);
  return QacNewPersistent<QacValueChooserI>(_engine, _engine, modelArray, vars, chain);
}

QacSearchPhaseGoalI* QacSearchPhaseConverter::convertUserSearchPhase(const QacLaSearchPhase* phase) {
  const long n = phase->getNbChildren();
  // Only an integer phase with both choosers makes a goal here; set-times,
  // rank and set-statuses phases are for scheduling searches.
  if (phase->getSubtype() != 0 || n < 2 || !phase->getChild(n - 2) || !phase->getChild(n - 1)) return nullptr;
  QacLaObjectArray* vars = n == 3 ? const_cast<QacLaObjectArray*>(asArray(phase->getChild(0))) : nullptr;
  QacVarChooserI* varChooser = convertVarChooser(phase->getChild(n - 2), vars);
  QacValueChooserI* valueChooser = convertValueChooser(phase->getChild(n - 1), vars);
  QacSearchPhaseGoalI* goal = QacNewPersistent<QacSearchPhaseGoalI>(_engine, _engine, varChooser->getVars(),
                                                                     varChooser, nullptr, valueChooser);
  goal->setName("(User phase)");
  return goal;
}

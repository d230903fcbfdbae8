#include "engine/search/goal_factory.h"

#include <cstdio>
#include <cstring>
#include <ostream>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/model/errors/reporter.h"
#include "engine/search/choosers.h"
#include "engine/search/engine_state.h"
#include "engine/search/filters.h"
#include "engine/search/phase_goal.h"

using Factory = QacIntegerGoalFactory;
using Common = QacIntegerGoalFactory::CommonStrategy;

void QacZTRGoalArray::_ctor(QacZTRManagerI* m, long n) {
  const size_t bytes = sizeof(Impl) + sizeof(QacZTRGoalI*) * static_cast<size_t>(n > 1 ? n - 1 : 0);
  _impl = static_cast<Impl*>(m->allocate(bytes));
  _impl->manager = m;
  _impl->size = n;
  for (long i = 0; i < n; ++i) _impl->goals[i] = nullptr;
}

// Strategies.
Factory::Strategy::Strategy(QacIntegerGoalFactory* factory) : _factory(factory) {}

void Factory::Strategy::setName(const char* name) {
  QacZTRManagerI* m = _factory->getEngine()->getManager();
  m->saveValue(&_name);
  _name = name ? m->copyString(name) : nullptr;
}

Common::CommonStrategy(QacIntegerGoalFactory* factory, long varDirection, VarChooserType varType,
                       long valueDirection, ValueChooserType valueType, double randomProportion)
    : Strategy(factory), _varDirection(varDirection), _varType(varType), _valueDirection(valueDirection),
      _valueType(valueType), _randomProportion(randomProportion) {}

namespace {
const char* const varTypeNames[] = {"DomainSize",
                                    "DomainMin",
                                    "DomainMax",
                                    "VarImpact",
                                    "VarImpactAverage",
                                    "VarSuccessRate",
                                    "VarObservedDegree",
                                    "VarActivity",
                                    "VarMinimization",
                                    "VarMaximization",
                                    "VarExSuccessRateCompact",
                                    "VarExSuccessRateOverRange",
                                    "VarExFailureRateOverRange",
                                    "VarExRestOverRange",
                                    "VarRandom"};
const char* const valueTypeNames[] = {"ValueItself",       "ValueImpact",       "ValueSuccessRate", "ValueMinimization",
                                      "ValueMaximization", "ValueReduction",    "ValueRandom"};
}  // namespace

const char* Common::createName() const {
  const char* varPrefix = "";
  const char* varText = "VarRandom";
  if (_varType != VarRandom) {
    varPrefix = _varDirection > 0 ? "Max " : "Min ";
    varText = _varType >= 0 && _varType <= VarRandom ? varTypeNames[_varType] : "Unknown";
  }
  const char* valuePrefix = "";
  const char* valueText = "ValueRandom";
  if (_valueType != ValueRandom) {
    valuePrefix = _valueDirection > 0 ? "Max " : "Min ";
    valueText = _valueType >= 0 && _valueType <= ValueRandom ? valueTypeNames[_valueType] : "Unknown";
  }
  char buffer[100];
  std::snprintf(buffer, sizeof buffer, "%s%s / %s%s", varPrefix, varText, valuePrefix, valueText);
  return _factory->getEngine()->getManager()->copyString(buffer);
}

const char* Common::getName() {
  if (!_name) _name = createName();
  return _name;
}

QacIntValueFilter* Common::setInnerRandomization(QacIntValueFilter* filter) const {
  filter->setRandomProportion(_randomProportion);
  return filter;
}

QacVarChooserI* Common::getVarChooser(QacZTRIntVarArray vars) {
  QacGoalEngineState* e = _factory->getEngine();
  const QacSearchParameters& p = e->getParameters();
  const double t = p.ImpactTolerance;
  const long r = _varRandomization;
  if (p.UseDirectVarChooser == 1) {
    switch (_varType) {
      case DomainSize:
        return QacDirectDomainSizeVarChooser(e, vars, 0.001, r);
      case DomainMin:
        return QacDirectDomainMinVarChooser(e, vars, 0.001, r);
      case DomainMax:
        return QacDirectDomainMaxVarChooser(e, vars, 0.001, r);
      case VarMinimization:
        return QacDirectLowerObjVariationVarChooser(e, vars, 0.001, r);
      case VarMaximization:
        return QacDirectUpperObjVariationVarChooser(e, vars, 0.001, r);
      case VarImpact:
        return _varDirection < 0 ? QacDirectMinImpactVarChooser(e, vars, t, r)
                                 : QacDirectMaxImpactVarChooser(e, vars, t, r);
      case VarSuccessRate:
        return _varDirection < 0 ? QacDirectMinSuccessRateVarChooser(e, vars, t, r)
                                 : QacDirectMaxSuccessRateVarChooser(e, vars, t, r);
      default:
        return nullptr;
    }
  }
  const bool bound = p.GoalSelectionUseBoundStrategy != 0;
  const long minimise = _varDirection < 0;
  auto make = [&](auto builder, double tolerance) { return builder(e, minimise, tolerance, AbsoluteTolerance); };
  QacIntVarFilter* filter;
  switch (_varType) {
    case VarRandom:
      return _factory->getRandomVarChooser(vars);
    case DomainSize:
      filter = make(QacDomainSizeFilter, 0.001);
      break;
    case DomainMin:
      filter = make(QacDomainMinFilter, 0.001);
      break;
    case DomainMax:
      filter = make(QacDomainMaxFilter, 0.001);
      break;
    case VarImpact:
      filter = bound ? make(QacVarExImpactFilter, t) : make(QacVarImpactFilter, t);
      break;
    case VarImpactAverage:
      filter = make(QacVarDomainAvgImpactFilter, t);
      break;
    case VarSuccessRate:
      filter = bound ? make(QacVarExSuccessRateCompactFilter, t) : make(QacVarDomainSuccessRateFilter, t);
      break;
    case VarObservedDegree:
      filter = make(QacVarObservedDegreeFilter, t);
      break;
    case VarActivity:
      filter = make(QacVarActivityFilter, t);
      break;
    case VarMinimization:
      filter = bound ? make(QacVarLowerBoundChangeFilter, 0.001) : make(QacVarLowerObjVariationFilter, 0.001);
      break;
    case VarMaximization:
      filter = bound ? make(QacVarUpperBoundChangeFilter, 0.001) : make(QacVarUpperObjVariationFilter, 0.001);
      break;
    case VarExSuccessRateCompact:
      filter = make(QacVarExSuccessRateCompactFilter, 0.001);
      break;
    case VarExSuccessRateOverRange:
      filter = make(QacVarExSuccessRateOverRangeFilter, 0.001);
      break;
    case VarExFailureRateOverRange:
      filter = make(QacVarExFailureRateOverRangeFilter, 0.001);
      break;
    case VarExRestOverRange:
      filter = make(QacVarExRestOverRangeFilter, 0.001);
      break;
    default:
      return nullptr;
  }
  return _factory->getVarChooser(vars, filter, r);
}

QacValueChooserI* Common::getValueChooser(QacZTRIntVarArray vars) {
  QacGoalEngineState* e = _factory->getEngine();
  const QacSearchParameters& p = e->getParameters();
  const double t = p.ImpactTolerance;
  const bool bound = p.GoalSelectionUseBoundStrategy != 0;
  const long minimise = _valueDirection < 0;
  auto make = [&](auto builder, double tolerance, long min) { return builder(e, min, tolerance, AbsoluteTolerance); };
  QacIntValueFilter* filter;
  switch (_valueType) {
    case ValueRandom:
      return _factory->getRandomValueChooser(vars);
    case ValueItself:
      filter = make(QacValueItselfFilter, 0.001, minimise);
      break;
    case ValueImpact:
      filter = setInnerRandomization(bound ? make(QacValueImpactWithRangeFilter, t, minimise)
                                           : make(QacValueImpactFilter, t, minimise));
      break;
    case ValueSuccessRate:
      filter = setInnerRandomization(bound ? make(QacValueSuccessRateWithRangeFilter, t, minimise)
                                           : make(QacValueSuccessRateFilter, t, minimise));
      break;
    case ValueMinimization:
      filter = make(QacValueLowerObjVariationFilter, 0.001, minimise);
      break;
    case ValueMaximization:
      filter = make(QacValueUpperObjVariationFilter, 0.001, 1);
      break;
    case ValueReduction:
      filter = setInnerRandomization(make(QacValueReductionFilter, t, minimise));
      break;
    default:
      return nullptr;
  }
  return _factory->getValueChooser(vars, filter, _valueRandomization);
}

QacIntVarSplitter* Common::getVarSplitter() {
  QacGoalEngineState* e = _factory->getEngine();
  const bool low = _valueDirection < 0;
  switch (_valueType) {
    case ValueItself:
      return low ? static_cast<QacIntVarSplitter*>(QacNewPersistent<QacIntMinValueSplitter>(e, e))
                 : QacNewPersistent<QacIntMaxValueSplitter>(e, e);
    case ValueImpact:
      return low ? static_cast<QacIntVarSplitter*>(QacNewPersistent<QacIntMaxRestSplitter>(e, e))
                 : QacNewPersistent<QacIntMinRestSplitter>(e, e);
    case ValueSuccessRate:
      return low ? static_cast<QacIntVarSplitter*>(QacNewPersistent<QacIntMinSuccessRateSplitter>(e, e))
                 : QacNewPersistent<QacIntMaxSuccessRateSplitter>(e, e);
    case ValueMinimization:
      return low ? static_cast<QacIntVarSplitter*>(QacNewPersistent<QacIntMinLBChangeSplitter>(e, e))
                 : QacNewPersistent<QacIntMaxLBChangeSplitter>(e, e);
    case ValueMaximization:
      return low ? static_cast<QacIntVarSplitter*>(QacNewPersistent<QacIntMinUBChangeSplitter>(e, e))
                 : QacNewPersistent<QacIntMaxUBChangeSplitter>(e, e);
    default:
      return QacNewPersistent<QacIntMaxSuccessRateSplitter>(e, e);
  }
}

QacIntVarSplitter* Common::getPartialVarSplitter() {
  QacGoalEngineState* e = _factory->getEngine();
  const bool low = _valueDirection < 0;
  if (_valueType == ValueItself)
    return low ? static_cast<QacIntVarSplitter*>(QacNewPersistent<QacIntMinValueSplitter>(e, e))
               : QacNewPersistent<QacIntMaxValueSplitter>(e, e);
  return low ? static_cast<QacIntVarSplitter*>(QacNewPersistent<QacIntMinSuccessRateSplitter>(e, e))
             : QacNewPersistent<QacIntMaxSuccessRateSplitter>(e, e);
}

// Strategy builders.
Common* Factory::getCommonStrategy(long varDirection, Common::VarChooserType varType, long valueDirection,
                                   Common::ValueChooserType valueType, double randomProportion) {
  Common* s = QacNewPersistent<Common>(_engine, this, varDirection, varType, valueDirection, valueType,
                                       randomProportion);
  const long randomize = _engine->getParameters().RestartRandomizeTieBreak;
  s->_varRandomization = randomize;
  if (valueType == Common::ValueImpact || valueType == Common::ValueSuccessRate) s->_valueRandomization = randomize;
  return s;
}

Common* Factory::getCommonStrategy(long varDirection, Common::VarChooserType varType, long valueCode) {
  const double rp = _engine->getParameters().RestartValueImpactRandomProportion;
  const long direction = valueCode > 0 ? 1 : -1;
  switch (valueCode) {
    case 0:
      return getCommonStrategy(varDirection, varType, -1, Common::ValueRandom, 0);
    case 1:
    case -1:
      return getCommonStrategy(varDirection, varType, direction, Common::ValueSuccessRate, rp);
    case 2:
    case -2:
      return getCommonStrategy(varDirection, varType, direction, Common::ValueImpact, rp);
    case 3:
    case -3:
      return getCommonStrategy(varDirection, varType, direction, Common::ValueItself, 0);
    case 4:
    case -4:
      return getCommonStrategy(varDirection, varType, direction, Common::ValueReduction, rp);
  }
  return nullptr;
}

Common* Factory::getMinDomainSizeStrategy(long code) { return getCommonStrategy(-1, Common::DomainSize, code); }
Common* Factory::getDomainMinStrategy() {
  Common* s = getCommonStrategy(-1, Common::DomainMin, -1, Common::ValueItself, 0);
  s->_varRandomization = _engine->getParameters().RestartExtraMinMaxStrategyBreakTiesRandomly;
  return s;
}
Common* Factory::getDomainMaxStrategy() {
  Common* s = getCommonStrategy(1, Common::DomainMax, 1, Common::ValueItself, 0);
  s->_varRandomization = _engine->getParameters().RestartExtraMinMaxStrategyBreakTiesRandomly;
  return s;
}
Common* Factory::getRandomStrategy() { return getCommonStrategy(1, Common::VarRandom, 0); }
Common* Factory::getMinImpactStrategy(long code) { return getCommonStrategy(-1, Common::VarImpact, code); }
Common* Factory::getMaxImpactStrategy(long code) { return getCommonStrategy(1, Common::VarImpact, code); }
Common* Factory::getMaxActivityStrategy(long code) { return getCommonStrategy(1, Common::VarActivity, code); }
Common* Factory::getMinObjImpactStrategy() {
  return getCommonStrategy(1, Common::VarMinimization, -1, Common::ValueMinimization, 0);
}
Common* Factory::getMaxObjImpactStrategy() {
  return getCommonStrategy(1, Common::VarMaximization, -1, Common::ValueMaximization, 0);
}
Common* Factory::getMinSuccessRateStrategy(long code) { return getCommonStrategy(-1, Common::VarSuccessRate, code); }
Common* Factory::getMaxSuccessRateStrategy(long code) { return getCommonStrategy(1, Common::VarSuccessRate, code); }
Common* Factory::getMinImpactAverageStrategy(long code) {
  return getCommonStrategy(-1, Common::VarImpactAverage, code);
}
Common* Factory::getMaxImpactAverageStrategy(long code) {
  return getCommonStrategy(1, Common::VarImpactAverage, code);
}
Common* Factory::getMinObservedDegreeStrategy(long code) {
  return getCommonStrategy(-1, Common::VarObservedDegree, code);
}
Common* Factory::getMaxObservedDegreeStrategy(long code) {
  return getCommonStrategy(1, Common::VarObservedDegree, code);
}

// Choosers: the chain copied, a random filter last for random tie-breaks.
namespace {
template <class F, class R>
void fillChain(QacZTRExtArray<F*>& to, const QacZTRExtArray<F*>* chain, long randomTieBreak, R random,
               QacGoalEngineState* e) {
  for (long i = 0; chain && i < chain->getSize(); ++i) to.add((*chain)[i]);
  if (randomTieBreak) to.add(random(e));
}
}  // namespace

QacVarChooserI* Factory::getVarChooser(QacZTRIntVarArray vars, QacIntVarFilter* filter, long randomTieBreak) {
  QacZTRExtArray<QacIntVarFilter*> chain(_engine->getAllocator());
  chain.add(filter);
  return getVarChooser(vars, &chain, randomTieBreak);
}

QacVarChooserI* Factory::getVarChooser(QacZTRIntVarArray vars, QacZTRExtArray<QacIntVarFilter*>* chain,
                                       long randomTieBreak) {
  QacZTRExtArray<QacIntVarFilter*> copy(_engine->getAllocator());
  fillChain(copy, chain, randomTieBreak, QacRandomVarFilter, _engine);
  return QacNewPersistent<QacVarChooserI>(_engine, _engine, nullptr, vars, QacFixedFirstFilter(_engine, vars), copy);
}

QacVarChooserI* Factory::getRandomVarChooser(QacZTRIntVarArray vars) { return getVarChooser(vars, static_cast<QacZTRExtArray<QacIntVarFilter*>*>(nullptr), 1); }

QacValueChooserI* Factory::getValueChooser(QacZTRIntVarArray vars, QacIntValueFilter* filter, long randomTieBreak) {
  QacZTRExtArray<QacIntValueFilter*> chain(_engine->getAllocator());
  chain.add(filter);
  return getValueChooser(vars, &chain, randomTieBreak);
}

QacValueChooserI* Factory::getValueChooser(QacZTRIntVarArray vars, QacZTRExtArray<QacIntValueFilter*>* chain,
                                           long randomTieBreak) {
  QacZTRExtArray<QacIntValueFilter*> copy(_engine->getAllocator());
  fillChain(copy, chain, randomTieBreak, QacRandomValueFilter, _engine);
  return QacNewPersistent<QacValueChooserI>(_engine, _engine, nullptr, vars, copy);
}

QacValueChooserI* Factory::getRandomValueChooser(QacZTRIntVarArray vars) {
  return getValueChooser(vars, static_cast<QacZTRExtArray<QacIntValueFilter*>*>(nullptr), 1);
}

// Goals.
QacZTRGoalI* Factory::getGoalFromAStrategy(QacZTRIntVarArray vars, Strategy* strategy) {
  QacVarChooserI* varChooser = strategy->getVarChooser(vars);
  QacIntVarSplitter* splitter = strategy->getVarSplitter();
  QacValueChooserI* valueChooser = strategy->getValueChooser(vars);
  if (!varChooser || !valueChooser) return nullptr;
  QacSearchPhaseGoalI* goal =
      QacNewPersistent<QacSearchPhaseGoalI>(_engine, _engine, vars, varChooser, splitter, valueChooser);
  if (const char* name = strategy->getName()) goal->setName(name);
  return goal;
}

QacZTRGoalArray Factory::getGoalArrayFromStrategies(QacZTRIntVarArray vars, StrategyList* strategies) {
  QacZTRGoalArray result;
  if (!strategies || strategies->getSize() == 0) return result;
  QacZTRIntVarArray shared = vars._getCopy();
  // Strategies without a chooser here give no goal.
  QacZTRExtArray<QacZTRGoalI*> list(_engine->getAllocator());
  for (long i = 0; i < strategies->getSize(); ++i)
    if (QacZTRGoalI* g = getGoalFromAStrategy(shared, (*strategies)[i])) list.add(g);
  const long n = list.getSize();
  if (n == 0) return result;
  result._ctor(_engine->getManager(), n);
  for (long i = 0; i < n; ++i) result[i] = list[i];
  return result;
}

QacZTRGoalArray Factory::getPortfolioFromStrategies(long n, const QacZTRIntVarArray* phases,
                                                    StrategyList* strategies) {
  QacZTRManagerI* m = _engine->getManager();
  QacZTRExtArray<QacZTRGoalArray> arrays(_engine->getAllocator());
  long longest = 0;
  for (long k = 0; k < n; ++k) {
    arrays.add(getGoalArrayFromStrategies(phases[k], strategies));
    longest = std::max(longest, arrays[k]._getSize());
  }
  QacZTRGoalArray result;
  if (n <= 0 || longest == 0) {
    result._ctor(m, 1);
    result[0] = QacGoalTrueAux(m);
    return result;
  }
  result._ctor(m, longest);
  for (long j = 0; j < longest; ++j) {
    QacZTRGoalI* goal = QacGoalTrueAux(m);
    // A phase that gives no goal contributes nothing.
    for (long k = 0; k < n; ++k)
      if (const long size = arrays[k]._getSize()) goal = QacAnd(goal, arrays[k][j % size]);
    result[j] = goal;
  }
  return result;
}

// Float variables and the objective's goal are not part of these searches
// yet: the completion is the goals in order.
QacZTRGoalI* Factory::getCompletionGoal(QacZTRGoalArray goals) {
  QacZTRManagerI* m = _engine->getManager();
  const long n = goals._getSize();
  QacZTRGoalI* goal = n == 0 ? QacGoalTrueAux(m) : goals[0];
  for (long i = 1; i < n; ++i) goal = QacAnd(goal, goals[i]);
  if (n > 1 && goals[0]->getName()) goal->setName(goals[0]->getName());
  return goal;
}

QacZTRGoalArray Factory::getGoalArray(QacZTRGoalI* goal) {
  QacZTRGoalArray a;
  a._ctor(_engine->getManager(), 1);
  a[0] = goal;
  return a;
}

// Lists.
Factory::StrategyList* Factory::newList() {
  return QacNewPersistent<StrategyList>(_engine, _engine->getAllocator());
}

void Factory::add(StrategyList* list, Strategy* s, Importance importance, long varRandomization) {
  s->_importance = importance;
  if (varRandomization >= 0) s->_varRandomization = varRandomization;
  list->add(s);
}

Factory::StrategyList* Factory::getStrategiesForIntegers(long withObjective) {
  return withObjective ? getStrategiesForIntegersOptimization() : getStrategiesForIntegersDecision();
}

Factory::StrategyList* Factory::getStrategiesForIntegersDecision() {
  const QacSearchParameters& p = _engine->getParameters();
  StrategyList* list = newList();
  if (p.RestartUseSuccessRateStrategy == 1) {
    add(list, getMinSuccessRateStrategy(1), Solution);
    add(list, getMinSuccessRateStrategy(-1), Hard);
    add(list, getMinSuccessRateStrategy(-3), Solution, 0);
  }
  if (p.RestartUseImpactStrategy == 1) {
    add(list, getMaxImpactStrategy(2), Hard);
    add(list, getMaxImpactStrategy(-2), Extra);
    add(list, getMaxImpactStrategy(-3), Extra);
  }
  if (p.RestartUseStandardStrategy == 1) add(list, getMinDomainSizeStrategy(-3), Extra, 0);
  if (p.RestartUseExtraMinMaxStrategy == 1) {
    add(list, getDomainMinStrategy(), Solution);
    add(list, getDomainMaxStrategy(), Solution);
  }
  if (p.RestartUseActivityStrategy == 1)
    add(list,
        getCommonStrategy(1, Common::VarActivity, -1, Common::ValueReduction, p.RestartValueImpactRandomProportion),
        Solution);
  return list;
}

namespace {
// The optimisation list; the restart form files the standard and activity
// strategies as extra and ends with the domain-min and domain-max ones.
void optimizationList(Factory* f, const QacSearchParameters& p, Factory::StrategyList* list, bool restart,
                      void (*add)(Factory*, Factory::StrategyList*, Factory::Strategy*, Factory::Importance, long)) {
  const long s = p.RestartSuccessRateValueChoice;
  const long m = p.ImpactMaxForValue == 1 ? 2 : -2;
  if (p.RestartUseStandardStrategy == 1)
    add(f, list, f->getMinDomainSizeStrategy(p.RestartStandardStrategyValueChoice),
        restart ? Factory::Extra : Factory::Hard, restart ? 0 : -1);
  if (p.RestartUseSuccessRateStrategy == 1 && p.RestartSuccessRateMinValueChoice != 0)
    add(f, list, f->getMinSuccessRateStrategy(-3), Factory::Hard, -1);
  if (p.RestartUseSuccessRateStrategy == 1) add(f, list, f->getMinSuccessRateStrategy(s), Factory::Hard, -1);
  if (p.RestartUseObsDegreeStrategy == 1 && p.RestartSuccessRateMinValueChoice != 0)
    add(f, list, f->getMaxObservedDegreeStrategy(-3), Factory::Hard, -1);
  if (p.RestartUseObsDegreeStrategy == 1) add(f, list, f->getMaxObservedDegreeStrategy(s), Factory::Hard, -1);
  if (p.RestartUseImpactAverageStrategy == 1) add(f, list, f->getMaxImpactAverageStrategy(m), Factory::Hard, -1);
  if (p.RestartUseImpactStrategy == 1) add(f, list, f->getMaxImpactStrategy(m), Factory::Hard, -1);
  if (p.RestartUseImpactStrategy == 1 && p.RestartUseMinObjImpactStrategy == 1)
    add(f, list, f->getMinObjImpactStrategy(), Factory::Hard, -1);
  if (p.RestartUseImpactStrategy == 1 && p.RestartUseMaxObjImpactStrategy == 1)
    add(f, list, f->getMaxObjImpactStrategy(), Factory::Hard, -1);
  if (p.RestartUseRandomStrategy == 1) add(f, list, f->getRandomStrategy(), Factory::Hard, -1);
  if (p.RestartUseActivityStrategy == 1)
    add(f, list,
        f->getCommonStrategy(1, Common::VarActivity, -1, Common::ValueReduction, p.RestartValueImpactRandomProportion),
        restart ? Factory::Extra : Factory::Hard, -1);
  if (restart && p.RestartUseExtraMinMaxStrategy == 1) {
    add(f, list, f->getDomainMinStrategy(), Factory::Solution, -1);
    add(f, list, f->getDomainMaxStrategy(), Factory::Solution, -1);
  }
}
}  // namespace

Factory::StrategyList* Factory::getStrategiesForIntegersOptimization() {
  StrategyList* list = newList();
  optimizationList(this, _engine->getParameters(), list, false,
                   [](Factory* f, StrategyList* l, Strategy* s, Importance i, long r) { f->add(l, s, i, r); });
  return list;
}

Factory::StrategyList* Factory::getStrategiesForRestartOptimization() {
  if (StrategyList* previous = getPreviousVersionStrategies(1)) return previous;
  StrategyList* list = newList();
  optimizationList(this, _engine->getParameters(), list, true,
                   [](Factory* f, StrategyList* l, Strategy* s, Importance i, long r) { f->add(l, s, i, r); });
  return list;
}

Factory::StrategyList* Factory::getStrategiesForRestartDecision() {
  const QacSearchParameters& p = _engine->getParameters();
  if (StrategyList* previous = getPreviousVersionStrategies(1)) return previous;
  StrategyList* list = newList();
  if (p.RestartUseSuccessRateStrategy == 1) {
    add(list, getMinSuccessRateStrategy(1), Solution);
    add(list, getMinSuccessRateStrategy(-1), Hard);
  }
  if (p.RestartUseImpactStrategy == 1) add(list, getMaxImpactStrategy(2), Hard);
  if (p.RestartUseSuccessRateStrategy == 1) add(list, getMinSuccessRateStrategy(-3), Solution, 0);
  add(list, getMinDomainSizeStrategy(-3), Extra, 0);
  if (p.RestartUseImpactStrategy == 1) {
    add(list, getMaxImpactStrategy(-2), Extra);
    add(list, getMaxImpactStrategy(-3), Extra);
  }
  if (p.RestartUseActivityStrategy == 1)
    add(list,
        getCommonStrategy(1, Common::VarActivity, -1, Common::ValueReduction, p.RestartValueImpactRandomProportion),
        Solution);
  if (p.RestartUseExtraMinMaxStrategy == 1) {
    add(list, getDomainMinStrategy(), Solution);
    add(list, getDomainMaxStrategy(), Solution);
  }
  return list;
}

Factory::StrategyList* Factory::getStrategiesForRestart1271(long withObjective) {
  StrategyList* list = newList();
  add(list, getMinDomainSizeStrategy(-3));
  add(list, getMaxImpactStrategy(-2));
  if (withObjective) {
    add(list, getMinObjImpactStrategy());
    add(list, getMaxObjImpactStrategy());
  }
  add(list, getRandomStrategy());
  add(list, getDomainMinStrategy(), Solution);
  add(list, getDomainMaxStrategy(), Solution);
  return list;
}

Factory::StrategyList* Factory::getStrategiesForRestart1280(long withObjective) {
  StrategyList* list = newList();
  add(list, getMinSuccessRateStrategy(-3));
  add(list, getMinSuccessRateStrategy(_engine->getParameters().RestartSuccessRateValueChoice));
  add(list, getMaxImpactStrategy(-2));
  if (withObjective) {
    add(list, getMinObjImpactStrategy());
    add(list, getMaxObjImpactStrategy());
  }
  add(list, getDomainMinStrategy(), Solution);
  add(list, getDomainMaxStrategy(), Solution);
  return list;
}

Factory::StrategyList* Factory::getPreviousVersionStrategies(long withObjective) {
  switch (_engine->getParameters().IntegerPortfolioVersion) {
    case 1271:
      return getStrategiesForRestart1271(withObjective);
    case 1280:
      return getStrategiesForRestart1280(withObjective);
  }
  return nullptr;
}

Factory::StrategyList* Factory::getStrategiesForMultiPoint(long withObjective) {
  const long mode = _engine->getParameters().MultiPointIntegerCompletionMode;
  auto plain = [this](long randomization) {
    Common* s = getMinDomainSizeStrategy(-3);
    s->_varRandomization = s->_valueRandomization = randomization;
    return s;
  };
  auto base = [this](StrategyList* list, bool named) {
    static const char* const names[] = {"MinSuccessRate/MaxValueSuccessRate",
                                        "MaxImpact/MaxValueImpact",
                                        "MinSuccessRate/MinValueSuccess",
                                        "MinSuccessRate/MinValue",
                                        "MaxImpact/MinValue",
                                        "MaxImpact/MinValueImpact",
                                        "MinDomainSize/MinValue",
                                        "DomnainMax",
                                        "DomainMin",
                                        "Random"};
    Strategy* entries[] = {getMinSuccessRateStrategy(1), getMaxImpactStrategy(2),   getMinSuccessRateStrategy(-1),
                           getMinSuccessRateStrategy(-3), getMaxImpactStrategy(-3), getMaxImpactStrategy(-2),
                           getMinDomainSizeStrategy(-3),  getDomainMaxStrategy(),   getDomainMinStrategy(),
                           getRandomStrategy()};
    for (int i = 0; i < 10; ++i) {
      if (named) entries[i]->setName(names[i]);
      add(list, entries[i], Hard);
    }
  };
  StrategyList* list;
  switch (mode) {
    case 0:
      list = newList();
      add(list, plain(0));
      return list;
    case 1:
      return getStrategiesForIntegers(withObjective);
    case 2:
      list = getStrategiesForIntegers(withObjective);
      add(list, plain(0));
      return list;
    case 3:
      list = newList();
      base(list, true);
      return list;
    case 4:
      list = newList();
      add(list, plain(1));
      add(list, plain(0));
      return list;
    case 5:
      list = newList();
      base(list, false);
      add(list, plain(0));
      return list;
  }
  throw QacLaErrorReporter::exceptionInvalidMultiPointIntegerCompletionMode(mode);
}

Factory::StrategyList* Factory::getStrategiesForIntegersInScheduling() {
  StrategyList* list = newList();
  add(list, getMinDomainSizeStrategy(-3));
  return list;
}

Factory::StrategyList* Factory::getStrategiesForDepthFirst(long) { return getStrategiesForIntegersInScheduling(); }

Factory::StrategyList* Factory::getExperimentalStrategyWithDegree(long) {
  StrategyList* list = newList();
  add(list, getCommonStrategy(1, Common::VarObservedDegree, 1, Common::ValueSuccessRate,
                              _engine->getParameters().RestartValueImpactRandomProportion));
  add(list, getMaxObservedDegreeStrategy(-3));
  return list;
}

Factory::StrategyList* Factory::getExperimentalAllStrategies(long) {
  StrategyList* list = newList();
  add(list, getMinDomainSizeStrategy(-3));
  add(list, getMinDomainSizeStrategy(-3), Hard, 0);
  add(list, getMinSuccessRateStrategy(-3));
  add(list, getMinSuccessRateStrategy(-1));
  add(list, getMinSuccessRateStrategy(1));
  add(list, getMinSuccessRateStrategy(-3), Hard, 0);
  add(list, getMaxObservedDegreeStrategy(-3));
  add(list, getMaxObservedDegreeStrategy(-1));
  add(list, getMaxObservedDegreeStrategy(1));
  add(list, getMaxImpactStrategy(-3), Hard, 0);
  add(list, getMaxImpactStrategy(-3));
  add(list, getMaxImpactStrategy(-2));
  add(list, getMaxImpactStrategy(2));
  add(list, getRandomStrategy());
  return list;
}

long QacGetLimit(long index, long level) {
  if (level < 0 || level > 30 || index < 0) return 1;
  uint32_t s = static_cast<uint32_t>((uint64_t(1) << (level + 1)) - 1);
  index %= static_cast<long>(s);
  while (index != static_cast<long>(s) - 1) {
    --level;
    s = static_cast<uint32_t>((uint64_t(1) << (level + 1)) - 1);
    index %= static_cast<long>(s);
  }
  return 1L << level;
}

const char* QacGetImportance(QacIntegerGoalFactory::Importance importance) {
  switch (importance) {
    case QacIntegerGoalFactory::Required:
      return "Required";
    case QacIntegerGoalFactory::Hard:
      return "Hard";
    case QacIntegerGoalFactory::Solution:
      return "Solution";
    case QacIntegerGoalFactory::Extra:
      return "Extra";
  }
  return "[unknown]";
}

std::ostream& QacPrintImportance(std::ostream& out, QacIntegerGoalFactory::Importance importance) {
  return out << QacGetImportance(importance);
}

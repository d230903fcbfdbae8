#include "engine/search/phase_presolver.h"

#include "engine/core/engine/engine.h"
#include "engine/model/int_var_tags.h"
#include "engine/model/model.h"
#include "engine/model/node_sets.h"
#include "engine/model/nodes.h"
#include "engine/model/objective.h"
#include "engine/model/phase_nodes.h"

namespace {

enum Role { Objective = 0, Unused, Auxiliary, Referent, Linking, Dependent, Core, NbRoles };

enum ParameterId : long {
  PhaseIgnore = 1048,
  RankVarReferentIsolatedFirst = 1143,
  RankVarDependentAfterReferent = 1144,
  RankVarAuxiliaryIsolated = 1145
};

QacLaObjectArray* asArray(QacLaObject* x) {
  return x && x->getType() == QacLaType::ObjectArray ? static_cast<QacLaObjectArray*>(x) : nullptr;
}

// The phase's own variables: first of one or three arguments for an integer
// phase, the only argument otherwise.
QacLaObjectArray* phaseVars(const QacLaSearchPhase* phase) {
  const long n = phase->getNbChildren();
  if (phase->getSubtype() == QacSearchPhasePresolver::IntegerPhase)
    return n == 1 || n == 3 ? asArray(phase->getChild(0)) : nullptr;
  return n == 1 ? asArray(phase->getChild(0)) : nullptr;
}

bool isSelectBy(const QacLaObject* x) {
  return x && (x->getType() == QacLaType::SelectSmallest || x->getType() == QacLaType::SelectLargest);
}

double parameterOf(const QacLaObject* selector) {
  return selector->getType() == QacLaType::SelectSmallest
             ? static_cast<const QacLaSelectSmallest*>(selector)->getField(0)
             : static_cast<const QacLaSelectLargest*>(selector)->getField(0);
}

// The integer variables of the model's first top-level objective.
void collectObjectiveVars(const QacLaModel* model, QacLaObjectSet& out) {
  for (QacLaObject* node : model->getNodeTable()) {
    if (!node || !node->isAdded() || node->getType() != QacLaType::Objective) continue;
    auto* objective = static_cast<QacLaObjective*>(node);
    if (objective->getNbChildren() == 0) return;
    QacLaObject* argument = objective->getChild(0);
    auto addIfVar = [&](QacLaObject* x) {
      if (x && x->getType() == QacLaType::IntVar) out.add(x);
    };
    if (objective->getKind() == 0) {
      QacLaObjectArray* array = asArray(argument);
      addIfVar(array ? (array->getNbChildren() ? array->getChild(0) : nullptr) : argument);
    } else if (QacLaObjectArray* array = asArray(argument)) {
      for (long i = 0; i < array->getNbChildren(); ++i) addIfVar(array->getChild(i));
    } else {
      addIfVar(argument);
    }
    return;
  }
}

// Unlocks a locked model for the scope, also when an exception leaves.
class Unlocked {
 public:
  explicit Unlocked(QacLaModel* model) : _model(model), _was(model->isLocked()) {
    if (_was) _model->unlock();
  }
  ~Unlocked() {
    if (_was) _model->lock();
  }

 private:
  QacLaModel* _model;
  bool _was;
};

}  // namespace

QacSearchPhasePresolver::QacSearchPhasePresolver(QacCPEngineI* engine) : _engine(engine) {}

QacSearchPhasePresolver::~QacSearchPhasePresolver() {
  _owned.reset();
  _phases.reset();
}

long QacSearchPhasePresolver::parameter(long id) const { return _engine ? _engine->getIntParameter(id) : 0; }

void QacSearchPhasePresolver::forget() {
  for (QacLaObjectArray*& a : _results) a = nullptr;
  _owned.clear();
  _phases.clear();
}

void QacSearchPhasePresolver::initialize() {
  forget();
  _owned.reset();
  _phases.reset();
  _setTimesIndex = -1;
  _rankIndex = -1;
}

void QacSearchPhasePresolver::release(QacLaModel* model) {
  for (QacLaObjectArray* a : _results)
    if (a) model->release(a);
  for (long i = 0; i < _phases.getSize(); ++i)
    if (_owned[i]) model->release(_phases[i]);
  forget();
  model->collect();
  model->reduceIdCount();
}

bool QacSearchPhasePresolver::hasMultipleSetTimesSearchPhases() const {
  long n = 0;
  for (long i = 0; i < _phases.getSize(); ++i)
    if (_phases[i]->getSubtype() == SetTimesPhase && ++n > 1) return true;
  return false;
}

void QacSearchPhasePresolver::keep(QacLaObject* phase, long owned) {
  _phases.add(static_cast<QacLaSearchPhase*>(phase));
  _owned.add(owned);
}

QacLaObjectArray* QacSearchPhasePresolver::createIntArray(const List& first, const List& second) {
  if (first.empty() && second.empty()) return nullptr;
  List nodes(first);
  nodes.insert(nodes.end(), second.begin(), second.end());
  return _model->createIntExprArray(long(nodes.size()), nodes.data());
}

QacLaObjectArray* QacSearchPhasePresolver::createFlavoredArray(const List& nodes, bool sequences) {
  if (nodes.empty()) return nullptr;
  return _model->createFlavoredObjectArray(long(nodes.size()), nodes.data(),
                                           sequences ? QacLaFlavor::SequenceVarArray : QacLaFlavor::IntervalVarArray);
}

void QacSearchPhasePresolver::addTransformedPhase(QacLaObjectArray* vars, const char* name) {
  if (!vars || vars->getNbChildren() == 0) return;
  keep(_model->createIntegerSearchPhase(vars, name), 1);
}

void QacSearchPhasePresolver::presolve(QacLaModel* model, const QacZTRExtArray<QacLaSearchPhase*>* userPhases) {
  Unlocked unlocked(model);
  _model = model;
  forget();
  _setTimesIndex = -1;
  _rankIndex = -1;

  const long n = userPhases && parameter(PhaseIgnore) != 1 ? userPhases->getSize() : 0;
  QacLaObjectSet intPhaseVars, setTimesVars, rankVars;
  for (long i = 0; i < n; ++i) {
    QacLaSearchPhase* p = (*userPhases)[i];
    QacLaObjectArray* vars = phaseVars(p);
    if (!vars) continue;
    switch (p->getSubtype()) {
      case IntegerPhase: intPhaseVars.addElements(vars); break;
      case SetTimesPhase: setTimesVars.addElements(vars); break;
      case RankPhase: rankVars.addElements(vars); break;
      default: break;
    }
  }
  QacLaObjectSet objectiveVars;
  collectObjectiveVars(model, objectiveVars);

  // Every persistent integer variable that no integer phase names gets one
  // role, the first rule that holds.
  // Array 3 keeps the roles other than referent and core, in identifier order.
  List roles[NbRoles], others, intervals, sequences;
  for (QacLaObject* node : model->getNodeTable()) {
    if (!node) continue;
    if (node->getType() == QacLaType::IntervalVar && !setTimesVars.isIn(node)) intervals.push_back(node);
    if (node->getType() == QacLaType::SequenceVar && !rankVars.isIn(node)) sequences.push_back(node);
    if (node->getType() != QacLaType::IntVar || !node->isPersistent()) continue;
    if (intPhaseVars.isIn(node)) continue;
    auto tagged = [&](long tag) { return _tags && _tags->hasTag(node, tag); };
    Role role = objectiveVars.isIn(node)               ? Objective
                : node->getNbParents() == 0            ? Unused
                : tagged(QacIntVarTags::AUXILIARY)     ? Auxiliary
                : tagged(QacIntVarTags::REFERENT)      ? Referent
                : tagged(QacIntVarTags::PIVOT)         ? Linking
                : tagged(QacIntVarTags::DEPENDENT)     ? Dependent
                                                       : Core;
    roles[role].push_back(node);
    if (role != Referent && role != Core) others.push_back(node);
  }

  _results[IncludedIntVars] = createIntArray(intPhaseVars.members());
  _results[ReferentAndCoreVars] = createIntArray(roles[Referent], roles[Core]);
  _results[OtherIntVars] = createIntArray(others);
  _results[IncludedIntervalVars] = createFlavoredArray(setTimesVars.members(), false);
  _results[IncludedSequenceVars] = createFlavoredArray(rankVars.members(), true);
  _results[ExcludedIntervalVars] = createFlavoredArray(intervals, false);
  _results[ExcludedSequenceVars] = createFlavoredArray(sequences, true);

  bool wantSetTimes = _scheduling && _results[ExcludedIntervalVars];
  bool wantRank = _scheduling && _results[ExcludedSequenceVars];
  bool secondary = true;
  for (long i = 0; i < n; ++i) {
    QacLaSearchPhase* p = (*userPhases)[i];
    const bool hasVars = phaseVars(p) != nullptr;
    switch (p->getSubtype()) {
      case SetTimesPhase:
        keep(p, 0);
        if (!hasVars) wantSetTimes = false;
        break;
      case IntegerPhase:
        addPolishedIntegerPhase(p);
        if (!hasVars) secondary = false;
        break;
      case RankPhase:
        keep(p, 0);
        if (!hasVars) wantRank = false;
        break;
      default:
        break;
    }
  }
  if (wantSetTimes) {
    _setTimesIndex = _phases.getSize();
    keep(_model->createSetTimesSearchPhase(_results[ExcludedIntervalVars]), 1);
  }
  if (secondary) addSecondaryPhases(roles);
  if (wantRank) {
    _rankIndex = _phases.getSize();
    keep(_model->createRankSearchPhase(_results[ExcludedSequenceVars]), 1);
  }
  for (long i = 0; i < _phases.getSize(); ++i)
    if (_owned[i]) model->makePersistent(_phases[i]);
  for (QacLaObjectArray* a : _results)
    if (a) model->makePersistent(a);
}

void QacSearchPhasePresolver::addSecondaryPhases(const List* roles) {
  const bool referentFirst = parameter(RankVarReferentIsolatedFirst) == 1;
  const bool dependentAfterReferent = parameter(RankVarDependentAfterReferent) == 1;
  if (referentFirst) {
    addTransformedPhase(createIntArray(roles[Referent]), "Secondary-Referent");
    if (dependentAfterReferent) {
      addTransformedPhase(createIntArray(roles[Dependent]), "Secondary-Dependent");
      addTransformedPhase(createIntArray(roles[Core]), "Secondary-Core");
    } else {
      addTransformedPhase(createIntArray(roles[Core]), "Secondary-Core");
      addTransformedPhase(createIntArray(roles[Dependent]), "Secondary-Dependent");
    }
  } else {
    addTransformedPhase(createIntArray(roles[Referent], roles[Core]), "Secondary-Core+Referent");
    addTransformedPhase(createIntArray(roles[Dependent]), "Secondary-Dependent");
  }
  if (parameter(RankVarAuxiliaryIsolated) == 1) {
    addTransformedPhase(createIntArray(roles[Auxiliary], roles[Linking]), "Secondary-Auxilliary+Linking");
  } else {
    addTransformedPhase(createIntArray(roles[Auxiliary]), "Secondary-Auxilliary");
    addTransformedPhase(createIntArray(roles[Linking]), "Secondary-Linking");
  }
  addTransformedPhase(createIntArray(roles[Unused]), "Secondary-Unused");
  addTransformedPhase(createIntArray(roles[Objective]), "Objective-variables");
}

// ---------------------------------------------------------------------------
// Polishing: explicit evaluations and indexes without variables of their own
// refer to positions in their phase's variables, which polishing binds in.

void QacSearchPhasePresolver::addPolishedIntegerPhase(QacLaSearchPhase* p) {
  const long n = p->getNbChildren();
  const char* name = _model->getName(p);
  if (QacLaObjectArray* vars = phaseVars(p)) {
    QacLaObject* varChooser = n == 3 ? p->getChild(1) : nullptr;
    if (!varChooser) {
      keep(p, 0);
      return;
    }
    QacLaObject* polished = polishVarChooser(varChooser, vars);
    if (!polished) {
      keep(p, 0);
      return;
    }
    keep(_model->createIntegerSearchPhase(vars, polished, p->getChild(2), name), 1);
    return;
  }
  QacLaObject* varChooser = n == 2 ? p->getChild(0) : nullptr;
  QacLaObject* valueChooser = n == 2 ? p->getChild(1) : nullptr;
  QacLaObject* polished = varChooser ? polishVarChooser(varChooser, nullptr) : nullptr;
  for (long r : {long(ReferentAndCoreVars), long(OtherIntVars)})
    if (_results[r] && _results[r]->getNbChildren() > 0)
      keep(_model->createIntegerSearchPhase(_results[r], polished, valueChooser, name), 1);
}

QacLaObject* QacSearchPhasePresolver::polishVarChooser(QacLaObject* chooser, QacLaObjectArray* vars) {
  QacLaObjectArray* array = asArray(chooser);
  if (!array) return polishSelector(chooser, vars);
  const long n = array->getNbChildren();
  if (n == 0) return nullptr;
  List polished;
  for (long i = 0; i < n; ++i) polished.push_back(polishSelector(array->getChild(i), vars));
  return _model->createIntVarSelectorArray(n, polished.data());
}

QacLaObject* QacSearchPhasePresolver::polishSelector(QacLaObject* selector, QacLaObjectArray* vars) {
  if (!isSelectBy(selector)) return selector;
  QacLaObject* evaluator = polishEvaluator(selector->getChild(0), vars);
  if (!evaluator) return selector;
  const long type = long(selector->getSubtype());
  const char* name = _model->getName(selector);
  return selector->getType() == QacLaType::SelectSmallest
             ? _model->createSelectSmallest(evaluator, type, parameterOf(selector), name)
             : _model->createSelectLargest(evaluator, type, parameterOf(selector), name);
}

QacLaObject* QacSearchPhasePresolver::polishEvaluator(QacLaObject* evaluator, QacLaObjectArray* vars) {
  // Without phase variables there is nothing to bind.
  if (!vars || !evaluator) return nullptr;
  const long n = evaluator->getNbChildren();
  const char* name = _model->getName(evaluator);
  if (evaluator->getType() == QacLaType::ExplicitVarEval) {
    const bool ownVars = n == 2 && evaluator->getChild(0);
    if (ownVars) return nullptr;
    QacLaObject* evaluations = evaluator->getChild(n - 1);
    return _model->createExplicitVarEval(vars, evaluations, static_cast<QacLaExplicitVarEval*>(evaluator)->getField(0),
                                         name);
  }
  if (evaluator->getType() == QacLaType::VarIndex) {
    if (n == 1 && evaluator->getChild(0)) return nullptr;
    return _model->createVarIndex(vars, static_cast<QacLaVarIndex*>(evaluator)->getField(0), name);
  }
  return nullptr;
}

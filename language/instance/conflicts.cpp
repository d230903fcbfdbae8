// Conflicts and relaxations of an infeasible MIP model instance.
#include "language/instance/conflicts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ostream>

#include "language/arrays/map.h"
#include "language/builder/factory.h"
#include "language/elements/element_view.h"
#include "language/elements/element.h"
#include "language/elements/element_table.h"
#include "language/elements/map_helper.h"
#include "language/instance/model.h"
#include "language/messages/exceptions.h"
#include "language/messages/message.h"
#include "language/printer/printer.h"
#include "language/run/execution_controller.h"
#include "language/run/settings.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/num_var.h"
#include "src/data/serializer.h"

namespace {

// Tells the settings' execution controller of a call into the MIP solver object.
class ControllerCall {
public:
  ControllerCall(QorKalModelI* model, QorAlgorithmI* algorithm) : algorithm(algorithm) {
    QorKalSettingsI* s = model->getSettings();
    controller = s ? s->getExecutionController() : nullptr;
    if (controller) controller->notifyCall(*algorithm);
  }
  void done(long result) {
    if (controller) controller->notifyReturn(*algorithm, result);
    controller = nullptr;
  }
  ~ControllerCall() {
    if (controller) controller->notifyReturn(*algorithm, 0);
  }

private:
  QorAlgorithmI* algorithm;
  QorKalExecutionControllerI* controller = nullptr;
};

void printLocation(std::ostream& out, const QorKalModelI* model, const QorExtractableI* o) {
  if (const QorKalLocationI* loc = model->findLocation(o)) {
    out << " at ";
    loc->printOn(out);
  }
}

bool isConstraint(const QorExtractableI* x) { return x && x->isType(QorConstraintI::GetTypeInfo()); }

}  // namespace

void QorKalPrintItemName(std::ostream& out, const QorExtractableI* o, const char* open, const char* close) {
  if (const char* name = o->getName()) {
    QorKalMapHelper::PrintDenormalizedName(out, name);
    return;
  }
  QorEnvI* env = o->getEnv();
  QorKalPrinterI* printer = new (env) QorKalPrinterI(env);
  out << open;
  try {
    printer->printOther(out, o);
  } catch (...) {
    delete printer;
    throw;
  }
  delete printer;
  out << close;
}

// ---- Element pairs ----

void QorKalElementPairListI::update(const QorKalElementPairI& pair) {
  for (auto it = pairs.begin(); it != pairs.end(); ++it)
    if (it->first == pair.first) {
      pairs.erase(it);
      break;
    }
  pairs.push_back(pair);
}

void QorKalElementPairListI::attach(QorKalElementPairI::Kind kind, const QorMapI* elements, const QorMapI* values) {
  if (!elements) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  if (!values) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  if (elements->getNbDim() != values->getNbDim() || elements->getTotalSize() != values->getTotalSize())
    throw QorMapsDimensionException(elements->getTotalSize(), values->getTotalSize(), elements->getName(),
                                    values->getName());
  QorKalElementPairI p{kind, elements};
  p.values = values;
  update(p);
}

bool QorKalElementPairListI::visit(QorKalElementPairVisitor& v) const {
  for (const QorKalElementPairI& p : pairs) {
    if (!p.isMapKind()) {
      bool ok = p.isConstraintKind()
                    ? v.visitConstraint(static_cast<QorConstraintI*>(const_cast<void*>(p.first)), p.value)
                    : v.visitNumVar(static_cast<QorNumVarI*>(const_cast<void*>(p.first)), p.value);
      if (!ok) return false;
      continue;
    }
    // The two arrays in step, cell by cell; null element cells are passed over.
    QorMapIterator elements(static_cast<const QorMapI*>(p.first));
    QorMapIterator values(p.values);
    for (; elements.ok(); ++elements, ++values) {
      auto* x = static_cast<QorExtractableI*>(elements.current().getPointer());
      if (!x) continue;
      QorKalObject value = values.current();
      double pref = p.intValues() ? (double)value.getInt() : value.getNum();
      bool ok = p.isConstraintKind()
                    ? isConstraint(x) && v.visitConstraint(static_cast<QorConstraintI*>(x), pref)
                    : x->isType(QorNumVarI::GetTypeInfo()) && v.visitNumVar(static_cast<QorNumVarI*>(x), pref);
      if (!ok) return false;
    }
  }
  return true;
}

// ---- Conflict iterator ----

QorKalConflictIteratorI::~QorKalConflictIteratorI() {
  delete attachments;
  candidates.end();
}

void QorKalConflictIteratorI::attach(QorConstraintI* c, double preference) {
  if (!attachments) attachments = new QorKalElementPairListI();
  QorKalElementPairI p{QorKalElementPairI::ConstraintNum, c};
  p.value = preference;
  attachments->update(p);
  reattach();
}

void QorKalConflictIteratorI::attach(const QorMapI* constraints, const QorMapI* prefs, bool intPreferences) {
  if (!attachments) attachments = new QorKalElementPairListI();
  attachments->attach(intPreferences ? QorKalElementPairI::ConstraintMapIntMap : QorKalElementPairI::ConstraintMapNumMap,
                      constraints, prefs);
  reattach();
}

void QorKalConflictIteratorI::clearAttachments() {
  delete attachments;
  attachments = nullptr;
  reattach();
  recalculate();
}

void QorKalConflictIteratorI::reattach() {
  prepared = false;
  recalculate();
}

void QorKalConflictIteratorI::recalculate() { refined = false; }

long QorKalConflictIteratorI::findIndex(const QorConstraintI* c) const {
  for (long i = 0; i < candidates.getSize(); ++i)
    if (candidates[i] == c) return i;
  return -1;
}

void QorKalConflictIteratorI::add(QorConstraintI* c, double preference) {
  long i = findIndex(c);
  if (i < 0) {
    candidates.add(QorExtractable(c));
    preferences.push_back(preference);
  } else {
    preferences[i] = preference;
  }
}

void QorKalConflictIteratorI::exclude(QorConstraintI* c) {
  if (!candidates.getImpl()) throw QorKalAssertFailed(__FILE__, __LINE__);
  long i = findIndex(c);
  if (i >= 0) preferences[i] = -1.0;
}

void QorKalConflictIteratorI::resetCandidates() {
  candidates.end();
  candidates = QorExtractableArray(QorEnv(getEnv()), 0);
  preferences.clear();
  count = 0;
}

bool QorKalConflictIteratorI::hasFoundConflict() {
  if (!refined) refineConflict();
  return found && isInConflict();
}

void QorKalConflictIteratorI::firstInConflict() {
  position = -1;
  nextInConflict();
}

void QorKalConflictIteratorI::nextInConflict() {
  if (!isInConflict()) throw QorKalAssertFailed(__FILE__, __LINE__);
  ++position;
  while (position < count && isExcludedStatus(statuses[position])) ++position;
}

QorConstraintI* QorKalConflictIteratorI::currentInConflict() const {
  if (!isInConflict()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return static_cast<QorConstraintI*>(candidates[position]);
}

int QorKalConflictIteratorI::currentConflictStatus() const {
  if (!isInConflict()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return toKalConflictStatus(statuses[position]);
}

void QorKalConflictIteratorI::excludeConflict() {
  firstInConflict();
  while (isInConflict()) {
    exclude(currentInConflict());
    nextInConflict();
  }
  recalculate();
}

long QorKalConflictIteratorI::printConflict(std::ostream& out) {
  bool any;
  if (refined) {
    firstInConflict();
    any = found && isInConflict();
  } else {
    any = hasFoundConflict();
  }
  if (!any) {
    QorKalMessageImpl m(hasPossibleConstraints() ? QorKalMessages::MODEL_NO_CONFLICTS
                                                 : QorKalMessages::MODEL_NO_POSSIBLE_CONFLICTS);
    out << "  " << m.getLocalized() << std::endl;
    return 0;
  }
  long printed = 0;
  for (firstInConflict(); isInConflict(); nextInConflict()) {
    QorConstraintI* c = currentInConflict();
    QorKalPrintItemName(out, c, "\"", "\"");
    printLocation(out, model, c);
    out << std::endl;
    int status = currentConflictStatus();
    out << "  ";
    if (status == 1 || status == 2) {
      QorKalMessageImpl m(status == 2 ? QorKalMessages::MODEL_IS_IN_CONFLICT : QorKalMessages::MODEL_MAY_BE_IN_CONFLICT);
      out << m.getLocalized();
    }
    out << std::endl;
    ++printed;
  }
  return printed;
}

// ---- The MIP conflict iterator ----

bool QorKalVoraxConflictIteratorI::isInProblem(QorVoraxI* vorax, const QorConstraintI* c) {
  QorLPExtractorManager* m = vorax->getExtractorManager();
  if (!c || !m->isExtracted(c)) return false;
  ExtractionRecord* r = m->objectRecord(c->getId());
  return (r && r->data && r->data->result) || m->getConNadded(c->getId()) > 0;
}

int QorKalVoraxConflictIteratorI::toKalConflictStatus(int s) const {
  static const int table[] = {0, 1, 2, 2, 2};
  if (s < -1) return 0;
  return s + 1 < 5 ? table[s + 1] : 2;
}

namespace {
class ConflictPairs : public QorKalElementPairVisitor {
public:
  ConflictPairs(QorKalConflictIteratorI* it, QorVoraxI* vorax) : it(it), vorax(vorax) {}
  bool visitConstraint(QorConstraintI* c, double p) override {
    if (!QorKalVoraxConflictIteratorI::isInProblem(vorax, c)) return false;
    it->add(c, p);
    return true;
  }
  bool visitNumVar(QorNumVarI*, double) override { return false; }

private:
  QorKalConflictIteratorI* it;
  QorVoraxI* vorax;
};

// Calls f on each constraint of a constraint element (the ranges of a forall
// one by one) and of each cell of a constraint-array element.
template <class F>
void forEachModelConstraint(QorKalModelI* model, QorVoraxI* vorax, F&& f) {
  QorKalElementTableIterator* it = model->makeElementIterator(1);
  try {
    for (; it->ok(); ++*it) {
      QorKalElementI* e = **it;
      int type = e->getElementType();
      if (type == QorKalElementType::Constraint) {
        QorConstraintI* c = e->asConstraint();
        if (!c) continue;
        if (c->isType(QorForAllI::GetTypeInfo())) {
          QorExtractableArray ranges(QorEnv(model->getAlgoEnv()), 0);
          vorax->getForAllRanges(ranges, c);
          for (long i = 0; i < ranges.getSize(); ++i)
            if (isConstraint(ranges[i])) f(static_cast<QorConstraintI*>(ranges[i]), true);
          ranges.end();
        } else {
          f(c, false);
        }
      } else if (type == QorKalElementType::ConstraintMap) {
        QorMapI* map = e->asConstraintMap();
        if (!map) continue;
        for (QorMapIterator cell(map); cell.ok(); ++cell) {
          auto* x = static_cast<QorExtractableI*>(cell.current().getPointer());
          if (isConstraint(x)) f(static_cast<QorConstraintI*>(x), true);
        }
      }
    }
  } catch (...) {
    delete it;
    throw;
  }
  delete it;
}
}  // namespace

void QorKalVoraxConflictIteratorI::visitPairs() {
  ConflictPairs v(this, model->getVorax());
  if (attachments) attachments->visit(v);
}

void QorKalVoraxConflictIteratorI::prepare() {
  if (prepared) return;
  prepared = true;
  QorVoraxI* vorax = model->getVorax();
  resetCandidates();
  if (attachments) {
    visitPairs();
    return;
  }
  forEachModelConstraint(model, vorax, [&](QorConstraintI* c, bool) {
    if (isInProblem(vorax, c)) {
      candidates.add(QorExtractable(c));
      preferences.push_back(1.0);
    }
  });
}

void QorKalVoraxConflictIteratorI::refineConflict() {
  prepare();
  refined = true;
  found = false;
  count = candidates.getSize();
  statuses.clear();
  if (count == 0) return;
  QorVoraxI* vorax = model->getVorax();
  QorEnv env(getEnv());
  QorNumArray prefs(env, count);
  for (long i = 0; i < count; ++i) prefs[i] = preferences[i];
  QorConstraintArray cts(candidates.getImpl());
  try {
    ControllerCall call(model, vorax);
    found = vorax->refineConflict(cts, prefs);
    call.done(found);
    if (found) {
      QorCarray<int> st;
      vorax->getConflict(st, cts);
      statuses.assign(st.data, st.data + st.num);
    }
  } catch (...) {
    prefs.end();
    count = 0;
    found = false;
    throw;
  }
  prefs.end();
  if (!found) {
    count = 0;
    return;
  }
  firstInConflict();
}

void QorKalVoraxConflictIteratorI::excludeConflict() { QorKalConflictIteratorI::excludeConflict(); }

// ---- Relaxation iterator ----

QorKalRelaxationIteratorI::~QorKalRelaxationIteratorI() { delete attachments; }

void QorKalRelaxationIteratorI::attach(QorConstraintI* c, double preference) {
  if (!attachments) attachments = new QorKalElementPairListI();
  QorKalElementPairI p{QorKalElementPairI::ConstraintNum, c};
  p.value = preference;
  attachments->update(p);
}

void QorKalRelaxationIteratorI::attach(QorNumVarI* v, double preference) {
  if (!attachments) attachments = new QorKalElementPairListI();
  QorKalElementPairI p{QorKalElementPairI::NumVarNum, v};
  p.value = preference;
  attachments->update(p);
}

void QorKalRelaxationIteratorI::attach(QorKalElementPairI::Kind kind, const QorMapI* elements,
                                       const QorMapI* preferences) {
  if (!attachments) attachments = new QorKalElementPairListI();
  attachments->attach(kind, elements, preferences);
}

long QorKalRelaxationIteratorI::printRelaxation(std::ostream& out) {
  if (!firstRelaxed() || !hasRelaxed()) {
    QorKalMessageImpl m(hasPossibleConstraints() ? QorKalMessages::MODEL_NO_RELAXATIONS
                                                 : QorKalMessages::MODEL_NO_POSSIBLE_RELAXATIONS);
    out << "  " << m.getLocalized() << std::endl;
    return 0;
  }
  QorKalSettingsI* settings = model->getSettings();
  long precision = settings ? settings->getDisplayPrecision() : 4;
  long printed = 0;
  for (firstRelaxed(); hasRelaxed(); nextRelaxed()) {
    QorExtractableI* o = currentRelaxed();
    QorKalPrintItemName(out, o, "\"", "\"");
    printLocation(out, model, o);
    out << std::endl << "    relax ";
    if (isCurrentRanged() != 0) {
      double lb = currentLB(), ub = currentUB(), rlb = currentRelaxedLB(), rub = currentRelaxedUB();
      QorKalDataSerializerI::PrintNumRange(out, lb, ub, precision);
      out << " to ";
      QorKalDataSerializerI::PrintNumRange(out, rlb, rub, precision);
      out << " value is ";
      if (lb > rlb && lb <= DBL_MAX) QorKalDataSerializerI::PrintNum(out, rlb, precision);
      else if (ub <= rub && ub <= DBL_MAX) QorKalDataSerializerI::PrintNum(out, rub, precision);
      else out << " ? ";
    } else {
      out << " with infeasibility ";
      QorKalDataSerializerI::PrintNum(out, currentInfeas(), precision);
    }
    out << std::endl;
    ++printed;
  }
  return printed;
}

// ---- The MIP relaxation ----

QorKalVoraxFeasOptIteratorI::QorKalVoraxFeasOptIteratorI(QorEnvI* env, QorKalModelI* model)
    : QorKalRelaxationIteratorI(env, model) {}

QorVoraxI* QorKalVoraxFeasOptIteratorI::vorax() const { return model->getVorax(); }

void QorKalVoraxFeasOptIteratorI::add(QorConstraintI* c, double p) {
  if (c->isType(QorRangeI::GetTypeInfo())) ranges.add(c, p);
  else if (c->isType(QorForAllRangeI::GetTypeInfo())) foralls.add(c, p);
  else others.add(c, p);
}

void QorKalVoraxFeasOptIteratorI::add(QorNumVarI* v, double p) { variables.add(v, p); }

namespace {
class RelaxationPairs : public QorKalElementPairVisitor {
public:
  RelaxationPairs(QorKalVoraxFeasOptIteratorI* it, QorVoraxI* vorax) : it(it), vorax(vorax) {}
  bool visitConstraint(QorConstraintI* c, double p) override {
    if (!vorax->uses(c->getId()) || !QorKalVoraxConflictIteratorI::isInProblem(vorax, c)) return false;
    it->add(c, p);
    return true;
  }
  bool visitNumVar(QorNumVarI* v, double p) override {
    if (!vorax->getExtractorManager()->isExprExtracted(v)) return false;
    it->add(v, p);
    return true;
  }

private:
  QorKalVoraxFeasOptIteratorI* it;
  QorVoraxI* vorax;
};
}  // namespace

void QorKalVoraxFeasOptIteratorI::visitPairs() {
  RelaxationPairs v(this, vorax());
  if (attachments) attachments->visit(v);
  possible = !ranges.items.empty() || !foralls.items.empty();
}

void QorKalVoraxFeasOptIteratorI::fillArrays() {
  QorVoraxI* solver = vorax();
  QorLPExtractorManager* m = solver->getExtractorManager();
  QorKalSettingsI* settings = model->getSettings();
  if (!settings || settings->getRelaxationLevel() == 0) {
    QorKalElementTableIterator* it = model->makeElementIterator(1);
    try {
      for (; it->ok(); ++*it) {
        QorKalElementI* e = **it;
        if (!e->isDecisionVariable()) continue;
        if (!e->isMap()) {
          int type = e->getElementType();
          QorNumVarI* v = type == QorKalElementType::Int ? e->asIntVar()
                          : type == QorKalElementType::Num ? e->asNumVar()
                                                            : nullptr;
          if (!v) throw QorKalInternal("unexpected dvar element type", __FILE__, __LINE__);
          if (m->isExprExtracted(v)) variables.add(v, 1.0);
          continue;
        }
        QorExtractableArray vars = e->asNumVarArray();
        for (long i = 0; i < vars.getSize(); ++i) {
          QorExtractableI* x = vars[i];
          if (x && x->isType(QorNumVarI::GetTypeInfo()) && m->isExprExtracted(static_cast<QorNumVarI*>(x)))
            variables.add(x, 1.0);
        }
        vars.end();
      }
    } catch (...) {
      delete it;
      throw;
    }
    delete it;
  }
  forEachModelConstraint(model, solver, [&](QorConstraintI* c, bool fromArray) {
    bool rows = QorKalVoraxConflictIteratorI::isInProblem(solver, c);
    if (c->isType(QorForAllRangeI::GetTypeInfo())) {
      if (rows) foralls.add(c, 1.0);
    } else if (c->isType(QorRangeI::GetTypeInfo())) {
      if (rows) ranges.add(c, 1.0);
    } else if (!fromArray) {
      others.add(c, 1.0);
    } else if (rows) {
      others.add(c, 1.0);
    }
  });
  possible = !ranges.items.empty() || !foralls.items.empty() || !others.items.empty();
}

void QorKalVoraxFeasOptIteratorI::recalculate() {
  ranges.clear();
  foralls.clear();
  variables.clear();
  others.clear();
  calculated = false;
  relaxed = false;
}

void QorKalVoraxFeasOptIteratorI::calculate() {
  calculated = true;
  relaxed = false;
  kind = -1;
  kindSize = 0;
  position = 0;
  if (attachments) visitPairs();
  else fillArrays();
  QorVoraxI* solver = vorax();
  QorEnv env(getEnv());
  auto toArray = [&](const std::vector<double>& v) {
    QorNumArray a(env, (long)v.size());
    for (size_t i = 0; i < v.size(); ++i) a[(long)i] = v[i];
    return a;
  };
  QorExtractableArray rows(env, 0), vars(env, 0);
  QorNumArray lower(env, 0), upper(env, 0), vlower, vupper;
  ControllerCall call(model, solver);
  try {
    if (others.items.empty()) {
      for (const Candidates* c : {&ranges, &foralls})
        for (size_t i = 0; i < c->items.size(); ++i) {
          rows.add(QorExtractable(c->items[i]));
          lower.add(c->lower[i]);
          upper.add(c->upper[i]);
        }
      for (QorExtractableI* v : variables.items) vars.add(QorExtractable(v));
      vlower = toArray(variables.lower);
      vupper = toArray(variables.upper);
      relaxed = solver->feasOpt(rows, lower, upper, vars, vlower, vupper);
    } else {
      // The general form: one preference per constraint; variable bounds
      // cannot be named as constraints here, so they stay hard.
      for (const Candidates* c : {&ranges, &others, &foralls})
        for (size_t i = 0; i < c->items.size(); ++i) {
          rows.add(QorExtractable(c->items[i]));
          lower.add(c->lower[i]);
        }
      relaxed = solver->feasOpt(QorConstraintArray(rows.getImpl()), lower);
    }
    call.done(relaxed);
  } catch (...) {
    relaxed = false;
    for (QorNumArray* a : {&lower, &upper, &vlower, &vupper})
      if (a->getImpl()) a->end();
    rows.end();
    vars.end();
    throw;
  }
  for (QorNumArray* a : {&lower, &upper, &vlower, &vupper})
    if (a->getImpl()) a->end();
  rows.end();
  vars.end();
  if (relaxed) nextCurrent();
}

bool QorKalVoraxFeasOptIteratorI::hasRelaxed() {
  if (!calculated) calculate();
  return relaxed && hasCurrent();
}

bool QorKalVoraxFeasOptIteratorI::firstRelaxed() {
  kindSize = 0;
  kind = -1;
  if (!hasRelaxed()) return false;
  position = -1;
  return nextCurrent();
}

void QorKalVoraxFeasOptIteratorI::nextRelaxed() {
  if (!hasRelaxed()) throw QorKalAssertFailed(__FILE__, __LINE__);
  nextCurrent();
}

bool QorKalVoraxFeasOptIteratorI::nextCurrent() {
  for (;;) {
    ++position;
    while (position >= kindSize) {
      position = 0;
      if (kind == Others || kind == Done) {
        kind = Done;
        kindSize = 0;
        return false;
      }
      ++kind;
      kindSize = (long)ofKind(kind).items.size();
    }
    if (isCurrentRelaxed()) return true;
  }
}

bool QorKalVoraxFeasOptIteratorI::isCurrentRelaxed() const {
  const double tol = 1e-6;
  if (kind == Others) return std::fabs(currentInfeas()) > tol;
  double rlb = currentRelaxedLB(), rub = currentRelaxedUB(), lb = currentLB(), ub = currentUB();
  if (kind == Variables) {
    auto* v = static_cast<const QorNumVarI*>(currentRelaxed());
    if (v->getType() == QORINT) {
      if (lb == -9007199254740991.0) lb = -1e20;
      if (ub == 9007199254740991.0) ub = 1e20;
    }
  }
  return lb - tol > rlb || ub + tol < rub;
}

QorExtractableI* QorKalVoraxFeasOptIteratorI::currentRelaxed() const {
  if (!hasCurrent()) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (kind < 0) return nullptr;
  return ofKind(kind).items[position];
}

const char* QorKalVoraxFeasOptIteratorI::currentName() const {
  const QorExtractableI* o = currentRelaxed();
  return o ? o->getName() : nullptr;
}

long QorKalVoraxFeasOptIteratorI::isCurrentRanged() const {
  if (!hasCurrent()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return kind < 0 ? -1 : kind == Others ? 0 : 1;
}

double QorKalVoraxFeasOptIteratorI::currentInfeas() const {
  if (!hasCurrent()) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (kind != Others) return -1;
  return vorax()->getInfeasibility(static_cast<const QorConstraintI*>(currentRelaxed()));
}

// The bounds a forall range's row has in the solver, the library's infinity as infinity.
static double rowBound(QorVoraxI* solver, const QorExtractableI* o, bool lower) {
  double lb, ub;
  solver->getRowBounds(solver->getConIndexOrException(o), lb, ub);
  if (lower) return lb <= -1e20 ? -HUGE_VAL : lb;
  return ub >= 1e20 ? HUGE_VAL : ub;
}

double QorKalVoraxFeasOptIteratorI::currentLB() const {
  if (!hasCurrent()) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorExtractableI* o = currentRelaxed();
  switch (kind) {
    case Ranges: return static_cast<const QorRangeI*>(o)->getLB();
    case ForAllRanges: return rowBound(vorax(), o, true);
    case Variables: return static_cast<const QorNumVarI*>(o)->getLB();
    case Others: return -HUGE_VAL;
    default: return -1;
  }
}

double QorKalVoraxFeasOptIteratorI::currentUB() const {
  if (!hasCurrent()) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorExtractableI* o = currentRelaxed();
  switch (kind) {
    case Ranges: return static_cast<const QorRangeI*>(o)->getUB();
    case ForAllRanges: return rowBound(vorax(), o, false);
    case Variables: return static_cast<const QorNumVarI*>(o)->getUB();
    case Others: return HUGE_VAL;
    default: return -1;
  }
}

double QorKalVoraxFeasOptIteratorI::currentRelaxedLB() const {
  if (kind < 0) return currentLB();
  if (kind == Others) return -1;
  const QorExtractableI* o = currentRelaxed();
  double value = kind == Variables ? vorax()->getValue(static_cast<const QorNumVarI*>(o)) : vorax()->getAX(o);
  return std::min(value, currentLB());
}

double QorKalVoraxFeasOptIteratorI::currentRelaxedUB() const {
  if (kind < 0) return currentUB();
  if (kind == Others) return -1;
  const QorExtractableI* o = currentRelaxed();
  double value = kind == Variables ? vorax()->getValue(static_cast<const QorNumVarI*>(o)) : vorax()->getAX(o);
  return std::max(value, currentUB());
}

QorConstraintI* QorKalVoraxFeasOptIteratorI::currentRelaxedConstraint() const {
  QorExtractableI* o = currentRelaxed();
  return isConstraint(o) ? static_cast<QorConstraintI*>(o) : nullptr;
}

// ---- Of the model instance ----

QorKalConflictIteratorI* QorKalModelI::getConflictIterator() const {
  if (!_conflictIterator) {
    if (!hasVorax())
      throw QorWrongUsage("Conflicts are possible only with VORAX in this build");
    QorKalModelI* self = const_cast<QorKalModelI*>(this);
    _conflictIterator = new (getEnv()) QorKalVoraxConflictIteratorI(getEnv(), self);
  }
  return _conflictIterator;
}

long QorKalModelI::printConflict(std::ostream& out) const {
  if (!_model || !_generated || !_loaded) throw QorKalExceptionImpl(QorKalMessages::MODEL_NEED_GENERATE);
  return getConflictIterator()->printConflict(out);
}

QorKalRelaxationIteratorI* QorKalModelI::getRelaxationIterator() const {
  if (!_relaxationIterator && hasVorax())
    _relaxationIterator = new (getEnv()) QorKalVoraxFeasOptIteratorI(getEnv(), const_cast<QorKalModelI*>(this));
  return _relaxationIterator;
}

long QorKalModelI::printRelaxation(std::ostream& out) const {
  if (!_model || !_generated || !_loaded) throw QorKalExceptionImpl(QorKalMessages::MODEL_NEED_GENERATE);
  QorKalRelaxationIteratorI* it = getRelaxationIterator();
  if (!it) throw QorWrongUsage("Relaxations are possible only with VORAX not with ZTR");
  long n = it->printRelaxation(out);
  it->recalculate();
  return n;
}

const QorKalLocationI* QorKalModelI::findLocation(const QorExtractableI* o) const {
  if (!o) return nullptr;
  if (QorKalKorvelFactory::HasLocation(o)) return &QorKalKorvelFactory::GetLocation(o);
  if (o->isType(QorForAllRangeI::GetTypeInfo())) {
    const QorForAllI* forall = static_cast<const QorForAllRangeI*>(o)->getForAll();
    return forall && QorKalKorvelFactory::HasLocation(forall) ? &QorKalKorvelFactory::GetLocation(forall) : nullptr;
  }
  const char* name = o->isType(QorNumVarI::GetTypeInfo()) ? o->getName() : nullptr;
  if (!name) return nullptr;
  QorKalModelI* self = const_cast<QorKalModelI*>(this);
  for (const std::string& candidate : {std::string(name), QorKalMapHelper::GetMapNameFromItemName(name)})
    if (!candidate.empty() && self->hasElement(candidate.c_str()))
      return &self->getElementWithoutLoad(candidate.c_str())->getLocation();
  return nullptr;
}

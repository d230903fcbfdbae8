#include "engine/core/manager/goals.h"

#include <ostream>

#include "engine/core/manager/demons.h"
#include "engine/core/manager/manager.h"

const long theZTRRestoreLabel = 0;
const long theZTRSilentOrLabel = 0;
const long theZTRFastRestoreLabel = 0;
const long theZTROrderedOrLabel = 0;

void QacZTRGoalI::display(std::ostream& out) const { displayWithDefault(out, "QacGoalI"); }

void QacZTRGoalI::displayWithDefault(std::ostream& out, const char* text) const {
  const char* name = getName();
  out << (name ? name : text);
}

void QacZTRGoalI::setName(const char* name) { QacZTRExtensionHolder::setName(_manager, _extension, name); }
void QacZTRGoalI::setObject(void* object) { QacZTRExtensionHolder::setObject(_manager, _extension, object); }
void QacZTRGoalI::fail(const void* label) { _manager->fail(label); }

QacIDemonI* QacZTRGoalI::toDemon() { return new (_manager) QacDemonFromGoalI(this); }

QacZTRGoalI* QacAndI::execute() {
  QacZTRAndStack* andStack = _manager->_andStack;
  if (_second) andStack->pushGoal(_second);
  andStack->pushGoal(_first);
  return nullptr;
}

void QacAndI::display(std::ostream& out) const {
  out << "(";
  _first->display(out);
  out << " && ";
  _second->display(out);
  out << ") ";
}

QacZTRGoalI* QacZTROrI::execute() {
  _manager->executeOr(_first, _second, _label);
  return nullptr;
}

void QacZTROrI::display(std::ostream& out) const {
  out << "(";
  _first->display(out);
  out << " || ";
  _second->display(out);
  out << ") ";
}

QacZTRGoalI* QacGoalFailAuxI::execute() {
  if (this == _manager->_failGoal) _manager->silentFail(_label);
  _manager->fail(_label);
}

QacZTRGoalI* QacZTRReversibleI::execute() {
  _action->execute();
  _manager->failReversible();
}

// ---------------------------------------------------------------------------
// Builders

QacZTRGoalI* QacAnd(QacZTRGoalI* a, QacZTRGoalI* b) {
  if (!a) return b;
  QacZTRManagerI* m = a->getManager();
  return new (m) QacAndI(m, a, b);
}
QacZTRGoalI* QacAnd(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c) { return QacAnd(a, QacAnd(b, c)); }
QacZTRGoalI* QacAnd(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, QacZTRGoalI* d) {
  return QacAnd(a, QacAnd(b, c, d));
}
QacZTRGoalI* QacAnd(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, QacZTRGoalI* d, QacZTRGoalI* e) {
  return QacAnd(a, QacAnd(b, c, d, e));
}

QacZTRGoalI* QacOr(QacZTRGoalI* a, QacZTRGoalI* b, const void* label) {
  if (!a && !b) return nullptr;
  QacZTRManagerI* m = a ? a->getManager() : b->getManager();
  if (!a) a = QacGoalTrueAux(m);
  if (!b) b = QacGoalTrueAux(m);
  return new (m) QacZTROrI(m, a, b, label);
}
QacZTRGoalI* QacOr(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, const void* label) {
  return QacOr(a, QacOr(b, c, label), label);
}
QacZTRGoalI* QacOr(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, QacZTRGoalI* d, const void* label) {
  return QacOr(a, QacOr(b, c, d, label), label);
}
QacZTRGoalI* QacOr(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, QacZTRGoalI* d, QacZTRGoalI* e,
                   const void* label) {
  return QacOr(a, QacOr(b, c, d, e, label), label);
}
QacZTRGoalI* QacSilentOr(QacZTRGoalI* a, QacZTRGoalI* b) { return QacOr(a, b, QacZTRSilentOrLabel()); }
QacZTRGoalI* QacOrderedOr(QacZTRGoalI* a, QacZTRGoalI* b) { return QacOr(a, b, QacZTROrderedOrLabel()); }

QacZTRGoalI* QacGoalTrueAux(QacZTRManagerI* m) { return new (m) QacGoalTrueAuxI(m); }
QacZTRGoalI* QacGoalFailAux(QacZTRManagerI* m, const void* label) { return new (m) QacGoalFailAuxI(m, label); }
QacZTRGoalI* QacGoalSilentFail(QacZTRManagerI* m) { return m->_failGoal; }
QacZTRGoalI* QacOnceAux(QacZTRManagerI* m, QacZTRGoalI* goal) { return new (m) QacOnceAuxI(m, goal); }
QacZTRGoalI* QacOnce(QacZTRGoalI* goal) { return QacOnceAux(goal->getManager(), goal); }
QacZTRGoalI* QacZTRPushGoals(QacZTRManagerI* m) { return new (m) QacZTRPushGoalsI(m); }
QacZTRGoalI* QacZTRReversible(QacZTRManagerI* m, QacZTRGoalI* action) {
  return new (m) QacZTRReversibleI(m, action);
}

#include "engine/core/constraints/logic.h"

#include <ostream>

#include "engine/core/util/usage_error.h"

namespace {

// Known true: the opposite exists already and is known false. The test
// never builds an opposite.
bool KnownTrue(const QacZTRConstraintI* a) {
  const QacZTRConstraintI* opposite = a->getOppositeLink();
  return opposite && opposite->isFalse();
}

QacZTRConstraintI* OppositeOrReport(QacZTRConstraintI* a) {
  QacZTRConstraintI* opposite = a->getOpposite();
  if (!opposite) a->getManager()->getErrorReporter()->error(40, "constraint without opposite", " ");
  return opposite;
}

QacZTRConstraintI* T(QacZTRConstraintI* a) { return a->getManager()->getTrueConstraint(); }
QacZTRConstraintI* F(QacZTRConstraintI* a) { return T(a)->getOpposite(); }

void DisplayPair(std::ostream& out, const QacBinaryConstraintI* c, const char* op) {
  out << " (";
  c->_first->display(out);
  out << op;
  c->_second->display(out);
  out << ")";
}

}  // namespace

QacZTRConstraintI* QacZTRTrueConstraintI::makeOpposite() { return new (_manager) QacZTRFalseConstraintI(_manager); }
void QacZTRTrueConstraintI::display(std::ostream& out) const { out << "TrueConstraint"; }
QacZTRConstraintI* QacZTRFalseConstraintI::makeOpposite() { return new (_manager) QacZTRTrueConstraintI(_manager); }
void QacZTRFalseConstraintI::display(std::ostream& out) const { out << "FalseConstraint"; }

QacZTRConstraintI* QacTrueConstraint(QacZTRManagerI* manager) {
  return new (manager->getHeap()) QacZTRTrueConstraintI(manager);
}

QacZTRConstraintI* QacZTRManagerI::getTrueConstraint() {
  if (!_trueConstraint) {
    // Made during a search, the pair is forgotten on backtrack.
    saveValue(&_trueConstraint);
    _trueConstraint = QacTrueConstraint(this);
    _trueConstraint->getOpposite();
  }
  return _trueConstraint;
}

// --- and / or ---

void QacBoolAndExpI::post() {
  add(_first);
  add(_second);
}

void QacBoolAndExpI::metaPostDemon(QacZTRDemonI* demon) {
  _first->whenFalse(demon);
  _second->whenFalse(demon);
}

QacZTRConstraintI* QacBoolAndExpI::makeOpposite() {
  QacZTRConstraintI* a = _first->getOpposite();
  QacZTRConstraintI* b = _second->getOpposite();
  if (!a || !b) return nullptr;
  return new (_manager) QacBoolOrExpI(a, b);
}

void QacBoolAndExpI::display(std::ostream& out) const {
  if (const char* name = getName())
    out << name;
  else
    DisplayPair(out, this, " && ");
}

void QacBoolOrExpI::propagate() {
  if (_first->isFalse()) {
    _manager->inhibit(this);
    _second->setTrue();
  }
  if (_second->isFalse()) {
    _manager->inhibit(this);
    _first->setTrue();
  }
}

void QacBoolOrExpI::metaPostDemon(QacZTRDemonI* demon) {
  _first->whenFalse(demon);
  _second->whenFalse(demon);
}

QacZTRConstraintI* QacBoolOrExpI::makeOpposite() {
  QacZTRConstraintI* a = _first->getOpposite();
  QacZTRConstraintI* b = _second->getOpposite();
  if (!a || !b) return nullptr;
  return new (_manager) QacBoolAndExpI(a, b);
}

void QacBoolOrExpI::display(std::ostream& out) const {
  if (const char* name = getName())
    out << name;
  else
    DisplayPair(out, this, " || ");
}

// --- operators ---

QacZTRConstraintI* QacNot(QacZTRConstraintI* a) { return OppositeOrReport(a); }

QacZTRConstraintI* QacOr(QacZTRConstraintI* a, QacZTRConstraintI* b) {
  if (a == b) return b;
  if (a->getOppositeLink() && a->getOppositeLink() == b) return T(a);
  if (a->isFalse()) return b;
  if (b->isFalse()) return a;
  if (KnownTrue(a) || KnownTrue(b)) return T(a);
  return new (a->getManager()) QacBoolOrExpI(a, b);
}

QacZTRConstraintI* QacAnd(QacZTRConstraintI* a, QacZTRConstraintI* b) {
  if (a == b) return b;
  if (a->getOppositeLink() && a->getOppositeLink() == b) return F(a);
  if (a->isFalse() || b->isFalse()) return F(a);
  if (KnownTrue(a)) return b;
  if (KnownTrue(b)) return a;
  return new (a->getManager()) QacBoolAndExpI(a, b);
}

QacZTRConstraintI* QacEquiv(QacZTRConstraintI* a, QacZTRConstraintI* b) {
  if (a == b) return T(a);
  if (a->getOppositeLink() && a->getOppositeLink() == b) return F(a);
  if (a->isFalse()) return OppositeOrReport(b);
  if (b->isFalse()) return OppositeOrReport(a);
  if (KnownTrue(a)) return b;
  if (KnownTrue(b)) return a;
  return QacAnd(QacOr(OppositeOrReport(a), b), QacOr(a, OppositeOrReport(b)));
}

QacZTRConstraintI* QacXor(QacZTRConstraintI* a, QacZTRConstraintI* b) {
  if (a == b) return F(a);
  if (a->getOppositeLink() && a->getOppositeLink() == b) return T(a);
  if (a->isFalse()) return b;
  if (b->isFalse()) return a;
  if (KnownTrue(a)) return OppositeOrReport(b);
  if (KnownTrue(b)) return OppositeOrReport(a);
  return QacAnd(QacOr(OppositeOrReport(a), OppositeOrReport(b)), QacOr(a, b));
}

QacZTRConstraintI* QacImply(QacZTRConstraintI* a, QacZTRConstraintI* b) {
  if (a == b || a->isFalse()) return T(a);
  return QacOr(OppositeOrReport(a), b);
}

namespace {
QacZTRConstraintI* Checked(QacZTRConstraint c, const char* where) {
  if (!c.getImpl()) QacZTRReportError(39, "empty handle", where);
  return c.getImpl();
}
}  // namespace

QacZTRConstraint operator!(QacZTRConstraint a) { return QacNot(Checked(a, "operator!")); }
QacZTRConstraint operator&&(QacZTRConstraint a, QacZTRConstraint b) {
  return QacAnd(Checked(a, "operator&&"), Checked(b, "operator&&"));
}
QacZTRConstraint operator||(QacZTRConstraint a, QacZTRConstraint b) {
  return QacOr(Checked(a, "operator||"), Checked(b, "operator||"));
}
QacZTRConstraint operator==(QacZTRConstraint a, QacZTRConstraint b) {
  return QacEquiv(Checked(a, "operator=="), Checked(b, "operator=="));
}
QacZTRConstraint operator!=(QacZTRConstraint a, QacZTRConstraint b) {
  return QacXor(Checked(a, "operator!="), Checked(b, "operator!="));
}
QacZTRConstraint operator<=(QacZTRConstraint a, QacZTRConstraint b) {
  return QacImply(Checked(a, "operator<="), Checked(b, "operator<="));
}

void QacIfThen(QacZTRConstraint a, QacZTRConstraint b) {
  QacZTRConstraintI* ct = QacImply(Checked(a, "QacIfThen"), Checked(b, "QacIfThen"));
  a.getImpl()->getManager()->add(ct, nullptr);
}

// --- goals ---

QacZTRGoalI* QacAddConstraintInternalI::execute() {
  _constraint->fillLastBranch();
  _manager->add(_constraint, nullptr);
  return nullptr;
}

void QacAddConstraintInternalI::display(std::ostream& out) const { displayWithDefault(out, "QacAddConstraintInternal"); }

QacZTRGoalI* QacAddConstraintSilentAuxI::execute() {
  _manager->add(_constraint, nullptr);
  return nullptr;
}

void QacAddConstraintSilentAuxI::display(std::ostream& out) const {
  displayWithDefault(out, "QacAddConstraintSilentAux");
}

QacZTRGoalI* QacAddConstraintInternal(QacZTRManagerI* manager, QacZTRConstraint ct) {
  return new (manager->getHeap()) QacAddConstraintInternalI(manager, ct.getImpl());
}

QacZTRGoalI* QacAddConstraintSilentAux(QacZTRManagerI* manager, QacZTRConstraint ct) {
  return new (manager->getHeap()) QacAddConstraintSilentAuxI(manager, ct.getImpl());
}

QacZTRGoal QacAddConstraintSilent(QacZTRConstraint ct) {
  QacZTRConstraintI* c = Checked(ct, "QacAddConstraintSilent");
  return QacAddConstraintSilentAux(c->getManager(), ct);
}

QacZTRGoal QacZTRGoalOf(QacZTRConstraint ct) {
  QacZTRConstraintI* c = Checked(ct, "QacGoal::QacGoal(QacConstraint)");
  return QacAddConstraintInternal(c->getManager(), ct);
}

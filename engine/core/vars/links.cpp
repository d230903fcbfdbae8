#include "engine/core/vars/links.h"

#include <new>
#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/vars/small_var.h"

namespace {
// Slots of the manager's deferred-posting collectors.
constexpr int PostCastVars = 0;
constexpr int Links = 1;

template <class C>
C* collector(QacZTRManagerI* m, int slot) {
  if (!m->_deferredCollectors[slot]) {
    C* c = new (m) C(m);
    m->saveValue(&m->_deferredCollectors[slot]);
    m->_deferredCollectors[slot] = c;
    m->add(c, nullptr);
  }
  return static_cast<C*>(m->_deferredCollectors[slot]);
}
}  // namespace

// ---------------------------------------------------------------------------
// Expressions and their variables

void QacZTRTouchExpressionIntVarI::display(std::ostream& out) const { out << "QacZTRTouchExpressionIntVar"; }
void QacZTRTouchExpressionDomainIntVarI::display(std::ostream& out) const {
  out << "QacZTRTouchExpressionDomainIntVar";
}
void QacZTRTouchExpressionBinaryVarI::display(std::ostream& out) const { out << "QacZTRTouchExpressionBinaryVar"; }

QacIDemonI* QacZTRTouchExpressionIntVar(QacZTRManagerI* m, QacZTRIntVarI* x, QacZTRIntExpI* e) {
  return new (m) QacZTRTouchExpressionIntVarI(m, x, e);
}
QacIDemonI* QacZTRTouchExpressionDomainIntVar(QacZTRManagerI* m, QacDomainIntVarI* x, QacZTRIntExpI* e) {
  return new (m) QacZTRTouchExpressionDomainIntVarI(m, x, e);
}
QacIDemonI* QacZTRTouchExpressionBinaryVar(QacZTRManagerI* m, QacBinaryVarI* x, QacZTRIntExpI* e) {
  return new (m) QacZTRTouchExpressionBinaryVarI(m, x, e);
}
QacIDemonI* QacBuildAwakenVarDemonI(QacZTRManagerI* m, QacZTRIntExpI* e, QacZTRIntVarI* x) {
  return new (m) QacAwakenVarDemonI(e, x);
}
QacIDemonI* QacBuildAwakenDomainVarDemonI(QacZTRManagerI* m, QacZTRIntExpI* e, QacDomainIntVarI* x) {
  return new (m) QacAwakenDomainVarDemonI(e, x);
}
QacIDemonI* QacBuildAwakenBinaryVarDemonI(QacZTRManagerI* m, QacZTRIntExpI* e, QacBinaryVarI* x) {
  return new (m) QacAwakenBinaryVarDemonI(e, x);
}

void QacPostVarLink(QacZTRManagerI* m, QacZTRIntVarI* x, QacZTRIntExpI* e) {
  const long kind = x->getClassId();
  if (kind == QacDomainIntVarI::GetClassId()) {
    auto* d = static_cast<QacDomainIntVarI*>(x);
    d->whenRange(QacZTRTouchExpressionDomainIntVar(m, d, e));
    e->markDependency(QacBuildAwakenDomainVarDemonI(m, e, d));
  } else if (kind == QacBinaryVarI::GetClassId()) {
    auto* b = static_cast<QacBinaryVarI*>(x);
    if (!b->isBound()) b->whenRange(QacZTRTouchExpressionBinaryVar(m, b, e));
    e->markDependency(QacBuildAwakenBinaryVarDemonI(m, e, b));
  } else {
    x->whenRange(QacZTRTouchExpressionIntVar(m, x, e));
    e->markDependency(QacBuildAwakenVarDemonI(m, e, x));
  }
}

void QacPropagateVarLink(QacZTRIntVarI* x, QacZTRIntExpI* e) {
  e->setRange(x->getMin(), x->getMax());
  x->setRange(e->getMin(), e->getMax());
}

void QacIntVarsConstraintI::post() {
  for (long i = 0; i < getCount(); ++i)
    QacPostVarLink(_manager, static_cast<QacZTRIntVarI*>(_firsts[i]), static_cast<QacZTRIntExpI*>(_seconds[i]));
}

void QacIntVarsConstraintI::propagate() {
  for (long i = 0; i < getCount(); ++i)
    QacPropagateVarLink(static_cast<QacZTRIntVarI*>(_firsts[i]), static_cast<QacZTRIntExpI*>(_seconds[i]));
}

void QacZTRManagerI::checkPostCastVars() { collector<QacIntVarsConstraintI>(this, PostCastVars); }

void QacZTRManagerI::addPostCastVars(QacZTRIntVarI* x, QacZTRIntExpI* e) {
  collector<QacIntVarsConstraintI>(this, PostCastVars)->record(x, e);
}

void QacLinkRealIntExpVariable(QacZTRIntExpI* e, QacZTRIntVarI* x) {
  if (x->getMin() == x->getMax()) return;
  QacZTRManagerI* m = e->getManager();
  if (m->isInEditMode()) return m->addPostCastVars(x, e);
  const long kind = x->getClassId();
  QacZTRConstraintI* link;
  if (kind == QacDomainIntVarI::GetClassId())
    link = new (m) QacDomainIntVarIConstraintI(m, static_cast<QacDomainIntVarI*>(x), e);
  else if (kind == QacBinaryVarI::GetClassId())
    link = new (m) QacBinaryVarIConstraintI(m, static_cast<QacBinaryVarI*>(x), e);
  else
    link = new (m) QacIntVarIConstraintI(m, x, e);
  m->add(link, nullptr);
}

// ---------------------------------------------------------------------------
// Constraints and 0-1 variables

void QacFromVarToCtI::propagate() {
  if (_b->getMin() != 0) _ct->setTrue();
  else _ct->setFalse();
}

void QacFromVarToCtI::display(std::ostream& out) const { out << "QacFromVarToCt"; }

void QacFromCtToVarI::propagate() {
  if (_ct->isViolated()) {
    _b->setValue(0);
  } else {
    QacZTRConstraintI* opposite = _ct->getOpposite();
    if (!opposite || !opposite->isViolated()) return;
    _b->setValue(1);
  }
  _manager->inhibit(this);
}

void QacFromCtToVarI::display(std::ostream& out) const { out << "QacFromCtToVar"; }

QacIDemonI* QacFromVarToCt(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRIntVarI* b) {
  return new (m) QacFromVarToCtI(m, ct, b);
}

QacIDemonI* QacFromCtToVar(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRIntVarI* b) {
  return new (m) QacFromCtToVarI(m, ct, b);
}

namespace {
// A fixed b decides the constraint.
void decideFromVar(QacZTRIntVarI* b, QacZTRConstraintI* ct) {
  if (b->getMax() == 0) ct->setFalse();
  else if (b->getMin() == 1) ct->setTrue();
}

// An undecided b hears of the constraint's decision and decides it.
void attachLinkDemons(QacZTRManagerI* m, QacZTRIntVarI* b, QacZTRConstraintI* ct) {
  if (b->isBound()) return;
  b->whenValue(QacFromVarToCt(m, ct, b));
  QacIDemonI* fromCt = QacFromCtToVar(m, ct, b);
  ct->whenTrue(fromCt);
  ct->whenFalse(fromCt);
}

// A constraint already decided fixes b.
void decideFromConstraint(QacZTRIntVarI* b, QacZTRConstraintI* ct) {
  if (ct->isViolated()) b->setValue(0);
  else if (ct->getOppositeLink() && ct->getOppositeLink()->isViolated()) b->setValue(1);
}
}  // namespace

void QacLinkConstraintsBoolVarI::post() {
  for (long i = 0; i < getCount(); ++i)
    attachLinkDemons(_manager, static_cast<QacZTRIntVarI*>(_firsts[i]), static_cast<QacZTRConstraintI*>(_seconds[i]));
}

void QacLinkConstraintsBoolVarI::propagate() {
  for (long i = 0; i < getCount(); ++i) {
    auto* b = static_cast<QacZTRIntVarI*>(_firsts[i]);
    auto* ct = static_cast<QacZTRConstraintI*>(_seconds[i]);
    decideFromVar(b, ct);
    decideFromConstraint(b, ct);
  }
}

void QacZTRManagerI::checkLinkConstraint() { collector<QacLinkConstraintsBoolVarI>(this, Links); }

void QacZTRManagerI::addLinkConstraint(QacZTRIntVarI* b, QacZTRConstraintI* ct) {
  if (isInEditMode()) return collector<QacLinkConstraintsBoolVarI>(this, Links)->record(b, ct);
  decideFromVar(b, ct);
  attachLinkDemons(this, b, ct);
  decideFromConstraint(b, ct);
}

void QacZTRConstraintI::linkBoolIntExp(QacZTRIntVarI* var) {
  var->setName(getName());
  _manager->addLinkConstraint(var, this);
}

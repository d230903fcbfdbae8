// The node bases, x + y, x - y, -x, and the constant offsets x + c, c - x
// with the constraint that ties an offset given a domain to its operand.
#include <ostream>

#include "engine/core/base/rtti.h"
#include "engine/core/constraints/ct_demon.h"
#include "engine/core/engine/engine.h"
#include "engine/core/farith/float_nodes.h"
#include "engine/core/farith/float_offsets.h"
#include "engine/core/propagation/constraint.h"

namespace {
const long AddId = QacZTRNewClassId();
const long SubId = QacZTRNewClassId();
const long OppId = QacZTRNewClassId();
const long CstAddId = QacZTRNewClassId();
const long CstSubId = QacZTRNewClassId();
}  // namespace

long QacZTRFloatAddI::GetClassId() { return AddId; }
long QacZTRFloatSubI::GetClassId() { return SubId; }
long QacZTRFloatOppI::GetClassId() { return OppId; }
long QacZTRFloatCstAddI::GetClassId() { return CstAddId; }
long QacZTRCstFloatSubI::GetClassId() { return CstSubId; }

// ---------------------------------------------------------------- bases

QacZTRFloatUnaryExpI::QacZTRFloatUnaryExpI(double c, QacZTRFloatExpI* x)
    : QacZTRFloatExpI(x->_manager), _constant(c), _operand(x) {
  x->isUsed(this);
}

void QacZTRFloatUnaryExpI::whenValueInternal(QacIDemonI* demon) { _operand->whenValue(demon); }
void QacZTRFloatUnaryExpI::whenRangeInternal(QacIDemonI* demon) { _operand->whenRange(demon); }

QacZTRFloatBinaryExpI::QacZTRFloatBinaryExpI(QacZTRFloatExpI* x, QacZTRFloatExpI* y)
    : QacZTRFloatExpI(x->_manager), _x(x), _y(y) {
  x->isUsed(this);
  y->isUsed(this);
}

void QacZTRFloatBinaryExpI::whenRangeInternal(QacIDemonI* demon) {
  _x->whenRange(demon);
  _y->whenRange(demon);
}

QacZTRFloatExpI* QacGetTmpFloatExp(QacZTRManagerI* m) {
  if (m->_tmpFloatExp) return m->_tmpFloatExp;
  m->saveValue(&m->_tmpFloatExp);
  m->_tmpFloatExp = new (m) QacZTRFloatConstI(m, 0.0, nullptr);
  return m->_tmpFloatExp;
}

// ---------------------------------------------------------------- x + y, x - y, -x

void QacZTRFloatAddI::computeRange() {
  const double a = _x->getMin(), c = _y->getMin();
  const double b = _x->getMax(), d = _y->getMax();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  _min = QacZTRAddDown(a, c);
  _max = QacZTRAddUp(b, d);
  QacZTRSetRoundMode(saved);
}

void QacZTRFloatAddI::setRangeInternal(double lo, double hi) {
  const double a = _x->getMin(), b = _x->getMax();
  const double c = _y->getMin(), d = _y->getMax();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double xl = QacZTRSubDown(lo, d), xu = QacZTRSubUp(hi, c);
  const double yl = QacZTRSubDown(lo, b), yu = QacZTRSubUp(hi, a);
  QacZTRSetRoundMode(saved);
  _x->setRange(xl, xu);
  _y->setRange(yl, yu);
}

void QacZTRFloatAddI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  out << "(";
  _x->display(out);
  out << " + ";
  _y->display(out);
  out << ")";
}

QacZTRFloatExpI* QacZTRFloatAddI::getDerivativeI(QacZTRFloatExpI* v) {
  QacZTRFloatExpI* dx = _x->getDerivative(v);
  QacZTRFloatExpI* dy = _y->getDerivative(v);
  if (!dx) return dy;
  if (!dy) return dx;
  return new (_manager) QacZTRFloatAddI(dx, dy);
}

void QacZTRFloatSubI::computeRange() {
  const double a = _x->getMin(), b = _x->getMax();
  const double c = _y->getMin(), d = _y->getMax();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  _min = QacZTRSubDown(a, d);
  _max = QacZTRSubUp(b, c);
  QacZTRSetRoundMode(saved);
}

void QacZTRFloatSubI::setRangeInternal(double lo, double hi) {
  const double a = _x->getMin(), b = _x->getMax();
  const double c = _y->getMin(), d = _y->getMax();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double xl = QacZTRAddDown(lo, c), xu = QacZTRAddUp(hi, d);
  const double yl = QacZTRSubDown(a, hi), yu = QacZTRSubUp(b, lo);
  QacZTRSetRoundMode(saved);
  _x->setRange(xl, xu);
  _y->setRange(yl, yu);
}

void QacZTRFloatSubI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  out << "(";
  _x->display(out);
  out << " - ";
  _y->display(out);
  out << ")";
}

QacZTRFloatExpI* QacZTRFloatSubI::getDerivativeI(QacZTRFloatExpI* v) {
  QacZTRFloatExpI* dx = _x->getDerivative(v);
  QacZTRFloatExpI* dy = _y->getDerivative(v);
  if (dx && dy) return new (_manager) QacZTRFloatSubI(dx, dy);
  if (dx) return dx;
  if (dy) return new (_manager) QacZTRFloatOppI(dy);
  return nullptr;
}

void QacZTRFloatOppI::computeRange() {
  const double a = _operand->getMin(), b = _operand->getMax();
  _min = -b;
  _max = -a;
}

void QacZTRFloatOppI::setRangeInternal(double lo, double hi) { _operand->setRange(-hi, -lo); }

void QacZTRFloatOppI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  out << "(" << " - ";
  _operand->display(out);
  out << ")";
}

// ---------------------------------------------------------------- x + c, c - x

namespace {
// Both directions of an offset, shared by computeRange, setRangeInternal
// and the demons. Forward: the node's range from x; backward: x's from
// [lo, hi].
struct CstAddRule {
  static void forward(double c, double a, double b, double& l, double& u) {
    l = QacZTRAddDown(a, c);
    u = QacZTRAddUp(b, c);
  }
  static void backward(double c, double lo, double hi, double& l, double& u) {
    l = QacZTRSubDown(lo, c);
    u = QacZTRSubUp(hi, c);
  }
};
struct CstSubRule {
  static void forward(double c, double a, double b, double& l, double& u) {
    l = QacZTRSubDown(c, b);
    u = QacZTRSubUp(c, a);
  }
  static void backward(double c, double lo, double hi, double& l, double& u) {
    l = QacZTRSubDown(c, hi);
    u = QacZTRSubUp(c, lo);
  }
};

template <class Rule>
void offsetCompute(QacZTRFloatUnaryExpI* y) {
  const double a = y->_operand->getMin(), b = y->_operand->getMax();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  Rule::forward(y->_constant, a, b, y->_min, y->_max);
  QacZTRSetRoundMode(saved);
}

template <class Rule>
void offsetForward(QacZTRFloatUnaryExpI* y) {
  const double a = y->_operand->getMin(), b = y->_operand->getMax();
  double l, u;
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  Rule::forward(y->_constant, a, b, l, u);
  QacZTRSetRoundMode(saved);
  y->setRange(l, u);
}

template <class Rule>
void offsetBackward(QacZTRFloatUnaryExpI* y, double lo, double hi) {
  double l, u;
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  Rule::backward(y->_constant, lo, hi, l, u);
  QacZTRSetRoundMode(saved);
  y->_operand->setRange(l, u);
}

template <class Node>
void offsetCreateEventHandler(Node* y) {
  if (y->hasEventHandler()) return;
  y->newDomain();
  QacZTRManagerI* m = y->_operand->_manager;
  auto* ct = new (m) QacFloatOffsetCtI<Node>(m, y);
  y->_manager->add(ct, nullptr);
}
}  // namespace

void QacZTRFloatCstAddI::computeRange() { offsetCompute<CstAddRule>(this); }
void QacZTRFloatCstAddI::setRangeInternal(double lo, double hi) { offsetBackward<CstAddRule>(this, lo, hi); }
void QacZTRFloatCstAddI::expDemon() { offsetBackward<CstAddRule>(this, _min, _max); }
void QacZTRFloatCstAddI::varDemon() { offsetForward<CstAddRule>(this); }
void QacZTRFloatCstAddI::createEventHandler() { offsetCreateEventHandler(this); }
QacZTRFloatExpI* QacZTRFloatCstAddI::getDerivativeI(QacZTRFloatExpI* v) { return _operand->getDerivative(v); }

void QacZTRFloatCstAddI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  out << "(" << _constant << " + ";
  _operand->display(out);
  out << ")";
}

void QacZTRCstFloatSubI::computeRange() { offsetCompute<CstSubRule>(this); }
void QacZTRCstFloatSubI::setRangeInternal(double lo, double hi) { offsetBackward<CstSubRule>(this, lo, hi); }
void QacZTRCstFloatSubI::expDemon() { offsetBackward<CstSubRule>(this, _min, _max); }
void QacZTRCstFloatSubI::varDemon() { offsetForward<CstSubRule>(this); }
void QacZTRCstFloatSubI::createEventHandler() { offsetCreateEventHandler(this); }

void QacZTRCstFloatSubI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  out << "(" << _constant << " - ";
  _operand->display(out);
  out << ")";
}

template <class Node>
void QacFloatOffsetCtI<Node>::post() {
  QacZTRManagerI* m = getManager();
  _node->whenRange(QacNewDemon<QacFloatOffsetDemonI<Node, &Node::expDemon>>(m, this, _node));
  _operand->whenRange(QacNewDemon<QacFloatOffsetDemonI<Node, &Node::varDemon>>(m, this, _node));
}

template <class Node>
void QacFloatOffsetCtI<Node>::propagate() {
  _node->expDemon();
  _node->varDemon();
}

template class QacFloatOffsetCtI<QacZTRFloatCstAddI>;
template class QacFloatOffsetCtI<QacZTRCstFloatSubI>;

template <class Node, void (Node::*Step)()>
void QacFloatOffsetDemonI<Node, Step>::display(std::ostream& out) const {
  out << QacFloatOffsetDemonName<Node, Step>(_constraint != nullptr);
}

template class QacFloatOffsetDemonI<QacZTRFloatCstAddI, &QacZTRFloatCstAddI::expDemon>;
template class QacFloatOffsetDemonI<QacZTRFloatCstAddI, &QacZTRFloatCstAddI::varDemon>;
template class QacFloatOffsetDemonI<QacZTRCstFloatSubI, &QacZTRCstFloatSubI::expDemon>;
template class QacFloatOffsetDemonI<QacZTRCstFloatSubI, &QacZTRCstFloatSubI::varDemon>;

// ---------------------------------------------------------------- builders

QacZTRFloatExpI* QacAdd(QacZTRFloatExpI* x, QacZTRFloatExpI* y) { return new (x->_manager) QacZTRFloatAddI(x, y); }
QacZTRFloatExpI* QacSub(QacZTRFloatExpI* x, QacZTRFloatExpI* y) { return new (x->_manager) QacZTRFloatSubI(x, y); }
QacZTRFloatExpI* QacSub(QacZTRFloatExpI* x) { return new (x->_manager) QacZTRFloatOppI(x); }

QacZTRFloatExpI* QacAdd(QacZTRFloatExpI* x, double c) {
  QacZTRManagerI* m = x->_manager;
  if (QacFloatIsInfinite(c)) return new (m) QacZTRFloatAddI(new (m) QacZTRFloatConstI(m, c, nullptr), x);
  return new (m) QacZTRFloatCstAddI(x, c);
}

QacZTRFloatExpI* QacSub(double c, QacZTRFloatExpI* x) {
  QacZTRManagerI* m = x->_manager;
  if (QacFloatIsInfinite(c)) return new (m) QacZTRFloatSubI(new (m) QacZTRFloatConstI(m, c, nullptr), x);
  return new (m) QacZTRCstFloatSubI(c, x);
}

QacZTRDemonI* QacZTRFloatCstAddExpDemonI(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRFloatCstAddI* node) {
  return QacNewDemon<QacZTRFloatCstAddExpDemonII>(m, ct, node);
}
QacZTRDemonI* QacZTRFloatCstAddVarDemonI(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRFloatCstAddI* node) {
  return QacNewDemon<QacZTRFloatCstAddVarDemonII>(m, ct, node);
}
QacZTRDemonI* QacZTRCstFloatSubExpDemonI(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRCstFloatSubI* node) {
  return QacNewDemon<QacZTRCstFloatSubExpDemonII>(m, ct, node);
}
QacZTRDemonI* QacZTRCstFloatSubVarDemonI(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRCstFloatSubI* node) {
  return QacNewDemon<QacZTRCstFloatSubVarDemonII>(m, ct, node);
}
QacZTRDemonI* QacZTRFloatCstAddExpI(QacZTRManagerI* m, QacZTRFloatCstAddI* node) {
  return QacNewDemon<QacZTRFloatCstAddExpDemonII>(m, static_cast<QacZTRConstraintI*>(nullptr), node);
}
QacZTRDemonI* QacZTRFloatCstAddVarI(QacZTRManagerI* m, QacZTRFloatCstAddI* node) {
  return QacNewDemon<QacZTRFloatCstAddVarDemonII>(m, static_cast<QacZTRConstraintI*>(nullptr), node);
}
QacZTRDemonI* QacZTRCstFloatSubExpI(QacZTRManagerI* m, QacZTRCstFloatSubI* node) {
  return QacNewDemon<QacZTRCstFloatSubExpDemonII>(m, static_cast<QacZTRConstraintI*>(nullptr), node);
}
QacZTRConstraintI* QacFloatCstAddCt(QacZTRFloatCstAddI* node, QacZTRFloatExpI* x) {
  return new (x->_manager) QacZTRFloatCstAddCtI(x->_manager, node);
}
QacZTRConstraintI* QacCstFloatSubCt(QacZTRCstFloatSubI* node, QacZTRFloatExpI* x) {
  return new (x->_manager) QacZTRCstFloatSubCtI(x->_manager, node);
}

QacCPEngine QacFloatEngineOf(QacZTRManagerI* m) { return QacCPEngine(dynamic_cast<QacCPEngineI*>(m->_master)); }

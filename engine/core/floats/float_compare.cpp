#include "engine/core/floats/float_compare.h"

#include <bit>
#include <cmath>
#include <ostream>

#include "engine/core/memory/stacks.h"

const double QacZTRFloatMin = std::bit_cast<double>(uint64_t{0x0010000000000001});

namespace {

constexpr double Inf = HUGE_VAL;

// Fixed in the strict sense: both bounds equal.
bool fixedTo(const QacZTRFloatExpI* x, double v) { return x->getMin() == v && x->getMax() == v; }

bool fixedAlike(const QacZTRFloatExpI* x, const QacZTRFloatExpI* y) {
  const double v = x->getMin();
  return x->getMax() == v && fixedTo(y, v);
}

// The demons of x != y, woken when their side is fixed.
template <bool OnX>
class NeqFloatDemonI : public QacIDemonI {
public:
  explicit NeqFloatDemonI(QacZTRNeqFloatConstraintI* constraint) : _constraint(constraint) {}
  void propagate() override {
    const QacZTRFloatExpI* self = OnX ? _constraint->_x : _constraint->_y;
    const QacZTRFloatExpI* other = OnX ? _constraint->_y : _constraint->_x;
    if (self->getMin() == self->getMax() && fixedTo(other, self->getMin())) _constraint->fail();
  }
  void display(std::ostream& out) const override {
    out << (OnX ? "QacZTRNeqFloat_xDemon" : "QacZTRNeqFloat_yDemon");
  }

private:
  QacZTRNeqFloatConstraintI* _constraint;
};

}  // namespace

using QacZTRNeqFloat_xDemonI = NeqFloatDemonI<true>;
using QacZTRNeqFloat_yDemonI = NeqFloatDemonI<false>;

// --- shared parts ---

void QacZTRFloatBinaryCtI::attachRange(QacIDemonI* demon) {
  _x->whenRange(demon);
  _y->whenRange(demon);
}

void QacZTRFloatBinaryCtI::writeAs(std::ostream& out, const char* op, const char* reversedOp) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  const QacZTRFloatExpI* left = _reversed ? _y : _x;
  const QacZTRFloatExpI* right = _reversed ? _x : _y;
  out << "(";
  left->display(out);
  out << " " << (_reversed ? reversedOp : op) << " ";
  right->display(out);
  out << ")";
}

void QacZTRFloatCstCtI::writeAs(std::ostream& out, const char* op, const char* reversedOp) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "(";
  if (_reversed) {
    out << _c << " " << reversedOp << " ";
    _x->display(out);
  } else {
    _x->display(out);
    out << " " << op << " " << _c;
  }
  out << ")";
}

// --- x == y ---

void QacZTREqFloatConstraintI::post() { attachRange(this); }
void QacZTREqFloatConstraintI::metaPostDemon(QacZTRDemonI* demon) { attachRange(demon); }

void QacZTREqFloatConstraintI::propagate() {
  const double xmin = _x->getMin(), ymin = _y->getMin();
  const double xmax = _x->getMax(), ymax = _y->getMax();
  const double lo = xmin > ymin ? xmin : ymin;
  const double hi = xmax < ymax ? xmax : ymax;
  _x->setRange(lo, hi);
  _y->setRange(lo, hi);
}

bool QacZTREqFloatConstraintI::isViolated() const {
  return _y->getMax() < _x->getMin() || _x->getMax() < _y->getMin();
}

QacZTRConstraintI* QacZTREqFloatConstraintI::makeOpposite() {
  return new (_manager) QacZTRNeqFloatConstraintI(_x, _y);
}

void QacZTREqFloatConstraintI::display(std::ostream& out) const { writeAs(out, "==", "=="); }

// --- x != y ---

void QacZTRNeqFloatConstraintI::post() {
  QacZTRAllocationStack* heap = _manager->getHeap();
  _x->whenValue(new (heap) QacZTRNeqFloat_xDemonI(this));
  _y->whenValue(new (heap) QacZTRNeqFloat_yDemonI(this));
}

void QacZTRNeqFloatConstraintI::metaPostDemon(QacZTRDemonI* demon) {
  _x->whenValue(demon);
  _y->whenValue(demon);
}

void QacZTRNeqFloatConstraintI::propagate() { check(); }

void QacZTRNeqFloatConstraintI::check() {
  if (fixedAlike(_x, _y)) fail();
}

bool QacZTRNeqFloatConstraintI::isViolated() const { return fixedAlike(_x, _y); }

QacZTRConstraintI* QacZTRNeqFloatConstraintI::makeOpposite() {
  return new (_manager) QacZTREqFloatConstraintI(_x, _y);
}

void QacZTRNeqFloatConstraintI::display(std::ostream& out) const { writeAs(out, "!=", "!="); }

// --- x <= y ---

void QacZTRLeFloatConstraintI::post() { attachRange(this); }
void QacZTRLeFloatConstraintI::metaPostDemon(QacZTRDemonI* demon) { attachRange(demon); }

void QacZTRLeFloatConstraintI::propagate() {
  _y->setRange(_x->getMin(), Inf);
  _x->setRange(-Inf, _y->getMax());
}

bool QacZTRLeFloatConstraintI::isViolated() const { return _x->getMin() > _y->getMax(); }

QacZTRConstraintI* QacZTRLeFloatConstraintI::makeOpposite() {
  return new (_manager) QacZTRLtFloatConstraintI(_y, _x, !_reversed);
}

void QacZTRLeFloatConstraintI::display(std::ostream& out) const { writeAs(out, "<=", ">="); }

// --- x < y ---

void QacZTRLtFloatConstraintI::post() { attachRange(this); }
void QacZTRLtFloatConstraintI::metaPostDemon(QacZTRDemonI* demon) { attachRange(demon); }

void QacZTRLtFloatConstraintI::propagate() {
  // Enforced as x <= y on the bounds; strictness shows on equal fixed sides.
  const double xmin = _x->getMin(), xmax = _x->getMax();
  const double ymin = _y->getMin(), ymax = _y->getMax();
  _y->setRange(xmin, Inf);
  _x->setRange(-Inf, ymax);
  if (xmin == xmax && ymin == ymax && xmin == ymin) fail();
}

bool QacZTRLtFloatConstraintI::isViolated() const { return _x->getMin() >= _y->getMax(); }

QacZTRConstraintI* QacZTRLtFloatConstraintI::makeOpposite() {
  return new (_manager) QacZTRLeFloatConstraintI(_y, _x, !_reversed);
}

void QacZTRLtFloatConstraintI::display(std::ostream& out) const { writeAs(out, "<", ">"); }

// --- against constants ---

void QacZTREqFloatCstConstraintI::post() { _x->whenRange(this); }
void QacZTREqFloatCstConstraintI::metaPostDemon(QacZTRDemonI* demon) { _x->whenRange(demon); }
void QacZTREqFloatCstConstraintI::propagate() { _x->setValue(_c); }
bool QacZTREqFloatCstConstraintI::isViolated() const { return !_x->isInDomain(_c); }
QacZTRConstraintI* QacZTREqFloatCstConstraintI::makeOpposite() {
  return new (_manager) QacZTRNeqFloatCstConstraintI(_x, _c);
}
void QacZTREqFloatCstConstraintI::display(std::ostream& out) const { writeAs(out, "==", "=="); }

void QacZTRNeqFloatCstConstraintI::post() { _x->whenValue(this); }
void QacZTRNeqFloatCstConstraintI::metaPostDemon(QacZTRDemonI* demon) { _x->whenValue(demon); }
void QacZTRNeqFloatCstConstraintI::propagate() {
  if (isViolated()) fail();
}
bool QacZTRNeqFloatCstConstraintI::isViolated() const { return fixedTo(_x, _c); }
QacZTRConstraintI* QacZTRNeqFloatCstConstraintI::makeOpposite() {
  return new (_manager) QacZTREqFloatCstConstraintI(_x, _c);
}
void QacZTRNeqFloatCstConstraintI::display(std::ostream& out) const { writeAs(out, "!=", "!="); }

void QacZTRLeFloatCstConstraintI::post() { _x->whenRange(this); }
void QacZTRLeFloatCstConstraintI::metaPostDemon(QacZTRDemonI* demon) { _x->whenRange(demon); }
void QacZTRLeFloatCstConstraintI::propagate() { _x->setRange(-Inf, _c); }
bool QacZTRLeFloatCstConstraintI::isViolated() const { return _x->getMin() > _c; }
QacZTRConstraintI* QacZTRLeFloatCstConstraintI::makeOpposite() {
  return new (_manager) QacZTRGtFloatCstConstraintI(_x, _c, !_reversed);
}
void QacZTRLeFloatCstConstraintI::display(std::ostream& out) const { writeAs(out, "<=", ">="); }

void QacZTRGeFloatCstConstraintI::post() { _x->whenRange(this); }
void QacZTRGeFloatCstConstraintI::metaPostDemon(QacZTRDemonI* demon) { _x->whenRange(demon); }
void QacZTRGeFloatCstConstraintI::propagate() { _x->setRange(_c, Inf); }
bool QacZTRGeFloatCstConstraintI::isViolated() const { return _x->getMax() < _c; }
QacZTRConstraintI* QacZTRGeFloatCstConstraintI::makeOpposite() {
  return new (_manager) QacZTRLtFloatCstConstraintI(_x, _c, !_reversed);
}
void QacZTRGeFloatCstConstraintI::display(std::ostream& out) const { writeAs(out, ">=", "<="); }

void QacZTRLtFloatCstConstraintI::post() { _x->whenRange(this); }
void QacZTRLtFloatCstConstraintI::metaPostDemon(QacZTRDemonI* demon) { _x->whenRange(demon); }
void QacZTRLtFloatCstConstraintI::propagate() {
  _x->setRange(-Inf, _c);
  if (fixedTo(_x, _c)) fail();
}
bool QacZTRLtFloatCstConstraintI::isViolated() const { return _x->getMin() >= _c; }
QacZTRConstraintI* QacZTRLtFloatCstConstraintI::makeOpposite() {
  return new (_manager) QacZTRGeFloatCstConstraintI(_x, _c, !_reversed);
}
void QacZTRLtFloatCstConstraintI::display(std::ostream& out) const { writeAs(out, "<", ">"); }

void QacZTRGtFloatCstConstraintI::post() { _x->whenRange(this); }
void QacZTRGtFloatCstConstraintI::metaPostDemon(QacZTRDemonI* demon) { _x->whenRange(demon); }
void QacZTRGtFloatCstConstraintI::propagate() {
  _x->setRange(_c, Inf);
  if (fixedTo(_x, _c)) fail();
}
bool QacZTRGtFloatCstConstraintI::isViolated() const { return _x->getMax() <= _c; }
QacZTRConstraintI* QacZTRGtFloatCstConstraintI::makeOpposite() {
  return new (_manager) QacZTRLeFloatCstConstraintI(_x, _c, !_reversed);
}
void QacZTRGtFloatCstConstraintI::display(std::ostream& out) const { writeAs(out, ">", "<"); }

// --- x == 0 and x != 0, zero being [-m, m] ---

void QacZTREqNullConstraintI::post() { _x->whenRange(this); }
void QacZTREqNullConstraintI::metaPostDemon(QacZTRDemonI* demon) { _x->whenRange(demon); }
void QacZTREqNullConstraintI::propagate() { _x->setRange(-QacZTRFloatMin, QacZTRFloatMin); }
bool QacZTREqNullConstraintI::isViolated() const {
  return _x->getMax() < -QacZTRFloatMin || _x->getMin() > QacZTRFloatMin;
}
QacZTRConstraintI* QacZTREqNullConstraintI::makeOpposite() { return new (_manager) QacZTRNeqNullConstraintI(_x); }

void QacZTRNeqNullConstraintI::post() { _x->whenRange(this); }
void QacZTRNeqNullConstraintI::metaPostDemon(QacZTRDemonI* demon) { _x->whenRange(demon); }
void QacZTRNeqNullConstraintI::propagate() {
  const double min = _x->getMin(), max = _x->getMax();
  if (min >= -QacZTRFloatMin) _x->setRange(QacZTRFloatMin, Inf);
  if (max <= QacZTRFloatMin) _x->setRange(-Inf, -QacZTRFloatMin);
}
bool QacZTRNeqNullConstraintI::isViolated() const {
  return _x->getMin() >= -QacZTRFloatMin && _x->getMax() <= QacZTRFloatMin;
}
QacZTRConstraintI* QacZTRNeqNullConstraintI::makeOpposite() { return new (_manager) QacZTREqNullConstraintI(_x); }

// --- builders ---

namespace {

template <class C, class... A>
QacZTRConstraint make(QacZTRFloatExpI* x, A... args) {
  return new (x->getManager()) C(x, args...);
}

QacZTRConstraint trueIfSame(QacZTRFloatExpI* x, QacZTRFloatExpI* y) {
  return x == y ? x->getManager()->getTrueConstraint() : nullptr;
}

}  // namespace

QacZTRConstraint operator==(QacZTRFloatExp x, QacZTRFloatExp y) {
  if (x.getImpl() == y.getImpl()) return trueIfSame(x.getImpl(), y.getImpl());
  return make<QacZTREqFloatConstraintI>(x.getImpl(), y.getImpl(), 0L);
}
QacZTRConstraint operator==(QacZTRFloatExp x, double c) { return make<QacZTREqFloatCstConstraintI>(x.getImpl(), c, 0L); }
QacZTRConstraint operator==(double c, QacZTRFloatExp x) { return x == c; }
QacZTRConstraint QacNull(QacZTRFloatExp x) { return make<QacZTREqNullConstraintI>(x.getImpl()); }
QacZTRConstraint operator!=(QacZTRFloatExp x, QacZTRFloatExp y) {
  return make<QacZTRNeqFloatConstraintI>(x.getImpl(), y.getImpl(), 0L);
}
QacZTRConstraint operator!=(QacZTRFloatExp x, double c) { return make<QacZTRNeqFloatCstConstraintI>(x.getImpl(), c, 0L); }
QacZTRConstraint operator!=(double c, QacZTRFloatExp x) { return x != c; }
QacZTRConstraint operator<=(QacZTRFloatExp x, QacZTRFloatExp y) {
  if (x.getImpl() == y.getImpl()) return trueIfSame(x.getImpl(), y.getImpl());
  return make<QacZTRLeFloatConstraintI>(x.getImpl(), y.getImpl(), 0L);
}
QacZTRConstraint operator>=(QacZTRFloatExp x, QacZTRFloatExp y) {
  if (x.getImpl() == y.getImpl()) return trueIfSame(x.getImpl(), y.getImpl());
  return make<QacZTRLeFloatConstraintI>(y.getImpl(), x.getImpl(), 1L);
}
QacZTRConstraint operator<(QacZTRFloatExp x, QacZTRFloatExp y) {
  return make<QacZTRLtFloatConstraintI>(x.getImpl(), y.getImpl(), 0L);
}
QacZTRConstraint operator>(QacZTRFloatExp x, QacZTRFloatExp y) {
  return make<QacZTRLtFloatConstraintI>(y.getImpl(), x.getImpl(), 1L);
}
QacZTRConstraint operator<=(QacZTRFloatExp x, double c) { return make<QacZTRLeFloatCstConstraintI>(x.getImpl(), c, 0L); }
QacZTRConstraint operator>=(double c, QacZTRFloatExp x) { return make<QacZTRLeFloatCstConstraintI>(x.getImpl(), c, 1L); }
QacZTRConstraint operator>=(QacZTRFloatExp x, double c) { return make<QacZTRGeFloatCstConstraintI>(x.getImpl(), c, 0L); }
QacZTRConstraint operator<=(double c, QacZTRFloatExp x) { return make<QacZTRGeFloatCstConstraintI>(x.getImpl(), c, 1L); }
QacZTRConstraint operator<(QacZTRFloatExp x, double c) { return make<QacZTRLtFloatCstConstraintI>(x.getImpl(), c, 0L); }
QacZTRConstraint operator>(double c, QacZTRFloatExp x) { return make<QacZTRLtFloatCstConstraintI>(x.getImpl(), c, 1L); }
QacZTRConstraint operator>(QacZTRFloatExp x, double c) { return make<QacZTRGtFloatCstConstraintI>(x.getImpl(), c, 0L); }
QacZTRConstraint operator<(double c, QacZTRFloatExp x) { return make<QacZTRGtFloatCstConstraintI>(x.getImpl(), c, 1L); }

// An integer side takes part as its value when fixed, else as its float image.
QacZTRConstraint operator==(QacZTRIntExp i, QacZTRFloatExp f) {
  if (i._isFixed()) return f == double(i._getValue());
  return QacZTRFloatExp(i) == f;
}
QacZTRConstraint operator==(QacZTRFloatExp f, QacZTRIntExp i) {
  if (i._isFixed()) return f == double(i._getValue());
  return f == QacZTRFloatExp(i);
}
QacZTRConstraint operator<=(QacZTRIntExp i, QacZTRFloatExp f) {
  if (i._isFixed()) return double(i._getValue()) <= f;
  return QacZTRFloatExp(i) <= f;
}
QacZTRConstraint operator<=(QacZTRFloatExp f, QacZTRIntExp i) {
  if (i._isFixed()) return f <= double(i._getValue());
  return f <= QacZTRFloatExp(i);
}
QacZTRConstraint operator>=(QacZTRIntExp i, QacZTRFloatExp f) {
  if (i._isFixed()) return double(i._getValue()) >= f;
  return QacZTRFloatExp(i) >= f;
}
QacZTRConstraint operator>=(QacZTRFloatExp f, QacZTRIntExp i) {
  if (i._isFixed()) return f >= double(i._getValue());
  return f >= QacZTRFloatExp(i);
}

QacZTRConstraint QacZTRIntEqFloatCst(QacZTRIntExp i, double c) { return QacZTRFloatExp(i) == c; }
QacZTRConstraint QacZTRIntLeFloatCst(QacZTRIntExp i, double c, long reversed) {
  return make<QacZTRLeFloatCstConstraintI>(QacZTRFloatExp(i).getImpl(), c, reversed);
}
QacZTRConstraint QacZTRIntGeFloatCst(QacZTRIntExp i, double c, long reversed) {
  return make<QacZTRGeFloatCstConstraintI>(QacZTRFloatExp(i).getImpl(), c, reversed);
}

// Links that keep a computed expression and its variable at the same bounds,
// and a 0-1 variable equal to the truth value of a constraint. Made at once,
// or, in edit mode, recorded and installed by one shared constraint per kind.
#pragma once

#include <iosfwd>

#include "engine/core/manager/utilities.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/domain_var.h"

// A variable's bounds, read from the fields when the kind stores them.
inline long QacVarMin(const QacZTRIntVarI* x) { return x->getMin(); }
inline long QacVarMin(const QacRealIntVarI* x) { return x->_min; }
inline long QacVarMax(const QacZTRIntVarI* x) { return x->getMax(); }
inline long QacVarMax(const QacRealIntVarI* x) { return x->_max; }

// Sets a variable's range the way its kind does it fastest.
inline void QacSetVarRange(QacZTRIntVarI* x, long lo, long hi) { x->setRange(lo, hi); }
inline void QacSetVarRange(QacDomainIntVarI* x, long lo, long hi) { x->QacDomainIntVarI::setRange(lo, hi); }
inline void QacSetVarRange(QacBinaryVarI* x, long lo, long hi) { x->setRangeFinal(lo, hi); }

// On x's range event: e takes x's bounds.
template <class X>
class QacZTRTouchExpressionVarT : public QacIDemonI {
public:
  QacZTRTouchExpressionVarT(QacZTRManagerI*, X* x, QacZTRIntExpI* e) : _x(x), _e(e) {}
  void propagate() override { _e->setRange(QacVarMin(_x), QacVarMax(_x)); }

  X* _x;
  QacZTRIntExpI* _e;
};

class QacZTRTouchExpressionIntVarI final : public QacZTRTouchExpressionVarT<QacZTRIntVarI> {
public:
  using QacZTRTouchExpressionVarT::QacZTRTouchExpressionVarT;
  void display(std::ostream& out) const override;
};
class QacZTRTouchExpressionDomainIntVarI final : public QacZTRTouchExpressionVarT<QacDomainIntVarI> {
public:
  using QacZTRTouchExpressionVarT::QacZTRTouchExpressionVarT;
  void display(std::ostream& out) const override;
};
class QacZTRTouchExpressionBinaryVarI final : public QacZTRTouchExpressionVarT<QacBinaryVarI> {
public:
  using QacZTRTouchExpressionVarT::QacZTRTouchExpressionVarT;
  void display(std::ostream& out) const override;
};

// On a change of e: x takes e's bounds, and e those of x when x was tighter.
template <class X>
class QacAwakenVarDemonT : public QacIDemonI {
public:
  QacAwakenVarDemonT(QacZTRIntExpI* e, X* x) : _e(e), _x(x) {}
  void propagate() override {
    const long lo = _e->getMin(), hi = _e->getMax();
    QacSetVarRange(_x, lo, hi);
    const long min = _x->getMin(), max = _x->getMax();
    if (min != lo || max != hi) _e->setRange(min, max);
  }

  QacZTRIntExpI* _e;
  X* _x;
};

class QacAwakenVarDemonI final : public QacAwakenVarDemonT<QacZTRIntVarI> {
  using QacAwakenVarDemonT::QacAwakenVarDemonT;
};
class QacAwakenDomainVarDemonI final : public QacAwakenVarDemonT<QacDomainIntVarI> {
  using QacAwakenVarDemonT::QacAwakenVarDemonT;
};
class QacAwakenBinaryVarDemonI final : public QacAwakenVarDemonT<QacBinaryVarI> {
  using QacAwakenVarDemonT::QacAwakenVarDemonT;
};

QacIDemonI* QacZTRTouchExpressionIntVar(QacZTRManagerI* m, QacZTRIntVarI* x, QacZTRIntExpI* e);
QacIDemonI* QacZTRTouchExpressionDomainIntVar(QacZTRManagerI* m, QacDomainIntVarI* x, QacZTRIntExpI* e);
QacIDemonI* QacZTRTouchExpressionBinaryVar(QacZTRManagerI* m, QacBinaryVarI* x, QacZTRIntExpI* e);
QacIDemonI* QacBuildAwakenVarDemonI(QacZTRManagerI* m, QacZTRIntExpI* e, QacZTRIntVarI* x);
QacIDemonI* QacBuildAwakenDomainVarDemonI(QacZTRManagerI* m, QacZTRIntExpI* e, QacDomainIntVarI* x);
QacIDemonI* QacBuildAwakenBinaryVarDemonI(QacZTRManagerI* m, QacZTRIntExpI* e, QacBinaryVarI* x);

// Installs the two demons of one pair, by x's kind.
void QacPostVarLink(QacZTRManagerI* m, QacZTRIntVarI* x, QacZTRIntExpI* e);
// e := x's bounds, then x := e's bounds.
void QacPropagateVarLink(QacZTRIntVarI* x, QacZTRIntExpI* e);

// The link of one pair (x, e); X is the kind of x.
template <class X>
class QacVarLinkConstraintT : public QacZTRConstraintI {
public:
  QacVarLinkConstraintT(QacZTRManagerI* m, X* x, QacZTRIntExpI* e) : QacZTRConstraintI(m), _x(x), _e(e) {}
  void post() override { QacPostVarLink(_manager, _x, _e); }
  void propagate() override { QacPropagateVarLink(_x, _e); }

  X* _x;
  QacZTRIntExpI* _e;
};

class QacIntVarIConstraintI final : public QacVarLinkConstraintT<QacZTRIntVarI> {
public:
  using QacVarLinkConstraintT::QacVarLinkConstraintT;
};
class QacDomainIntVarIConstraintI final : public QacVarLinkConstraintT<QacDomainIntVarI> {
public:
  using QacVarLinkConstraintT::QacVarLinkConstraintT;
};
class QacBinaryVarIConstraintI final : public QacVarLinkConstraintT<QacBinaryVarI> {
public:
  using QacVarLinkConstraintT::QacVarLinkConstraintT;
};

// Pairs recorded in edit mode, in two reversible lists at equal positions.
class QacRecordedPairsConstraintI : public QacZTRConstraintI {
public:
  using QacZTRConstraintI::QacZTRConstraintI;
  void record(void* first, void* second) {
    _firsts.append(_manager, first);
    _seconds.append(_manager, second);
  }
  long getCount() const { return _firsts.getCount(); }

  QacRevAnyDeque _firsts;
  QacRevAnyDeque _seconds;
};

// Installs and aligns every expression-variable pair recorded in edit mode.
class QacIntVarsConstraintI final : public QacRecordedPairsConstraintI {
public:
  using QacRecordedPairsConstraintI::QacRecordedPairsConstraintI;
  void post() override;
  void propagate() override;
};

// Attaches a demon to a variable's range when the edit mode ends.
class QacAwakenIntVarI final : public QacZTRConstraintI {
public:
  QacAwakenIntVarI(QacZTRManagerI* m, QacZTRIntVarI* x, QacIDemonI* d) : QacZTRConstraintI(m), _x(x), _d(d) {}
  void post() override { _x->whenRange(_d); }
  void propagate() override { _d->propagate(); }

  QacZTRIntVarI* _x;
  QacIDemonI* _d;
};

// Ties x to e: at once, or recorded in edit mode. Nothing for a fixed x.
void QacLinkRealIntExpVariable(QacZTRIntExpI* e, QacZTRIntVarI* x);

// 0-1 variable b = 1 exactly when the constraint holds.
class QacFromVarToCtI final : public QacIDemonI {
public:
  QacFromVarToCtI(QacZTRManagerI*, QacZTRConstraintI* ct, QacZTRIntVarI* b) : _ct(ct), _b(b) {}
  void propagate() override;
  void display(std::ostream& out) const override;

  QacZTRConstraintI* _ct;
  QacZTRIntVarI* _b;
};

class QacFromCtToVarI final : public QacIDemonI {
public:
  QacFromCtToVarI(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRIntVarI* b) : _manager(m), _ct(ct), _b(b) {}
  void propagate() override;
  void display(std::ostream& out) const override;

  QacZTRManagerI* _manager;
  QacZTRConstraintI* _ct;
  QacZTRIntVarI* _b;
};

QacIDemonI* QacFromVarToCt(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRIntVarI* b);
QacIDemonI* QacFromCtToVar(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRIntVarI* b);

// Installs and settles every constraint link recorded in edit mode.
class QacLinkConstraintsBoolVarI final : public QacRecordedPairsConstraintI {
public:
  using QacRecordedPairsConstraintI::QacRecordedPairsConstraintI;
  void post() override;
  void propagate() override;
  long getAddPriority() const override { return 2; }
};

// Demons of this family that do nothing.
class QacZTRSoftIntVarDemonI final : public QacIDemonI {
public:
  void propagate() override {}
};
class QacZTRSoftFailDemonI final : public QacIDemonI {
public:
  void propagate() override {}
};

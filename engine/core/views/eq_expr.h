// The 0-1 expression b = (x = c) over an integer variable x, a view that
// answers from x's domain and changes x; and the constraints e = c and
// e != c over an integer expression that is not a variable.
#pragma once

#include "engine/core/propagation/constraint.h"
#include "engine/core/propagation/event_handler.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/views/proxy_var.h"

class QacZTREqConstraintExpr : public QacProxyIntVarI {
 public:
  QacZTREqConstraintExpr(QacZTRManagerI* manager, QacZTRIntVarI* x, long c);

  // Its own event source: b changes at most once per branch, so one demon
  // list serves the three events.
  class Handler : public QacZTREventHandlerI {
   public:
    explicit Handler(QacZTRManagerI* manager) : QacZTREventHandlerI(manager) {}
    void process() override;
    void restore() override {}
    long getSize() const override { return 1; }
    void display(std::ostream& out) const override;

    QacZTRDemonIList _demons;
  };

  // Sets up the watch on x once the manager posts it.
  class Delayer : public QacZTRConstraintI {
   public:
    explicit Delayer(QacZTREqConstraintExpr* e) : QacZTRConstraintI(e->getManager()), _expr(e) {}
    void post() override;
    void propagate() override {}
    QacZTREqConstraintExpr* _expr;
  };

  // Pushes b's demons once b is decided.
  class SubDemon : public QacZTRDemonI {
   public:
    explicit SubDemon(QacZTREqConstraintExpr* e) : QacZTRDemonI(e->getManager()), _expr(e) {}
    void propagate() override;
    QacZTREqConstraintExpr* _expr;
  };

  void display(std::ostream&) const override {}
  bool isBound() const override { return !onePossible() || fixedToC(); }
  long getValue() const override { return onePossible() ? 1 : 0; }
  long getSize() const override { return onePossible() && !fixedToC() ? 2 : 1; }
  long getMin() const override { return fixedToC() ? 1 : 0; }
  long getMax() const override { return onePossible() ? 1 : 0; }
  void setValue(long k) override;
  void setMin(long m) override;
  void setMax(long m) override;
  void setRange(long lo, long hi) override;
  void getRange(long& min, long& max) const override { min = getMin(), max = getMax(); }
  bool isRange() const override { return true; }
  bool isInDomain(long k) const override { return k == 1 ? onePossible() : k == 0 ? zeroPossible() : false; }
  void attachDemon(long, QacIDemonI*) override {}
  void detachDemon(long, QacIDemonI*) override {}
  long getNextHigher(long k) const override;
  long getNextLower(long k) const override;
  long getRecordedSize() const override { return 2; }
  long getSafeOldMin() const override { return 0; }
  long getSafeOldMax() const override { return 1; }
  long getOldMin() const override { return 0; }
  long getOldMax() const override { return 1; }
  long getMinDelta() const override { return getMin(); }
  long getMaxDelta() const override { return onePossible() ? 0 : 1; }
  bool isInDelta(long k) const override { return k == 0 ? fixedToC() : k == 1 ? !onePossible() : false; }
  bool wasIn(long k) const override { return isInDelta(k); }
  void removeValue(long k) override;
  void setDomainUsingVar(QacZTRIntVarI* y) override { restrictTo(y->isInDomain(0), y->isInDomain(1)); }
  void setDomain(long n, const long* values) override;
  void removeInterval(long lo, long hi) override;
  void whenValue(QacIDemonI* demon) override { when(demon); }
  void whenRange(QacIDemonI* demon) override { when(demon); }
  void whenDomain(QacIDemonI* demon) override { when(demon); }
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;
  bool isInProcess() const override { return (_handler._state & 2) != 0; }
  // The next value above k among those b lost.
  virtual long getNextDeltaHigher(long k) const;

  bool onePossible() const { return _x->isInDomain(_c); }
  bool zeroPossible() const { return _x->getMin() < _c || _x->getMax() > _c; }
  bool fixedToC() const { return _x->getMin() == _c && _x->getMax() == _c; }

  long _c;
  Handler _handler;

 private:
  void setOne() { _x->setValue(_c); }
  void setZero() { _x->removeValue(_c); }
  void restrictTo(bool zero, bool one);
  void when(QacIDemonI* demon);
};

QacZTREqConstraintExpr* QacZTRMakeEqConstraintExpr(QacZTRIntVarI* x, long c);

// e = c and e != c over an expression: the expression, the constant, and
// the demons of a meta-constraint registered on the expression.
class QacCstExpressionConstraintI : public QacZTRConstraintI {
 public:
  QacCstExpressionConstraintI(QacZTRIntExpI* e, long c) : QacZTRConstraintI(e->getManager()), _expr(e), _c(c) {}
  void metaPostDemon(QacZTRDemonI* demon) override { _expr->markDependency(demon); }

  QacZTRIntExpI* _expr;
  long _c;
};

class QacCstExpressionEqConstraintI : public QacCstExpressionConstraintI {
 public:
  using QacCstExpressionConstraintI::QacCstExpressionConstraintI;
  void propagate() override;
  void post() override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
};

class QacCstExpressionNEqConstraintI : public QacCstExpressionConstraintI {
 public:
  using QacCstExpressionConstraintI::QacCstExpressionConstraintI;
  void propagate() override;
  void post() override;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override;
};

// Fixes e (and its variable, when it has one) to c.
class QacAwakenVarCstDemonI : public QacIDemonI {
 public:
  QacAwakenVarCstDemonI(QacZTRIntExpI* e, long c) : _expr(e), _c(c) {}
  void propagate() override;

  QacZTRIntExpI* _expr;
  long _c;
};

QacZTRConstraintI* QacCstExpressionEqConstraint(QacZTRIntExp e, long c);
QacZTRConstraintI* QacCstExpressionNEqConstraint(QacZTRIntExp e, long c);

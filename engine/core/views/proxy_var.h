// View variables: integer variables that stand for a fixed function f of one
// wrapped variable x. A view owns no domain, no event handler and no trailed
// state: queries are answered from x through f, changes are passed to x
// through the inverse of f, and demons and range watches go on x.
#pragma once

#include "engine/core/arith/int_bounds.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/int_exp.h"

class QacProxyIntVarI : public QacZTRIntVarI {
 public:
  QacProxyIntVarI(QacZTRManagerI* manager, QacZTRIntVarI* x) : QacZTRIntVarI(manager), _x(x) {}

  QacZTRIntExpI* getUnaryBasis() override { return _x->getUnaryBasis(); }
  // The search index of the real variable at the bottom of the chain.
  virtual long getIndex() const;

  // Queries that every one-to-one view answers as x does.
  bool isBound() const override { return _x->isBound(); }
  long getSize() const override { return _x->getSize(); }
  long getRecordedSize() const override { return _x->getRecordedSize(); }
  void whenValue(QacIDemonI* demon) override { _x->whenValue(demon); }
  void whenRange(QacIDemonI* demon) override { _x->whenRange(demon); }
  void whenDomain(QacIDemonI* demon) override { _x->whenDomain(demon); }
  bool isNotInQueue() const override { return _x->isNotInQueue(); }
  bool isInProcess() const override { return _x->isInProcess(); }

  void addRangeWatch(const QacCallbackI& callback) override { _x->addRangeWatch(callback); }
  void addRangeWatchReversibly(const QacCallbackI& callback) override { _x->addRangeWatchReversibly(callback); }
  bool isRangeWatchedBy(const QacCallbackI& callback) const override { return _x->isRangeWatchedBy(callback); }
  void removeRangeWatch(const QacCallbackI& callback) override { _x->removeRangeWatch(callback); }
  void tolerantRemoveRangeWatch(const QacCallbackI& callback) override { _x->tolerantRemoveRangeWatch(callback); }
  void removeRangeWatchReversibly(const QacCallbackI& callback) override { _x->removeRangeWatchReversibly(callback); }

  QacZTRIntVarI* getWrapped() const { return _x; }

  QacZTRIntVarI* _x;

 protected:
  // Removes from x each value w whose image f(w) y does not contain.
  template <class F>
  void removeImagesOutside(const QacZTRIntVarI* y, F f) {
    if (y->isRange()) return;
    long w = _x->getNextHigher(_x->getMin() - 1);
    for (;;) {
      if (!y->isInDomain(f(w))) _x->removeValue(w);
      long next = _x->getNextHigher(w);
      if (next == w) return;
      w = next;
    }
  }
};

// Over a general-domain variable: the same answers, reached without a
// virtual call (the variable's class is final).
class QacProxyDomainIntVarI : public QacProxyIntVarI {
 public:
  QacProxyDomainIntVarI(QacZTRManagerI* manager, QacDomainIntVarI* x) : QacProxyIntVarI(manager, x) {}

  QacZTRIntExpI* getUnaryBasis() override { return wrapped(); }
  bool isBound() const override { return wrapped()->isBound(); }
  long getSize() const override { return wrapped()->getSize(); }
  long getRecordedSize() const override { return wrapped()->getRecordedSize(); }
  void whenValue(QacIDemonI* demon) override { wrapped()->whenValue(demon); }
  void whenRange(QacIDemonI* demon) override { wrapped()->whenRange(demon); }
  void whenDomain(QacIDemonI* demon) override { wrapped()->whenDomain(demon); }
  bool isNotInQueue() const override { return wrapped()->isNotInQueue(); }
  bool isInProcess() const override { return wrapped()->isInProcess(); }
  void addRangeWatch(const QacCallbackI& callback) override { wrapped()->addRangeWatch(callback); }
  void addRangeWatchReversibly(const QacCallbackI& callback) override { wrapped()->addRangeWatchReversibly(callback); }
  bool isRangeWatchedBy(const QacCallbackI& callback) const override { return wrapped()->isRangeWatchedBy(callback); }
  void removeRangeWatch(const QacCallbackI& callback) override { wrapped()->removeRangeWatch(callback); }
  void tolerantRemoveRangeWatch(const QacCallbackI& callback) override {
    wrapped()->tolerantRemoveRangeWatch(callback);
  }
  void removeRangeWatchReversibly(const QacCallbackI& callback) override {
    wrapped()->removeRangeWatchReversibly(callback);
  }

  QacDomainIntVarI* wrapped() const { return static_cast<QacDomainIntVarI*>(_x); }
};

// Over a 0-1 variable.
class QacProxyBinaryVarI : public QacProxyIntVarI {
 public:
  using QacProxyIntVarI::QacProxyIntVarI;
};

// The wrapped variable's class as a view base knows it.
template <class Base>
struct QacWrappedOf {
  using type = QacZTRIntVarI;
};
template <>
struct QacWrappedOf<QacProxyDomainIntVarI> {
  using type = QacDomainIntVarI;
};

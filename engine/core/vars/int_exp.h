// Integer expressions and variables: the interface of every integer
// expression, the base of variables (a domain, an event handler, demons),
// the base of computed expressions, and the constant.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/extension.h"
#include "engine/core/vars/expr.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/presolve/stored_records.h"

class QacIDemonI;
class QacZTRConstraintI;
class QacZTREventHandlerI;
class QacZTRErrorReporter;
class QacZTRIntSetI;
class QacDeltaIteratorI;
class QacDomainIndexerI;
class QacZTRIntVarI;
struct QacCallbackI;

class QacZTRIntExp;

class QacZTRIntExpI : public QacZTRExprI {
public:
  explicit QacZTRIntExpI(QacZTRManagerI* manager) : QacZTRExprI(manager) {}
  QacZTRIntExpI() : QacZTRExprI(nullptr) {}

  void display(std::ostream& out) const override = 0;
  bool hasEventHandler() const override = 0;
  long getClassId() const override { return _classId; }
  virtual bool isBound() const = 0;
  virtual long getValue() const = 0;
  virtual long getSize() const = 0;
  virtual long getMin() const = 0;
  virtual long getMax() const = 0;
  virtual void setValue(long v) = 0;
  virtual void setMin(long v) = 0;
  virtual void setMax(long v) = 0;
  virtual void setRange(long lo, long hi) = 0;
  virtual bool isVariable() const = 0;
  virtual bool hasVariable() const = 0;
  virtual QacZTRIntVarI* getVariable() = 0;
  virtual QacZTRIntExpI* getUnaryBasis() = 0;
  virtual QacZTRConstraintI* getConstraintEq(QacZTRIntExp other);
  virtual void markDependency(QacIDemonI* demon) = 0;

  static long GetClassId() { return _classId; }
  const char* getName() const { return _extension ? _extension->getName() : nullptr; }
  void* getObject() const { return _extension ? _extension->getObject() : nullptr; }
  void setName(const char* name);
  void setObject(void* object);
  QacZTRErrorReporter* getErrorReporter() const;
  [[noreturn]] void fail() const;
  // Reports error 10 for the value of an unfixed expression.
  void reportNotFixed() const;

  QacZTRExtension* _extension = nullptr;

private:
  static long _classId;
};


class QacZTRIntVarI : public QacZTRIntExpI {
public:
  explicit QacZTRIntVarI(QacZTRManagerI* manager) : QacZTRIntExpI(manager) {}
  QacZTRIntVarI() = default;

  // The text form: name, then the domain as [1..3 5 7 8 10..12].
  void display(std::ostream& out) const override;
  bool hasEventHandler() const override { return true; }
  bool isVariable() const override { return true; }
  bool hasVariable() const override { return true; }
  QacZTRIntVarI* getVariable() override { return this; }
  void markDependency(QacIDemonI* demon) override;

  virtual QacZTREventHandlerI* getEventHandler() const { return nullptr; }
  virtual bool isQueueable() const { return false; }
  virtual void getRange(long& min, long& max) const = 0;
  virtual bool isRange() const = 0;
  virtual bool isInDomain(long v) const = 0;
  virtual void attachDemon(long event, QacIDemonI* demon) = 0;
  virtual void detachDemon(long event, QacIDemonI* demon) = 0;
  // The smallest value above v, or v itself when there is none.
  virtual long getNextHigher(long v) const = 0;
  // The largest value below v, or v itself when there is none.
  virtual long getNextLower(long v) const = 0;
  virtual long getRecordedSize() const = 0;
  virtual long getSafeOldMin() const = 0;
  virtual long getSafeOldMax() const = 0;
  virtual long getOldMin() const = 0;
  virtual long getOldMax() const = 0;
  virtual long getMinDelta() const = 0;
  virtual long getMaxDelta() const = 0;
  virtual bool isInDelta(long v) const = 0;
  virtual void removeValue(long v) = 0;
  virtual void setDomainUsingVar(QacZTRIntVarI* x);
  virtual void removeDomainUsingSet(QacZTRIntSetI* set);
  // values ascending, n >= 1.
  virtual void setDomain(long n, const long* values);
  virtual void setDomainUsingSet(QacZTRIntSetI* set);
  // values ascending.
  virtual void removeDomain(long n, const long* values);
  virtual void removeInterval(long lo, long hi);
  virtual void whenValue(QacIDemonI* demon) = 0;
  virtual void whenRange(QacIDemonI* demon) = 0;
  virtual void whenDomain(QacIDemonI* demon) = 0;
  virtual QacDomainIndexerI* getIndexer() = 0;
  virtual QacDeltaIteratorI* getDeltaIterator(void* buffer) const = 0;
  virtual QacDeltaIteratorI* getHoleIterator(void* buffer) const = 0;
  virtual bool isNotInQueue() const = 0;
  virtual bool wasIn(long v) const { return isInDelta(v); }
  virtual bool isInProcess() const = 0;
  virtual void addRangeWatch(const QacCallbackI& callback) = 0;
  virtual void addRangeWatchReversibly(const QacCallbackI& callback) = 0;
  virtual bool isRangeWatchedBy(const QacCallbackI& callback) const = 0;
  virtual void removeRangeWatch(const QacCallbackI& callback) = 0;
  virtual void tolerantRemoveRangeWatch(const QacCallbackI& callback) = 0;
  virtual void removeRangeWatchReversibly(const QacCallbackI& callback) = 0;

  bool isStable() const { return !isInProcess() && isNotInQueue(); }
  void store(QacStoredIntVar* stored) const {
    stored->min = getMin();
    stored->max = getMax();
  }
  // Restore-mask bit 0 selects the bounds.
  void restore(const QacStoredIntVar* stored) {
    if (!(stored->flags & 1)) return;
    setMin(stored->min);
    setMax(stored->max);
  }

  int64_t _searchIndex = -1;
};

// A variable that stores its bounds.
class QacRealIntVarI : public QacZTRIntVarI {
public:
  QacRealIntVarI(QacZTRManagerI* manager, long min, long max) : QacZTRIntVarI(manager), _min(min), _max(max) {}

  long getMin() const override { return _min; }
  long getMax() const override { return _max; }
  void getRange(long& min, long& max) const override {
    min = _min;
    max = _max;
  }
  virtual void refreshIfMuted() {}

  long _min;
  long _max;
};

// A computed expression: bounds from its operands, a variable on request.
class QacRealIntExpI : public QacZTRIntExpI {
public:
  explicit QacRealIntExpI(QacZTRManagerI* manager) : QacZTRIntExpI(manager) {}

  void display(std::ostream& out) const override = 0;
  bool hasEventHandler() const override { return false; }
  bool isBound() const override { return getMin() == getMax(); }
  long getValue() const override;
  long getSize() const override { return getMax() - getMin() + 1; }
  void setValue(long v) override { setRange(v, v); }
  void setMin(long v) override { setRange(v, getMax()); }
  void setMax(long v) override { setRange(getMin(), v); }
  bool isVariable() const override { return false; }
  bool hasVariable() const override { return _variable != nullptr; }
  QacZTRIntVarI* getVariable() override;
  QacZTRIntExpI* getUnaryBasis() override { return nullptr; }
  // A new variable over the current bounds, tied to this expression.
  virtual QacZTRIntVarI* createVariable();

  QacZTRIntVarI* _variable = nullptr;
};

class QacZTRIntConstI : public QacZTRIntVarI {
public:
  QacZTRIntConstI(QacZTRManagerI* manager, long value, const char* name = nullptr);
  ~QacZTRIntConstI() override { _searchIndex = -1; }

  long getClassId() const override { return _classId; }
  static long GetClassId() { return _classId; }

  bool isBound() const override { return true; }
  long getValue() const override { return _value; }
  long getSize() const override { return 1; }
  long getMin() const override { return _value; }
  long getMax() const override { return _value; }
  void setValue(long v) override { check(v == _value); }
  void setMin(long v) override { check(_value >= v); }
  void setMax(long v) override { check(_value <= v); }
  void setRange(long lo, long hi) override { check(lo <= _value && _value <= hi); }
  QacZTRIntExpI* getUnaryBasis() override { return this; }
  void getRange(long& min, long& max) const override { min = max = _value; }
  bool isRange() const override { return true; }
  bool isInDomain(long v) const override { return v == _value; }
  void attachDemon(long, QacIDemonI*) override {}
  void detachDemon(long, QacIDemonI*) override {}
  long getNextHigher(long v) const override { return v > _value ? v : _value; }
  long getNextLower(long v) const override { return v < _value ? v : _value; }
  long getRecordedSize() const override { return 1; }
  long getSafeOldMin() const override { return _value; }
  long getSafeOldMax() const override { return _value; }
  long getOldMin() const override { return _value; }
  long getOldMax() const override { return _value; }
  long getMinDelta() const override { return 0; }
  long getMaxDelta() const override { return 0; }
  bool isInDelta(long) const override { return false; }
  void removeValue(long v) override { check(v != _value); }
  void removeInterval(long lo, long hi) override { check(_value < lo || _value > hi); }
  void setDomain(long n, const long* values) override;
  void setDomainUsingVar(QacZTRIntVarI* x) override { check(x->isInDomain(_value)); }
  void whenValue(QacIDemonI*) override {}
  void whenRange(QacIDemonI*) override {}
  void whenDomain(QacIDemonI*) override {}
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;
  bool isNotInQueue() const override { return true; }
  bool isInProcess() const override { return false; }
  void addRangeWatch(const QacCallbackI&) override {}
  void addRangeWatchReversibly(const QacCallbackI&) override {}
  bool isRangeWatchedBy(const QacCallbackI&) const override { return false; }
  void removeRangeWatch(const QacCallbackI&) override {}
  void tolerantRemoveRangeWatch(const QacCallbackI&) override {}
  void removeRangeWatchReversibly(const QacCallbackI&) override {}

  long _value;

private:
  void check(bool allowed) const {
    if (!allowed) fail();
  }
  static long _classId;
};

// Prints an expression as "IntVar(address)" when it has no name, then as
// its handle prints it.
struct QacVarPrinter {
  const QacZTRIntExpI* _expression;
};
std::ostream& operator<<(std::ostream& out, QacVarPrinter printer);
std::ostream& operator<<(std::ostream& out, const QacZTRIntExpI& expression);

// x itself when it has an event handler; otherwise a new variable equal to x.
QacZTRIntVarI* QacEnsureEventHandler(QacZTRManagerI* manager, QacZTRIntVarI* x);

// Float expressions and float variables: an interval of doubles with a
// precision under which it counts as fixed. A variable has an event handler
// whose bound changes wake demons through the propagation queue; a computed
// expression caches the range its subclass derives from its operands.
#pragma once

#include <cfloat>
#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/extension.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/rev_values.h"
#include "engine/core/propagation/event_handler.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/expr.h"

class QacZTRFloatVarEventHandlerI;
class QacZTRIntVarI;
class QacZTRIntExpI;
class QacZTRIntExp;
class QacZTRGoal;
class QacZTRErrorReporter;
class QacCPEngine;
struct QacStoredFloatExpr;

class QacZTRFloatExpI : public QacRecomputeExprI {
public:
  // A computed expression: no handler, no extension, stale range.
  explicit QacZTRFloatExpI(QacZTRManagerI* manager);
  // A variable with the manager's default precision.
  QacZTRFloatExpI(QacZTRManagerI* manager, double min, double max, const char* name);
  // A variable with the given precision, stored as given.
  QacZTRFloatExpI(QacZTRManagerI* manager, double min, double max, double precision, const char* name);
  // A copy into another manager (the name is not copied).
  QacZTRFloatExpI(QacZTRManagerI* manager, const QacZTRFloatExpI& source);
  ~QacZTRFloatExpI() override = default;

  void display(std::ostream& out) const override;
  bool hasEventHandler() const override { return _eventHandler != nullptr; }
  // Gives a computed expression a domain of its own, tied to its operands.
  virtual void createEventHandler();
  // Fills min and max from the operands (computed expressions).
  virtual void computeRange() {}
  // Pushes a restriction of a computed expression down to its operands.
  virtual void setRangeInternal(double min, double max) {}
  virtual void whenValueInternal(QacIDemonI* demon);
  virtual void whenRangeInternal(QacIDemonI* demon);
  // The integer variable behind the expression, if any.
  virtual QacZTRIntVarI* getIntVar() const { return nullptr; }
  // The derivative with respect to x; null when identically zero.
  virtual QacZTRFloatExpI* getDerivativeI(QacZTRFloatExpI* x);

  // Whether [lo, hi] counts as fixed at precision p: relative to the smaller
  // magnitude from 1 up, absolute below.
  static bool IsBound(double lo, double hi, double p) {
    if (lo == hi) return true;
    if (hi > DBL_MAX) return lo == DBL_MAX;
    if (lo < -DBL_MAX) return hi == -DBL_MAX;
    const double alo = lo < 0 ? -lo : lo;
    const double ahi = hi < 0 ? -hi : hi;
    const double d = alo < ahi ? alo : ahi;
    return d < 1 ? hi - lo < p : d * p > hi - lo;
  }

  // Brings the cached range of a computed expression up to date.
  void update() const {
    if (!_eventHandler && _stamp != _manager->_computationStamp) refresh();
  }
  double getMin() const {
    update();
    return _min;
  }
  double getMax() const {
    update();
    return _max;
  }
  double getSize() const {
    update();
    return _max - _min;
  }
  bool isInDomain(double v) const {
    update();
    return _min <= v && v <= _max;
  }
  bool isBound() const {
    update();
    return IsBound(_min, _max, _precision);
  }
  double getValue() const;
  bool isInDelta(double v) const;
  double getOldMin() const;
  double getOldMax() const;
  double getSafeOldMin() const;
  double getSafeOldMax() const;
  bool isAlreadyBound() const;
  void saveMin();
  void saveMax();
  void setRange(double min, double max);
  void setValue(double v);
  void setDomain(QacZTRFloatExpI* e);
  // undefined := 0, computeRange, stamp := stamp.
  void forceComputeUpdateRange(long stamp) {
    _undefined = 0;
    computeRange();
    _stamp = stamp;
  }
  // Sets the range without trailing, then invalidates the users' caches.
  void testRange(double min, double max);
  // Marks a computed expression as having no value: [-inf, +inf], every
  // restriction fails; trailed when the trail records.
  void setNaN();
  // Steps 2-4 of createEventHandler: a domain without the link constraint.
  void newDomain();

  void whenValue(QacIDemonI* demon);
  void whenRange(QacIDemonI* demon);
  void whenValue(QacZTRGoal goal);
  void whenRange(QacZTRGoal goal);

  const char* getName() const { return _extension ? _extension->getName() : nullptr; }
  void* getObject() const { return _extension ? _extension->getObject() : nullptr; }
  void setName(const char* name);
  void setObject(void* object);
  void setEventHandlerObject(QacZTRFloatVarEventHandlerI* handler);
  QacZTRFloatVarEventHandlerI* getEventHandler() const { return _eventHandler; }
  double getPrecision() const { return _precision; }
  // Values below 2e-11 are raised to it.
  void setPrecision(double p) { _precision = p < 2e-11 ? 2e-11 : p; }
  bool isUndefined() const { return _undefined != 0; }

  void store(QacStoredFloatExpr* record) const;
  void restore(const QacStoredFloatExpr* record);
  [[noreturn]] void fail(void* label = nullptr) const;
  QacZTRErrorReporter* getErrorReporter() const;
  QacZTRFloatExpI* getDerivative(QacZTRFloatExpI* x);
  // Writes the name, then the interval in the manager's float display mode.
  void displayRange(std::ostream& out) const;

  QacZTRExtension* _extension = nullptr;
  QacZTRFloatVarEventHandlerI* _eventHandler = nullptr;
  double _min = 0;
  double _max = 0;
  double _precision = 0;
  int64_t _undefined = 0;
  int64_t _reservedIndex = -1;

private:
  void refresh() const;
  // The body of setRange once the range is up to date.
  void narrow(double min, double max);
  void initVariable(double min, double max, double precision, const char* name);
};

// The handler that makes a float expression a variable.
class QacZTRFloatVarEventHandlerI : public QacZTREventHandlerI {
public:
  // Fails through the manager when [min, max] is empty or wholly at one
  // infinity.
  QacZTRFloatVarEventHandlerI(QacZTRManagerI* manager, double min, double max);
  // A handler in the target manager: idle, old bounds copied, no demons.
  QacZTRFloatVarEventHandlerI(const QacZTRFloatVarEventHandlerI& source, QacZTRManagerI* manager);
  ~QacZTRFloatVarEventHandlerI() override = default;

  bool isFrozen() const override { return _frozen.getValue() != 0; }
  void process() override;
  void restore() override { _state = 0; }
  long getSize() const override { return 9007199254740991L; }
  void display(std::ostream& out) const override;
  virtual QacZTRFloatVarEventHandlerI* copy(QacZTRManagerI* manager) const;
  virtual void freeze();
  virtual void unfreeze();

  // Reports the narrowing of the variable to [min, max].
  void pushRange(double min, double max);
  void whenValue(QacIDemonI* demon);
  void whenRange(QacIDemonI* demon);
  bool isInProcess() const { return (_state & 2) != 0; }

  QacZTRFloatExpI* _expression = nullptr;
  uint64_t _minSaveStamp = 0;
  uint64_t _maxSaveStamp = 0;
  double _oldMin;
  double _oldMax;
  QacZTRDemonIList _valueDemons;
  QacZTRDemonIList _rangeDemons;
  QacZTRRevBool _frozen;
};

class QacZTRFloatExp {
public:
  QacZTRFloatExp(QacZTRFloatExpI* impl = nullptr) : _impl(impl) {}
  // The float image of an integer expression.
  explicit QacZTRFloatExp(QacZTRIntExp e);
  void _ctor(QacZTRIntExp e);

  QacZTRFloatExpI* getImpl() const { return _impl; }
  QacZTRFloatExpI* operator->() const { return _impl; }
  double _getMin() const { return _impl->getMin(); }
  double _getMax() const { return _impl->getMax(); }
  double _getSize() const { return _impl->getSize(); }
  bool _isFixed() const { return _impl->isBound(); }
  bool _isInDomain(double v) const { return _impl->isInDomain(v); }
  double _getValue() const { return _impl->getValue(); }
  double _getPrecision() const { return _impl->getPrecision(); }
  void _setPrecision(double p) const { _impl->setPrecision(p); }
  const char* _getName() const { return _impl->getName(); }
  void* _getObject() const { return _impl->getObject(); }
  void _setName(const char* name) const { _impl->setName(name); }
  void _setObject(void* object) const { _impl->setObject(object); }
  QacZTRManagerI* _getManagerI() const { return _impl->getManager(); }
  // Fails for +inf; otherwise setRange(v, +inf).
  void _setMin(double v) const;
  // Fails for -inf; otherwise setRange(-inf, v).
  void _setMax(double v) const;
  void _setRange(double min, double max) const { _impl->setRange(min, max); }
  void _setValue(double v) const { _impl->setValue(v); }
  void _createEventHandler() const { _impl->createEventHandler(); }
  void _display(std::ostream& out) const { _impl->display(out); }

protected:
  QacZTRFloatExpI* _impl;
};

std::ostream& operator<<(std::ostream& out, const QacZTRFloatExp& e);
std::ostream& operator<<(std::ostream& out, const QacZTRFloatExpI& e);
std::ostream& QacDisplay(std::ostream& out, const QacZTRFloatExpI* e);

class QacZTRFloatVar : public QacZTRFloatExp {
public:
  QacZTRFloatVar() = default;
  // Gives e a domain of its own when it has none.
  QacZTRFloatVar(QacZTRFloatExp e);
  QacZTRFloatVar(QacZTRFloatExpI* e) : QacZTRFloatVar(QacZTRFloatExp(e)) {}
  explicit QacZTRFloatVar(QacZTRIntExp e);
  QacZTRFloatVar(const QacZTRFloatVar&) = default;
  QacZTRFloatVar& operator=(const QacZTRFloatVar&) = default;
  QacZTRFloatVar& operator=(QacZTRFloatExp e);
  QacZTRFloatVar& operator=(QacZTRFloatExpI* e) { return *this = QacZTRFloatExp(e); }
  // A new unnamed-or-named variable on the engine's manager.
  void _ctor(QacCPEngine engine, double min, double max, const char* name = nullptr);

  double _getVarMin() const { return _impl->_min; }
  double _getVarMax() const { return _impl->_max; }
  double _getOldMin() const { return _impl->getOldMin(); }
  double _getOldMax() const { return _impl->getOldMax(); }
  double _getSafeOldMin() const { return _impl->getSafeOldMin(); }
  double _getSafeOldMax() const { return _impl->getSafeOldMax(); }
  bool _isInDelta(double v) const { return _impl->isInDelta(v); }
  double _getMinDelta() const { return _impl->_min - _impl->getOldMin(); }
  double _getMaxDelta() const { return _impl->_max - _impl->getOldMax(); }
  bool _isInProcess() const;
  void _whenRange(QacIDemonI* demon) const { _impl->whenRange(demon); }
  void _whenValue(QacIDemonI* demon) const { _impl->whenValue(demon); }
};

// A float variable on a manager's reversible memory.
QacZTRFloatExpI* QacZTRNewFloatVar(QacZTRManagerI* manager, double min, double max, const char* name = nullptr);

// The handles through which the engine makes and uses integer expressions
// and variables: one pointer each, passed by value.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/propagation/constraint.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/iterators.h"

class QacZTRIntArray;
class QacCPEngine;

class QacZTRIntExp {
public:
  QacZTRIntExp(QacZTRIntExpI* impl = nullptr) : _impl(impl) {}
  // The 0-1 expression of a constraint's truth value.
  explicit QacZTRIntExp(QacZTRConstraint ct) { _ctor(ct); }
  void _ctor(QacZTRConstraint ct);

  QacZTRIntExpI* getImpl() const { return _impl; }
  const char* _getName() const { return _impl->getName(); }
  void* _getObject() const { return _impl->getObject(); }
  void _setName(const char* name) const { _impl->setName(name); }
  void _setObject(void* object) const { _impl->setObject(object); }
  QacZTRManagerI* _getManagerI() const { return _impl->getManager(); }
  bool _isFixed() const { return _impl->isBound(); }
  long _getValue() const { return _impl->getValue(); }
  long _getSize() const { return _impl->getSize(); }
  long _getMin() const { return _impl->getMin(); }
  long _getMax() const { return _impl->getMax(); }
  void _setValue(long v) const { _impl->setValue(v); }
  void _setMin(long v) const { _impl->setMin(v); }
  void _setMax(long v) const { _impl->setMax(v); }
  void _setRange(long lo, long hi) const { _impl->setRange(lo, hi); }
  void _display(std::ostream& out) const { _impl->display(out); }

protected:
  QacZTRIntExpI* _impl;
};

std::ostream& operator<<(std::ostream& out, const QacZTRIntExp& e);

class QacZTRIntSetI;

// The handle of a reversible integer set.
class QacZTRIntSet {
public:
  QacZTRIntSet(QacZTRIntSetI* impl = nullptr) : _impl(impl) {}
  // Over the given values (any order), full when fill is not 0.
  void _ctor(QacZTRManagerI* m, long n, const long* values, long fill);
  // The same on the manager of an engine.
  void _ctor(QacCPEngine engine, QacZTRIntArray values, long fill);
  void _ctor(QacCPEngine engine, long min, long max, long fill);
  // Over [min, max]; an empty universe when max < min.
  void _ctor(QacZTRManagerI* m, long min, long max, long fill);
  QacZTRIntSetI* getImpl() const { return _impl; }
  QacZTRManagerI* _getManagerI() const;
  long _getSize() const;
  bool _isIn(long v) const;
  bool _add(long v) const;
  bool _remove(long v) const;
  QacZTRIntSet _copy() const;
  void _empty() const;
  void _fill() const;
  long _getMin() const;
  long _getMax() const;
  bool _includes(QacZTRIntSet other) const;
  bool _intersects(QacZTRIntSet other) const;
  bool _same(QacZTRIntSet other) const { return _includes(other) && other._includes(*this); }
  void _display(std::ostream& out) const;

private:
  QacZTRIntSetI* _impl;
};
std::ostream& operator<<(std::ostream& out, const QacZTRIntSet& set);

class QacZTRIntSetIterator {
public:
  explicit QacZTRIntSetIterator(QacZTRIntSet s) { _ctor(s); }
  void _ctor(QacZTRIntSet s);
  bool ok() const { return _ok; }
  long operator*() const;
  QacZTRIntSetIterator& operator++();

private:
  QacZTRIntSetI* _set;
  long _position = -1;
  bool _ok = false;
};

class QacZTRIntVar : public QacZTRIntExp {
public:
  QacZTRIntVar() = default;
  // The expression's variable: itself, or the one linked to it.
  QacZTRIntVar(QacZTRIntExp e) : QacZTRIntExp(e.getImpl() ? e.getImpl()->getVariable() : nullptr) {}
  QacZTRIntVar(QacZTRIntExpI* e) : QacZTRIntExp(e ? e->getVariable() : nullptr) {}
  QacZTRIntVar& operator=(const QacZTRIntExp& e) {
    _impl = e.getImpl() ? e.getImpl()->getVariable() : nullptr;
    return *this;
  }
  // A variable of the class the bounds call for.
  void _ctor(QacZTRManagerI* m, long min, long max, const char* name = nullptr);
  void _ctor(QacZTRManagerI* m, long n, const long* values, const char* name = nullptr);
  // The same on the manager of an engine; the array's smallest and largest
  // values choose the class.
  void _ctor(QacCPEngine engine, long min, long max, const char* name = nullptr);
  void _ctor(QacCPEngine engine, QacZTRIntArray values, const char* name = nullptr);

  QacZTRIntVarI* getVarImpl() const { return static_cast<QacZTRIntVarI*>(_impl); }
  void _whenValue(QacIDemonI* d) const { getVarImpl()->whenValue(d); }
  void _whenRange(QacIDemonI* d) const { getVarImpl()->whenRange(d); }
  void _whenDomain(QacIDemonI* d) const { getVarImpl()->whenDomain(d); }
  void _setDomain(QacZTRIntVar y) const { getVarImpl()->setDomainUsingVar(y.getVarImpl()); }
  // Any order, repeats allowed.
  void _setDomain(long n, const long* values) const;
  void _removeDomain(long n, const long* values) const { getVarImpl()->removeDomain(n, values); }
  void _setDomain(QacZTRIntSet s) const { getVarImpl()->setDomainUsingSet(s.getImpl()); }
  void _removeDomain(QacZTRIntSet s) const { getVarImpl()->removeDomainUsingSet(s.getImpl()); }
  bool _isInProcess() const { return getVarImpl()->isInProcess(); }
  long _getOldMin() const { return getVarImpl()->getOldMin(); }
  long _getOldMax() const { return getVarImpl()->getOldMax(); }
  long _getMinDelta() const { return getVarImpl()->getMinDelta(); }
  long _getMaxDelta() const { return getVarImpl()->getMaxDelta(); }
  long _getSafeOldMin() const { return getVarImpl()->getSafeOldMin(); }
  long _getSafeOldMax() const { return getVarImpl()->getSafeOldMax(); }
  bool _isInDelta(long v) const { return getVarImpl()->isInDelta(v); }
  bool _isInDomain(long v) const { return getVarImpl()->isInDomain(v); }
  long _getNextHigher(long v) const { return getVarImpl()->getNextHigher(v); }
  long _getNextLower(long v) const { return getVarImpl()->getNextLower(v); }
  void _removeValue(long v) const { getVarImpl()->removeValue(v); }
  void _removeRange(long lo, long hi) const { getVarImpl()->removeInterval(lo, hi); }
};

// Walks the delta of a variable. The iterator lives in the manager's one
// scratch buffer: making another one overwrites it.
class QacZTRIntVarDeltaIterator {
public:
  explicit QacZTRIntVarDeltaIterator(QacZTRIntVar x);
  bool ok() const { return _valid; }
  long operator*() const { return _value; }
  bool _advance(long& v) { return _valid = _iterator->next(v); }
  QacZTRIntVarDeltaIterator& operator++() {
    _advance(_value);
    return *this;
  }

private:
  long _value = 0;
  bool _valid;
  QacDeltaIteratorI* _iterator;
};

class QacZTRIntExpIterator {
public:
  QacZTRIntExpIterator(QacZTRIntExp e, long current) : _e(e), _current(current) {}
  long _next() { return _current = _e.getImpl()->getVariable()->getNextHigher(_current); }

private:
  QacZTRIntExp _e;
  long _current;
};

// A new variable over [min, max]: a constant, a 0-1, a small (inside
// [0, 63]) or a general-domain variable. Bounds beyond the engine's
// integers are saturated.
QacZTRIntVarI* QacZTRNewIntVar(QacZTRManagerI* m, long min, long max, const char* name);
QacZTRIntVarI* QacZTRNewIntVar(QacZTRManagerI* m, long n, const long* values, const char* name);
// Unnamed 0 and 1 are the manager's shared constants.
QacZTRIntExpI* QacIntConst(QacZTRManagerI* m, long value, const char* name = nullptr);
bool QacZTRAllQacBinaryVar(long n, QacZTRIntExpI** exprs);

// An integer array interned by a manager: equal arrays share one copy.
class QacZTRConstIntArray {
public:
  QacZTRConstIntArray(QacZTRManagerI* m, long n, const long* values);
  const long* getValues() const { return _values; }
  long getSize() const { return _values ? _values[-1] : 0; }
  void display(std::ostream& out) const;

private:
  const long* _values;
};
std::ostream& operator<<(std::ostream& out, const QacZTRConstIntArray& array);

class QacZTRIntPredicateI {
public:
  virtual ~QacZTRIntPredicateI() {}
  virtual bool isTrue(QacZTRIntArray tuple) = 0;
};

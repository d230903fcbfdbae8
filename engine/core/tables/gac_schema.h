// Constraints that reason value by value over an array of variables: the
// waiting-list base (values removed since the constraint last ran, and a
// restorer per choice point), the GAC schema on top of it (every value keeps
// one supporting tuple; a value without support is removed), and the two
// schemas that find supports: by a predicate on tuples, or in a closed set
// of allowed tuples.
#pragma once

#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/constraints/int_types.h"
#include "engine/core/manager/goals.h"

class QacDomainIndexerI;
class QacZTRECSetOfSharedTupleI;
class QacZTRECSharedTupleI;
class QacZTRIntPredicateI;
class QacZTRWLVariableI;
class QacZTRECTupleI;
class QacZTRECEltOfTupleI;
class QacZTRGACSchemaI;

class QacZTRWLValueI {
public:
  QacZTRWLValueI(QacZTRWLVariableI* variable, long value) : _variable(variable), _value(value) {}
  void print(std::ostream& out) const;

  QacZTRWLVariableI* _variable;
  long _value;
  QacZTRWLValueI* _nextRemoved = nullptr;
};

class QacZTRWLVariableI {
public:
  QacZTRWLVariableI(QacZTRManagerI* manager, QacZTRIntVarI* variable, long index);
  long getSizeMax() const { return _size; }
  // The value object of v, or null for a value the variable did not hold
  // when the constraint was posted.
  QacZTRWLValueI* getValue(long v) const;
  // Puts the value object of each value lost since the last propagation at
  // the front of the removed list.
  void updateDomain(QacZTRManagerI* manager);
  void clearRemoved() { _removed = nullptr; }

  long _index;
  QacZTRWLValueI** _values;
  QacZTRIntVarI* _variable;
  QacZTRWLValueI* _removed = nullptr;
  QacZTRWLVariableI* _nextWaiting = nullptr;
  QacDomainIndexerI* _indexer;
  long _size;
};

class QacZTRWLConstraintI : public QacZTRConstraintI {
public:
  QacZTRWLConstraintI(QacZTRManagerI* manager, QacZTRIntVarArray vars);
  void post() override;
  virtual void wlPost() = 0;
  virtual QacZTRGoalI* defineRestorer() = 0;
  // The domain demon's work for one position, then the constraint queued.
  void varDemon(long position);
  void updateVariable(long position);
  // A choice point since the last activity starts a new restorer.
  void checkStamp();
  void reinitWaitingList();

  long _n;
  uint64_t _postStamp = 0;
  uint64_t _currentStamp = 0;
  QacZTRWLVariableI** _variables = nullptr;
  QacZTRWLVariableI* _waitingList = nullptr;
  QacZTRIntVarArray _vars;
  QacZTRGoalI* _restorer = nullptr;
  long _firstPropagation = 1;
};

class QacZTRWLConstraintIVarDomainI : public QacZTRDemonI {
public:
  QacZTRWLConstraintIVarDomainI(QacZTRManagerI* manager, QacZTRWLConstraintI* ct, long position)
      : QacZTRDemonI(manager, ct), _ct(ct), _position(position) {}
  void propagate() override { _ct->varDemon(_position); }
  void display(std::ostream& out) const override;

  QacZTRWLConstraintI* _ct;
  long _position;
};

QacZTRWLConstraintIVarDomainI* QacZTRWLConstraintIVarDomain(QacZTRManagerI* manager, QacZTRWLConstraintI* ct,
                                                            long position);

class QacECVariableI : public QacZTRWLVariableI {
public:
  // One value object per value of the current domain.
  QacECVariableI(QacZTRManagerI* manager, QacZTRIntVarI* variable, long index);
};

class QacZTRECValueI : public QacZTRWLValueI {
public:
  using QacZTRWLValueI::QacZTRWLValueI;
  void addEltToSC(QacZTRECEltOfTupleI* e);
  void removeEltFromSC(QacZTRECEltOfTupleI* e);
  void addEltToL(QacZTRECEltOfTupleI* e);
  void removeEltFromL(QacZTRECEltOfTupleI* e);
  // The first tuple of the SC list whose values are all in their domains;
  // dead elements met on the way leave the list.
  QacZTRECTupleI* seekInferableSupport();
  void printSC(std::ostream& out) const;
  bool isInDomain() const;

  QacZTRECEltOfTupleI* _scList = nullptr;
  QacZTRECEltOfTupleI* _nextSupported = nullptr;
  QacZTRECTupleI* _last = nullptr;
  uint64_t _stamp = 0;
  QacZTRECValueI* _nextLastNull = nullptr;
  QacZTRECEltOfTupleI* _lList = nullptr;
};

class QacZTRECEltOfTupleI {
public:
  void init(QacZTRECValueI* value, QacZTRECTupleI* tuple);
  long getIndex() const { return _value->_variable->_index; }
  void print(std::ostream& out) const;

  QacZTRECValueI* _value;
  QacZTRECTupleI* _tuple;
  QacZTRECEltOfTupleI* _scNext;
  QacZTRECEltOfTupleI* _scPrev;
  QacZTRECEltOfTupleI* _lNext;
  QacZTRECEltOfTupleI* _lPrev;
};

class QacZTRECTupleI {
public:
  void init(QacZTRGACSchemaI* schema, const long* values);
  // Gives the elements, their array and the tuple back to the allocator.
  void destroy();
  void removeAllEltFromSC();
  void addAllEltToSC();
  void removeAllEltFromL(QacZTRECValueI* value);
  void addAllEltToL(QacZTRECValueI* value);
  bool isValid() const;
  void print(std::ostream& out) const;
  void printSupp(std::ostream& out) const;

  QacZTRGACSchemaI* _schema;
  long _invalid;
  QacZTRECEltOfTupleI** _elements;
  QacZTRECEltOfTupleI* _sList;
  QacZTRECTupleI* _nextSaved;
  QacZTRECTupleI* _prevSaved;
  QacZTRECTupleI* _nextLast;
  QacZTRECValueI* _lastOf;
  QacZTRECSharedTupleI* _sharedTuple;
  // The restorer whose saved list holds the tuple, so that a tuple heading
  // an older restorer's list leaves it cleanly.
  class QacZTRECRestorerI* _savedBy;
};

class QacZTRRestorerI : public QacZTRGoalI {
public:
  using QacZTRGoalI::QacZTRGoalI;
  void display(std::ostream& out) const override;

  long _flag = 0;
};

class QacZTRECRestorerI : public QacZTRRestorerI {
public:
  QacZTRECRestorerI(QacZTRManagerI* manager, QacZTRGACSchemaI* schema) : QacZTRRestorerI(manager), _schema(schema) {}
  void addTupleToRestore(QacZTRECTupleI* t);
  void addLastToRestore(QacZTRECTupleI* t);
  void restoreTuples();
  void restoreLast();
  void restoreLastNull();
  QacZTRGoalI* execute() override;
  void printT() const {}

  QacZTRGACSchemaI* _schema;
  QacZTRECTupleI* _savedTuples = nullptr;
  QacZTRECTupleI* _lastList = nullptr;
  QacZTRECValueI* _lastNullList = nullptr;
};

class QacZTRGACSchemaI : public QacZTRWLConstraintI {
public:
  QacZTRGACSchemaI(QacZTRManagerI* manager, QacZTRIntVarArray vars);
  void propagate() override;
  void wlPost() override;
  QacZTRGoalI* defineRestorer() override;
  // A tuple containing v whose values are all in their domains, after the
  // last one returned for v; null when none remains.
  virtual QacZTRECTupleI* seekNextSupport(QacZTRECValueI* v) = 0;

  QacZTRECTupleI* createTuple(const long* values);
  void saveTuple(QacZTRECTupleI* t);
  void removeTupleFromRestorer(QacZTRECTupleI* t);
  QacZTRECValueI* removeSupportedValue(QacZTRECTupleI* t, QacZTRECValueI* after);
  void manageLast(QacZTRECValueI* v, QacZTRECTupleI* u);
  void deleteCertainSavedTuples();
  long checkAllSupport(std::ostream& out);
  long checkNoSupportContainsThisValue(QacZTRECValueI* w, std::ostream& out);
  QacZTRECValueI* valueAt(long position, long value) const {
    return static_cast<QacZTRECValueI*>(_variables[position]->getValue(value));
  }

private:
  QacZTRECRestorerI* restorer() const { return static_cast<QacZTRECRestorerI*>(_restorer); }
  void firstPropagation();
  void propagateVar(QacZTRWLVariableI* x);
  // Moves v to the front of u's S list.
  void supportBy(QacZTRECValueI* v, QacZTRECTupleI* u);
  // A new support for v, or null after removing v's value.
  QacZTRECTupleI* findSupport(QacZTRECValueI* v);
};

// Supports found by enumerating the tuples of the current domains in
// lexicographic order and testing a predicate.
class QacZTRGACSPredicateI : public QacZTRGACSchemaI {
public:
  QacZTRGACSPredicateI(QacZTRManagerI* manager, QacZTRIntVarArray vars, QacZTRIntPredicateI* predicate);
  QacZTRECTupleI* seekNextSupport(QacZTRECValueI* v) override;
  long isPredicateTrue(QacZTRIntArray tuple);
  long nextTuple(QacZTRECValueI* v, long position);
  long copyLastInTuple(long from, long to, QacZTRECTupleI* last, long& out);
  long seekCandidateTuple(QacZTRECValueI* v);

  QacZTRIntPredicateI* _predicate;
  QacZTRIntArray _work;
  long _restart = 0;

private:
  void resetAfter(long position, long i, long a);
};

// Accepts a tuple when it is not in the set: with the predicate schema,
// the negation of an allowed-tuple constraint.
class QacZTRGACForbiddenI : public QacZTRIntPredicateI {
public:
  explicit QacZTRGACForbiddenI(QacZTRECSetOfSharedTupleI* set) : _set(set) {}
  bool isTrue(QacZTRIntArray tuple) override;

  QacZTRECSetOfSharedTupleI* _set;
};

// Supports among the tuples of a closed set: the tuples holding the value
// at its position, walked from the last support on.
class QacZTRGACSAllowedI : public QacZTRGACSchemaI {
public:
  QacZTRGACSAllowedI(QacZTRManagerI* manager, QacZTRIntVarArray vars, QacZTRECSetOfSharedTupleI* set);
  QacZTRECTupleI* seekNextSupport(QacZTRECValueI* v) override;
  long isSharedTupleValid(const QacZTRECSharedTupleI* t) const;
  QacZTRECTupleI* createNewTuple(QacZTRECSharedTupleI* t);

  QacZTRECSetOfSharedTupleI* _set;
  QacZTRECSharedTupleI** _fixedCursors;
};

// Reduces each variable to the values of its position in the set, then adds
// the allowed-tuple schema; acts once.
class QacZTRGACSAllowedCallerCtI : public QacZTRConstraintI {
public:
  QacZTRGACSAllowedCallerCtI(QacZTRManagerI* manager, QacZTRIntVarArray vars, QacZTRECSetOfSharedTupleI* set)
      : QacZTRConstraintI(manager), _set(set), _vars(vars) {}
  void post() override {}
  void propagate() override;
  QacZTRConstraintI* makeOpposite() override;

  QacZTRECSetOfSharedTupleI* _set;
  QacZTRIntVarArray _vars;
};

// Integer tuple sets (hash sets of fixed-arity tuples) and the table
// constraints over them: allowed or forbidden combinations, and the element
// table x = a[y].
#pragma once

#include <cstdint>
#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/env/arrays.h"
#include "modelling/expr/expr_arrays.h"

// One chain entry: the set's own copy of a tuple and its hash.
class QorIntTupleI : public QorEnvObjectI {
 public:
  QorIntTupleI(QorEnvI* env, QorArrayI* tuple, uint64_t hash, QorIntTupleI* next)
      : QorEnvObjectI(env), _tuple(tuple), _hash(hash), _next(next) {}
  QorArrayI* getTuple() const { return _tuple; }
  uint64_t getHash() const { return _hash; }
  QorIntTupleI* getNext() const { return _next; }

 private:
  friend class QorIntTupleSetI;
  QorArrayI* _tuple;
  uint64_t _hash;
  QorIntTupleI* _next;
};

class QorIntTupleSetI : public QorExtractableI {
  QOR_RTTI_DECL(QorIntTupleSetI, QorExtractableI)
  QOR_CP_HOOKS_DECL(QorIntTupleSetI)
 public:
  QorIntTupleSetI(QorEnvI* env, long arity, const char* name = nullptr);
  ~QorIntTupleSetI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;

  // False for a tuple of another size or one already held.
  bool add(QorArrayI* tuple);
  bool remove(QorArrayI* tuple);
  bool isIn(QorArrayI* tuple) const;
  long getArity() const { return _arity; }
  long getCardinality() const { return _size; }

  // Iteration order: buckets in increasing index, each chain from its head.
  long getBucketCount() const { return _mask + 1; }
  QorIntTupleI* getBucket(long i) const { return _buckets[i]; }
  template <class F>
  void forEachTuple(F f) const {
    for (long b = 0; b <= _mask; ++b)
      for (QorIntTupleI* e = _buckets[b]; e; e = e->getNext()) f(e->getTuple());
  }

  // Jenkins' lookup2 mix over the first arity values, in 64-bit words.
  static uint64_t Hash(const QorArrayI* tuple, long arity);

 private:
  QorIntTupleI* find(const QorArrayI* tuple, uint64_t hash, QorIntTupleI** previous) const;
  bool sameValues(const QorArrayI* a, const QorArrayI* b) const;
  void rehash();

  long _arity;
  long _size = 0;
  long _mask = 7;
  QorIntTupleI** _buckets;
};

// Notices of a tuple entering or leaving a set.
class QorIntTupleSetChange : public QorChange {
 public:
  QorIntTupleSetChange(QorIntTupleSetI* set, QorArrayI* tuple) : _set(set), _tuple(tuple) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _set; }
  QorIntTupleSetI* getTupleSet() const { return _set; }
  QorArrayI* getTuple() const { return _tuple; }

 private:
  QorIntTupleSetI* _set;
  QorArrayI* _tuple;
};

class QorIntTupleSetAddTuple : public QorIntTupleSetChange {
  QOR_RTTI_DECL(QorIntTupleSetAddTuple, QorChange)
  QOR_CHANGE_HOOK_DECL(QorIntTupleSetAddTuple)
 public:
  using QorIntTupleSetChange::QorIntTupleSetChange;
};

class QorIntTupleSetRemoveTuple : public QorIntTupleSetChange {
  QOR_RTTI_DECL(QorIntTupleSetRemoveTuple, QorChange)
  QOR_CHANGE_HOOK_DECL(QorIntTupleSetRemoveTuple)
 public:
  using QorIntTupleSetChange::QorIntTupleSetChange;
};

// Handles; the object form reads the objects' addresses as integers.
template <class Tuple>
class QorTupleSetHandle {
 public:
  QorTupleSetHandle(QorIntTupleSetI* impl = nullptr) : _impl(impl) {}
  QorTupleSetHandle(const QorEnv& env, long arity);
  QorIntTupleSetI* getImpl() const { return _impl; }
  long getArity() const;
  long getCardinality() const;
  bool add(const Tuple& tuple) const;
  bool remove(const Tuple& tuple) const;
  bool isIn(const Tuple& tuple) const;
  void end();

 private:
  QorIntTupleSetI* checked(const Tuple* tuple) const;
  QorIntTupleSetI* _impl;
};

using QorIntTupleSet = QorTupleSetHandle<QorIntArray>;
using QorAnyTupleSet = QorTupleSetHandle<QorAnyArray>;
extern template class QorTupleSetHandle<QorIntArray>;
extern template class QorTupleSetHandle<QorAnyArray>;

std::ostream& operator<<(std::ostream& os, const QorIntTupleSet& set);
std::ostream& operator<<(std::ostream& os, const QorAnyTupleSet& set);

// The variables' values must (compatible 1) or must not (0) form a tuple of
// the shared set.
class QorIntTableSetConstraintI : public QorConstraintI {
  QOR_RTTI_DECL(QorIntTableSetConstraintI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIntTableSetConstraintI)
 public:
  QorIntTableSetConstraintI(QorEnvI* env, QorIntVarArray vars, QorIntTupleSetI* set, long compatible,
                            const char* name = nullptr);
  ~QorIntTableSetConstraintI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntVarArray getVars() const { return _vars; }
  QorIntTupleSetI* getSet() const { return _set; }
  long getCompatible() const { return _compatible; }

 private:
  QorIntVarArray _vars;
  QorIntTupleSetI* _set;
  long _compatible;
};

// x = a[y].
class QorIntTableElementConstraint2I : public QorConstraintI {
  QOR_RTTI_DECL(QorIntTableElementConstraint2I, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIntTableElementConstraint2I)
 public:
  QorIntTableElementConstraint2I(QorEnvI* env, QorNumVarI* y, QorIntArray a, QorNumVarI* x,
                                 const char* name = nullptr);
  ~QorIntTableElementConstraint2I() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorNumVarI* getY() const { return _y; }
  QorIntArray getA() const { return _a; }
  QorNumVarI* getX() const { return _x; }

 private:
  QorNumVarI* _y;
  QorIntArray _a;
  QorNumVarI* _x;
};

QorConstraint QorTableConstraint(const QorEnv& env, const QorIntVarArray& vars, const QorIntTupleSet& set,
                                 long compatible);
QorConstraint QorTableConstraint(const QorEnv& env, const QorIntVar& x, const QorIntVar& y, const QorIntTupleSet& set,
                                 long compatible);
QorConstraint QorTableConstraint(const QorEnv& env, const QorIntVar& x, const QorIntVar& y, const QorIntVar& z,
                                 const QorIntTupleSet& set, long compatible);
QorConstraint QorTableConstraint(const QorEnv& env, const QorIntVar& y, const QorIntArray& a, const QorNumVar& x);
QorConstraint QorAllowedAssignments(const QorEnv& env, const QorIntVarArray& vars, const QorIntTupleSet& set);
QorConstraint QorAllowedAssignments(const QorEnv& env, const QorIntVar& x, const QorIntVar& y,
                                    const QorIntTupleSet& set);
QorConstraint QorAllowedAssignments(const QorEnv& env, const QorIntVar& x, const QorIntVar& y, const QorIntVar& z,
                                    const QorIntTupleSet& set);
QorConstraint QorForbiddenAssignments(const QorEnv& env, const QorIntVarArray& vars, const QorIntTupleSet& set);
QorConstraint QorForbiddenAssignments(const QorEnv& env, const QorIntVar& x, const QorIntVar& y,
                                      const QorIntTupleSet& set);
QorConstraint QorForbiddenAssignments(const QorEnv& env, const QorIntVar& x, const QorIntVar& y, const QorIntVar& z,
                                      const QorIntTupleSet& set);

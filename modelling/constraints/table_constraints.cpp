#include "modelling/constraints/table_constraints.h"

#include <ostream>

#include "modelling/constraints/constraint_fields.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/memory.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorIntTupleSetI)
QOR_CP_HOOKS_IMPL(QorIntTableSetConstraintI)
QOR_CP_HOOKS_IMPL(QorIntTableElementConstraint2I)
QOR_CHANGE_HOOK_IMPL(QorIntTupleSetAddTuple)
QOR_CHANGE_HOOK_IMPL(QorIntTupleSetRemoveTuple)

namespace {


QorIntTupleI** newBuckets(QorEnvI* env, long n) {
  auto** b = static_cast<QorIntTupleI**>(env->alloc(sizeof(QorIntTupleI*) * size_t(n)));
  for (long i = 0; i < n; ++i) b[i] = nullptr;
  return b;
}

long valueAt(const QorArrayI* a, long i) { return a->at<long>(i); }

void mix(uint64_t& a, uint64_t& b, uint64_t& c) {
  a -= b; a -= c; a ^= c >> 13;
  b -= c; b -= a; b ^= a << 8;
  c -= a; c -= b; c ^= b >> 13;
  a -= b; a -= c; a ^= c >> 12;
  b -= c; b -= a; b ^= a << 16;
  c -= a; c -= b; c ^= b >> 5;
  a -= b; a -= c; a ^= c >> 3;
  b -= c; b -= a; b ^= a << 10;
  c -= a; c -= b; c ^= b >> 15;
}

// The values of one tuple, ten to a line.
void printTuple(std::ostream& os, const QorArrayI* t) {
  QorPrintArrayItems(os, t->getSize(), [&](long i) { os << valueAt(t, i); });
  os << std::endl;
}

}  // namespace

// ---- Tuple sets ----

QorIntTupleSetI::QorIntTupleSetI(QorEnvI* env, long arity, const char* name)
    : QorExtractableI(env, name), _arity(arity), _buckets(newBuckets(env, 8)) {}

QorIntTupleSetI::~QorIntTupleSetI() {
  for (long b = 0; b <= _mask; ++b) {
    QorIntTupleI* e = _buckets[b];
    while (e) {
      QorIntTupleI* next = e->_next;
      delete e->_tuple;
      delete e;
      e = next;
    }
  }
  _env->free(_buckets, sizeof(QorIntTupleI*) * size_t(_mask + 1));
}

uint64_t QorIntTupleSetI::Hash(const QorArrayI* tuple, long arity) {
  uint64_t a = 0x9e3779b9u, b = 0x9e3779b9u, c = 1234321u;
  long i = 0;
  for (; arity - i >= 3; i += 3) {
    a += uint64_t(valueAt(tuple, i));
    b += uint64_t(valueAt(tuple, i + 1));
    c += uint64_t(valueAt(tuple, i + 2));
    mix(a, b, c);
  }
  c += 4u * uint64_t(arity);
  if (arity - i == 2) {
    b += uint64_t(valueAt(tuple, i + 1));
    a += uint64_t(valueAt(tuple, i));
  } else if (arity - i == 1) {
    a += uint64_t(valueAt(tuple, i));
  }
  mix(a, b, c);
  return c;
}

bool QorIntTupleSetI::sameValues(const QorArrayI* a, const QorArrayI* b) const {
  for (long i = 0; i < _arity; ++i)
    if (valueAt(a, i) != valueAt(b, i)) return false;
  return true;
}

QorIntTupleI* QorIntTupleSetI::find(const QorArrayI* tuple, uint64_t hash, QorIntTupleI** previous) const {
  QorIntTupleI* before = nullptr;
  for (QorIntTupleI* e = _buckets[hash & uint64_t(_mask)]; e; before = e, e = e->_next) {
    if (e->_hash == hash && sameValues(e->_tuple, tuple)) {
      if (previous) *previous = before;
      return e;
    }
  }
  return nullptr;
}

bool QorIntTupleSetI::add(QorArrayI* tuple) {
  if (_arity < 0 || tuple->getSize() != _arity) return false;
  const uint64_t hash = Hash(tuple, _arity);
  if (find(tuple, hash, nullptr)) return false;
  QorArrayI* copy = new (tuple->getAllocator()) QorArrayI(tuple->getAllocator(), tuple);
  QorIntTupleI*& head = _buckets[hash & uint64_t(_mask)];
  head = new (_env) QorIntTupleI(_env, copy, hash, head);
  if (++_size > _mask) rehash();
  QorIntTupleSetAddTuple notice(this, copy);
  notify(notice);
  return true;
}

bool QorIntTupleSetI::remove(QorArrayI* tuple) {
  if (_arity < 0 || tuple->getSize() != _arity) return false;
  const uint64_t hash = Hash(tuple, _arity);
  QorIntTupleI* previous = nullptr;
  QorIntTupleI* e = find(tuple, hash, &previous);
  if (!e) return false;
  if (previous)
    previous->_next = e->_next;
  else
    _buckets[hash & uint64_t(_mask)] = e->_next;
  delete e->_tuple;
  delete e;
  --_size;
  QorIntTupleSetRemoveTuple notice(this, tuple);
  notify(notice);
  return true;
}

bool QorIntTupleSetI::isIn(QorArrayI* tuple) const {
  if (_arity < 0 || tuple->getSize() != _arity) return false;
  return find(tuple, Hash(tuple, _arity), nullptr) != nullptr;
}

// Entries move with their stored hash; each lands on the head of its new bucket.
void QorIntTupleSetI::rehash() {
  const long mask = 2 * _mask + 1;
  QorIntTupleI** buckets = newBuckets(_env, mask + 1);
  for (long b = 0; b <= _mask; ++b) {
    QorIntTupleI* e = _buckets[b];
    while (e) {
      QorIntTupleI* next = e->_next;
      QorIntTupleI*& head = buckets[e->_hash & uint64_t(mask)];
      e->_next = head;
      head = e;
      e = next;
    }
  }
  _env->free(_buckets, sizeof(QorIntTupleI*) * size_t(_mask + 1));
  _buckets = buckets;
  _mask = mask;
}

QorExtractableI* QorIntTupleSetI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorIntTupleSetI(env, _arity);
  forEachTuple([&](QorArrayI* t) {
    QorIntArray copy(QorEnv(env), 0);
    copy.add(QorIntArray(t));
    clone->add(copy.getImpl());
    copy.end();
  });
  return clone;
}

void QorIntTupleSetI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->endVisit(this);
}

void QorIntTupleSetI::display(std::ostream& os) const {
  forEachTuple([&](QorArrayI* t) { printTuple(os, t); });
}

// ---- Handles ----

namespace {
template <class Tuple>
const char* emptySetMessage();
template <>
const char* emptySetMessage<QorIntArray>() {
  return "QorIntTupleSet: using empty handle";
}
template <>
const char* emptySetMessage<QorAnyArray>() {
  return "QorAnyTupleSet: using empty handle";
}
}  // namespace

template <class Tuple>
QorTupleSetHandle<Tuple>::QorTupleSetHandle(const QorEnv& env, long arity)
    : _impl(new (env.getImpl()) QorIntTupleSetI(env.getImpl(), arity)) {}

template <class Tuple>
QorIntTupleSetI* QorTupleSetHandle<Tuple>::checked(const Tuple* tuple) const {
  if (!_impl) throw QorEmptyHandleException(emptySetMessage<Tuple>());
  if (tuple && !tuple->getImpl()) throw QorEmptyHandleException();
  return _impl;
}

template <class Tuple>
long QorTupleSetHandle<Tuple>::getArity() const {
  return checked(nullptr)->getArity();
}
template <class Tuple>
long QorTupleSetHandle<Tuple>::getCardinality() const {
  return checked(nullptr)->getCardinality();
}
template <class Tuple>
bool QorTupleSetHandle<Tuple>::add(const Tuple& tuple) const {
  return checked(&tuple)->add(tuple.getImpl());
}
template <class Tuple>
bool QorTupleSetHandle<Tuple>::remove(const Tuple& tuple) const {
  return checked(&tuple)->remove(tuple.getImpl());
}
template <class Tuple>
bool QorTupleSetHandle<Tuple>::isIn(const Tuple& tuple) const {
  return checked(&tuple)->isIn(tuple.getImpl());
}
template <class Tuple>
void QorTupleSetHandle<Tuple>::end() {
  if (_impl) _impl->end();
  _impl = nullptr;
}

template class QorTupleSetHandle<QorIntArray>;
template class QorTupleSetHandle<QorAnyArray>;

std::ostream& operator<<(std::ostream& os, const QorIntTupleSet& set) {
  if (set.getImpl()) set.getImpl()->display(os);
  return os;
}

std::ostream& operator<<(std::ostream& os, const QorAnyTupleSet& set) {
  if (set.getImpl()) set.getImpl()->display(os);
  return os;
}

// ---- Table constraints ----

QorIntTableSetConstraintI::QorIntTableSetConstraintI(QorEnvI* env, QorIntVarArray vars, QorIntTupleSetI* set,
                                                     long compatible, const char* name)
    : QorConstraintI(env, name), _vars(vars), _set(set), _compatible(compatible) {}

QorIntTableSetConstraintI::~QorIntTableSetConstraintI() {
  if (_vars.getImpl()) _vars.end();
}

// The clone gets a set of its own with the same tuples.
QorExtractableI* QorIntTableSetConstraintI::makeClone(QorEnvI* env) const {
  QorIntVarArray vars = _vars.getClone(env);
  auto* set = static_cast<QorIntTupleSetI*>(_set->makeClone(env));
  return new (env) QorIntTableSetConstraintI(env, vars, set, _compatible);
}

void QorIntTableSetConstraintI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _vars);
  v->visitChildren(this, _set);
  v->endVisit(this);
}

void QorIntTableSetConstraintI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorIntTableSetConstraintI", this);
  os << "  _vars " << _vars << std::endl;
  os << "  _set ";
  _set->display(os);
  os << std::endl;
  os << "  _compatible " << _compatible << std::endl;
}

QorIntTableElementConstraint2I::QorIntTableElementConstraint2I(QorEnvI* env, QorNumVarI* y, QorIntArray a,
                                                               QorNumVarI* x, const char* name)
    : QorConstraintI(env, name), _y(y), _a(a), _x(x) {}

QorIntTableElementConstraint2I::~QorIntTableElementConstraint2I() { _a.end(); }

QorExtractableI* QorIntTableElementConstraint2I::makeClone(QorEnvI* env) const {
  auto* y = static_cast<QorNumVarI*>(env->getClone(_y));
  auto* x = static_cast<QorNumVarI*>(env->getClone(_x));
  QorIntArray a(QorEnv(env), 0);
  a.add(_a);
  return new (env) QorIntTableElementConstraint2I(env, y, a, x);
}

void QorIntTableElementConstraint2I::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _x);
  v->visitChildren(this, _y);
  v->endVisit(this);
}

void QorIntTableElementConstraint2I::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorIntTableElementConstraint2I", this);
  os << "  _y ";
  if (_y) _y->display(os);
  os << std::endl;
  os << "  _a " << _a << std::endl;
  os << "  _x ";
  if (_x) _x->display(os);
  os << std::endl;
}

// ---- Factories ----

namespace {

void requireVars(const QorIntVarArray& vars) {
  if (!vars.getImpl()) throw QorEmptyHandleException("Using empty QorIntVarArray handle.");
}
void requireSet(const QorIntTupleSet& set) {
  if (!set.getImpl()) throw QorEmptyHandleException("Using empty QorIntTupleSet handle.");
}
void requireVar(const QorIntVar& x) {
  if (!x.getImpl()) throw QorEmptyHandleException("Using empty QorIntVar handle.");
}
void sameEnv(const QorEnvI* a, const QorEnvI* b) {
  if (a != b) throw QorWrongUsage("Constraint mixing environments.");
}

// The environment of an array made by an environment's general allocator.
QorEnvI* environmentOf(const QorArrayI* a) {
  QorGenAlloc* g = a->getAllocator();
  return g && g->isType(QorKorvelAlloc::GetTypeInfo()) ? static_cast<QorKorvelAlloc*>(g)->getEnv() : nullptr;
}

QorConstraint tableOver(const QorEnv& env, const QorIntVarArray& vars, const QorIntTupleSet& set, long compatible) {
  return QorConstraint(new (env.getImpl())
                           QorIntTableSetConstraintI(env.getImpl(), QorCopyArray(vars), set.getImpl(), compatible));
}

}  // namespace

QorConstraint QorTableConstraint(const QorEnv& env, const QorIntVarArray& vars, const QorIntTupleSet& set,
                                 long compatible) {
  requireVars(vars);
  requireSet(set);
  sameEnv(vars.getEnvI(), set.getImpl()->getEnv());
  return tableOver(env, vars, set, compatible);
}

QorConstraint QorTableConstraint(const QorEnv& env, const QorIntVar& x, const QorIntVar& y, const QorIntTupleSet& set,
                                 long compatible) {
  requireVar(x);
  requireVar(y);
  requireSet(set);
  sameEnv(x->getEnv(), set.getImpl()->getEnv());
  sameEnv(x->getEnv(), y->getEnv());
  QorIntVarArray pair(env, 0);
  pair.add(x);
  pair.add(y);
  QorConstraint c = tableOver(env, pair, set, compatible);
  pair.end();
  return c;
}

QorConstraint QorTableConstraint(const QorEnv& env, const QorIntVar& x, const QorIntVar& y, const QorIntVar& z,
                                 const QorIntTupleSet& set, long compatible) {
  requireVar(x);
  requireVar(y);
  requireVar(z);
  requireSet(set);
  sameEnv(x->getEnv(), set.getImpl()->getEnv());
  sameEnv(x->getEnv(), y->getEnv());
  sameEnv(x->getEnv(), z->getEnv());
  QorIntVarArray triple(env, 0);
  triple.add(x);
  triple.add(y);
  triple.add(z);
  QorConstraint c = tableOver(env, triple, set, compatible);
  triple.end();
  return c;
}

QorConstraint QorTableConstraint(const QorEnv& env, const QorIntVar& y, const QorIntArray& a, const QorNumVar& x) {
  requireVar(y);
  if (!a.getImpl()) throw QorEmptyHandleException("Using empty QorIntArray handle.");
  if (!x.getImpl()) throw QorEmptyHandleException("Using empty QorNumVar handle.");
  QorEnvI* arrayEnv = environmentOf(a.getImpl());
  if (arrayEnv) {
    sameEnv(y->getEnv(), arrayEnv);
    sameEnv(x->getEnv(), arrayEnv);
  } else {
    sameEnv(y->getEnv(), x->getEnv());
  }
  return QorConstraint(new (env.getImpl()) QorIntTableElementConstraint2I(env.getImpl(), y.getImpl(),
                                                                          QorCopyArray(a), x.getImpl()));
}

QorConstraint QorAllowedAssignments(const QorEnv& env, const QorIntVarArray& vars, const QorIntTupleSet& set) {
  return QorTableConstraint(env, vars, set, 1);
}
QorConstraint QorAllowedAssignments(const QorEnv& env, const QorIntVar& x, const QorIntVar& y,
                                    const QorIntTupleSet& set) {
  return QorTableConstraint(env, x, y, set, 1);
}
QorConstraint QorAllowedAssignments(const QorEnv& env, const QorIntVar& x, const QorIntVar& y, const QorIntVar& z,
                                    const QorIntTupleSet& set) {
  return QorTableConstraint(env, x, y, z, set, 1);
}
QorConstraint QorForbiddenAssignments(const QorEnv& env, const QorIntVarArray& vars, const QorIntTupleSet& set) {
  return QorTableConstraint(env, vars, set, 0);
}
QorConstraint QorForbiddenAssignments(const QorEnv& env, const QorIntVar& x, const QorIntVar& y,
                                      const QorIntTupleSet& set) {
  return QorTableConstraint(env, x, y, set, 0);
}
QorConstraint QorForbiddenAssignments(const QorEnv& env, const QorIntVar& x, const QorIntVar& y, const QorIntVar& z,
                                      const QorIntTupleSet& set) {
  return QorTableConstraint(env, x, y, z, set, 0);
}

#include "modelling/expr/element.h"

#include <limits>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/expr/lin_term.h"
#include "modelling/objects/env_services.h"

namespace {

// The position an index value designates: truncated toward zero.
long positionOf(double v) {
  if (v != v) return 0;
  if (v >= 9.2233720368547758e18) return std::numeric_limits<long>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<long>::min();
  return static_cast<long>(v);
}

template <class A>
A copyValues(QorEnvI* env, const A& a) {
  A copy(QorEnv(env), 0);
  if (a.getImpl()) copy.add(a);
  return copy;
}

template <class A>
A copyExprs(QorEnvI* env, const A& a) {
  A copy(QorEnv(env), 0);
  for (long i = 0; i < a.getSize(); ++i) copy.add(QorNumExprArg(a.get(i)));
  return copy;
}

// Elements cloned into env, in a new array.
template <class A>
A cloneExprs(QorEnvI* env, const A& a) {
  A copy(QorEnv(env), 0);
  for (long i = 0; i < a.getSize(); ++i) copy.add(QorNumExprArg(a.get(i) ? QorCloneOf(env, a.get(i)) : nullptr));
  return copy;
}

// Removal sweep of an expression-array element: the node goes with its index;
// otherwise its array loses the elements being removed.
template <class Node, class A>
void removeSweep(Node* node, QorIntExprI* index, A& array) {
  QorEnvI* env = node->getEnv();
  bool indexGone = index->getId() == -1 || index->isMarkedForRemoval();
  if (indexGone) env->removeFromAllAndDestroy(node, 0);
  if (array.getImpl()) array.removeMarked();
}

// The position checked against the array: reading outside it is refused.
long checkedPosition(double v, long n) {
  long p = positionOf(v);
  if (p < 0 || p >= n) throw QorWrongUsage("Index out of bound for element expression");
  return p;
}

}  // namespace

// ---- arrays of expressions ----

QOR_CP_HOOKS_IMPL(QorNumExprArrayElementI)

QorNumExprArrayElementI::QorNumExprArrayElementI(QorEnvI* env, QorIntExprI* index, QorNumExprArray array)
    : QorNumExprI(env), _index(index), _array(array) {
  _index->incrExprUsed();
  _array.lockExprs();
}

QorNumExprArrayElementI::~QorNumExprArrayElementI() {
  QorReleaseExpr(_env, _index);
  if (!_env->isEnding()) _array.releaseExprs();
  _array.end();
}

QorExtractableI* QorNumExprArrayElementI::makeClone(QorEnvI* env) const {
  return new (env) QorNumExprArrayElementI(env, QorCloneOf(env, _index), cloneExprs(env, _array));
}

void QorNumExprArrayElementI::atRemove(QorExtractableI*, void*) { removeSweep(this, _index, _array); }

void QorNumExprArrayElementI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _index);
  v->visitChildren(this, QorExtractableArray(_array.getImpl()));
  v->endVisit(this);
}

void QorNumExprArrayElementI::display(std::ostream& os) const {
  os << "num-exprs[";
  _index->display(os);
  os << "]";
}

bool QorNumExprArrayElementI::isInteger() const {
  for (long i = 0; i < _array.getSize(); ++i)
    if (!_array.get(i)->isInteger()) return false;
  return true;
}

double QorNumExprArrayElementI::eval(QorAlgorithm alg) const {
  return _array.get(checkedPosition(_index->eval(alg), _array.getSize()))->eval(alg);
}

QOR_CP_HOOKS_IMPL(QorIntExprArrayElementI)

QorIntExprArrayElementI::QorIntExprArrayElementI(QorEnvI* env, QorIntExprI* index, QorIntExprArray array)
    : QorIntExprI(env), _index(index), _array(array) {
  _index->incrExprUsed();
  _array.lockExprs();
}

QorIntExprArrayElementI::~QorIntExprArrayElementI() {
  QorReleaseExpr(_env, _index);
  if (!_env->isEnding()) _array.releaseExprs();
  _array.end();
}

QorExtractableI* QorIntExprArrayElementI::makeClone(QorEnvI* env) const {
  return new (env) QorIntExprArrayElementI(env, QorCloneOf(env, _index), cloneExprs(env, _array));
}

void QorIntExprArrayElementI::atRemove(QorExtractableI*, void*) { removeSweep(this, _index, _array); }

void QorIntExprArrayElementI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _index);
  v->visitChildren(this, QorExtractableArray(_array.getImpl()));
  v->endVisit(this);
}

void QorIntExprArrayElementI::display(std::ostream& os) const {
  os << "int-exprs[";
  _index->display(os);
  os << "]";
}

double QorIntExprArrayElementI::eval(QorAlgorithm alg) const {
  return _array.get(checkedPosition(_index->eval(alg), _array.getSize()))->eval(alg);
}

// ---- constant arrays ----

QOR_CP_HOOKS_IMPL(QorIntArrayElementI)

QorIntArrayElementI::QorIntArrayElementI(QorEnvI* env, QorIntExprI* index, QorIntArray values)
    : QorIntExprI(env), _index(index), _values(values) {
  _index->incrExprUsed();
}

QorIntArrayElementI::~QorIntArrayElementI() {
  QorReleaseExpr(_env, _index);
  _values.end();
}

QorExtractableI* QorIntArrayElementI::makeClone(QorEnvI* env) const {
  return new (env) QorIntArrayElementI(env, QorCloneOf(env, _index), copyValues(env, _values));
}

void QorIntArrayElementI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _index);
  v->endVisit(this);
}

void QorIntArrayElementI::display(std::ostream& os) const {
  os << "ints[";
  _index->display(os);
  os << "]";
}

double QorIntArrayElementI::eval(QorAlgorithm alg) const {
  return static_cast<double>(_values[checkedPosition(_index->eval(alg), _values.getSize())]);
}

QOR_CP_HOOKS_IMPL(QorNumArrayElementI)

QorNumArrayElementI::QorNumArrayElementI(QorEnvI* env, QorIntExprI* index, QorNumArray values)
    : QorNumExprI(env), _index(index), _values(values) {
  _index->incrExprUsed();
}

QorNumArrayElementI::~QorNumArrayElementI() {
  QorReleaseExpr(_env, _index);
  _values.end();
}

QorExtractableI* QorNumArrayElementI::makeClone(QorEnvI* env) const {
  return new (env) QorNumArrayElementI(env, QorCloneOf(env, _index), copyValues(env, _values));
}

void QorNumArrayElementI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _index);
  v->endVisit(this);
}

void QorNumArrayElementI::display(std::ostream& os) const {
  os << "nums[";
  _index->display(os);
  os << "]";
}

bool QorNumArrayElementI::isInteger() const {
  for (long i = 0; i < _values.getSize(); ++i)
    if (!QorNumIsInteger(_values[i])) return false;
  return true;
}

double QorNumArrayElementI::eval(QorAlgorithm alg) const {
  return _values[checkedPosition(_index->eval(alg), _values.getSize())];
}

// ---- builders ----

namespace {

// The index's environment; an empty index handle is refused.
QorEnvI* indexEnv(const QorIntExprArg& index) {
  if (!index.getImpl()) throw QorEmptyHandleException("QorElement: empty index handle");
  return index.getImpl()->getEnv();
}

}  // namespace

QorIntExprArg QorElement(const QorIntArray& a, const QorIntExprArg& index) {
  QorEnvI* env = indexEnv(index);
  return new (env) QorIntArrayElementI(env, index.getImpl(), copyValues(env, a));
}

QorNumExprArg QorElement(const QorNumArray& a, const QorIntExprArg& index) {
  QorEnvI* env = indexEnv(index);
  return new (env) QorNumArrayElementI(env, index.getImpl(), copyValues(env, a));
}

QorIntExprArg QorElement(const QorIntExprArray& a, const QorIntExprArg& index) {
  QorEnvI* env = indexEnv(index);
  if (a.getImpl() && a.getEnvI()) env = a.getEnvI();
  return new (env) QorIntExprArrayElementI(env, index.getImpl(), copyExprs(env, a));
}

QorNumExprArg QorElement(const QorNumExprArray& a, const QorIntExprArg& index) {
  QorEnvI* env = indexEnv(index);
  if (a.getImpl() && a.getEnvI()) env = a.getEnvI();
  return new (env) QorNumExprArrayElementI(env, index.getImpl(), copyExprs(env, a));
}

QorIntExprArg QorElement(const QorIntVarArray& a, const QorIntExprArg& index) {
  return QorElement(QorIntExprArray(a.getImpl()), index);
}

QorNumExprArg QorElement(const QorNumVarArray& a, const QorIntExprArg& index) {
  return QorElement(QorNumExprArray(a.getImpl()), index);
}

// ---- subscripts of the array handles ----

QorNumExprArg QorNumArray::operator[](const QorIntExprArg& index) const { return QorElement(*this, index); }
QorIntExprArg QorIntArray::operator[](const QorIntExprArg& index) const { return QorElement(*this, index); }
QorNumExprArg QorNumVarArray::operator[](const QorIntExprArg& index) const { return QorElement(*this, index); }
QorIntExprArg QorIntVarArray::operator[](const QorIntExprArg& index) const { return QorElement(*this, index); }
QorNumExprArg QorNumExprArray::operator[](const QorIntExprArg& index) const { return QorElement(*this, index); }
QorIntExprArg QorIntExprArray::operator[](const QorIntExprArg& index) const { return QorElement(*this, index); }

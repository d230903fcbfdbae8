#include "modelling/expr/minmax_arrays.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/objects/env_services.h"

namespace {

// A new array over the same elements, in the array's own environment; no use taken.
template <class To>
To sameSlots(const QorExtractableArray& from) {
  if (!from.getImpl()) throw QorEmptyHandleException();
  long n = from.getSize();
  To to(QorEnv(from.getEnvI()), n);
  for (long i = 0; i < n; ++i) to[i] = from[i];
  return to;
}

template <class To>
To clonedSlots(QorEnvI* env, const QorExtractableArray& from) {
  long n = from.getSize();
  To to(QorEnv(env), n);
  for (long i = 0; i < n; ++i) to[i] = from[i] ? QorCloneIn(env, from[i]) : nullptr;
  return to;
}

void checkEnvironments(const QorExtractableArray& a, const char* message) {
  QorEnvI* env = a.getEnvI();
  for (long i = 0, n = a.getSize(); i < n; ++i)
    if (a[i] && a[i]->getEnv() != env) throw QorWrongUsage(message);
}

// Smallest (or largest) element value: the first element's value stands until
// a strictly smaller (larger) one comes; element 0 is looked at twice.
template <bool IsMin, class A>
double extreme(const A& a, QorAlgorithm alg, const char* emptyMessage) {
  long n = a.getSize();
  if (n == 0) throw QorArrayError(emptyMessage);
  double best = a.get(0)->eval(alg);
  if (n == 1) return best;
  for (long i = 0; i < n; ++i) {
    double v = a.get(i)->eval(alg);
    if (IsMin ? v < best : v > best) best = v;
  }
  return best;
}

// Inside an instantiation the evaluator that walks it already holds the
// node's value: its elements may be indexes it alone can read.
bool substituted(const QorNumExprI* self, QorAlgorithm alg, double& value) {
  auto* ev = dynamic_cast<QorModelEvaluatorI*>(alg.getImpl());
  if (!ev) return false;
  value = ev->evaluate(const_cast<QorNumExprI*>(self));
  return true;
}

template <class A>
bool allInteger(const A& a) {
  for (long i = 0, n = a.getSize(); i < n; ++i)
    if (!a.get(i)->isInteger()) return false;
  return true;
}

}  // namespace

#define QOR_ARRAY_NODE_DEF(X, ArrayT, Word, IsMin, Integer)                    \
  QOR_CP_HOOKS_IMPL(X)                                                          \
  X::X(QorEnvI* env, ArrayT array) : NodeBase(env), _array(array) { _array.lockExprs(); } \
  X::~X() {                                                                     \
    _array.releaseExprs();                                                      \
    _array.end();                                                               \
  }                                                                             \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                          \
    return new (env) X(env, clonedSlots<ArrayT>(env, _array));                 \
  }                                                                             \
  void X::atRemove(QorExtractableI*, void*) { _array.removeMarked(); }         \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                     \
    v->beginVisit(this);                                                        \
    v->visitChildren(this, _array);                                             \
    v->endVisit(this);                                                          \
  }                                                                             \
  void X::display(std::ostream& os) const {                                     \
    os << Word << _array << ")";                                                \
  }                                                                             \
  bool X::isInteger() const { return Integer; }                                \
  double X::eval(QorAlgorithm alg) const {                                      \
    double value;                                                               \
    if (substituted(this, alg, value)) return value;                            \
    return extreme<IsMin>(_array, alg,                                          \
                          IsMin ? "Array of size 0 in evaluation of QorMin"     \
                                : "Array of size 0 in evaluation of QorMax");   \
  }

QOR_ARRAY_NODE_DEF(QorNumMinArrayI, QorNumExprArray, "min( ", true, allInteger(_array))
QOR_ARRAY_NODE_DEF(QorIntMinArrayI, QorIntExprArray, "min(", true, true)
QOR_ARRAY_NODE_DEF(QorNumMaxArrayI, QorNumExprArray, "max(", false, allInteger(_array))
QOR_ARRAY_NODE_DEF(QorIntMaxArrayI, QorIntExprArray, "max(", false, true)

namespace {
template <class Node, class ArrayT>
Node* build(const QorExtractableArray& a, const char* mismatch) {
  if (!a.getImpl()) throw QorEmptyHandleException();
  checkEnvironments(a, mismatch);
  QorEnvI* env = a.getEnvI();
  return new (env) Node(env, sameSlots<ArrayT>(a));
}
const char* const kMinMismatch = "QorMin: mixing mismatch Environments";
const char* const kMaxMismatch = "QorMax: mixing mismatch Environments";
}  // namespace

QorNumExprArg QorMin(const QorNumExprArray& a) { return build<QorNumMinArrayI, QorNumExprArray>(a, kMinMismatch); }
QorNumExprArg QorMax(const QorNumExprArray& a) { return build<QorNumMaxArrayI, QorNumExprArray>(a, kMaxMismatch); }
QorIntExprArg QorMin(const QorIntExprArray& a) { return build<QorIntMinArrayI, QorIntExprArray>(a, kMinMismatch); }
QorIntExprArg QorMax(const QorIntExprArray& a) { return build<QorIntMaxArrayI, QorIntExprArray>(a, kMaxMismatch); }
QorNumExprArg QorMin(const QorNumVarArray& a) { return build<QorNumMinArrayI, QorNumExprArray>(a, kMinMismatch); }
QorNumExprArg QorMax(const QorNumVarArray& a) { return build<QorNumMaxArrayI, QorNumExprArray>(a, kMaxMismatch); }
QorIntExprArg QorMin(const QorIntVarArray& a) { return build<QorIntMinArrayI, QorIntExprArray>(a, kMinMismatch); }
QorIntExprArg QorMax(const QorIntVarArray& a) { return build<QorIntMaxArrayI, QorIntExprArray>(a, kMaxMismatch); }

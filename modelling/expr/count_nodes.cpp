#include "modelling/expr/count_nodes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

namespace {

QorIntExprArray clonedSlots(QorEnvI* env, const QorIntExprArray& from) {
  long n = from.getSize();
  QorIntExprArray to(QorEnv(env), n);
  for (long i = 0; i < n; ++i) to[i] = from[i] ? QorCloneIn(env, from[i]) : nullptr;
  return to;
}

void checkNotEmpty(const QorIntExprArray& a, const char* message) {
  if (a.getSize() == 0) throw QorArrayError(message);
}

// The builders' checks: a size and no null element, then a private copy.
QorIntExprArray checkedCopy(const QorIntExprArray& a, const char* empty, const char* hole) {
  if (!a.getImpl()) throw QorEmptyHandleException();
  long n = a.getSize();
  if (n == 0) throw QorArrayError(empty);
  for (long i = 0; i < n; ++i)
    if (!a[i]) throw QorArrayError(hole);
  QorIntExprArray copy(QorEnv(a.getEnvI()), n);
  for (long i = 0; i < n; ++i) copy[i] = a[i];
  return copy;
}

void releaseArray(QorIntExprArray& a) {
  a.releaseExprs();
  a.end();
}

void visitArray(QorExtractableI* self, QorExtractableVisitor* v, const QorIntExprArray& a) {
  v->beginVisit(self);
  v->visitChildren(self, a);
  v->endVisit(self);
}

}  // namespace

// ---- count

QOR_CP_HOOKS_IMPL(QorCountI)
QorCountI::QorCountI(QorEnvI* env, QorIntExprArray array, long value)
    : QorIntExprI(env), _array(array), _value(value) {
  _array.lockExprs();
}
QorCountI::~QorCountI() { releaseArray(_array); }
QorExtractableI* QorCountI::makeClone(QorEnvI* env) const {
  return new (env) QorCountI(env, clonedSlots(env, _array), _value);
}
void QorCountI::visitSubExtractables(QorExtractableVisitor* v) { visitArray(this, v, _array); }
void QorCountI::display(std::ostream& os) const { os << "count(" << _array << ", " << _value << ")"; }
double QorCountI::eval(QorAlgorithm alg) const {
  checkNotEmpty(_array, "Array of size 0 in evaluation of QorCount");
  double target = (double)_value;
  long count = 0;
  for (long i = 0, n = _array.getSize(); i < n; ++i)
    if (_array.get(i)->eval(alg) == target) ++count;
  return (double)count;
}

// ---- count of distinct values

QOR_CP_HOOKS_IMPL(QorCountDifferentI)
QorCountDifferentI::QorCountDifferentI(QorEnvI* env, QorIntExprArray array) : QorIntExprI(env), _array(array) {
  _array.lockExprs();
}
QorCountDifferentI::~QorCountDifferentI() { releaseArray(_array); }
QorExtractableI* QorCountDifferentI::makeClone(QorEnvI* env) const {
  return new (env) QorCountDifferentI(env, clonedSlots(env, _array));
}
void QorCountDifferentI::visitSubExtractables(QorExtractableVisitor* v) { visitArray(this, v, _array); }
void QorCountDifferentI::display(std::ostream& os) const { os << "countDifferent(" << _array << ")"; }
double QorCountDifferentI::eval(QorAlgorithm alg) const {
  checkNotEmpty(_array, "Array of size 0 in evaluation of QorCountDifferent");
  long n = _array.getSize();
  std::vector<double> values;
  values.reserve((size_t)n);
  for (long i = 0; i < n; ++i) values.push_back(_array.get(i)->eval(alg));
  std::sort(values.begin(), values.end());
  return (double)(std::unique(values.begin(), values.end()) - values.begin());
}

// ---- standard deviation

QOR_CP_HOOKS_IMPL(QorStandardDeviationI)
QorStandardDeviationI::QorStandardDeviationI(QorEnvI* env, QorIntExprArray array, double meanLb, double meanUb)
    : QorNumExprI(env), _array(array), _meanLb(meanLb), _meanUb(meanUb) {
  _array.lockExprs();
}
QorStandardDeviationI::~QorStandardDeviationI() { releaseArray(_array); }
QorExtractableI* QorStandardDeviationI::makeClone(QorEnvI* env) const {
  return new (env) QorStandardDeviationI(env, clonedSlots(env, _array), _meanLb, _meanUb);
}
void QorStandardDeviationI::visitSubExtractables(QorExtractableVisitor* v) { visitArray(this, v, _array); }
void QorStandardDeviationI::display(std::ostream& os) const { os << "stddev(" << _array << ")"; }
double QorStandardDeviationI::eval(QorAlgorithm alg) const {
  checkNotEmpty(_array, "Array of size 0 in evaluation of QorStandardDeviation");
  return Eval(alg, _array);
}
double QorStandardDeviationI::Eval(QorAlgorithm alg, QorIntExprArray a) {
  long n = a.getSize();
  if (n == 0) return 0.0;
  double sum = 0;
  for (long i = 0; i < n; ++i) sum += a.get(i)->eval(alg);
  double mean = sum / (double)n;
  double squares = 0;
  for (long i = 0; i < n; ++i) {
    double d = a.get(i)->eval(alg) - mean;
    squares += d * d;
  }
  return std::sqrt(squares / (double)n);
}

// ---- builders

QorIntExprArg QorCount(const QorIntExprArray& a, long value) {
  QorIntExprArray copy = checkedCopy(a, "QorCount: array of size 0", "QorCount: empty handle in array");
  QorEnvI* env = a.getEnvI();
  return new (env) QorCountI(env, copy, value);
}

QorIntExprArg QorCountDifferent(const QorIntExprArray& a) {
  QorIntExprArray copy =
      checkedCopy(a, "QorCountDifferent: array of size 0", "QorCountDifferent: empty handle in array");
  QorEnvI* env = a.getEnvI();
  return new (env) QorCountDifferentI(env, copy);
}

QorNumExprArg QorStandardDeviation(const QorIntExprArray& a, double meanLb, double meanUb) {
  QorIntExprArray copy =
      checkedCopy(a, "QorStandardDeviation: array of size 0", "QorStandardDeviation: empty handle in array");
  QorEnvI* env = a.getEnvI();
  return new (env) QorStandardDeviationI(env, copy, meanLb, meanUb);
}

QorNumExprArg QorStandardDeviation(const QorIntExprArray& a) {
  double inf = std::numeric_limits<double>::infinity();
  return QorStandardDeviation(a, -inf, inf);
}

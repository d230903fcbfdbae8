// Value queries on layer nodes over the live search, domain iterators, and
// the engine's random numbers and parameter levels.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine/allocators.h"
#include "engine/core/engine/domain_iterators.h"
#include "engine/core/engine/engine.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/small_var.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/node.h"

namespace {
constexpr long IntMax = (long{1} << 53) - 1;

// The small-mask kind answers without a virtual call.
const QacSmallIntVarI* asSmall(const QacZTRIntVarI* var) {
  return var->getClassId() == QacSmallIntVarI::GetClassId() ? static_cast<const QacSmallIntVarI*>(var) : nullptr;
}
}  // namespace

QacEngineState* QacCPEngineI::getEngineState() { return _stateMode == 0 ? this : nullptr; }

QacZTRIntVarI* QacCPEngineI::getIntVar(const QacLaObject* var) const {
  if (!findConversion(var)) throw QacException(-1, "Engine object was not created.");
  return _converter->getConvertedIntVar(var);
}

bool QacCPEngineI::isEvaluable(const QacLaObject* node) const { return _solutionCount > 0 && contains(node); }

void QacCPEngineI::getIntVarBounds(const QacLaObject* node, long& min, long& max) const {
  const QacZTRIntVarI* var = getIntVar(node);
  if (const QacSmallIntVarI* s = asSmall(var)) {
    min = s->QacSmallIntVarI::getMin(), max = s->QacSmallIntVarI::getMax();
    return;
  }
  min = var->getMin(), max = var->getMax();
}

long QacCPEngineI::getMin(const QacLaObject* node) const {
  long min, max;
  getIntVarBounds(node, min, max);
  return min;
}

long QacCPEngineI::getMax(const QacLaObject* node) const {
  long min, max;
  getIntVarBounds(node, min, max);
  return max;
}

long QacCPEngineI::getValue(const QacLaObject* node) const { return getMin(node); }

bool QacCPEngineI::isFixed(const QacLaObject* node) const {
  if (QacLaIsCumulLike(node->getFlavor())) return isCumulFixed(node);
  long min, max;
  getIntVarBounds(node, min, max);
  return min == max;
}

long QacCPEngineI::getUnsaturatedDomainSize(const QacLaObject* node) const {
  const QacZTRIntVarI* var = getIntVar(node);
  if (const QacSmallIntVarI* s = asSmall(var)) return s->QacSmallIntVarI::getSize();
  return var->getSize();
}

long QacCPEngineI::getDomainSize(const QacLaObject* node) const {
  return std::min(getUnsaturatedDomainSize(node), IntMax);
}

bool QacCPEngineI::isInDomain(const QacLaObject* node, long value) const {
  const QacZTRIntVarI* var = getIntVar(node);
  if (const QacSmallIntVarI* s = asSmall(var)) return s->QacSmallIntVarI::isInDomain(value);
  return var->isInDomain(value);
}

void QacCPEngineI::setMin(const QacLaObject* node, long value) const { getIntVar(node)->setMin(value); }
void QacCPEngineI::setMax(const QacLaObject* node, long value) const { getIntVar(node)->setMax(value); }
void QacCPEngineI::removeValue(const QacLaObject* node, long value) const { getIntVar(node)->removeValue(value); }

bool QacCPEngineI::isMinimizing() const {
  return !_objective || _objective->getDirection() == QacObjective::Minimize;
}

long QacCPEngineI::getNumberOfCriteria() const { return _objective ? _objective->getNbCriteria() : 0; }

namespace {
// A criterion in the user's sign.
double userValue(const QacObjective* objective, double v) {
  return objective->getDirection() == QacObjective::Maximize ? -v : v;
}
}  // namespace

double QacCPEngineI::getObjValue(long index) const {
  if (!_upperBound || index < 0 || index >= _upperBound->getCount()) return std::numeric_limits<double>::quiet_NaN();
  return userValue(_objective, (*_upperBound)[index]);
}

double QacCPEngineI::getObjMin(long index) const {
  if (!_objective) return -std::numeric_limits<double>::infinity();
  const QacObjectiveValue v = _objective->getMax(nullptr);
  return _objective->getDirection() == QacObjective::Maximize ? userValue(_objective, v[index]) : v[index];
}

double QacCPEngineI::getObjMax(long index) const { return getObjMin(index); }

// ---------------------------------------------------------------------------
// Domain iterators

QacIntDomainIteratorI* QacCPEngineI::forwardDomainIterator(QacAllocator* allocator, const QacLaObject* node,
                                                           long from) const {
  QacZTRIntVarI* var = getIntVar(node);
  return QacNewIn<QacCPForwardDomainIteratorI>(allocator, allocator, var, from);
}

QacIntDomainIteratorI* QacCPEngineI::backwardDomainIterator(QacAllocator* allocator, const QacLaObject* node,
                                                            long from) const {
  QacZTRIntVarI* var = getIntVar(node);
  return QacNewIn<QacCPBackwardDomainIteratorI>(allocator, allocator, var, from);
}

void QacCPDomainIteratorI::unref() {
  if (--_refCount == 0) {
    QacAllocator* allocator = _allocator;
    const long size = getRttiTypeSize();
    this->~QacCPDomainIteratorI();
    allocator->freeBlock(this, static_cast<unsigned long>(size));
  }
}

QacCPForwardDomainIteratorI::QacCPForwardDomainIteratorI(QacAllocator* allocator, QacZTRIntVarI* var, long from)
    : QacCPDomainIteratorI(allocator, var) {
  const long b = std::max(from, var->getMin());
  // A start above the largest value finds nothing.
  _value = b == std::numeric_limits<long>::min() ? b : b - 1;
  _ok = 0;
  if (b == std::numeric_limits<long>::min()) return;
  step();
}

void QacCPForwardDomainIteratorI::step() {
  const long old = _value;
  _value = _var->getNextHigher(old);
  _ok = _value != old;
}

QacCPBackwardDomainIteratorI::QacCPBackwardDomainIteratorI(QacAllocator* allocator, QacZTRIntVarI* var, long from)
    : QacCPDomainIteratorI(allocator, var) {
  const long b = std::min(from, var->getMax());
  _ok = 0;
  if (b == std::numeric_limits<long>::max()) {
    _value = b;
    return;
  }
  _value = b + 1;
  step();
}

void QacCPBackwardDomainIteratorI::step() {
  const long old = _value;
  _value = _var->getNextLower(old);
  _ok = _value != old;
}

// ---------------------------------------------------------------------------
// Random numbers, domain samples and levels

QacZTRRandomI* QacCPEngineI::getRandom() const { return _manager->getRandom(); }

double QacCPEngineI::getRandomNum() const {
  QacZTRRandomI* random = getRandom();
  const double a = static_cast<double>(random->genrand_int32() >> 5);
  const double b = static_cast<double>(random->genrand_int32() >> 6);
  return std::fma(a, 67108864.0, b) * 0x1p-53;
}

long QacCPEngineI::getRandomInt(long n) const {
  if (n <= 1) return 0;
  return static_cast<long>(getRandom()->getInt(static_cast<uint64_t>(n)));
}

void QacCPEngineI::getSomeDomainValues(QacZTRIntVarI* var, QacZTRExtArray<long>& values) const {
  const long min = var->getMin(), max = var->getMax();
  if (!asSmall(var) && var->getSize() > 10000) {
    values.add(min);
    values.add(max);
    for (int i = 0; i < 100; ++i) {
      const double u = getRandomNum();
      values.add(var->getNextHigher(min + static_cast<long>(std::floor(u * double(max - min - 2)))));
    }
    return;
  }
  for (long v = var->getNextHigher(min - 1), last = min - 1; v != last; last = v, v = var->getNextHigher(v))
    values.add(v);
}

void QacCPEngineI::getDomainValues(QacZTRIntVarI* var, QacZTRExtArray<long>& values) const {
  values.reset();
  // The pool of best solutions lives with the restart search; without it
  // every draw lists the domain.
  getSomeDomainValues(var, values);
}

long QacCPEngineI::getInferenceLevel(long param) const {
  const long level = getIntParameter(param);
  return level == QacCPEngineParam::Default ? DefaultInferenceLevel : level;
}

long QacCPEngineI::getFilterLevel(long param) const {
  switch (getInferenceLevel(param)) {
    case QacCPEngineParam::Basic: return 1;
    case QacCPEngineParam::Medium: return 2;
    case QacCPEngineParam::Extended: return 3;
    default: return 0;
  }
}

long QacCPEngineI::getTemporalRelaxationLevel() const {
  const long level = TemporalRelaxationLevel;
  return TemporalRelaxation == QacCPEngineParam::On ? std::min(level, IntMax) : std::min(level, 0l);
}

long QacCPEngineI::getConcreteSearchType() const {
  return SearchType == QacCPEngineParam::Auto ? QacCPEngineParam::Restart : SearchType;
}

bool QacCPEngineI::presolveEnsuresExpressions() const { return (long(getParameterValue(QacCPEngineParam::PresolveTransformers)) & 0x40) != 0; }

long QacCPEngineI::GetInt(double x) {
  if (x < -double(IntMax) || x > double(IntMax))
    throw QacLaErrorReporter::exceptionValueOutOfRange(x, -IntMax, IntMax);
  if (x != std::floor(x)) throw QacLaErrorReporter::exceptionValueIsNotInteger(x);
  return static_cast<long>(x);
}

bool QacCPEngineI::isFloatIntervalClosed(double lo, double hi) const {
  constexpr double FloatMax = std::numeric_limits<double>::max();
  if (lo == hi) return true;
  if (hi > FloatMax) return lo == FloatMax;
  if (lo < -FloatMax) return hi == -FloatMax;
  const double m = std::min(std::fabs(lo), std::fabs(hi));
  const double p = _manager->getDefaultPrecision();
  return (m < 1 ? p : m * p) > hi - lo;
}

#include "engine/model/objective.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <ostream>

#include "engine/model/reports.h"

long QacLaObjective::getNbCriteria() const {
  QacLaObject* c = getChild(0);
  return c->getType() == QacLaType::ObjectArray ? c->getNbChildren() : 1;
}

QacLaObject* QacLaObjective::getCriterion(long i) const {
  QacLaObject* c = getChild(0);
  return c->getType() == QacLaType::ObjectArray ? c->getChild(i) : c;
}

void QacLaObjective::displayType(std::ostream& out) const {
  static const char* const kinds[] = {"Simple", "StaticLex", "DynamicLex"};
  long k = getKind();
  out << (k >= 0 && k <= 2 ? kinds[k] : "Unknown");
}

namespace {
// The largest value that still improves on `value` by the tolerances,
// computed rounding upward; the caller's rounding mode is put back.
double improvingValue(double value, double relative, double absolute, bool integral) {
  if (value > DBL_MAX) return DBL_MAX;
  int mode = std::fegetround();
  std::fesetround(FE_UPWARD);
  double abs = absolute;
  double result;
  for (;;) {
    double byRel = value >= 0 ? value * (1 - relative) : value * (1 + relative);
    result = std::min(value - abs, byRel);
    if (result != value) break;
    abs = abs == 0 ? DBL_MIN : abs * 2;
  }
  if (integral) result = std::floor(result);
  std::fesetround(mode);
  return result;
}
}  // namespace

bool QacLaObjective::isBelowTolerance(const QacLaObjectiveValue& newValue, const QacLaObjectiveValue& oldValue,
                                      double relTol, double absTol) const {
  if (getKind() == 2) return false;
  long n = getNbCriteria();
  for (long i = 0; i < n; ++i) {
    bool integral = QacLaIsIntegerLike(getCriterion(i)->getFlavor());
    double t = improvingValue(oldValue.getValue(i), relTol, absTol, integral);
    if (t >= newValue.getValue(i)) return false;
  }
  return true;
}

QacLaObjectiveValue::QacLaObjectiveValue(const QacLaObjective* objective, QacAllocator* allocator)
    : _allocator(allocator), _objective(objective) {
  build(objective->getNbCriteria());
  setAll(0.0);
}

QacLaObjectiveValue::QacLaObjectiveValue(const QacLaObjectiveValue& other, QacAllocator* allocator)
    : _allocator(allocator), _objective(other._objective) {
  build(other._count);
  for (long i = 0; i < _count; ++i) _values[i] = other._values[i];
}

void QacLaObjectiveValue::build(long n) {
  _count = n;
  _values = n >= 1 ? static_cast<double*>(_allocator->allocBlock(sizeof(double) * n)) : nullptr;
}

void QacLaObjectiveValue::destroy() {
  if (_allocator && _values && _count > 0) _allocator->freeBlock(_values, sizeof(double) * _count);
  _values = nullptr;
  _count = 0;
}

void QacLaObjectiveValue::setAll(double x) {
  for (long i = 0; i < _count; ++i) _values[i] = x;
}
void QacLaObjectiveValue::setTop() { setAll(INFINITY); }
void QacLaObjectiveValue::setBottom() { setAll(-INFINITY); }

bool QacLaObjectiveValue::isLessThan(const QacLaObjectiveValue& other) const {
  switch (_objective->getKind()) {
    case 0: return _values[0] < other._values[0];
    case 1:
      for (long i = 0; i < _count; ++i)
        if (_values[i] != other._values[i]) return _values[i] < other._values[i];
      return false;
    default: return false;
  }
}

bool QacLaObjectiveValue::isIncomparable(const QacLaObjectiveValue& other) const {
  switch (_objective->getKind()) {
    case 0: return !(_values[0] < other._values[0]) && !(_values[0] > other._values[0]);
    case 1: return isNumericallyEqual(other);
    default: return true;
  }
}

bool QacLaObjectiveValue::isNumericallyEqual(const QacLaObjectiveValue& other) const {
  for (long i = 0; i < _count; ++i)
    if (_values[i] != other._values[i]) return false;
  return true;
}

template <class F>
QacLaObjectiveValue QacLaObjectiveValue::combine(F f) const {
  QacLaObjectiveValue result;
  result._allocator = _allocator;
  result._objective = _objective;
  result.build(_count);
  for (long i = 0; i < _count; ++i) result._values[i] = f(i);
  return result;
}

QacLaObjectiveValue QacLaObjectiveValue::addCriteria(const QacLaObjectiveValue& o) const {
  return combine([&](long i) { return _values[i] + o._values[i]; });
}
QacLaObjectiveValue QacLaObjectiveValue::subtractCriteria(const QacLaObjectiveValue& o) const {
  return combine([&](long i) { return _values[i] - o._values[i]; });
}
QacLaObjectiveValue QacLaObjectiveValue::multiplyCriteria(const QacLaObjectiveValue& o) const {
  return combine([&](long i) { return _values[i] * o._values[i]; });
}
QacLaObjectiveValue QacLaObjectiveValue::multiplyCriteria(double k) const {
  return combine([&](long i) { return _values[i] * k; });
}
QacLaObjectiveValue QacLaObjectiveValue::raiseCriteriaToPower(double p) const {
  return combine([&](long i) { return std::pow(_values[i], p); });
}

void QacLaObjectiveValue::display(std::ostream& out) const {
  out << "[";
  for (long i = 0; i < _count; ++i) out << (i ? ", " : "") << _values[i];
  out << "]";
}

std::ostream& operator<<(std::ostream& out, const QacLaObjectiveValue& value) {
  value.display(out);
  return out;
}

// ---------------------------------------------------------------------------

QacLaObjective* QacLaModel::createObjective(long minimize, QacLaObject* expr, const char* name) {
  return createObjective(minimize, 0, expr, name);
}

QacLaObjective* QacLaModel::createObjective(long minimize, long kind, QacLaObject* array, const char* name) {
  QacLaObjective* node = newNode<QacLaObjective>(1L, createObjectBlock(1, array), unsigned(kind * 2 + (minimize != 0)));
  node->setFlag(QacLaObject::Persistent);
  return static_cast<QacLaObjective*>(finishNode(node, name, QacLaFlavor::Objective));
}

QacLaObjective* QacLaModel::createObjectiveFromCatalog(unsigned subtype, QacLaObject* argument, const char* name) {
  bool multi = subtype >= 2;
  long kind = long(subtype) >> 1, minimize = subtype & 1;
  bool isArray = argument->getType() == QacLaType::ObjectArray;
  long n = isArray ? argument->getNbChildren() : 1;
  if (!multi && isArray && n > 1) {
    QacLaReportInvalidObjective(this, false);
    return nullptr;
  }
  if (multi && (!isArray || n <= 1)) {
    QacLaReportInvalidObjective(this, true);
    return nullptr;
  }
  if (!multi && isArray && n == 1) argument = argument->getChild(0);
  return createObjective(minimize, kind, argument, name);
}

// The rules between objective values: improving and degrading values under
// a fixed rounding mode, tolerance tests, dominance, legality and the next
// higher and lower values.
#include <cfenv>
#include <cmath>
#include <limits>
#include <ostream>

#include "engine/core/manager/objective.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Sets a rounding mode for its lifetime; the caller's mode comes back when
// it was to-nearest, upward or downward, and is left alone otherwise.
class RoundingGuard {
public:
  explicit RoundingGuard(int mode) : _saved(std::fegetround()) { std::fesetround(mode); }
  ~RoundingGuard() {
    if (_saved == FE_TONEAREST || _saved == FE_UPWARD || _saved == FE_DOWNWARD) std::fesetround(_saved);
  }
  RoundingGuard(const RoundingGuard&) = delete;
  RoundingGuard& operator=(const RoundingGuard&) = delete;

private:
  int _saved;
};

}  // namespace

QacObjective::QacObjective(Type type, Direction direction, long n, const bool* integer, double relativeTolerance,
                           double absoluteTolerance)
    : _type(type), _direction(direction), _relativeTolerance(relativeTolerance), _absoluteTolerance(absoluteTolerance) {
  if (n < 0 || n > QacObjectiveValue::MaxCriteria) throw std::length_error("bad number of objective criteria");
  _nbCriteria = n;
  for (long i = 0; i < n; ++i) _integer[i] = integer[i];
}

QacObjectiveValue QacObjective::getTop() const {
  QacObjectiveValue v(this, _nbCriteria);
  for (long i = 0; i < _nbCriteria; ++i) v[i] = Inf;
  return v;
}

QacObjectiveValue QacObjective::getBottom() const {
  QacObjectiveValue v(this, _nbCriteria);
  for (long i = 0; i < _nbCriteria; ++i) v[i] = -Inf;
  return v;
}

double QacObjective::ImprovingValue(double x, double rel, double abs, long integer) {
  if (x > FloatMax) return FloatMax;
  if (x < -FloatMax) return x;
  double r;
  {
    RoundingGuard guard(FE_UPWARD);
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double r1 = x < 0 ? std::fma(x, rel, x) : (1 - rel) * x;
    // At least one representable step below x.
    do {
      r = x - abs;
      if (r1 < r) r = r1;
      abs = abs == 0 ? tiny : 2 * abs;
    } while (r == x);
  }
  return integer ? std::floor(r) : r;
}

double QacObjective::improvingValue(long i, double x) const {
  return ImprovingValue(x, _relativeTolerance, _absoluteTolerance, _integer[i]);
}

double QacObjective::degradingValue(long i, double x, double rel, double abs) const {
  if (x > FloatMax) return x;
  if (x < -FloatMax) return -FloatMax;
  double r;
  {
    RoundingGuard guard(FE_DOWNWARD);
    const double a = x + abs;
    r = x < 0 ? std::fma(-x, rel, x) : (rel + 1) * x;
    if (!(r < a)) r = a;
  }
  return _integer[i] ? std::ceil(r) : r;
}

double QacObjective::target(long i, double y, double rel, double abs) const {
  if (y > FloatMax) return FloatMax;
  if (y < -FloatMax) return y;
  return ImprovingValue(y, rel, abs, _integer[i]);
}

bool QacObjective::isNumericallyEqual(const QacObjectiveValue& a, const QacObjectiveValue& b) const {
  for (long i = 0; i < _nbCriteria; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

bool QacObjective::isBelowTolerance(long i, double x, double y) const {
  return x == y || x > target(i, y, _relativeTolerance, _absoluteTolerance);
}

bool QacObjective::isBelowTolerance(const QacObjectiveValue& a, const QacObjectiveValue& b, double rel,
                                    double abs) const {
  switch (_type) {
    case Simple:
      return a[0] == b[0] || a[0] > target(0, b[0], rel, abs);
    case StaticLex:
      for (long i = 0; i < _nbCriteria; ++i) {
        if (a[i] == b[i]) continue;
        if (!(a[i] > target(i, b[i], rel, abs))) return false;
      }
      return true;
    default:
      return false;
  }
}

bool QacObjective::isBelowTolerance(const QacObjectiveValue& a, const QacObjectiveValue& b) const {
  const QacObjective* own = a.getObjective() ? a.getObjective() : this;
  bool equal = true;
  for (long i = 0; i < own->getNbCriteria() && equal; ++i) equal = a[i] == b[i];
  return equal || isBelowTolerance(a, b, _relativeTolerance, _absoluteTolerance);
}

long QacObjective::getFirstCriterionAboveTolerance(const QacObjectiveValue& a, const QacObjectiveValue& b, double rel,
                                                   double abs) const {
  for (long i = 0; i < _nbCriteria; ++i)
    if (a[i] != b[i] && !(a[i] > target(i, b[i], rel, abs))) return i;
  return -1;
}

bool QacObjective::lower(const QacObjectiveValue& a, const QacObjectiveValue& b) const {
  switch (_type) {
    case Simple:
      return a[0] < b[0];
    case StaticLex:
      for (long i = 0; i < _nbCriteria; ++i)
        if (a[i] != b[i]) return a[i] < b[i];
      return false;
    default:
      return false;
  }
}

bool QacObjective::weaklyDominates(const QacObjectiveValue& a, const QacObjectiveValue& b) const { return lower(a, b); }

QacObjectiveValue QacZTRMin(const QacObjectiveValue& a, const QacObjectiveValue& b) {
  const QacObjective* o = a.getObjective();
  return o && o->lower(a, b) ? a : b;
}

QacObjectiveValue QacZTRMax(const QacObjectiveValue& a, const QacObjectiveValue& b) {
  const QacObjective* o = a.getObjective();
  return o && o->lower(b, a) ? a : b;
}

bool QacObjective::valuesLegal(const QacObjectiveValue& v, long allowInfinity) const {
  const double limit = allowInfinity ? Inf : FloatMax;
  for (long i = 0; i < _nbCriteria; ++i) {
    const double x = v[i];
    if (!(-limit <= x && x <= limit)) return false;
    if (_integer[i] && -IntLimit <= x && x <= IntLimit && x != std::trunc(x)) return false;
  }
  return true;
}

QacObjectiveValue QacObjective::getNextHigher(const QacObjectiveValue& v, const QacObjectiveValue& lo,
                                              const QacObjectiveValue& hi) const {
  if (_type != Simple && _type != StaticLex) return NoValue();
  QacObjectiveValue r(v);
  for (long i = _nbCriteria - 1; i >= 0; --i) {
    if (!_integer[i]) {
      if (r[i] < -FloatMax) r[i] = -FloatMax;
      break;
    }
    if (r[i] < hi[i]) {
      r[i] += 1;
      break;
    }
    r[i] = lo[i];  // carry to the previous criterion
  }
  return r;
}

QacObjectiveValue QacObjective::getNextLower(const QacObjectiveValue& v, const QacObjectiveValue&,
                                             const QacObjectiveValue&) const {
  if (_type != Simple && _type != StaticLex) return NoValue();
  QacObjectiveValue r(v);
  for (long i = _nbCriteria - 1; i >= 0; --i) {
    if (!_integer[i]) {
      if (r[i] > FloatMax) r[i] = FloatMax;
      break;
    }
    if (r[i] > -IntLimit) {
      r[i] -= 1;
      break;
    }
    r[i] = IntLimit;
  }
  return r;
}

void QacObjective::displayType(std::ostream& out) const {
  switch (_type) {
    case Simple:
      out << "Simple";
      break;
    case StaticLex:
      out << "StaticLex";
      break;
    case DynamicLex:
      out << "DynamicLex";
      break;
    default:
      out << "Unknown";
  }
}

void QacObjectiveValue::exportUserView(double* out) const {
  const double sign = _objective ? static_cast<double>(_objective->getDirection()) : 1.0;
  for (long i = 0; i < _count; ++i) out[i] = _values[i] * sign;
}

void QacObjectiveValue::display(std::ostream& out) const {
  out << "[";
  for (long i = 0; i < _count; ++i) out << (i ? ", " : "") << _values[i];
  out << "]";
}

std::ostream& operator<<(std::ostream& out, const QacObjectiveValue& value) {
  value.display(out);
  return out;
}

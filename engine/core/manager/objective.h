// The engine objective as searches use it: its criteria in minimisation
// form, its kind, direction and tolerances, its worst and current values,
// dominance, tolerance and next-value rules between values, and the cuts
// that bound it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <initializer_list>
#include <stdexcept>

class QacAllocator;
class QacZTRConstraintI;
class QacZTRManagerI;
class QacObjective;

// One value per criterion of an objective. The values are held inline: a
// value needs no memory of its own, so a failure that jumps past one loses
// nothing.
class QacObjectiveValue {
public:
  static constexpr long MaxCriteria = 16;

  QacObjectiveValue() = default;
  QacObjectiveValue(const QacObjective* objective, std::initializer_list<double> values) : _objective(objective) {
    if (values.size() > static_cast<size_t>(MaxCriteria)) throw std::length_error("too many objective criteria");
    for (double v : values) _values[_count++] = v;
  }
  // n numbers, all zero.
  QacObjectiveValue(const QacObjective* objective, long n) : _objective(objective) { build(n); }
  const QacObjective* getObjective() const { return _objective; }
  bool isEmpty() const { return _objective == nullptr; }
  long getCount() const { return _count; }
  double operator[](long i) const { return _values[i]; }
  double& operator[](long i) { return _values[i]; }
  // n numbers, zero.
  void build(long n) {
    if (n > MaxCriteria) throw std::length_error("too many objective criteria");
    _count = n < 0 ? 0 : n;
    for (long i = 0; i < _count; ++i) _values[i] = 0;
  }
  // The numbers in the user's sign.
  void exportUserView(double* out) const;
  // "[v0, v1]".
  void display(std::ostream& out) const;

private:
  const QacObjective* _objective = nullptr;
  long _count = 0;
  double _values[MaxCriteria] = {};
};

class QacObjective {
public:
  enum Type : int32_t { Simple = 1, StaticLex = 2, DynamicLex = 3 };
  enum Direction : int32_t { Minimize = 1, Maximize = -1 };
  static constexpr double FloatMax = 1.7976931348623157e308;
  static constexpr double IntLimit = 9007199254740991.0;

  QacObjective() = default;
  // n criteria; integer[i] tells an integer criterion.
  QacObjective(Type type, Direction direction, long n, const bool* integer, double relativeTolerance = 1e-4,
               double absoluteTolerance = 1e-9);
  virtual ~QacObjective() = default;
  // The manager of the engine the objective belongs to.
  virtual QacZTRManagerI* getManager() const = 0;
  // The worst possible value: every criterion +infinity.
  virtual QacObjectiveValue getTop() const;
  // The current value.
  virtual QacObjectiveValue getMax(QacAllocator* allocator) const = 0;
  // The lowest value still possible; unknown (-infinity) unless a kind of
  // objective knows it.
  virtual QacObjectiveValue getMin(QacAllocator*) const { return getBottom(); }
  // Whether a is better than b: the first differing criterion is lower.
  virtual bool weaklyDominates(const QacObjectiveValue& a, const QacObjectiveValue& b) const;
  // The constraint that the objective be at least as good as the value.
  virtual QacZTRConstraintI* getUBCut(const QacObjectiveValue& value) const = 0;
  // The constraint that it be strictly better, by its step and tolerance.
  virtual QacZTRConstraintI* getImprovingCut(const QacObjectiveValue& value) const = 0;

  void setTolerance(double tolerance) { _tolerance = tolerance; }
  void setStep(double step) { _step = step; }
  double getTolerance() const { return _tolerance; }
  double getStep() const { return _step; }

  Type getType() const { return _type; }
  Direction getDirection() const { return _direction; }
  long getNbCriteria() const { return _nbCriteria; }
  bool isIntegerCriterion(long i) const { return _integer[i]; }
  double getRelativeTolerance() const { return _relativeTolerance; }
  double getAbsoluteTolerance() const { return _absoluteTolerance; }

  static QacObjectiveValue NoValue() { return QacObjectiveValue(); }
  // Every criterion -infinity.
  QacObjectiveValue getBottom() const;
  // What a criterion at x must reach to count as an improvement.
  static double ImprovingValue(double x, double rel, double abs, long integer);
  double improvingValue(long i, double x) const;
  // Above this value a criterion at x counts as worse.
  double degradingValue(long i, double x, double rel, double abs) const;
  double degradingValue(long i, double x) const { return degradingValue(i, x, _relativeTolerance, _absoluteTolerance); }
  bool isNumericallyEqual(const QacObjectiveValue& a, const QacObjectiveValue& b) const;
  bool isBelowTolerance(long i, double x, double y) const;
  bool isBelowTolerance(const QacObjectiveValue& a, const QacObjectiveValue& b, double rel, double abs) const;
  bool isBelowTolerance(const QacObjectiveValue& a, const QacObjectiveValue& b) const;
  long getFirstCriterionAboveTolerance(const QacObjectiveValue& a, const QacObjectiveValue& b, double rel,
                                       double abs) const;
  long getFirstCriterionAboveTolerance(const QacObjectiveValue& a, const QacObjectiveValue& b) const {
    return getFirstCriterionAboveTolerance(a, b, _relativeTolerance, _absoluteTolerance);
  }
  bool valuesLegal(const QacObjectiveValue& v, long allowInfinity) const;
  // The next value above v within lo and hi, integer criteria by steps of
  // 1, carrying to earlier criteria; the empty value for other kinds.
  QacObjectiveValue getNextHigher(const QacObjectiveValue& v, const QacObjectiveValue& lo,
                                  const QacObjectiveValue& hi) const;
  QacObjectiveValue getNextLower(const QacObjectiveValue& v, const QacObjectiveValue& lo,
                                 const QacObjectiveValue& hi) const;
  void displayType(std::ostream& out) const;

private:
  // The target a value must pass to be within the tolerances of y.
  double target(long i, double y, double rel, double abs) const;
  // Strictly lower, lexicographically for the lexicographic kind.
  bool lower(const QacObjectiveValue& a, const QacObjectiveValue& b) const;
  friend QacObjectiveValue QacZTRMin(const QacObjectiveValue& a, const QacObjectiveValue& b);
  friend QacObjectiveValue QacZTRMax(const QacObjectiveValue& a, const QacObjectiveValue& b);

  double _tolerance = 0;
  double _step = 0;
  Type _type = Simple;
  Direction _direction = Minimize;
  double _relativeTolerance = 1e-4;
  double _absoluteTolerance = 1e-9;
  long _nbCriteria = 0;
  bool _integer[QacObjectiveValue::MaxCriteria] = {};
};

// The better of two values (equal: the second), and the worse.
QacObjectiveValue QacZTRMin(const QacObjectiveValue& a, const QacObjectiveValue& b);
QacObjectiveValue QacZTRMax(const QacObjectiveValue& a, const QacObjectiveValue& b);
std::ostream& operator<<(std::ostream& out, const QacObjectiveValue& value);

// Least form of the engine objective as searches use it: its worst value,
// its current value, dominance between values and the cuts that bound it.
// The objectives of the engine derive from it.
#pragma once

#include <cstddef>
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
  const QacObjective* getObjective() const { return _objective; }
  bool isEmpty() const { return _objective == nullptr; }
  long getCount() const { return _count; }
  double operator[](long i) const { return _values[i]; }

private:
  const QacObjective* _objective = nullptr;
  long _count = 0;
  double _values[MaxCriteria] = {};
};

class QacObjective {
public:
  virtual ~QacObjective() = default;
  // The manager of the engine the objective belongs to.
  virtual QacZTRManagerI* getManager() const = 0;
  // The worst possible value.
  virtual QacObjectiveValue getTop() const = 0;
  // The current value.
  virtual QacObjectiveValue getMax(QacAllocator* allocator) const = 0;
  // Whether a is at least as good as b.
  virtual bool weaklyDominates(const QacObjectiveValue& a, const QacObjectiveValue& b) const = 0;
  // The constraint that the objective be at least as good as the value.
  virtual QacZTRConstraintI* getUBCut(const QacObjectiveValue& value) const = 0;
  // The constraint that it be strictly better, by its step and tolerance.
  virtual QacZTRConstraintI* getImprovingCut(const QacObjectiveValue& value) const = 0;

  void setTolerance(double tolerance) { _tolerance = tolerance; }
  void setStep(double step) { _step = step; }
  double getTolerance() const { return _tolerance; }
  double getStep() const { return _step; }

private:
  double _tolerance = 0;
  double _step = 0;
};

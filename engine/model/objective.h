// The objective node and objective values.
#pragma once

#include <iosfwd>

#include "engine/core/memory/allocators.h"
#include "engine/model/nodes.h"

// subtype = kind * 2 + sense: sense 1 minimises, kind 0 simple, 1 static
// lexicographic, 2 dynamic lexicographic.
class QacLaObjective final
    : public QacLaNodeT<QacLaObjective, QacLaType::Objective, QacLaKey::First, QacLaKey::First> {
 public:
  using QacLaNodeT::QacLaNodeT;
  long getKind() const { return long(getSubtype()) >> 1; }
  bool isMinimize() const { return (getSubtype() & 1) != 0; }
  // The criteria: the elements of an array child, or the child itself.
  long getNbCriteria() const;
  QacLaObject* getCriterion(long i) const;
  void displayType(std::ostream& out) const;
  bool isBelowTolerance(const class QacLaObjectiveValue& newValue, const QacLaObjectiveValue& oldValue,
                        double relTol, double absTol) const;
};

class QacLaObjectiveValue {
 public:
  QacLaObjectiveValue() = default;
  QacLaObjectiveValue(const QacLaObjective* objective, QacAllocator* allocator);
  QacLaObjectiveValue(const QacLaObjectiveValue& other, QacAllocator* allocator);
  ~QacLaObjectiveValue() { destroy(); }
  QacLaObjectiveValue(QacLaObjectiveValue&& other) noexcept
      : _allocator(other._allocator), _objective(other._objective), _count(other._count), _values(other._values) {
    other._values = nullptr;
    other._count = 0;
  }
  QacLaObjectiveValue(const QacLaObjectiveValue&) = delete;
  QacLaObjectiveValue& operator=(const QacLaObjectiveValue&) = delete;

  void build(long n);
  void destroy();
  const QacLaObjective* getObjective() const { return _objective; }
  long getCount() const { return _count; }
  double getValue(long i) const { return _values[i]; }
  void setValue(long i, double v) { _values[i] = v; }
  void setAll(double x);
  void setTop();
  void setBottom();
  bool weaklyDominates(const QacLaObjectiveValue& other) const { return isLessThan(other); }
  bool stronglyDominates(const QacLaObjectiveValue& other) const { return isLessThan(other); }
  bool isLessThan(const QacLaObjectiveValue& other) const;
  bool isMoreThan(const QacLaObjectiveValue& other) const { return other.isLessThan(*this); }
  bool isIncomparable(const QacLaObjectiveValue& other) const;
  bool isNumericallyEqual(const QacLaObjectiveValue& other) const;
  // New values criterion by criterion, in this value's allocator.
  QacLaObjectiveValue addCriteria(const QacLaObjectiveValue& other) const;
  QacLaObjectiveValue subtractCriteria(const QacLaObjectiveValue& other) const;
  QacLaObjectiveValue multiplyCriteria(const QacLaObjectiveValue& other) const;
  QacLaObjectiveValue multiplyCriteria(double k) const;
  QacLaObjectiveValue raiseCriteriaToPower(double p) const;
  void display(std::ostream& out) const;

 private:
  template <class F>
  QacLaObjectiveValue combine(F f) const;
  QacAllocator* _allocator = nullptr;
  const QacLaObjective* _objective = nullptr;
  long _count = 0;
  double* _values = nullptr;
};

std::ostream& operator<<(std::ostream& out, const QacLaObjectiveValue& value);

// Shaves integer domains by probing: values or halves of a variable are
// tried in sub-searches that are undone afterwards; values no probe supports
// are removed, and the tracked variables narrow to the hull of the bounds
// the probes reached.
#pragma once

#include <cstdint>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/goals.h"
#include "engine/core/memory/ext_array.h"

class QacCPEngineI;
class QacZTRManagerI;
class QacZTRIntVarI;
class QacAllocator;

class QacZTRProberI {
public:
  QacZTRProberI(QacZTRManagerI* manager, QacAllocator* allocator, QacCPEngineI* engine = nullptr);
  ~QacZTRProberI();
  QacZTRProberI(const QacZTRProberI&) = delete;
  QacZTRProberI& operator=(const QacZTRProberI&) = delete;

  void freeze();
  void unfreeze();
  void valuePruning(QacZTRIntVarI* var);
  void boundPruning(QacZTRIntVarI* var);
  void dichotomicPruning(QacZTRIntVarI* var, long depth);
  // valuePruning of every variable of vars (the tracked ones when empty)
  // with 1 < size <= maxSize.
  void probe(long maxSize, const QacZTRIntVarArray& vars);
  void setTrackedVars(const QacZTRIntVarArray& vars);
  void initBound();
  void updateBound();
  void reduceBound();
  // Whether the goal has a solution; nothing of its search remains.
  bool runProbe(QacZTRGoalI* goal);

  QacZTRManagerI* getManager() const { return manager; }
  int64_t getTotalFails() const { return totalFails; }
  int64_t getTotalChoicePoints() const { return totalChoicePoints; }
  int64_t getBoundProbes() const { return boundProbes; }
  int64_t getValueProbes() const { return valueProbes; }
  int64_t getValuesRemovedByValue() const { return valuesRemovedByValue; }
  int64_t getDichotomicProbes() const { return dichotomicProbes; }
  int64_t getValuesRemovedByDichotomy() const { return valuesRemovedByDichotomy; }

private:
  void growHull(long n);

  QacZTRManagerI* manager;
  QacCPEngineI* engine;
  QacAllocator* allocator;
  QacZTRIntVarArray trackedVars;
  long trackedCount = 0;
  long* hullMin = nullptr;
  long* hullMax = nullptr;
  QacZTRExtArray<long> scratch;
  int64_t totalFails = 0;
  int64_t totalChoicePoints = 0;
  int64_t boundProbes = 0;
  int64_t valueProbes = 0;
  int64_t valuesRemovedByValue = 0;
  int64_t dichotomicProbes = 0;
  int64_t valuesRemovedByDichotomy = 0;
};

// Sets the variable to the value, widens the prober's hull and succeeds.
class QacZTRProberSetValueI : public QacZTRGoalI {
public:
  QacZTRProberSetValueI(QacZTRManagerI* m, QacZTRProberI* prober, QacZTRIntVarI* var, long value)
      : QacZTRGoalI(m), _prober(prober), _var(var), _value(value) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

private:
  QacZTRProberI* _prober;
  QacZTRIntVarI* _var;
  long _value;
};

// Splits the domain in halves down to a depth; every surviving leaf marks
// its values as supported, then fails.
class QacZTRProberDichotomicGoalI : public QacZTRGoalI {
public:
  QacZTRProberDichotomicGoalI(QacZTRManagerI* m, QacZTRProberI* prober, QacZTRIntVarI* var, long* marks, long base,
                              long depth)
      : QacZTRGoalI(m), _prober(prober), _var(var), _marks(marks), _base(base), _depth(depth) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

private:
  QacZTRProberI* _prober;
  QacZTRIntVarI* _var;
  long* _marks;
  long _base;
  long _depth;
};

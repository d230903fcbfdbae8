// Value queries answered from one stored layer solution instead of the live
// search: variable bounds and values, the objective, and evaluations of any
// layer expression on the solution.
#pragma once

#include "engine/core/engine/engine_state.h"
#include "engine/presolve/model_evaluator.h"

class QacAllocator;
class QacLaModel;
class QacLaObject;
class QacLaObjective;
class QacLaSolution;
class QacLaIntVar;
class QacLaFloatVar;

class QacSolutionEngineState : public QacEngineState, public QacLaModelEvaluatorTarget {
public:
  // The evaluator comes from the allocator and is prepared for the model
  // with this state as its target; the solution stays the caller's.
  QacSolutionEngineState(QacAllocator* allocator, const QacLaModel* model, const QacLaSolution* solution);
  ~QacSolutionEngineState() override;
  QacSolutionEngineState(const QacSolutionEngineState&) = delete;
  QacSolutionEngineState& operator=(const QacSolutionEngineState&) = delete;

  const QacLaModel* getLayerModel() const { return _model; }
  // The first objective of the model; null when it has none.
  const QacLaObjective* getLayerObjective() const { return _objective; }

  // What the evaluator reads.
  bool isEvaluable(const QacLaObject* node) const override;
  QacIntRange getIntVarBounds(const QacLaIntVar* var) const override;
  QacFloatRange getBounds(const QacLaFloatVar* var) const override;

  void getIntVarBounds(const QacLaObject* var, long& min, long& max) const override;
  bool hasObjective() const override { return _objective != nullptr; }
  long getNumberOfCriteria() const override;
  bool contains(const QacLaObject* node) const override { return isEvaluable(node); }
  bool isAllFixed() const override { return _solution != nullptr; }
  bool isMinimizing() const override;
  // The criterion's value in the model's own sense, its stored bounds in
  // minimisation form.
  double getObjValue(long index) const override;
  double getObjMin(long index) const override;
  double getObjMax(long index) const override;

  // Integer variables.
  bool isFixed(const QacLaObject* var) const override;
  long getValue(const QacLaObject* var) const override;
  long getUnsaturatedDomainSize(const QacLaObject* var) const override;
  long getDomainSize(const QacLaObject* var) const override;
  // Only the stored minimum counts.
  bool isInDomain(const QacLaObject* var, long value) const override;
  void getBounds(const QacLaObject* var, long& min, long& max) const override { getIntVarBounds(var, min, max); }
  long getMin(const QacLaObject* var) const override;
  long getMax(const QacLaObject* var) const override;
  QacIntDomainIteratorI* forwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                               long start) const override;
  QacIntDomainIteratorI* backwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                                long start) const override;

  // Float variables.
  bool isFloatFixed(const QacLaObject* var) const;
  double getFloatMin(const QacLaObject* var) const;
  double getFloatMax(const QacLaObject* var) const;
  double getFloatValue(const QacLaObject* var) const;

  // Any layer object evaluated on the solution: an integer range, a truth
  // value as [0, 0], [1, 1] or [0, 1], a float range; the widest range for
  // anything else.
  void getIntRange(const QacLaObject* object, long& lo, long& hi);
  void getFloatRange(const QacLaObject* object, double& lo, double& hi);

private:
  void evaluate(const QacLaObject* object);

  QacAllocator* _allocator;
  const QacLaModel* _model;
  const QacLaSolution* _solution;
  const QacLaObjective* _objective = nullptr;
  QacLaModelEvaluator* _evaluator = nullptr;
};

// The values low..high of a stored range, shared by reference count; the
// last reference returns the walk to its allocator.
class QacSolutionDomainIteratorI : public QacIntDomainIteratorI {
public:
  QacSolutionDomainIteratorI(QacAllocator* allocator, long low, long high)
      : _allocator(allocator), _low(low), _high(high) {}
  bool ok() const override { return _low <= _high; }
  void ref() override { ++_referenceCount; }
  void unref() override;

protected:
  virtual unsigned long getSize() const = 0;
  QacAllocator* _allocator;
  long _referenceCount = 0;
  long _low;
  long _high;
};

class QacSolutionForwardDomainIteratorI final : public QacSolutionDomainIteratorI {
public:
  using QacSolutionDomainIteratorI::QacSolutionDomainIteratorI;
  long getValue() const override { return _low; }
  void advance() override { ++_low; }

private:
  unsigned long getSize() const override { return sizeof(*this); }
};

class QacSolutionBackwardDomainIteratorI final : public QacSolutionDomainIteratorI {
public:
  using QacSolutionDomainIteratorI::QacSolutionDomainIteratorI;
  long getValue() const override { return _high; }
  void advance() override { --_high; }

private:
  unsigned long getSize() const override { return sizeof(*this); }
};

// The last solution of a search, kept by the solver object so that values can
// be read once the search has ended and the engine has backtracked.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/engine/engine_state.h"

class QacAllocator;
class QacLaModel;
class QacLaObject;

class QorCPKeptSolution : public QacEngineState {
 public:
  QorCPKeptSolution() = default;
  // Copies the bounds (and the values, for a domain with holes) of every
  // decision integer variable of `model` that `state` knows, and the objective;
  // `allocator` serves the domain walks.
  void record(const QacLaModel* model, const QacEngineState* state, QacAllocator* allocator);
  void clear();
  bool isEmpty() const { return !_kept; }

  bool isEvaluable(const QacLaObject* node) const override { return contains(node); }
  void getIntVarBounds(const QacLaObject* var, long& min, long& max) const override;
  bool hasObjective() const override { return _hasObjective; }
  long getNumberOfCriteria() const override { return long(_objective.size()); }
  bool contains(const QacLaObject* node) const override;
  bool isAllFixed() const override;
  bool isMinimizing() const override { return _minimizing; }
  double getObjValue(long index) const override;
  double getObjMin(long index) const override { return getObjValue(index); }
  double getObjMax(long index) const override { return getObjValue(index); }
  bool isFixed(const QacLaObject* var) const override;
  long getValue(const QacLaObject* var) const override;
  long getUnsaturatedDomainSize(const QacLaObject* var) const override;
  long getDomainSize(const QacLaObject* var) const override;
  bool isInDomain(const QacLaObject* var, long value) const override;
  void getBounds(const QacLaObject* var, long& min, long& max) const override { getIntVarBounds(var, min, max); }
  long getMin(const QacLaObject* var) const override;
  long getMax(const QacLaObject* var) const override;
  QacIntDomainIteratorI* forwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                               long from) const override;
  QacIntDomainIteratorI* backwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                                long from) const override;

 private:
  // One integer variable; `count` < 0 for a whole range, else its values
  // are _values[first .. first + count).
  struct Entry {
    long min = 0;
    long max = -1;
    long first = 0;
    long count = -1;
    bool kept = false;
  };
  const Entry& entryOf(const QacLaObject* var) const;
  const long* valuesOf(const Entry& e) const { return _values.data() + e.first; }

  std::vector<Entry> _entries;
  // The decision variables of the model last recorded, found once per model
  // (and again when it grows) rather than at every solution.
  std::vector<long> _varIds;
  const QacLaModel* _varsModel = nullptr;
  size_t _varsTableSize = 0;
  std::vector<long> _values;
  std::vector<double> _objective;
  bool _hasObjective = false;
  bool _minimizing = true;
  bool _kept = false;
};

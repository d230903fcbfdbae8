#include "engine/search/inference/prober.h"

#include <iostream>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/int_exp.h"

namespace {

long sizeOf(const QacZTRIntVarArray& a) { return a.getImpl() ? a._getSize() : 0; }

// Sets the variable's range; the probes' "var = lo" goal.
class QacZTRProberEqualI : public QacZTRGoalI {
public:
  QacZTRProberEqualI(QacZTRManagerI* m, QacZTRIntVarI* var, long value) : QacZTRGoalI(m), _var(var), _value(value) {}
  QacZTRGoalI* execute() override {
    _var->setValue(_value);
    return nullptr;
  }

private:
  QacZTRIntVarI* _var;
  long _value;
};

class QacZTRProberRangeI : public QacZTRGoalI {
public:
  QacZTRProberRangeI(QacZTRManagerI* m, QacZTRIntVarI* var, long min, long max)
      : QacZTRGoalI(m), _var(var), _min(min), _max(max) {}
  QacZTRGoalI* execute() override {
    _var->setRange(_min, _max);
    return nullptr;
  }

private:
  QacZTRIntVarI* _var;
  long _min;
  long _max;
};

}  // namespace

QacZTRProberI::QacZTRProberI(QacZTRManagerI* m, QacAllocator* alloc, QacCPEngineI* e)
    : manager(m), engine(e), allocator(alloc), scratch(alloc) {}

QacZTRProberI::~QacZTRProberI() {
  growHull(0);
  scratch.reset();
}

void QacZTRProberI::growHull(long n) {
  if (hullMin) allocator->freeBlock(hullMin, sizeof(long) * static_cast<unsigned long>(trackedCount));
  if (hullMax) allocator->freeBlock(hullMax, sizeof(long) * static_cast<unsigned long>(trackedCount));
  hullMin = hullMax = nullptr;
  trackedCount = n;
  if (n > 0) {
    hullMin = static_cast<long*>(allocator->allocBlock(sizeof(long) * static_cast<unsigned long>(n)));
    hullMax = static_cast<long*>(allocator->allocBlock(sizeof(long) * static_cast<unsigned long>(n)));
  }
}

void QacZTRProberI::setTrackedVars(const QacZTRIntVarArray& vars) {
  trackedVars = vars;
  growHull(sizeOf(vars));
}

void QacZTRProberI::freeze() { manager->getQueue()->freeze(); }
void QacZTRProberI::unfreeze() { manager->getQueue()->unfreeze(); }

bool QacZTRProberI::runProbe(QacZTRGoalI* goal) {
  const int64_t cp = manager->getNumberOfChoicePoints();
  const int64_t fails = manager->getNumberOfFails();
  const bool found = manager->solve(goal, 1);
  totalChoicePoints += manager->getNumberOfChoicePoints() - cp;
  totalFails += manager->getNumberOfFails() - fails;
  return found;
}

void QacZTRProberI::initBound() {
  for (long i = 0; i < trackedCount; ++i) {
    hullMin[i] = trackedVars[i]->getMax();
    hullMax[i] = trackedVars[i]->getMin();
  }
}

void QacZTRProberI::updateBound() {
  for (long i = 0; i < trackedCount; ++i) {
    const long min = trackedVars[i]->getMin();
    const long max = trackedVars[i]->getMax();
    if (min < hullMin[i]) hullMin[i] = min;
    if (max > hullMax[i]) hullMax[i] = max;
  }
}

void QacZTRProberI::reduceBound() {
  for (long i = 0; i < trackedCount; ++i) trackedVars[i]->setRange(hullMin[i], hullMax[i]);
}

void QacZTRProberI::valuePruning(QacZTRIntVarI* var) {
  ++valueProbes;
  scratch.clear();
  initBound();
  const long max = var->getMax();
  for (long v = var->getMin();; v = var->getNextHigher(v)) {
    if (!runProbe(new (manager) QacZTRProberSetValueI(manager, this, var, v))) {
      scratch.add(v);
      ++valuesRemovedByValue;
    }
    if (v >= max) break;
  }
  freeze();
  reduceBound();
  for (long i = 0; i < scratch.getSize(); ++i) var->removeValue(scratch[i]);
  unfreeze();
}

void QacZTRProberI::boundPruning(QacZTRIntVarI* var) {
  ++boundProbes;
  long lo = var->getMin();
  const long hi = var->getMax();
  while (lo < hi) {
    if (runProbe(new (manager) QacZTRProberEqualI(manager, var, lo))) break;
    lo = var->getNextHigher(lo);
  }
  var->setRange(lo, hi);
}

void QacZTRProberI::dichotomicPruning(QacZTRIntVarI* var, long depth) {
  ++dichotomicProbes;
  const long base = var->getMin();
  const long width = var->getMax() - base + 1;
  scratch.clear();
  scratch.useIndex(width - 1, 0);
  for (long i = 0; i < width; ++i) scratch[i] = 0;
  initBound();
  runProbe(new (manager) QacZTRProberDichotomicGoalI(manager, this, var, scratch.getData(), base, depth));
  freeze();
  reduceBound();
  const long max = var->getMax();
  for (long v = var->getMin();; v = var->getNextHigher(v)) {
    if (scratch[v - base] == 0) {
      var->removeValue(v);
      ++valuesRemovedByDichotomy;
    }
    if (v >= max) break;
  }
  unfreeze();
}

void QacZTRProberI::probe(long maxSize, const QacZTRIntVarArray& vars) {
  const QacZTRIntVarArray& list = sizeOf(vars) > 0 ? vars : trackedVars;
  for (long i = 0, n = sizeOf(list); i < n; ++i) {
    QacZTRIntVarI* var = list[i];
    const long size = var->getSize();
    if (size > 1 && size <= maxSize) valuePruning(var);
  }
}

QacZTRGoalI* QacZTRProberSetValueI::execute() {
  _var->setValue(_value);
  _prober->updateBound();
  return nullptr;
}
void QacZTRProberSetValueI::display(std::ostream& out) const { displayWithDefault(out, "QacZTRProberSetValue"); }

QacZTRGoalI* QacZTRProberDichotomicGoalI::execute() {
  if (_var->isBound() || _depth == 0) {
    const long max = _var->getMax();
    for (long v = _var->getMin();; v = _var->getNextHigher(v)) {
      _marks[v - _base] = 1;
      if (v >= max) break;
    }
    _prober->updateBound();
    _manager->fail();
  }
  const long mid = (_var->getMin() + _var->getMax()) / 2;
  QacZTRGoalI* low = new (_manager) QacZTRProberRangeI(_manager, _var, _var->getMin(), mid);
  QacZTRGoalI* high = new (_manager) QacZTRProberRangeI(_manager, _var, mid + 1, _var->getMax());
  return QacAnd(QacOr(low, high),
                new (_manager) QacZTRProberDichotomicGoalI(_manager, _prober, _var, _marks, _base, _depth - 1));
}
void QacZTRProberDichotomicGoalI::display(std::ostream& out) const {
  displayWithDefault(out, "QacZTRProberDichotomicGoal");
}

#include "engine/search/inference/sac_shaving.h"

#include "engine/core/engine/engine.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/strategy_manager.h"

namespace {

long sizeOf(const QacZTRIntVarArray& a) { return a.getImpl() ? a._getSize() : 0; }

// One (variable, value) pair: the position of the variable plus one, signed
// by the mark, and the value.
struct Pair {
  long mark;
  long value;
};

// Sets a variable to a value, then marks every still unmarked pair whose
// value survived: it is supported by this probe.
class QacSACProbeGoalI : public QacZTRGoalI {
public:
  QacSACProbeGoalI(QacZTRManagerI* m, QacStrategyManagerI* strategy, const QacZTRIntVarArray& vars, Pair* pairs,
                   long nPairs)
      : QacZTRGoalI(m), _strategy(strategy), _vars(vars), _pairs(pairs), _nPairs(nPairs) {}
  void set(long position, long value) { _position = position, _value = value; }
  QacZTRGoalI* execute() override {
    QacZTRIntVarI* x = _vars[_position];
    if (_strategy)
      _strategy->branchLeftEqual(x, _value);
    else
      x->setValue(_value);
    for (long i = 0; i < _nPairs; ++i) {
      Pair& p = _pairs[i];
      if (p.mark > 0 && _vars[p.mark - 1]->isInDomain(p.value)) p.mark = -p.mark;
    }
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRProbeGoal"); }

private:
  QacStrategyManagerI* _strategy;
  QacZTRIntVarArray _vars;
  Pair* _pairs;
  long _nPairs;
  long _position = 0;
  long _value = 0;
};

// Fixes a variable to its minimum or its maximum.
class QacSACBoundGoalI : public QacZTRGoalI {
public:
  QacSACBoundGoalI(QacZTRManagerI* m, bool toMax) : QacZTRGoalI(m), _toMax(toMax) {}
  void set(QacZTRIntVarI* var) { _var = var; }
  QacZTRGoalI* execute() override {
    if (_toMax)
      _var->setMin(_var->getMax());
    else
      _var->setMax(_var->getMin());
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRProbeBoundGoal"); }

private:
  bool _toMax;
  QacZTRIntVarI* _var = nullptr;
};

}  // namespace

long QacPerformSACNew(QacZTRManagerI* m, QacStrategyManagerI* strategy, const QacZTRIntVarArray& variables,
                      long maxSize, long skip) {
  const long n = sizeOf(variables);
  if (n == 0) return 0;
  long nPairs = 0;
  for (long i = 0; i < n; ++i) {
    const long size = variables[i]->getSize();
    if (size <= maxSize) nPairs += size;
  }
  // Two words per pair, then one flag per variable.
  auto* pairs = static_cast<Pair*>(m->getAnyTmpArray(2 * (nPairs > 0 ? nPairs : 1)));
  auto* flags = static_cast<long*>(m->getAnyTmpArray(n));
  long k = 0;
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* x = variables[i];
    if (x->getSize() > maxSize) continue;
    const long max = x->getMax();
    for (long v = x->getMin();; v = x->getNextHigher(v)) {
      pairs[k++] = Pair{i + 1, v};
      if (v >= max) break;
    }
  }
  auto* probe = new (m) QacSACProbeGoalI(m, strategy, variables, pairs, nPairs);
  auto* toMin = new (m) QacSACBoundGoalI(m, false);
  auto* toMax = new (m) QacSACBoundGoalI(m, true);

  long removed = 0, h = 0, q = 0;
  while (q < n) {
    ++q;
    for (long i = 0; i < n; ++i) flags[i] = 1;
    QacZTRIntVarI* x = variables[h];
    const long s = x->getSize();
    if (s != 1 && s <= maxSize) {
      bool boundsHold = false;
      if (skip >= 3 && skip <= s) {
        toMin->set(x);
        toMax->set(x);
        boundsHold = m->solve(toMin, 1) && m->solve(toMax, 1);
      }
      if (!boundsHold) {
        const long max = x->getMax();
        for (long v = x->getMin();;) {
          probe->set(h, v);
          if (!m->solve(probe, 1)) {
            // The probe's fail is not a search fail.
            --m->_numberOfFails;
            x->removeValue(v);
            ++removed;
            q = 0;
          }
          if (v >= max) break;
          const long next = x->getNextHigher(v);
          if (next == v) break;
          v = next;
        }
        for (long i = 0; i < nPairs; ++i) {
          Pair& p = pairs[i];
          if (p.mark > 0 && variables[p.mark - 1]->isInDomain(p.value)) {
            variables[p.mark - 1]->removeValue(p.value);
            ++removed;
            q = 0;
          }
          p.mark = -p.mark;
        }
      }
    }
    h = h + 1 == n ? 0 : h + 1;
  }
  m->returnAnyTmpArray(flags);
  m->returnAnyTmpArray(pairs);
  return removed;
}

long QacPerformSACNew(QacCPEngineI* engine, const QacZTRIntVarArray& variables, long maxSize, long skip) {
  return QacPerformSACNew(engine->getManager(), engine->getStrategyManager(), variables, maxSize, skip);
}

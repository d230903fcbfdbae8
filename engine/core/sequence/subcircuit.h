// next[i] = j (j != i) puts j after i on one circuit through some of the
// nodes; next[i] = i leaves node i out. Chains of fixed arcs are followed
// and every arc that would close a cycle too early is forbidden.
#pragma once

#include "engine/core/arith/int_arrays.h"
#include "engine/core/propagation/constraint.h"

class QacZTRSubCircuitI : public QacZTRConstraintI {
public:
  explicit QacZTRSubCircuitI(QacZTRIntVarArray next);

  void prepropagate() override;
  void post() override;
  void propagate() override;

  // The arc i -> j is fixed; joined once per arc along a branch.
  void join(long i, long j);
  void nextValue(long i);
  void nextDomain(long i);

  long _size;
  long _chainCount = 0;
  QacZTRIntVarI** _next;
  long* _chainEnd;
  long* _chainStart;
  // Non-zero for a node whose fixed arc has been joined: a binding seen both
  // by the first propagation and by its value demon counts once.
  long* _joined;
  long _closed = 0;

private:
  void setRev(long* field, long value);
};

// Unposted.
QacZTRConstraintI* QacZTRSubCircuit(QacZTRIntVarArray next);

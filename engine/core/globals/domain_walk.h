// Walks of an integer variable's domain in increasing order, safe against
// removal of the value being visited.
#pragma once

#include "engine/core/vars/int_exp.h"

// Calls f(v) for each domain value above `after`; stops when f answers false.
template <class F>
inline void QacForEachValueAbove(const QacZTRIntVarI* x, long after, F f) {
  long v = x->getNextHigher(after);
  if (v == after) return;
  for (;;) {
    if (!f(v)) return;
    const long next = x->getNextHigher(v);
    if (next == v) return;
    v = next;
  }
}

template <class F>
inline void QacForEachValue(const QacZTRIntVarI* x, F f) {
  QacForEachValueAbove(x, x->getMin() - 1, f);
}

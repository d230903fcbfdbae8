// Helpers of the inference tests: a variable's current domain as a list.
#pragma once

#include "engine/core/vars/int_exp.h"
#include "../search_test_support.h"

namespace kal_test {

inline Domain DomainOf(const QacZTRIntVarI* x) {
  Domain d;
  for (long v = x->getMin();; v = x->getNextHigher(v)) {
    d.push_back(v);
    if (v >= x->getMax()) break;
  }
  return d;
}

}  // namespace kal_test

// An engine whose manager posts at once, float variables on it, and checks
// of float ranges that allow for outward rounding.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/engine/engine.h"
#include "engine/core/farith/float_access.h"
#include "engine/core/manager/manager.h"
#include "engine/core/memory/allocators.h"

namespace kal_farith_test {

constexpr double Inf = std::numeric_limits<double>::infinity();

struct FloatModel {
  QacFastAllocator allocator{nullptr, "test"};
  QacCPEngineI engine{nullptr, &allocator, -1, nullptr};
  QacZTRManagerI* m = engine.getManager();
  FloatModel() { m->_editMode = 0; }
  QacZTRFloatExpI* var(double lo, double hi) { return QacZTRNewFloatVar(m, lo, hi); }
  // Runs f; false when it failed.
  bool run(const std::function<void()>& f) {
    try {
      f();
      return true;
    } catch (const QacZTRFailException&) {
      return false;
    }
  }
};

// a and b equal up to a few units of the last place (the outward rounding).
inline bool near(double a, double b) {
  if (a == b) return true;
  return std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fabs(b));
}

inline ::testing::AssertionResult hasRange(const QacZTRFloatExpI* e, double lo, double hi) {
  const double l = e->getMin(), h = e->getMax();
  if (near(l, lo) && near(h, hi) && l <= lo && h >= hi) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "[" << l << ", " << h << "] instead of [" << lo << ", " << hi << "]";
}

}  // namespace kal_farith_test

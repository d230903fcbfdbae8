#include "engine/core/count/domain_union.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/core/globals/test_vars.h"

namespace {

using namespace kal_globals_test;

TEST(DomainUnion, EachValueOnce) {
  struct Case {
    Domains domains;
    std::vector<long> values;
  } cases[] = {
      {{{1, 3}, {3, 5}}, {1, 3, 5}},
      {{}, {}},
      {{{4}, {4}, {4}}, {4}},
      {{{0, 63}, {1, 2, 3}, {62}}, {0, 1, 2, 3, 62, 63}},
  };
  for (const Case& c : cases) {
    Model model;
    std::vector<QacZTRIntVarI*> xs = model.vars(c.domains);
    long count = -1;
    const long* values = QacDomainUnion(model.m(), xs.data(), static_cast<long>(xs.size()), count);
    std::vector<long> got(values, values + count);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(c.values, got);
  }
}

}  // namespace

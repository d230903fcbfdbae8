#include <gtest/gtest.h>

#include "check_helpers.h"

namespace {

using kalcheck::Checked;

TEST(TypeChecker, ValidModelHasNoMessage) {
  Checked c(
      "{string} Products = {\"gas\", \"chloride\"};\n"
      "int n = 3;\n"
      "range Periods = 1..n;\n"
      "float profit[Products] = [30, 40];\n"
      "dvar float+ make[Products][Periods];\n"
      "maximize sum(p in Products, t in Periods) profit[p] * make[p][t];\n"
      "subject to {\n"
      "  forall(t in Periods)\n"
      "    ctCap: sum(p in Products) make[p][t] <= 10;\n"
      "}\n");
  EXPECT_TRUE(c.parsed);
  EXPECT_EQ(c.messages(), "");
}

TEST(TypeChecker, UnknownName) {
  Checked c("int a = 1;\nint b = w + 1;\n");
  EXPECT_EQ(c.messages(), "");
}

}  // namespace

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
  EXPECT_EQ(c.root()->objectiveType, 1);
  EXPECT_FALSE(c.root()->nonLinear);
}

// Each faulty model gives exactly these messages, with their keys and spans.
TEST(TypeChecker, FaultyModels) {
  struct Case {
    const char* model;
    const char* messages;
  };
  const Case cases[] = {
      {"int a = 1;\nint b = w;\n", "*** ERROR[GENERATE_006] at 2:9-10 tiny.mod: Name \"w\" does not exist.\n"},
      {"int a = 1;\nint a = 2;\n", "*** ERROR[GENERATE_005] at 2:1-11 tiny.mod: Name \"a\" already defined.\n"},
      {"int x = x + 1;\n", "*** ERROR[GENERATE_035] at 1:9-14 tiny.mod: Circular dependency declaring \"x\".\n"},
      {"boolean b = true;\n",
       "*** ERROR[GENERATE_032] at 1:1-18 tiny.mod: Can use the type boolean only for decision variables.\n"},
      {"dvar string s;\n",
       "*** ERROR[GENERATE_030] at 1:1-15 tiny.mod: Cannot use the type string with decision variables.\n"},
      {"dexpr boolean d = 1;\n",
       "*** ERROR[GENERATE_031] at 1:1-21 tiny.mod: Cannot use the type boolean with decision expressions.\n"},
      {"{int} S = 1..3;\n", "*** ERROR[GENERATE_001] at 1:1-16 tiny.mod: Cannot use type range for {int}.\n"},
      {"dvar int x in {1, 2};\n", "*** ERROR[GENERATE_007] at 1:15-21 tiny.mod: Not a range type.\n"},
      {"dvar int x in 0.0..1.5;\n",
       "*** ERROR[GENERATE_008] at 1:15-23 tiny.mod: Cannot use domain type range float for dvar int.\n"},
      {"int a[1..3] = [1, 2, 3];\nint b = a[\"x\"];\n",
       "*** ERROR[GENERATE_001] at 2:9-15 tiny.mod: Cannot use type string for int.\n"},
      {"int i = 3;\nint b = i[1];\n", "*** ERROR[GENERATE_011] at 2:9-13 tiny.mod: Not an array type.\n"},
      {"tuple T { int a; int b; }\n{T} S = {<1, 2>};\nint c = sum(<p, q, r> in S) p;\n",
       "*** ERROR[GENERATE_020] at 3:13-22 tiny.mod: Cannot use tuple pattern with 3 components for "
       "<a:int,b:int>.\n"},
      {"{int} S = {1, 2};\nint c = sum(<p, q> in S) p;\n",
       "*** ERROR[GENERATE_019] at 2:13-19 tiny.mod: Expecting tuple type, found int.\n"},
      {"int c = sum(i in 1.0..2.0) 1;\n",
       "*** ERROR[GENERATE_021] at 1:9-29 tiny.mod: Cannot use the type range float with \"in\".\n"},
      {"float f = 1;\nint g = f;\n", "*** ERROR[GENERATE_001] at 2:1-11 tiny.mod: Cannot use type float for int.\n"},
      {"dvar int x;\nint y = x;\n",
       "*** ERROR[GENERATE_010] at 2:9-10 tiny.mod: Decision variable (or expression) \"x\" not allowed.\n"},
      {"int a = 1;\nminimize a;\nsubject to { a >= 0; }\nminimize a;\n",
       "*** ERROR[GENERATE_041] at 4:1-12 tiny.mod: Objective must be defined before constraints.\n"},
      {"dvar int x;\nsubject to { c1: x >= 0; c1: x <= 3; }\n",
       "*** ERROR[GENERATE_005] at 2:30-37 tiny.mod: Name \"c1\" already defined.\n"},
      {"dvar int x;\nsubject to { x == \"a\"; }\n",
       "*** ERROR[GENERATE_002] at 2:14-22 tiny.mod: Operator not available for dvar int == string.\n"},
      {"string s = \"a\" + \"b\";\n",
       "*** ERROR[GENERATE_002] at 1:12-21 tiny.mod: Operator not available for string + string.\n"},
      {"int c = card(1);\n", "*** ERROR[GENERATE_024] at 1:9-16 tiny.mod: The function card(int) does not exist.\n"},
      {"using CP;\ndvar float f;\n",
       "*** ERROR at 2:1-14 tiny.mod: Decision variables of type dvar float not supported by this algorithm.\n"},
      {"using CP;\nusing VORAX;\nint a = 1;\n",
       "*** ERROR at 2:1-13 tiny.mod: Cannot use a different engine \"VORAX\".\n"},
      {"using CP;\nusing CP;\nint a = 1;\n", "*** WARNING at 2:1-10 tiny.mod: Using the engine \"CP\" again.\n"},
      {"int a = 1;\nsubject to { }\nint b = ...;\n",
       "*** ERROR[GENERATE_017] at 3:1-13 tiny.mod: External data must be declared before modeling.\n"},
      {"range r = ...;\n", "*** ERROR at 1:1-15 tiny.mod: External data of type range not supported.\n"},
      {"tuple T { key {int} s; int a; }\n",
       "*** ERROR[GENERATE_016] at 1:11-23 tiny.mod: Expecting a tuple key component, found {int}.\n"},
      {"tuple T { string a[1..2]; }\n",
       "*** ERROR[GENERATE_015] at 1:11-26 tiny.mod: Expecting a tuple component, found string[range].\n"},
      {"tuple T { int a; int a; }\n",
       "*** ERROR[GENERATE_005] at 1:18-24 tiny.mod: Name \"a\" already defined.\n"
       "*** ERROR[GENERATE_015] at 1:18-24 tiny.mod: Expecting a tuple component, found ERROR.\n"},
      {"execute { }\nmain { }\nmain { }\n",
       "*** ERROR[GENERATE_049] at 3:1-5 tiny.mod: There can be at most one 'main' execute block.\n"},
      {"int a = 1;\nminimize a;\nexecute { }\nsubject to { }\n",
       "*** ERROR[GENERATE_042] at 3:1-8 tiny.mod: Cannot insert an execute block between a maximize or minimize "
       "statement and constraint definitions. If there are no constraints for an objective definition, use an "
       "empty one like \"subject to { }\" instead.\n"},
      {"{int} S = {1};\nint c = sum(i in S : sum(j in S) j > 0) i;\n",
       "*** ERROR[GENERATE_033] at 2:22-39 tiny.mod: Aggregate SUM is currently not supported for filter "
       "expressions.\n"},
      {"{int} S = {1};\nint c = sum(i in {j | j in S}) i;\n",
       "*** ERROR[GENERATE_034] at 2:18-30 tiny.mod: Aggregate set is currently not supported for qualifier "
       "expressions.\n"},
      {"int a[1..2] = [1, \"x\"];\n",
       "*** ERROR[GENERATE_018] at 1:15-23 tiny.mod: Cannot use item type string for int.\n"},
      {"int a = 1 ? 2 : 3;\n", "*** ERROR[GENERATE_001] at 1:9-10 tiny.mod: Cannot use type int for boolean.\n"},
      {"dvar int x;\nsubject to { 0 <= x >= 3; }\n",
       "*** ERROR at 2:14-25 tiny.mod: Range operator <=.>= not supported.\n"},
      {"range r = 1..\"a\";\n", "*** ERROR[GENERATE_009] at 1:11-17 tiny.mod: No range for types int string.\n"},
      {"using CP;\ndvar interval t size true;\n",
       "*** ERROR[GENERATE_001] at 2:17-26 tiny.mod: Cannot use type boolean for int.\n"},
      {"dvar int x;\nsubject to { forall(i in 1..3) forall(j in 1..3) c[i] = x >= 0; }\n",
       "*** ERROR[GENERATE_036] at 2:32-64 tiny.mod: Cannot assign constraint in nested forall. Hint: add inner "
       "formal parameters to outermost forall.\n"},
      {"dvar int x;\nsubject to { c = x >= 0; }\n",
       "*** ERROR[GENERATE_054] at 2:14-25 tiny.mod: Can not use undeclared constraint array \"c\" for indexed "
       "assignment.\n"},
      {"int a = 1;\nassert a;\n", "*** ERROR[GENERATE_001] at 2:1-10 tiny.mod: Cannot use type int for boolean.\n"},
      {"int y = all(i in 1..3) i;\n", "*** ERROR[GENERATE_001] at 1:1-26 tiny.mod: Cannot use type int[] for int.\n"},
      // Two faulty declarations: both are reported, checking goes on.
      {"int a = u;\nint b = v;\nint c = 1;\n",
       "*** ERROR[GENERATE_006] at 1:9-10 tiny.mod: Name \"u\" does not exist.\n"
       "*** ERROR[GENERATE_006] at 2:9-10 tiny.mod: Name \"v\" does not exist.\n"},
  };
  for (const Case& c : cases) {
    Checked checked(c.model);
    EXPECT_EQ(checked.messages(), c.messages) << c.model;
  }
}

}  // namespace

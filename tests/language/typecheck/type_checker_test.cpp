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
      {"int x = x + 1;\n", "*** ERROR[GENERATE_035] at 1:9-10 tiny.mod: Circular dependency declaring \"x\".\n"},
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
       "*** ERROR[GENERATE_033] at 2:22-35 tiny.mod: Aggregate SUM is currently not supported for filter "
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
      // Function contexts of the engines.
      {"dvar float x;\ndvar float y;\nsubject to { x < y; }\n",
       "*** ERROR[GENERATE_022] at 3:14-19 tiny.mod: Function operator<(dvar float,dvar float) not available in "
       "context VORAX.\n"},
      {"dvar int x;\nsubject to { x mod 2 == 0; }\n",
       "*** ERROR[GENERATE_022] at 2:14-21 tiny.mod: Function operatorMOD(dvar int,int) not available in context "
       "VORAX.\n"},
      {"int a[1..3] = [1, 2, 3];\ndvar int k in 1..3;\nsubject to { a[k] == 2; }\n",
       "*** ERROR at 3:14-18 tiny.mod: Indexing array \"a\" with type dvar int not supported by this algorithm.\n"},
      {"dvar int x[1..3];\nsubject to { allDifferent(x); }\n",
       "*** ERROR[GENERATE_022] at 2:14-29 tiny.mod: Function allDifferent(dvar int[range]) not available in "
       "context VORAX.\n"},
      {"int s = slack(1);\n", "*** ERROR[GENERATE_024] at 1:9-17 tiny.mod: The function slack(int) does not exist.\n"},
      // Built-ins that refuse the argument types their signature lets through.
      {"tuple P { int a; }\ntuple Q { string b; }\nP p = <1>;\nQ q = <\"x\">;\nint e = p == q ? 1 : 0;\n",
       "*** ERROR[GENERATE_028] at 5:9-15 tiny.mod: Argument type mismatch calling function "
       "operator==(<*>,<*>):boolean with arguments <a:int>, <b:string>.\n"},
      {"int b = sum(i in 1..3) all(j in 1..2) j;\n",
       "*** ERROR[GENERATE_012] at 1:9-40 tiny.mod: Aggregation operator SUM not available for int[].\n"},
      {"float f = all[1.0..2.0](i in 1..2) 1;\n",
       "*** ERROR[GENERATE_008] at 1:15-23 tiny.mod: Cannot use domain type range* for range float.\n"},
      // Sort criteria and integrity clauses.
      {"tuple T { key {int} k; }\nsorted {T} S = {};\n",
       "*** ERROR[GENERATE_016] at 1:11-23 tiny.mod: Expecting a tuple key component, found {int}.\n"
       "*** ERROR at 2:1-11 tiny.mod: Cannot sort items of type <>, all components are collections.\n"},
      {"{int} S = {1};\n{int} T with a in S = {2};\n",
       "*** ERROR[GENERATE_043] at 2:1-27 tiny.mod: Cannot declare integrity condition for type {int}.\n"},
      {"tuple T { int a; }\n{string} N = {\"x\"};\n{T} S with a in N = {};\n",
       "*** ERROR[GENERATE_046] at 3:1-24 tiny.mod: Component \"a\" of type int can not refer to type string.\n"},
      {"tuple T { int a; }\n{T} S with b in S = {};\n",
       "*** ERROR[GENERATE_045] at 2:1-24 tiny.mod: Component \"b\" does not exist in referring type T.\n"},
      // Naming of constraints: a duplicate assignment ends the check at the root.
      {"dvar int x;\nconstraint c;\nsubject to { c = x >= 0; c = x <= 1; }\nint after = zz;\n",
       "*** ERROR[GENERATE_053] at 1:1-4:16 tiny.mod: Constraint \"c\" was already assigned.\n"},
      // Patterns, tuples and comprehensions.
      {"{int} S = {1};\nint c = sum(i in S, i in S) i;\n",
       "*** ERROR[GENERATE_040] at 2:21-22 tiny.mod: Implicit slicing not possible for \"i\".\n"},
      {"tuple T { int a; }\nT t = <1>;\nint c = t.b;\n",
       "*** ERROR[GENERATE_027] at 3:9-12 tiny.mod: Expecting a component in tuple <a:int>, found b.\n"},
      {"int i = 1;\nint c = i.b;\n", "*** ERROR[GENERATE_026] at 2:9-12 tiny.mod: Expecting a tuple type, found int.\n"},
      {"int d[1..2] = [1 : 2];\n",
       "*** ERROR[GENERATE_038] at 1:15-22 tiny.mod: Need qualifiers to iterate the initialization.\n"},
      {"int n = 2;\nint g[i in 1..n : i > 1] = i;\n",
       "*** ERROR[GENERATE_023] at 2:1-30 tiny.mod: Filter not allowed for a generic array.\n"},
      {"int g[i in 1..2][j in 1..i] = i;\n",
       "*** ERROR[GENERATE_052] at 1:1-33 tiny.mod: Variable indexer size not allowed for a generic array.\n"},
      {"{int} S = {1};\nint c = sum(ordered i, j in {S}) 1;\n",
       "*** ERROR[GENERATE_055] at 2:30-31 tiny.mod: Cannot use type {int} as set item.\n"},
      // User type names.
      {"int n = 1;\nRoute r = ...;\n", "*** ERROR[GENERATE_058] at 2:1-15 tiny.mod: Type \"Route\" does not exist.\n"},
      {"int n = 1;\nn r = ...;\n",
       "*** ERROR[GENERATE_013] at 2:1-11 tiny.mod: Only tuple types are supported as user defined types, found "
       "int.\n"},
      {"constraint cs = ...;\n", "*** ERROR at 1:1-21 tiny.mod: External data of type constraint not supported.\n"},
      {"dvar int x;\nsubject to { x >= 0; }\nexecute e { }\nint e = 1;\n",
       "*** ERROR[GENERATE_005] at 4:1-11 tiny.mod: Name \"e\" already defined.\n"},
      {"int a[1..2] = [1, 2];\nint b = a[1][2];\n", "*** ERROR[GENERATE_011] at 2:9-16 tiny.mod: Not an array type.\n"},
      // An array built of decision expressions cannot feed a global constraint.
      {"using CP;\nrange R = 1..4;\ndvar int q[R] in R;\nsubject to { allDifferent(all(i in R) (q[i] + i)); }\n",
       "*** ERROR[GENERATE_028] at 4:27-49 tiny.mod: Argument type mismatch calling function "
       "operatorALL(float):*[range] with arguments range*, dexpr int.\n"},
      {"dvar float x;\nfloat v = x;\nsubject to { x >= 0; }\nfloat after = x;\n",
       "*** ERROR[GENERATE_010] at 2:11-12 tiny.mod: Decision variable (or expression) \"x\" not allowed.\n"},
      {"dvar int x in 0..5;\ndexpr int d = x + 1;\nsubject to { d <= 3; }\ndvar int z = d;\n",
       "*** ERROR[GENERATE_001] at 4:1-16 tiny.mod: Cannot use type dexpr int for dvar int.\n"},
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

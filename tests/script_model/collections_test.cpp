// Set values given to set elements keep their ordering.
#include <gtest/gtest.h>

#include <string>

#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

TEST(ScriptCollections, AssignedSetsKeepTheElementsOrdering) {
  struct Case {
    const char* statement;
    bool accepted;
  } cases[] = {
      {"U = T;", true},   // none into "ordered"
      {"T = U;", true},   // "ordered" into none
      {"S = T;", false},  // none into "sorted"
      {"U = S;", false},  // "sorted" into "ordered"
      {"S = S2;", true},  // "sorted" into "sorted"
  };
  for (const auto& c : cases) {
    Instance m(std::string("sorted {int} S = {3, 1};\nsorted {int} S2 = {9};\n{int} T = {5, 4};\n"
                           "ordered {int} U = {2};\nexecute {\n  ") +
               c.statement + "\n  writeln(\"done\");\n}\n");
    m.instance->generate();
    if (c.accepted) {
      EXPECT_EQ("done\n", m.out.str()) << c.statement << "\n" << m.handler->all();
      EXPECT_EQ("", m.handler->all()) << c.statement;
    } else {
      EXPECT_EQ("", m.out.str()) << c.statement;
      EXPECT_NE(std::string::npos, m.handler->all().find("Cannot use type")) << c.statement << "\n"
                                                                            << m.handler->all();
    }
  }
}

TEST(ScriptCollections, RangesIterateTheirIntegersButFloatRangesRefuse) {
  Instance m(
      "range R = 2..4;\n"
      "range float F = 1.5..2.5;\n"
      "execute {\n"
      "  var s = \"\";\n"
      "  for (var i in R) s = s + i + \",\";\n"
      "  writeln(s, \" \", R, \" \", F);\n"
      "  for (var x in F) writeln(x);\n"
      "  writeln(\"not reached\");\n"
      "}\n");
  m.instance->generate();
  EXPECT_EQ("2,3,4, 2..4 1.5..2.5\n", m.out.str()) << m.handler->all();
  EXPECT_NE(std::string::npos, m.handler->all().find("SCRIPT_004")) << m.handler->all();
}

TEST(ScriptCollections, AssignedSetsMustHoldTheElementsItems) {
  struct Case {
    const char* statement;
    bool accepted;
  } cases[] = {
      {"I = J;", true},
      {"F = I;", true},  // integers are numbers
      {"I = F;", false},
      {"I = S;", false},
      {"S = I;", false},
      {"S = S;", true},
  };
  for (const auto& c : cases) {
    Instance m(std::string("{int} I = {1, 2};\n{int} J = {3};\n{float} F = {1.5};\n{string} S = {\"a\"};\n"
                           "execute {\n  ") +
               c.statement + "\n  writeln(\"done\");\n}\n");
    m.instance->generate();
    if (c.accepted) {
      EXPECT_EQ("done\n", m.out.str()) << c.statement << "\n" << m.handler->all();
    } else {
      EXPECT_EQ("", m.out.str()) << c.statement;
      EXPECT_NE(std::string::npos, m.handler->all().find("Cannot use type")) << c.statement << "\n"
                                                                            << m.handler->all();
    }
  }
}

// Generated models written back by the printer in the language's syntax:
// aggregates, foralls, generators, filters and tuple patterns, and the
// printed text compiled again gives the same model.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "instance_fixture.h"
#include "language/printer/printer.h"
#include "modelling/objects/model.h"

using instancetest::Instance;

namespace {

const char* kDeclarations =
    "tuple Arc { string o; string d; float cost; }\n"
    "{Arc} Arcs = {<\"a\", \"b\", 2>, <\"b\", \"c\", 3>, <\"a\", \"c\", 7>};\n"
    "{string} Nodes = {\"a\", \"b\", \"c\"};\n"
    "{int} I = {1, 2, 3};\n"
    "range R = 1..4;\n"
    "dvar float+ f[Arcs];\n"
    "dvar int+ n[R] in 0..9;\n"
    "dvar boolean b[I];\n"
    "string first[R] = [\"a\", \"b\", \"a\", \"c\"];\n"
    "Arc route[R] = [<\"a\", \"b\", 2>, <\"b\", \"c\", 3>, <\"a\", \"c\", 7>, <\"a\", \"b\", 2>];\n";

// The model's objects as the printer writes them, one per line, without the
// model's own first and last lines.
std::string printedObjects(const std::string& statement) {
  std::string text = kDeclarations;
  bool objective = statement.rfind("minimize", 0) == 0 || statement.rfind("maximize", 0) == 0;
  text += objective ? statement + ";\n" : "subject to {\n  " + statement + ";\n}\n";
  Instance t(text);
  try {
    t.instance->generate();
  } catch (...) {
  }
  if (!t.handler->ok()) return "not generated: " + t.handler->all();
  QorKalPrinterI printer(&t.env);
  std::ostringstream os;
  printer.print(os, t.instance->getModel());
  std::string printed = os.str();
  const std::string head = "model lp {\n", tail = "}\n";
  if (printed.rfind(head, 0) != 0 || printed.size() < head.size() + tail.size()) return "unexpected: " + printed;
  return printed.substr(head.size(), printed.size() - head.size() - tail.size());
}

TEST(PrintModelForms, AggregatesForallsAndGeneratorsPrintInTheLanguage) {
  struct Case {
    const char* statement;
    const char* printed;
  };
  const std::vector<Case> cases = {
      {"minimize sum(a in Arcs) a.cost * f[a]", "minimize sum(a in Arcs) a.cost*f[a];\n"},
      {"maximize prod(i in I) i * n[1] + min(i in I) n[i] + max(i in I: i != 2) n[i]",
       "maximize prod(i in I) i*n[1]+min(i in I) n[i]+max(i in I: i != 2) n[i];\n"},
      // Inside a product an aggregate takes brackets.
      {"2 * (sum(i in I) n[i]) <= 30", "(sum(i in I) n[i])*2 <= 30;\n"},
      {"forall(v in Nodes) flow: sum(<o, v, c> in Arcs) f[<o, v, c>] >= 1",
       "forall(v in Nodes) flow: 1 <= sum(<o,v,c> in Arcs) f[<o,v,c>];\n"},
      {"forall(<o, d, c> in Arcs: c > 2) f[<o, d, c>] <= c", "forall(<o,d,c> in Arcs: c > 2) f[<o,d,c>] <= c;\n"},
      {"forall(i in R, j in R: i < j) n[i] <= n[j] + 1", "forall(i in 1..4, j in 1..4: i < j) n[i] <= n[j]+1;\n"},
      {"forall(v in Nodes, a in Arcs: a.o == v && ord(Nodes, v) > 0) f[a] <= 9",
       "forall(v in Nodes, a in Arcs: a.o == v && 1 <= ord(Nodes,v)) f[a] <= 9;\n"},
      {"forall(i in I) (b[i] == 1) => (n[1] >= i)", "forall(i in I) b[i] == 1 => n[1] >= i;\n"},
      // Slots of string and tuple arrays.
      {"forall(i in R, a in Arcs: a.o == first[i]) f[a] <= i",
       "forall(i in 1..4, a in Arcs: a.o == first[i]) f[a] <= i;\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(printedObjects(c.statement), c.printed) << c.statement;
  // A field of a tuple array's slot reads through an unnamed column array.
  std::string field = printedObjects("forall(i in R) n[i] <= route[i].cost");
  EXPECT_NE(field.find("[route[i]];"), std::string::npos) << field;
}

TEST(PrintModelForms, PrintedModelsCompileToTheSameModel) {
  const std::vector<const char*> statements = {
      "minimize sum(a in Arcs: a.o != \"c\") a.cost * f[a] - max(i in I) n[i]",
      "forall(v in Nodes) sum(<o, v, c> in Arcs) f[<o, v, c>] >= 1",
      "forall(i in R: i > 1, j in I: j < i) n[i] >= n[i - 1] + 2 * (sum(k in I) b[k])",
      "forall(a in Arcs, v in Nodes: a.d == v) f[a] <= ord(Nodes, v) + prod(i in I) i",
  };
  for (const char* statement : statements) {
    std::string once = printedObjects(statement);
    ASSERT_EQ(once.find("not generated"), std::string::npos) << once;
    // The printed line, without its ";" and line end, as a statement again.
    std::string again = printedObjects(once.substr(0, once.size() - 2));
    EXPECT_EQ(again, once) << statement;
  }
}

}  // namespace

// Tuples and tuple sets in scripts: fields as properties, iteration, the
// tuple-set methods and their errors, over tuple sets built here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "language/types/type.h"
#include "src/script/script_support.h"
#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

namespace {

// <key orig, key dest, cost, cap> with two rows, bound to the script name R.
struct Routes {
  explicit Routes(Instance& m) : env(&m.env) {
    schema = new (env) QorTupleSchemaI(env, "Route");
    schema->addSymbolColumn("orig");
    schema->addSymbolColumn("dest");
    schema->addNumColumn("cost");
    schema->addIntColumn("cap");
    schema->setKeyProperty("orig");
    schema->setKeyProperty("dest");
    set = new (env) QorTupleSetI(env, schema);
    set->setName("R");
    add("N", "A", 2.5, 40);
    add("S", "B", 1.0, 30);
  }
  void add(const char* o, const char* d, double cost, long cap) {
    QorTupleCellArray cells(env->getMemoryManager(), 4);
    cells.setSymbolValue(0, env->makeSymbol(o));
    cells.setSymbolValue(1, env->makeSymbol(d));
    cells.setNumValue(2, cost);
    cells.setIntValue(3, cap);
    set->commit(cells, 1);
    cells.end();
  }
  void bind(Instance& m, const char* name = "R") {
    QorKalValue value = QorKalValue::Pointer(set);
    value.setType(&QorKalType::TUPLE_SET);
    QijHValuePtr out;
    ASSERT_EQ(0, makeLanguageValue(m.scripting()->getFactory(), value, out, nullptr, m.instance));
    QijVirtualMachine* vm = m.settings->getVirtualMachine();
    vm->getGlobalObject()->putNamedProperty(vm->makeSymbol(name), out);
  }
  std::string rows() const {
    std::string s;
    QorTupleI row(env, set, -1, 0);
    for (long i = 0; i < set->getSize(); ++i) {
      row.setIndex(i);
      s += std::string(row.getSymbolValue(0L)->getName()) + row.getSymbolValue(1L)->getName() + " " +
           std::to_string(row.getNumValue(2L)) + " " + std::to_string(row.getIntValue(3L)) + "\n";
    }
    return s;
  }
  QorEnvI* env;
  QorTupleSchemaI* schema;
  QorTupleSetI* set;
};

// Runs the body as the main block of a one-element model with R bound.
struct TupleRun {
  explicit TupleRun(const std::string& body) : m("int n = 1;\nmain {\n" + body + "\n}\n"), routes(m) {
    m.instance->hasMain();
    routes.bind(m);
    try {
      m.instance->main();
    } catch (const QorException& e) {
      std::ostringstream os;
      e.print(os);
      thrown = os.str();
    }
  }
  std::string thrown;
  std::string out() const { return m.out.str(); }
  Instance m;
  Routes routes;
};

}  // namespace

TEST(ScriptTuples, IterationReadsFieldsAndPrintsTuples) {
  TupleRun r(
      "writeln(R.size, \" \", R);\n"
      "for (var t in R) writeln(t.orig, \"->\", t.dest, \" \", t.cost, \" \", t.cap, \" \", t);\n"
      "var names = \"\";\n"
      "for (var t in R) { for (var f in t) names = names + f + \",\"; }\n"
      "writeln(names);\n");
  EXPECT_EQ(
      "2 {<\"N\" \"A\" 2.5 40> <\"S\" \"B\" 1 30>}\n"
      "N->A 2.5 40 <\"N\" \"A\" 2.5 40>\n"
      "S->B 1 30 <\"S\" \"B\" 1 30>\n"
      "orig,dest,orig,dest,\n",
      r.out())
      << r.m.handler->all();
  EXPECT_EQ("", r.m.handler->all());
}

TEST(ScriptTuples, KeptLoopValuesKeepTheirRow) {
  TupleRun r(
      "var kept = new Array();\n"
      "var i = 0;\n"
      "for (var t in R) { kept[i] = t; i++; }\n"
      "writeln(kept[0].dest, kept[1].dest, \" \", kept[0] == kept[1], \" \", kept[0] == R.get(\"N\", \"A\"));\n"
      "var last;\n"
      "for (var t in R) last = t;\n"
      "writeln(last.dest);\n");
  EXPECT_EQ("AB false true\nB\n", r.out()) << r.m.handler->all();
}

TEST(ScriptTuples, TupleSetMethods) {
  TupleRun r(
      "writeln(R.find(\"N\", \"A\").cap, \" \", R.find(\"N\", \"A\", 2.5, 40).cost, \" \", R.find(\"X\", \"A\"));\n"
      "writeln(R.contains(\"S\", \"B\", 1, 30), \" \", R.contains(\"S\", \"X\", 1, 30));\n"
      "var added = R.add(\"E\", \"C\", 3, 10);\n"
      "writeln(added.dest, \" \", R.size);\n"
      "writeln(R.addOnly(\"W\", \"D\", 4.5, 5), \" \", R.size);\n"
      "R.remove(\"W\", \"D\");\n"
      "writeln(R.size, \" \", R.getNFields(), \" \", R.getFieldName(2), \" \", added.getNFields(), \" \", "
      "added.getFieldName(3), \" \", added._getFields().join(\",\"));\n");
  EXPECT_EQ(
      "40 2.5 null\n"
      "true false\n"
      "C 3\n"
      "undefined 4\n"
      "3 4 cost 4 cap orig,dest,cost,cap\n",
      r.out())
      << r.m.handler->all();
  EXPECT_EQ("", r.m.handler->all());
  EXPECT_EQ("NA 2.500000 40\nSB 1.000000 30\nEC 3.000000 10\n", r.routes.rows());
}

TEST(ScriptTuples, TupleSetErrors) {
  struct Case {
    const char* statement;
    const char* key;
    const char* text;
  } cases[] = {
      {"R.get(\"X\", \"Y\");", "SCRIPT_004-SCRIPTING_THUNK_FAILED", "not found"},
      {"R.contains(\"N\", \"A\", 1, 2, 3);", "SCRIPT_004-SCRIPTING_THUNK_FAILED", "expecting 4, found 5"},
      {"R.add(\"N\", \"A\");", "SCRIPT_004-SCRIPTING_THUNK_FAILED", "expecting 4, found 2"},
      {"R.add(\"N\", \"A\", new Array(), 1);", "SCRIPT_004-SCRIPTING_THUNK_FAILED", "not supported"},
      {"R.add(\"N\", \"A\", 9, 9);", "SCRIPT_004-SCRIPTING_THUNK_FAILED", "R"},
      {"R.getFieldName(4);", "", "getFieldName out of bound access : 4"},
      {"R.addAll(R);", "", "NOT YET"},
      {"for (var t in R) t.nofield = 1;", "SCRIPT_004-SCRIPTING_THUNK_FAILED", "nofield"},
      {"for (var t in R) writeln(t.nofield);", "SCRIPT_004-SCRIPTING_THUNK_FAILED", "nofield"},
  };
  for (const auto& c : cases) {
    TupleRun r(c.statement);
    std::string all = r.m.handler->all() + r.thrown;
    EXPECT_TRUE(all.find("error") != std::string::npos || !r.thrown.empty()) << c.statement << "\n" << all;
    if (*c.key) {
      EXPECT_LE(1, r.m.handler->count(c.key)) << c.statement << "\n" << all;
    }
    EXPECT_NE(std::string::npos, all.find(c.text)) << c.statement << "\n" << all;
    // A failed add leaves the set as it was.
    EXPECT_EQ("NA 2.500000 40\nSB 1.000000 30\n", r.routes.rows()) << c.statement;
  }
}

TEST(ScriptTuples, FieldAssignmentWritesTheSet) {
  TupleRun r(
      "for (var t in R) { t.cost = t.cost * 2; t.cap = t.cap + 1; }\n"
      "var s = R.get(\"S\", \"B\");\n"
      "writeln(s.cost, \" \", s.cap);\n"
      "s.cost = 2;\n"
      "writeln(s.cost, \" \", R.get(\"S\", \"B\").cost);\n"
      "s.dest = \"Z\";\n"
      "writeln(s, \" \", R.find(\"S\", \"B\"));\n");
  EXPECT_EQ("2 31\n2 2\n<\"S\" \"Z\" 2 31> null\n", r.out()) << r.m.handler->all();
  EXPECT_EQ("", r.m.handler->all());
  EXPECT_EQ("NA 5.000000 41\nSZ 2.000000 31\n", r.routes.rows());
}

TEST(ScriptTuples, AssigningAnotherRowsKeyIsRefused) {
  TupleRun r(
      "var s = R.get(\"S\", \"B\");\n"
      "s.orig = \"N\";\n"
      "s.dest = \"A\";\n"
      "writeln(\"not reached\");\n");
  EXPECT_EQ("", r.out());
  EXPECT_NE(std::string::npos, r.m.handler->all().find("error")) << r.m.handler->all();
  EXPECT_EQ("NA 2.500000 40\nNB 1.000000 30\n", r.routes.rows());
}

TEST(ScriptTuples, TupleSetsImportEachOther) {
  Instance m("int n = 1;\nmain {\n  R.add(Q);\n  writeln(R.size, \" \", R);\n  Q.importSet(R);\n  writeln(Q.size);\n}\n");
  Routes a(m), b(m);
  b.set->setName("Q");
  b.set->clear();
  b.add("Q", "Q", 1, 1);
  m.instance->hasMain();
  a.bind(m, "R");
  b.bind(m, "Q");
  m.instance->main();
  EXPECT_EQ("3 {<\"N\" \"A\" 2.5 40> <\"S\" \"B\" 1 30> <\"Q\" \"Q\" 1 1>}\n3\n", m.out.str()) << m.handler->all();
}

TEST(ScriptTuples, ArraysIndexedByTupleSets) {
  Instance m(
      "int n = 1;\n"
      "main {\n"
      "  for (var t in A) writeln(t.orig, t.dest, \" \", A[t]);\n"
      "  var first = R.get(\"N\", \"A\");\n"
      "  A[first] = 9.5;\n"
      "  writeln(A[first], \" \", A[R.find(\"S\", \"B\")], \" \", A);\n"
      "  writeln(A[\"N\"]);\n"
      "}\n");
  Routes routes(m);
  QorNumMap a(QorEnv(&m.env), QorDiscreteDataCollection(routes.set));
  a.getImpl()->setName("A");
  a.eltAtAbsoluteIndex(0) = 1.5;
  a.eltAtAbsoluteIndex(1) = 2.5;
  m.instance->hasMain();
  routes.bind(m);
  QijHValuePtr value;
  ASSERT_EQ(0, m.scripting()->getFactory().makeClassValue(QorKalScriptSuperClass::CLASS_QorMap, a.getImpl(),
                                                          m.instance, nullptr, value));
  QijVirtualMachine* vm = m.settings->getVirtualMachine();
  vm->getGlobalObject()->putNamedProperty(vm->makeSymbol("A"), value);
  m.instance->main();
  EXPECT_EQ("NA 1.5\nSB 2.5\n9.5 2.5 [9.5 2.5]\n", m.out.str()) << m.handler->all();
  EXPECT_NE(std::string::npos, m.handler->all().find("SCRIPT_004")) << m.handler->all();
  EXPECT_EQ(9.5, a.eltAtAbsoluteIndex(0));
}

TEST(ScriptTuples, NestedTupleFields) {
  Instance m(
      "int n = 1;\n"
      "main {\n"
      "  for (var t in L) writeln(t.p.o, \"/\", t.p.d, \" \", t.c, \" \", t.p, \" \", t, \" \", t.getNFields());\n"
      "  var got = L.get(\"S\", \"B\", 4);\n"
      "  writeln(got.p == L.get(\"S\", \"B\", 4).p, \" \", got.p == 3, \" \", L.find(\"X\", \"Y\", 1));\n"
      "}\n");
  QorEnvI* env = &m.env;
  auto* pair = new (env) QorTupleSchemaI(env, "Pair");
  pair->addSymbolColumn("o");
  pair->addSymbolColumn("d");
  auto* link = new (env) QorTupleSchemaI(env, "Link");
  link->addTupleColumn(pair, "p");
  link->addNumColumn("c");
  auto* set = new (env) QorTupleSetI(env, link);
  set->setName("L");
  const char* rows[2][2] = {{"N", "A"}, {"S", "B"}};
  for (int i = 0; i < 2; ++i) {
    QorTupleCellArray cells(env->getMemoryManager(), 3);
    cells.setSymbolValue(0, env->makeSymbol(rows[i][0]));
    cells.setSymbolValue(1, env->makeSymbol(rows[i][1]));
    cells.setNumValue(2, 3.0 + i);
    set->commit(cells, 1);
    cells.end();
  }
  m.instance->hasMain();
  QorKalValue v = QorKalValue::Pointer(set);
  v.setType(&QorKalType::TUPLE_SET);
  QijHValuePtr out;
  ASSERT_EQ(0, makeLanguageValue(m.scripting()->getFactory(), v, out, nullptr, m.instance));
  QijVirtualMachine* vm = m.settings->getVirtualMachine();
  vm->getGlobalObject()->putNamedProperty(vm->makeSymbol("L"), out);
  m.instance->main();
  EXPECT_EQ(
      "N/A 3 <\"N\" \"A\"> <<\"N\" \"A\"> 3> 2\n"
      "S/B 4 <\"S\" \"B\"> <<\"S\" \"B\"> 4> 2\n"
      "true false null\n",
      m.out.str())
      << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

// Random argument lists for every tuple-set method and random field writes:
// each ends with a result or a reported error, never a crash.
TEST(ScriptTuples, RandomArgumentsEndCleanly) {
  const char* values[] = {"1",       "2.5",        "\"N\"",   "\"A\"",         "\"\"",         "null",
                          "undefined", "new Array()", "R",     "R.get(\"N\", \"A\")", "true",  "-7",
                          "\"1e400\"", "1e300",      "thisKalModel", "n",      "\"S\"",        "0"};
  const char* methods[] = {"find", "get", "add", "addOnly", "contains", "remove", "getFieldName", "importSet",
                           "getNFields"};
  const char* fields[] = {"orig", "dest", "cost", "cap", "nofield", "getNFields"};
  unsigned seed = 12345;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const int nValues = sizeof values / sizeof *values;
  for (int round = 0; round < 120; ++round) {
    std::string body;
    for (int k = 0; k < 3; ++k) {
      if (next(4) == 0) {
        body += "for (var t in R) t." + std::string(fields[next(6)]) + " = " + values[next(nValues)] + ";\n";
        continue;
      }
      body += std::string("writeln(R.") + methods[next(9)] + "(";
      unsigned argc = next(6);
      for (unsigned a = 0; a < argc; ++a) body += std::string(a ? ", " : "") + values[next(nValues)];
      body += "));\n";
    }
    TupleRun r(body);
    EXPECT_LE(0, r.routes.set->getSize()) << body;
    // Whatever happened, every row still reads.
    EXPECT_FALSE(r.routes.rows().empty() && r.routes.set->getSize() > 0) << body;
  }
}

TEST(ScriptTuples, ALoopThatAddsToItsOwnSetEnds) {
  TupleRun r(
      "var i = 0;\n"
      "for (var t in R) { R.add(t.orig + i, t.dest, 1, 1); i++; }\n"
      "writeln(i, \" \", R.size);\n");
  EXPECT_EQ("2 4\n", r.out()) << r.m.handler->all();
}

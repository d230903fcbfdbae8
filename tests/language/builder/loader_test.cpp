// The loader over whole models: declarations become lazy elements computed in
// dependency order, external data is read when the data phase closes,
// constraints and the objective reach the modelling-layer model, and data
// faults are reported with their message and loading goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "language/arrays/map.h"
#include "language/builder/initializers.h"
#include "loader_fixture.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/constraint.h"
#include "modelling/collections/set.h"
#include "language/tuples/schema.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"

using loadertest::LoadedModel;

namespace {

QorMapI* ArrayOf(LoadedModel& m, const char* name) { return m.object<QorMapI>(name); }

double NumAt(QorMapI* array, long p) { return array->getAtAbsoluteIndex(p).getNum(); }
long IntAt(QorMapI* array, long p) { return array->getAtAbsoluteIndex(p).getInt(); }

}  // namespace

TEST(LoaderScalars, InlineValuesOfEveryScalarKind) {
  LoadedModel m(
      "int n = 3;\n"
      "float f = 2.5;\n"
      "string s = \"abc\";\n"
      "int m = n + 1;\n"
      "float g = f * 2;\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.asLong("n"), 3);
  EXPECT_DOUBLE_EQ(m.asDouble("f"), 2.5);
  EXPECT_EQ(m.asString("s"), "abc");
  EXPECT_EQ(m.asLong("m"), 4);
  EXPECT_DOUBLE_EQ(m.asDouble("g"), 5.0);
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
}

TEST(LoaderScalars, ElementsAreComputedOnFirstRequestInDependencyOrder) {
  LoadedModel m(
      "int a = 1;\n"
      "int b = a + 1;\n"
      "int c = b * 10;\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  // Nothing is computed by the walk itself.
  EXPECT_FALSE(m.table().isInitialized("a"));
  EXPECT_FALSE(m.table().isInitialized("c"));
  EXPECT_EQ(m.asLong("c"), 20);  // pulls b, which pulls a
  EXPECT_TRUE(m.table().isInitialized("a"));
  EXPECT_TRUE(m.table().isInitialized("b"));
}

TEST(LoaderScalars, RangesFromLiteralsAndElements) {
  LoadedModel m(
      "int n = 4;\n"
      "range R = 1..n;\n"
      "range E = 3..2;\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  auto* r = m.object<QorIntRangeI>("R");
  ASSERT_NE(r, nullptr) << m.handler().all();
  EXPECT_EQ(r->getLB(), 1);
  EXPECT_EQ(r->getUB(), 4);
  auto* e = m.object<QorIntRangeI>("E");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getSize(), 0);
}

TEST(LoaderData, ExternalScalarsArraysAndSetsFromData) {
  LoadedModel m(
      "int n = ...;\n"
      "float cap = ...;\n"
      "string who = ...;\n"
      "range R = 1..n;\n"
      "float c[R] = ...;\n"
      "{string} S = ...;\n"
      "int d[S] = ...;\n"
      "float total = sum(i in R) c[i];\n",
      {"n = 3; cap = 7.5; who = \"me\";\n"
       "c = [1.5, 2, 4];\n"
       "S = {\"a\", \"b\"};\n"
       "d = [10, 20];\n"});
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.asLong("n"), 3);
  EXPECT_DOUBLE_EQ(m.asDouble("cap"), 7.5);
  EXPECT_EQ(m.asString("who"), "me");
  QorMapI* c = ArrayOf(m, "c");
  ASSERT_NE(c, nullptr) << m.handler().all();
  ASSERT_EQ(c->getSize(), 3);
  EXPECT_DOUBLE_EQ(NumAt(c, 0), 1.5);
  EXPECT_DOUBLE_EQ(NumAt(c, 2), 4.0);
  auto* s = m.object<QorAnySetI>("S");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getSize(), 2);
  QorMapI* d = ArrayOf(m, "d");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(IntAt(d, 0), 10);
  EXPECT_EQ(IntAt(d, 1), 20);
  EXPECT_DOUBLE_EQ(m.asDouble("total"), 7.5) << m.handler().all();
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
}

TEST(LoaderData, InlineArraysByExtension) {
  LoadedModel m(
      "int a[1..3] = [4, 5, 6];\n"
      "float b[1..2] = [0.5, 1];\n"
      "int p[1..4] = [1, 2];\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  QorMapI* a = ArrayOf(m, "a");
  ASSERT_NE(a, nullptr) << m.handler().all();
  EXPECT_EQ(IntAt(a, 0), 4);
  EXPECT_EQ(IntAt(a, 2), 6);
  QorMapI* b = ArrayOf(m, "b");
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(NumAt(b, 1), 1.0);
  // A short list leaves the other items at zero.
  QorMapI* p = ArrayOf(m, "p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(IntAt(p, 1), 2);
  EXPECT_EQ(IntAt(p, 3), 0);
}

TEST(LoaderData, TooManyItemsInAnExtensionIsReportedAndLoadingGoesOn) {
  LoadedModel m(
      "int a[1..2] = [1, 2, 3];\n"
      "int b = 5;\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  std::string error = m.errorOf("a");
  EXPECT_NE(error, "");
  EXPECT_EQ(m.asLong("b"), 5);
}

TEST(LoaderData, UndefinedExternalDataIsAnErrorWhenTheSettingAsks) {
  LoadedModel m(
      "int n = ...;\n"
      "int k = ...;\n"
      "minimize 0;\n",
      {"n = 2;\n"});
  m.settings().setUndefinedDataError(1);
  ASSERT_TRUE(m.load());
  EXPECT_TRUE(m.handler().has("\"k\"")) << m.handler().all();
  EXPECT_FALSE(m.handler().has("\"n\"")) << m.handler().all();
}

TEST(LoaderData, DataOnlyLoadStopsRightAfterTheData) {
  LoadedModel m(
      "int n = ...;\n"
      "dvar float x;\n"
      "minimize x;\n"
      "subject to { x >= n; }\n",
      {"n = 2;\n"});
  m.dataOnly = true;
  ASSERT_TRUE(m.load());
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  EXPECT_EQ(m.asLong("n"), 2);
  EXPECT_EQ(m.loader().getObjective(), nullptr);
  EXPECT_EQ(m.model().getSize(), 0);
}

TEST(LoaderModel, DecisionVariablesExpressionsObjectiveAndConstraints) {
  LoadedModel m(
      "dvar float+ x;\n"
      "dvar int y in 0..10;\n"
      "dvar boolean z;\n"
      "dexpr float e = 2 * x + y;\n"
      "minimize e;\n"
      "subject to {\n"
      "  x + y >= 2;\n"
      "  x <= 5;\n"
      "}\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  auto* x = m.object<QorNumVarI>("x");
  ASSERT_NE(x, nullptr);
  EXPECT_DOUBLE_EQ(x->getLB(), 0.0);
  EXPECT_TRUE(std::isinf(x->getUB()) || x->getUB() > 1e20);
  auto* y = m.object<QorNumVarI>("y");
  ASSERT_NE(y, nullptr);
  EXPECT_DOUBLE_EQ(y->getLB(), 0.0);
  EXPECT_DOUBLE_EQ(y->getUB(), 10.0);
  auto* z = m.object<QorNumVarI>("z");
  ASSERT_NE(z, nullptr);
  EXPECT_DOUBLE_EQ(z->getUB(), 1.0);
  QorKalValue e = m.value("e");
  EXPECT_EQ(e.getTag(), QorKalValue::POINTER);
  EXPECT_NE(e.getPointer(), nullptr);
  ASSERT_NE(m.loader().getObjective(), nullptr);
  EXPECT_EQ(m.loader().getObjective()->getSense(), QorObjectiveI::Minimize);
  // Two constraints and the objective went into the model.
  EXPECT_GE(m.model().getSize(), 3);
}

TEST(LoaderModel, ArraysOfVariablesAndForallConstraintsOverRanges) {
  LoadedModel m(
      "int n = 3;\n"
      "range R = 1..n;\n"
      "float cost[R] = [1, 2, 3];\n"
      "dvar float+ buy[R];\n"
      "maximize sum(i in R) cost[i] * buy[i];\n"
      "subject to {\n"
      "  forall(i in R) buy[i] <= 10;\n"
      "  sum(i in R : i != 2) buy[i] <= 15;\n"
      "}\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  QorMapI* buy = ArrayOf(m, "buy");
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->getSize(), 3);
  ASSERT_NE(m.loader().getObjective(), nullptr);
  EXPECT_EQ(m.loader().getObjective()->getSense(), QorObjectiveI::Maximize);
  EXPECT_EQ(m.model().getSize(), 3);
}

TEST(LoaderModel, ConstantConstraintsAndConstantObjective) {
  LoadedModel m(
      "int n = 2;\n"
      "minimize 5;\n"
      "subject to {\n"
      "  n >= 1;\n"
      "}\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  ASSERT_NE(m.loader().getObjective(), nullptr);
}

TEST(LoaderModel, AFailingConstraintIsReportedAndTheNextOnesAreBuilt) {
  LoadedModel m(
      "int a[1..2] = [1, 2];\n"
      "int k = 3;\n"
      "dvar float x;\n"
      "subject to {\n"
      "  x >= a[k];\n"
      "  x <= 4;\n"
      "}\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_TRUE(m.handler().has("Constraint could not be created.")) << m.handler().all();
  EXPECT_GE(m.model().getSize(), 1);
}

TEST(LoaderTasks, AssertsAreCheckedAfterTheData) {
  LoadedModel m(
      "int n = ...;\n"
      "assert n >= 1;\n"
      "assert n >= 5;\n",
      {"n = 3;\n"});
  ASSERT_TRUE(m.load());
  EXPECT_EQ(m.handler().count("error"), 1) << m.handler().all();
  EXPECT_TRUE(m.handler().has("Model assertion failed.")) << m.handler().all();
  ASSERT_EQ(m.handler().reports.size(), 1u);
  EXPECT_EQ(m.handler().reports[0].line, 3);
}

TEST(LoaderTasks, SkippedAssertsWarnOnce) {
  LoadedModel m(
      "int n = 1;\n"
      "assert n >= 5;\n"
      "assert n >= 6;\n"
      "assert n >= 7;\n");
  m.settings().setSkipAssert(1);
  ASSERT_TRUE(m.load());
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  EXPECT_EQ(m.handler().count("warning"), 1) << m.handler().all();
  EXPECT_TRUE(m.handler().has("Assert statements skipped.")) << m.handler().all();
}

TEST(LoaderTasks, AssertsAfterTheConstraintsWaitForPostProcessing) {
  LoadedModel m(
      "int n = 1;\n"
      "dvar float x;\n"
      "subject to { x >= 0; }\n"
      "assert n >= 5;\n");
  ASSERT_TRUE(m.load());
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  EXPECT_EQ(m.loader().getPreProcessingTasks().size(), 0u);
  EXPECT_EQ(m.loader().getPostProcessingTasks().size(), 1u);
}

TEST(LoaderTasks, ScriptBlocksWarnWhenScriptsAreOff) {
  LoadedModel m(
      "int n = 1;\n"
      "execute { n; }\n"
      "execute { n; }\n");
  ASSERT_TRUE(m.load());
  EXPECT_EQ(m.handler().count("warning"), 2) << m.handler().all();
}

TEST(LoaderTasks, AnAssertBetweenTheObjectiveAndTheConstraintsStillRuns) {
  LoadedModel m(
      "int n = 1;\n"
      "dvar float x;\n"
      "minimize x;\n"
      "assert n >= 5;\n"
      "subject to { x >= 0; }\n");
  ASSERT_TRUE(m.load());
  EXPECT_TRUE(m.handler().has("Model assertion failed.")) << m.handler().all();
  ASSERT_EQ(m.handler().reports.size(), 1u) << m.handler().all();
  EXPECT_EQ(m.handler().reports[0].line, 4);
}

TEST(LoaderTasks, AnAssertOverAFailingElementReportsBoth) {
  LoadedModel m(
      "int a[1..2] = [1, 2];\n"
      "int k = 3;\n"
      "int v = a[k];\n"
      "assert v >= 0;\n");
  ASSERT_TRUE(m.load());
  EXPECT_TRUE(m.handler().has("Model assertion failed.")) << m.handler().all();
  EXPECT_GE(m.handler().count("error"), 2) << m.handler().all();
}

namespace {

struct DataFault {
  const char* data;
  const char* message;  // the reported error
  const char* intact;   // an element read correctly before the fault ("" for none)
  bool fatal = true;    // the fault ends the data source and the load
};

const DataFault kDataFaults[] = {
    {"n = \"x\"; c = [1, 2]; S = {}; d = [];\n", "Data item \"x\" unexpected for \"int\".", ""},
    {"n = 2; c = [1, 2, 3]; S = {}; d = [];\n", "Invalid array size, expecting 2.", "n"},
    {"n = 2; c = [1, \"b\"]; S = {}; d = [];\n", "Data item \"b\" unexpected for \"float[R]\".", "n"},
    {"n = 2; c = [1, 2]; S = {3}; d = [];\n", "Data item \"3\" unexpected for \"{string}\".", "c"},
    {"n = 2; c = [1, 2]; S = {\"a\"}; d = [1, 2];\n", "Invalid array size, expecting 1.", "S"},
    {"n = 2; c = [1, 2]; S = {\"a\"}; d = [1]; m = 4;\n", "Element \"m\" not defined.", "d"},
    {"n = 2; c = [1, 2]; S = {\"a\"}; d = [1]; n = 3;\n", "Data element \"n\" has already been set.", "d"},
    {"n = 2; c = [1, 2]; S = {\"a\"}; d = [1]\n", "Data parsing error", "c", false},
};

}  // namespace

TEST(LoaderData, DataFaultsAreReportedAndEndTheDataSource) {
  const char* model =
      "int n = ...;\n"
      "range R = 1..n;\n"
      "float c[R] = ...;\n"
      "{string} S = ...;\n"
      "int d[S] = ...;\n"
      "minimize 0;\n";
  for (const DataFault& f : kDataFaults) {
    LoadedModel m(model, {f.data});
    ASSERT_TRUE(m.load()) << f.data;
    EXPECT_EQ(m.stopped, f.fatal) << f.data;
    EXPECT_EQ(m.handler().count("error"), 1) << f.data << m.handler().all();
    EXPECT_TRUE(m.handler().has(f.message)) << f.data << m.handler().all();
    if (*f.intact) {
      EXPECT_EQ(m.errorOf(f.intact), "") << f.data;
    }
    // Nothing after a fatal fault was built.
    if (f.fatal) {
      EXPECT_EQ(m.loader().getObjective(), nullptr) << f.data;
    }
  }
}

TEST(LoaderData, ElementsWithoutTheirDataCannotBeRead) {
  LoadedModel m("int n = ...;\nint k = n + 1;\n");
  m.settings().setUndefinedDataError(0);
  ASSERT_TRUE(m.load());
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  EXPECT_NE(m.errorOf("n"), "");
  EXPECT_NE(m.errorOf("k"), "");
}

TEST(LoaderData, GarbledDataGivesErrorsNeverACrash) {
  const char* model =
      "int n = ...;\n"
      "range R = 1..n;\n"
      "float c[R] = ...;\n"
      "{string} S = ...;\n"
      "int d[S] = ...;\n"
      "float t = sum(i in R) c[i];\n"
      "dvar float+ x[R];\n"
      "minimize sum(i in R) c[i] * x[i];\n"
      "subject to { forall(i in R) x[i] >= 1; }\n";
  const std::string good = "n = 3; c = [1.5, 2, 4]; S = {\"a\", \"b\"}; d = [10, 20];\n";
  const char alphabet[] = "0123456789;,=[]{}()\"#:. -+nScdxe\n";
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int round = 0; round < 150; ++round) {
    std::string data = good;
    int edits = 1 + next() % 4;
    for (int e = 0; e < edits; ++e) {
      size_t at = next() % data.size();
      switch (next() % 3) {
        case 0:
          data[at] = alphabet[next() % (sizeof alphabet - 1)];
          break;
        case 1:
          data.erase(at, 1 + next() % 3);
          break;
        default:
          data.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]);
      }
      if (data.empty()) data = ";";
    }
    LoadedModel m(model, {data});
    ASSERT_TRUE(m.load()) << data;
    for (const char* name : {"n", "c", "S", "d", "t", "x"}) m.errorOf(name);
  }
}

TEST(LoaderModel, VariablesAreNamedOnlyWhenTheSettingsAskForNames) {
  for (long withNames : {0L, 1L}) {
    LoadedModel m("dvar float x;\ndvar int y in 1..4;\n");
    m.settings().setWithNames(withNames);
    ASSERT_TRUE(m.load());
    auto* x = m.object<QorNumVarI>("x");
    ASSERT_NE(x, nullptr) << m.handler().all();
    if (withNames)
      EXPECT_STREQ(x->getName(), "x");
    else
      EXPECT_EQ(x->getName(), nullptr);
  }
}

TEST(LoaderData, SetsByExtensionOfConstantsAndGroundExpressions) {
  LoadedModel m(
      "int k = 2;\n"
      "{int} I = {1, k + 1, 5};\n"
      "{float} F = {0.5, k};\n"
      "{string} S = {\"x\", \"y\"};\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  auto* i = m.object<QorIntSetI>("I");
  ASSERT_NE(i, nullptr) << m.handler().all();
  ASSERT_EQ(i->getSize(), 3);
  EXPECT_EQ(i->getIntValue(1), 3);
  auto* f = m.object<QorNumSetI>("F");
  ASSERT_NE(f, nullptr) << m.handler().all();
  EXPECT_EQ(f->getSize(), 2);
  EXPECT_DOUBLE_EQ(f->getNumValue(1), 2.0);
  auto* s = m.object<QorAnySetI>("S");
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->getStringValue(0), "x");
}

TEST(LoaderCorpus, EveryCorpusModelLoadsWithoutACrash) {
  // The compiler's corpus models, without their data: what the builder cannot
  // do yet must surface as reported errors, and the walk always returns.
  for (const char* name : {"constraints", "arrays", "dvars", "objectives", "ranges", "sets", "expressions",
                           "aggregates", "forall_filters", "data_declarations", "scripts", "tuples", "templates",
                           "scheduling"}) {
    std::ifstream in(std::string(KAL_SOURCE_DIR) + "/tests/language/corpus/" + name + ".mod");
    ASSERT_TRUE(in.good()) << name;
    std::stringstream text;
    text << in.rdbuf();
    LoadedModel m(text.str());
    EXPECT_TRUE(m.load()) << name << "\n" << m.handler().all();
  }
}

TEST(LoaderCorpus, TheConstraintsModelBuildsEveryConstraint) {
  std::ifstream in(std::string(KAL_SOURCE_DIR) + "/tests/language/corpus/constraints.mod");
  std::stringstream text;
  text << in.rdbuf();
  LoadedModel m(text.str());
  ASSERT_TRUE(m.load());
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  ASSERT_NE(m.loader().getObjective(), nullptr);
  EXPECT_EQ(m.model().getSize(), 9);
}

TEST(LoaderModel, ArraysOfDecisionExpressionsHoldOneExpressionPerItem) {
  LoadedModel m(
      "{string} P = {\"a\", \"b\"};\n"
      "float cost[P] = [2, 3];\n"
      "dvar float+ x[1..3];\n"
      "dexpr float e[i in 1..3] = i * x[i];\n"
      "dexpr float f[p in P] = cost[p] * x[1];\n"
      "dexpr int g[i in 1..2][j in 1..2] = i + j;\n");
  m.settings().setWithNames(1);
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  QorMapI* e = ArrayOf(m, "e");
  ASSERT_NE(e, nullptr) << m.handler().all();
  ASSERT_EQ(e->getSize(), 3);
  for (long k = 0; k < 3; ++k) EXPECT_NE(e->getAtAbsoluteIndex(k).getPointer(), nullptr) << k;
  QorMapI* f = ArrayOf(m, "f");
  ASSERT_NE(f, nullptr) << m.handler().all();
  EXPECT_NE(f->getAtAbsoluteIndex(1).getPointer(), nullptr);
  QorMapI* g = ArrayOf(m, "g");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getNbDim(), 2);
  EXPECT_EQ(g->getTotalSize(), 4);
}

namespace {

// Records the script blocks it is given and the order in which they run.
class RecordingScripting : public QorKalLoaderScriptingI {
 public:
  explicit RecordingScripting(LoadedModel& model) : _model(model) {}
  QorKalScriptingThunkInfo* addThunk(const char* name, const char* text, const QorKalLocationI&,
                                     const QorKalLocationI&) override {
    return add(std::string(name) + ":" + text);
  }
  QorKalScriptingThunkInfo* addAnonymousThunk(const char* text, const QorKalLocationI&,
                                              const QorKalLocationI&) override {
    return add(text);
  }
  void setMainThunk(const char* text, const QorKalLocationI&, const QorKalLocationI&) override {
    log.push_back(std::string("main ") + text);
  }
  void closePreProcessing() override { log.push_back("close"); }
  bool executePrepare(const char* text, const QorKalLocationI&) override {
    log.push_back(std::string("prepare ") + text);
    return true;
  }
  long executeDataInvoke(const char* element, const char*, const QorKalLocationI&) override {
    log.push_back(std::string("invoke ") + element);
    return 1;
  }
  long executeThunk(QorKalScriptingThunkInfo* thunk) const override {
    long k = reinterpret_cast<long>(thunk) - 1;
    // What the model holds when the block runs: constraints built so far.
    log.push_back("run " + texts[k] + " @" + std::to_string(_model.model().getSize()));
    return 0;
  }
  void clearModelPropertyCache(QorKalScriptingThunkInfo*) const override { log.push_back("clear"); }

  mutable std::vector<std::string> log;
  std::vector<std::string> texts;

 private:
  QorKalScriptingThunkInfo* add(const std::string& text) {
    texts.push_back(text);
    log.push_back("add " + text);
    return reinterpret_cast<QorKalScriptingThunkInfo*>(static_cast<long>(texts.size()));
  }
  LoadedModel& _model;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace

TEST(LoaderTasks, ScriptBlocksRunAfterTheDataOrAfterTheSolve) {
  LoadedModel m(
      "int n = ...;\n"
      "execute pre { a(); }\n"
      "dvar float x;\n"
      "minimize x;\n"
      "subject to { x >= n; }\n"
      "execute { b(); }\n"
      "main { c(); }\n",
      {"n = 2;\n"});
  RecordingScripting scripting(m);
  m.scripting = &scripting;
  m.settings().setWithJavaScript(1);
  ASSERT_TRUE(m.load());
  EXPECT_EQ(m.handler().count("error") + m.handler().count("warning"), 0) << m.handler().all();
  // The first block runs once, after the data, before anything is built.
  EXPECT_EQ(Joined(scripting.log),
            "add pre: a(); \n"
            "run pre: a();  @0\n"
            "close\n"
            "add  b(); \n"
            "main  c(); \n");
  scripting.log.clear();
  m.loader().postProcessTasks();
  EXPECT_EQ(Joined(scripting.log), "clear\nrun  b();  @2\n");
}

TEST(LoaderModel, LabelledConstraintsAndPostProcessingElements) {
  LoadedModel m(
      "dvar float x;\n"
      "int before = 1;\n"
      "subject to {\n"
      "  ct: x >= 1;\n"
      "}\n"
      "float after = before + 1;\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  bool labelled = false;
  for (QorModelI::Iterator it(&m.model()); it.ok(); ++it)
    if (auto* ct = dynamic_cast<QorConstraintI*>(*it))
      labelled = labelled || (QorKalKorvelFactory::HasLabel(ct) && std::string(QorKalKorvelFactory::GetLabel(ct)) == "ct");
  EXPECT_TRUE(labelled);
  EXPECT_FALSE(m.table().isPostProcessing("before"));
  EXPECT_TRUE(m.table().isPostProcessing("after"));
  EXPECT_DOUBLE_EQ(m.asDouble("after"), 2.0);
}

TEST(LoaderScalars, AnElementOverAFailedOneIsNotAvailableAtItsUse) {
  LoadedModel m(
      "int a[1..2] = [1, 2];\n"
      "int k = 3;\n"
      "int v = a[k];\n"
      "int w = v + 1;\n");
  ASSERT_TRUE(m.load());
  EXPECT_NE(m.errorOf("w"), "");
  bool located = false;
  for (const auto& r : m.handler().reports)
    located = located || (r.text == "Element \"v\" is not available, see previous error(s)." && r.line == 4);
  EXPECT_TRUE(located) << m.handler().all();
}

TEST(LoaderTasks, AnAbortRequestStopsTheWalkWithOneReport) {
  LoadedModel m(
      "int n = 1;\n"
      "dvar float x;\n"
      "minimize x;\n"
      "subject to { x >= n; }\n");
  m.abortBeforeWalk = true;
  EXPECT_THROW(m.load(), QorKalAbort);
  EXPECT_EQ(m.handler().count("error"), 1) << m.handler().all();
  EXPECT_TRUE(m.handler().has("Processing aborted.")) << m.handler().all();
  EXPECT_EQ(m.model().getSize(), 0);
}

TEST(LoaderTasks, AFailingLabelledConstraintInsideAnAssertIsNamed) {
  LoadedModel m(
      "int a[1..3] = [1, 0, 1];\n"
      "assert forall(i in 1..3) ct: a[i] >= 1;\n"
      "assert forall(i in 1..3) fine: a[i] >= 0;\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  ASSERT_EQ(m.handler().reports.size(), 2u) << m.handler().all();
  EXPECT_EQ(m.handler().reports[0].text, "Model assertion \"ct\" failed.");
  EXPECT_EQ(m.handler().reports[1].text, "Model assertion failed.");
  EXPECT_EQ(m.handler().reports[1].line, 2);
}

TEST(LoaderDeclarations, TupleDeclarationsGiveSchemasWithOneNamedColumnPerField) {
  LoadedModel m("tuple Arc { key string orig; key string dest; float cost; {int} days; }\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  auto* arc = m.object<QorTupleSchemaI>("Arc");
  ASSERT_NE(arc, nullptr) << m.handler().all();
  EXPECT_EQ(arc->getSize(), 4);
  EXPECT_EQ(arc->getColumnIndex("cost"), 2);
  EXPECT_EQ(arc->getColumnIndex("days"), 3);
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
}

TEST(LoaderModel, ArraysOfVariablesAndForallConstraintsOverStringSets) {
  LoadedModel m(
      "{string} P = {\"a\", \"b\", \"c\"};\n"
      "float cost[P] = [1, 2, 3];\n"
      "dvar float+ buy[P];\n"
      "maximize sum(p in P) cost[p] * buy[p];\n"
      "subject to {\n"
      "  forall(p in P) buy[p] <= 10;\n"
      "  sum(p in P) buy[p] <= 15;\n"
      "}\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  QorMapI* buy = ArrayOf(m, "buy");
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->getSize(), 3);
  ASSERT_NE(m.loader().getObjective(), nullptr);
  EXPECT_EQ(m.model().getSize(), 3);
}

TEST(LoaderTasks, ScriptBlocksWithoutAScriptEngineWarn) {
  LoadedModel m("int n = 1;\nexecute { n; }\n");
  m.settings().setWithJavaScript(1);  // on, but the loader has no scripting
  ASSERT_TRUE(m.load());
  EXPECT_EQ(m.handler().count("warning"), 1) << m.handler().all();
  EXPECT_EQ(m.loader().getPreProcessingTasks().size(), 0u);
}

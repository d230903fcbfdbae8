// Scripts over the constraint engine: its parameters and informations, the
// objective queries of "QorCP", and main blocks that solve and walk solutions.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/api/qorsolver.h"
#include "tests/script_model/script_fixture.h"

using scriptmodeltest::KeepingHandler;

namespace {

// A model instance with scripting on a constraint solver.
class CpInstance {
public:
  explicit CpInstance(const std::string& model) : _modelText(model) {
    QorKalScriptInstall();
    handler = new (&env) KeepingHandler(&env);
    settings = new (&env) QorKalSettingsI(&env, *handler);
    settings->incrementRefCount();
    controller = new (&env) QorKalDefaultExecutionControllerI(&env, out);
    settings->setExecutionController(*controller);
    source = std::make_unique<QorKalModelSourceI>(&env, _modelText, "s.mod");
    definition = std::make_unique<QorKalModelDefinitionI>(*source, *settings);
    cp = QorCP(QorEnv(&env));
    cp.getImpl()->setOut(_engineLog);
    instance = new (&env) QorKalCpModelI(&env, definition.get(), cp.getImpl(), settings);
  }
  ~CpInstance() {
    delete instance;
    definition.reset();
    source.reset();
    cp.end();
  }
  CpInstance(const CpInstance&) = delete;
  CpInstance& operator=(const CpInstance&) = delete;

  long runMain() { return instance->main(); }

  QorEnvI env;
  KeepingHandler* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorKalDefaultExecutionControllerI* controller = nullptr;
  std::ostringstream out;
  std::unique_ptr<QorKalModelSourceI> source;
  std::unique_ptr<QorKalModelDefinitionI> definition;
  QorCP cp;
  QorKalCpModelI* instance = nullptr;

private:
  std::istringstream _modelText;
  std::ostringstream _engineLog;
};

const char* kSquares =
    "using CP;\n"
    "range R = 1..3;\n"
    "dvar int x[R] in 1..3;\n"
    "subject to {\n"
    "  forall(i in R, j in R: i < j) x[i] != x[j];\n"
    "}\n";

TEST(CpScript, ParametersByNameAndBySymbolicValue) {
  CpInstance m(std::string(kSquares) +
               "main {\n"
               "  for (var p in cp.param) writeln(\"changed \", p);\n"
               "  writeln(cp.param.searchtype, \" \", cp.param.LogVerbosity, \" \", cp.param.LogVerbosity + 0);\n"
               "  cp.param.SearchType = \"DepthFirst\";\n"
               "  cp.param.Workers = 1;\n"
               "  cp.param.TimeLimit = 12.5;\n"
               "  writeln(cp.param.SearchType, \" \", cp.param.SearchType + 0, \" \", cp.param.TimeLimit);\n"
               "  for (var q in cp.param) writeln(\"changed \", q);\n"
               "  var all = 0;\n"
               "  for (var r in cp.param._all) all++;\n"
               "  writeln(all > 10, \" \", cp.param);\n"
               "}\n");
  EXPECT_EQ(0, m.runMain()) << m.handler->all();
  EXPECT_EQ("Auto Normal 22\n"
            "DepthFirst 24 12.5\n"
            "changed TimeLimit\n"
            "changed Workers\n"
            "changed SearchType\n"
            "true [access to QorCP parameters]\n",
            m.out.str())
      << m.handler->all();
  EXPECT_DOUBLE_EQ(m.cp.getImpl()->getParameter(13), 24.0);
}

struct BadParameter {
  const char* assignment;
  const char* message;
};

class CpScriptBadParameter : public testing::TestWithParam<BadParameter> {};

TEST_P(CpScriptBadParameter, IsRefusedAndLeavesTheParameterAlone) {
  CpInstance m(std::string(kSquares) + "main {\n  " + GetParam().assignment + "\n}\n");
  EXPECT_NE(0, m.runMain());
  EXPECT_NE(m.handler->all().find(GetParam().message), std::string::npos) << m.handler->all();
  EXPECT_DOUBLE_EQ(m.cp.getImpl()->getParameter(9), m.cp.getImpl()->getParameterDefault(9));  // FailLimit
  EXPECT_DOUBLE_EQ(m.cp.getImpl()->getParameter(13), -1.0);                                   // SearchType
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CpScriptBadParameter,
    testing::Values(
        BadParameter{"cp.param.SearchType = \"Sideways\";", "SearchType: Symbolic value unkown."},
        BadParameter{"cp.param.FailLimit = -5;",
                     "FailLimit: Exception from OSTREL VANTIX Zentra: Parameter (FailLimit) value (-5) out of range."},
        BadParameter{"cp.param.SearchType = 3;",
                     "SearchType: Exception from OSTREL VANTIX Zentra: Parameter (SearchType) value (3) out of range."},
        BadParameter{"cp.param.Workers = \"many\";", "Workers: Symbolic value unkown."}));

TEST(CpScript, UnknownParameterNamesAreNotProperties) {
  CpInstance m(std::string(kSquares) + "main {\n  writeln(cp.param.NoSuchThing);\n  cp.param.NoSuchThing = 3;\n}\n");
  m.runMain();
  EXPECT_NE(m.handler->all().find("NoSuchThing"), std::string::npos) << m.handler->all();
  EXPECT_EQ("undefined\n", m.out.str()) << m.handler->all();
}

}  // namespace

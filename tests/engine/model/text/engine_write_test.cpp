// What the writer takes from the engine: the worker lines of the preamble,
// the parameters off their defaults and the engine's use of source lines.
#include <sstream>
#include <string>

#include "engine/model/text/reader.h"
#include "engine/model/text/writer.h"
#include "tests/engine/core/engine/engine_fixture.h"

namespace {

class EngineWrite : public kal_test::EngineTest {
 protected:
  // The engine's parameters are the reader's switches.
  kal_test::ModelEngine* readAndMake(const char* text) {
    kal_test::ModelEngine* e = makeEngine({}, nullptr);
    QacLaModelReader reader(&model, e);
    EXPECT_TRUE(reader.readText(text, "engine.ztr"));
    return e;
  }
};

TEST_F(EngineWrite, PreambleAndParametersComeFromTheEngine) {
  kal_test::ModelEngine* e = readAndMake("x = intVar(0..3);\nx <= 2;\n");
  e->setParameter("RestartFailLimit", 250);
  QacLaModelWriterI writer(&model);
  std::ostringstream out;
  writer.write(out, e);
  const std::string text = out.str();
  EXPECT_NE(text.find("// OSTREL VANTIX Zentra model dump file\n// Single worker\n\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nparameters {\n  RestartFailLimit = 250;\n}\n"), std::string::npos) << text;
  // Without an engine: neither.
  std::ostringstream plain;
  writer.write(plain);
  EXPECT_EQ(plain.str().find("Single worker"), std::string::npos);
  EXPECT_EQ(plain.str().find("parameters"), std::string::npos);
}

TEST_F(EngineWrite, TheHandleWritesSourceLinesAsTheEngineUsesThem) {
  kal_test::ModelEngine* e = readAndMake("#line 3 \"model.mod\"\nx = intVar(0..3);\nx <= 2;\n");
  QacLaModelWriterI writer(&model);
  {
    QacLaModelWriter handle(&writer, e);
    std::ostringstream out;
    handle->write(out, model.findObjectByName("x"));
    EXPECT_EQ(out.str(), "x = intVar(0..3)");
    std::ostringstream lines;
    handle->writeWithLocation(lines, model.findObjectByName("x"));
    EXPECT_NE(lines.str().find("#line 3 \"model.mod\""), std::string::npos) << lines.str();
  }
  e->setParameter("UseFileLocations", 0);
  QacLaModelWriter handle(&writer, e);
  std::ostringstream lines;
  handle->writeWithLocation(lines, model.findObjectByName("x"));
  EXPECT_EQ(lines.str().find("#line"), std::string::npos) << lines.str();
}

}  // namespace

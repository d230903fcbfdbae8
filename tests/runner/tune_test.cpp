// Tuning on the command line: the two options and the progress line.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "language/messages/exceptions.h"
#include "modelling/env/env.h"
#include "runner/command_line.h"
#include "runner/run_tune.h"

namespace {

struct Tune {
  std::string tune, fixed, model, out;
  bool ok;
};

std::string text(const char* s) { return s ? s : "<null>"; }

Tune parse(std::vector<const char*> args) {
  args.insert(args.begin(), "kalrun");
  testing::internal::CaptureStdout();
  QorKalCommandLine cl(static_cast<int>(args.size()), args.data());
  Tune t;
  t.out = testing::internal::GetCapturedStdout();
  t.ok = cl.ok != 0;
  t.tune = text(cl.tuneFile);
  t.fixed = text(cl.tuneFixedFile);
  t.model = text(cl.modelPath);
  return t;
}

}  // namespace

TEST(TuneOptions, FilesAfterTheOptionsAndTheMissingTuneCheck) {
  struct Case {
    std::vector<const char*> args;
    const char* tune;
    const char* fixed;
    const char* model;
    bool usage;
    bool missingTune;
  } cases[] = {
      {{"-tune", "best.prm", "m.mod"}, "best.prm", "<null>", "m.mod", false, false},
      {{"-tuneFixed", "f.prm", "-tune", "best.prm", "m.mod", "d.dat"}, "best.prm", "f.prm", "m.mod", false, false},
      {{"-tuneFixed", "f.prm", "m.mod"}, "<null>", "f.prm", "m.mod", true, true},
      {{"-tune"}, "<null>", "<null>", "<null>", true, false},
      {{"-tune", "-e", "m.mod"}, "<null>", "<null>", "<null>", true, false},
      {{"-tuneFixed", "-tune", "x", "m.mod"}, "<null>", "<null>", "<null>", true, false},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const char* a : c.args) label += std::string(a) + " ";
    Tune t = parse(c.args);
    EXPECT_EQ(t.tune, c.tune) << label;
    EXPECT_EQ(t.fixed, c.fixed) << label;
    EXPECT_EQ(t.model, c.model) << label;
    EXPECT_EQ(t.out.find("Usage:") != std::string::npos, c.usage) << label << t.out;
    EXPECT_EQ(t.out.find("\nMissing -tune, only -tuneFixed given.\n\n") != std::string::npos, c.missingTune) << label;
  }
}

TEST(TuneProgress, OneDecimalTwoBlanksAndTheFixedNotationStays) {
  testing::internal::CaptureStdout();
  MyTuneCallback::PrintProgress(12.34, 7.26);
  std::cout << 2.0 << " " << 255 << std::endl;
  std::cout.unsetf(std::ios::floatfield);
  std::cout.precision(6);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "<<< Tuning progress 12.3%  remaining 7.3s >>>\n2.0 255\n");
  QorEnvI env;
  MyTuneCallback cb(&env);
  testing::internal::CaptureStdout();
  cb.notifyGenerate(nullptr, "cfg");
  cb.setGenerateProgress(0);
  std::cout.unsetf(std::ios::floatfield);
  std::cout.precision(6);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "<<< Tuning generates cfg\n<<< Tuning progress 0.0%  remaining 0.0s >>>\n");
  EXPECT_THROW(cb.notifyGenerate(nullptr, nullptr), QorKalImplMissing);
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <sstream>

#include "check_helpers.h"

namespace {

// Every valid model of the corpus checks without a message. Included files
// are read through their includer, so a model that is only a part is skipped.
TEST(TypeCheckerCorpus, ValidModelsCheckWithoutMessages) {
  namespace fs = std::filesystem;
  fs::path corpus = fs::path(KAL_SOURCE_DIR) / "tests" / "language" / "corpus";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (entry.path().extension() != ".mod" || entry.path().stem().string().find("_part") != std::string::npos)
      continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    kalcheck::Checked c(text.str(), entry.path().string().c_str());
    EXPECT_EQ(c.messages(), "") << entry.path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

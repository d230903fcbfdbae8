#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <sstream>

#include "check_helpers.h"

namespace {

// Corpus models that break a rule of the language: boolean data, a data sum
// of floats into an int, a name used before its declaration, a variable
// aliased to a constant, an indexed label without a declared constraint
// array. Their lines may only carry these keys.
const std::map<std::string, std::vector<std::string>> KNOWN = {
    {"expressions.mod", {"GENERATE_032"}},
    {"data_declarations.mod", {"GENERATE_032"}},
    {"aggregates.mod", {"GENERATE_032"}},
    {"sets.mod", {"GENERATE_032"}},
    {"arrays.mod", {"GENERATE_001"}},
    {"scheduling.mod", {"GENERATE_006", "GENERATE_057"}},
    {"dvars.mod", {"GENERATE_001"}},
    {"constraints.mod", {"GENERATE_054"}},
};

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
    auto known = KNOWN.find(entry.path().filename().string());
    if (known == KNOWN.end()) {
      EXPECT_EQ(c.messages(), "") << entry.path();
    } else {
      std::istringstream lines(c.messages());
      for (std::string line; std::getline(lines, line);) {
        bool allowed = false;
        for (const std::string& key : known->second) allowed |= line.find("[" + key + "]") != std::string::npos;
        EXPECT_TRUE(allowed) << line;
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

// Write-then-read keeps the model: the same nodes, ids, names, source lines,
// aliases and KPIs, and writing the model read back gives the same text.
#include <filesystem>
#include <vector>

#include "text_fixture.h"

namespace {

std::vector<std::string> corpusFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(ztrtest::corpusDir()))
    if (e.path().extension() == ".ztr") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ModelTextRoundTrip, CorpusModelsReadBackNodeForNode) {
  std::vector<std::string> files = corpusFiles();
  ASSERT_GE(files.size(), 5u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    ztrtest::Loaded first;
    first.readFile(file);
    ASSERT_TRUE(first.ok) << first.errors() << first.exception;
    ASSERT_GT(first.model.getNextId(), 0);
    std::string text = first.writeAll();

    ztrtest::Loaded second;
    second.readText(text, "written.ztr");
    ASSERT_TRUE(second.ok) << second.errors() << second.exception << text;
    EXPECT_EQ(second.describe(), first.describe()) << text;
    EXPECT_EQ(second.writeAll(), text);
    EXPECT_EQ(second.phases.size(), first.phases.size());
    EXPECT_EQ(bool(second.startingPoint), bool(first.startingPoint));
  }
}

// An export carries no ids and writes scalar products as sums: read back,
// the model has the same members, and a second export of it is a fixed point.
TEST(ModelTextRoundTrip, ExportFormReadsBackWithoutIds) {
  for (const std::string& file : corpusFiles()) {
    SCOPED_TRACE(file);
    ztrtest::Loaded first;
    first.readFile(file);
    ASSERT_TRUE(first.ok) << first.errors();
    std::string text = first.write(QacLaModelWriterI::Export);
    EXPECT_EQ(text.find("ids("), std::string::npos);
    ztrtest::Loaded second;
    second.readText(text, "exported.ztr");
    ASSERT_TRUE(second.ok) << second.errors() << text;
    EXPECT_EQ(second.model.getNbAdded(), first.model.getNbAdded());
    std::string again = second.write(QacLaModelWriterI::Export);
    ztrtest::Loaded third;
    third.readText(again, "exported.ztr");
    ASSERT_TRUE(third.ok) << third.errors();
    EXPECT_EQ(third.write(QacLaModelWriterI::Export), again);
  }
}

}  // namespace

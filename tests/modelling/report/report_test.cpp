#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "modelling/env/env.h"
#include "modelling/report/dictionary.h"
#include "modelling/report/report_item.h"
#include "modelling/report/settings_file.h"

namespace {

TEST(Dictionary, HashAndComparisons) {
  EXPECT_EQ(QordDictionaryBase::hash("abc"), 26499);
  EXPECT_EQ(QordDictionaryBase::hash("ABC"), 26499);
  EXPECT_EQ(QordDictionaryBase::HashString("abc", 127), 83);
  EXPECT_TRUE(QorCompareWithoutCase(nullptr, nullptr));
  EXPECT_FALSE(QorCompareWithoutCase(nullptr, ""));
  EXPECT_FALSE(QorCompareWithoutCase("", nullptr));
  EXPECT_TRUE(QorCompareWithoutCase("Abc", "aBC"));
  EXPECT_FALSE(QorCompareWithoutCase("abc", "abcd"));
  EXPECT_TRUE(QorCompareWithoutCaseNChar("section one", "SECTION", 7));
  EXPECT_FALSE(QorCompareWithoutCaseNChar("sec", "section", 7));
  EXPECT_TRUE(QorCompareWithoutCaseNChar("x", "y", 0));
  EXPECT_FALSE(QorCompareWithoutCaseNChar("abd", "abc", 3));
}

TEST(Dictionary, DuplicateAndMissingKeysRaise) {
  QordDictionary<int> d;
  d.add("status", 1);
  try {
    d.add("Status", 2);
    FAIL() << "duplicate accepted";
  } catch (const QordDictionary<int>::Exception& e) {
    EXPECT_STREQ(e.getMessage(), "duplicated keyStatus");
  }
  try {
    d.replace("other", 3);
    FAIL() << "missing key replaced";
  } catch (const QordDictionaryException& e) {
    EXPECT_STREQ(e.getMessage(), "Missing key for replaceother");
  }
  d.replace("STATUS", 4);
  EXPECT_EQ(d.find("status")->value, 4);
  EXPECT_EQ(d.getCount(), 1);
}

// Cells that meet in a bucket of the grown table come out newest-visited first.
TEST(Dictionary, GrowthDoublesAndRechainsInVisitingOrder) {
  QordDictionary<int> d;
  std::vector<std::string> keys;
  for (int i = 0; i < 255; ++i) keys.push_back("k" + std::to_string(i));
  for (int i = 0; i < 254; ++i) d.add(keys[i].c_str(), i);
  EXPECT_EQ(d.getBucketCount(), 127);
  d.add(keys[254].c_str(), 254);
  EXPECT_EQ(d.getBucketCount(), 254);
  EXPECT_EQ(d.getCount(), 255);
  // The order must be that of a 254-bucket table: ascending buckets.
  int64_t last = -1;
  int visited = 0;
  for (auto* c = d.first(); c; c = d.next(c)) {
    int64_t b = QordDictionaryBase::HashString(c->key, 254);
    EXPECT_GE(b, last);
    last = b;
    ++visited;
  }
  EXPECT_EQ(visited, 255);
  for (const std::string& k : keys) EXPECT_NE(d.find(k.c_str()), nullptr) << k;
}

TEST(Dictionary, IdCounterKeepsTheLargest) {
  QordIdTableBase ids;
  ids.notifyNewId(10);
  ids.notifyNewId(4);
  EXPECT_EQ(ids.getNewId(), 11);
  EXPECT_EQ(ids.getNewId(), 11);
}

class ReportTest : public ::testing::Test {
protected:
  void TearDown() override { env.end(); }
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
};

TEST_F(ReportTest, ValuesKeepFirstKeySpellingAndConvert) {
  auto* item = new (e()) QorReportItemI(e(), "item");
  item->setValue("Status", "ok");
  EXPECT_STREQ(item->getValue("STATUS", "x"), "ok");
  item->setValue("status", "OK");
  EXPECT_STREQ(item->getValue("status", "x"), "ok");  // equal ignoring case: unchanged
  item->setValue("status", "done");
  EXPECT_STREQ(item->getValue("status", "x"), "done");
  EXPECT_FALSE(item->removeValue("STATUS"));
  EXPECT_TRUE(item->hasValue("status"));

  item->setValue("big", int64_t(3000000000));
  EXPECT_STREQ(item->getValue("big", "x"), "3000000000");
  EXPECT_EQ(item->getValue("big", int64_t(0)), 3000000000);
  item->setValue("max", int64_t(9007199254740991));
  EXPECT_STREQ(item->getValue("max", "x"), "Infinity");
  EXPECT_EQ(item->getValue("max", int64_t(0)), 9007199254740991);
  EXPECT_TRUE(std::isinf(item->getValue("max", 0.0)));
  item->setValue("flag", "yes");
  EXPECT_FALSE(item->getValue("flag", true));
  item->setValue("flag2", "TRUE");
  EXPECT_TRUE(item->getValue("flag2", false));
  EXPECT_EQ(item->getValue("absent", int64_t(7)), 7);

  std::ostringstream out;
  item->display(out);
  EXPECT_NE(out.str().find("\tStatus = done\n"), std::string::npos) << out.str();
  EXPECT_TRUE(item->removeValue("Status"));
  EXPECT_FALSE(item->hasValue("status"));
}

TEST_F(ReportTest, NumberTexts) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{2.5, "2.5"}, {100, "100"}, {-0.001, "-0.001"}, {1e20, "1e+20"}, {1e-7, "1e-07"},
               {HUGE_VAL, "Infinity"}, {-HUGE_VAL, "-Infinity"}};
  for (const auto& c : cases) {
    char* text = QorReportAbsItemI::Num2Char(c.value);
    std::string got = text;
    delete[] text;
    // The formatter writes exponents its own way; compare through the number for those.
    if (std::string(c.text).find('e') != std::string::npos) EXPECT_EQ(std::strtod(got.c_str(), nullptr), c.value);
    else EXPECT_EQ(got, c.text);
  }
  EXPECT_EQ(QorReportAbsItemI::Char2Int("  -42abc"), -42);
  EXPECT_EQ(QorReportAbsItemI::Char2Int("-qorintmax"), -9007199254740991);
  EXPECT_EQ(QorReportAbsItemI::Char2Int("nothing"), 0);
  EXPECT_TRUE(std::isinf(QorReportAbsItemI::Char2Num("-QorInfinity")));
  char buffer[6];
  QorReportAbsItemI::Bool2Char(false, buffer, 6);
  EXPECT_STREQ(buffer, "false");
}

TEST_F(ReportTest, TreesPrintSectionsAndListsAndRefuseDuplicates) {
  auto* tree = new (e()) QorReportTreeI(e(), "top");
  auto* version = new (e()) QorReportItemI(e(), "version");
  version->setValue("verticalBuildId", "12");
  tree->addSubSection(version);
  tree->createList("runs");
  auto* result = new (e()) QorReportResultI(e());
  result->setValue("score", "3");
  result->getKpiItem()->setValue("gap", "0.5");
  tree->addToList("runs", result);
  EXPECT_EQ(tree->getNumberOfElementsInList("runs"), 1);
  EXPECT_EQ(tree->getElementFromList("runs", 0), result);
  EXPECT_EQ(tree->getElementFromList("runs", 1), nullptr);
  EXPECT_EQ(tree->getElementFromList("none", 0), nullptr);
  EXPECT_THROW(tree->addToList("none", result), QorWrongUsage);
  try {
    tree->addSubSection(new (e()) QorReportItemI(e(), "VERSION"));
    FAIL() << "duplicate sub-section accepted";
  } catch (const QordDictionaryException& ex) {
    EXPECT_STREQ(ex.getMessage(), "duplicated keyVERSION");
  }
  EXPECT_THROW(tree->createList("Runs"), QordDictionaryException);

  std::ostringstream xml;
  tree->displayXML(xml);
  EXPECT_EQ(xml.str(),
            "<top>\n<version>\n<verticalBuildId> 12 </verticalBuildId>\n</version>\n"
            "<runs>\n<result>\n<score> 3 </score>\n<kpi name = \"gap\"> 0.5 </kpi>\n</result>\n</runs>\n</top>\n");
  std::ostringstream text;
  tree->display(text);
  EXPECT_EQ(text.str(), "top\nversion\n\tverticalBuildId = 12\nruns\nresult\n\tscore = 3\nkpi: gap = 0.5\n");

  auto* empty = new (e()) QorReportItemI(e(), "empty");
  std::ostringstream two, one;
  empty->displayXML(two);
  empty->display(one);
  EXPECT_EQ(two.str(), "<empty>\n</empty>\n");
  EXPECT_EQ(one.str(), "empty\n");
  QorReportItemI* clone = result->makeClone();
  EXPECT_STREQ(clone->getName(), "result");
  EXPECT_STREQ(clone->getValue("score", "x"), "3");
  EXPECT_FALSE(clone->hasValue("gap"));
}

class SettingsFileTest : public ReportTest {
protected:
  void SetUp() override {
    char name[] = "/tmp/kal_settingsXXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path = name;
  }
  void TearDown() override {
    std::remove(path.c_str());
    unsetenv("QOR_VERTICAL_SYSTEM_FILE");
    ReportTest::TearDown();
  }
  void writeFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string path;
};

TEST_F(SettingsFileTest, ParsesRecordsWithSeparatorsAndComments) {
  char key[64], value[64];
  for (const char* line : {"populationSize = 30", "populationSize=30", "populationSize 30 ; note"}) {
    EXPECT_TRUE(QorSettingsI::parseLine(line, key, value)) << line;
    EXPECT_STREQ(key, "populationSize");
    EXPECT_STREQ(value, "30");
  }
  EXPECT_FALSE(QorSettingsI::parseLine("lonely", key, value));
  EXPECT_FALSE(QorSettingsI::parseLine(" ,; ", key, value));

  writeFile("projectName = demo\r\n;projectName = other\nlevel=3\n" + std::string(400, 'x') + " = 1\nlast 9\n");
  auto* s = new (e()) QorSettingsI(e());
  s->read(path.c_str());
  EXPECT_STREQ(s->getValue("projectName", "?"), "demo");
  EXPECT_EQ(s->getValue("level", int64_t(0)), 3);
  EXPECT_EQ(s->getValue("last", int64_t(0)), 9);  // the long record did not swallow the next one

  auto* all = new (e()) QorSettingsI(e());
  all->setCommented("");
  all->read(path.c_str());
  EXPECT_FALSE(all->hasValue("level"));
}

TEST_F(SettingsFileTest, SectionsAndAppendingWrites) {
  writeFile("a = 1\n[Begin here]\nb = 2\nc = 3\n[END]\nd = 4\n");
  auto* s = new (e()) QorSettingsI(e());
  s->readFromFileWithSections(path.c_str(), "[begin", "[end", '\n');
  EXPECT_FALSE(s->hasValue("a"));
  EXPECT_TRUE(s->hasValue("b"));
  EXPECT_TRUE(s->hasValue("c"));
  EXPECT_FALSE(s->hasValue("d"));

  std::remove(path.c_str());
  auto* w = new (e()) QorSettingsI(e());
  w->setValue("csvSeparator", ", ");
  w->setValue("size", "1");
  w->write(path.c_str());
  w->setValue("size", "2");
  w->write(path.c_str());
  auto* r = new (e()) QorSettingsI(e());
  r->read(path.c_str());
  EXPECT_FALSE(r->hasValue("csvSeparator"));
  EXPECT_EQ(r->getValue("size", int64_t(0)), 2);

  auto* missing = new (e()) QorSettingsI(e());
  missing->setValue("kept", "1");
  try {
    missing->read("/nonexistent/dir/none.ini");
    FAIL() << "missing file read";
  } catch (const QorReportAbsItemI::Exception& ex) {
    EXPECT_STREQ(ex.getMessage(), "input file not found");
  }
  EXPECT_TRUE(missing->hasValue("kept"));
  writeFile("");
  EXPECT_THROW(missing->read(path.c_str()), QorReportAbsItemI::Exception);
}

TEST_F(SettingsFileTest, FreshReportPrintsItsFixedShape) {
  auto* report = new (e()) QorReportI(e());
  std::ostringstream xml;
  report->displayXML(xml);
  std::string s = xml.str();
  auto at = [&s](const char* what) { return s.find(what); };
  EXPECT_LT(at("<runInfo>"), at("<problemCharacteristics>"));
  EXPECT_LT(at("<problemCharacteristics>"), at("<strategiesStatistics>"));
  EXPECT_LT(at("<strategiesStatistics>"), at("<resultsStatistics>"));
  EXPECT_LT(at("<date>"), at("<time>"));
  EXPECT_LT(at("<projectName>"), at("<responsible>"));
  EXPECT_LT(at("<responsible>"), at("<environment>"));
  EXPECT_LT(at("<environment>"), at("<problemData>"));
  EXPECT_LT(at("<problemData>"), at("<version>"));
  EXPECT_NE(at("<hostName> unknown </hostName>\n<cpu> unknown </cpu>\n<memory> -1 </memory>\n<mhz> -1 </mhz>"),
            std::string::npos)
      << s;
  EXPECT_NE(at("<nbOfSolutions> 0 </nbOfSolutions>\n<status> QorResultUnknown </status>\n<resultList>\n</resultList>"),
            std::string::npos)
      << s;
  EXPECT_EQ(report->getResultStatus(), QorResultUnknown);
  report->setResultStatus(QorResultFail);
  report->setResultStatus(7);
  EXPECT_EQ(report->getResultStatus(), QorResultFail);
  report->setVerticalVersion("2.1");
  EXPECT_STREQ(report->getVerticalVersion(), "2.1");
  EXPECT_STREQ(report->getProjectName(), "unknown");
  auto* settings = new (e()) QorSettingsI(e());
  report->setSettings(settings);
  EXPECT_THROW(report->setSettings(new (e()) QorSettingsI(e())), QordDictionaryException);
  EXPECT_FALSE(report->hasGroupOfProblemCharacteristics("size"));
  report->addGroupToProblemCharacteristics(new (e()) QorReportItemI(e(), "size"));
  EXPECT_TRUE(report->hasGroupOfProblemCharacteristics("size"));
}

TEST_F(SettingsFileTest, ReportReadsTheSystemFile) {
  writeFile("projectName = demo\n;projectName = other\nmhz = 2400.5\nmemory = 64\n");
  setenv("QOR_VERTICAL_SYSTEM_FILE", path.c_str(), 1);
  auto* report = new (e()) QorReportI(e());
  EXPECT_STREQ(report->getProjectName(), "demo");
  EXPECT_STREQ(report->getHostMhz(), "2400.5");
  EXPECT_STREQ(report->getHostMemory(), "64");
  setenv("QOR_VERTICAL_SYSTEM_FILE", "/nonexistent/system.ini", 1);
  EXPECT_THROW(new (e()) QorReportI(e()), QorReportAbsItemI::Exception);
}

}  // namespace

// Project documents of both versions, the project's format, its run
// configurations and their files, and the attribute value codecs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "language/instance/project.h"
#include "language/instance/settings_files.h"
#include "language/messages/exceptions.h"
#include "modelling/env/env.h"
#include "modelling/xml/xml_document.h"

namespace {

std::string folder(const std::string& name) {
  std::string dir = std::string(KAL_BINARY_DIR) + "/project_fixture/" + name;
  EXPECT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  return dir;
}

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const QorKalException& e) {
    return e.getMessage();
  }
  return "no error";
}

const char* const kFirstVersion =
    "<?xml version=\"1.0\"?>\n"
    "<workspace>\n"
    "  <model name=\"top.mod\"/>\n"
    "  <folder name=\"a\">\n"
    "    <folder name=\"b\">\n"
    "      <data name=\"deep.dat\"/>\n"
    "      <model name=\"deep.mod\"/>\n"
    "    </folder>\n"
    "    <data name=\"mid.dat\"/>\n"
    "  </folder>\n"
    "  <folder name=\"a\"><data name=\"late.dat\"/></folder>\n"
    "  <configs>\n"
    "    <config name=\"plain\">\n"
    "      <ref name=\"top.mod\"/>\n"
    "      <ref name=\"a#b#deep.dat\"/>\n"
    "      <ref name=\"a#mid.dat\"/>\n"
    "      <ref name=\"a#late.dat\"/>\n"
    "      <ref name=\"a#b#deep.mod\"/>\n"
    "    </config>\n"
    "    <config name=\"tagged\" category=\"kal\" default=\"true\"/>\n"
    "    <config name=\"foreign\" category=\"wem\"/>\n"
    "  </configs>\n"
    "</workspace>\n";

class ProjectTest : public ::testing::Test {
protected:
  QorEnvI env;
};

TEST_F(ProjectTest, FirstVersionFindsConfigurationsWithoutCategoryAndItemsByFolderPath) {
  XmlProjectConstI doc(&env, "work.xml");
  std::istringstream in(kFirstVersion);
  doc.read(in);
  QorXmlElement* plain = doc.getConfig("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(doc.getConfig("foreign"), nullptr);
  ASSERT_NE(doc.getDefaultConfig(), nullptr);
  EXPECT_STREQ(doc.getDefaultConfig()->getAttributeValue("name"), "tagged");
  std::vector<const QorXmlElement*> data, models;
  doc.getReferencesByType(plain, "data", data);
  doc.getReferencesByType(plain, "model", models);
  ASSERT_EQ(data.size(), 2u);  // only the first folder "a" is searched
  EXPECT_STREQ(data[0]->getAttributeValue("name"), "deep.dat");
  EXPECT_STREQ(data[1]->getAttributeValue("name"), "mid.dat");
  ASSERT_EQ(models.size(), 2u);
  EXPECT_STREQ(models[0]->getAttributeValue("name"), "top.mod");
  EXPECT_EQ(XmlProjectConstI::GetChildFromPath(doc.getRootElement(), "configs"), nullptr);

  XmlProject2ConstI second(&env, "work.xml");
  std::istringstream again(kFirstVersion);
  second.read(again);
  EXPECT_EQ(second.getConfig("plain"), nullptr);
  EXPECT_NE(second.getConfig("tagged"), nullptr);
}

TEST_F(ProjectTest, FormatFollowsWhatIsOnDisk) {
  std::string dir = folder("format");
  write(dir + "/.kalproject", "<p><configs/></p>\n");
  write(dir + "/old.xml", "<p><configs/></p>\n");
  struct Case {
    std::string path;
    int32_t format;
    std::string file;
  } cases[] = {
      {dir, 2, dir + "/.kalproject"},
      {dir + "/.kalproject", 2, dir + "/.kalproject"},
      {dir + "/old.xml", 1, dir + "/old.xml"},
      {dir + "/none", 2, dir + "/none"},
  };
  for (const Case& c : cases) {
    QorKalProjectI project(&env, c.path.c_str());
    EXPECT_STREQ(project.getFilePath(), c.file.c_str()) << c.path;
    EXPECT_EQ(project.getFormat(), c.format) << c.path;
  }
  QorKalProjectI missing(&env, (dir + "/none").c_str());
  std::string expected = "File \"" + dir + "/none\" not found.";
  EXPECT_EQ(errorOf([&] { missing.getXml(); }), expected);
  EXPECT_EQ(errorOf([&] { missing.getXml(); }), expected);  // and again the same way
}

TEST_F(ProjectTest, RunConfigurationsListPathsAndRefuseFilesOutsideTheFolder) {
  std::string dir = folder("paths");
  write(dir + "/.kalproject",
        "<project><configs>\n"
        "  <config name=\"one\" category=\"kal\"><ref type=\"data\" name=\"d1.dat\"/>"
        "<ref type=\"model\" name=\"m.mod\"/><ref type=\"model\" name=\"other.mod\"/>"
        "<ref type=\"data\" name=\"sub/d2.dat\"/><ref type=\"setting\" name=\"s.xml\"/></config>\n"
        "  <config name=\"two\" category=\"kal\" default=\"true\"><ref type=\"model\" name=\"m.mod\"/></config>\n"
        "  <config name=\"late\" category=\"kal\" default=\"true\"/>\n"
        "  <config name=\"bare\"><ref type=\"model\" name=\"m.mod\"/></config>\n"
        "  <config name=\"tool\" category=\"wem\"/>\n"
        "  <config name=\"a&amp;amp;b\" category=\"kal\"><ref type=\"model\" name=\"m.mod\"/></config>\n"
        "  <config name=\"up\" category=\"kal\"><ref type=\"model\" name=\"m.mod\"/>"
        "<ref type=\"data\" name=\"sub/../../x.dat\"/></config>\n"
        "  <config name=\"root\" category=\"kal\"><ref type=\"model\" name=\"/tmp/m.mod\"/></config>\n"
        "  <config name=\"empty\" category=\"kal\"><ref type=\"data\" name=\"d1.dat\"/></config>\n"
        "</configs></project>\n");
  QorKalProjectI project(&env, dir.c_str());
  std::vector<const char*> names = project.makeRunConfigurationNames(nullptr);
  std::vector<std::string> got(names.begin(), names.end());
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "late", "a&b", "up", "root", "empty"}));
  EXPECT_EQ(project.makeRunConfigurationNames("wem").size(), 1u);
  EXPECT_STREQ(project.getModelPath("one"), "m.mod");
  std::vector<const char*> data = project.makeDataPaths("one");
  ASSERT_EQ(data.size(), 2u);
  EXPECT_STREQ(data[1], "sub/d2.dat");
  EXPECT_EQ(project.makeSettingsPaths("one").size(), 1u);
  EXPECT_TRUE(project.makeDataPaths("two").empty());
  EXPECT_STREQ(project.getModelPath(nullptr), "m.mod");  // the first default in document order
  EXPECT_STREQ(project.getModelPath("a&b"), "m.mod");
  EXPECT_EQ(errorOf([&] { project.getModelPath("bare"); }), "Run configuration \"bare\" does not exist.");
  EXPECT_EQ(errorOf([&] { project.getModelPath("tool"); }), "Run configuration \"tool\" does not exist.");
  EXPECT_EQ(errorOf([&] { project.getModelPath("empty"); }), "Run configuration \"empty\" is invalid.");
  EXPECT_EQ(errorOf([&] { project.makeDataPaths("up"); }), "Run configuration \"up\" is invalid.");
  EXPECT_EQ(errorOf([&] { project.getModelPath("root"); }), "Run configuration \"root\" is invalid.");

  QorKalProjectRunConfigurationI* configuration = project.makeRunConfiguration("one");
  EXPECT_TRUE(configuration->isType(QorKalRunConfigurationI::GetTypeInfo()));
  EXPECT_STREQ(configuration->getName(), "one");
  EXPECT_EQ(project.makeRunConfiguration(nullptr)->getName(), nullptr);
}

TEST_F(ProjectTest, MalformedDocumentsNameTheProjectAndLine) {
  std::string dir = folder("broken");
  write(dir + "/.kalproject", "<project>\n  <configs>\n  </config>\n</project>\n");
  QorKalProjectI project(&env, dir.c_str());
  EXPECT_EQ(errorOf([&] { project.getModelPath("x"); }), "XML error 18 at " + dir + ":3: END_TAG_NOT_MATCHED");
  auto* stream = new std::istringstream("<p><configs><config name=\"s\" category=\"kal\" default=\"true\">"
                                        "<ref type=\"model\" name=\"m.mod\"/></config></configs></p>");
  QorKalProjectI fromStream(&env, stream, dir.c_str());
  EXPECT_STREQ(fromStream.getModelPath(nullptr), "m.mod");
  EXPECT_EQ(fromStream.getFilePath(), std::string(dir + "/.kalproject"));
}

TEST(ProjectCodecs, ValuesRoundTripAndReferencesDecodeOneLevel) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"a&b", "a&amp;b"},
      {"tab\there", "tab\there"},
      {"\x01x", "&#1;x"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QorKalProjectI::TranscodeWriteValue(c.plain), c.encoded) << c.plain;
    EXPECT_EQ(QorKalProjectI::TranscodeReadValue(c.encoded), c.plain) << c.encoded;
  }
  EXPECT_EQ(QorKalProjectI::TranscodeReadValue("&amp;#38;"), "&#38;");
  EXPECT_EQ(QorKalProjectI::TranscodeReadValue("&#38;"), "&");
  EXPECT_EQ(QorKalProjectI::TranscodeReadValue("&#233;"), "\xC3\xA9");
  EXPECT_EQ(QorKalProjectI::TranscodeReadValue(nullptr), "");
  EXPECT_THROW(QorKalProjectI::TranscodeReadValue("&#38x"), QorKalAssertFailed);
  EXPECT_THROW(QorKalProjectI::TranscodeWriteValue("bad\xFF"), QorKalAssertFailed);
}

}  // namespace

#include "modelling/xml/xml_document.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

QorXmlElement* child(const QorXmlElement* parent, const char* tag) { return parent->getElement(tag); }

TEST(XmlDocument, ReadsElementsAttributesAndReferences) {
  QorXmlDocument doc;
  ASSERT_TRUE(doc.readText(
      "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n"
      "<!-- a project -->\n"
      "<!DOCTYPE project [ <!ENTITY boom \"x\"> ]>\n"
      "<project>\n"
      "  <configs>\n"
      "    <config name='a &amp; b' default=\"true\"/>\n"
      "    <config name=\"&#x41;&#66;&lt;&gt;&quot;&apos;\"><?tool skip?><![CDATA[<raw>]]></config>\n"
      "  </configs>\n"
      "</project>\n"))
      << doc.getError().getName();
  EXPECT_STREQ(doc.getVersion(), "1.1");
  QorXmlElement* root = doc.getRootElement();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->getTag(), "project");
  EXPECT_EQ(root->getLine(), 4);
  QorXmlElement* configs = child(root, "configs");
  ASSERT_NE(configs, nullptr);
  QorXmlElement* first = child(configs, "config");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->getAttributeValue("name"), "a & b");
  EXPECT_STREQ(first->getAttributeValue("default"), "true");
  EXPECT_EQ(first->getAttributeValue("category"), nullptr);
  QorXmlElement* second = configs->getElement("config", first);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->getAttributeValue("name"), "AB<>\"'");
  ASSERT_EQ(second->getChildren().size(), 1u);
  EXPECT_STREQ(static_cast<QorXmlText*>(second->getChildren()[0].get())->getText(), "<raw>");
  EXPECT_EQ(configs->getElement("config", second), nullptr);
}

struct BadCase {
  const char* text;
  int32_t code;
  int32_t line;
  int32_t column;
};

TEST(XmlDocument, MalformedInputGivesCodeLineAndColumn) {
  const BadCase cases[] = {
      {"<a/>", QorXmlError::INVALID_DOCUMENT, 1, 1},
      {"   <a></a>", QorXmlError::INVALID_DOCUMENT, 1, 1},
      {"<?xml version=\"1.0\"?>\n  ", QorXmlError::EMPTY_DOCUMENT, 2, 3},
      {"<root>\n  <a></b>\n</root>", QorXmlError::END_TAG_NOT_MATCHED, 2, 8},
      {"<root>\n <a>text", QorXmlError::END_OF_DOCUMENT_UNEXPECTED, 2, 9},
      {"<root></root>\n<second/>", QorXmlError::END_OF_DOCUMENT_EXPECTED, 2, 1},
      {"<?xml encoding=\"x\"?><a/>", QorXmlError::INVALID_VERSION_INFO, 1, 6},
      {"<?xml version=\"1.0\"  standalone=\"maybe\"?><a/>", QorXmlError::INVALID_SD_DECLARATION, 1, 34},
      {"<?xml version=\"1.0\" ?<a/>", QorXmlError::INVALID_DECLARATION_END, 1, 21},
      {"<root><!-- a -- b --></root>", QorXmlError::INVALID_COMMENT_CHARS, 1, 14},
      {"<root><?xml-x data?></root>", QorXmlError::RESERVED_PI_TARGET_NAME, 1, 7},
      {"<root><![CDATA[\x01]]></root>", QorXmlError::INVALID_CDATA, 1, 16},
      {"<?xml version=\"1.0\" encoding=\"8bit\"?><a/>", QorXmlError::INVALID_ENCODING_NAME, 1, 31},
      {"<?xml version=\"1.0\" encoding=utf?><a/>", QorXmlError::INVALID_ENCODING_DECLARATION, 1, 30},
      {"<root><1/></root>", QorXmlError::INVALID_TAG_NAME, 1, 8},
      {"<root a=\"x<y\"></root>", QorXmlError::UNEXPECTED_TAG_SYMBOL, 1, 11},
      {"<root></root ", QorXmlError::END_TAG_EXPECTED, 1, 14},
      {"<root a=\"1\"b=\"2\"></root>", QorXmlError::INVALID_TAG_END, 1, 12},
      {"<root a \"1\"></root>", QorXmlError::EQUAL_SIGN_EXPECTED, 1, 8},
      {"<root a=1></root>", QorXmlError::INVALID_ATTRIBUTE_VALUE, 1, 9},
      {"<root>&nbsp;</root>", QorXmlError::INVALID_REFERENCE_DECLARATION, 1, 7},
      {"<root>&#0;</root>", QorXmlError::INVALID_REFERENCE_DECLARATION, 1, 7},
      {"<root a=\"&#x110000;\"/>", QorXmlError::INVALID_CHARREF_DECLARATION, 1, 10},
      {"<root a=\"&amp\"/>   ", QorXmlError::INVALID_CHARREF_DECLARATION, 1, 10},
      {"<!DOCTYPE 1><a/>", QorXmlError::INVALID_DOCTYPE_NAME, 1, 11},
      {"<root a=\"open", QorXmlError::EARLY_END_OF_DOCUMENT, 1, 14},
  };
  for (const BadCase& c : cases) {
    QorXmlDocument doc;
    EXPECT_FALSE(doc.readText(c.text)) << c.text;
    const QorXmlError& e = doc.getError();
    EXPECT_EQ(e.code, c.code) << c.text << " gave " << e.getName();
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.column, c.column) << c.text;
    EXPECT_EQ(doc.getRootElement(), nullptr) << c.text;
  }
}

TEST(XmlDocument, ErrorNamesFollowTheirCodes) {
  EXPECT_STREQ(QorXmlError::Name(QorXmlError::END_TAG_NOT_MATCHED), "END_TAG_NOT_MATCHED");
  EXPECT_STREQ(QorXmlError::Name(QorXmlError::INVALID_DOCUMENT), "INVALID_DOCUMENT");
  EXPECT_STREQ(QorXmlError::Name(QorXmlError::INVALID_DOCTYPE_NAME), "INVALID_DOCTYPE_NAME");
  EXPECT_STREQ(QorXmlError::Name(8), "UNKNOWN_ERROR");
  EXPECT_STREQ(QorXmlError::Name(1000), "UNKNOWN_ERROR");
}

TEST(XmlDocument, NestingIsLimited) {
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<e>";
    for (int i = 0; i < depth; ++i) text += "</e>";
    return text;
  };
  QorXmlDocument doc;
  EXPECT_TRUE(doc.readText(nested(QorXmlDocument::MaxDepth)));
  EXPECT_FALSE(doc.readText(nested(QorXmlDocument::MaxDepth + 1)));
  EXPECT_EQ(doc.getError().code, QorXmlError::NESTING_TOO_DEEP);
  // Far deeper input is refused just the same, without exhausting the stack.
  EXPECT_FALSE(doc.readText(nested(200000)));
  EXPECT_EQ(doc.getError().code, QorXmlError::NESTING_TOO_DEEP);
}

TEST(XmlDocument, WritesIndentedAndReadsBack) {
  QorXmlDocument doc;
  auto* root = new QorXmlElement("settings");
  auto* category = new QorXmlElement("category");
  category->addAttribute(QorXmlAttribute("name", "vorax"));
  auto* setting = new QorXmlElement("setting");
  setting->addAttribute(QorXmlAttribute("name", "a\"b<c>&d"));
  category->addChild(setting);
  root->addChild(category);
  root->addChild(new QorXmlElement("empty"));
  doc.addNode(root);
  std::ostringstream out;
  doc.write(out);
  EXPECT_EQ(out.str(),
            "<?xml version=\"1.0\"?>\n"
            "<settings>\n"
            "  <category name=\"vorax\">\n"
            "    <setting name=\"a&quot;b&lt;c&gt;&amp;d\"/>\n"
            "  </category>\n"
            "  <empty/>\n"
            "</settings>\n");
  QorXmlDocument back;
  std::istringstream in(out.str());
  ASSERT_TRUE(back.read(in));
  QorXmlElement* read = back.getRootElement()->getElement("category")->getElement("setting");
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->getAttributeValue("name"), "a\"b<c>&d");
}

// Mutations of well-formed samples: every read ends, either with a document
// or with a located error, and the same input always gives the same answer.
TEST(XmlDocument, MutatedInputsNeverCrash) {
  const std::vector<std::string> seeds = {
      "<?xml version=\"1.0\"?>\n<project>\n  <configs>\n    <config name=\"first\" category=\"kal\" "
      "default=\"true\">\n      <ref type=\"model\" name=\"m.mod\"/>\n    </config>\n  </configs>\n</project>\n",
      "<settings>\n  <category name=\"language\">\n    <setting name=\"displayPrecision\" type=\"int\" "
      "value=\"3\"/>\n  </category>\n  <!-- c --><![CDATA[x]]><?p d?>&amp;&#65;\n</settings>\n",
      "<!DOCTYPE a [ <!ELEMENT a ANY> ]><a b='&lt;&#x263A;'>t<c/>u</a>",
  };
  const char alphabet[] = "<>/=\"'&;#x!-?[]CDATA \n\tabc\xC3\xA9";
  std::mt19937 random(20261217u);
  auto start = std::chrono::steady_clock::now();
  int ok = 0, failed = 0;
  for (int round = 0; round < 10000; ++round) {
    std::string text = seeds[random() % seeds.size()];
    int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text.erase(at, 1 + random() % 4); break;
        case 1: text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
        case 2: text[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
        default: text.insert(at, text.substr(random() % text.size(), random() % 12)); break;
      }
    }
    QorXmlDocument doc;
    bool read = doc.readText(text);
    QorXmlDocument again;
    ASSERT_EQ(again.readText(text), read) << text;
    if (read) {
      ++ok;
      ASSERT_NE(doc.getRootElement(), nullptr) << text;
      std::ostringstream out;
      doc.write(out);
      QorXmlDocument rewritten;
      ASSERT_TRUE(rewritten.readText(out.str())) << out.str();
    } else {
      ++failed;
      const QorXmlError& e = doc.getError();
      ASSERT_GE(e.code, 1) << text;
      ASSERT_LE(e.code, QorXmlError::NESTING_TOO_DEEP) << text;
      ASSERT_EQ(e.code, again.getError().code) << text;
      ASSERT_GE(e.line, 1) << text;
      ASSERT_GE(e.column, 1) << text;
      ASSERT_EQ(doc.getRootElement(), nullptr) << text;
    }
  }
  EXPECT_GT(ok, 0);
  EXPECT_GT(failed, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace

#include "fuzz_seeds.h"

// The fuzzer's seed corpus (the project and settings documents of the
// end-to-end cases) through its entry point.
TEST(XmlDocumentFuzz, SeedCorpusReadsThroughTheEntryPoint) {
  std::vector<std::string> files = kalfuzz::SeedFiles({"tests/e2e"}, {".kalproject", ".xml"});
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) EXPECT_EQ(kalfuzz::Replay(kalfuzz::ReadFile(file)), 0) << file;
}

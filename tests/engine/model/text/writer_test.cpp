// The writer's layout, byte for byte: group headers, declarations, default
// names, identifier extensions, numbers, parentheses and the ids entry.
#include <cfenv>
#include <cmath>
#include <string>

#include "text_fixture.h"

namespace {

std::string expected(const char* name) {
  return ztrtest::readFileText(std::string(KAL_SOURCE_DIR) + "/tests/engine/model/text/expected/" + name);
}

struct LayoutCase {
  const char* text;
  int form;
  const char* file;
};

TEST(ModelTextWriter, ModelsAreWrittenInTheFileLayout) {
  std::string ids = "x0 = intVar(0..1);\n";
  std::string list = "0";
  for (int i = 1; i < 30; ++i) {
    ids += "x" + std::to_string(i) + " = intVar(0..1);\n";
    list += ", " + std::to_string(2 * i);
  }
  ids += "internals { ids(" + list + "); }\n";
  const LayoutCase cases[] = {
      {"x = intVar(0..10);\nx <= 5;\nminimize(x + 1);\n", QacLaModelWriterI::Dump, "example.ztr"},
      {"a = intVar(0..9);\nb = intVar(0..9);\nc = intVar(0..9);\n"
       "a - (b - c) >= 1;\na - b - c <= 2;\n(a < b) == (c > 2);\n-(a + b) * -c ^ 2 >= 0;\n"
       "a + (b + c) != 5;\nd = a + b;\nd <= 7;\nd >= 2;\n",
       QacLaModelWriterI::Dump, "operators.ztr"},
      {"a = intVar(0..9);\nb = intVar(0..9);\nc = intVar(0..9);\na + (b + c) != 5;\n", QacLaModelWriterI::Export,
       "export_sum.ztr"},
      {"f = floatVar(0, 10);\nf <= 0.1;\nf >= 0.3333333333333333;\nf != 1e300;\nf <= intmax;\n"
       "v = floatArray[1, 2];\nw = [1.5, 2];\ni = [1, 3, 4, 5, 6, 9];\ne = intArray[];\n",
       QacLaModelWriterI::Dump, "numbers.ztr"},
      {ids.c_str(), QacLaModelWriterI::Dump, "ids_entry.ztr"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.file);
    ztrtest::Loaded l;
    l.readText(c.text);
    ASSERT_TRUE(l.ok) << l.errors();
    EXPECT_EQ(l.write(c.form), expected(c.file));
  }
}

TEST(ModelTextWriter, HeaderLinesAreSeventySevenCharactersWide) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..10);\nf = floatVar(0, 1);\ne = x + f;\ne <= 3;\ne >= 1;\nminimize(e);\n");
  ASSERT_TRUE(l.ok) << l.errors();
  std::string text = l.write();
  std::size_t lines = 0, start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    if (line.rfind("// ---", 0) == 0) {
      EXPECT_EQ(line.size(), 77u) << line;
      ++lines;
    }
    start = end + 1;
  }
  EXPECT_EQ(lines, 9u) << text;
}

// Names are taken as stored unless two nodes would read back as one; then
// every clashing node carries its identifier.
TEST(ModelTextWriter, ClashingNamesCarryTheirIdentifier) {
  ztrtest::Loaded l;
  l.readText(
      "a = intVar(0..3);\nb = intVar(0..3);\nc = intVar(0..3);\nd = intVar(0..3);\ne = intVar(0..3);\n"
      "intVar(0..3) <= a + b;\nc + d + e >= 1;\n");
  ASSERT_TRUE(l.ok) << l.errors();
  auto node = [&](const char* n) { return l.model.findObjectByName(n); };
  QacLaObject* a = node("a");
  QacLaObject* b = node("b");
  QacLaObject* c = node("c");
  QacLaObject* d = node("d");
  QacLaObject* e = node("e");
  l.model.deleteSymbolTable();
  l.model.setName(a, "x");
  l.model.setName(b, "x");
  l.model.setName(c, "div");
  l.model.setName(d, "IntVar_5");
  l.model.setName(e, "at@sign");
  EXPECT_EQ(l.write(QacLaModelWriterI::Export), expected("clashes.ztr"));
}

TEST(ModelTextWriter, UnnamedModelsUseDefaultNames) {
  ztrtest::Loaded l;
  l.readText("intVar(0..3) + floatVar(0, 1.5) >= 1;\n");
  ASSERT_TRUE(l.ok) << l.errors();
  EXPECT_EQ(l.write(QacLaModelWriterI::Export), expected("default_names.ztr"));
}

TEST(ModelTextWriter, SingleNodesAndDebugNames) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..3);\ny = intVar(0..3);\nc: x + 2 * y <= 4;\nz = intVar(1..2);\n");
  ASSERT_TRUE(l.ok) << l.errors();
  QacLaModelWriterI writer(&l.model);
  struct NodeCase {
    const char* name;
    bool debug;
    const char* text;
  };
  const NodeCase cases[] = {
      {"c", false, "c = x + 2 * y <= 4"},
      {"x", false, "x = intVar(0..3)"},
      {"c", true, "\"c@6\" = \"x@0\" + 2 * \"y@1\" <= 4"},
  };
  for (const NodeCase& c : cases) {
    std::ostringstream out;
    if (c.debug) {
      QacLaDebugFormatter(l.model.findObjectByName(c.name)).write(out);
    } else {
      writer.write(out, l.model.findObjectByName(c.name));
    }
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST(ModelTextWriter, TheModelWritesItselfAsADump) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..10);\nx <= 5;\nminimize(x + 1);\n");
  ASSERT_TRUE(l.ok) << l.errors();
  std::ostringstream out;
  l.model.write(out);
  EXPECT_EQ(out.str(), expected("example.ztr"));
}

TEST(ModelTextWriter, ConflictSubmodelsHoldTheMembersAndWhatTheyUse) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..10);\ny = intVar(0..10);\nc1: x >= 8;\nc2: x <= 3;\nc3: y != 2;\nc4: x + y <= 12;\n");
  ASSERT_TRUE(l.ok) << l.errors();
  QacLaModelWriterI writer(&l.model);
  std::ostringstream out;
  writer.writeConflict(out, {l.model.findObjectByName("c1"), l.model.findObjectByName("c2")},
                       {l.model.findObjectByName("c4")}, {});
  EXPECT_EQ(out.str(), expected("conflict.ztr"));
  EXPECT_EQ(writer.getForm(), QacLaModelWriterI::Dump);
}

// A handle keeps the "#line" state from one single-node write to the next,
// as the lines of one explanation need; without it every write starts anew.
TEST(ModelTextWriter, HandleKeepsTheLineStateBetweenWrites) {
  ztrtest::Loaded l;
  l.readText("#line 10 \"m.mod\"\nx = intVar(0..3);\nc1: x <= 2;\n#line 12\nc2: x >= 1;\n");
  ASSERT_TRUE(l.ok) << l.errors();
  QacLaModelWriterI writer(&l.model);
  std::ostringstream locked, unlocked;
  {
    QacLaModelWriter handle(&writer, nullptr);
    handle->writeWithLocation(locked, l.model.findObjectByName("c1"));
    handle->writeWithLocation(locked, l.model.findObjectByName("c2"));
  }
  EXPECT_FALSE(writer.isLocked());
  EXPECT_EQ(locked.str(), "#line 10 \"m.mod\"\nc1 = x <= 2;\n#line 12\nc2 = x >= 1;\n");
  writer.writeWithLocation(unlocked, l.model.findObjectByName("c1"));
  writer.writeWithLocation(unlocked, l.model.findObjectByName("c2"));
  EXPECT_EQ(unlocked.str(), "#line 10 \"m.mod\"\nc1 = x <= 2;\n#line 12 \"m.mod\"\nc2 = x >= 1;\n");
}

// The writer rounds to nearest whatever the caller's mode, and gives the
// mode back.
TEST(ModelTextWriter, RoundingModeIsKept) {
  ztrtest::Loaded l;
  l.readText("f = floatVar(0, 1);\nf <= 0.1;\n");
  ASSERT_TRUE(l.ok);
  std::string nearest = l.write();
  std::fesetround(FE_UPWARD);
  std::string upward = l.write();
  int after = std::fegetround();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(upward, nearest);
  EXPECT_EQ(after, FE_UPWARD);
}

}  // namespace

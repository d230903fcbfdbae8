// Loading script files: finders, suffixes, errors, and the value of a run.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/script/runtime/script_fixture.h"

namespace {
struct TempDir {
  TempDir() {
    char tmpl[] = "/tmp/qijloadXXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    for (auto& f : files) std::remove(f.c_str());
    rmdir(path.c_str());
  }
  std::string write(const std::string& name, const std::string& text) {
    std::string p = path + "/" + name;
    std::ofstream(p) << text;
    files.push_back(p);
    return p;
  }
  std::string path;
  std::vector<std::string> files;
};

class ListFinder : public QijFileFinder {
 public:
  char* findFile(const char* name) override {
    asked++;
    if (std::string(name) != "special") return nullptr;
    char* r = new char[target.size() + 1];
    std::copy(target.c_str(), target.c_str() + target.size() + 1, r);
    return r;
  }
  std::string target;
  int asked = 0;
};
}  // namespace

class Loading : public ScriptTest {
 protected:
  std::string load(const std::string& path) {
    QijHValuePtr r;
    if (vm->loadScript(path.c_str(), r, 0) != QIJ_STAT_OK) return "error: " + pendingText();
    QijHStringPtr s;
    r->toStringNoError(s);
    return s->getStringU();
  }
  TempDir dir;
};

TEST_F(Loading, FindFileTriesTheSuffixesInOrder) {
  std::string base = dir.path + "/prog";
  EXPECT_EQ(vm->findFile(base.c_str()), nullptr);
  dir.write("prog.vjs", "3");
  dir.write("prog.vs", "2");
  char* f = vm->findFile(base.c_str());
  EXPECT_EQ(std::string(f), base + ".vs");
  delete[] f;
  dir.write("prog.js", "1");
  f = vm->findFile(base.c_str());
  EXPECT_EQ(std::string(f), base + ".js");
  delete[] f;
  dir.write("prog", "0");
  f = vm->findFile(base.c_str());
  EXPECT_EQ(std::string(f), base);
  delete[] f;
}

TEST_F(Loading, HostFindersAreAskedAfterTheDefaultOne) {
  ListFinder finder;
  finder.target = dir.write("lib.js", "20 + 1");
  vm->addFileFinder(&finder);
  EXPECT_EQ(run("loadFile('special')"), "21");
  EXPECT_EQ(finder.asked, 1);
  dir.write("local.js", "1");
  EXPECT_EQ(run(("loadFile('" + dir.path + "/local')").c_str()), "1");
  EXPECT_EQ(finder.asked, 1);
  vm->removeFileFinder(&finder);
  EXPECT_EQ(run("loadFile('special')"), "error: cannot find file special");
}

TEST_F(Loading, LoadScriptResultsAndErrors) {
  EXPECT_EQ(load(dir.path + "/missing file.js"), "error: cannot open file " + dir.path + "/missing file.js");
  std::string bad = dir.write("bad.js", "writeln(1);\nwriteln(2);\nvar = 3;\n");
  std::string r = load(bad);
  EXPECT_EQ(r.rfind("error: syntax error: \"" + bad + "\", line 3", 0), 0u) << r;
  EXPECT_EQ(ide.out, "");  // nothing of a text with a syntax error runs
  std::string good = dir.write("good.js", "var x = 40;\nfunction add(a) { return x + a; }\nadd(2)");
  EXPECT_EQ(load(good), "42");
  std::string empty = dir.write("empty.js", "");
  EXPECT_EQ(load(empty), "undefined");
  std::string failing = dir.write("failing.js", "var a = 1;\n\nnope();\n");
  ide.errors.clear();
  EXPECT_EQ(load(failing), "error: unknown function 'nope'");
  EXPECT_EQ(ide.errors, "\"" + failing + "\", line 3: unknown function 'nope'\n");
}

TEST_F(Loading, FunctionsOnlyFlagRefusesOtherStatements) {
  QijHValuePtr r;
  EXPECT_EQ(vm->runString("function f() { return 1; }", r, 1), QIJ_STAT_OK);
  EXPECT_EQ(vm->runString("var y = 2;", r, 1), QIJ_STAT_ERROR);
  EXPECT_NE(pendingText().find("only function definitions are allowed"), std::string::npos);
}

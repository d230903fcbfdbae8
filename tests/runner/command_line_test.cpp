#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runner/command_line.h"

namespace {

const char* const usageText =
    "\n"
    "Usage: \n"
    "kalrun [options] model-file [data-file ...]\n"
    "  options \n"
    "    -h                  this help message\n"
    "    -version            print version information\n"
    "    -v                  verbose\n"
    "    -w                  show warnings\n"
    "    -e [export-file]    export model, default is 'kalgen.lp'\n"
    "    -d [dump-file]      dump model, default is 'kalrun.ztr' (ZTR only)\n"
    "    -XdumpConsistent    dump/export models with consistent symbol mapping\n"
    "\n";

struct Parsed {
  std::string out, err;
  bool ok;
  std::string model, exportFile, dumpFile, compiled;
  std::vector<std::string> extra, definitions;
  bool version, dumpConsistent;
};

std::string text(const char* s) { return s ? s : "<null>"; }

Parsed parse(std::vector<const char*> args) {
  args.insert(args.begin(), "/usr/local/bin/kalrun");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  QorKalCommandLine cl(static_cast<int>(args.size()), args.data());
  Parsed p;
  p.out = testing::internal::GetCapturedStdout();
  p.err = testing::internal::GetCapturedStderr();
  p.ok = cl.ok != 0;
  p.model = text(cl.modelPath);
  p.exportFile = text(cl.exportFile);
  p.dumpFile = text(cl.dumpFile);
  p.compiled = text(cl.compiledModelFile);
  for (int i = 0; i < cl.extraArgCount; ++i) p.extra.emplace_back(cl.extraArgs[i]);
  p.definitions = cl.definitions;
  p.version = cl.showVersion != 0;
  p.dumpConsistent = cl.dumpConsistent != 0;
  EXPECT_EQ(cl.programName, "kalrun");
  return p;
}

}  // namespace

TEST(CommandLine, OptionsAndFileNameRules) {
  using V = std::vector<std::string>;
  struct Case {
    std::vector<const char*> args;
    bool ok;
    bool usage;
    const char* model;
    const char* exportFile;
    const char* dumpFile;
    const char* compiled;
    V extra;
    V definitions;
  } cases[] = {
      {{}, true, true, "<null>", "<null>", "<null>", "<null>", {}, {}},
      {{"-h"}, true, true, "<null>", "<null>", "<null>", "<null>", {}, {}},
      {{"-e", "m.mod"}, true, false, "m.mod", "kalgen.lp", "<null>", "<null>", {}, {}},
      {{"-e", "out.lp", "m.mod", "d.dat"}, true, false, "m.mod", "out.lp", "<null>", "<null>", {"d.dat"}, {}},
      {{"-e", "-d", "m.mod"}, true, false, "m.mod", "kalgen.lp", "kalrun.ztr", "<null>", {}, {}},
      {{"-e", "", "m.mod"}, true, false, "", "kalgen.lp", "<null>", "<null>", {"m.mod"}, {}},
      {{"-d", "m.mod"}, true, false, "m.mod", "<null>", "kalrun.ztr", "<null>", {}, {}},
      {{"-d", "x.ztr", "m.mod"}, true, false, "m.mod", "<null>", "x.ztr", "<null>", {}, {}},
      {{"-e"}, true, false, "<null>", "kalgen.lp", "<null>", "<null>", {}, {}},
      {{"-o", "m.mod"}, true, false, "<null>", "<null>", "<null>", "m.mod", {}, {}},
      {{"-o", "c.kc", "m.mod"}, true, false, "m.mod", "<null>", "<null>", "c.kc", {}, {}},
      {{"-o"}, false, true, "<null>", "<null>", "<null>", "<null>", {}, {}},
      {{"-o", "-h"}, false, true, "<null>", "<null>", "<null>", "<null>", {}, {}},
      {{"-Dn=3", "m.mod"}, true, false, "m.mod", "<null>", "<null>", "<null>", {}, {"n=3"}},
      {{"-D", "n=3", "m.mod"}, true, false, "m.mod", "<null>", "<null>", "<null>", {}, {"n=3"}},
      {{"-D", "n", "m.mod"}, false, true, "m.mod", "<null>", "<null>", "<null>", {}, {}},
      {{"-Dfoo", "n=3", "m.mod"}, true, false, "m.mod", "<null>", "<null>", "<null>", {}, {"n=3"}},
      {{"-D"}, false, true, "<null>", "<null>", "<null>", "<null>", {}, {}},
      {{"-D", "-h"}, false, true, "<null>", "<null>", "<null>", "<null>", {}, {}},
      {{"-D", "n", "-h", "m.mod"}, true, true, "<null>", "<null>", "<null>", "<null>", {}, {}},
      {{"-Da=1", "-D", "b=x=y", "m.mod", "d1", "d2"}, true, false, "m.mod", "<null>", "<null>", "<null>",
       {"d1", "d2"}, {"a=1", "b=x=y"}},
      {{"m.mod", "-e", "x.lp"}, true, false, "m.mod", "<null>", "<null>", "<null>", {"-e", "x.lp"}, {}},
      {{"m.mod", "-h"}, true, false, "m.mod", "<null>", "<null>", "<null>", {"-h"}, {}},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const char* a : c.args) label += std::string(a) + " ";
    Parsed p = parse(c.args);
    EXPECT_EQ(p.ok, c.ok) << label;
    EXPECT_EQ(p.out.find(usageText) != std::string::npos, c.usage) << label;
    EXPECT_EQ(p.model, c.model) << label;
    EXPECT_EQ(p.exportFile, c.exportFile) << label;
    EXPECT_EQ(p.dumpFile, c.dumpFile) << label;
    EXPECT_EQ(p.compiled, c.compiled) << label;
    EXPECT_EQ(p.extra, c.extra) << label;
    EXPECT_EQ(p.definitions, c.definitions) << label;
    EXPECT_EQ(p.err, "") << label;
  }
}

TEST(CommandLine, UnknownOptionsGoToStandardErrorAndStop) {
  for (const char* option : {"-v", "-w", "-", "-x", "-H", "--help", "-version2", "-XDUMPCONSISTENT"}) {
    Parsed p = parse({option, "-h", "m.mod"});
    EXPECT_FALSE(p.ok) << option;
    EXPECT_EQ(p.err, std::string("Unknown option: ") + option + "\n");
    EXPECT_EQ(p.out, usageText);
    EXPECT_EQ(p.model, "<null>");
  }
}

TEST(CommandLine, FlagsAndUsageBytes) {
  Parsed p = parse({"-version", "-XdumpConsistent", "m.mod"});
  EXPECT_TRUE(p.version);
  EXPECT_TRUE(p.dumpConsistent);
  EXPECT_EQ(p.out, "");
  EXPECT_EQ(parse({"-h"}).out, usageText);
  EXPECT_EQ(parse({}).out, usageText);
}

TEST(CommandLine, DefaultsOfSettingsWithoutOptions) {
  const char* args[] = {"kalrun", "m.mod"};
  QorKalCommandLine cl(2, args);
  EXPECT_EQ(cl.withDataChecks, 1);
  EXPECT_EQ(cl.workers, -1);
  EXPECT_EQ(cl.slicingCache, 1);
  EXPECT_EQ(cl.withJavaScript, 1);
  EXPECT_EQ(cl.displayPrecision, -1);
  EXPECT_EQ(cl.maxErrors, -1);
  EXPECT_EQ(cl.debugLevel, -1);
  EXPECT_EQ(cl.presolve, 1);
  EXPECT_EQ(cl.benchSubject, nullptr);
  EXPECT_EQ(cl.repeatCount, 0);
  EXPECT_EQ(basename(std::string("a/b\\c")), "c");
  EXPECT_EQ(basename(std::string("plain")), "plain");
}

TEST(CommandLine, GarbledArgumentsNeverCrash) {
  std::srand(11);
  const char* tokens[] = {"-e", "-d", "-o", "-D", "-Dx", "-Dx=1", "=", "", "-", "-h", "-version",
                          "m.mod", "x=y", "-XdumpConsistent", "--", "-v"};
  int accepted = 0, refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<const char*> args;
    std::string label;
    int n = std::rand() % 7;
    for (int i = 0; i < n; ++i) {
      args.push_back(tokens[std::rand() % (sizeof tokens / sizeof *tokens)]);
      label += std::string("'") + args.back() + "' ";
    }
    Parsed p = parse(args);
    // A refusal shows the usage; the only text on standard error names an unknown option.
    if (p.ok) {
      ++accepted;
    } else {
      ++refused;
      EXPECT_NE(p.out.find(usageText), std::string::npos) << label;
    }
    if (!p.err.empty()) EXPECT_EQ(p.err.rfind("Unknown option: ", 0), 0u) << label << p.err;
  }
  EXPECT_GT(accepted, 30);
  EXPECT_GT(refused, 30);
}

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "language/util/utils_mt.h"
#include "modelling/env/env.h"

namespace fs = std::filesystem;

namespace {

// A small tree written by the test:
//   models/main.mod, models/same.inc
//   lib/inc.mod, lib/same.inc
class ResolverTest : public testing::Test {
protected:
  QorEnv env;
  std::ostringstream out;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  std::string root;

  QorEnvI* e() { return env.getImpl(); }

  static void write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
  }

  void SetUp() override {
    // One folder per process and case: ctest runs the cases side by side.
    root = std::string(KAL_BINARY_DIR) + "/run_resolver_fixture_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    write(root + "/models/main.mod", "int n = 1;\n");
    write(root + "/models/same.inc", "beside\n");
    write(root + "/lib/inc.mod", "included\n");
    write(root + "/lib/same.inc", "in lib\n");
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), out);
    settings = new (e()) QorKalSettingsI(e(), *handler);
    settings->incrementRefCount();
  }
  void TearDown() override {
    settings->decrementRefCount();
    delete handler;
    env.end();
    fs::remove_all(root);
  }
  std::string base() { return root + "/models/main.mod"; }
  QorKalResourceResolverI* resolver() { return settings->getResourceResolver(); }
  std::vector<std::string> directories(const char* path, const char* from) {
    settings->setResolverPath(path);
    std::vector<const char*> dirs;
    resolver()->getSubstitutedResolverPaths(from, dirs);
    return std::vector<std::string>(dirs.begin(), dirs.end());
  }
  static std::string content(std::istream& in) {
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace

TEST_F(ResolverTest, PathElementsArePlacedAgainstTheRequestingFile) {
  std::string dir = root + "/models/";
  struct Case {
    const char* path;
    std::vector<std::string> expected;
  } cases[] = {
      {"../lib;", {dir + "../lib"}},
      {";../lib", {dir, dir + "../lib"}},
      {"/abs/one;rel;;x", {"/abs/one", dir + "rel", dir, dir + "x"}},
      {" spaced ", {dir + " spaced "}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(directories(c.path, base().c_str()), c.expected) << c.path;
  // Without a requesting file the elements stay as they are.
  EXPECT_EQ(directories("a;b/c", nullptr), (std::vector<std::string>{"a", "b/c"}));
}

TEST_F(ResolverTest, RootVariablesAreSubstitutedOncePerElement) {
  std::unique_ptr<QorKalUtilsMT> utils(QorKalUtilsMT::newInstance(*handler));
  std::vector<std::string> got = directories("pre$KALROOT/post$KALROOT;$WEMROOT/lib", base().c_str());
  ASSERT_EQ(got.size(), 2u);
  if (utils->QorKalHasValidKALRoot())
    EXPECT_EQ(got[0], "pre" + utils->QorKalGetKALRootDir() + "/post$KALROOT");
  else
    EXPECT_EQ(got[0], root + "/models/pre$KALROOT/post$KALROOT");
  if (utils->QorKalIsWEMEnabled())
    EXPECT_EQ(got[1], utils->QorKalGetWEMRootDir() + "/lib");
  else
    EXPECT_EQ(got[1], root + "/models/$WEMROOT/lib");
}

TEST_F(ResolverTest, SearchBesideTheFileThenAlongThePath) {
  settings->setResolverPath("../nothing;../lib");
  QorKalResourceResolverI* r = resolver();
  // Beside the requesting file wins over the path.
  EXPECT_EQ(std::string(r->resolvePath(base().c_str(), "same.inc")), root + "/models/same.inc");
  // Found along the path, as an environment symbol.
  const char* inc = r->resolvePath(base().c_str(), "inc.mod");
  EXPECT_EQ(std::string(inc), root + "/models/../lib/inc.mod");
  EXPECT_EQ(inc, e()->intern(inc));
  // An existing absolute name comes back as it is, backslashes turned into '/'.
  std::string backslashed = root + "\\lib\\inc.mod";
  EXPECT_EQ(std::string(r->resolvePath(base().c_str(), backslashed.c_str())), root + "/lib/inc.mod");
  // Found nowhere: the caller's own pointer.
  const char* missing = "missing.mod";
  EXPECT_EQ(r->resolvePath(base().c_str(), missing), missing);
  // The stream reads the file that the path names.
  std::unique_ptr<std::istream> in(r->resolveStream(base().c_str(), "inc.mod"));
  ASSERT_TRUE(in);
  EXPECT_EQ(content(*in), "included\n");
}

TEST_F(ResolverTest, UnlinkedResolverSearchesOnlyBesideTheFile) {
  QorKalResourceResolverBaseI lone(e());
  EXPECT_EQ(lone.getKalSettings(), nullptr);
  std::vector<const char*> dirs;
  lone.getSubstitutedResolverPaths(base().c_str(), dirs);
  EXPECT_TRUE(dirs.empty());
  EXPECT_STREQ(lone.resolvePath(base().c_str(), "inc.mod"), "inc.mod");
  EXPECT_EQ(std::string(lone.resolvePath(base().c_str(), "same.inc")), root + "/models/same.inc");
}

TEST_F(ResolverTest, MissingFileIsReportedWithItsName) {
  settings->setResolverPath("../lib");
  struct Case {
    const char* base;
    const char* name;
  } cases[] = {{"", "nowhere.dat"}, {nullptr, "nowhere.dat"}, {"x/y.mod", "sub/gone.mod"}};
  for (const Case& c : cases) {
    try {
      delete resolver()->resolveStream(c.base, c.name);
      FAIL() << c.name << " was opened";
    } catch (const QorKalExceptionImpl& x) {
      EXPECT_EQ(std::string(x.getKalMessage().getLocalized()), "File \"" + std::string(c.name) + "\" not found.")
          << "unresolved names come back unchanged";
      QorKalLocation where = x.getLocation();
      ASSERT_NE(where.getImpl(), nullptr);
      EXPECT_STREQ(where.getImpl()->getFile(), c.name);
      EXPECT_EQ(where.getImpl()->getFirstLine(), -1);
      EXPECT_EQ(where.getImpl()->getFirstColumn(), 1);
    }
  }
  // A directory exists but is no file to read.
  EXPECT_THROW(delete resolver()->resolveStream(base().c_str(), "../lib"), QorKalExceptionImpl);
}

TEST_F(ResolverTest, ModelSourceReadsTheResolvedFile) {
  settings->setResolverPath("../lib");
  std::unique_ptr<QorKalModelSourceI> source(resolver()->resolveModelSource(base().c_str(), "inc.mod"));
  ASSERT_TRUE(source);
  EXPECT_EQ(std::string(source->getName()), root + "/models/../lib/inc.mod");
  std::istream* in = source->getStream();
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(content(*in), "included\n");
  EXPECT_THROW(resolver()->resolveModelSource(base().c_str(), "none.mod"), QorKalExceptionImpl);
}

namespace {

// A replacement resolver that never finds a stream.
class NullResolver : public QorKalResourceResolverBaseI {
public:
  using QorKalResourceResolverBaseI::QorKalResourceResolverBaseI;
  std::istream* doResolveStream(const char*, const char*) override { return nullptr; }
};

}  // namespace

TEST_F(ResolverTest, NullStreamOfAReplacementResolverNamesTheRequest) {
  NullResolver mine(e());
  settings->setResourceResolver(mine);
  try {
    resolver()->resolveModelSource(base().c_str(), "inc.mod");
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& x) {
    EXPECT_STREQ(x.getKalMessage().getLocalized(), "File \"inc.mod\" not found.");
  }
}

TEST_F(ResolverTest, GarbledResolverPathsNeverCrash) {
  const char* pieces[] = {";", ";;", "$KALROOT", "$WEMROOT", "$KAL", "..", "/", "\\", "a", " ", "$", "\xff"};
  unsigned seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string path;
    for (int i = 0, n = static_cast<int>(seed % 9); i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      path += pieces[(seed >> 16) % (sizeof(pieces) / sizeof(pieces[0]))];
    }
    seed = seed * 1103515245u + 12345u;
    // One directory per ';'-ended element; a final ';' adds none.
    size_t expected = 0;
    for (size_t at = 0; at < path.size();) {
      size_t end = path.find(';', at);
      ++expected;
      if (end == std::string::npos) break;
      at = end + 1;
    }
    std::vector<std::string> got = directories(path.c_str(), (round % 2) ? base().c_str() : nullptr);
    EXPECT_EQ(got.size(), expected) << path;
    const char* found = resolver()->resolvePath(base().c_str(), "nothing-here.mod");
    EXPECT_STREQ(found, "nothing-here.mod") << path;
  }
}

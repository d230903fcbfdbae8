#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "language/messages/message_handler.h"
#include "language/util/kalwem_utils.h"
#include "language/util/logger.h"
#include "language/util/path.h"
#include "language/util/system_utils.h"

namespace {

std::vector<std::string> split(const char* text) {
  int count = -1;
  char** argv = SystemUtils::QorKalCommandLineToArgv(text, &count);
  std::vector<std::string> result;
  for (int i = 0; i < count; ++i) result.emplace_back(argv[i]);
  EXPECT_EQ(argv[count], nullptr);
  std::free(argv);
  return result;
}

std::string makeTempDir() {
  char dir[] = "/tmp/kalutilXXXXXX";
  return mkdtemp(dir);
}

}  // namespace

TEST(SystemUtils, CommandLineSplitting) {
  using V = std::vector<std::string>;
  EXPECT_EQ(split(""), V{});
  EXPECT_EQ(split("  one  \"two three\" 'four\"five' \"\""), (V{"one", "two three", "four\"five", ""}));
  EXPECT_EQ(split("a\"b c\"d"), V{"ab cd"});
  EXPECT_EQ(split("x\\y\t\r\nz"), (V{"x\\y", "z"}));
  EXPECT_EQ(split("\"unclosed rest"), V{"unclosed rest"});
  EXPECT_EQ(split("'' '' '' ''"), (V{"", "", "", ""}));
}

TEST(SystemUtils, CommandLineSplittingNeverOverrunsOnGarbage) {
  std::srand(7);
  const char alphabet[] = " \t\"'ab\\";
  int plain = 0;
  for (int round = 0; round < 500; ++round) {
    std::string text;
    int n = std::rand() % 40;
    for (int i = 0; i < n; ++i) text += alphabet[std::rand() % (sizeof alphabet - 1)];
    const std::vector<std::string> words = split(text.c_str());
    // The words never hold more than the text gave.
    size_t total = 0;
    for (const std::string& w : words) total += w.size();
    EXPECT_LE(total, text.size()) << text;
    if (text.find_first_of("\"'") != std::string::npos) continue;
    // Without quotes, words are what the blanks separate.
    ++plain;
    std::istringstream in(text);
    std::vector<std::string> expected;
    for (std::string w; in >> w;) expected.push_back(w);
    EXPECT_EQ(words, expected) << '"' << text << '"';
  }
  EXPECT_GT(plain, 20);
}

TEST(SystemUtils, DirnameAndFiles) {
  EXPECT_EQ(SystemUtils::GetDirname("/opt/k/bin/kalrun"), "/opt/k/bin");
  EXPECT_EQ(SystemUtils::GetDirname("kalrun"), "kalrun");
  EXPECT_EQ(SystemUtils::GetDirname("a\\b\\c"), "a\\b");
  EXPECT_EQ(SystemUtils::GetDirname("/kalrun"), "");
  EXPECT_TRUE(SystemUtils::FileExists("/"));
  EXPECT_FALSE(SystemUtils::FileExists("/no/such"));
  std::string module = SystemUtils::GetCurrentModuleFilePath();
  EXPECT_NE(module, "cant_find_module_path");
  EXPECT_TRUE(SystemUtils::FileExists(module));
  EXPECT_EQ(SystemUtils::GetCurrentModuleDirPath(), SystemUtils::GetDirname(module));
}

TEST(SystemUtils, LibraryPathEdits) {
  const char* saved = std::getenv("LD_LIBRARY_PATH");
  std::string keep = saved ? saved : "";
  unsetenv("LD_LIBRARY_PATH");
  SystemUtils::AddToSharedLibLoadingPath("/x", false);
  EXPECT_STREQ(std::getenv("LD_LIBRARY_PATH"), "/x:");
  SystemUtils::AddToSharedLibLoadingPath("/x", false);
  EXPECT_STREQ(std::getenv("LD_LIBRARY_PATH"), "/x:");
  SystemUtils::AddToSharedLibLoadingPath("/y", false);
  EXPECT_STREQ(std::getenv("LD_LIBRARY_PATH"), "/y:/x:");
  SystemUtils::AddToSharedLibLoadingPath("/z", true);
  EXPECT_STREQ(std::getenv("LD_LIBRARY_PATH"), "/z:");
  if (saved) setenv("LD_LIBRARY_PATH", keep.c_str(), 1);
  else unsetenv("LD_LIBRARY_PATH");
}

TEST(Logger, NestedScopesIndentByTwo) {
  QorKalLogger::_enabled = true;
  testing::internal::CaptureStderr();
  {
    TraceMethod a("One");
    {
      TraceMethod b("Two", true);
      {
        TraceMethod c("Three", "/p");
        QorKalLogger::log("inner", nullptr, "x");
      }
    }
  }
  QorKalLogger::log(nullptr, "only second");
  std::string text = testing::internal::GetCapturedStderr();
  QorKalLogger::_enabled = false;
  EXPECT_EQ(text,
            "Entering One\n--Entering Two with true\n----Entering Three with /p\n------innerx\n"
            "----Exiting method\n--Exiting method\nExiting method\nonly second\n");
  testing::internal::CaptureStderr();
  { TraceMethod quiet("Off"); }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(QorKalLogger::_currentIndent, "");
}

TEST(InstallRoots, OverridesAreCheckedOnceAndReported) {
  std::string root = makeTempDir();
  setenv("KALROOT_OVERRIDE", root.c_str(), 1);
  setenv("WEMROOT_OVERRIDE", (root + "/nowem").c_str(), 1);
  // Searches run once per process: start this one afresh.
  KALWEMUtils::_kalRootDirInitDone = KALWEMUtils::_wemRootDirInitDone = false;
  KALWEMUtils::_kalRootDir.clear();
  KALWEMUtils::_wemRootDir.clear();
  QorKalDefaultMessageHandler handler;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(KALWEMUtils::QorKalIsWEMEnabled(handler));
  EXPECT_THROW(KALWEMUtils::QorKalGetWEMRootDir(handler), std::runtime_error);
  std::string text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(text,
            "WARNING: WEMROOT_OVERRIDE environment variable is defined (" + root +
                "/nowem), but does not point to a valid WEM installation -> ignored.\n"
                "FATAL: Can't find the WEM root directory, check WEM is installed\n");
  // The invalid language root is reported once; the result is cached.
  testing::internal::CaptureStderr();
  bool first = KALWEMUtils::QorKalHasValidKALRoot(handler);
  bool second = KALWEMUtils::QorKalHasValidKALRoot(handler);
  text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, second);
  EXPECT_EQ(text, "WARNING: KALROOT_OVERRIDE environment variable is defined (" + root +
                      "), but does not point to a valid KAL installation -> ignored.\n");
  unsetenv("KALROOT_OVERRIDE");
  unsetenv("WEMROOT_OVERRIDE");
}

TEST(InstallRoots, LayoutTests) {
  std::string root = makeTempDir();
  ASSERT_EQ(system(("mkdir -p " + root + "/lib && touch " + root + "/lib/kalall.jar " + root + "/lib/wemeall.jar").c_str()), 0);
  unsetenv("WEMS_VORAXSERVER");
  EXPECT_TRUE(KALWEMUtils::IsValidKalRootDir(root));
  EXPECT_TRUE(KALWEMUtils::IsValidWemRootDir(root));
  setenv("WEMS_VORAXSERVER", "1", 1);
  EXPECT_FALSE(KALWEMUtils::IsValidKalRootDir(root));
  unsetenv("WEMS_VORAXSERVER");
  EXPECT_FALSE(KALWEMUtils::IsValidWemRootDir(root + "/lib"));
}

TEST(KalPath, NormalisationJoinAndExtensions) {
  struct Case {
    const char* path;
    char separator;
    const char* normalized;
  } cases[] = {
      {"a\\b/c", '/', "a/b/c"}, {"a\\b\\c\\", '\\', "a\\b\\c"}, {"dir/", '/', "dir"},
      {"/", '/', "/"}, {"", '/', ""}, {"x//y", '/', "x//y"},
  };
  for (const Case& c : cases) {
    QorKalPath p(c.path);
    EXPECT_EQ(p.getPreferredSeparator(), c.separator) << c.path;
    EXPECT_EQ(p.getNormalizedPath(), c.normalized) << c.path;
  }
  EXPECT_EQ((QorKalPath("dir/") + "x").getPath(), "dir/x");
  EXPECT_TRUE(QorKalPath("model.mod").hasExtension(".mod"));
  EXPECT_FALSE(QorKalPath("model.dat").hasExtension(".mod"));
  EXPECT_FALSE(QorKalPath("m").hasExtension("longer.mod"));
  EXPECT_FALSE(QorKalPath("m").hasExtension(static_cast<const char*>(nullptr)));
  std::ostringstream shown;
  shown << QorKalPath("a\\b/");
  EXPECT_EQ(shown.str(), "[a\\b/]");
  EXPECT_EQ(QorKalPath(static_cast<const char*>(nullptr)).getPath(), "");
}

TEST(KalPath, DirectoryListing) {
  std::string root = makeTempDir();
  QorKalPath dir(root);
  EXPECT_TRUE(dir.isDirectory());
  {
    QorKalPath::SubDirectoryIterator it(dir);
    EXPECT_FALSE(it.ok());
  }
  std::ofstream(root + "/f1").put('x');
  ASSERT_EQ(system(("mkdir " + root + "/d1").c_str()), 0);
  std::set<std::string> names;
  for (QorKalPath::SubDirectoryIterator it(dir); it.ok(); ++it) names.insert(*it);
  EXPECT_EQ(names, (std::set<std::string>{"f1", "d1"}));
  QorKalPath file(root + "/f1");
  EXPECT_TRUE(file.exists());
  EXPECT_FALSE(file.isDirectory());
  QorKalPath::SubDirectoryIterator none(file);
  EXPECT_FALSE(none.ok());
}

TEST(Json, QuotingAndFields) {
  EXPECT_EQ(QorKalStringUtils::QuoteForJSON("\"\"\"\""), "\\\"\\\"\\\"\\\"");
  EXPECT_EQ(QorKalStringUtils::QuoteForJSON("a\\b'c", '\''), "a\\\\b\\'c");
  EXPECT_EQ(QorKalStringUtils::QuoteForJSON("x\ny\tz\x01"), "x\\ny\\tz\\u0001");
  EXPECT_EQ(QorKalStringUtils::QuoteForJSON("caf\xc3\xa9"), "caf\xc3\xa9");
  std::ostringstream out;
  QorKalJSONUtils::PrintBeginAggregate(out);
  QorKalJSONUtils::PrintField(out, "n", static_cast<int64_t>(-5), true);
  QorKalJSONUtils::PrintField(out, "key", "a\"b", false);
  QorKalJSONUtils::PrintQuotedName(out << ',', nullptr);
  QorKalJSONUtils::PrintEndAggregate(out);
  EXPECT_EQ(out.str(), "{\"n\":-5,\"key\":\"a\\\"b\",\"\"}");
}

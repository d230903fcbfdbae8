#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/util/kal_utils.h"
#include "language/util/mutexes.h"
#include "language/util/scoped_imbue.h"
#include "modelling/env/env.h"

TEST(KalPaths, BaseName) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/b/model.mod", "model"}, {"C:\\models\\m.final.mod", "m.final"}, {"dir.d/file", "file"},
      {"dir/.profile", ".profile"}, {"file.", "file"}, {"", ""}, {"dir/", ""}, {"x\\", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QorKalBaseName(c.first), c.second) << c.first;
}

TEST(KalPaths, NormalizeAbsoluteRelative) {
  EXPECT_EQ(QorKalNormalizePath("a\\b\\..\\c"), "a/b/../c");
  for (const char* p : {"/x", "\\x", "C:\\x", "C:/x"}) EXPECT_TRUE(QorKalIsAbsolutePath(p)) << p;
  for (const char* p : {"x", "./x", "../x", "ab:/x", ""}) EXPECT_FALSE(QorKalIsAbsolutePath(p)) << p;
  for (const char* p : {"../x", "a\\..\\b"}) EXPECT_TRUE(QorKalIsRelativePath(p)) << p;
  for (const char* p : {"./x", "a/b", "..x"}) EXPECT_FALSE(QorKalIsRelativePath(p)) << p;
  EXPECT_FALSE(QorKalIsAbsolutePath(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(QorKalIsRelativePath(static_cast<const char*>(nullptr)));
}

TEST(KalPaths, BuildSourceName) {
  EXPECT_EQ(QorKalBuildSourceName("inc.mod", "/m/main.mod"), "/m/inc.mod");
  EXPECT_EQ(QorKalBuildSourceName("inc.mod", "main.mod"), "inc.mod");
  EXPECT_EQ(QorKalBuildSourceName("/abs/inc.mod", "/m/main.mod"), "/abs/inc.mod");
  QorEnv env;
  const char* built = QorKalBuildSourceName(env.getImpl(), "sub\\inc.mod", "C:\\m\\main.mod");
  EXPECT_STREQ(built, "C:/m/sub/inc.mod");
  EXPECT_EQ(built, env.getImpl()->intern("C:/m/sub/inc.mod"));
  EXPECT_STREQ(QorKalBuildSourceName(env.getImpl(), nullptr, nullptr), "");
  EXPECT_STREQ(QorKalBaseName(env.getImpl(), "a/b.c"), "b");
  env.end();
}

TEST(KalPaths, FileExists) {
  EXPECT_TRUE(QorKalFileExists("/"));
  EXPECT_TRUE(QorKalFileExists(KAL_SOURCE_DIR "/CMakeLists.txt"));
  EXPECT_FALSE(QorKalFileExists("/no/such/file/here"));
  EXPECT_FALSE(QorKalFileExists(nullptr));
}

TEST(KalServerMode, FlagsAndCloudPathCheck) {
  EXPECT_STREQ(QorKalGetVersion(), "22.1.2.0");
  EXPECT_TRUE(QorKalCheckPathForCloud("/data.dat"));
  QorKalSetRunOnServer();
  for (const char* ok : {"data.dat", "sub/data.dat"}) EXPECT_TRUE(QorKalCheckPathForCloud(ok)) << ok;
  for (const char* bad : {"/data.dat", "../data.dat"}) EXPECT_FALSE(QorKalCheckPathForCloud(bad)) << bad;
  QorKalSetRunOnServerFromNuv(0);
  EXPECT_EQ(QorKalIsRunOnServer(), 0);
  QorKalSetRunOnServerFromNuv();
  EXPECT_EQ(QorKalIsRunOnServer(), 1);
  EXPECT_EQ(QorKalIsRunOnServerFromNuv(), 0);
  QorKalSetRunOnServerFromNuv(1);
  EXPECT_EQ(QorKalIsRunOnServerFromNuv(), 1);
  QorKalSetRunOnServer(0);
  QorKalSetRunOnServerFromNuv(0);
  QorKalSetCoresOnServer(4);
  EXPECT_EQ(QorKalGetCoresOnServer(), 4);
  QorKalSetCoresOnServer(0);
}

TEST(KalLocale, ScopedImbueGivesClassicNumbersAndRestores) {
  struct Grouping : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  std::ostringstream out;
  out.imbue(std::locale(std::locale::classic(), new Grouping));
  {
    QorKalScopedImbue scope(out, "C");
    out << 1234567.5 << ' ' << 1000000;
  }
  out << ' ' << 1000;
  EXPECT_EQ(out.str(), "1.23457e+06 1000000 1.000");
}

TEST(KalLocale, ScopedImbueRepairsABrokenStream) {
  std::ostringstream out;
  {
    QorKalScopedImbue scope(out, "C");
    out.setstate(std::ios::failbit);
  }
  EXPECT_TRUE(out.good());
  EXPECT_EQ(out.str(), "\n*** WARNING: some characters might be lost\n");
}

TEST(KalLocale, GlobalLocaleBackWithoutEarlierSwitch) {
  testing::internal::CaptureStdout();
  std::string name = std::locale().name();
  QorSetGlobalLocale(nullptr, nullptr, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** LOCALE back to " + name + " was " + name + "\n");
  EXPECT_THROW(QorSetGlobalLocale("no_SUCH.locale", nullptr, false), std::runtime_error);
  EXPECT_EQ(std::locale().name(), name);
}

TEST(KalMutexes, GlobalMutexIsOneAndRecursiveScopesNest) {
  QorFastMutex* m = QorKalMutexes::GetGlobal();
  EXPECT_EQ(QorKalMutexes::GetGlobal(), m);
  {
    qorutil::RecursiveMutexScope outer(m);
    EXPECT_TRUE(m->isLocked());
    {
      qorutil::RecursiveMutexScope inner(m);
      EXPECT_TRUE(m->isLocked());
    }
    EXPECT_TRUE(m->isLocked());
  }
  EXPECT_FALSE(m->isLocked());
  qorutil::RecursiveMutexScope none(nullptr);
}

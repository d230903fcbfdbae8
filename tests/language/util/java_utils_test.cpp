#include "language/util/java_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "language/messages/message_handler.h"
#include "language/util/kalwem_utils.h"
#include "language/util/logger.h"

namespace fs = std::filesystem;

namespace {

const char* kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

struct Recorded {
  std::string level, key, arg1, arg2;
};

class RecordingHandler : public QorKalMessageHandler {
 public:
  void info(const char* k, const char* a, const char* b) override { add("info", k, a, b); }
  void warning(const char* k, const char* a, const char* b) override { add("warning", k, a, b); }
  void error(const char* k, const char* a, const char* b) override { add("error", k, a, b); }
  void fatal(const char* k, const char* a, const char* b) override { add("fatal", k, a, b); }
  std::vector<Recorded> seen;

 private:
  void add(const char* level, const char* k, const char* a, const char* b) {
    seen.push_back({level, k ? k : "", a ? a : "", b ? b : ""});
  }
};

// Sets or clears an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (_old) setenv(_name, _old->c_str(), 1);
    else unsetenv(_name);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

fs::path Scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("kal_jvm_" + std::to_string(getpid())) / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "";
}

// An empty but well-formed jar (end-of-central-directory record only).
void EmptyJar(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  const char eocd[22] = {'P', 'K', 5, 6};
  out.write(eocd, sizeof eocd);
}

fs::path KalRoot() {
  static fs::path root = [] {
    fs::path r = Scratch("kalroot");
    EmptyJar(r / "lib" / "kalall.jar");
    return r;
  }();
  return root;
}

void ForgetRoots() {
  KALWEMUtils::_kalRootDirInitDone = false;
  KALWEMUtils::_kalRootDir.clear();
  KALWEMUtils::_wemRootDirInitDone = false;
  KALWEMUtils::_wemRootDir.clear();
}

bool JvmLibraryPresent() { return fs::exists(std::string(kJdk) + "/lib/server/libjvm.so"); }

// The Java fixtures compiled once per build folder (empty when javac is missing).
std::string FixtureClasses() {
  static std::string dir = [] {
    fs::path out = fs::path(KAL_BINARY_DIR) / "java_fixtures_classes";
    if (fs::exists(out / "kaltest" / "Hello.class")) return out.string();
    std::string javac = std::string(kJdk) + "/bin/javac";
    if (!fs::exists(javac)) return std::string();
    fs::path src = fs::path(KAL_SOURCE_DIR) / "tests/language/util/java_fixtures";
    fs::path tmp = fs::path(KAL_BINARY_DIR) / ("java_fixtures_" + std::to_string(getpid()));
    fs::create_directories(tmp);
    std::string cmd = javac + " -d " + tmp.string() + " " + (src / "kaltest/Hello.java").string() + " " +
                      (src / "vantix/vorax/QorVorax.java").string() + " > " + tmp.string() + ".log 2>&1";
    if (std::system(cmd.c_str()) != 0) return std::string();
    std::error_code ec;
    fs::rename(tmp, out, ec);  // another test process may have won the race
    if (ec) fs::remove_all(tmp);
    fs::remove(tmp.string() + ".log");
    return out.string();
  }();
  return dir;
}

// Creates the process's one JVM through the runner's own start-up.
JNIEnv* TestJVM() {
  static JNIEnv* env = [] () -> JNIEnv* {
    if (!JvmLibraryPresent()) return nullptr;
    EnvVar home("JAVA_HOME", kJdk);
    EnvVar kal("KALROOT_OVERRIDE", KalRoot().c_str());
    EnvVar wem("WEMROOT_OVERRIDE", nullptr);
    std::string extra = "-Xrs";
    if (!FixtureClasses().empty()) extra += " -cp " + FixtureClasses();
    EnvVar args("WEMS_JAVA_ARGS", extra.c_str());
    ForgetRoots();
    RecordingHandler h;
    if (!JavaUtils::_jvmIsOk) {
      JavaUtils::ResetJVMSearch();
      JavaUtils::_jvmInitDone = false;
      JavaUtils::QorKalCreateJVM(h, false, false);
    }
    ForgetRoots();
    return JavaUtils::_jvmIsOk ? QorKalAttachJVM() : nullptr;
  }();
  return env;
}

TEST(JavaDiscovery, CandidateLayouts) {
  struct Case {
    const char* file;  // relative to the home; "" for none
    const char* found;
  } cases[] = {
      {"lib/server/libjvm.so", "lib/server/libjvm.so"},
      {"bin/j9vm/libjvm.so", "bin/j9vm/libjvm.so"},
      {"lib/amd64/server/libjvm.so", "lib/amd64/server/libjvm.so"},
      {"lib/x86_64/classic/libjvm.so", "lib/x86_64/classic/libjvm.so"},
      {"lib/amd64/client/libjvm.so", "lib/amd64/client/libjvm.so"},
      {"lib/libjvm.so", ""},
      {"", ""},
  };
  EnvVar noOverride("WEMS_JVM_LIBRARY_OVERRIDE", nullptr);
  int n = 0;
  for (const Case& c : cases) {
    fs::path home = Scratch("layout" + std::to_string(n++));
    if (*c.file) Touch(home / c.file);
    std::string expected = *c.found ? (home / c.found).string() : "";
    EXPECT_EQ(JavaUtils::JREHomeToJRERuntimeLib(home.string()), expected) << c.file;
    EXPECT_EQ(JavaUtils::IsValidJRERootDir(home.string()), !expected.empty()) << c.file;
  }
  EXPECT_EQ(JavaUtils::JRERuntimeLibCandidates("/h").size(), 11u);
  EXPECT_EQ(JavaUtils::JRERuntimeLibCandidates("/h").front(), "/h/lib/x86_64/j9vm/libjvm.so");
  EXPECT_EQ(JavaUtils::JRERuntimeLibCandidates("/h").back(), "/h/lib/server/libjvm.so");
}

TEST(JavaDiscovery, ArchitectureOrderAndPreference) {
  EnvVar noOverride("WEMS_JVM_LIBRARY_OVERRIDE", nullptr);
  fs::path home = Scratch("order");
  Touch(home / "lib/server/libjvm.so");
  Touch(home / "lib/amd64/server/libjvm.so");
  Touch(home / "lib/x86_64/server/libjvm.so");
  EXPECT_EQ(JavaUtils::JREHomeToJRERuntimeLib(home.string()), (home / "lib/x86_64/server/libjvm.so").string());
  Touch(home / "lib/amd64/j9vm/libjvm.so");
  // every x86_64 candidate comes before any amd64 one
  EXPECT_EQ(JavaUtils::JREHomeToJRERuntimeLib(home.string()), (home / "lib/x86_64/server/libjvm.so").string());
}

TEST(JavaDiscovery, LibraryOverride) {
  fs::path home = Scratch("override");
  Touch(home / "lib/server/libjvm.so");
  Touch(home / "custom/libjvm.so");
  {
    EnvVar o("WEMS_JVM_LIBRARY_OVERRIDE", "/custom/libjvm.so");
    EXPECT_EQ(JavaUtils::JREHomeToJRERuntimeLibOverride(home.string()), (home / "custom/libjvm.so").string());
    EXPECT_EQ(JavaUtils::JREHomeToJRERuntimeLib(home.string()), (home / "custom/libjvm.so").string());
  }
  {
    EnvVar o("WEMS_JVM_LIBRARY_OVERRIDE", "/missing/libjvm.so");
    EXPECT_EQ(JavaUtils::JREHomeToJRERuntimeLibOverride(home.string()), "");
    EXPECT_EQ(JavaUtils::JREHomeToJRERuntimeLib(home.string()), (home / "lib/server/libjvm.so").string());
  }
  EnvVar none("WEMS_JVM_LIBRARY_OVERRIDE", nullptr);
  EXPECT_EQ(JavaUtils::JREHomeToJRERuntimeLibOverride(home.string()), "");
}

TEST(JavaDiscovery, JavaHomeSearchAndReports) {
  EnvVar noOverride("WEMS_JVM_LIBRARY_OVERRIDE", nullptr);
  fs::path jre = Scratch("jrehome");
  Touch(jre / "lib/server/libjvm.so");
  fs::path jdk = Scratch("jdkhome");
  Touch(jdk / "jre/lib/amd64/server/libjvm.so");
  fs::path bad = Scratch("badhome");
  struct Case {
    std::optional<std::string> home;
    bool report;
    std::string found;
    std::vector<std::string> keys;
  } cases[] = {
      {jre.string(), true, (jre / "lib/server/libjvm.so").string(), {}},
      {jdk.string(), true, (jdk / "jre/lib/amd64/server/libjvm.so").string(), {}},
      {bad.string(), true, "", {"BOOTSTRAP_BAD_JAVAHOME", "BOOTSTRAP_JAVA_NO_JVM"}},
      {std::nullopt, true, "", {"BOOTSTRAP_JAVA_NO_JVM"}},
      {bad.string(), false, "", {}},
  };
  for (const Case& c : cases) {
    EnvVar home("JAVA_HOME", c.home ? c.home->c_str() : nullptr);
    RecordingHandler h;
    EXPECT_EQ(JavaUtils::GetJRERuntimeLibInternal(h, c.report), c.found);
    std::vector<std::string> keys;
    for (const Recorded& r : h.seen) keys.push_back(r.key);
    EXPECT_EQ(keys, c.keys) << c.home.value_or("(unset)");
    if (!h.seen.empty() && h.seen[0].key == "BOOTSTRAP_BAD_JAVAHOME") {
      EXPECT_EQ(h.seen[0].level, "warning");
      EXPECT_EQ(h.seen[0].arg1, *c.home);
      EXPECT_EQ(h.seen[1].level, "error");
    }
  }
}

TEST(JavaDiscovery, TraceNamesWhatWasTried) {
  fs::path home = Scratch("traced");
  Touch(home / "custom.so");
  struct Case {
    const char* override;
    std::string line;
  } cases[] = {
      {nullptr, "Looked for JVM libraries at " + home.string() + "/lib/server/libjvm.so, but did not found any..."},
      {"/missing.so", "WEMS_JVM_LIBRARY_OVERRIDE defined, but can't find library at " + home.string() + "/missing.so"},
      {"/custom.so", "WEMS_JVM_LIBRARY_OVERRIDE defined, using JVM library at " + home.string() + "/custom.so"},
  };
  for (const Case& c : cases) {
    EnvVar o("WEMS_JVM_LIBRARY_OVERRIDE", c.override);
    bool logging = QorKalLogger::_enabled;
    QorKalLogger::_enabled = true;
    testing::internal::CaptureStderr();
    JavaUtils::JREHomeToJRERuntimeLib(home.string());
    std::string trace = testing::internal::GetCapturedStderr();
    QorKalLogger::_enabled = logging;
    EXPECT_NE(trace.find(c.line + "\n"), std::string::npos) << trace;
  }
}

TEST(JavaDiscovery, OwnJvmIsRecognisedByName) {
  EXPECT_TRUE(JavaUtils::IsLibPointingToOSTRELJVM("/opt/jre/lib/amd64/j9vm/libjvm.so"));
  EXPECT_FALSE(JavaUtils::IsLibPointingToOSTRELJVM("/usr/lib/jvm/jdk/lib/server/libjvm.so"));
  EXPECT_FALSE(JavaUtils::IsLibPointingToOSTRELJVM(""));
}

// Runs only while no JVM is loaded in this process (ctest runs each test alone).
TEST(JavaDiscovery, NoRuntimeIsReportedOnce) {
  if (!JavaUtils::GetLoadedJRERuntimeLibInternal().empty()) GTEST_SKIP() << "a JVM is already loaded";
  EnvVar home("JAVA_HOME", nullptr);
  JavaUtils::ResetJVMSearch();
  JavaUtils::_jreRuntimeLibUsed.clear();
  QorKalDefaultMessageHandler h;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(JavaUtils::CheckIfExistingJVMAvailable(h, true));
  EXPECT_FALSE(JavaUtils::CheckIfExistingJVMAvailable(h, true));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Can't find/create a valid Java Runtime Environment.\n");
  ASSERT_EQ(h.getReportedMessages().size(), 1u);
  EXPECT_EQ(h.getReportedMessages().front(), "ERROR: Can't find/create a valid Java Runtime Environment.");
  // asking for the environment then is fatal; a handler that returns gets the attach failure
  RecordingHandler r;
  EXPECT_THROW(JavaUtils::QorKalGetJVM(r), std::runtime_error);
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0].level, "fatal");
  EXPECT_EQ(r.seen[0].key, "BOOTSTRAP_NO_JVM");
  // the default handler throws on fatal
  testing::internal::CaptureStderr();
  EXPECT_THROW(QorKalGetJVM(h), std::runtime_error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FATAL: No JVM running, see previous messages\n");
  // creation without a runtime: no loader, then no JVM
  JavaUtils::_jvmInitDone = false;
  RecordingHandler c;
  EXPECT_FALSE(JavaUtils::QorKalCreateJVM(c, false, false));
  ASSERT_GE(c.seen.size(), 2u);
  const Recorded& getJvm = c.seen[c.seen.size() - 2];
  EXPECT_EQ(getJvm.level, "fatal");
  EXPECT_EQ(getJvm.key, "BOOTSTRAP_JAVA_ERR_GET_JVM");
  EXPECT_EQ(getJvm.arg1, "No JVM");
  EXPECT_EQ(c.seen.back().key, "BOOTSTRAP_NO_JVM");
  JavaUtils::ResetJVMSearch();
  JavaUtils::_jvmInitDone = false;
  JavaUtils::_jvmLoaderSet = false;
}

// A JVM that refuses its options is a fatal report naming the JNI error; run
// in a child process, since a process gets only one try at creating a JVM.
TEST(JavaCreation, RejectedOptionIsFatal) {
  if (!JvmLibraryPresent()) GTEST_SKIP() << "no JVM on this machine";
  if (!JavaUtils::GetLoadedJRERuntimeLibInternal().empty()) GTEST_SKIP() << "a JVM is already loaded";
  std::string style = testing::FLAGS_gtest_death_test_style;
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        setenv("JAVA_HOME", kJdk, 1);
        setenv("KALROOT_OVERRIDE", KalRoot().c_str(), 1);
        unsetenv("WEMROOT_OVERRIDE");
        setenv("WEMS_JAVA_ARGS", "-Xrs -XX:+NoSuchKalOption", 1);
        ForgetRoots();
        JavaUtils::ResetJVMSearch();
        JavaUtils::_jvmInitDone = false;
        RecordingHandler h;
        bool created = JavaUtils::QorKalCreateJVM(h, false, false);
        int code = 10;
        if (!created && h.seen.size() == 2 && h.seen[0].key == "BOOTSTRAP_JAVA_ERR_CREATE_JVM" &&
            h.seen[0].arg1.rfind("Unable to create the virtual machine. The error was ", 0) == 0 &&
            h.seen[1].key == "BOOTSTRAP_NO_JVM")
          code = 3;
        std::fflush(nullptr);
        std::_Exit(code);
      },
      testing::ExitedWithCode(3), "");
  testing::FLAGS_gtest_death_test_style = style;
}

TEST(JavaLoader, BadLibraryIsNamed) {
  fs::path dir = Scratch("badlib");
  Touch(dir / "libjvm.so");
  QorKalVmLoader missing((dir / "none.so").string(), JNI_VERSION_1_2);
  try {
    missing.loadVm();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to load the library at " + (dir / "none.so").string());
  }
  QorKalVmLoader empty((dir / "libjvm.so").string(), JNI_VERSION_1_2);
  EXPECT_THROW(empty.loadVm(), std::runtime_error);
}

TEST(JavaSettings, ExtraArgumentsAndPaths) {
  EnvVar kal("KALROOT_OVERRIDE", KalRoot().c_str());
  EnvVar wem("WEMROOT_OVERRIDE", nullptr);
  EnvVar server("WEMS_VORAXSERVER", nullptr);
  EnvVar noAppend("WEMS_JVM_NO_INHERITED_LIBPATH_APPEND", nullptr);
  std::string k = KalRoot().string();
  std::string saved = JavaUtils::_jreRuntimeLibUsed;
  JavaUtils::_jreRuntimeLibUsed = "/jre/lib/server/libjvm.so";
  struct Case {
    const char* args;
    std::vector<std::string> custom;
    std::string classPath;
    std::string extraLib;
  } cases[] = {
      {"'-Xms64m -Dx=1'", {"-Xms64m", "-Dx=1"}, k + "/lib/kalall.jar", ""},
      {"\"-Xms64m\"", {"-Xms64m"}, k + "/lib/kalall.jar", ""},
      {"-Dfoo bar", {"-Dfoo bar"}, k + "/lib/kalall.jar", ""},
      {"-cp", {}, ":" + k + "/lib/kalall.jar", ""},
      {"-cp /a.jar -Xmx1g", {"-Xmx1g"}, "/a.jar:" + k + "/lib/kalall.jar", ""},
      {"-classpath /a -cp /b", {}, "/b:" + k + "/lib/kalall.jar", ""},
      {"-Djava.library.path=/native -Xss4m", {"-Xss4m"}, k + "/lib/kalall.jar", "/native"},
  };
  for (const Case& c : cases) {
    EnvVar args("WEMS_JAVA_ARGS", c.args);
    ForgetRoots();
    RecordingHandler h;
    QorKalJVMSettings s = JavaUtils::PrepareJVMSettings(h, false);
    std::vector<std::string> expected = c.custom;
    expected.push_back("-Djava.class.path=" + c.classPath);
    expected.push_back("-Djava.library.path=" + s.libraryPath);
    EXPECT_EQ(s.options, expected) << c.args;
    EXPECT_EQ(s.classPath, c.classPath) << c.args;
    std::string tail = k + "/bin/arm64_linux:" + k + "/bin:/jre/lib/server:/jre/lib/server/..:/jre/lib/server/../native_threads";
    std::string lib = c.extraLib.empty() ? tail : c.extraLib + ":" + tail;
    ASSERT_GE(s.libraryPath.size(), lib.size());
    EXPECT_EQ(s.libraryPath.substr(s.libraryPath.size() - lib.size()), lib) << c.args;
    EXPECT_TRUE(h.seen.empty());
  }
  JavaUtils::_jreRuntimeLibUsed = saved;
  ForgetRoots();
}

TEST(JavaSettings, DecisionProductAddsPathsAndDefaultHeap) {
  fs::path w = Scratch("wemroot");
  EmptyJar(w / "lib/wemeall.jar");
  EnvVar kal("KALROOT_OVERRIDE", KalRoot().c_str());
  EnvVar wem("WEMROOT_OVERRIDE", w.c_str());
  std::string saved = JavaUtils::_jreRuntimeLibUsed;
  JavaUtils::_jreRuntimeLibUsed = "/opt/x/lib/amd64/j9vm/libjvm.so";
  struct Case {
    const char* args;
    const char* noDefault;
    bool generational;
    std::vector<std::string> custom;
  } cases[] = {
      {nullptr, nullptr, false, {"-Xmx512M"}},
      {"-Xmx2g", nullptr, false, {"-Xmx2g"}},
      {nullptr, "true", false, {}},
      {nullptr, "TRUE", true, {"-Xgcpolicy:gencon"}},
      {nullptr, "True", true, {"-Xgcpolicy:gencon", "-Xmx512M"}},
  };
  for (const Case& c : cases) {
    EnvVar args("WEMS_JAVA_ARGS", c.args);
    EnvVar nd("WEMS_JAVA_NO_DEFAULT_MEMORY", c.noDefault);
    ForgetRoots();
    RecordingHandler h;
    QorKalJVMSettings s = JavaUtils::PrepareJVMSettings(h, c.generational);
    std::vector<std::string> custom(s.options.begin(), s.options.end() - 2);
    EXPECT_EQ(custom, c.custom) << (c.noDefault ? c.noDefault : "-");
    EXPECT_EQ(s.classPath, w.string() + "/lib/:" + w.string() + "/lib/wemeall.jar:" + KalRoot().string() +
                               "/lib/kalall.jar");
    EXPECT_NE(s.libraryPath.find(w.string() + "/bin/arm64_linux:" + KalRoot().string() + "/bin/arm64_linux"),
              std::string::npos);
  }
  JavaUtils::_jreRuntimeLibUsed = saved;
  ForgetRoots();
}

TEST(JavaSettings, NoInheritedPathFlag) {
  EnvVar kal("KALROOT_OVERRIDE", KalRoot().c_str());
  EnvVar wem("WEMROOT_OVERRIDE", nullptr);
  struct Case {
    const char* value;
    bool replace;
  } cases[] = {{nullptr, false}, {"", true}, {"1", true}, {"0", false}, {"yes", true}};
  for (const Case& c : cases) {
    EnvVar v("WEMS_JVM_NO_INHERITED_LIBPATH_APPEND", c.value);
    ForgetRoots();
    RecordingHandler h;
    EXPECT_EQ(JavaUtils::PrepareJVMSettings(h, false).replaceInheritedPath, c.replace)
        << (c.value ? c.value : "(unset)");
  }
  ForgetRoots();
}

// Garbled extra arguments never crash the option building.
TEST(JavaSettings, GarbledExtraArguments) {
  EnvVar kal("KALROOT_OVERRIDE", KalRoot().c_str());
  EnvVar wem("WEMROOT_OVERRIDE", nullptr);
  const char alphabet[] = "-'\" \t\\=:/Dcpx";
  unsigned seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    int len = (seed = seed * 1103515245u + 12345u) % 24;
    for (int i = 0; i < len; ++i) text += alphabet[(seed = seed * 1103515245u + 12345u) % (sizeof alphabet - 1)];
    EnvVar args("WEMS_JAVA_ARGS", text.c_str());
    ForgetRoots();
    RecordingHandler h;
    QorKalJVMSettings s = JavaUtils::PrepareJVMSettings(h, false);
    ASSERT_GE(s.options.size(), 2u) << text;
    EXPECT_EQ(s.options.back().rfind("-Djava.library.path=", 0), 0u) << text;
  }
  ForgetRoots();
}

TEST(JavaLauncher, SwitchesBecomeEnvironment) {
  EnvVar home("JAVA_HOME", nullptr);
  EnvVar kal("KALROOT_OVERRIDE", nullptr);
  EnvVar args("WEMS_JAVA_ARGS", nullptr);
  EnvVar no("WEMS_JVM_NO_INHERITED_LIBPATH_APPEND", nullptr);
  bool logging = QorKalLogger::_enabled;
  const char* argv[] = {"prog", "-java", "/some/jre", "-debug", "a1", "a2", "-kalroot", "/k",
                        "-javaargs", "-Xss1m", "-javaNoInheritedLIBPATHAppend"};
  std::list<std::string> javaArgs;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(JavaUtils::ParseLauncherArguments(11, argv, javaArgs));
  QorKalLogger::_enabled = logging;
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(javaArgs, (std::list<std::string>{"-debug", "a1", "a2"}));
  EXPECT_STREQ(std::getenv("JAVA_HOME"), "/some/jre");
  EXPECT_STREQ(std::getenv("KALROOT_OVERRIDE"), "/k");
  EXPECT_STREQ(std::getenv("WEMS_JAVA_ARGS"), "-Xss1m");
  EXPECT_STREQ(std::getenv("WEMS_JVM_NO_INHERITED_LIBPATH_APPEND"), "1");

  // a value switch at the end takes the empty text
  const char* tail[] = {"prog", "x", "-java"};
  javaArgs.clear();
  EXPECT_FALSE(JavaUtils::ParseLauncherArguments(3, tail, javaArgs));
  EXPECT_EQ(javaArgs, (std::list<std::string>{"x"}));
  EXPECT_STREQ(std::getenv("JAVA_HOME"), "");
}

TEST(JavaLauncher, UsageExitsWithOne) {
  const char* argv[] = {"prog", "-debug", "-X", "more"};
  EXPECT_EXIT(
      {
        std::list<std::string> a;
        QorKalLogger::_enabled = false;
        JavaUtils::ParseLauncherArguments(4, argv, a);
      },
      testing::ExitedWithCode(1), "");
  std::string usage = JavaUtils::UsageText();
  std::string pad = "\t\t\t\t\t\t\t\t\t\t   ";
  EXPECT_EQ(usage.substr(0, usage.find('\n') + 1), pad + "-debug        print debugging information.\n");
  EXPECT_NE(usage.find(pad + "-javaNoInheritedLIBPATHAppend do not"), std::string::npos);
  EXPECT_EQ(usage.substr(usage.size() - pad.size() - 1), "\n" + pad);
}

class JavaVM_ : public ::testing::Test {
 protected:
  void SetUp() override {
    env = TestJVM();
    if (!env) GTEST_SKIP() << "no JVM on this machine";
  }
  JNIEnv* env = nullptr;
};

TEST_F(JavaVM_, CreatedOnceAndFoundAgain) {
  EXPECT_TRUE(JavaUtils::_jvmWasCreatedByUs);
  RecordingHandler h;
  EXPECT_TRUE(JavaUtils::QorKalCreateJVM(h, true, false));
  EXPECT_TRUE(h.seen.empty());
  EXPECT_TRUE(JavaUtils::HasJVM(h));
  EXPECT_EQ(JavaUtils::QorKalGetJVM(h), env);
  EXPECT_NE(JavaUtils::GetLoadedJRERuntimeLibInternal().find("libjvm.so"), std::string::npos);
  // a new search finds the running JVM without JAVA_HOME
  EnvVar home("JAVA_HOME", nullptr);
  JavaUtils::ResetJVMSearch();
  EXPECT_TRUE(JavaUtils::CheckIfExistingJVMAvailable(h, true));
  EXPECT_TRUE(h.seen.empty());
  jclass s = env->FindClass("java/lang/String");
  EXPECT_NE(s, nullptr);
  // the creation put the products' native directories in front of the loader path
  const char* ld = std::getenv("LD_LIBRARY_PATH");
  ASSERT_NE(ld, nullptr);
  EXPECT_NE(std::string(ld).find(KalRoot().string() + "/bin/arm64_linux:" + KalRoot().string() + "/bin:"),
            std::string::npos);
  env->DeleteLocalRef(s);
}

TEST_F(JavaVM_, CreationReportsLibraryAndClassPath) {
  // the report of the creation went to the handler given then; check the paths it used
  EXPECT_NE(JavaUtils::_jreRuntimeLibUsed.find("/lib/server/libjvm.so"), std::string::npos);
  jclass system = env->FindClass("java/lang/System");
  jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
  jstring key = env->NewStringUTF("java.class.path");
  jstring value = static_cast<jstring>(env->CallStaticObjectMethod(system, get, key));
  ASSERT_NE(value, nullptr);
  const char* chars = env->GetStringUTFChars(value, nullptr);
  std::string prefix = FixtureClasses().empty() ? "" : FixtureClasses() + ":";
  EXPECT_EQ(std::string(chars), prefix + KalRoot().string() + "/lib/kalall.jar");
  env->ReleaseStringUTFChars(value, chars);
}

TEST_F(JavaVM_, PendingExceptionText) {
  EXPECT_EQ(JavaUtils::QorCatchAndThrowFromJVM(), "Cannot retrieve exception informations");
  jclass rt = env->FindClass("java/lang/IllegalStateException");
  env->ThrowNew(rt, "boom");
  jthrowable before = env->ExceptionOccurred();
  EXPECT_EQ(QorCatchAndThrowFromJVM(), "Cannot retrieve exception informations");
  ASSERT_TRUE(env->ExceptionCheck());
  jthrowable after = env->ExceptionOccurred();
  EXPECT_TRUE(env->IsSameObject(before, after));
  env->ExceptionClear();
}

TEST_F(JavaVM_, LaunchFailuresAreReported) {
  struct Case {
    const char* mainClass;
  } cases[] = {{"no/such/Main"}, {"java/lang/Object"}};
  for (const Case& c : cases) {
    RecordingHandler h;
    EXPECT_FALSE(JavaUtils::QorKalLaunchJavaMain("Tool", c.mainClass, h, {"x"}, false, false));
    ASSERT_EQ(h.seen.size(), 1u) << c.mainClass;
    EXPECT_EQ(h.seen[0].level, "error");
    EXPECT_EQ(h.seen[0].key, "BOOTSTRAP_LAUNCH_ERROR");
    EXPECT_EQ(h.seen[0].arg1, "Tool");
    EXPECT_EQ(h.seen[0].arg2, "?");
    EXPECT_FALSE(env->ExceptionCheck());
  }
}

TEST_F(JavaVM_, LaunchRunsMainWithArguments) {
  if (FixtureClasses().empty()) GTEST_SKIP() << "no javac for the Java fixtures";
  auto property = [this]() {
    jclass system = env->FindClass("java/lang/System");
    jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring key = env->NewStringUTF("kaltest.args");
    jstring value = static_cast<jstring>(env->CallStaticObjectMethod(system, get, key));
    std::string r;
    if (value) {
      const char* c = env->GetStringUTFChars(value, nullptr);
      r = c;
      env->ReleaseStringUTFChars(value, c);
    }
    return r;
  };
  RecordingHandler h;
  EXPECT_TRUE(JavaUtils::QorKalLaunchJavaMain("Hello", "kaltest/Hello", h, {"a b", "", "\xC3\xA9"}, false, false));
  EXPECT_TRUE(h.seen.empty());
  EXPECT_EQ(property(), "a b||\xC3\xA9");
  EXPECT_TRUE(QorKalLaunchJavaMain(std::string("Hello"), std::string("kaltest/Hello"), h, {}, false, false));
  EXPECT_EQ(property(), "");

  EXPECT_FALSE(JavaUtils::QorKalLaunchJavaMain("Hello", "kaltest/Hello", h, {"fail"}, false, false));
  ASSERT_EQ(h.seen.size(), 1u);
  EXPECT_EQ(h.seen[0].key, "BOOTSTRAP_LAUNCH_ERROR");
  EXPECT_EQ(h.seen[0].arg1, "Hello");
  EXPECT_EQ(h.seen[0].arg2, "java.lang.IllegalArgumentException: bad first argument");
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JavaVM_, WrappedCallbackExceptionGivesItsStackTrace) {
  if (FixtureClasses().empty()) GTEST_SKIP() << "no javac for the Java fixtures";
  jclass hello = env->FindClass("kaltest/Hello");
  ASSERT_NE(hello, nullptr);
  jmethodID wrapped = env->GetStaticMethodID(hello, "wrapped", "(Ljava/lang/String;)Ljava/lang/RuntimeException;");
  jstring message = env->NewStringUTF("inner trouble");
  jthrowable wrapper = static_cast<jthrowable>(env->CallStaticObjectMethod(hello, wrapped, message));
  ASSERT_NE(wrapper, nullptr);
  env->Throw(wrapper);
  std::string text = JavaUtils::QorCatchAndThrowFromJVM();
  EXPECT_EQ(text.rfind("java.lang.IllegalStateException: inner trouble", 0), 0u) << text;
  EXPECT_EQ(text.back(), '\n');
  // the wrapped exception is the one left pending
  ASSERT_TRUE(env->ExceptionCheck());
  jthrowable pending = env->ExceptionOccurred();
  env->ExceptionClear();
  jclass ise = env->FindClass("java/lang/IllegalStateException");
  EXPECT_TRUE(env->IsInstanceOf(pending, ise));
}

}  // namespace

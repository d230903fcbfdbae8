// The Java virtual machine inside the runner's process: which JVM library to
// use, whether a JVM already runs, creating one with the products' class and
// library paths, running a Java main class, and the text of a pending Java
// exception. The JVM library is opened at run time (dlopen), never linked.
#pragma once

#include <jni.h>

#include <list>
#include <string>
#include <vector>

class QorKalMessageHandler;

// Opens a JVM library and reaches its invocation entry points; or wraps a
// JVM that already runs.
class QorKalVmLoader {
 public:
  QorKalVmLoader(std::string path, jint version) : _path(std::move(path)), _version(version) {}
  explicit QorKalVmLoader(JavaVM* vm) : _version(JNI_VERSION_1_2), _vm(vm) {}
  // Throws std::runtime_error naming the step and the library.
  void loadVm();
  void unloadVm();
  jint getCreatedJavaVMs(JavaVM** buffer, jsize size, jsize* count) const;
  // Throws std::runtime_error "Unable to create the virtual machine. The error was " + code.
  void createVm(const std::vector<std::string>& options, bool ignoreUnrecognized);
  JavaVM* getJavaVM() const { return _vm; }
  jint getVersion() const { return _version; }
  const std::string& getPath() const { return _path; }

 private:
  using CreateFn = jint (*)(JavaVM**, void**, void*);
  using CreatedFn = jint (*)(JavaVM**, jsize, jsize*);
  std::string _path;
  jint _version;
  void* _handle = nullptr;
  CreateFn _create = nullptr;
  CreatedFn _created = nullptr;
  JavaVM* _vm = nullptr;
};

// The options a new JVM gets, in order, and the two paths behind them.
struct QorKalJVMSettings {
  std::vector<std::string> options;
  std::string classPath;
  std::string libraryPath;
  bool heapLimitGiven = false;
  bool replaceInheritedPath = false;
};

class JavaUtils {
 public:
  static std::string _jreRuntimeLibUsed;
  static bool _jvmExistingChecked;
  static bool _jvmIsOk;
  static bool _jvmLoaderSet;
  static bool _jvmInitDone;
  static bool _jvmWasCreatedByUs;
  static const char* const JRE_ARCHS[2];

  // discovery
  static std::vector<std::string> JRERuntimeLibCandidates(const std::string& home);
  static std::string JREHomeToJRERuntimeLibOverride(const std::string& home);
  static std::string JREHomeToJRERuntimeLib(const std::string& home);
  static bool IsValidJRERootDir(const std::string& directory);
  static bool FindJREInPath(QorKalMessageHandler& handler, std::string& buffer);
  static std::string GetJRERuntimeLibInternal(QorKalMessageHandler& handler, bool report);
  static std::string GetLoadedJRERuntimeLibInternal();
  static bool IsLibPointingToOSTRELJVM(const std::string& path);
  static bool SetVMLoader();
  static bool CheckIfExistingJVMAvailable(QorKalMessageHandler& handler, bool report);
  static bool HasJVM(QorKalMessageHandler& handler);
  static JNIEnv* QorKalGetJVM(QorKalMessageHandler& handler);
  static void ResetJVMSearch();
  static std::string QorCatchAndThrowFromJVM();

  // creation and launch
  static QorKalJVMSettings PrepareJVMSettings(QorKalMessageHandler& handler, bool needsGenerational);
  static bool QorKalCreateJVM(QorKalMessageHandler& handler, bool attachAndRedirect,
                              bool needsGenerational);
  static bool QorKalLaunchJavaMain(const char* applicationName, const char* mainClass,
                                   QorKalMessageHandler& handler,
                                   const std::list<std::string>& arguments, bool attachAndRedirect,
                                   bool needsGenerational);
  // The launcher's switches become environment variables; the rest are the
  // Java arguments. Returns the debug mode. "-X" prints the usage and exits 1.
  static bool ParseLauncherArguments(int count, const char* const* arguments,
                                     std::list<std::string>& javaArguments);
  static void parseArgumentsAndExec(int count, const char* const* arguments,
                                    const char* applicationName, const char* mainClass,
                                    bool attachAndRedirect, bool needsGenerational);
  static const char* UsageText();
};

// The process-wide loader (null until installed).
QorKalVmLoader* QorKalGetVmLoader();
// The calling thread's JNI environment, attaching it when needed; throws
// std::runtime_error when no JVM runs.
JNIEnv* QorKalAttachJVM();

JNIEnv* QorKalGetJVM(QorKalMessageHandler& handler);
std::string QorCatchAndThrowFromJVM();
bool QorKalCreateJVM(QorKalMessageHandler& handler, bool attachAndRedirect, bool needsGenerational);
bool QorKalLaunchJavaMain(const std::string& applicationName, const std::string& mainClass,
                          QorKalMessageHandler& handler, const std::list<std::string>& arguments,
                          bool attachAndRedirect, bool needsGenerational);
void parseArgumentsAndExec(int count, const char* const* arguments, const char* applicationName,
                           const char* mainClass, bool attachAndRedirect, bool needsGenerational);

#include "language/util/java_utils.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "language/messages/message_handler.h"
#include "language/util/kalwem_utils.h"
#include "language/util/logger.h"
#include "language/util/system_utils.h"
#include "modelling/env/exceptions.h"

namespace {

std::unique_ptr<QorKalVmLoader> installedLoader;
bool debugMode = false;

void trace(const std::string& text) {
  if (QorKalLogger::_enabled) QorKalLogger::log(text.c_str());
}

void setVmLoader(const QorKalVmLoader& loader) { installedLoader = std::make_unique<QorKalVmLoader>(loader); }

const char* const kUsage =
    "\t\t\t\t\t\t\t\t\t\t   -debug        print debugging information.\n"
    "\t\t\t\t\t\t\t\t\t\t   -java         override the location of the java runtime.\n"
    "\t\t\t\t\t\t\t\t\t\t   -javaargs     give additional Java arguments to launch the JVM.\n"
    "\t\t\t\t\t\t\t\t\t\t   -kalroot      override the location of the KAL runtime.\n"
    "\t\t\t\t\t\t\t\t\t\t   -wemroot      override the location of the WEM runtime.\n"
    "\t\t\t\t\t\t\t\t\t\t   -javaNoInheritedLIBPATHAppend do not append the inherited libpath "
    "(use -Djava.library.path in javaargs to add additional DLLs\n"
    "\t\t\t\t\t\t\t\t\t\t   ";

}  // namespace

// ---------------------------------------------------------------- loader

void QorKalVmLoader::loadVm() {
  _handle = dlopen(_path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!_handle) throw std::runtime_error("Unable to load the library at " + _path);
  _create = reinterpret_cast<CreateFn>(dlsym(_handle, "JNI_CreateJavaVM"));
  if (!_create) throw std::runtime_error("Unable to resolve the function, JNI_CreateJavaVM from library " + _path);
  _created = reinterpret_cast<CreatedFn>(dlsym(_handle, "JNI_GetCreatedJavaVMs"));
  if (!_created)
    throw std::runtime_error("Unable to resolve the function, JNI_GetCreatedJavaVMs from library " + _path);
}

void QorKalVmLoader::unloadVm() {
  if (_handle) dlclose(_handle);
  _handle = nullptr;
  _create = nullptr;
  _created = nullptr;
}

jint QorKalVmLoader::getCreatedJavaVMs(JavaVM** buffer, jsize size, jsize* count) const {
  if (_created) return _created(buffer, size, count);
  if (_vm && size > 0) {
    buffer[0] = _vm;
    *count = 1;
  } else {
    *count = 0;
  }
  return JNI_OK;
}

void QorKalVmLoader::createVm(const std::vector<std::string>& options, bool ignoreUnrecognized) {
  if (!_create) throw std::runtime_error("Unable to create the virtual machine: no JVM library loaded");
  std::vector<JavaVMOption> raw(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    raw[i].optionString = const_cast<char*>(options[i].c_str());
    raw[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args;
  args.version = _version;
  args.nOptions = static_cast<jint>(raw.size());
  args.options = raw.data();
  args.ignoreUnrecognized = ignoreUnrecognized ? JNI_TRUE : JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jint code = _create(&vm, reinterpret_cast<void**>(&env), &args);
  if (code != JNI_OK)
    throw std::runtime_error("Unable to create the virtual machine. The error was " + std::to_string(code));
  _vm = vm;
}

QorKalVmLoader* QorKalGetVmLoader() { return installedLoader.get(); }

JNIEnv* QorKalAttachJVM() {
  QorKalVmLoader* loader = installedLoader.get();
  JavaVM* vm = loader ? loader->getJavaVM() : nullptr;
  if (!vm && loader) {
    jsize n = 0;
    if (loader->getCreatedJavaVMs(&vm, 1, &n) != JNI_OK || n != 1) vm = nullptr;
  }
  if (!vm) throw std::runtime_error("Unable to attach to the JVM: no JVM is running");
  JNIEnv* env = nullptr;
  jint code = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2);
  if (code == JNI_EDETACHED) code = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
  if (code != JNI_OK || !env) throw std::runtime_error("Unable to attach the current thread to the JVM");
  return env;
}

// ---------------------------------------------------------------- discovery

std::string JavaUtils::_jreRuntimeLibUsed;
bool JavaUtils::_jvmExistingChecked = false;
bool JavaUtils::_jvmIsOk = false;
bool JavaUtils::_jvmLoaderSet = false;
bool JavaUtils::_jvmInitDone = false;
bool JavaUtils::_jvmWasCreatedByUs = false;
const char* const JavaUtils::JRE_ARCHS[2] = {"x86_64", "amd64"};

std::vector<std::string> JavaUtils::JRERuntimeLibCandidates(const std::string& home) {
  std::vector<std::string> c;
  for (const char* arch : JRE_ARCHS) {
    std::string lib = home + "/lib/" + arch;
    c.push_back(lib + "/j9vm/libjvm.so");
    c.push_back(lib + "/classic/libjvm.so");
    c.push_back(home + "/bin/j9vm/libjvm.so");
    c.push_back(lib + "/client/libjvm.so");
    c.push_back(lib + "/server/libjvm.so");
  }
  // the layout without an architecture directory comes last
  c.push_back(home + "/lib/server/libjvm.so");
  return c;
}

std::string JavaUtils::JREHomeToJRERuntimeLibOverride(const std::string& home) {
  TraceMethod t("JREHomeToJRERuntimeLibOverride", home);
  if (const char* value = std::getenv("WEMS_JVM_LIBRARY_OVERRIDE")) {
    std::string path = home + value;
    if (SystemUtils::FileExists(path)) {
      trace("WEMS_JVM_LIBRARY_OVERRIDE defined, using JVM library at " + path);
      return path;
    }
    trace("WEMS_JVM_LIBRARY_OVERRIDE defined, but can't find library at " + path);
  }
  trace("returning empty string");
  return std::string();
}

std::string JavaUtils::JREHomeToJRERuntimeLib(const std::string& home) {
  TraceMethod t("JREHomeToJRERuntimeLib", home);
  std::string path = JREHomeToJRERuntimeLibOverride(home);
  if (!path.empty()) return path;
  std::string last;
  for (const std::string& candidate : JRERuntimeLibCandidates(home)) {
    last = candidate;
    if (SystemUtils::FileExists(candidate)) return candidate;
  }
  trace("Looked for JVM libraries at " + last + ", but did not found any...");
  return std::string();
}

bool JavaUtils::IsValidJRERootDir(const std::string& directory) {
  TraceMethod t("IsValidJRERootDir", directory);
  return !JREHomeToJRERuntimeLib(directory).empty();
}

bool JavaUtils::FindJREInPath(QorKalMessageHandler&, std::string&) {
  TraceMethod t("FindJREInPath");
  trace("FindJREInPath: just return false, not implemented");
  return false;
}

std::string JavaUtils::GetJRERuntimeLibInternal(QorKalMessageHandler& handler, bool report) {
  TraceMethod t("GetJRERuntimeLibInternal", report);
  trace("Trying to find JRE set by JAVA_HOME...");
  if (const char* home = std::getenv("JAVA_HOME")) {
    if (IsValidJRERootDir(home)) return JREHomeToJRERuntimeLib(home);
    std::string jre = std::string(home) + "/jre";
    if (IsValidJRERootDir(jre)) return JREHomeToJRERuntimeLib(jre);
    if (report) handler.warning("BOOTSTRAP_BAD_JAVAHOME", home, nullptr);
  }
  trace("Trying to find JRE in PATH...");
  std::string buffer;
  if (FindJREInPath(handler, buffer)) return buffer;
  if (report) handler.error("BOOTSTRAP_JAVA_NO_JVM", nullptr, nullptr);
  return std::string();
}

std::string JavaUtils::GetLoadedJRERuntimeLibInternal() {
  TraceMethod t("GetLoadedJRERuntimeLibInternal");
  void* symbol = dlsym(RTLD_DEFAULT, "JNI_GetCreatedJavaVMs");
  if (!symbol) return std::string();
  Dl_info info;
  if (dladdr(symbol, &info) && info.dli_fname) return info.dli_fname;
  return std::string();
}

bool JavaUtils::IsLibPointingToOSTRELJVM(const std::string& path) {
  TraceMethod t("IsLibPointingToOSTRELJVM", path);
  trace("pathToLib=" + path);
  return path.find("j9vm") != std::string::npos;
}

bool JavaUtils::SetVMLoader() {
  TraceMethod t("SetVMLoader");
  if (_jreRuntimeLibUsed.empty()) throw std::runtime_error("No JVM");
  if (_jvmLoaderSet) {
    // Already installed (an earlier check, or the creation): answer whether
    // a JVM runs in it, so that a new search after ResetJVMSearch still sees it.
    QorKalVmLoader* installed = QorKalGetVmLoader();
    JavaVM* vm = nullptr;
    jsize count = 0;
    return installed && installed->getCreatedJavaVMs(&vm, 1, &count) == JNI_OK && count == 1;
  }
  _jvmLoaderSet = true;
  QorKalVmLoader loader(_jreRuntimeLibUsed, JNI_VERSION_1_2);
  trace("UnixVmLoader or Win32VmLoader created");
  loader.loadVm();
  JavaVM* vm = nullptr;
  jsize count = 0;
  loader.getCreatedJavaVMs(&vm, 1, &count);
  if (count == 1) {
    trace("Already in a VM, using it");
    setVmLoader(QorKalVmLoader(vm));
    return true;
  }
  setVmLoader(loader);
  return false;
}

bool JavaUtils::CheckIfExistingJVMAvailable(QorKalMessageHandler& handler, bool report) {
  if (_jvmExistingChecked) return _jvmIsOk;
  TraceMethod t("CheckIfExistingJVMAvailable", report);
  trace("Trying to check if a JVM is available");
  _jvmExistingChecked = true;
  _jreRuntimeLibUsed = GetLoadedJRERuntimeLibInternal();
  if (!_jreRuntimeLibUsed.empty()) {
    trace("Found loaded JVM" + _jreRuntimeLibUsed);
  } else {
    _jreRuntimeLibUsed = GetJRERuntimeLibInternal(handler, report);
    trace("Found loaded JVM (indirect) " + _jreRuntimeLibUsed);
    if (_jreRuntimeLibUsed.empty()) {
      trace("No JVM installation can be detected, assume no JVM running");
      return false;
    }
    QorKalVmLoader probe(_jreRuntimeLibUsed, JNI_VERSION_1_2);
    probe.loadVm();
    JavaVM* vm = nullptr;
    jsize count = 0;
    probe.getCreatedJavaVMs(&vm, 1, &count);
    if (count == 0) {
      probe.unloadVm();
      trace("No JVM dynamic module library loaded, assume no JVM running");
      return false;
    }
  }
  try {
    _jvmIsOk = SetVMLoader();
  } catch (...) {
    trace("Error trying to load JVM, ignoring it, just checking JVM availability");
    _jvmIsOk = false;
  }
  return _jvmIsOk;
}

bool JavaUtils::HasJVM(QorKalMessageHandler& handler) {
  TraceMethod t("HasJVM");
  return CheckIfExistingJVMAvailable(handler, false);
}

JNIEnv* JavaUtils::QorKalGetJVM(QorKalMessageHandler& handler) {
  TraceMethod t("QorKalGetJVM");
  if (!HasJVM(handler)) handler.fatal("BOOTSTRAP_NO_JVM", nullptr, nullptr);
  return QorKalAttachJVM();
}

void JavaUtils::ResetJVMSearch() { _jvmExistingChecked = false; }

std::string JavaUtils::QorCatchAndThrowFromJVM() {
  std::string result = "Cannot retrieve exception informations";
  JNIEnv* env = nullptr;
  try {
    env = QorKalAttachJVM();
  } catch (const std::exception&) {
    return result;
  }
  if (!env->ExceptionCheck()) return result;
  jthrowable e = env->ExceptionOccurred();
  env->ExceptionClear();
  jthrowable c = e;
  bool unwrapped = false;
  jclass wrapper = env->FindClass("vantix/vorax/QorVorax$CallbackRethrowException");
  if (!wrapper) env->ExceptionClear();
  if (wrapper && env->IsInstanceOf(e, wrapper)) {
    jmethodID rethrow = env->GetMethodID(wrapper, "rethrowException", "()V");
    if (!rethrow) {
      env->ExceptionClear();
    } else {
      env->CallVoidMethod(e, rethrow);
      if (env->ExceptionCheck()) {
        c = env->ExceptionOccurred();
        env->ExceptionClear();
        unwrapped = true;
      }
    }
  }
  if (unwrapped) {
    jclass bytesClass = env->FindClass("java/io/ByteArrayOutputStream");
    jclass printClass = bytesClass ? env->FindClass("java/io/PrintStream") : nullptr;
    jmethodID bytesInit = bytesClass ? env->GetMethodID(bytesClass, "<init>", "()V") : nullptr;
    jmethodID printInit = printClass ? env->GetMethodID(printClass, "<init>", "(Ljava/io/OutputStream;)V") : nullptr;
    jobject bytes = bytesInit ? env->NewObject(bytesClass, bytesInit) : nullptr;
    jobject print = (bytes && printInit) ? env->NewObject(printClass, printInit, bytes) : nullptr;
    jclass throwableClass = print ? env->GetObjectClass(c) : nullptr;
    jmethodID printStack =
        throwableClass ? env->GetMethodID(throwableClass, "printStackTrace", "(Ljava/io/PrintStream;)V") : nullptr;
    if (printStack) {
      env->CallVoidMethod(c, printStack, print);
      if (!env->ExceptionCheck()) {
        jmethodID toString = env->GetMethodID(bytesClass, "toString", "()Ljava/lang/String;");
        jstring text = toString ? static_cast<jstring>(env->CallObjectMethod(bytes, toString)) : nullptr;
        if (text && !env->ExceptionCheck()) {
          const char* chars = env->GetStringUTFChars(text, nullptr);
          if (chars) {
            result = std::string(chars) + "\n";
            env->ReleaseStringUTFChars(text, chars);
          }
        }
      }
    }
    env->ExceptionClear();
    if (bytesClass) env->DeleteLocalRef(bytesClass);
    if (printClass) env->DeleteLocalRef(printClass);
  }
  if (wrapper) env->DeleteLocalRef(wrapper);
  env->ExceptionClear();
  env->Throw(c);
  return result;
}

// ---------------------------------------------------------------- creation

QorKalJVMSettings JavaUtils::PrepareJVMSettings(QorKalMessageHandler& handler, bool needsGenerational) {
  QorKalJVMSettings s;
  s.libraryPath = SystemUtils::GetCurrentModuleDirPath();
  auto appendLib = [&s](const std::string& d) {
    if (!s.libraryPath.empty()) s.libraryPath += ":";
    s.libraryPath += d;
  };
  if (const char* raw = std::getenv("WEMS_JAVA_ARGS")) {
    std::string text = raw;
    if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0]) {
      text = text.substr(1, text.size() - 2);
      trace("Java args had quotes, fixing them to '" + text + "'");
    }
    int count = 0;
    char** argv = SystemUtils::QorKalCommandLineToArgv(text.c_str(), &count);
    for (int i = 0; argv && i < count; ++i) {
      std::string a = argv[i];
      std::string v;
      if (i + 1 < count && argv[i + 1][0] != '-') v = argv[++i];
      if (a == "-classpath" || a == "-cp") {
        s.classPath = v + ":";
        trace("Adding classpath '" + v + "' from WEMS_JAVA_ARGS");
      } else if (a.find("-Djava.library.path=") != std::string::npos) {
        std::string dir = a.size() > 20 ? a.substr(20) : std::string();
        appendLib(dir);
        trace("Adding java library path '" + dir + "' from WEMS_JAVA_ARGS");
      } else {
        std::string option = v.empty() ? a : a + " " + v;
        if (a.find("-Xmx") == std::string::npos) {
          trace("Adding param '" + option + "' from WEMS_JAVA_ARGS");
        } else {
          trace("Setting max JVM memory to '" + (a.size() > 4 ? a.substr(4) : std::string()) +
                "' from WEMS_JAVA_ARGS");
          s.heapLimitGiven = true;
        }
        s.options.push_back(option);
      }
    }
    std::free(argv);
  }
  if (IsLibPointingToOSTRELJVM(_jreRuntimeLibUsed)) {
    if (needsGenerational) {
      trace("Detected OSTREL JVM, executable requires generational GC policy, adding -Xgcpolicy:gencon to VM parameters.");
      s.options.push_back("-Xgcpolicy:gencon");
    } else {
      trace("Detected OSTREL JVM but executable did not require generational GC policy.");
    }
  }
  if (const char* noAppend = std::getenv("WEMS_JVM_NO_INHERITED_LIBPATH_APPEND")) {
    if (noAppend[0] != '0') {
      trace("Setting JavaNoInheritedLIBPATHAppend to true, inherited LIBPATH will NOT be appended when launching JVM");
      s.replaceInheritedPath = true;
    }
  }
  if (::QorKalIsWEMEnabled(handler)) {
    std::string w = ::QorKalGetWEMRootDir(handler);
    s.classPath += w + "/lib/" + ":";
    s.classPath += w + "/lib/" + "wemeall.jar" + ":";
    appendLib(w + "/bin/" + "arm64_linux");
    if (!s.heapLimitGiven) {
      const char* noDefault = std::getenv("WEMS_JAVA_NO_DEFAULT_MEMORY");
      if (noDefault && (std::strcmp(noDefault, "true") == 0 || std::strcmp(noDefault, "TRUE") == 0)) {
        trace("Don't set any JVM memory limit, since environment variable WEMS_JAVA_NO_DEFAULT_MEMORY is set to true");
      } else {
        trace("Setting JVM memory limit to default -Xmx512M");
        s.options.push_back("-Xmx512M");
      }
    }
  }
  std::string k = ::QorKalGetKALRootDir(handler);
  if (std::getenv("WEMS_VORAXSERVER"))
    s.classPath += k + "/" + "kalall.jar";
  else
    s.classPath += k + "/lib/" + "kalall.jar";
  appendLib(k + "/bin/" + "arm64_linux");
  appendLib(k + "/bin");
  std::string j = SystemUtils::GetDirname(_jreRuntimeLibUsed);
  appendLib(j);
  appendLib(j + "/..");
  appendLib(j + "/../native_threads");
  s.options.push_back("-Djava.class.path=" + s.classPath);
  trace("Setting java.library.path and DLL loading path to:" + s.libraryPath);
  s.options.push_back("-Djava.library.path=" + s.libraryPath);
  return s;
}

bool JavaUtils::QorKalCreateJVM(QorKalMessageHandler& handler, bool attachAndRedirect,
                                bool needsGenerational) {
  TraceMethod t("QorKalCreateJVM");
  if (!_jvmInitDone) {
    _jvmInitDone = true;
    if (!CheckIfExistingJVMAvailable(handler, true)) {
      trace("No JVM, creating one");
      QorKalJVMSettings s = PrepareJVMSettings(handler, needsGenerational);
      SystemUtils::AddToSharedLibLoadingPath(s.libraryPath.c_str(), s.replaceInheritedPath);
      QorKalVmLoader* loader = nullptr;
      try {
        SetVMLoader();
        loader = QorKalGetVmLoader();
      } catch (const std::exception& e) {
        const char* what = e.what();
        handler.fatal("BOOTSTRAP_JAVA_ERR_GET_JVM", what && *what ? what : "?", nullptr);
        loader = nullptr;
      }
      if (loader) {
        try {
          if (QorKalLogger::_enabled) {
            trace("VM will be created with options:");
            for (const std::string& o : s.options) trace("-> " + o);
          }
          loader->createVm(s.options, false);
          if (QorKalLogger::_enabled) {
            trace("VM created");
            if (attachAndRedirect) {
              trace("Attaching to JVM environment");
              JNIEnv* env = nullptr;
              try {
                env = QorKalAttachJVM();
              } catch (const std::exception&) {
                env = nullptr;
              }
              trace(std::string("Attached? ") + (env ? "true" : "false"));
              if (env) {
                bool ok = false;
                jclass c = env->FindClass("vantix/korvel/QorJNILoader");
                if (c) {
                  trace("Looking up setRedirectStandardOutput method");
                  jmethodID m = env->GetStaticMethodID(c, "setRedirectStandardOutput", "(Z)V");
                  if (m) {
                    env->CallStaticVoidMethod(c, m, JNI_TRUE);
                    ok = !env->ExceptionCheck();
                  }
                  env->DeleteLocalRef(c);
                }
                if (env->ExceptionCheck()) {
                  env->ExceptionDescribe();
                  env->ExceptionClear();
                }
                trace(std::string("Log enabled, redirecting Java System.out and System.err on stdout/stderr: ") +
                      (ok ? "success" : "failure"));
              }
            }
          }
          _jvmWasCreatedByUs = true;
          _jvmIsOk = true;
          handler.info("BOOTSTRAP_JAVA_CREATED_JVM", _jreRuntimeLibUsed.c_str(), s.classPath.c_str());
        } catch (const std::exception& e) {
          const char* what = e.what();
          handler.fatal("BOOTSTRAP_JAVA_ERR_CREATE_JVM", what && *what ? what : "?", nullptr);
        }
      }
    }
  }
  if (!_jvmIsOk) handler.fatal("BOOTSTRAP_NO_JVM", nullptr, nullptr);
  return _jvmWasCreatedByUs;
}

bool JavaUtils::QorKalLaunchJavaMain(const char* applicationName, const char* mainClass,
                                     QorKalMessageHandler& handler, const std::list<std::string>& arguments,
                                     bool attachAndRedirect, bool needsGenerational) {
  TraceMethod t("QorKalLaunchJavaMain", mainClass);
  std::string name = applicationName ? applicationName : "";
  std::string error = "?";
  try {
    QorKalCreateJVM(handler, attachAndRedirect, needsGenerational);
    trace(std::string("Launching main Java class: ") + (mainClass ? mainClass : ""));
    JNIEnv* env = QorKalGetJVM(handler);
    jclass cls = mainClass ? env->FindClass(mainClass) : nullptr;
    if (!cls) {
      env->ExceptionClear();
      trace("Can't find " + name + " launch class");
    } else {
      jmethodID mainId = env->GetStaticMethodID(cls, "main", "([Ljava/lang/String;)V");
      if (!mainId) {
        env->ExceptionClear();
      } else {
        jclass stringClass = env->FindClass("java/lang/String");
        jobjectArray array = env->NewObjectArray(static_cast<jsize>(arguments.size()), stringClass, nullptr);
        jsize i = 0;
        for (const std::string& a : arguments) {
          trace("Adding main arg: " + a);
          jstring s = env->NewStringUTF(a.c_str());
          env->SetObjectArrayElement(array, i++, s);
          env->DeleteLocalRef(s);
        }
        env->CallStaticVoidMethod(cls, mainId, array);
        env->DeleteLocalRef(array);
        env->DeleteLocalRef(stringClass);
        if (!env->ExceptionCheck()) {
          env->DeleteLocalRef(cls);
          return true;
        }
        jthrowable e = env->ExceptionOccurred();
        if (QorKalLogger::_enabled) env->ExceptionDescribe();
        env->ExceptionClear();
        jclass ec = env->GetObjectClass(e);
        jmethodID toString = env->GetMethodID(ec, "toString", "()Ljava/lang/String;");
        jstring text = toString ? static_cast<jstring>(env->CallObjectMethod(e, toString)) : nullptr;
        env->ExceptionClear();
        if (text) {
          const char* chars = env->GetStringUTFChars(text, nullptr);
          if (chars) {
            error = chars;
            env->ReleaseStringUTFChars(text, chars);
          }
        }
        trace(name + " failed with exception: " + error);
      }
      env->DeleteLocalRef(cls);
    }
  } catch (const std::exception& e) {
    error = e.what();
    trace("Failed to launch " + name + ": " + error);
  } catch (const QorException& e) {
    error = e.getMessage() ? e.getMessage() : "";
    trace("Failed to launch " + name + ": " + error);
  } catch (...) {
    trace("Failed to launch " + name + " with unknown exception");
  }
  handler.error("BOOTSTRAP_LAUNCH_ERROR", name.c_str(), error.c_str());
  return false;
}

const char* JavaUtils::UsageText() { return kUsage; }

bool JavaUtils::ParseLauncherArguments(int count, const char* const* arguments,
                                       std::list<std::string>& javaArguments) {
  QorKalLogger::_enabled = false;
  debugMode = false;
  for (int i = 0; i < count; ++i) {
    std::string a = arguments[i] ? arguments[i] : "";
    auto value = [&]() -> std::string {
      if (i + 1 < count) return arguments[++i] ? arguments[i] : "";
      return std::string();
    };
    if (a == "-X") {
      std::fputs(kUsage, stdout);
      std::fputs("\n", stdout);
      std::fflush(stdout);
      std::exit(1);
    } else if (a == "-debug") {
      QorKalLogger::_enabled = true;
      debugMode = true;
    } else if (a == "-kalroot") {
      std::string v = value();
      trace("KALROOT_OVERRIDE_ENV_VAR_NAME is " + v);
      SystemUtils::SetEnvironmentVariable("KALROOT_OVERRIDE", v);
    } else if (a == "-wemroot") {
      std::string v = value();
      trace("WEMROOT_OVERRIDE_ENV_VAR_NAME is " + v);
      SystemUtils::SetEnvironmentVariable("WEMROOT_OVERRIDE", v);
    } else if (a == "-java") {
      std::string v = value();
      trace("JAVA_HOME is " + v);
      SystemUtils::SetEnvironmentVariable("JAVA_HOME", v);
    } else if (a == "-javaargs") {
      std::string v = value();
      trace("WEMS_JAVA_ARGS is " + v);
      SystemUtils::SetEnvironmentVariable("WEMS_JAVA_ARGS", v);
    } else if (a == "-javaNoInheritedLIBPATHAppend") {
      trace("javaNoInheritedLIBPATHAppend is true");
      SystemUtils::SetEnvironmentVariable("WEMS_JVM_NO_INHERITED_LIBPATH_APPEND", "1");
    } else if (i != 0) {
      trace("Adding argument for the Java class: " + a);
      javaArguments.push_back(a);
    }
  }
  if (debugMode) javaArguments.push_front("-debug");
  return debugMode;
}

void JavaUtils::parseArgumentsAndExec(int count, const char* const* arguments, const char* applicationName,
                                      const char* mainClass, bool attachAndRedirect, bool needsGenerational) {
  std::list<std::string> javaArguments;
  ParseLauncherArguments(count, arguments, javaArguments);
  if (QorKalLogger::_enabled) {
    QorKalDefaultMessageHandler handler;
    QorKalLaunchJavaMain(applicationName, mainClass, handler, javaArguments, attachAndRedirect,
                         needsGenerational);
  } else {
    QorKalNullMessageHandler handler;
    QorKalLaunchJavaMain(applicationName, mainClass, handler, javaArguments, attachAndRedirect,
                         needsGenerational);
  }
}

// ---------------------------------------------------------------- global forms

JNIEnv* QorKalGetJVM(QorKalMessageHandler& handler) { return JavaUtils::QorKalGetJVM(handler); }
std::string QorCatchAndThrowFromJVM() { return JavaUtils::QorCatchAndThrowFromJVM(); }
bool QorKalCreateJVM(QorKalMessageHandler& handler, bool attachAndRedirect, bool needsGenerational) {
  return JavaUtils::QorKalCreateJVM(handler, attachAndRedirect, needsGenerational);
}
bool QorKalLaunchJavaMain(const std::string& applicationName, const std::string& mainClass,
                          QorKalMessageHandler& handler, const std::list<std::string>& arguments,
                          bool attachAndRedirect, bool needsGenerational) {
  return JavaUtils::QorKalLaunchJavaMain(applicationName.c_str(), mainClass.c_str(), handler, arguments,
                                         attachAndRedirect, needsGenerational);
}
void parseArgumentsAndExec(int count, const char* const* arguments, const char* applicationName,
                           const char* mainClass, bool attachAndRedirect, bool needsGenerational) {
  JavaUtils::parseArgumentsAndExec(count, arguments, applicationName, mainClass, attachAndRedirect,
                                   needsGenerational);
}

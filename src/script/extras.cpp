#include "src/script/extras.h"

#include <dirent.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "language/instance/model.h"
#include "language/messages/exceptions.h"
#include "language/messages/messages.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "language/util/mutexes.h"
#include "script/runtime/config.h"
#include "script/runtime/hook.h"
#include "script/runtime/hprim.h"
#include "script/runtime/hproxy.h"
#include "script/runtime/vm.h"
#include "src/script/extras_java.h"
#include "src/script/proxies.h"

namespace {

using Msg = QorKalMessages;

QijStatus Fail(QijVirtualMachine* vm, const QijHSymbolPtr& name, const Msg::Key& key, const char* argument) {
  const char* args[1] = {argument ? argument : ""};
  return static_cast<QijStatus>(QorKalScriptFactory::ReturnError(vm, name, key, args, 1, nullptr));
}

QijStatus CloudFail(QijVirtualMachine* vm, const QijHSymbolPtr& name, const Msg::Key& key, const char* argument) {
  qor_kal_cloud_error_stop_here();
  return Fail(vm, name, key, argument);
}

const QorKalModelI* ModelOf(QijVirtualMachine* vm) {
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(vm);
  return factory ? factory->getKalModel() : nullptr;
}

const char* ModelSource(const QorKalModelI* model) {
  const char* source = model ? model->getSourceName() : nullptr;
  return source ? source : "";
}

void WriteOut(QijVirtualMachine* vm, const char* text) {
  if (QijIde* ide = vm->getIde()) {
    ide->writeStdOut(text);
  } else {
    std::fputs(text, stdout);
  }
}

// ---- functions ----

// Function descriptors drop the text they last converted before their machine goes.
class ExtraFunction : public QijCppProxyFunction {
public:
  void cleanUp() override {
    _lastString = QijHStringPtr();
    QijCppProxyFunction::cleanUp();
  }
};

class QorKalScriptGetEnvFunction : public ExtraFunction {
public:
  const char* getName() override { return "QorKalGetEnv"; }
  QijStatus funcall(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, QijHValuePtr& result) override {
    if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
    char* variable = nullptr;
    if (toCppString(argv[0], variable)) return QIJ_STAT_ERROR;
    if (QorKalIsRunOnServer()) return CloudFail(_vm, name, Msg::CLOUD_UNSUPPORTED_SYSTEM_OP, "QorKalGetEnv");
    const char* value = std::getenv(variable);
    if (value)
      result = QijHValuePtr(new QijHString(_vm, value));
    else
      result = _vm->_undefined;
    return QIJ_STAT_OK;
  }
};

class QorKalScriptExecFunction : public ExtraFunction {
public:
  const char* getName() override { return "QorKalExec"; }
  QijStatus funcall(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, QijHValuePtr& result) override {
    if (checkArity(name, argc, 1, 2)) return QIJ_STAT_ERROR;
    char* converted = nullptr;
    if (toCppString(argv[0], converted)) return QIJ_STAT_ERROR;
    std::string command = converted;
    int errorNumber = 0;
    const char* failedOperation = nullptr;
    auto fail = [&](const char* operation) {
      if (!failedOperation) {
        errorNumber = errno;
        failedOperation = operation;
      }
    };
    int fds[2];
    int status = -1;
    if (pipe(fds) != 0) {
      fail("pipe");
    } else {
      pid_t child = fork();
      if (child < 0) {
        fail("fork");
        close(fds[0]);
        close(fds[1]);
      } else if (child == 0) {
        close(fds[0]);
        close(0);
        const char* operation = nullptr;
        if (dup2(fds[1], 1) != 1 || dup2(fds[1], 2) != 2) {
          operation = "dup2";
        } else {
          const char* args[] = {"sh", "-c", command.c_str(), nullptr};
          execve("/bin/sh", const_cast<char* const*>(args), environ);
          operation = "execve";
        }
        char text[512];
        int n = std::snprintf(text, sizeof text, "QorKalExec failed (%d): %s: %s", errno, operation, std::strerror(errno));
        if (n > 511) n = 511;
        ssize_t written = write(fds[1], text, static_cast<size_t>(n) + 1);
        (void)written;
        _exit(127);
      } else {
        close(fds[1]);
        char buffer[512];
        for (;;) {
          ssize_t n = read(fds[0], buffer, 511);
          if (n == 0) break;
          if (n < 0) {
            if (errno == EINTR) continue;
            fail("read");
            break;
          }
          buffer[n] = 0;
          WriteOut(_vm, buffer);
        }
        close(fds[0]);
        kill(child, SIGKILL);
        int wait = 0;
        if (waitpid(child, &wait, 0) != child) {
          fail("waitpid");
        } else if (WIFEXITED(wait)) {
          status = WEXITSTATUS(wait);
        } else if (WIFSIGNALED(wait)) {
          status = WTERMSIG(wait);
        }
      }
    }
    if (failedOperation) {
      char text[512];
      std::snprintf(text, sizeof text, "QorKalExec failed (%d): %s: %s", errorNumber, failedOperation,
                    std::strerror(errorNumber));
      return returnError(name, text);
    }
    return fromCppInt(status, result);
  }
};

// ---- streams of the file classes ----

class ScriptStream {
public:
  ScriptStream(QijVirtualMachine* vm, std::string path) : vm(vm), path(std::move(path)) {}
  virtual ~ScriptStream() = default;
  virtual std::string resolvePath(const std::string& name) = 0;
  virtual void doOpen() = 0;
  virtual const Msg::Key& getErrorMessage() const = 0;
  std::ios* getStream() const { return stream.get(); }
  void close() { stream.reset(); }
  void open(const std::string& name) {
    path = resolvePath(name);
    doOpen();
    openAttempted = true;
  }
  void ensureOpen() {
    if (!openAttempted && !stream) open(path);
  }
  bool good() const { return stream && !stream->fail() && !stream->bad(); }

  QijVirtualMachine* vm;
  std::string path;
  int references = 0;
  bool openAttempted = false;
  std::unique_ptr<std::ios> stream;
};

class ScriptInputStream : public ScriptStream {
public:
  using ScriptStream::ScriptStream;
  std::string resolvePath(const std::string& name) override {
    const QorKalModelI* model = ModelOf(vm);
    if (!model || !model->getSettings() || !model->getSettings()->getResourceResolver()) return name;
    const char* resolved = model->getSettings()->getResourceResolver()->resolvePath(ModelSource(model), name.c_str());
    return resolved ? resolved : name;
  }
  void doOpen() override {
    std::string checked = resolvePath(path);
    if (!QorKalFileExists(checked.c_str())) throw QorKalExceptionImpl(Msg::SOURCE_NOFILE, path.c_str());
    stream = std::make_unique<std::ifstream>(path, std::ios::binary);
  }
  const Msg::Key& getErrorMessage() const override { return Msg::SCRIPTING_STREAM_READ_ERROR; }
  // A line of any length.
  bool getline(std::string& text) {
    auto& in = dynamic_cast<std::ifstream&>(*stream);
    text.clear();
    return static_cast<bool>(std::getline(in, text));
  }
};

class ScriptOutputStream : public ScriptStream {
public:
  ScriptOutputStream(QijVirtualMachine* vm, std::string path, bool append)
      : ScriptStream(vm, std::move(path)), append(append) {}
  std::string resolvePath(const std::string& name) override {
    return QorKalBuildSourceName(name, ModelSource(ModelOf(vm)));
  }
  void doOpen() override {
    stream = std::make_unique<std::ofstream>(path, append ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
  }
  const Msg::Key& getErrorMessage() const override { return Msg::SCRIPTING_STREAM_WRITE_ERROR; }
  std::ostream& out() { return dynamic_cast<std::ofstream&>(*stream); }
  bool append;
};

// The shared part of the four classes: read-only properties, native objects
// counted by the machine's lock and unlock.
template <class Native>
class ExtraClass : public QijCppProxyClass {
public:
  void cleanUp() override {
    _lastString = QijHStringPtr();
    QijCppProxyClass::cleanUp();
  }
  QijStatus setPropertyValue(const QijHSymbolPtr& name, int, void*, const QijHValuePtr&) override {
    return returnReadOnlyError(name);
  }
  int errorWhenNoProperty() override { return 1; }
  int hasConstructor() override { return 1; }
  void lock(void* object) override { ++static_cast<Native*>(object)->references; }
  void unlock(void* object) override {
    auto* native = static_cast<Native*>(object);
    if (--native->references <= 0) delete native;
  }
};

// The two file classes: "open" (method 0) and "close" (method 1) alike.
template <class Native>
class StreamClass : public ExtraClass<Native> {
protected:
  QijStatus openOrClose(const QijHSymbolPtr& name, int index, ScriptStream& s, int argc, const QijHValuePtr* argv) {
    if (index == 1) {
      if (this->checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      s.close();
      return QIJ_STAT_OK;
    }
    char* path = nullptr;
    if (this->checkArity(name, argc, 1, 1) || this->toCppString(argv[0], path)) return QIJ_STAT_ERROR;
    s.open(path);
    return QIJ_STAT_OK;
  }
};

// Writes the texts of the arguments; answers the error status of a failed conversion.
template <class Write>
QijStatus WriteArguments(int argc, const QijHValuePtr* argv, Write&& write) {
  for (int i = 0; i < argc; ++i) {
    QijHStringPtr text;
    if (argv[i]->toString(text) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    write(text ? text->getStringU() : nullptr);
  }
  return QIJ_STAT_OK;
}

class QorKalScriptInputFile : public StreamClass<ScriptInputStream> {
public:
  const char* getName() override { return "QorKalInputFile"; }
  const char** getPropertyNames() override {
    static const char* names[] = {"eof", "isOpen", "exists", nullptr};
    return names;
  }
  const char** getMethodNames() override {
    static const char* names[] = {"open", "close", "readline", nullptr};
    return names;
  }
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override {
    if (checkArity(name, argc, 0, 1)) return QIJ_STAT_ERROR;
    std::string path;
    if (argc == 1) {
      char* text = nullptr;
      if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      path = text;
      if (QorKalIsRunOnServer() && !QorKalCheckPathForCloud(text)) {
        qor_kal_cloud_error_stop_here();
        const char* args[2] = {text, "QorKalInputFile"};
        return static_cast<QijStatus>(
            QorKalScriptFactory::ReturnError(_vm, name, Msg::CLOUD_UNSUPPORTED_ABSOLUTE_PATH, args, 2, nullptr));
      }
    }
    object = new ScriptInputStream(_vm, path);
    return QIJ_STAT_OK;
  }
  QijStatus getPropertyValue(const QijHSymbolPtr&, int index, void* object, QijHValuePtr& result) override {
    auto& s = *static_cast<ScriptInputStream*>(object);
    switch (index) {
      case 0:
        s.ensureOpen();
        return fromCppBoolean(!s.stream || s.stream->eof(), result);
      case 1:
        return fromCppBoolean(s.stream != nullptr, result);
      case 2:
        return fromCppBoolean(QorKalFileExists(s.resolvePath(s.path).c_str()), result);
      default:
        QijConfig::InternalError("bad property index", __FILE__, __LINE__);
        return QIJ_STAT_ERROR;
    }
  }
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override {
    auto& s = *static_cast<ScriptInputStream*>(object);
    switch (index) {
      case 0:
      case 1:
        return openOrClose(name, index, s, argc, argv);
      case 2: {
        if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
        s.ensureOpen();
        std::string line;
        if (s.good()) {
          s.getline(line);
        } else {
          Fail(_vm, name, s.getErrorMessage(), s.path.c_str());
        }
        line.resize(std::strlen(line.c_str()));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result = QijHValuePtr(new QijHString(_vm, line.c_str()));
        return QIJ_STAT_OK;
      }
      default:
        QijConfig::InternalError("bad method index", __FILE__, __LINE__);
        return QIJ_STAT_ERROR;
    }
  }
};

class QorKalScriptOutputFile : public StreamClass<ScriptOutputStream> {
public:
  const char* getName() override { return "QorKalOutputFile"; }
  const char** getPropertyNames() override {
    static const char* names[] = {"isOpen", "exists", nullptr};
    return names;
  }
  const char** getMethodNames() override {
    static const char* names[] = {"open", "close", "write", "writeln", nullptr};
    return names;
  }
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override {
    if (QorKalIsRunOnServer())
      return CloudFail(_vm, name, Msg::SCRIPTING_CLASS_NOT_SUPPORTED_ON_CLOUD, "QorKalScriptOutputFile");
    if (checkArity(name, argc, 0, 2)) return QIJ_STAT_ERROR;
    std::string path;
    int append = 0;
    if (argc >= 1) {
      char* text = nullptr;
      if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      path = text;
    }
    if (argc == 2 && toCppBoolean(argv[1], append)) return QIJ_STAT_ERROR;
    object = new ScriptOutputStream(_vm, path, append != 0);
    return QIJ_STAT_OK;
  }
  QijStatus getPropertyValue(const QijHSymbolPtr&, int index, void* object, QijHValuePtr& result) override {
    auto& s = *static_cast<ScriptOutputStream*>(object);
    switch (index) {
      case 0:
        return fromCppBoolean(s.stream != nullptr, result);
      case 1:
        return fromCppBoolean(QorKalFileExists(s.resolvePath(s.path).c_str()), result);
      default:
        QijConfig::InternalError("bad property index", __FILE__, __LINE__);
        return QIJ_STAT_ERROR;
    }
  }
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr&) override {
    auto& s = *static_cast<ScriptOutputStream*>(object);
    switch (index) {
      case 0:
      case 1:
        return openOrClose(name, index, s, argc, argv);
      case 2:
      case 3: {
        QijStatus status = WriteArguments(argc, argv, [&](const char* text) {
          s.ensureOpen();
          if (!s.good()) {
            Fail(_vm, name, s.getErrorMessage(), s.path.c_str());
          } else if (!text) {
            s.stream->setstate(std::ios::badbit);
          } else {
            s.out() << text;
          }
        });
        if (status != QIJ_STAT_OK) return status;
        if (index == 3) {
          s.ensureOpen();
          if (s.good()) {
            s.out() << '\n';
            s.out().flush();
          } else {
            Fail(_vm, name, s.getErrorMessage(), s.path.c_str());
          }
        }
        return QIJ_STAT_OK;
      }
      default:
        QijConfig::InternalError("bad method index", __FILE__, __LINE__);
        return QIJ_STAT_ERROR;
    }
  }
};

struct OutputString {
  int references = 0;
  std::ostringstream text;
};

class QorKalScriptOutputString : public ExtraClass<OutputString> {
public:
  const char* getName() override { return "QorKalOutputString"; }
  const char** getMethodNames() override {
    static const char* names[] = {"write", "writeln", "getString", nullptr};
    return names;
  }
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr*, void*& object) override {
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    object = new OutputString();
    return QIJ_STAT_OK;
  }
  QijStatus getPropertyValue(const QijHSymbolPtr&, int, void*, QijHValuePtr&) override {
    QijConfig::InternalError("bad property index", __FILE__, __LINE__);
    return QIJ_STAT_ERROR;
  }
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override {
    auto& s = *static_cast<OutputString*>(object);
    if (s.text.fail()) return Fail(_vm, name, Msg::SCRIPTING_STREAM_WRITE_ERROR, getName());
    switch (index) {
      case 0:
      case 1: {
        QijStatus status = WriteArguments(argc, argv, [&](const char* text) {
          if (text)
            s.text << text;
          else
            s.text.setstate(std::ios::badbit);
        });
        if (status != QIJ_STAT_OK) return status;
        if (index == 1) s.text << '\n' << std::flush;
        return QIJ_STAT_OK;
      }
      case 2:
        result = QijHValuePtr(new QijHString(_vm, s.text.str().c_str()));
        return QIJ_STAT_OK;
      default:
        QijConfig::InternalError("bad method index", __FILE__, __LINE__);
        return QIJ_STAT_ERROR;
    }
  }
};

struct KalFile {
  explicit KalFile(std::string name, std::string full) : name(std::move(name)), fullPath(std::move(full)) {}
  virtual ~KalFile() {
    if (directory) closedir(directory);
  }
  std::string name;
  std::string fullPath;
  int references = 0;
  DIR* directory = nullptr;
};

class QorKalScriptFile : public ExtraClass<KalFile> {
public:
  const char* getName() override { return "QorKalFile"; }
  const char** getPropertyNames() override {
    static const char* names[] = {"isDirectory", "exists", "name", "isHidden", "absolutePath", "separator", nullptr};
    return names;
  }
  const char** getMethodNames() override {
    static const char* names[] = {"getFirstFileName", "getNextFileName", nullptr};
    return names;
  }
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override {
    if (QorKalIsRunOnServer()) return CloudFail(_vm, name, Msg::SCRIPTING_CLASS_NOT_SUPPORTED_ON_CLOUD, "QorKalFile");
    if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
    char* text = nullptr;
    if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
    const QorKalModelI* model = ModelOf(_vm);
    if (!model) throw QorKalAssertFailed(__FILE__, __LINE__);
    object = new KalFile(text, QorKalBuildSourceName(text, ModelSource(model)));
    return QIJ_STAT_OK;
  }
  static void requireExists(const KalFile& file) {
    if (!QorKalFileExists(file.fullPath.c_str())) throw QorKalExceptionImpl(Msg::SOURCE_NOFILE, file.name.c_str());
  }
  static std::string absolutePath(const KalFile& file) {
    static char buffer[1024];
    char resolved[PATH_MAX];
    if (!realpath(file.fullPath.c_str(), resolved) || std::strlen(resolved) >= sizeof buffer) return "";
    std::strcpy(buffer, resolved);
    return buffer;
  }
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override {
    auto& f = *static_cast<KalFile*>(object);
    switch (index) {
      case 0: {
        requireExists(f);
        struct stat st;
        return fromCppBoolean(stat(f.fullPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode), result);
      }
      case 1:
        return fromCppBoolean(QorKalFileExists(f.fullPath.c_str()), result);
      case 2:
        return fromCppString(f.name.c_str(), result);
      case 3: {
        requireExists(f);
        std::string path = absolutePath(f);
        size_t slash = path.find_last_of("/\\");
        std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
        return fromCppBoolean(!last.empty() && last[0] == '.', result);
      }
      case 4:
        if (QorKalIsRunOnServer())
          return CloudFail(_vm, name, Msg::CLOUD_UNSUPPORTED_SYSTEM_OP, "QorKalFile::absolutePath");
        requireExists(f);
        return fromCppString(absolutePath(f).c_str(), result);
      case 5:
        return fromCppString("/", result);
      default:
        QijConfig::InternalError("bad property index", __FILE__, __LINE__);
        return QIJ_STAT_ERROR;
    }
  }
  QijStatus nextName(KalFile& f, QijHValuePtr& result) {
    while (f.directory) {
      dirent* entry = readdir(f.directory);
      if (!entry) break;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      return fromCppString(entry->d_name, result);
    }
    result = _vm->_null;
    return QIJ_STAT_OK;
  }
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr*,
                       QijHValuePtr& result) override {
    auto& f = *static_cast<KalFile*>(object);
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    requireExists(f);
    if (index == 0) {
      if (f.directory) closedir(f.directory);
      f.directory = opendir(f.fullPath.c_str());
      return nextName(f, result);
    }
    if (index == 1) return nextName(f, result);
    QijConfig::InternalError("bad method index", __FILE__, __LINE__);
    return QIJ_STAT_ERROR;
  }
};

bool HasGlobalFunction(QijVirtualMachine& machine, const char* name) {
  QijHValuePtr value;
  if (machine.getGlobalObject()->getNamedProperty(machine.makeSymbol(name), value) != QIJ_STAT_OK || !value) return false;
  QijHStringPtr type;
  value->getTypeOf(type);
  return type && std::strcmp(type->getStringU(), "function") == 0;
}

void RemoveFunction(QijVirtualMachine& machine, const char* name) {
  if (HasGlobalFunction(machine, name)) machine.getGlobalObject()->deleteNamedProperty(machine.makeSymbol(name));
}

}  // namespace

void QorKalScriptInitializeExtras(QijVirtualMachine& machine) {
  qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
  if (!machine.getCppProxyClass("QorKalOutputFile")) {
    machine.registerCppProxyDesc(new QorKalScriptGetEnvFunction());
    auto* callJava = new QorKalScriptCallJavaFunction();
    machine.registerCppProxyDesc(callJava);
    machine.registerCppProxyDesc(new QorKalScriptImportJavaFunction(callJava));
    machine.registerCppProxyDesc(new QorKalScriptInputFile());
    machine.registerCppProxyDesc(new QorKalScriptOutputFile());
    machine.registerCppProxyDesc(new QorKalScriptOutputString());
    machine.registerCppProxyDesc(new QorKalScriptFile());
    machine.registerCppProxyDesc(new QorKalScriptExecFunction());
    return;
  }
  // The classes stay registered with their machine; the functions a removal took out come back.
  if (!HasGlobalFunction(machine, "QorKalGetEnv")) machine.registerCppProxyDesc(new QorKalScriptGetEnvFunction());
  if (!HasGlobalFunction(machine, "QorKalCallJava")) {
    auto* callJava = new QorKalScriptCallJavaFunction();
    machine.registerCppProxyDesc(callJava);
    machine.registerCppProxyDesc(new QorKalScriptImportJavaFunction(callJava));
  }
  if (!HasGlobalFunction(machine, "QorKalExec")) machine.registerCppProxyDesc(new QorKalScriptExecFunction());
}

void QorKalScriptUninitializeExtras(QijVirtualMachine& machine) {
  if (!machine.getCppProxyClass("QorKalOutputFile")) return;
  // Class descriptors stay with the machine, which deletes them: script values
  // of these classes may outlive this model.
  RemoveFunction(machine, "QorKalGetEnv");
  RemoveFunction(machine, "QorKalCallJava");
  RemoveFunction(machine, "QorKalImportJava");
  RemoveFunction(machine, "QorKalExec");
}

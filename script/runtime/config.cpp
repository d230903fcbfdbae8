// Configuration, mutexes, fill arrays and the start-up objects.
#include "script/runtime/config.h"

#include <pthread.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "script/runtime/qstring.h"
#include "script/runtime/vm.h"

// ---- fill array ----

_QijFillArray::~_QijFillArray() {
  if (_buffer != _inline) delete[] _buffer;
}

void _QijFillArray::append(void* p) {
  if (_count + 1 > _capacity) {
    int n = _count + 1;
    resize(n + n / 3);
  }
  _buffer[_count++] = p;
}

void _QijFillArray::resize(int n) {
  void** b = new void*[n];
  for (int i = 0; i < _count && i < n; i++) b[i] = _buffer[i];
  if (_buffer != _inline) delete[] _buffer;
  _buffer = b;
  _capacity = n;
}

void _QijFillArray::remove(int i) {
  for (int k = i + 1; k < _count; k++) _buffer[k - 1] = _buffer[k];
  _count--;
}

void _QijFillArray::store(void** out) const {
  for (int i = 0; i < _count; i++) out[i] = _buffer[i];
}

void _QijFillArray::appendFrom(const _QijFillArray* other) {
  int n = other->_count;
  for (int i = 0; i < n; i++) append(other->_buffer[i]);
}

// ---- mutexes ----

namespace {
struct QijDefaultMutexImpl {
  int unused = 0;
  pthread_mutex_t mutex;
};

class QijDefaultMutex : public QijMutex {
 public:
  QijDefaultMutex() : _impl(new QijDefaultMutexImpl) {
    if (pthread_mutex_init(&_impl->mutex, nullptr) != 0)
      QijConfig::AssertFailed("pthread_mutex_init() == 0", "src/mutex", 60);
  }
  ~QijDefaultMutex() override {
    pthread_mutex_destroy(&_impl->mutex);
    delete _impl;
  }
  int lock() override { return pthread_mutex_lock(&_impl->mutex) == 0; }
  int unlock() override { return pthread_mutex_unlock(&_impl->mutex) == 0; }

 private:
  QijDefaultMutexImpl* _impl;
};
}  // namespace

QijMutex* QijMutexFactory::create() { return new QijDefaultMutex; }

QijMutexFactory* QijMutex::_TheMutexFactory = nullptr;
QijMutex* QijMutex::_TheVMGetDefaultVMMutex = nullptr;
QijMutex* QijMutex::_TheVMFileSuffixesMutex = nullptr;
QijMutex* QijMutex::_TheVMHooksMutex = nullptr;
QijMutex* QijMutex::_TheStringRepFactoryMutex = nullptr;
QijMutex* QijMutex::_TheTokenizerMutex = nullptr;
QijMutex* QijMutex::_TheDateMutex = nullptr;
QijMutex* QijMutex::_TheConfigMutex = nullptr;

void QijMutex::InitializeData() {
  if (!_TheMutexFactory) _TheMutexFactory = new QijMutexFactory;
  QijMutex** all[] = {&_TheVMGetDefaultVMMutex, &_TheVMFileSuffixesMutex, &_TheVMHooksMutex,
                      &_TheStringRepFactoryMutex, &_TheTokenizerMutex, &_TheDateMutex,
                      &_TheConfigMutex};
  for (QijMutex** m : all)
    if (!*m) *m = _TheMutexFactory->create();
}

void QijMutex::CleanUpData() {
  delete _TheMutexFactory;
  _TheMutexFactory = nullptr;
  QijMutex** all[] = {&_TheVMGetDefaultVMMutex, &_TheVMFileSuffixesMutex, &_TheVMHooksMutex,
                      &_TheStringRepFactoryMutex, &_TheTokenizerMutex, &_TheDateMutex,
                      &_TheConfigMutex};
  for (QijMutex** m : all) {
    delete *m;
    *m = nullptr;
  }
}

void QijMutex::SetFactory(QijMutexFactory* factory) {
  CleanUpData();
  _TheMutexFactory = factory;
  InitializeData();
}

// ---- configuration values ----

#define QIJ_CFG_VAR_B(name, def) static int _##name##Value = def;
#define QIJ_CFG_VAR_N(name, def) static int _##name##Value = def;
#define QIJ_CFG_VAR_S(name, def) static char* _##name##Value = def;
#define QIJ_CFG_VAR(name, kind, def) QIJ_CFG_VAR_##kind(name, def)
QIJ_CONFIG_PARAMS(QIJ_CFG_VAR)
#undef QIJ_CFG_VAR

#define QIJ_CFG_ACC_B(name)                                  \
  int QijConfig::Get##name() {                               \
    QijMutexLock l(QijMutex::_TheConfigMutex);               \
    return _##name##Value;                                   \
  }                                                          \
  void QijConfig::Set##name(int v) {                         \
    QijMutexLock l(QijMutex::_TheConfigMutex);               \
    _##name##Value = v;                                      \
  }
#define QIJ_CFG_ACC_N(name) QIJ_CFG_ACC_B(name)
#define QIJ_CFG_ACC_S(name)                                  \
  const char* QijConfig::Get##name() {                       \
    QijMutexLock l(QijMutex::_TheConfigMutex);               \
    return _##name##Value;                                   \
  }                                                          \
  void QijConfig::Set##name(const char* v) {                 \
    QijMutexLock l(QijMutex::_TheConfigMutex);               \
    std::free(_##name##Value);                               \
    _##name##Value = v ? strdup(v) : nullptr;                \
  }
#define QIJ_CFG_ACC(name, kind, def) QIJ_CFG_ACC_##kind(name)
QIJ_CONFIG_PARAMS(QIJ_CFG_ACC)
#undef QIJ_CFG_ACC

QijConfigParam* QijConfig::_ParameterList = nullptr;
std::ostream* QijConfig::_TraceOStreamValue = nullptr;
int QijConfig::QijIFlag_UndefToNumberIsError = 0;
static std::ostream* theErrorStream = nullptr;
static std::ofstream* theTraceFile = nullptr;

QijConfigParam::~QijConfigParam() { delete _next; }

int QijBooleanConfigParam::getValue() const {
  QijMutexLock l(QijMutex::_TheConfigMutex);
  return *_loc;
}
void QijBooleanConfigParam::setValue(int v) {
  QijMutexLock l(QijMutex::_TheConfigMutex);
  *_loc = v;
}
void QijBooleanConfigParam::setValueFromString(const char* text) {
  if (!text || std::strcmp(text, "true") == 0) {
    setValue(1);
  } else if (std::strcmp(text, "false") == 0) {
    setValue(0);
  } else {
    std::string m = std::string("Bad boolean value for config parameter ") + _name +
                    ".\nUsing default value.\n";
    QijConfig::PrintImportantMessage(m.c_str());
  }
}

int QijNumericConfigParam::getValue() const {
  QijMutexLock l(QijMutex::_TheConfigMutex);
  return *_loc;
}
void QijNumericConfigParam::setValue(int v) {
  QijMutexLock l(QijMutex::_TheConfigMutex);
  *_loc = v;
}
void QijNumericConfigParam::setValueFromString(const char* text) {
  if (!text) {
    std::string m = std::string("Missing numeric value for config parameter ") + _name +
                    ".\nUsing default value.\n";
    QijConfig::PrintImportantMessage(m.c_str());
    return;
  }
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text) {
    std::string m = std::string("Bad numeric value for config parameter ") + _name +
                    ".\nUsing default value.\n";
    QijConfig::PrintImportantMessage(m.c_str());
    return;
  }
  setValue((int)v);
}

QijStringConfigParam::~QijStringConfigParam() {
  std::free(*_loc);
  *_loc = nullptr;
}
const char* QijStringConfigParam::getValue() const {
  QijMutexLock l(QijMutex::_TheConfigMutex);
  return *_loc;
}
void QijStringConfigParam::setValue(const char* v) {
  QijMutexLock l(QijMutex::_TheConfigMutex);
  std::free(*_loc);
  *_loc = strdup(v);
}
void QijStringConfigParam::setValueFromString(const char* text) {
  if (!text) {
    std::string m = std::string("Missing string value for config parameter ") + _name +
                    ".\nUsing default value.\n" + _name + "\n";
    QijConfig::PrintImportantMessage(m.c_str());
    return;
  }
  setValue(text);
}

void QijConfig::InitializeData() {
  {
    QijMutexLock l(QijMutex::_TheConfigMutex);
    _TraceOStreamValue = &std::cerr;
  }
  if (!_ParameterList) _ParameterList = InitParameters();
}

void QijConfig::CleanUpData() {
  delete _ParameterList;
  _ParameterList = nullptr;
  if (theTraceFile) {
    _TraceOStreamValue = &std::cerr;
    delete theTraceFile;
    theTraceFile = nullptr;
  }
}

QijConfigParam* QijConfig::InitParameters() {
  _ParameterList = nullptr;
  struct Entry {
    const char* name;
    char kind;
    void* loc;
  };
#define QIJ_CFG_ENTRY(name, kind, def) {#name, #kind[0], (void*)&_##name##Value},
  static const Entry entries[] = {QIJ_CONFIG_PARAMS(QIJ_CFG_ENTRY)};
#undef QIJ_CFG_ENTRY
  int n = sizeof(entries) / sizeof(entries[0]);
  QijConfigParam* head = nullptr;
  for (int i = n - 1; i >= 0; i--) {
    const Entry& e = entries[i];
    if (e.kind == 'B')
      head = new QijBooleanConfigParam(e.name, (int*)e.loc, head);
    else if (e.kind == 'N')
      head = new QijNumericConfigParam(e.name, (int*)e.loc, head);
    else
      head = new QijStringConfigParam(e.name, (char**)e.loc, head);
  }
  _ParameterList = head;
  SetConfigurationParameters(std::getenv("QIJCONFIG"));
  return head;
}

const char* QijConfig::FindWordEnd(const char* text, const char* key) {
  size_t klen = std::strlen(key);
  const char* p = text;
  while ((p = std::strstr(p, key)) != nullptr) {
    bool startOk = p == text || !std::isalnum((unsigned char)p[-1]);
    bool endOk = !std::isalnum((unsigned char)p[klen]);
    if (startOk && endOk) return p + klen;
    p++;
  }
  return nullptr;
}

char* QijConfig::GetValueAtWordEnd(const char* p) {
  if (*p != '=') return nullptr;
  p++;
  const char* start;
  const char* end;
  if (*p == '"' || *p == '\'') {
    char q = *p++;
    start = p;
    end = std::strchr(p, q);
    if (!end) end = p + std::strlen(p);
  } else {
    start = p;
    end = p;
    while (*end && !std::isspace((unsigned char)*end)) end++;
  }
  size_t n = end - start;
  char* v = (char*)std::malloc(n + 1);
  std::memcpy(v, start, n);
  v[n] = 0;
  return v;
}

void QijConfig::SetConfigurationParameters(const char* text) {
  if (!text) return;
  for (QijConfigParam* p = _ParameterList; p; p = p->getNext()) {
    const char* end = FindWordEnd(text, p->getName());
    if (!end) continue;
    char* value = GetValueAtWordEnd(end);
    p->setValueFromString(value);
    if (value) {
      if (std::strcmp(p->getName(), "TraceFile") == 0) SetTraceFile();
      std::free(value);
    }
  }
}

QijConfigParam* QijConfig::GetParamNamed(const char* name) {
  for (QijConfigParam* p = _ParameterList; p; p = p->getNext())
    if (std::strcmp(p->getName(), name) == 0) return p;
  return nullptr;
}

void QijConfig::SetTraceFile() {
  const char* path = GetTraceFile();
  if (!path) return;
  std::ofstream* f = new std::ofstream(path, std::ios::out | std::ios::trunc);
  if (!f->is_open()) {
    delete f;
    std::string m = std::string("Cannot open trace output file ") + path +
                    ".\nTracing to default output.\n";
    PrintImportantMessage(m.c_str());
    return;
  }
  QijMutexLock l(QijMutex::_TheConfigMutex);
  delete theTraceFile;
  theTraceFile = f;
  _TraceOStreamValue = f;
}

std::ostream& QijConfig::GetErrorStream() { return theErrorStream ? *theErrorStream : std::cerr; }
void QijConfig::SetErrorStream(std::ostream* s) { theErrorStream = s; }

std::ostream& QijConfig::GetTraceStream() {
  QijMutexLock l(QijMutex::_TheConfigMutex);
  return _TraceOStreamValue ? *_TraceOStreamValue : GetErrorStream();
}

void QijConfig::PrintToErrorOutput(const char* text) {
  std::ostream& err = GetErrorStream();
  err << '\n' << std::flush;
  const char* p = text;
  bool first = true;
  while (*p) {
    const char* nl = std::strchr(p, '\n');
    size_t n = nl ? (size_t)(nl - p) : std::strlen(p);
    err << "** ";
    if (first) err << QijVirtualMachine::GetProductName() << ": ";
    err.write(p, n);
    err << '\n' << std::flush;
    first = false;
    p += n;
    if (*p == '\n') p++;
  }
  err << '\n' << std::flush;
}

void QijConfig::PrintImportantMessage(const char* text) { PrintToErrorOutput(text); }

void QijConfig::PrintFileLoc(std::ostream& s, const char* file, int line) {
  const char* base = file;
  for (const char* p = file; *p; p++)
    if (*p == '/' || *p == '\\') base = p + 1;
  s << "At " << base << "(" << line << "): ";
}

void QijConfig::PrintTraceLoc(const char* file, int line) {
  std::ostream& t = GetTraceStream();
  t << "Trace: ";
  PrintFileLoc(t, file, line);
}

void QijConfig::Break() {}

void QijConfig::RuntimeError(const char* text, int exitFlag) {
  std::string m = std::string("Internal error:\n") + text +
                  "\nHint: Put a breakpoint on QijConfig::Break() to locate this problem.\n";
  if (exitFlag) m += "Exiting the application.\n";
  PrintImportantMessage(m.c_str());
  Break();
  if (exitFlag) std::exit(1);
}

void QijConfig::InternalError(const char* text, const char* file, int line) {
  std::ostringstream s;
  s << text << '\n';
  PrintFileLoc(s, file, line);
  RuntimeError(s.str().c_str(), GetAssertionIsFatal());
}

void QijConfig::AssertFailed(const char* condition, const char* file, int line,
                             const char* text) {
  std::ostringstream s;
  if (text) s << text << '\n';
  PrintFileLoc(s, file, line);
  s << "Assertion failed: " << condition << '\n';
  RuntimeError(s.str().c_str(), GetAssertionIsFatal());
}

void QijConfig::SetInternalFlag(int flag, int value) {
  if (flag != 0) return;
  QijMutexLock l(QijMutex::_TheConfigMutex);
  QijIFlag_UndefToNumberIsError = value;
}

int QijConfig::GetInternalFlag(int flag) {
  if (flag != 0) return 0;
  QijMutexLock l(QijMutex::_TheConfigMutex);
  return QijIFlag_UndefToNumberIsError;
}

// ---- start-up objects ----

int _QijMutexClassLoader::_Counter = 0;
int _QijStringRepFactoryCleanUp::_Counter = 0;
int _QijConfigClassLoader::_Counter = 0;
int _QijVmCleanUp::_Counter = 0;

_QijMutexClassLoader::_QijMutexClassLoader() {
  if (_Counter++ == 0) QijMutex::InitializeData();
}
_QijMutexClassLoader::~_QijMutexClassLoader() {
  if (--_Counter == 0) QijMutex::CleanUpData();
}
_QijStringRepFactoryCleanUp::_QijStringRepFactoryCleanUp() { _Counter++; }
_QijStringRepFactoryCleanUp::~_QijStringRepFactoryCleanUp() {
  if (--_Counter == 0) QijStringRepFactory::CleanUp();
}
_QijConfigClassLoader::_QijConfigClassLoader() {
  if (_Counter++ == 0) QijConfig::InitializeData();
}
_QijConfigClassLoader::~_QijConfigClassLoader() {
  if (--_Counter == 0) QijConfig::CleanUpData();
}
_QijVmCleanUp::_QijVmCleanUp() { _Counter++; }
_QijVmCleanUp::~_QijVmCleanUp() {
  if (--_Counter == 0 && !QijConfig::GetNoCleanUp()) QijVirtualMachine::CleanUp();
}

// The library's own start-up objects, built during static initialisation.
static _QijMutexClassLoader theMutexLoader;
static _QijStringRepFactoryCleanUp theStringRepCleanUp;
static _QijConfigClassLoader theConfigLoader;
static _QijVmCleanUp theVmCleanUp;

static int libraryStartCount = 0;
static _QijMutexClassLoader* libMutex = nullptr;
static _QijStringRepFactoryCleanUp* libStrings = nullptr;
static _QijConfigClassLoader* libConfig = nullptr;
static _QijVmCleanUp* libVm = nullptr;

void QijInitLibrary() {
  if (libraryStartCount++ == 0) {
    libMutex = new _QijMutexClassLoader;
    libStrings = new _QijStringRepFactoryCleanUp;
    libConfig = new _QijConfigClassLoader;
    libVm = new _QijVmCleanUp;
  }
}

void QijFreeLibrary() {
  if (libraryStartCount <= 0) return;
  if (--libraryStartCount == 0) {
    delete libVm;
    delete libConfig;
    delete libStrings;
    delete libMutex;
    libVm = nullptr;
    libConfig = nullptr;
    libStrings = nullptr;
    libMutex = nullptr;
  }
}

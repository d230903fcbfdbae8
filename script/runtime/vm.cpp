// Virtual machine set-up and teardown, shared constants, error returns,
// hooks and execution control.
#include "script/runtime/vm.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "script/runtime/config.h"
#include "script/runtime/hproxy.h"
#include "script/runtime/libs.h"
#include "script/runtime/tester.h"

QijVirtualMachine* QijVirtualMachine::_TheDefaultVM = nullptr;

QijVirtualMachine::QijVirtualMachine()
    : _gcCurrentRoot(nullptr),
      _gcIsolated(nullptr),
      _gcDepth(0),
      _pendingCtrlC(0),
      _currentIde(nullptr),
      _defaultIde(nullptr),
      _beingDestroyed(0),
      _debuggerDepth(0),
      _symbolTable(nullptr),
      _tempHeap(nullptr),
      _messageDb(nullptr),
      _dataList(nullptr),
      _gcFrequency(0),
      _memory(0),
      _memoryLowWater(0),
      _gcEnabled(0),
      _hooks(nullptr),
      _hookIterationDepth(0),
      _stmtBaseline(INT_MAX),
      _stmtCountdown(INT_MAX),
      _trapErrors(0),
      _exception(nullptr),
      _callFrame(nullptr),
      _frameSerial(0),
      _stackDepth(0),
      _ctrlCCount(0),
      _handleTable(nullptr),
      _defaultFileFinder(nullptr),
      _breakException(nullptr),
      _continueException(nullptr),
      _returnException(nullptr),
      _interruptException(nullptr),
      _tester(nullptr),
      _numberPrintMode(0),
      _randomState(0) {
  if (QijConfig::GetUseLocaleAll())
    std::setlocale(LC_ALL, "");
  else if (QijConfig::GetUseLocaleCharType())
    std::setlocale(LC_CTYPE, "");
  _randomState = 1;  // the Math library seeds it properly
  _messageDb = new QijMessageDescDb;
  QijInitSysMessages(_messageDb);
  _trapErrors = 1;
  _symbolTable = new QijSymbolTable(this, QijConfig::GetSymbolTableSize(),
                                    QijConfig::GetSymbolTableThreshold());
  int heapSize = QijConfig::GetTempHeapDefaultSize();
  _tempHeap = new QijTempHeap(heapSize > 0 ? heapSize : 2000);
  _memory = 0;
  _gcFrequency = QijConfig::GetGCFrequency() + 100;
  _memoryLowWater = (uint64_t)(int64_t)QijConfig::GetInitialMemorySize();
  _gcEnabled = 1;

  // Global values.
  _undefined = new QijHUndef(this);
  _true = new QijHBoolean(this, 1);
  _false = new QijHBoolean(this, 0);
  _null = new QijHNull(this);
  _breakException = new QijBreakException;
  _continueException = new QijContinueException;
  _returnException = new QijReturnException;
  _interruptException = new QijInterruptException;
  _typeNumber = new QijHString(this, "number");
  _typeBoolean = new QijHString(this, "boolean");
  _typeUndefined = new QijHString(this, "undefined");
  _typeString = new QijHString(this, "string");
  _typeObject = new QijHString(this, "object");
  _typeFunction = new QijHString(this, "function");
  _typeDate = new QijHString(this, "date");
  _strTrue = new QijHString(this, "true");
  _strFalse = new QijHString(this, "false");
  _strNull = new QijHString(this, "null");
  getSymbol("toString", _symToString);
  getSymbol("length", _symLength);
  getSymbol("prototype", _symPrototype);
  for (int i = 0; i < 111; i++) _smallNumbers[i] = new QijHNumber(this, i - 10);
  _nan = new QijHNumber(this, QijCreateNan());
  _posInf = new QijHNumber(this, QijCreatePosInfinity());
  _negInf = new QijHNumber(this, QijCreateNegInfinity());
  _objectString = new QijHString(this, "[object Object]");
  QijHValuePtr* protos[] = {&_stringPrototype,    &_functionPrototype, &_numberPrototype,
                            &_booleanPrototype,   &_undefinedPrototype, &_arrayPrototype,
                            &_datePrototype,      &_objectPrototype};
  for (QijHValuePtr* p : protos) *p = new QijHSymbolMap(this, 0, 1);

  _globalObject = new QijHSymbolMap(this, 50, 1.3);
  _brandObject = new QijHSymbolMap(this, 0, 1);
  _globalObject->putNamedProperty(makeSymbol("Vantix"), _brandObject);
  _globalEnv = new QijHObjectEnvironment(this, _globalObject, _undefined, nullptr,
                                         QijHEnvironmentPtr());
  _currentEnv = _globalEnv;
  _callFrame = nullptr;
  _frameSerial = 0;
  _stackDepth = QijConfig::GetStackDepth();
  _defaultIde = new QijDefaultIde(this);
  _currentIde = _defaultIde;
  _debuggerDepth = 0;
  _exception = nullptr;
  _ctrlCCount = 0;
  _handleTable = new QijCppHandleTable(this, QijConfig::GetHandleTableSize(),
                                       QijConfig::GetHandleTableThreshold());
  _tester = new QijTester(this);
  _defaultFileFinder = new QijDefaultFileFinder;
  _fileFinders.append(_defaultFileFinder);

  QijInitLibMsg(this);
  QijInitLibConfig(this);
  QijInitLibGC(this);
  QijInitLibDebugPrint(this);
  QijInitLibEval(this);
  QijInitLibString(this);
  QijInitLibArray(this);
  QijInitLibMath(this);
  QijInitLibBool(this);
  QijInitLibNumber(this);
  QijInitLibDebug(this);
  QijInitLibObject(this);
  QijInitLibDate(this);

  const char* init = QijConfig::GetInitScriptFile();
  if (init && *init) {
    std::string path(init);
    QijHValuePtr r;
    if (loadScript(path.c_str(), r, 0) != QIJ_STAT_OK) cleanUpException();
  }
}

QijVirtualMachine::~QijVirtualMachine() {
  _beingDestroyed = 1;
  for (QijHookEntry* e = _hooks; e;) {
    QijHookEntry* n = e->next;
    if (e->hook && (e->hook->getType() == 0 || e->hook->isInterruptHook())) delete e->hook;
    delete e;
    e = n;
  }
  _hooks = nullptr;
  for (int i = 0; i < _fileFinders.getCount(); i++)
    if (_fileFinders[i] == _defaultFileFinder) {
      _fileFinders.remove(i);
      break;
    }
  delete _defaultFileFinder;
  _defaultFileFinder = nullptr;
  // A pending runtime error holds values; let it go while the heap is alive.
  cleanUpException();
  _exception = nullptr;
  delete _tester;
  _tester = nullptr;
  delete _tempHeap;
  _tempHeap = nullptr;
  delete _defaultIde;
  _defaultIde = nullptr;
  _currentIde = nullptr;
  delete _handleTable;
  _handleTable = nullptr;

  _currentEnv = nullptr;
  _globalEnv = nullptr;
  _globalObject = nullptr;
  _brandObject = nullptr;

  _undefined = nullptr;
  _true = nullptr;
  _false = nullptr;
  _null = nullptr;
  delete _breakException;
  delete _continueException;
  delete _returnException;
  delete _interruptException;
  _breakException = _continueException = _returnException = _interruptException = nullptr;
  _typeNumber = _typeBoolean = _typeUndefined = _typeString = _typeObject = _typeFunction =
      _typeDate = nullptr;
  _strTrue = _strFalse = _strNull = nullptr;
  _symToString = _symLength = _symPrototype = nullptr;
  for (int i = 0; i < 111; i++) _smallNumbers[i] = nullptr;
  _nan = _posInf = _negInf = nullptr;
  _objectString = nullptr;
  QijHValuePtr* protos[] = {&_stringPrototype,    &_functionPrototype, &_numberPrototype,
                            &_booleanPrototype,   &_undefinedPrototype, &_arrayPrototype,
                            &_datePrototype,      &_objectPrototype};
  for (QijHValuePtr* p : protos) *p = nullptr;

  cleanUpProxyDescs();

  // The last collection always runs, so that cycles (script functions and
  // the global object, for one) do not outlive the machine as leaks; the
  // setting decides whether survivors are reported.
  _gcEnabled = 1;
  GC();
  if (QijConfig::GetRunGCOnVMDestruction()) {
    if (_dataList && QijConfig::GetCheckLeaks()) {
      QijConfig::RuntimeError(
          "This program is deleting a virtual machine\n"
          "but it still contains references to QijHxxx objects\n"
          "created with this virtual machine.\n\n"
          "To have these objects printed, add the following call\n"
          "to your program initialization:\n"
          "    QijConfig::SetPrintUncollectedRootObjects(QijTrue);\n",
          0);
      if (QijConfig::GetPrintUncollectedObjects()) debugPrintAllocated(QijConfig::GetTraceStream(), 1);
    }
  }
  // Whatever remains becomes an orphan; the symbol table goes only now, so
  // orphan symbols find no table to unlink from.
  for (QijHData* d = _dataList; d;) {
    QijHData* n = d->_next;
    d->_vm = nullptr;
    d->_prevLink = nullptr;
    d->_next = nullptr;
    d = n;
  }
  _dataList = nullptr;
  delete _symbolTable;
  _symbolTable = nullptr;
  // Errors still held by the host outlive the machine detached.
  for (QijRuntimeError* e = _liveErrors; e;) {
    QijRuntimeError* n = e->_nextError;
    e->detachFromMachine();
    e->_prevError = e->_nextError = nullptr;
    e = n;
  }
  _liveErrors = nullptr;
  deleteProxyDescs();
  delete _messageDb;
  _messageDb = nullptr;
}

// ---- class-wide ----

bool QijVirtualMachine::Initialize() {
  if (QijMutex::_TheVMHooksMutex) QijMutex::_TheVMHooksMutex->lock();
  if (QijMutex::_TheVMHooksMutex) QijMutex::_TheVMHooksMutex->unlock();
  return true;
}
bool QijVirtualMachine::UnInitialize() { return Initialize(); }

QijVirtualMachine* QijVirtualMachine::GetDefaultVM() {
  QijMutexLock l(QijMutex::_TheVMGetDefaultVMMutex);
  if (!_TheDefaultVM) _TheDefaultVM = new QijVirtualMachine;
  return _TheDefaultVM;
}

void QijVirtualMachine::CleanUp() {
  delete _TheDefaultVM;
  _TheDefaultVM = nullptr;
}

void QijVirtualMachine::CheckVersion(const char* name, int build) {
  if (!QijConfig::GetPrintVersion()) return;
  std::ostringstream s;
  s << GetProductName() << " " << GetVersionString() << "\n";
  s << "Build number: " << GetBuildNumber();
  if (build == -1) s << " QijVersion: @(#)OSTREL VANTIX Script 2.13 (20)";
  s << "\n";
  s << "Build number for " << name << ": " << build << "\n";
  QijConfig::PrintImportantMessage(s.str().c_str());
}

const char** QijVirtualMachine::GetFileSuffixes(int& count) {
  static const char* suffixes[] = {".js", ".vs", ".vjs"};
  QijMutexLock l(QijMutex::_TheVMFileSuffixesMutex);
  count = 3;
  return suffixes;
}

// ---- shared constants ----

void QijVirtualMachine::getNumber(double x, QijHValuePtr& result) {
  if (!std::isfinite(x)) {
    switch (QijGetNumberType(x)) {
      case 1: result = _nan; return;
      case 2: result = _posInf; return;
      case 3: result = _negInf; return;
      default:
        QijConfig::InternalError("Bad number type case", "src/vm", 572);
        result = _nan;
        return;
    }
  }
  if (x >= -10 && x <= 100) {
    int i = (int)x;
    if ((double)i == x) {
      result = _smallNumbers[i + 10];
      return;
    }
  }
  result = new QijHNumber(this, x);
}

void QijVirtualMachine::getSymbol(const char* name, QijHSymbolPtr& result) {
  _symbolTable->getSymbol(name, result);
}

const char* QijVirtualMachine::getMessageFormat(int id) {
  QijMessageDesc* d = _messageDb->findMessageDesc(id);
  return d ? d->getFormat().getStringU() : "";
}

QijHStringPtr QijVirtualMachine::makeString(const char* text) {
  return QijHStringPtr(new QijHString(this, text));
}

// ---- proxy descriptors ----

void QijVirtualMachine::registerCppProxyDesc(QijCppProxyDesc* desc) {
  _proxyDescs.append(desc);
  desc->initialize(this);
}

QijCppProxyClass* QijVirtualMachine::getCppProxyClass(const char* name) {
  QijHSymbolPtr sym = makeSymbol(name);
  for (int i = 0; i < _proxyDescs.getCount(); i++) {
    QijCppProxyDesc* d = (QijCppProxyDesc*)_proxyDescs[i];
    if (d->isClass(sym)) return static_cast<QijCppProxyClass*>(d);
  }
  return nullptr;
}

void QijVirtualMachine::cleanUpProxyDescs() {
  for (int i = 0; i < _proxyDescs.getCount(); i++) ((QijCppProxyDesc*)_proxyDescs[i])->cleanUp();
}

// The machine owns the descriptors registered with it, in registration order.
void QijVirtualMachine::deleteProxyDescs() {
  for (int i = 0; i < _proxyDescs.getCount(); i++) delete (QijCppProxyDesc*)_proxyDescs[i];
  while (_proxyDescs.getCount() > 0) _proxyDescs.remove(_proxyDescs.getCount() - 1);
}

bool QijVirtualMachine::checkConsistency() {
  if (!_beingDestroyed) return true;
  QijConfig::RuntimeError(
      "This programs references a virtual machine which is currently being deleted.\n", 0);
  return false;
}

// ---- errors ----

QijStatus QijVirtualMachine::returnError(int id) {
  setError(new QijRuntimeError(this, id));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(int id, const char* s) {
  setError(new QijRuntimeError(this, id, s));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(int id, const char* s1, const char* s2, const char* s3) {
  setError(new QijRuntimeError(this, QijHSymbolPtr(), id, s1, s2, s3));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(int id, const QijHValuePtr& v) {
  setError(new QijRuntimeError(this, id, v));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(int id, const char* s, const QijHValuePtr& v) {
  setError(new QijRuntimeError(this, id, s, v));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(int id, const QijHValuePtr& v1, const QijHValuePtr& v2) {
  setError(new QijRuntimeError(this, id, v1, v2));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(int id, const char* s, const QijHValuePtr& v1,
                                         const QijHValuePtr& v2) {
  setError(new QijRuntimeError(this, id, s, v1, v2));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(const QijHSymbolPtr& name, int id) {
  setError(new QijRuntimeError(this, name, id));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(const QijHSymbolPtr& name, int id, const char* s) {
  setError(new QijRuntimeError(this, name, id, s));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(const QijHSymbolPtr& name, int id, const char* s1,
                                         const char* s2) {
  setError(new QijRuntimeError(this, name, id, s1, s2));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(const QijHSymbolPtr& name, int id, const char* s1,
                                         const char* s2, const char* s3) {
  setError(new QijRuntimeError(this, name, id, s1, s2, s3));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(const QijHSymbolPtr& name, int id, const char* s1,
                                         const char* s2, const QijHValuePtr& v) {
  setError(new QijRuntimeError(this, name, id, s1, s2, v));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(const QijHSymbolPtr& name, int id, const QijHValuePtr& v) {
  setError(new QijRuntimeError(this, name, id, v));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(const QijHSymbolPtr& name, int id, const char* s,
                                         const QijHValuePtr& v) {
  setError(new QijRuntimeError(this, name, id, s, v));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(const QijHSymbolPtr& name, int id, const QijHValuePtr& v1,
                                         const QijHValuePtr& v2) {
  setError(new QijRuntimeError(this, name, id, v1, v2));
  return QIJ_STAT_ERROR;
}
QijStatus QijVirtualMachine::returnError(const QijHSymbolPtr& name, int id, const char* s,
                                         const QijHValuePtr& v1, const QijHValuePtr& v2) {
  setError(new QijRuntimeError(this, name, id, s, v1, v2));
  return QIJ_STAT_ERROR;
}

static std::string symbolText(const QijHSymbolPtr& name) {
  return name ? std::string(name->getName(), name->getLength()) : std::string();
}

QijStatus QijVirtualMachine::returnSetReadOnlyPropertyStatus(const QijHSymbolPtr& name,
                                                            const QijHValuePtr& value) {
  return returnError(RT_CANNOT_SET_PROPERTY, symbolText(name).c_str(), value);
}
QijStatus QijVirtualMachine::returnDeleteDontDeletePropertyStatus(const QijHSymbolPtr& name,
                                                                 const QijHValuePtr& value) {
  return returnError(RT_CANNOT_DELETE_PROPERTY, symbolText(name).c_str(), value);
}
QijStatus QijVirtualMachine::returnDeleteLocalVariableStatus() {
  return returnError(RT_CANNOT_DELETE_LOCAL_VAR);
}

// A runtime error still pending when a new one arrives was never consumed
// (a consumer releases it, which also clears the slot); it is released here
// so that it cannot leak. Code that sets an error aside takes it out of the
// slot first.
void QijVirtualMachine::setError(QijRuntimeError* error) {
  if (_exception && _exception != error && _exception->isRuntimeError()) {
    QijException* old = _exception;
    _exception = nullptr;
    old->cleanUp();
  }
  _exception = error;
  deleteInterruptHooks();
  if (_callFrame) {
    QijHSourceDescPtr src;
    int line;
    _callFrame->getSourceLoc(src, line);
    error->setSourceLoc(src, line);
  } else {
    error->setSourceLoc(QijHSourceDescPtr(), 0);
  }
  if (_trapErrors && _currentIde) {
    struct Depth {
      int& d;
      explicit Depth(int& x) : d(x) { ++d; }
      ~Depth() { --d; }
    } depth(_debuggerDepth);
    _currentIde->trapRuntimeError(error);
  }
}

void QijVirtualMachine::cleanUpException() {
  if (_exception && _exception->isRuntimeError()) {
    QijException* e = _exception;
    _exception = nullptr;
    e->cleanUp();
  }
}

void QijVirtualMachine::manageStackOverflow() {
  _stackDepth = 10;
  setError(new QijRuntimeError(this, RT_STACK_OVERFLOW));
  _stackDepth = 1;
}

namespace {
thread_local uintptr_t stackLimit = 0;

uintptr_t computeStackLimit() {
  char here;
  size_t size = 0;
  uintptr_t low = 0;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* addr = nullptr;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0) low = (uintptr_t)addr;
    pthread_attr_destroy(&attr);
  }
  if (!low || size == 0) {
    rlimit rl;
    size = 8u << 20;
    if (getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) size = rl.rlim_cur;
    low = (uintptr_t)&here - size + (64u << 10);
  }
  // Keep a reserve for the error report and the unwinding.
  size_t reserve = size / 4 < (512u << 10) ? size / 4 : (512u << 10);
  return low + reserve;
}
}  // namespace

bool QijVirtualMachine::nativeStackLow() {
  char here;
  if (!stackLimit) stackLimit = computeStackLimit();
  return (uintptr_t)&here < stackLimit;
}

void QijVirtualMachine::manageNativeStackOverflow() {
  int saved = _stackDepth;
  _stackDepth = 10;
  setError(new QijRuntimeError(this, RT_STACK_OVERFLOW));
  _stackDepth = saved;
}

QijStatus QijVirtualMachine::interrupt() {
  _ctrlCCount = 0;
  deleteInterruptHooks();
  int r;
  {
    ++_debuggerDepth;
    r = _currentIde ? _currentIde->trapInterruption() : 0;
    --_debuggerDepth;
  }
  if (r) return QIJ_STAT_OK;
  _exception = _interruptException;
  return QIJ_STAT_ERROR;
}

// ---- hooks ----

int QijVirtualMachine::findMinHookCount() {
  int m = INT_MAX;
  for (QijHookEntry* e = _hooks; e; e = e->next)
    if (e->hook && e->hook->_countdown < m) m = e->hook->_countdown;
  return m;
}

void QijVirtualMachine::updateStmtCount() {
  int m = findMinHookCount();
  if (m < _stmtCountdown) {
    _stmtBaseline = (int)((long long)m + _stmtBaseline - _stmtCountdown);
    _stmtCountdown = m;
  }
}

void QijVirtualMachine::cleanHookList() {
  if (_hookIterationDepth != 0) return;
  QijHookEntry** link = &_hooks;
  while (*link) {
    QijHookEntry* e = *link;
    if (!e->hook) {
      *link = e->next;
      delete e;
    } else {
      link = &e->next;
    }
  }
}

void QijVirtualMachine::addHook(QijHook* hook) {
  _hooks = new QijHookEntry{hook, _hooks};
  updateStmtCount();
  cleanHookList();
}

void QijVirtualMachine::removeHook(QijHook* hook) {
  for (QijHookEntry* e = _hooks; e; e = e->next)
    if (e->hook == hook) e->hook = nullptr;
  updateStmtCount();
  cleanHookList();
}

QijHook* QijVirtualMachine::getHook(int type) {
  for (QijHookEntry* e = _hooks; e; e = e->next)
    if (e->hook && e->hook->getType() == type) return e->hook;
  return nullptr;
}

QijHook* QijVirtualMachine::stopNext() {
  QijHook* h = getHook(1);
  if (!h) addHook(h = new QijStopNextHook(this));
  return h;
}
QijHook* QijVirtualMachine::stepOut() {
  QijHook* h = getHook(2);
  if (!h) addHook(h = new QijStepOutHook(this));
  return h;
}
QijHook* QijVirtualMachine::stepIn() {
  QijHook* h = getHook(3);
  if (!h) addHook(h = new QijStepInHook(this));
  return h;
}
QijHook* QijVirtualMachine::stepOver() {
  QijHook* h = getHook(4);
  if (!h) addHook(h = new QijStepOverHook(this));
  return h;
}

void QijVirtualMachine::deleteInterruptHooks() {
  ++_hookIterationDepth;
  for (QijHookEntry* e = _hooks; e; e = e->next) {
    QijHook* h = e->hook;
    if (h && h->isInterruptHook()) {
      removeHook(h);
      delete h;
    }
  }
  --_hookIterationDepth;
}

QijStatus QijVirtualMachine::runHooks() {
  // A Ctrl-C recorded by the signal handler becomes a stop request here.
  if (_pendingCtrlC) {
    _pendingCtrlC = 0;
    stopNext();
  }
  if (_memoryExceeded) {
    GC();
    if (_memory > _memoryLimit) {
      // Stay armed: every later statement fails too until memory goes down.
      _stmtCountdown = 1;
      _stmtBaseline = 1;
      return returnOutOfMemory();
    }
    _memoryExceeded = 0;
  }
  cleanHookList();
  int elapsed = _stmtBaseline;
  for (QijHookEntry* e = _hooks; e; e = e->next)
    if (e->hook) e->hook->_countdown -= elapsed;
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  };
  {
    Depth depth(_hookIterationDepth);
    for (QijHookEntry* e = _hooks; e; e = e->next) {
      QijHook* h = e->hook;
      if (h && h->_countdown <= 0) {
        h->_countdown = h->_period;
        _stmtBaseline = 1;
        _stmtCountdown = 1;
        int r = h->run();
        if (r != 0) return (QijStatus)r;
      }
    }
  }
  int m = findMinHookCount();
  _stmtBaseline = m;
  _stmtCountdown = m;
  cleanHookList();
  return QIJ_STAT_OK;
}

// The handler only records the request; the machine turns it into a stop at
// its next hook check.
static volatile sig_atomic_t maxCtrlC = 3;

void QijVirtualMachine::QijCtrlCHandler(int) {
  QijVirtualMachine* vm = _TheDefaultVM;
  if (vm) {
    if (vm->_ctrlCCount >= maxCtrlC) std::_Exit(1);
    vm->_ctrlCCount = vm->_ctrlCCount + 1;
    vm->_pendingCtrlC = 1;
    vm->_stmtCountdown = 1;
  }
  std::signal(SIGINT, QijCtrlCHandler);
}

// The limit is read here, not in the handler, which may take no lock.
void (*QijVirtualMachine::allowCtrlCHandling())(int) {
  maxCtrlC = QijConfig::GetNMaxCtrlC();
  return std::signal(SIGINT, QijCtrlCHandler);
}
void QijVirtualMachine::restoreCtrlCHandling(void (*handler)(int)) { std::signal(SIGINT, handler); }

int QijVirtualMachine::writeStdOut(const char* text) {
  return _currentIde ? _currentIde->writeStdOut(text) : 0;
}

// ---- handles ----

void QijVirtualMachine::makeHandle(void* address, QijHCppHandlePtr& result) {
  result = _handleTable->makeHandleU(address);
}
void QijVirtualMachine::unregisterHandle(void* address) { _handleTable->unregisterHandle(address); }

// ---- file finders ----

char* QijDefaultFileFinder::findFile(const char* name) {
  struct stat st;
  if (::stat(name, &st) == 0) {
    size_t n = std::strlen(name);
    char* r = new char[n + 1];
    std::memcpy(r, name, n + 1);
    return r;
  }
  int count;
  const char** suffixes = QijVirtualMachine::GetFileSuffixes(count);
  for (int i = 0; i < count; i++) {
    std::string p = std::string(name) + suffixes[i];
    if (::stat(p.c_str(), &st) == 0) {
      char* r = new char[p.size() + 1];
      std::memcpy(r, p.c_str(), p.size() + 1);
      return r;
    }
  }
  return nullptr;
}

void QijVirtualMachine::addFileFinder(QijFileFinder* f) { _fileFinders.append(f); }
void QijVirtualMachine::removeFileFinder(QijFileFinder* f) {
  for (int i = 0; i < _fileFinders.getCount(); i++)
    if (_fileFinders[i] == f) {
      _fileFinders.remove(i);
      return;
    }
}
char* QijVirtualMachine::findFile(const char* name) {
  for (int i = 0; i < _fileFinders.getCount(); i++) {
    char* r = ((QijFileFinder*)_fileFinders[i])->findFile(name);
    if (r) return r;
  }
  return nullptr;
}

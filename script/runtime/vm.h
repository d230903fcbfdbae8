// The virtual machine: owner of every script value, the shared constants,
// the symbol and message tables, the call stack, hooks and the collector.
#pragma once

#include <csignal>
#include <iosfwd>

#include "script/runtime/environment.h"
#include "script/runtime/exception.h"
#include "script/runtime/hook.h"
#include "script/runtime/hprim.h"
#include "script/runtime/message.h"

class QijCppProxyDesc;
class QijCppProxyClass;
class QijCppHandleTable;
class QijFileFinder;
class QijDefaultFileFinder;
class QijCompilerInput;
class QijTester;

class QijFileFinder {
 public:
  virtual ~QijFileFinder() {}
  // A new array (delete[]) naming an existing file, or null.
  virtual char* findFile(const char* name) = 0;
};

class QijDefaultFileFinder : public QijFileFinder {
 public:
  char* findFile(const char* name) override;
};

struct QijHookEntry {
  QijHook* hook;
  QijHookEntry* next;
};

class QijVirtualMachine {
 public:
  QijVirtualMachine();
  ~QijVirtualMachine();
  QijVirtualMachine(const QijVirtualMachine&) = delete;
  QijVirtualMachine& operator=(const QijVirtualMachine&) = delete;

  // Class-wide.
  static bool Initialize();
  static bool UnInitialize();
  static QijVirtualMachine* GetDefaultVM();
  static void CleanUp();
  static const char* GetProductName() { return "OSTREL VANTIX Script"; }
  static const char* GetVersionString() { return "2.13"; }
  static int GetVersion() { return 213; }
  static int GetBuildNumber() { return 20; }
  static void CheckVersion(const char* name, int build);
  static const char** GetFileSuffixes(int& count);
  static QijVirtualMachine* _TheDefaultVM;

  // Shared constants.
  void getNumber(double x, QijHValuePtr& result);
  QijHValuePtr makeNumber(double x) {
    QijHValuePtr r;
    getNumber(x, r);
    return r;
  }
  void getNaN(QijHValuePtr& result) { result = _nan; }
  void getPosInfinity(QijHValuePtr& result) { result = _posInf; }
  void getNegInfinity(QijHValuePtr& result) { result = _negInf; }
  void getSymbol(const char* name, QijHSymbolPtr& result);
  QijHSymbolPtr makeSymbol(const char* name) {
    QijHSymbolPtr r;
    getSymbol(name, r);
    return r;
  }
  const char* getMessageFormat(int id);
  const QijHValuePtr& getBoolean(int b) const { return b ? _true : _false; }
  QijHStringPtr makeString(const char* text);

  // Proxy descriptors.
  void registerCppProxyDesc(QijCppProxyDesc* desc);
  QijCppProxyClass* getCppProxyClass(const char* name);
  // Registered descriptors, in registration order.
  int getCppProxyDescCount() const { return _proxyDescs.getCount(); }
  QijCppProxyDesc* getCppProxyDesc(int i) const { return static_cast<QijCppProxyDesc*>(_proxyDescs[i]); }
  void cleanUpProxyDescs();
  void deleteProxyDescs();

  bool checkConsistency();

  // Errors (all answer QIJ_STAT_ERROR).
  QijStatus returnError(int id);
  QijStatus returnError(int id, const char* s);
  QijStatus returnError(int id, const char* s1, const char* s2, const char* s3);
  QijStatus returnError(int id, const QijHValuePtr& v);
  QijStatus returnError(int id, const char* s, const QijHValuePtr& v);
  QijStatus returnError(int id, const QijHValuePtr& v1, const QijHValuePtr& v2);
  QijStatus returnError(int id, const char* s, const QijHValuePtr& v1, const QijHValuePtr& v2);
  QijStatus returnError(const QijHSymbolPtr& name, int id);
  QijStatus returnError(const QijHSymbolPtr& name, int id, const char* s);
  QijStatus returnError(const QijHSymbolPtr& name, int id, const char* s1, const char* s2);
  QijStatus returnError(const QijHSymbolPtr& name, int id, const char* s1, const char* s2,
                        const char* s3);
  QijStatus returnError(const QijHSymbolPtr& name, int id, const char* s1, const char* s2,
                        const QijHValuePtr& v);
  QijStatus returnError(const QijHSymbolPtr& name, int id, const QijHValuePtr& v);
  QijStatus returnError(const QijHSymbolPtr& name, int id, const char* s, const QijHValuePtr& v);
  QijStatus returnError(const QijHSymbolPtr& name, int id, const QijHValuePtr& v1,
                        const QijHValuePtr& v2);
  QijStatus returnError(const QijHSymbolPtr& name, int id, const char* s,
                        const QijHValuePtr& v1, const QijHValuePtr& v2);
  QijStatus returnSetReadOnlyPropertyStatus(const QijHSymbolPtr& name, const QijHValuePtr& value);
  QijStatus returnDeleteDontDeletePropertyStatus(const QijHSymbolPtr& name,
                                                 const QijHValuePtr& value);
  QijStatus returnDeleteLocalVariableStatus();

  void setError(QijRuntimeError* error);
  void manageStackOverflow();
  // True when the native stack of this thread is nearly used up; a run that
  // finds it so fails with the stack-overflow error instead of crashing.
  bool nativeStackLow();
  void manageNativeStackOverflow();
  QijStatus interrupt();
  QijStatus runHooks();
  // Pending exception access.
  QijException* getException() const { return _exception; }
  void setException(QijException* e) { _exception = e; }
  // Releases a pending runtime error (markers stay).
  void cleanUpException();

  // Hooks.
  void addHook(QijHook* hook);
  void removeHook(QijHook* hook);
  QijHook* getHook(int type);
  QijHook* stopNext();
  QijHook* stepOut();
  QijHook* stepIn();
  QijHook* stepOver();
  void cleanHookList();
  int findMinHookCount();
  void updateStmtCount();
  void deleteInterruptHooks();
  static void (*allowCtrlCHandling())(int);
  static void restoreCtrlCHandling(void (*handler)(int));

  // Called by every executed statement.
  QijStatus countStatement() {
    if (_stmtCountdown-- == 1) return runHooks();
    return QIJ_STAT_OK;
  }

  // Collector.
  void GC();
  void checkMemory();
  void requireGC();
  void runGCHook();
  void allocateMemory(int n);
  void freeMemory(int n);
  uint64_t getMemoryEx() const { return _memory; }
  // Accounted memory beyond which running code fails with "out of memory"
  // at the next statement (after a collection could not bring it down).
  void setMemoryLimit(uint64_t n) { _memoryLimit = n; }
  uint64_t getMemoryLimit() const { return _memoryLimit; }
  QijStatus returnOutOfMemory();
  uint64_t getMemoryLowWater() const { return _memoryLowWater; }
  int getGCDepth() const { return _gcDepth; }
  int countAllocated() const;
  void debugPrintAllocated(std::ostream& s, int all);
  void debugPrintRoots(std::ostream& s, int all);
  void debugPrintIsolated(std::ostream& s, int all);

  // Handles of native objects.
  void makeHandle(void* address, QijHCppHandlePtr& result);
  void unregisterHandle(void* address);
  QijCppHandleTable* getHandleTable() const { return _handleTable; }

  // Loading and running.
  void addFileFinder(QijFileFinder* f);
  void removeFileFinder(QijFileFinder* f);
  char* findFile(const char* name);
  QijStatus loadScript(const char* path, QijHValuePtr& result, int flags);
  QijStatus runString(const char* text, QijHValuePtr& result, int flags);
  QijStatus loadScript(QijCompilerInput& input, QijHValuePtr& result, int flags);

  // Script output through the current debugger.
  int writeStdOut(const char* text);

  // Accessors.
  QijSymbolTable* getSymbolTable() const { return _symbolTable; }
  QijMessageDescDb* getMessageDb() const { return _messageDb; }
  QijMessageDescDb* getMessageDescDb() const { return _messageDb; }
  // Next raw random integer (0 to 2147483647) of the machine's generator.
  int random();
  QijTempHeap* getTempHeap() const { return _tempHeap; }
  QijIde* getIde() const { return _currentIde; }
  void setIde(QijIde* ide) { _currentIde = ide ? ide : _defaultIde; }
  QijIde* getDefaultIde() const { return _defaultIde; }
  QijCallFrame* getCallFrame() const { return _callFrame; }
  void setCallFrame(QijCallFrame* f) { _callFrame = f; }
  const QijHEnvironmentPtr& getEnvironment() const { return _currentEnv; }
  void setEnvironment(const QijHEnvironmentPtr& e) { _currentEnv = e; }
  const QijHEnvironmentPtr& getGlobalEnvironment() const { return _globalEnv; }
  const QijHValuePtr& getGlobalObject() const { return _globalObject; }
  const QijHValuePtr& getBrandObject() const { return _brandObject; }
  int nextFrameSerial() { return _frameSerial++; }
  int& stackDepth() { return _stackDepth; }
  int getTrapErrors() const { return _trapErrors; }
  void setTrapErrors(int t) { _trapErrors = t; }
  int getGCEnabled() const { return _gcEnabled; }
  void setGCEnabled(int e) { _gcEnabled = e; }
  int isBeingDestroyed() const { return _beingDestroyed; }
  int getNumberPrintMode() const { return _numberPrintMode; }
  void setNumberPrintMode(int m) { _numberPrintMode = m; }
  int getStmtCountdown() const { return _stmtCountdown; }
  int getCtrlCCount() const { return _ctrlCCount; }
  int getDebuggerDepth() const { return _debuggerDepth; }
  QijHData** getDataListHead() { return &_dataList; }
  QijTester* getTester() const { return _tester; }
  unsigned int* getRandomState() { return &_randomState; }

  QijRuntimeError*& liveErrors() { return _liveErrors; }
  QijException* getBreakException() const { return _breakException; }
  QijException* getContinueException() const { return _continueException; }
  QijException* getReturnException() const { return _returnException; }
  QijException* getInterruptException() const { return _interruptException; }

  // Unique values and shared constants, readable by every part.
  QijHValuePtr _undefined, _true, _false, _null;
  QijHStringPtr _typeNumber, _typeBoolean, _typeUndefined, _typeString, _typeObject,
      _typeFunction, _typeDate;
  QijHStringPtr _strTrue, _strFalse, _strNull;
  QijHSymbolPtr _symToString, _symLength, _symPrototype;
  QijHValuePtr _smallNumbers[111];
  QijHValuePtr _nan, _posInf, _negInf;
  QijHStringPtr _objectString;
  QijHValuePtr _stringPrototype, _functionPrototype, _numberPrototype, _booleanPrototype,
      _undefinedPrototype, _arrayPrototype, _datePrototype, _objectPrototype;

  // Internal to the collector.
  QijHData* _gcCurrentRoot;
  QijHData* _gcIsolated;
  int _gcDepth;
  volatile sig_atomic_t _pendingCtrlC;

 private:
  friend class QijWithTrapErrors;
  QijIde* _currentIde;
  QijIde* _defaultIde;
  int _beingDestroyed;
  int _debuggerDepth;
  QijSymbolTable* _symbolTable;
  QijTempHeap* _tempHeap;
  QijMessageDescDb* _messageDb;
  QijHData* _dataList;
  int _gcFrequency;
  uint64_t _memory;
  uint64_t _memoryLowWater;
  uint64_t _memoryLimit = (uint64_t)2 << 30;
  int _memoryExceeded = 0;
  int _gcEnabled;
  QijHookEntry* _hooks;
  int _hookIterationDepth;
  int _stmtBaseline;
  int _stmtCountdown;
  int _trapErrors;
  QijException* _exception;
  QijHValuePtr _globalObject;
  QijHValuePtr _brandObject;
  QijHEnvironmentPtr _globalEnv;
  QijHEnvironmentPtr _currentEnv;
  QijCallFrame* _callFrame;
  int _frameSerial;
  int _stackDepth;
  volatile sig_atomic_t _ctrlCCount;
  QijCppHandleTable* _handleTable;
  _QijFillArray _proxyDescs;
  _QijFillArray _fileFinders;
  QijDefaultFileFinder* _defaultFileFinder;
  QijException* _breakException;
  QijException* _continueException;
  QijException* _returnException;
  QijException* _interruptException;
  QijTester* _tester;
  QijRuntimeError* _liveErrors = nullptr;
  int _numberPrintMode;
  unsigned int _randomState;

  void countInternalRefs();
  void propagateRoots();
  void collectIsolated();
  void deleteIsolated();
 public:
  void insertAfterCurrentRoot(QijHData* d);
  static void CountInternalRefsFn(QijHDataPtr* slot);
  static void PropagateRootsFn(QijHDataPtr* slot);
  static void ResetRefsFn(QijHDataPtr* slot);
  static void QijCtrlCHandler(int sig);
};

// CPU-time stopwatch of the collector's trace.
class QijStopWatch {
 public:
  QijStopWatch() : _elapsed(0), _start(0) {}
  void start();
  uint64_t stop();
  void reset();
  uint64_t getElapsed() const { return _elapsed; }
  static uint64_t GetTimeMs();

 private:
  uint64_t _elapsed;
  uint64_t _start;
};

class QijWithTrapErrors {
 public:
  QijWithTrapErrors(QijVirtualMachine* vm, int flag) : _vm(vm), _saved(vm->_trapErrors) {
    vm->_trapErrors = flag;
  }
  ~QijWithTrapErrors() { _vm->_trapErrors = _saved; }

 private:
  QijVirtualMachine* _vm;
  int _saved;
};

class QijWithDisabledGC {
 public:
  explicit QijWithDisabledGC(QijVirtualMachine* vm) : _vm(vm) { vm->setGCEnabled(0); }
  ~QijWithDisabledGC() { _vm->setGCEnabled(1); }

 private:
  QijVirtualMachine* _vm;
};

class QijWithCtrlCHandling {
 public:
  explicit QijWithCtrlCHandling(QijVirtualMachine* vm)
      : _vm(vm), _old(QijVirtualMachine::allowCtrlCHandling()) {}
  ~QijWithCtrlCHandling() { QijVirtualMachine::restoreCtrlCHandling(_old); }

 private:
  QijVirtualMachine* _vm;
  void (*_old)(int);
};

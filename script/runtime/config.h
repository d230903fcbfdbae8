// Process-wide configuration of the script engine, its error output and
// the engine's mutexes.
#pragma once

#include <iosfwd>

#include "script/runtime/base.h"

// Key, kind (B boolean, N numeric, S text), default.
#define QIJ_CONFIG_PARAMS(X)                  \
  X(LorvaneLanguage, S, nullptr)              \
  X(InitScriptFile, S, nullptr)               \
  X(TraceFile, S, nullptr)                    \
  X(NMaxCtrlC, N, 3)                          \
  X(GCMaxDepth, N, 5000)                      \
  X(InitialMemorySize, N, 150000)             \
  X(GCFrequency, N, 100)                      \
  X(StackDepth, N, 500)                       \
  X(GCTraceLevel, N, 0)                       \
  X(StreamBufferSize, N, 1024)                \
  X(TempHeapDefaultSize, N, 2000)             \
  X(HandleTableThreshold, N, 5)               \
  X(HandleTableSize, N, 101)                  \
  X(SymbolTableThreshold, N, 5)               \
  X(SymbolTableSize, N, 503)                  \
  X(CheckLeaks, B, 0)                         \
  X(DebugPrintContents, B, 0)                 \
  X(PrintImportantMessageBatch, B, 0)         \
  X(ErrorOnReDeclaredVar, B, 0)               \
  X(PrintMessageId, B, 0)                     \
  X(UseLocaleAll, B, 0)                       \
  X(UseLocaleCharType, B, 0)                  \
  X(TraceConsole, B, 0)                       \
  X(RunGCOnVMDestruction, B, 0)               \
  X(NoCleanUp, B, 0)                          \
  X(PrintObjectTrace, B, 0)                   \
  X(CheckMemory, B, 0)                        \
  X(PrintUncollectedObjects, B, 0)            \
  X(PrintUncollectedRootObjects, B, 0)        \
  X(PrintVersion, B, 0)                       \
  X(AssertionIsFatal, B, 0)                   \
  X(PrintHandleTableExpansion, B, 0)          \
  X(PrintSymbolTableExpansion, B, 0)          \
  X(PrintLoc, B, 0)                           \
  X(PrintCode, B, 0)                          \
  X(PrintAst, B, 0)                           \
  X(PrintTokens, B, 0)                        \
  X(PrintInputChars, B, 0)

class QijMutex {
 public:
  virtual int lock() = 0;
  virtual int unlock() = 0;
  virtual ~QijMutex() {}

  static void InitializeData();
  static void CleanUpData();
  static void SetFactory(class QijMutexFactory* factory);

  static QijMutexFactory* _TheMutexFactory;
  static QijMutex* _TheVMGetDefaultVMMutex;
  static QijMutex* _TheVMFileSuffixesMutex;
  static QijMutex* _TheVMHooksMutex;
  static QijMutex* _TheStringRepFactoryMutex;
  static QijMutex* _TheTokenizerMutex;
  static QijMutex* _TheDateMutex;
  static QijMutex* _TheConfigMutex;
};

class QijMutexFactory {
 public:
  virtual QijMutex* create();
  virtual ~QijMutexFactory() {}
};

// Holds a mutex for the life of the scope; a missing mutex is skipped.
class QijMutexLock {
 public:
  explicit QijMutexLock(QijMutex* m) : _m(m) {
    if (_m) _m->lock();
  }
  ~QijMutexLock() {
    if (_m) _m->unlock();
  }
  QijMutexLock(const QijMutexLock&) = delete;
  QijMutexLock& operator=(const QijMutexLock&) = delete;

 private:
  QijMutex* _m;
};

class QijConfigParam {
 public:
  QijConfigParam(const char* name, int type, QijConfigParam* next)
      : _name(name), _type(type), _next(next) {}
  virtual ~QijConfigParam();
  virtual void setValueFromString(const char* text) = 0;
  const char* getName() const { return _name; }
  int getType() const { return _type; }
  QijConfigParam* getNext() const { return _next; }

 protected:
  const char* _name;
  int _type;
  QijConfigParam* _next;
};

class QijBooleanConfigParam : public QijConfigParam {
 public:
  QijBooleanConfigParam(const char* name, int* loc, QijConfigParam* next)
      : QijConfigParam(name, 0, next), _loc(loc) {}
  int getValue() const;
  void setValue(int v);
  void setValueFromString(const char* text) override;

 private:
  int* _loc;
};

class QijNumericConfigParam : public QijConfigParam {
 public:
  QijNumericConfigParam(const char* name, int* loc, QijConfigParam* next)
      : QijConfigParam(name, 1, next), _loc(loc) {}
  int getValue() const;
  void setValue(int v);
  void setValueFromString(const char* text) override;

 private:
  int* _loc;
};

class QijStringConfigParam : public QijConfigParam {
 public:
  QijStringConfigParam(const char* name, char** loc, QijConfigParam* next)
      : QijConfigParam(name, 2, next), _loc(loc) {}
  ~QijStringConfigParam() override;
  const char* getValue() const;
  void setValue(const char* v);
  void setValueFromString(const char* text) override;

 private:
  char** _loc;
};

class QijConfig {
 public:
  static void InitializeData();
  static void CleanUpData();
  static QijConfigParam* InitParameters();
  static void SetConfigurationParameters(const char* text);
  static const char* FindWordEnd(const char* text, const char* key);
  static char* GetValueAtWordEnd(const char* p);
  static QijConfigParam* GetParamNamed(const char* name);
  static void SetTraceFile();
  static void PrintToErrorOutput(const char* text);
  static void PrintImportantMessage(const char* text);
  static void PrintFileLoc(std::ostream& s, const char* file, int line);
  static void PrintTraceLoc(const char* file, int line);
  static void Break();
  static void RuntimeError(const char* text, int exitFlag);
  static void InternalError(const char* text, const char* file, int line);
  static void AssertFailed(const char* condition, const char* file, int line,
                           const char* text = nullptr);
  static void SetInternalFlag(int flag, int value);
  static int GetInternalFlag(int flag);
  static std::ostream& GetTraceStream();
  // Standard error stream in use; tests may redirect it.
  static std::ostream& GetErrorStream();
  static void SetErrorStream(std::ostream* s);

#define QIJ_CFG_DECL_B(name) \
  static int Get##name();    \
  static void Set##name(int v);
#define QIJ_CFG_DECL_N(name) \
  static int Get##name();    \
  static void Set##name(int v);
#define QIJ_CFG_DECL_S(name)     \
  static const char* Get##name(); \
  static void Set##name(const char* v);
#define QIJ_CFG_DECL(name, kind, def) QIJ_CFG_DECL_##kind(name)
  QIJ_CONFIG_PARAMS(QIJ_CFG_DECL)
#undef QIJ_CFG_DECL

  static QijConfigParam* _ParameterList;
  static std::ostream* _TraceOStreamValue;
  static int QijIFlag_UndefToNumberIsError;
};

#define QIJ_ASSERT(cond, file, line) \
  do {                               \
    if (!(cond)) QijConfig::AssertFailed(#cond, file, line); \
  } while (0)

// The four process-wide start-up objects.
class _QijMutexClassLoader {
 public:
  _QijMutexClassLoader();
  ~_QijMutexClassLoader();
  static int _Counter;
};
class _QijStringRepFactoryCleanUp {
 public:
  _QijStringRepFactoryCleanUp();
  ~_QijStringRepFactoryCleanUp();
  static int _Counter;
};
class _QijConfigClassLoader {
 public:
  _QijConfigClassLoader();
  ~_QijConfigClassLoader();
  static int _Counter;
};
class _QijVmCleanUp {
 public:
  _QijVmCleanUp();
  ~_QijVmCleanUp();
  static int _Counter;
};

void QijInitLibrary();
void QijFreeLibrary();

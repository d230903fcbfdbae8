// The environment: owner of all memory, identifiers and shared services of
// the modelling layer, and its handle QorEnv.
#pragma once

#include <pthread.h>

#include <ostream>
#include <streambuf>

#include "modelling/env/exceptions.h"
#include "modelling/env/ids.h"
#include "modelling/env/memory.h"
#include "modelling/env/rtti.h"
#include "modelling/env/threads.h"
#include "modelling/env/timer.h"

class QorExtractableI;
class QorExtractableArray;
class QorChange;
class QorAlgorithmI;
class QorPlugInManager;
class QorSymbolTable;
class QorDestroyableI;
class QorDestroyableRegistry;
class QorRecycleBinI;
class QorBaseDeleterI;
class QorCloneManager;
class QorTypedListManagerI;
class QorAny2BoolHashTable;
class QorExpanderI;
class QorVarDomainI;
class QorNumVarDomainI;
class QorNumRangeI;
class QorIntRangeI;
class QorNumExprI;
class QorSymbolI;
class QorGeneratorI;
class QorComprehensionI;
class QorNumVarI;
class QorNumLinExprTermI;
class QorNumQuadExprTermI;
class QorRandomI;
class QorExtension;
class QorNamedPropertyI;
class QorNamedPropertySetI;
class QorNamedProperty;
class QorNamedPropertySet;
class QorKalDisplayI;
class QorSharedDomains;
class QorArrayI;
class QorEnvI;

// Factories and hooks of the model evaluator and expander.
typedef QorAlgorithmI* (*QorModelEvaluatorFactory)(QorEnvI* env);
typedef QorAlgorithmI* (*QorExpanderFactory)(QorEnvI* env);
class QorModelEvaluatorI;
// Registration functions of the language's extractors and expanders.
typedef void (*QorExtractorRegistration)(QorModelEvaluatorI* evaluator);
typedef void (*QorExpanderRegistration)(QorExpanderI* expander);

// Stream buffer that accepts nothing.
class QorPrivateBuf : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

class QorNullStream : public std::ostream {
 public:
  explicit QorNullStream(QorPrivateBuf* buf) : std::ostream(buf) {}
};

class QorEnvI {
 public:
  QorEnvI();
  ~QorEnvI();
  QorEnvI(const QorEnvI&) = delete;
  QorEnvI& operator=(const QorEnvI&) = delete;
  void end();

  // --- memory ---
  void* alloc(size_t len) const {
    if (_hasAllocatorThread && !matchesAllocatorThread()) throw QorEnvAllocatorThreadMismatch();
    if (_allocationDisabled) throw QorEnvAllocationDisabled();
    if (_localEnv) return _localEnv->alloc(len);
    return _memory->alloc(len);
  }
  void free(void* p, size_t len) const {
    if (_hasAllocatorThread && !matchesAllocatorThread()) throw QorEnvAllocatorThreadMismatch();
    if (_allocationDisabled) throw QorEnvAllocationDisabled();
    if (_localEnv) {
      _localEnv->free(p, len);
      return;
    }
    _memory->free(p, len);
  }
  char* strDup(const char* text);
  void strFree(char* text);
  long getMemoryUsage() const;
  long getTotalMemoryUsage() const;
  long getIdManagerMemoryUsage() const { return _idManager ? _idManager->getMemoryUsage() : 0; }
  QorMemory* getMemory() const { return _memory; }
  QorMemoryManager getMemoryManager() const { return QorMemoryManager(_generalAlloc); }
  QorKorvelAlloc* getGeneralAllocator() const { return _generalAlloc; }
  long isUsingMemoryManager() const { return _useMemoryManager; }

  void useMTSafeAllocation(long on);
  long isMTSafeAllocation() const { return _mtSafe; }
  void setAllocationDisabled(long flag) { _allocationDisabled = flag; }
  long isAllocationDisabled() const { return _allocationDisabled; }
  void setAllocatorThread();
  void clearAllocatorThread();
  bool hasAllocatorThread() const { return _hasAllocatorThread != 0; }
  bool matchesAllocatorThread() const {
    return !_hasAllocatorThread || pthread_equal(*_allocatorThread, pthread_self());
  }
  void saveValue(long* p) {
    if (_localEnv) _localEnv->saveValue(p);
  }
  void saveValue(void** p) {
    if (_localEnv) _localEnv->saveValue(p);
  }
  void saveValue(double* p) {
    if (_localEnv) _localEnv->saveValue(p);
  }
  QorLocalEnvI* getLocalEnv() const { return _localEnv; }
  void setLocalEnv(QorLocalEnvI* l) { _localEnv = l; }
  QorBaseEnvMutex* getEnvMutex() const { return _envMutex; }
  // Replaces the mutex for a multi-threaded run; the caller owns the old one meanwhile.
  void setEnvMutex(QorBaseEnvMutex* m) { _envMutex = m; }
  QorFixedSizeAllocatorI* getTermPool24() const { return _termPool24; }
  QorFixedSizeAllocatorI* getTermPool32() const { return _termPool32; }

  // --- identifiers ---
  void init(QorExtractableI* obj);
  void finit(QorExtractableI* obj);
  QorIdManager* getIdManager() const { return _idManager; }

  // --- symbols ---
  const char* intern(const char* text);
  QorSymbolI* getSymbol(const char* text) const;
  bool hasSymbol(const char* text) const;
  QorSymbolI* makeSymbol(const char* text);
  QorSymbolTable* getSymbolTable() const { return _symbols; }

  // --- streams and time ---
  std::ostream& out() const { return *_out; }
  std::ostream& warning() const { return *_warning; }
  std::ostream& error() const { return *_error; }
  void setOut(std::ostream& os) { _out = &os; }
  void setWarning(std::ostream& os) { _warning = &os; }
  void setError(std::ostream& os) { _error = &os; }
  std::ostream& getNullStream() { return _nullStream; }
  void printTime();
  QorTimer* getTimer() { return &_timer; }
  const char* getVersion() const { return _version; }

  // --- abort request ---
  void setAbort(long flag) { _abort = flag; }
  long isAbortRequested() const { return _abort; }
  void checkAbort() const;

  // --- algorithms and change broadcast ---
  QorPlugInManager* getPlugInManager() const { return _plugIns; }
  void addAlgorithm(QorAlgorithmI* a);
  void removeAlgorithm(QorAlgorithmI* a);
  void emancipateAlgorithm(QorAlgorithmI* a);
  QorAlgorithmI* getAlgorithms() const { return _algorithms; }
  void change(const QorExtractableI* e, const QorChange& c);
  void change(const QorChange& c);
  void removeVerticalEnv(void* object);
  long isNormalizationOff() const { return _noNormalization; }
  void setNormalizationOff(long flag) { _noNormalization = flag; }

  // --- destroyables, removal and deletion ---
  void addDestroyable(QorDestroyableI* d);
  void removeDestroyable(QorDestroyableI* d);
  QorDestroyableRegistry* getDestroyableRegistry() const { return _destroyables; }
  void removeFromAll(QorExtractableI* x);
  void removeFromAll(QorExtractableArray a);
  void removeFromAllAndDestroy(QorExtractableI* x, long keep = 0);
  void removeFromAllAndDestroy(QorExtractableArray a, long keep, long cascade = 1);
  void destroy(QorExtractableI* x, long keep, long notify);
  void removeAndDelete(QorExtractableI* x, long keep);
  void removeAndDelete(QorExtractableArray a, long keep);
  void inhibitDeleter(long flag);
  void setDeleterVerbosityLevel(long level);
  void setDeleter(QorBaseDeleterI* d) { _deleter = d; }
  QorBaseDeleterI* getDeleter() const { return _deleter; }
  void unsetDeleter();
  int getDeleterMode() const { return _deleterMode; }
  void setDeleterMode(int m) { _deleterMode = m; }
  QorRecycleBinI* getRecycleBin() const { return _recycleBin; }
  QorRecycleBinI* getActiveBin() const { return _activeBin; }
  void setActiveBin(QorRecycleBinI* b) { _activeBin = b; }
  bool isEnding() const { return _ending != 0; }
  QorExtractableArray getOrMakeEmptySharedDeletedArray();

  // --- cloning ---
  QorCloneManager* getCloneManager() const { return _cloneManager; }
  QorCloneManager* getOrMakeCloneManager();
  QorExtractableI* getClone(QorExtractableI* x);
  void setClone(QorExtractableI* x, QorExtractableI* copy);
  QorExtractableI* substitute(QorExtractableI* x);
  bool hasClone(QorExtractableI* x) const;
  long isCloningLocked() const;
  long lockCloning();
  void unlockCloning();
  long lockCloningLevel();
  void unlockCloningLevel(long level);
  QorRttiEnvObjectI* getKalClone(QorRttiEnvObjectI* object);
  // Optional hook run before a language-level copy is made.
  static void (*KalCloneHook)(QorRttiEnvObjectI* object);

  // --- typed lists ---
  QorTypedListManagerI* getTypedListManager() const { return _typedLists; }
  void setTypedListManager(QorTypedListManagerI* m) { _typedLists = m; }

  // --- random generator ---
  QorRandomI* createRandom();
  QorRandomI* getRandom() { return _random ? _random : createRandom(); }

  // --- shared variable domains and expression release ---
  // One shared domain per bounds; null for the default numeric domain [0, +inf).
  QorNumVarDomainI* getOrMakeSharedDomain(double lb, double ub);
  QorNumVarDomainI* getOrMakeSharedDomain(QorNumRangeI* range);
  // A boolean shared domain for [0, 1], an integer one otherwise.
  QorVarDomainI* getOrMakeSharedDomain(long lb, long ub);
  QorVarDomainI* getOrMakeSharedDomain(QorIntRangeI* range);
  // Releases an expression unless the environment ends or the running
  // removal has already destroyed it.
  void release(QorNumExprI* e);
  void release(QorGeneratorI* e);
  void release(QorComprehensionI* e);
  // Term cells of linear (24 bytes) and quadratic (32 bytes) sums.
  QorNumLinExprTermI* newTerm(QorNumVarI* var, double coef);
  QorNumQuadExprTermI* newTerm(QorNumVarI* x, QorNumVarI* y, double coef);
  void recycleTerm(QorNumLinExprTermI* cell);
  void recycleTerm(QorNumQuadExprTermI* cell);
  bool isDestroyedByRemoval(const void* e) const;

  // --- marks and the decision-expression map ---
  void useMTSafeNormalization(long flag);
  void** getMarkArray();
  void releaseMarkArray(void** marks);
  void initMarkArray(void** block);
  void freeMarks();
  QorAny2BoolHashTable* getDecisionExprMap();
  QorAny2BoolHashTable* getDecisionExprMapOrNull() const { return _decisionExprMap; }
  QorExpanderI* getExpander();
  QorAlgorithmI* getModelEvaluator();

  // --- name, object and properties ---
  QorExtension* getExtension() const { return _extension; }
  void setName(const char* name);
  const char* getName() const;
  void setObject(void* obj);
  void* getObject() const;
  void setLocation(const char* file, int line);
  QorNamedPropertySetI* getProperties() const;
  void setProperties(QorNamedPropertySetI* set);
  void removeAllProperties() { setProperties(nullptr); }
  bool hasProperty(const char* name) const;
  QorNamedPropertyI* getProperty(const char* name) const;
  QorNamedPropertyI* getPropertyOrNull(const char* name) const;
  void addProperty(QorNamedPropertyI* p);
  void addClonedProperty(QorNamedPropertyI* p);
  void addProperties(QorNamedPropertySetI* set);
  void removeProperty(const char* name);
  void removeProperty(QorNamedPropertyI* p);
  long getIntProperty(const char* name) const;
  double getNumProperty(const char* name) const;
  void* getAnyProperty(const char* name) const;
  const char* getStringProperty(const char* name) const;
  void setIntProperty(const char* name, long v);
  void setNumProperty(const char* name, double v);
  void setAnyProperty(const char* name, void* v);
  void setStringProperty(const char* name, const char* v);

  // --- language runtime slots (the environment only keeps the pointers) ---
  QorKalDisplayI* getDisplayCallback() const { return _display; }
  void setDisplayCallback(QorKalDisplayI* d) { _display = d; }
  void* getSchedGlobal() const { return _schedGlobal; }
  void setSchedGlobal(void* g) { _schedGlobal = g; }
  void* getRefCountManager() const { return _refCountManager; }
  void setRefCountManager(void* m) { _refCountManager = m; }
  void* getEndCollectionCallback() const { return _endCollection; }
  void setEndCollectionCallback(void* c) { _endCollection = c; }
  QorModelEvaluatorFactory getModelEvaluatorFactory() const { return _evaluatorFactory; }
  void setModelEvaluatorFactory(QorModelEvaluatorFactory f) { _evaluatorFactory = f; }
  QorExpanderFactory getExpanderFactory() const { return _expanderFactory; }
  void setExpanderFactory(QorExpanderFactory f) { _expanderFactory = f; }
  QorExtractorRegistration getExtractors() const { return _extractorHook; }
  void setExtractors(QorExtractorRegistration f) { _extractorHook = f; }
  QorExpanderRegistration getExpanders() const { return _expanderHook; }
  void setExpanders(QorExpanderRegistration f) { _expanderHook = f; }
  QorModelEvaluatorFactory getModelEvaluatorPop() const { return _evaluatorFactory; }
  void setModelEvaluatorPop(QorModelEvaluatorFactory f) { _evaluatorFactory = f; }
  QorExpanderFactory getExpanderPop() const { return _expanderFactory; }
  void setExpanderPop(QorExpanderFactory f) { _expanderFactory = f; }
  long expandQuadraticTerms() const { return _expandQuadratic; }
  void expandQuadraticTerms(long f) { _expandQuadratic = f; }
  long isMTSafeNormalization() const { return _mtSafeNormalization; }
  QorSharedDomains* getSharedDomains() const { return _sharedDomains; }
  void setSharedDomains(QorSharedDomains* d) { _sharedDomains = d; }

  // --- process-wide lock ---
  static QorBaseEnvMutex* Mutex;
  static long DeleteMutex;
  static pthread_mutex_t GlobalMutex;
  static void Lock();
  static void Unlock();

 private:
  friend class QorMTSafeLocalEnvI;
  void endDestroyables();
  void releaseWaves();
  long _flags;
  long _useMemoryManager;
  QorMemory* _memory;
  QorLocalEnvI* _localEnv;
  long _mtSafe;
  long _allocationDisabled;
  long _hasAllocatorThread;
  pthread_t* _allocatorThread;
  long _mtSafeNormalization;
  void** _markArrays;  // head of the chain of mark blocks
  QorSymbolTable* _symbols;
  volatile long _abort;
  QorIdManager* _idManager;
  QorTypedListManagerI* _typedLists;
  QorAlgorithmI* _algorithms;
  long _noNormalization;
  QorFixedSizeAllocatorI* _termPool24;
  QorFixedSizeAllocatorI* _termPool32;
  QorPlugInManager* _plugIns;
  std::ostream* _out;
  std::ostream* _warning;
  std::ostream* _error;
  QorPrivateBuf _privateBuf;
  QorNullStream _nullStream;
  QorTimer _timer;
  QorCloneManager* _cloneManager;
  QorDestroyableRegistry* _destroyables;
  QorBaseDeleterI* _deleter;
  int _deleterMode;
  long _ending;
  QorRandomI* _random;
  QorKorvelAlloc* _generalAlloc;
  QorAny2BoolHashTable* _decisionExprMap;
  QorExpanderI* _expander;
  QorBaseEnvMutex* _envMutex;
  const char* _version;
  QorExtension* _extension;
  QorRecycleBinI* _recycleBin;
  QorRecycleBinI* _activeBin;
  QorSharedDomains* _sharedDomains;  // the two bound-keyed tables
  QorArrayI* _sharedDeletedArray;
  void* _endCollection;
  QorKalDisplayI* _display;
  void* _schedGlobal;
  void* _refCountManager;
  QorExtractorRegistration _extractorHook;
  QorExpanderRegistration _expanderHook;
  QorModelEvaluatorFactory _evaluatorFactory;
  QorExpanderFactory _expanderFactory;
  long _expandQuadratic;
};

// Handle on an environment; copies share the implementation.
class QorEnv {
 public:
  class AbortException : public QorException {
   public:
    AbortException() : QorException("QorEnv has been requested to abort.", 0) {}
  };
  class IncompatibleMemoryManagerException : public QorException {
   public:
    IncompatibleMemoryManagerException() : QorException("Incompatible memory manager", 0) {}
  };

  QorEnv();
  QorEnv(QorEnvI* impl) : _impl(impl) {}
  explicit QorEnv(QorMemoryManager mm);
  QorEnvI* getImpl() const { return _impl; }
  void end();
  operator QorMemoryManager() const { return _impl ? _impl->getMemoryManager() : QorMemoryManager(); }
  QorMemoryManager getMemoryManager() const { return _impl ? _impl->getMemoryManager() : QorMemoryManager(); }

  std::ostream& out() const { return check()->out(); }
  std::ostream& warning() const { return check()->warning(); }
  std::ostream& error() const { return check()->error(); }
  void setOut(std::ostream& os) const { check()->setOut(os); }
  void setWarning(std::ostream& os) const { check()->setWarning(os); }
  void setError(std::ostream& os) const { check()->setError(os); }
  std::ostream& getNullStream() const { return check()->getNullStream(); }
  const char* intern(const char* text) const { return check()->intern(text); }
  QorSymbolI* getSymbol(const char* text) const { return check()->getSymbol(text); }
  QorSymbolI* makeSymbol(const char* text) const { return check()->makeSymbol(text); }
  void printTime() const { check()->printTime(); }
  long getMemoryUsage() const { return check()->getMemoryUsage(); }
  long getTotalMemoryUsage() const { return check()->getTotalMemoryUsage(); }
  QorRandomI* getRandom() const { return check()->getRandom(); }

  // Name, object and properties.
  const char* getName() const;
  void setName(const char* name) const;
  void* getObject() const;
  void setObject(void* obj) const;
  QorNamedPropertySet getProperties() const;
  void setLocation(const char* file, int line) const;
  bool hasProperty(const char* name) const;
  QorNamedProperty getProperty(const char* name) const;
  QorNamedProperty getPropertyI(const char* name) const;
  void addProperty(QorNamedProperty p) const;
  void addClonedProperty(QorNamedProperty p) const;
  void addProperties(QorNamedPropertySet s) const;
  void setProperties(QorNamedPropertySet s) const;
  void removeProperty(const char* name) const;
  void removeAllProperties() const;
  long getIntProperty(const char* name) const;
  double getNumProperty(const char* name) const;
  void* getAnyProperty(const char* name) const;
  const char* getStringProperty(const char* name) const;
  void setIntProperty(const char* name, long v) const;
  void setNumProperty(const char* name, double v) const;
  void setAnyProperty(const char* name, void* v) const;
  void setStringProperty(const char* name, const char* v) const;

  bool operator==(const QorEnv& o) const { return _impl == o._impl; }
  bool operator!=(const QorEnv& o) const { return _impl != o._impl; }

 private:
  QorEnvI* check() const {
    if (!_impl) throw QorEmptyHandleException("QorEnv: Using empty handle");
    return _impl;
  }
  QorEnvI* _impl;
};

// The environment owning the memory manager, or an empty handle.
QorEnv QorGetEnv(QorMemoryManager mm);

// Fails to link against another version of this layer.
void ___Bad_Korvel_Version_You_Need_To_Link_With_Korvel_Version_221___();

// Placement forms for plain allocation from an environment.
inline void* operator new(size_t size, QorEnvI* env) { return env->alloc(size); }
inline void operator delete(void*, QorEnvI*) {}

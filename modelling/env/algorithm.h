// Base of every solver object: per-identifier extraction bookkeeping, the
// change protocol, timers and streams; its handle, status and exceptions.
#pragma once

#include <ostream>

#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/properties.h"
#include "modelling/env/rtti.h"
#include "modelling/env/timer.h"

class QorExtractableI;
class QorExtractableArray;
class QorExtractable;
class QorChange;
class QorModelI;
class QorModel;
class QorNumVarI;
class QorNumVar;
class QorIntVar;
class QorObjectiveI;
class QorObjective;
class QorConstraintI;
class QorNumExprI;
class QorNumExprArg;
class QorIntSetVarI;
class QorNumVarArray;
class QorIntVarArray;
class QorNumArray;
class QorIntArray;
class QorArrayI;
class QorExtension;
class QorSolutionManagerI;
class QorSolutionOperationsI;
class QorGenAlloc;
class QorAlgorithmI;

// Per-identifier store that replaces the tables while the evaluator substitutes.
class QorAlgorithmDataVectorI {
 public:
  virtual ~QorAlgorithmDataVectorI() {}
  virtual void clear() = 0;
  virtual long hasData(long id) = 0;
  virtual void* getData(long id) = 0;
  virtual void setData(long id, void* data) = 0;
  virtual void saveData(QorAlgorithmI* algorithm, const QorExtractableI* object) = 0;
};

class QorAlgorithmExtractCallbackI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorAlgorithmExtractCallbackI, QorRttiEnvObjectI)
 public:
  explicit QorAlgorithmExtractCallbackI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  virtual void prepareExtraction() = 0;
  virtual void endExtraction() = 0;
};

// Iterator over a dynamic set; only some algorithms provide one.
class QorOpenIteratorI;

// Handle on an algorithm, with the solve status and the exception family.
class QorAlgorithm {
 public:
  enum Status {
    Unknown = 0,
    Feasible = 1,
    Optimal = 2,
    Infeasible = 3,
    Unbounded = 4,
    InfeasibleOrUnbounded = 5,
    Error = 6
  };

  class Exception : public QorException {
   public:
    Exception(const char* message = nullptr, long copy = 0) : QorException(message, copy) {}
  };

  // Exceptions that carry a list of objects (kept as a QorArrayI of
  // QorExtractableI*, made in the algorithm's environment). Copies share the
  // list; end() releases it.
  class ListException : public Exception {
   public:
    ListException(const char* message, const QorAlgorithmI* algorithm);
    ListException(const char* message, const QorAlgorithmI* algorithm, QorArrayI* list);
    const QorAlgorithmI* getAlgorithm() const { return _algorithm; }
    QorArrayI* getList() const { return _list; }
    long getCount() const;
    QorExtractableI* getObject(long i) const;
    void add(const QorExtractableI* e);
    void addAll(const QorArrayI* list);
    void end() override;

   protected:
    void printList(std::ostream& os) const;
    const QorAlgorithmI* _algorithm;
    QorArrayI* _list;
  };

  class CannotExtractException : public ListException {
   public:
    explicit CannotExtractException(const QorAlgorithmI* algorithm);
    CannotExtractException(const QorAlgorithmI* algorithm, const QorExtractableI* e);
    void print(std::ostream& os) const override;
  };
  class CannotRemoveException : public ListException {
   public:
    explicit CannotRemoveException(const QorAlgorithmI* algorithm);
    void print(std::ostream& os) const override;
  };
  class CannotChangeException : public ListException {
   public:
    explicit CannotChangeException(const QorAlgorithmI* algorithm);
    CannotChangeException(const QorAlgorithmI* algorithm, const QorExtractableI* e);
    CannotChangeException(const char* message, const QorAlgorithmI* algorithm);
    void print(std::ostream& os) const override;
  };
  class NotExtractedException : public Exception {
   public:
    NotExtractedException(const QorAlgorithmI* algorithm, const QorExtractableI* e);
    void print(std::ostream& os) const override;
    const QorAlgorithmI* getAlgorithm() const { return _algorithm; }
    const QorExtractableI* getExtractable() const { return _e; }

   private:
    const QorAlgorithmI* _algorithm;
    const QorExtractableI* _e;
  };
  class NoObjectiveException : public Exception {
   public:
    explicit NoObjectiveException(const QorAlgorithmI* algorithm);
    void print(std::ostream& os) const override;
    const QorAlgorithmI* getAlgorithm() const { return _algorithm; }

   private:
    const QorAlgorithmI* _algorithm;
  };
  class ExtractFailure : public Exception {
   public:
    explicit ExtractFailure(const char* typeName) : Exception(typeName, 0) {}
  };
  class RemoveFailure : public Exception {
   public:
    RemoveFailure() : Exception(nullptr, 0) {}
  };

  QorAlgorithm(QorAlgorithmI* impl = nullptr) : _impl(impl) {}
  QorAlgorithmI* getImpl() const { return _impl; }

  QorEnv getEnv() const;
  QorModel getModel() const;
  void extract(const QorModel& model) const;
  long solve() const;
  Status getStatus() const;
  double getObjValue() const;
  double getValue(const QorNumVar& v) const;
  double getValue(const QorIntVar& v) const;
  long getIntValue(const QorIntVar& v) const;
  double getValue(const QorObjective& o) const;
  void getValues(const QorNumVarArray& vars, const QorNumArray& vals) const;
  void getValues(const QorIntVarArray& vars, const QorNumArray& vals) const;
  void getIntValues(const QorIntVarArray& vars, const QorIntArray& vals) const;
  double getValue(const QorNumExprArg& e) const;
  bool isExtracted(const QorExtractable& e) const;
  QorSolutionOperationsI* getSolutionOperations(const QorExtractable& e) const;
  QorSolutionOperationsI* getSolutionOperations(const QorExtractableI* e) const;
  std::ostream& out() const;
  std::ostream& warning() const;
  std::ostream& error() const;
  void setOut(std::ostream& os) const;
  void setWarning(std::ostream& os) const;
  void setError(std::ostream& os) const;
  double getTime() const;
  void printTime() const;
  void resetTime() const;
  void clear() const;
  long callSolve() const;
  void end();

  // Name, object, location and properties.
  void setName(const char* name) const;
  const char* getName() const;
  void setObject(void* obj) const;
  void* getObject() const;
  void setLocation(const char* file, int line) const;
  bool hasProperty(const char* name) const;
  long getIntProperty(const char* name) const;
  double getNumProperty(const char* name) const;
  void* getAnyProperty(const char* name) const;
  const char* getStringProperty(const char* name) const;
  void setIntProperty(const char* name, long v) const;
  void setNumProperty(const char* name, double v) const;
  void setAnyProperty(const char* name, void* v) const;
  void setStringProperty(const char* name, const char* v) const;
  void removeProperty(const char* name) const;
  void removeAllProperties() const;

 protected:
  QorAlgorithmI* check() const;
  QorAlgorithmI* _impl;
};

std::ostream& operator<<(std::ostream& os, QorAlgorithm::Status s);

// Records the owning algorithm of a model evaluator (made by the factory).
void QorSetEvaluatorOwner(QorAlgorithmI* evaluator, QorAlgorithmI* owner);

class QorAlgorithmI {
  QOR_ENV_OBJECT_ALLOCATION
 public:
  explicit QorAlgorithmI(QorEnvI* env);
  void operator delete(QorAlgorithmI* p, std::destroying_delete_t, size_t size);

  virtual QorOpenIteratorI* makeOpenIterator(QorGenAlloc* alloc, QorIntSetVarI* var);
  virtual ~QorAlgorithmI();
  virtual void setOutCallback() {}
  virtual void initTime();
  virtual double getTime() const;
  virtual void printTime() const;
  virtual void resetTime();
  virtual void extract(const QorExtractableI* e);
  virtual long apply(const QorChange& c, const QorExtractableI* e);
  virtual long apply(const QorChange& c);
  virtual void remove(const QorExtractableI* e);
  virtual long doExtract(const QorExtractableI* e, void** data) = 0;
  virtual long doRemove(const QorExtractableI* e, void* data) = 0;
  virtual long doApply(const QorChange* c, void** data, const QorExtractableI* e) = 0;
  virtual void handleForAllElement(void*) {}
  virtual void decreaseUsage(const QorExtractableI* e);
  virtual void load(const QorModelI* m);
  virtual void loadWithoutClear(const QorModelI* m);
  virtual long solve() { return 0; }
  virtual QorAlgorithm::Status getStatus() const { return QorAlgorithm::Error; }
  virtual void clear();
  virtual double getObjValue() const = 0;
  virtual double getValue(const QorNumVarI* v) const = 0;
  virtual long getIntValue(const QorNumVarI* v) const;
  virtual double getValue(const QorObjectiveI* o) const = 0;
  virtual double getValue(const QorConstraintI* c) const;
  virtual void getValues(QorNumVarArray vars, QorNumArray vals) const;
  virtual void getValues(QorIntVarArray vars, QorNumArray vals) const;
  virtual void getIntValues(QorIntVarArray vars, QorIntArray vals) const;
  virtual double getExprValue(const QorNumExprI* e) const;

  // Per-identifier use test: one comparison and one load.
  bool uses(long id) const {
    if (_dataVector) return _dataVector->hasData(id) != 0;
    return id >= 0 && id < _tableSize && _useCounts[id] > 0;
  }
  bool uses(const QorExtractableI* e) const;
  long getUseCount(long id) const { return id >= 0 && id < _tableSize ? _useCounts[id] : 0; }
  void* getData(long id) const { return id >= 0 && id < _tableSize ? _dataTable[id] : nullptr; }
  void setData(long id, void* data) { _dataTable[id] = data; }
  void setUseCount(long id, long n) { _useCounts[id] = n; }
  long getTableSize() const { return _tableSize; }
  void setMaxId(long n);
  void setMaxId();
  void extract(const QorArrayI* objects);
  void remove(const QorArrayI* objects);
  bool usesAtLeastOne(const QorArrayI* objects) const;
  void setModel(QorModelI* m);
  QorModelI* getModel() const { return _model; }
  long callSolve();
  QorAlgorithmI* getModelEvaluator();
  void unlinkEvaluator() { _modelEvaluator = nullptr; }
  void setOut(std::ostream& os) {
    _outStream = &os;
    setOutCallback();
  }
  void setWarning(std::ostream& os) { _warningStream = &os; }
  void setError(std::ostream& os) { _errorStream = &os; }
  std::ostream& out() const { return *_outStream; }
  std::ostream& warning() const { return *_warningStream; }
  std::ostream& error() const { return *_errorStream; }
  QorEnvI* getEnv() const { return _env; }
  QorAlgorithmI* getNext() const { return _next; }
  void setNext(QorAlgorithmI* n) { _next = n; }
  QorTimer* getTimer() { return &_timer; }
  long isInSearch() const { return _inSearch; }
  void setInSearch(long f) { _inSearch = f; }
  QorAlgorithmDataVectorI* getDataVector() const { return _dataVector; }
  void setDataVector(QorAlgorithmDataVectorI* v) { _dataVector = v; }
  QorAlgorithmExtractCallbackI* getExtractCallback() const { return _extractCallback; }
  void setExtractCallback(QorAlgorithmExtractCallbackI* c) { _extractCallback = c; }
  QorArrayI* getExtractFailures() const { return _extractFailures; }
  QorArrayI* getRemoveFailures() const { return _removeFailures; }
  QorSolutionManagerI* getSolutionManager() const { return _solutionManager; }
  void createSolutionManager(const char* name);
  void destroySolutionManager(const char* name);
  QorSolutionOperationsI* getSolutionOperations(const QorExtractableI* e) const;

  QOR_EXTENSION_OWNER_DECL

 protected:
  friend class QorEnvI;
  void baseClear();
  void throwCannotExtract();
  QorEnvI* _env;
  QorModelI* _model;
  QorAlgorithmI* _next;
  QorTimer _timer;
  std::ostream* _outStream;
  std::ostream* _warningStream;
  std::ostream* _errorStream;
  void** _dataTable;
  long* _useCounts;
  long _tableSize;
  QorAlgorithmDataVectorI* _dataVector;
  QorArrayI* _removeFailures;
  QorArrayI* _extractFailures;
  long _inSearch;
  QorSolutionManagerI* _solutionManager;
  QorAlgorithmI* _modelEvaluator;
  QorAlgorithmExtractCallbackI* _extractCallback;
  QorExtension* _extension;
};

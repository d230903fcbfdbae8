// The execution controller: told of the creation, end, call and return of
// model instances and solvers; the default one can stop them all through its
// abort helper, from any thread.
#pragma once

#include <iosfwd>

#include "modelling/env/hash.h"
#include "modelling/env/rtti.h"
#include "modelling/env/threads.h"
#include "script/runtime/hook.h"

class QorEnvI;
class QorAlgorithmI;
class QorKalModelI;
class QorKalSettingsI;
class QorKalErrorHandlerI;
class QorKalAbortHelper;

class QorKalExecutionControllerI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalExecutionControllerI, QorRttiEnvObjectI)
public:
  explicit QorKalExecutionControllerI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~QorKalExecutionControllerI() override = default;

  virtual std::ostream& getOut() = 0;
  // Nonzero: the block is skipped.
  virtual long overrideBlock(const char* name) = 0;
  // Nonzero: the main block is not run and status is its result.
  virtual long overrideMain(long& status) = 0;
  virtual void notifyNew(const QorKalModelI& model) = 0;
  virtual void notifyEnd(const QorKalModelI& model) = 0;
  virtual void notifyCall(const QorKalModelI& model) = 0;
  virtual void notifyReturn(const QorKalModelI& model, long status) = 0;
  virtual void notifyNew(QorAlgorithmI& algorithm) = 0;
  virtual void notifyEnd(QorAlgorithmI& algorithm) = 0;
  virtual void notifyCall(QorAlgorithmI& algorithm) = 0;
  virtual void notifyReturn(QorAlgorithmI& algorithm, long status) = 0;
  virtual void enableAbort(long on) = 0;
  virtual void abort() = 0;
};

class QorKalDefaultExecutionControllerI : public QorKalExecutionControllerI {
  QOR_RTTI_DECL(QorKalDefaultExecutionControllerI, QorKalExecutionControllerI)
public:
  // On the environment's output stream.
  explicit QorKalDefaultExecutionControllerI(QorEnvI* env);
  QorKalDefaultExecutionControllerI(QorEnvI* env, std::ostream& out);
  // Deletes the helper without detaching.
  ~QorKalDefaultExecutionControllerI() override;

  std::ostream& getOut() override { return *_out; }
  void setOut(std::ostream& out) { _out = &out; }
  long overrideBlock(const char*) override { return 0; }
  long overrideMain(long&) override { return 0; }
  void notifyNew(const QorKalModelI&) override {}
  void notifyEnd(const QorKalModelI& model) override;
  void notifyCall(const QorKalModelI& model) override;
  void notifyReturn(const QorKalModelI& model, long status) override;
  void notifyNew(QorAlgorithmI&) override {}
  void notifyEnd(QorAlgorithmI& algorithm) override;
  void notifyCall(QorAlgorithmI& algorithm) override;
  void notifyReturn(QorAlgorithmI& algorithm, long status) override;
  void enableAbort(long on) override;
  void abort() override;

  QorKalAbortHelper* getAbortHelper() const { return _helper; }

private:
  std::ostream* _out;
  QorKalAbortHelper* _helper = nullptr;
};

// What the abort helper needs of model instances and solvers, which live in
// layers above this library. TEMPORARY: the model instance, the object factory
// and the solver layers install these; while a member is null the helper
// treats the answer as "none".
struct QorKalRunServices {
  QorKalSettingsI* (*getSettings)(const QorKalModelI& model) = nullptr;
  QorKalErrorHandlerI* (*getErrorHandler)(const QorKalModelI& model) = nullptr;
  QorEnvI* (*getEnv)(const QorKalModelI& model) = nullptr;
  // The model instance attached to an algorithm by the object factory, or null.
  const QorKalModelI* (*getAttachedKal)(QorAlgorithmI& algorithm) = nullptr;
  // The model instance's MIP solver object and CP engine, or null.
  void* (*getVorax)(const QorKalModelI& model) = nullptr;
  void* (*getCP)(const QorKalModelI& model) = nullptr;
  QorEnvI* (*getSolverEnv)(void* solver) = nullptr;
  bool (*hasAborter)(void* vorax) = nullptr;
  // Gives the MIP solver a new aborter on its environment.
  void (*useNewAborter)(void* vorax) = nullptr;
  void (*abortVorax)(void* vorax) = nullptr;
  void (*abortCP)(void* cp) = nullptr;
};

// Script hook that stops a script once its model's handler has a pending abort.
class ScriptingAbort : public QijHook {
public:
  ScriptingAbort(QijVirtualMachine* vm, QorKalErrorHandlerI* handler);
  int run() override;
  int isInterruptHook() override { return _attachCount <= 0; }

  QorKalErrorHandlerI* _handler;
  int64_t _attachCount = 0;
};

class QorKalAbortHelper : public QorEnvObjectI {
public:
  typedef QorAddressHashTable<void*> Table;
  static QorKalRunServices _services;

  explicit QorKalAbortHelper(QorEnvI* env);
  ~QorKalAbortHelper() override;

  void attachTo(const QorKalModelI& model);
  void detachFrom(const QorKalModelI& model);
  void attachTo(QorAlgorithmI& algorithm);
  void detachFrom(QorAlgorithmI& algorithm);
  void detachAll();
  void abort();

  static void* findPair(const Table& table, const void* key);
  static void addPair(Table& table, const void* key, void* value);
  static void removePair(Table& table, const void* key, void* value);

  const Table& getModelTable() const { return _models; }
  const Table& getMipTable() const { return _mips; }
  const Table& getCpTable() const { return _cps; }

private:
  QorFastMutex _mutex;
  Table _models;
  Table _mips;
  Table _cps;
};

// Process-wide preparation and termination: nothing to do.
void QorKalPrepareAll();
void QorKalEndAll();

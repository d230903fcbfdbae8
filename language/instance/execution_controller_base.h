// The forwarding execution controller that embedding code derives from, its
// public handle, and the answers the abort helper needs of model instances and
// MIP solver objects.
#pragma once

#include <iosfwd>

#include "engine/api/qorsolver.h"
#include "language/instance/model.h"
#include "language/run/execution_controller.h"
#include "modelling/env/rtti.h"

class QorVoraxI;
class QorVorax;


// Forwards every operation to a delegate controller, then hands the
// notifications on as handles to the subclass. Shares the type identity of
// QorKalExecutionControllerI.
class QorKalExecutionControllerBaseI : public QorKalExecutionControllerI {
public:
  explicit QorKalExecutionControllerBaseI(QorEnvI* env, QorKalExecutionControllerI* delegate = nullptr)
      : QorKalExecutionControllerI(env), _delegate(delegate) {}
  ~QorKalExecutionControllerBaseI() override = default;

  QorKalExecutionControllerI* getDelegate() const { return _delegate; }
  void setDelegate(QorKalExecutionControllerI* delegate) { _delegate = delegate; }

  std::ostream& getOut() override;
  long overrideBlock(const char* name) override;
  long overrideMain(long& status) override;
  void notifyNew(const QorKalModelI& model) override;
  void notifyEnd(const QorKalModelI& model) override;
  void notifyCall(const QorKalModelI& model) override;
  void notifyReturn(const QorKalModelI& model, long status) override;
  void notifyNew(QorAlgorithmI& algorithm) override;
  void notifyEnd(QorAlgorithmI& algorithm) override;
  void notifyCall(QorAlgorithmI& algorithm) override;
  void notifyReturn(QorAlgorithmI& algorithm, long status) override;
  void enableAbort(long on) override;
  void abort() override;

  virtual void notifyNew(QorKalModel model) = 0;
  virtual void notifyEnd(QorKalModel model) = 0;
  virtual void notifyCall(QorKalModel model) = 0;
  virtual void notifyReturn(QorKalModel model, long status) = 0;
  virtual void notifyNew(QorVorax solver) = 0;
  virtual void notifyEnd(QorVorax solver) = 0;
  virtual void notifyCall(QorVorax solver) = 0;
  virtual void notifyReturn(QorVorax solver, long status) = 0;
  virtual void notifyNew(QorCP cp) = 0;
  virtual void notifyEnd(QorCP cp) = 0;
  virtual void notifyCall(QorCP cp) = 0;
  virtual void notifyReturn(QorCP cp, long status) = 0;

private:
  // 1 and 2: a MIP solver object; 3: a constraint engine; else 0.
  static int KindOf(QorAlgorithmI& algorithm);

  QorKalExecutionControllerI* _delegate;
};

// The public handle of an execution controller.
class QorKalExecutionController {
public:
  QorKalExecutionController(QorKalExecutionControllerBaseI* impl = nullptr) : _impl(impl) {}
  QorKalExecutionControllerBaseI* getImpl() const { return _impl; }

  void notifyNew(QorKalModel model) const;
  void notifyEnd(QorKalModel model) const;
  void notifyCall(QorKalModel model) const;
  void notifyReturn(QorKalModel model, long status) const;
  void notifyNew(QorVorax solver) const;
  void notifyEnd(QorVorax solver) const;
  void notifyCall(QorVorax solver) const;
  void notifyReturn(QorVorax solver, long status) const;
  void notifyNew(QorCP cp) const;
  void notifyEnd(QorCP cp) const;
  void notifyCall(QorCP cp) const;
  void notifyReturn(QorCP cp, long status) const;

private:
  QorKalExecutionControllerBaseI* impl() const;
  QorKalExecutionControllerBaseI* _impl;
};

// TEMPORARY: the aborter of a MIP solver object, until the solver object
// carries one itself. Its flag is the library's terminate flag of the solver,
// so raising it stops a running solve.
class QorVoraxAborterI : public QorEnvObjectI {
public:
  explicit QorVoraxAborterI(QorEnvI* env) : QorEnvObjectI(env) {}
  void abort() { _flag = 1; }
  void clear() { _flag = 0; }
  bool isAborted() const { return _flag != 0; }
  volatile int* getFlag() { return &_flag; }

private:
  volatile int _flag = 0;
};

// The aborter the solver uses, or null.
QorVoraxAborterI* QorKalGetVoraxAborter(const QorVoraxI* solver);
// Makes the solver use the aborter: its running and later solves stop once it aborts.
void QorKalUseVoraxAborter(QorVoraxI* solver, QorVoraxAborterI* aborter);

// Installs the answers of model instances and MIP solver objects in the abort
// helper; done when the first model instance is made.
void QorKalInstallRunServices();

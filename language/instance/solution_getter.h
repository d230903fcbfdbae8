// Solution getters: what the current solution of a model instance is. The one
// installed on the environment's model evaluator answers every read of a
// decision variable; activations nest like a stack.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "language/messages/exceptions.h"
#include "language/evaluator/adv_evaluator.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorAlgorithmI;
class QorVoraxI;
class QorCPI;
class QorNumVarI;
class QorConstraintI;
class QorNumExprI;
class QorExtractableI;
class QorKalModelI;
class QorKalSolutionGetterI;

class NoSolutionAvailable : public QorKalExceptionImpl {
public:
  NoSolutionAvailable();
};

class NotAvailableForThisAlgorithm : public QorKalExceptionImpl {
public:
  explicit NotAvailableForThisAlgorithm(const char* operation);
};

// Installed on the model evaluator while its owner is active; forwards to it.
class SolutionGetterBridge : public QorModelEvaluatorSolutionGetterI {
public:
  SolutionGetterBridge(QorKalSolutionGetterI* owner, const QorModelEvaluatorSolutionGetterBaseI* previous);
  ~SolutionGetterBridge() override;

  double getNumValue(const QorNumVarI* var) const override;
  virtual int64_t getIntValue(const QorNumVarI* var) const;
  bool isConvertAllIntVars() const override;
  virtual double getSlack(const QorConstraintI* c) const;
  virtual double getDual(const QorConstraintI* c) const;
  virtual double getReducedCost(const QorNumVarI* var) const;

  QorKalSolutionGetterI* getOwner() const { return _owner; }
  const QorModelEvaluatorSolutionGetterBaseI* getPrevious() const { return _previous; }
  // The getter of a kalrun instance behind whatever is installed on an evaluator, or null.
  static QorKalSolutionGetterI* OwnerOf(const QorModelEvaluatorSolutionGetterBaseI* installed);

private:
  QorAlgorithmI* _algorithm;
  QorKalSolutionGetterI* _owner;
  const QorModelEvaluatorSolutionGetterBaseI* _previous;
};

class QorKalSolutionGetterI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalSolutionGetterI, QorRttiEnvObjectI)
public:
  QorKalSolutionGetterI(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model);
  ~QorKalSolutionGetterI() override;

  virtual bool getWarnObsolete() const { return false; }
  virtual bool isSolutionAvailable() const = 0;
  virtual bool isIntermediateSolution() const = 0;
  virtual int64_t getIntValue(const QorNumVarI* var) const = 0;
  virtual double getNumValue(const QorNumVarI* var) const = 0;
  virtual bool hasSlack(const QorConstraintI* c) const = 0;
  virtual double getSlack(const QorConstraintI* c) const;
  virtual bool hasDual(const QorConstraintI* c) const = 0;
  virtual double getDual(const QorConstraintI* c) const;
  virtual bool hasReducedCost(const QorNumVarI* var) const = 0;
  virtual double getReducedCost(const QorNumVarI* var) const;
  virtual bool hasObjValue() const = 0;
  virtual double getObjValue() const;
  virtual int64_t getNumberOfCriteria() const { return 1; }
  virtual double getObjValue(int64_t index) const;
  virtual void printSolutionTitle(std::ostream& os, long withQuality) const;

  bool isValid() const;
  void checkSolutionAvailable() const;
  void activate();
  void desactivate();
  double evalNumExpr(QorNumExprI* expr);
  int64_t evalIntExpr(QorNumExprI* expr);

  QorAlgorithmI* getAlgorithm() const { return _algorithm; }
  QorKalModelI* getModel() const { return _model; }
  SolutionGetterBridge* getBridge() const { return _bridge; }
  int64_t getActivationCount() const { return _activationCount; }

protected:
  QorAlgorithmI* _algorithm;
  QorKalModelI* _model;
  SolutionGetterBridge* _bridge = nullptr;
  int64_t _activationCount = 0;
};

// Reads the algorithm's values; variables the algorithm never extracted answer
// their lower bound, with one warning each.
class DefaultSolutionGetter : public QorKalSolutionGetterI {
public:
  DefaultSolutionGetter(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model);
  ~DefaultSolutionGetter() override;
  bool getWarnObsolete() const override;
  bool isSolutionAvailable() const override;
  bool isIntermediateSolution() const override { return true; }
  int64_t getIntValue(const QorNumVarI* var) const override;
  double getNumValue(const QorNumVarI* var) const override;
  bool hasSlack(const QorConstraintI*) const override { return false; }
  bool hasDual(const QorConstraintI*) const override { return false; }
  bool hasReducedCost(const QorNumVarI*) const override { return false; }
  bool hasObjValue() const override { return false; }
  virtual bool isExtracted(const QorNumExprI* expr) const;

protected:
  void warnObsolete(const QorExtractableI* object) const;
  void* _warned;  // set of objects already warned about
};

// Reads the constraint engine's current solution: it is there while every
// variable of the engine's current state is fixed.
class CpSolutionGetter : public DefaultSolutionGetter {
public:
  CpSolutionGetter(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model)
      : DefaultSolutionGetter(env, algorithm, model) {}
  bool isSolutionAvailable() const override;
  bool isIntermediateSolution() const override { return false; }
  bool hasObjValue() const override;
  double getObjValue() const override;
  int64_t getNumberOfCriteria() const override;
  double getObjValue(int64_t index) const override;

private:
  QorCPI* cp() const;
};

class VoraxSolutionGetter : public DefaultSolutionGetter {
public:
  VoraxSolutionGetter(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model);
  bool isSolutionAvailable() const override;
  bool isIntermediateSolution() const override { return false; }
  bool hasSlack(const QorConstraintI* c) const override;
  double getSlack(const QorConstraintI* c) const override;
  bool hasDual(const QorConstraintI* c) const override;
  double getDual(const QorConstraintI* c) const override;
  bool hasReducedCost(const QorNumVarI* var) const override;
  double getReducedCost(const QorNumVarI* var) const override;
  bool hasObjValue() const override { return isSolutionAvailable(); }
  double getObjValue() const override;
  int64_t getNumberOfCriteria() const override;
  double getObjValue(int64_t index) const override;
  void printSolutionTitle(std::ostream& os, long withQuality) const override;
  bool isExtracted(const QorNumExprI* expr) const override;
  QorVoraxI* getVorax() const;
};

class QorKalVoraxSolutionPoolGetterI : public QorKalSolutionGetterI {
public:
  QorKalVoraxSolutionPoolGetterI(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model);
  bool isSolutionAvailable() const override { return isValid(); }
  bool isIntermediateSolution() const override { return false; }
  int64_t getIntValue(const QorNumVarI* var) const override;
  double getNumValue(const QorNumVarI* var) const override;
  bool hasSlack(const QorConstraintI* c) const override;
  double getSlack(const QorConstraintI* c) const override;
  bool hasDual(const QorConstraintI*) const override { return false; }
  bool hasReducedCost(const QorNumVarI*) const override { return false; }
  bool hasObjValue() const override { return true; }
  double getObjValue() const override;
  void printSolutionTitle(std::ostream& os, long withQuality) const override;
  int64_t getPoolIndex() const { return _poolIndex; }
  void setPoolIndex(int64_t index) { _poolIndex = index; }

private:
  int64_t _poolIndex = -1;
};

// TEMPORARY: what the callback getter reads of a running MIP solve, until the
// solver object's information callbacks offer it; the caller adapts its callback.
class QorKalIncumbentSourceI {
public:
  virtual ~QorKalIncumbentSourceI() {}
  virtual bool hasIncumbent() const = 0;
  virtual double getIncumbentValue(const QorNumVarI* var) const = 0;
  virtual double getIncumbentObjValue() const = 0;
  virtual double getIncumbentSlack(const QorConstraintI* range) const = 0;
};

// The incumbent of a running MIP solve, valid only inside the solver's callback.
class CallbackSolutionGetter : public QorKalSolutionGetterI {
public:
  CallbackSolutionGetter(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model)
      : QorKalSolutionGetterI(env, algorithm, model) {}
  void setInfoCallback(QorKalIncumbentSourceI* source) { _source = source; }
  QorKalIncumbentSourceI* getInfoCallback() const { return _source; }
  bool isSolutionAvailable() const override { return isValid() && _source && _source->hasIncumbent(); }
  bool isIntermediateSolution() const override { return true; }
  int64_t getIntValue(const QorNumVarI* var) const override;
  double getNumValue(const QorNumVarI* var) const override;
  bool hasSlack(const QorConstraintI* c) const override;
  double getSlack(const QorConstraintI* c) const override;
  bool hasDual(const QorConstraintI*) const override { return false; }
  bool hasReducedCost(const QorNumVarI*) const override { return false; }
  bool hasObjValue() const override { return true; }
  double getObjValue() const override { return _source->getIncumbentObjValue(); }
  using QorKalSolutionGetterI::getObjValue;
  void printSolutionTitle(std::ostream& os, long withQuality) const override;

private:
  QorKalIncumbentSourceI* _source = nullptr;
};

// Every variable at 0: lets a model be printed without solving.
class ZeroSolutionGetter : public QorKalSolutionGetterI {
public:
  ZeroSolutionGetter(QorEnvI* env, QorAlgorithmI* algorithm, QorKalModelI* model)
      : QorKalSolutionGetterI(env, algorithm, model) {}
  bool isSolutionAvailable() const override { return true; }
  bool isIntermediateSolution() const override { return false; }
  int64_t getIntValue(const QorNumVarI*) const override { return 0; }
  double getNumValue(const QorNumVarI*) const override { return 0; }
  bool hasSlack(const QorConstraintI*) const override { return false; }
  bool hasDual(const QorConstraintI*) const override { return false; }
  bool hasReducedCost(const QorNumVarI*) const override { return false; }
  bool hasObjValue() const override { return false; }
  void printSolutionTitle(std::ostream& os, long withQuality) const override;
};

class QorKalOverrideSolutionGetterI : public QorKalSolutionGetterI {
public:
  explicit QorKalOverrideSolutionGetterI(QorKalSolutionGetterI* wrapped);
  bool getWarnObsolete() const override { return _wrapped->getWarnObsolete(); }
  bool isSolutionAvailable() const override { return _wrapped->isSolutionAvailable(); }
  bool isIntermediateSolution() const override { return _wrapped->isIntermediateSolution(); }
  int64_t getIntValue(const QorNumVarI* v) const override { return _wrapped->getIntValue(v); }
  double getNumValue(const QorNumVarI* v) const override { return _wrapped->getNumValue(v); }
  bool hasSlack(const QorConstraintI* c) const override { return _wrapped->hasSlack(c); }
  double getSlack(const QorConstraintI* c) const override { return _wrapped->getSlack(c); }
  bool hasDual(const QorConstraintI* c) const override { return _wrapped->hasDual(c); }
  double getDual(const QorConstraintI* c) const override { return _wrapped->getDual(c); }
  bool hasReducedCost(const QorNumVarI* v) const override { return _wrapped->hasReducedCost(v); }
  double getReducedCost(const QorNumVarI* v) const override { return _wrapped->getReducedCost(v); }
  bool hasObjValue() const override { return _wrapped->hasObjValue(); }
  double getObjValue() const override { return _wrapped->getObjValue(); }
  using QorKalSolutionGetterI::getObjValue;
  virtual void printsolutionTitle(std::ostream& os, long withQuality) const {
    _wrapped->printSolutionTitle(os, withQuality);
  }
  QorKalSolutionGetterI* getWrapped() const { return _wrapped; }

protected:
  QorKalSolutionGetterI* _wrapped;
};

class StatusSolutionGetter : public QorKalOverrideSolutionGetterI {
public:
  StatusSolutionGetter(QorKalSolutionGetterI* wrapped, int64_t solutionAvailable, int64_t warnObsolete)
      : QorKalOverrideSolutionGetterI(wrapped), _solutionAvailable(solutionAvailable),
        _warnObsoleteSetting(warnObsolete) {}
  bool isSolutionAvailable() const override { return _solutionAvailable != 0 && isValid(); }
  bool getWarnObsolete() const override;
  void printSolutionTitle(std::ostream& os, long withQuality) const override;

private:
  int64_t _solutionAvailable;
  int64_t _warnObsoleteSetting;
};

#include "src/data/serializer.h"

// Prints each decision expression met in a value as the value it takes in a
// getter's solution; integer ones as integers unless the model's integer
// variables are converted to continuous ones.
class EvaluatingExtractableSerializer : public QorKalExtractableSerializerI {
public:
  EvaluatingExtractableSerializer(QorEnvI* env, QorKalSolutionGetterI* getter, bool converted);
  void printExtractable(const QorExtractable& object, QorKalDataSerializerI& serializer) override;
  void printExtractable(const QorExtractable& object, std::ostream& out) override;

private:
  // The value, and whether it prints as an integer.
  double valueOf(const QorExtractable& object, bool& integral) const;

  QorKalSolutionGetterI* _getter;
  bool _converted;
};

// Variable and value evaluators and the selectors over them: descriptions of
// how a search phase ranks its candidates. The built-in evaluators compute
// nothing here (eval gives 0); the phase extraction recognises them by type
// and the engine's filters compute them during search. A user evaluator
// derives from QorIntVarEvalI or QorIntValueEvalI and overrides eval.
#pragma once

#include <iosfwd>

#include "engine/search/filters.h"
#include "modelling/env/arrays.h"
#include "modelling/env/properties.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"

class QorCPEngine;

// ---------------------------------------------------------------------------
// Variable evaluators

class QorIntVarEvalI : public QorExtensibleRttiEnvObjectI {
  QOR_RTTI_DECL(QorIntVarEvalI, QorExtensibleRttiEnvObjectI)
 public:
  explicit QorIntVarEvalI(QorEnvI* env) : QorExtensibleRttiEnvObjectI(env) {}
  ~QorIntVarEvalI() override {}
  virtual double eval(QorCPEngine engine, QorIntVar x) = 0;
};

class QorIntVarEval {
 public:
  QorIntVarEval(QorIntVarEvalI* impl = nullptr) : _impl(impl) {}
  QorIntVarEvalI* getImpl() const { return _impl; }
  void end();

 private:
  QorIntVarEvalI* _impl;
};

// A built-in variable evaluator without fields.
#define QOR_SIMPLE_VAR_EVAL(Name)                                     \
  class Name##I : public QorIntVarEvalI {                             \
    QOR_RTTI_DECL(Name##I, QorIntVarEvalI)                            \
   public:                                                            \
    explicit Name##I(QorEnvI* env) : QorIntVarEvalI(env) {}           \
    double eval(QorCPEngine engine, QorIntVar x) override;            \
  };                                                                  \
  QorIntVarEval Name(QorEnv env);

QOR_SIMPLE_VAR_EVAL(QorDomainMin)
QOR_SIMPLE_VAR_EVAL(QorDomainMax)
QOR_SIMPLE_VAR_EVAL(QorDomainSize)
QOR_SIMPLE_VAR_EVAL(QorDegree)
QOR_SIMPLE_VAR_EVAL(QorSizeOverDegree)
QOR_SIMPLE_VAR_EVAL(QorRegretOnMin)
QOR_SIMPLE_VAR_EVAL(QorRegretOnMax)
QOR_SIMPLE_VAR_EVAL(QorVarImpact)
QOR_SIMPLE_VAR_EVAL(QorVarSuccessRate)
QOR_SIMPLE_VAR_EVAL(QorImpactOfLastBranch)
QOR_SIMPLE_VAR_EVAL(QorVarLowerObjVariation)
QOR_SIMPLE_VAR_EVAL(QorVarUpperObjVariation)
QOR_SIMPLE_VAR_EVAL(QorValuePruning)
QOR_SIMPLE_VAR_EVAL(QorBoundPruning)
QOR_SIMPLE_VAR_EVAL(QorRandomVar)
#undef QOR_SIMPLE_VAR_EVAL

// A built-in variable evaluator with one integer parameter.
#define QOR_PARAM_VAR_EVAL(Name, Field)                                                 \
  class Name##I : public QorIntVarEvalI {                                               \
    QOR_RTTI_DECL(Name##I, QorIntVarEvalI)                                              \
   public:                                                                              \
    Name##I(QorEnvI* env, long value) : QorIntVarEvalI(env), _##Field(value) {}         \
    double eval(QorCPEngine engine, QorIntVar x) override;                              \
    long get##Field() const { return _##Field; }                                        \
                                                                                        \
   private:                                                                             \
    long _##Field;                                                                      \
  };                                                                                    \
  QorIntVarEval Name(QorEnv env, long value);

QOR_PARAM_VAR_EVAL(QorVarLocalImpact, Effort)
QOR_PARAM_VAR_EVAL(QorDichotomy, Parameter)
QOR_PARAM_VAR_EVAL(QorMaxSizeVarEvaluator, Parameter)
#undef QOR_PARAM_VAR_EVAL

// Evaluations given per variable. The explicit evaluations and the variable
// index both answer with the root's type: the extraction tells them apart by
// getNbEval (0 for an index).
class QorExplicitVarRootI : public QorIntVarEvalI {
  QOR_RTTI_DECL(QorExplicitVarRootI, QorIntVarEvalI)
 public:
  // vars: an array the evaluator owns (may be empty for none).
  QorExplicitVarRootI(QorEnvI* env, QorExtractableArray vars, double defaultEval)
      : QorIntVarEvalI(env), _vars(vars), _defaultEval(defaultEval) {}
  ~QorExplicitVarRootI() override;
  double eval(QorCPEngine engine, QorIntVar x) override;
  virtual double getEval(long i) const = 0;
  virtual long getNbEval() const = 0;
  QorExtractableArray getVars() const { return _vars; }
  double getDefaultEval() const { return _defaultEval; }

 private:
  QorExtractableArray _vars;
  double _defaultEval;
};

class QorExplicitVarEvalNumI : public QorExplicitVarRootI {
 public:
  QorExplicitVarEvalNumI(QorEnvI* env, QorExtractableArray vars, QorNumArray evals, double defaultEval)
      : QorExplicitVarRootI(env, vars, defaultEval), _evals(evals) {}
  ~QorExplicitVarEvalNumI() override;
  double getEval(long i) const override { return _evals[i]; }
  long getNbEval() const override { return _evals.getSize(); }
  QorNumArray getEvals() const { return _evals; }

 private:
  QorNumArray _evals;
};

class QorExplicitVarEvalIntI : public QorExplicitVarRootI {
 public:
  QorExplicitVarEvalIntI(QorEnvI* env, QorExtractableArray vars, QorIntArray evals, double defaultEval)
      : QorExplicitVarRootI(env, vars, defaultEval), _evals(evals) {}
  ~QorExplicitVarEvalIntI() override;
  double getEval(long i) const override { return double(_evals[i]); }
  long getNbEval() const override { return _evals.getSize(); }
  QorIntArray getEvals() const { return _evals; }

 private:
  QorIntArray _evals;
};

class QorVarIndexI : public QorExplicitVarRootI {
 public:
  QorVarIndexI(QorEnvI* env, QorExtractableArray vars, long defaultEval)
      : QorExplicitVarRootI(env, vars, double(defaultEval)) {}
  double getEval(long i) const override { return double(i); }
  long getNbEval() const override { return 0; }
};

QorIntVarEval QorExplicitVarEval(QorEnv env, QorIntVarArray vars, QorNumArray evalArray, double defaultEval);
QorIntVarEval QorExplicitVarEval(QorEnv env, QorIntVarArray vars, QorIntArray evalArray, double defaultEval);
QorIntVarEval QorVarIndex(QorEnv env, QorIntVarArray vars, long defaultEval);

// ---------------------------------------------------------------------------
// Value evaluators

class QorIntValueEvalI : public QorExtensibleRttiEnvObjectI {
  QOR_RTTI_DECL(QorIntValueEvalI, QorExtensibleRttiEnvObjectI)
 public:
  explicit QorIntValueEvalI(QorEnvI* env) : QorExtensibleRttiEnvObjectI(env) {}
  ~QorIntValueEvalI() override {}
  virtual double eval(QorCPEngine engine, QorIntVar x, long value) = 0;
};

class QorIntValueEval {
 public:
  QorIntValueEval(QorIntValueEvalI* impl = nullptr) : _impl(impl) {}
  QorIntValueEvalI* getImpl() const { return _impl; }
  void end();

 private:
  QorIntValueEvalI* _impl;
};

#define QOR_SIMPLE_VALUE_EVAL(Name)                                     \
  class Name##I : public QorIntValueEvalI {                             \
    QOR_RTTI_DECL(Name##I, QorIntValueEvalI)                            \
   public:                                                              \
    explicit Name##I(QorEnvI* env) : QorIntValueEvalI(env) {}           \
    double eval(QorCPEngine engine, QorIntVar x, long value) override;  \
  };                                                                    \
  QorIntValueEval Name(QorEnv env);

QOR_SIMPLE_VALUE_EVAL(QorValue)
QOR_SIMPLE_VALUE_EVAL(QorValueImpact)
QOR_SIMPLE_VALUE_EVAL(QorValueSuccessRate)
QOR_SIMPLE_VALUE_EVAL(QorValueLocalImpact)
QOR_SIMPLE_VALUE_EVAL(QorValueLowerObjVariation)
QOR_SIMPLE_VALUE_EVAL(QorValueUpperObjVariation)
QOR_SIMPLE_VALUE_EVAL(QorRandomValue)
QOR_SIMPLE_VALUE_EVAL(QorValueWithBoolNegation)
#undef QOR_SIMPLE_VALUE_EVAL

// Evaluations given per value: exactly one of the two evaluation arrays is
// present. The arrays belong to the evaluator.
class QorExplicitValueEvalI : public QorIntValueEvalI {
  QOR_RTTI_DECL(QorExplicitValueEvalI, QorIntValueEvalI)
 public:
  QorExplicitValueEvalI(QorEnvI* env, QorIntArray values, QorNumArray numEvals, QorIntArray intEvals,
                        double defaultEval)
      : QorIntValueEvalI(env), _values(values), _numEvals(numEvals), _intEvals(intEvals), _defaultEval(defaultEval) {}
  ~QorExplicitValueEvalI() override;
  double eval(QorCPEngine engine, QorIntVar x, long value) override;
  QorIntArray getValues() const { return _values; }
  QorNumArray getNumEvals() const { return _numEvals; }
  QorIntArray getIntEvals() const { return _intEvals; }
  double getDefaultEval() const { return _defaultEval; }

 private:
  QorIntArray _values;
  QorNumArray _numEvals;
  QorIntArray _intEvals;
  double _defaultEval;
};

class QorValueIndexI : public QorIntValueEvalI {
  QOR_RTTI_DECL(QorValueIndexI, QorIntValueEvalI)
 public:
  QorValueIndexI(QorEnvI* env, QorIntArray values, long defaultEval)
      : QorIntValueEvalI(env), _values(values), _defaultEval(double(defaultEval)) {}
  ~QorValueIndexI() override;
  double eval(QorCPEngine engine, QorIntVar x, long value) override;
  QorIntArray getValues() const { return _values; }
  double getDefaultEval() const { return _defaultEval; }

 private:
  QorIntArray _values;
  double _defaultEval;
};

QorIntValueEval QorExplicitValueEval(QorEnv env, QorIntArray valueArray, QorNumArray evalArray, double defaultEval);
QorIntValueEval QorExplicitValueEval(QorEnv env, QorIntArray valueArray, QorIntArray evalArray, double defaultEval);
QorIntValueEval QorValueIndex(QorEnv env, QorIntArray valueArray, long defaultEval);

// ---------------------------------------------------------------------------
// Selectors: keep the candidates of smallest (or largest) evaluation, within
// a tolerance or up to a minimum number, as the selection type says.

class QorVarValueSelectorI : public QorExtensibleRttiEnvObjectI {
  QOR_RTTI_DECL(QorVarValueSelectorI, QorExtensibleRttiEnvObjectI)
 public:
  QorVarValueSelectorI(QorEnvI* env, long smallest, double parameter, QorSelectionType type, const char* name);
  ~QorVarValueSelectorI() override;
  // A null name leaves the selector unchanged.
  void setName(const char* name);
  const char* getName() const { return _name; }
  long isSmallest() const { return _smallest; }
  double getParameter() const { return _parameter; }
  QorSelectionType getSelectionType() const { return _type; }
  void print(std::ostream& os) const;

 private:
  long _smallest;
  double _parameter;
  QorSelectionType _type;
  char* _name;
};

class QorVarSelectorI : public QorVarValueSelectorI {
  QOR_RTTI_DECL(QorVarSelectorI, QorVarValueSelectorI)
 public:
  QorVarSelectorI(QorEnvI* env, QorIntVarEvalI* eval, long ownsEval, long smallest, double parameter,
                  QorSelectionType type, const char* name = nullptr)
      : QorVarValueSelectorI(env, smallest, parameter, type, name), _eval(eval), _ownsEval(ownsEval) {}
  QorIntVarEvalI* getEvaluator() const { return _eval; }
  long ownsEvaluator() const { return _ownsEval; }

 private:
  QorIntVarEvalI* _eval;
  long _ownsEval;
};

class QorValueSelectorI : public QorVarValueSelectorI {
  QOR_RTTI_DECL(QorValueSelectorI, QorVarValueSelectorI)
 public:
  QorValueSelectorI(QorEnvI* env, QorIntValueEvalI* eval, long ownsEval, long smallest, double parameter,
                    QorSelectionType type, const char* name = nullptr)
      : QorVarValueSelectorI(env, smallest, parameter, type, name), _eval(eval), _ownsEval(ownsEval) {}
  QorIntValueEvalI* getEvaluator() const { return _eval; }
  long ownsEvaluator() const { return _ownsEval; }

 private:
  QorIntValueEvalI* _eval;
  long _ownsEval;
};

class QorVarSelector {
 public:
  QorVarSelector(QorVarSelectorI* impl = nullptr) : _impl(impl) {}
  QorVarSelectorI* getImpl() const { return _impl; }
  // Ends the evaluator too when the selector owns it.
  void end();

 private:
  QorVarSelectorI* _impl;
};

class QorValueSelector {
 public:
  QorValueSelector(QorValueSelectorI* impl = nullptr) : _impl(impl) {}
  QorValueSelectorI* getImpl() const { return _impl; }
  void end();

 private:
  QorValueSelectorI* _impl;
};

QorVarSelector QorSelectSmallest(QorIntVarEval eval);
QorVarSelector QorSelectSmallest(double minNumber, QorIntVarEval eval);
QorVarSelector QorSelectSmallest(QorIntVarEval eval, double tolerance);
QorVarSelector QorSelectLargest(QorIntVarEval eval);
QorVarSelector QorSelectLargest(double minNumber, QorIntVarEval eval);
QorVarSelector QorSelectLargest(QorIntVarEval eval, double tolerance);
QorValueSelector QorSelectSmallest(QorIntValueEval eval);
QorValueSelector QorSelectSmallest(double minNumber, QorIntValueEval eval);
QorValueSelector QorSelectSmallest(QorIntValueEval eval, double tolerance);
QorValueSelector QorSelectLargest(QorIntValueEval eval);
QorValueSelector QorSelectLargest(double minNumber, QorIntValueEval eval);
QorValueSelector QorSelectLargest(QorIntValueEval eval, double tolerance);
// A random choice: the selector owns the random evaluator it makes.
QorVarSelector QorSelectRandomVar(QorEnv env);
QorValueSelector QorSelectRandomValue(QorEnv env);

// Variable and value filters: each evaluates the candidates, keeps the best
// ones by its selection type and moves them to the front of the candidate
// array. First filters list the candidate variables a chooser starts from.
#pragma once

#include <cstdint>

#include "engine/core/arith/int_arrays.h"

class QacZTRIntVarI;
class QacGoalEngineState;
class QacIntImpactEstimator;

enum QorSelectionType : int32_t {
  AbsoluteTolerance = 0,
  RelativeTolerance = 1,
  MinNumber = 2,
  RelativeMinNumber = 3,
};

// Keeps the candidates within the tolerance of the smallest evaluation, in
// their order; returns how many.
long QacZTRFilterWithTolerance(long* candidates, double* evaluations, long count, long relative, double tolerance);
// Moves the k smallest evaluations of [first, end) to its front.
long QacZTRFilterMinNumber(long* candidates, double* evaluations, long first, long end, long k);

// The impact estimator of the engine's strategy manager, null without one.
QacIntImpactEstimator* QacImpactEstimatorOf(QacGoalEngineState* engine);

class QacIntVarFilter {
public:
  explicit QacIntVarFilter(QacGoalEngineState* engine);
  QacIntVarFilter(QacGoalEngineState* engine, void* evaluator, long minimise, double value, QorSelectionType type,
                  const char* name);
  virtual ~QacIntVarFilter() = default;
  virtual double eval(QacZTRIntVarI* x) { return 0.0; }
  virtual long filter(long* candidates, long count, const void* modelArray, QacZTRIntVarArray vars);

  const char* getName() const { return _name; }
  long isMinimize() const { return _minimise; }
  double getSelectionValue() const { return _value; }
  QorSelectionType getSelectionType() const { return _type; }

protected:
  QacGoalEngineState* _engine;
  void* _evaluator;
  long _minimise;
  double _value;
  QorSelectionType _type;
  const char* _name;
};

class QacIntValueFilter {
public:
  explicit QacIntValueFilter(QacGoalEngineState* engine);
  QacIntValueFilter(QacGoalEngineState* engine, void* evaluator, long minimise, double value, QorSelectionType type,
                    const char* name);
  virtual ~QacIntValueFilter() = default;
  virtual long isStatic() const { return 0; }
  virtual double eval(QacZTRIntVarI* x, long v) { return 0.0; }
  virtual long filter(long* candidates, long count, const void* modelVar, QacZTRIntVarI* x);

  const char* getName() const { return _name; }
  long isMinimize() const { return _minimise; }
  double getRandomProportion() const { return _randomProportion; }
  void setRandomProportion(double p) { _randomProportion = p; }

protected:
  QacGoalEngineState* _engine;
  void* _evaluator;
  long _minimise;
  double _value;
  QorSelectionType _type;
  double _randomProportion = 0;
  const char* _name;
};

// Evaluations read from the domain or the strategy manager.
struct QacDomainSizeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacDomainMinEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacDomainMaxEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacRegretOnMinEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacRegretOnMaxEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
// The strategy manager's degree of the variable's model index; 0 without one.
struct QacDegreeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
// Domain size over that degree: +infinity for a degree of 0.
struct QacSizeOverDegreeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };

template <class E>
class QacEvalVarFilterT : public QacIntVarFilter {
public:
  using QacIntVarFilter::QacIntVarFilter;
  double eval(QacZTRIntVarI* x) override { return E::eval(_engine, x); }
};

using QacDomainSizeFilterI = QacEvalVarFilterT<QacDomainSizeEval>;
using QacDomainMinFilterI = QacEvalVarFilterT<QacDomainMinEval>;
using QacDomainMaxFilterI = QacEvalVarFilterT<QacDomainMaxEval>;
using QacRegretOnMinFilterI = QacEvalVarFilterT<QacRegretOnMinEval>;
using QacRegretOnMaxFilterI = QacEvalVarFilterT<QacRegretOnMaxEval>;
using QacDegreeFilterI = QacEvalVarFilterT<QacDegreeEval>;
using QacSizeOverDegreeFilterI = QacEvalVarFilterT<QacSizeOverDegreeEval>;

// Evaluations the impact estimator measures; 0 while the worker measures no
// impacts.
struct QacVarImpactEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarSuccessRateEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarLowerObjVariationEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarUpperObjVariationEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarDomainSuccessRateEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarDomainAvgImpactEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarExImpactEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarLowerBoundChangeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarUpperBoundChangeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarImpactOfLastBranchEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarObservedDegreeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarActivityEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarExSuccessRateCompactEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
// Over the current bounds of the variable.
struct QacVarExSuccessRateOverRangeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarExFailureRateOverRangeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacVarExRestOverRangeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };

using QacVarImpactFilterI = QacEvalVarFilterT<QacVarImpactEval>;
using QacVarSuccessRateFilterI = QacEvalVarFilterT<QacVarSuccessRateEval>;
using QacVarLowerObjVariationFilterI = QacEvalVarFilterT<QacVarLowerObjVariationEval>;
using QacVarUpperObjVariationFilterI = QacEvalVarFilterT<QacVarUpperObjVariationEval>;
using QacVarDomainSuccessRateFilterI = QacEvalVarFilterT<QacVarDomainSuccessRateEval>;
using QacVarDomainAvgImpactFilterI = QacEvalVarFilterT<QacVarDomainAvgImpactEval>;
using QacVarExImpactFilterI = QacEvalVarFilterT<QacVarExImpactEval>;
using QacVarLowerBoundChangeFilterI = QacEvalVarFilterT<QacVarLowerBoundChangeEval>;
using QacVarUpperBoundChangeFilterI = QacEvalVarFilterT<QacVarUpperBoundChangeEval>;
using QacVarImpactOfLastBranchFilterI = QacEvalVarFilterT<QacVarImpactOfLastBranchEval>;
using QacVarObservedDegreeFilterI = QacEvalVarFilterT<QacVarObservedDegreeEval>;
using QacVarActivityFilterI = QacEvalVarFilterT<QacVarActivityEval>;
using QacVarExSuccessRateCompactFilterI = QacEvalVarFilterT<QacVarExSuccessRateCompactEval>;
using QacVarExSuccessRateOverRangeFilterI = QacEvalVarFilterT<QacVarExSuccessRateOverRangeEval>;
using QacVarExFailureRateOverRangeFilterI = QacEvalVarFilterT<QacVarExFailureRateOverRangeEval>;
using QacVarExRestOverRangeFilterI = QacEvalVarFilterT<QacVarExRestOverRangeEval>;

// Filters used for their effect: evaluating a candidate makes the engine's
// prober tighten its domain; every candidate evaluates to 0.
struct QacValuePruningEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
struct QacBoundPruningEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x); };
using QacValuePruningFilterI = QacEvalVarFilterT<QacValuePruningEval>;
using QacBoundPruningFilterI = QacEvalVarFilterT<QacBoundPruningEval>;

class QacDichotomyFilterI : public QacIntVarFilter {
public:
  QacDichotomyFilterI(QacGoalEngineState* engine, long parameter, long minimise, double value, QorSelectionType type);
  double eval(QacZTRIntVarI* x) override;

private:
  long _parameter;
};

// The estimator's local impact of a variable, probed to a depth.
class QacVarLocalImpactFilterI : public QacIntVarFilter {
public:
  QacVarLocalImpactFilterI(QacGoalEngineState* engine, long parameter, long minimise, double value,
                           QorSelectionType type);
  double eval(QacZTRIntVarI* x) override;

private:
  long _parameter;
};

// 1 when the domain is larger than the parameter.
class QacMaxSizeVarEvaluatorFilterI : public QacIntVarFilter {
public:
  QacMaxSizeVarEvaluatorFilterI(QacGoalEngineState* engine, long parameter, long minimise, double value,
                                QorSelectionType type);
  double eval(QacZTRIntVarI* x) override;

private:
  long _parameter;
};

// Listed evaluations; 0 for a variable that is not listed.
class QacExplicitVarFilterI : public QacIntVarFilter {
public:
  QacExplicitVarFilterI(QacGoalEngineState* engine, QacZTRIntVarArray vars, const double* evaluations, long minimise,
                        double value, QorSelectionType type);
  double eval(QacZTRIntVarI* x) override;

private:
  // Keys sorted with their evaluations, searched by halving.
  long _count;
  uintptr_t* _keys;
  double* _evaluations;
};

// One candidate drawn at random.
class QacRandomVarFilterI : public QacIntVarFilter {
public:
  explicit QacRandomVarFilterI(QacGoalEngineState* engine) : QacIntVarFilter(engine) {}
  long filter(long* candidates, long count, const void* modelArray, QacZTRIntVarArray vars) override;
};

// The candidates of highest valuation, in the order met.
class QacSymbolicVarFilterI : public QacIntVarFilter {
public:
  explicit QacSymbolicVarFilterI(QacGoalEngineState* engine) : QacIntVarFilter(engine) {}
  long filter(long* candidates, long count, const void* modelArray, QacZTRIntVarArray vars) override;
};

// Value filters.
class QacValueItselfFilterI : public QacIntValueFilter {
public:
  using QacIntValueFilter::QacIntValueFilter;
  long isStatic() const override { return 1; }
  double eval(QacZTRIntVarI*, long v) override { return static_cast<double>(v); }
};

template <class E>
class QacEvalValueFilterT : public QacIntValueFilter {
public:
  using QacIntValueFilter::QacIntValueFilter;
  double eval(QacZTRIntVarI* x, long v) override { return E::eval(_engine, x, v); }
};

// Value evaluations the impact estimator measures; 0 without impacts.
struct QacValueImpactEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x, long v); };
struct QacValueImpactWithRangeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x, long v); };
struct QacValueReductionEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x, long v); };
struct QacValueSuccessRateEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x, long v); };
struct QacValueSuccessRateWithRangeEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x, long v); };
struct QacValueLocalImpactEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x, long v); };
struct QacValueLowerObjVariationEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x, long v); };
struct QacValueUpperObjVariationEval { static double eval(QacGoalEngineState*, QacZTRIntVarI* x, long v); };

using QacValueImpactFilterI = QacEvalValueFilterT<QacValueImpactEval>;
using QacValueImpactWithRangeFilterI = QacEvalValueFilterT<QacValueImpactWithRangeEval>;
using QacValueReductionFilterI = QacEvalValueFilterT<QacValueReductionEval>;
using QacValueSuccessRateFilterI = QacEvalValueFilterT<QacValueSuccessRateEval>;
using QacValueSuccessRateWithRangeFilterI = QacEvalValueFilterT<QacValueSuccessRateWithRangeEval>;
using QacValueLocalImpactFilterI = QacEvalValueFilterT<QacValueLocalImpactEval>;
using QacValueLowerObjVariationFilterI = QacEvalValueFilterT<QacValueLowerObjVariationEval>;
using QacValueUpperObjVariationFilterI = QacEvalValueFilterT<QacValueUpperObjVariationEval>;

class QacExplicitValueFilterI : public QacIntValueFilter {
public:
  QacExplicitValueFilterI(QacGoalEngineState* engine, QacZTRIntArray values, const double* evaluations,
                          double defaultEvaluation, long minimise, double value, QorSelectionType type);
  double eval(QacZTRIntVarI* x, long v) override;

private:
  long _count;
  long* _keys;
  double* _evaluations;
  double _default;
};

class QacRandomValueFilterI : public QacIntValueFilter {
public:
  explicit QacRandomValueFilterI(QacGoalEngineState* engine) : QacIntValueFilter(engine) {}
  long filter(long* candidates, long count, const void* modelVar, QacZTRIntVarI* x) override;
};

// First filters: the candidates a variable chooser starts from, written to
// the index array (positions in the variable array).
class QacVarFirstFilterI {
public:
  QacVarFirstFilterI(QacGoalEngineState* engine, QacZTRIntVarArray vars, const char* name);
  virtual ~QacVarFirstFilterI() = default;
  virtual void reset();
  virtual void resetLastVar() {}
  virtual void setChosenVar(QacZTRIntVarI* x) {}
  virtual long filter() = 0;
  long* getIndexArray() const { return _index; }
  QacZTRIntVarArray getVars() const { return _vars; }
  const char* getName() const { return _name; }

protected:
  QacGoalEngineState* _engine;
  QacZTRIntVarArray _vars;
  long* _index;
  const char* _name;
};

// The unfixed variables; fixed ones collect behind a trailed boundary.
class QacFixedFirstFilterI : public QacVarFirstFilterI {
public:
  QacFixedFirstFilterI(QacGoalEngineState* engine, QacZTRIntVarArray vars);
  void reset() override {}
  void resetLastVar() override;
  void setChosenVar(QacZTRIntVarI* x) override;
  long filter() override;

private:
  long regular(QacZTRIntVarI* excluded);

  long _vars_;
  QacZTRIntVarI* _lastVar = nullptr;
  long _chosen = 0;
};

// The unfixed variables of smallest order value.
class QacExplicitFirstFilterI : public QacVarFirstFilterI {
public:
  QacExplicitFirstFilterI(QacGoalEngineState* engine, QacZTRIntVarArray vars, const double* order);
  long filter() override;

private:
  long* _sorted;
  double* _order;
  long _position = 0;
};

// Builders, from the engine's allocator.
QacIntVarFilter* QacDomainSizeFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacDomainMinFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacDomainMaxFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacRegretOnMinFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacRegretOnMaxFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacDegreeFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacSizeOverDegreeFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacValuePruningFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacBoundPruningFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacDichotomyFilter(QacGoalEngineState* e, long parameter, long minimise, double value,
                                    QorSelectionType type);
QacIntVarFilter* QacMaxSizeVarEvaluatorFilter(QacGoalEngineState* e, long parameter, long minimise, double value,
                                              QorSelectionType type);
QacIntVarFilter* QacExplicitVarFilter(QacGoalEngineState* e, QacZTRIntVarArray vars, const double* evaluations,
                                      long minimise, double value, QorSelectionType type);
QacIntVarFilter* QacRandomVarFilter(QacGoalEngineState* e);
QacIntValueFilter* QacValueItselfFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
// The filters over the impact estimator's measures, named after them
// ("VarImpact", "ValueSuccessRate", ...).
#define QAC_IMPACT_FILTER_BUILDERS(VAR, VALUE)                                            \
  VAR(VarImpact) VAR(VarSuccessRate) VAR(VarLowerObjVariation) VAR(VarUpperObjVariation) \
  VAR(VarDomainSuccessRate) VAR(VarDomainAvgImpact) VAR(VarExImpact)                     \
  VAR(VarLowerBoundChange) VAR(VarUpperBoundChange) VAR(VarImpactOfLastBranch)           \
  VAR(VarObservedDegree) VAR(VarActivity) VAR(VarExSuccessRateCompact)                   \
  VAR(VarExSuccessRateOverRange) VAR(VarExFailureRateOverRange) VAR(VarExRestOverRange)  \
  VALUE(ValueImpact) VALUE(ValueImpactWithRange) VALUE(ValueReduction)                   \
  VALUE(ValueSuccessRate) VALUE(ValueSuccessRateWithRange) VALUE(ValueLocalImpact)       \
  VALUE(ValueLowerObjVariation) VALUE(ValueUpperObjVariation)
#define QAC_DECLARE_VAR_FILTER(Name) \
  QacIntVarFilter* Qac##Name##Filter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
#define QAC_DECLARE_VALUE_FILTER(Name) \
  QacIntValueFilter* Qac##Name##Filter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type);
QAC_IMPACT_FILTER_BUILDERS(QAC_DECLARE_VAR_FILTER, QAC_DECLARE_VALUE_FILTER)
#undef QAC_DECLARE_VAR_FILTER
#undef QAC_DECLARE_VALUE_FILTER
QacIntVarFilter* QacVarLocalImpactFilter(QacGoalEngineState* e, long parameter, long minimise, double value,
                                         QorSelectionType type);
QacIntValueFilter* QacExplicitValueFilter(QacGoalEngineState* e, QacZTRIntArray values, const double* evaluations,
                                          double defaultEvaluation, long minimise, double value,
                                          QorSelectionType type);
QacIntValueFilter* QacRandomValueFilter(QacGoalEngineState* e);
QacVarFirstFilterI* QacFixedFirstFilter(QacGoalEngineState* e, QacZTRIntVarArray vars);
QacVarFirstFilterI* QacExplicitFirstFilter(QacGoalEngineState* e, QacZTRIntVarArray vars, const double* order);

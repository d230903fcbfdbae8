// Variable and value choosers and domain splitters of a search phase: the
// filter-chain chooser (also the wrapper of a model's own chooser), the
// direct choosers with their evaluation window, the value chooser and the
// splitter that branches on bounds for large domains.
#pragma once

#include "engine/core/arith/int_arrays.h"
#include "engine/core/memory/ext_array.h"

class QacZTRIntVarI;
class QacZTRGoalI;
class QacGoalEngineState;
class QacIntVarFilter;
class QacIntValueFilter;
class QacVarFirstFilterI;

class QacVarChooserI {
public:
  QacVarChooserI(QacGoalEngineState* engine, QacZTRIntVarArray vars);
  // A model's own chooser over the engine variables of the model array.
  QacVarChooserI(QacGoalEngineState* engine, const void* modelArray, QacZTRIntVarArray vars, void* userChooser);
  QacVarChooserI(QacGoalEngineState* engine, const void* modelArray, QacZTRIntVarArray vars,
                 QacVarFirstFilterI* first, const QacZTRExtArray<QacIntVarFilter*>& chain);
  virtual void resetLastVar();
  virtual ~QacVarChooserI() = default;
  // The position of the next variable; -1 when none is left.
  virtual long select();

  QacZTRIntVarArray getVars() const { return _vars; }
  QacVarFirstFilterI* getFirstFilter() const { return _first; }
  const QacZTRExtArray<QacIntVarFilter*>& getChain() const { return _chain; }

protected:
  long selectByUser();
  bool allBound() const;

  QacGoalEngineState* _engine;
  const void* _modelArray;
  QacZTRIntVarArray _vars;
  void* _userChooser;
  QacVarFirstFilterI* _first;
  QacZTRExtArray<QacIntVarFilter*> _chain;
};

// Keeps (position, evaluation) entries; fixed variables move to both ends
// behind trailed boundaries; large arrays re-evaluate a window only.
class QacDirectVarChooser : public QacVarChooserI {
public:
  QacDirectVarChooser(QacGoalEngineState* engine, QacZTRIntVarArray vars, double tolerance, long randomTieBreak,
                      const char* name);
  long select() override;
  virtual double eval(QacZTRIntVarI* x) { return 0.0; }
  const char* getName() const { return _name; }
  long getLowerWindowSize() const { return _lowerWindow; }
  long getUpperWindowSize() const { return _upperWindow; }

private:
  struct Entry {
    long position;
    double evaluation;
  };
  long tieBreak(long from, long to, double best);

  Entry* _entries;
  long _right;
  long _left;
  long _windowEnd;
  long _lowerWindow;
  long _upperWindow;
  long _randomTieBreak;
  double _tolerance;
  const char* _name;
};

struct QacDirectSizeEval {
  static double eval(QacZTRIntVarI* x);
};
struct QacDirectMinEval {
  static double eval(QacZTRIntVarI* x);
};
struct QacDirectMaxEval {
  static double eval(QacZTRIntVarI* x);
};

template <class E>
class QacDirectVarChooserT : public QacDirectVarChooser {
public:
  using QacDirectVarChooser::QacDirectVarChooser;
  double eval(QacZTRIntVarI* x) override { return E::eval(x); }
};
using QacDirectDomainSizeVarChooserI = QacDirectVarChooserT<QacDirectSizeEval>;
using QacDirectDomainMinVarChooserI = QacDirectVarChooserT<QacDirectMinEval>;
using QacDirectDomainMaxVarChooserI = QacDirectVarChooserT<QacDirectMaxEval>;

// Direct choosers over a measure of the impact estimator (0 while no
// impacts are measured); sign -1 prefers the largest measure.
enum class QacDirectMeasure : int32_t { Impact, DomainSuccessRate, LowerObjVariation, UpperObjVariation };
double QacDirectMeasureEval(QacGoalEngineState* engine, QacDirectMeasure measure, QacZTRIntVarI* x);

template <QacDirectMeasure M, int Sign>
class QacDirectMeasureVarChooserT : public QacDirectVarChooser {
public:
  using QacDirectVarChooser::QacDirectVarChooser;
  double eval(QacZTRIntVarI* x) override { return Sign * QacDirectMeasureEval(_engine, M, x); }
};
using QacDirectMinImpactVarChooserI = QacDirectMeasureVarChooserT<QacDirectMeasure::Impact, 1>;
using QacDirectMaxImpactVarChooserI = QacDirectMeasureVarChooserT<QacDirectMeasure::Impact, -1>;
using QacDirectMinSuccessRateVarChooserI = QacDirectMeasureVarChooserT<QacDirectMeasure::DomainSuccessRate, 1>;
using QacDirectMaxSuccessRateVarChooserI = QacDirectMeasureVarChooserT<QacDirectMeasure::DomainSuccessRate, -1>;
using QacDirectLowerObjVariationVarChooserI = QacDirectMeasureVarChooserT<QacDirectMeasure::LowerObjVariation, -1>;
using QacDirectUpperObjVariationVarChooserI = QacDirectMeasureVarChooserT<QacDirectMeasure::UpperObjVariation, -1>;

QacVarChooserI* QacDirectDomainSizeVarChooser(QacGoalEngineState* e, QacZTRIntVarArray vars, double tolerance,
                                              long randomTieBreak);
QacVarChooserI* QacDirectDomainMinVarChooser(QacGoalEngineState* e, QacZTRIntVarArray vars, double tolerance,
                                             long randomTieBreak);
QacVarChooserI* QacDirectDomainMaxVarChooser(QacGoalEngineState* e, QacZTRIntVarArray vars, double tolerance,
                                             long randomTieBreak);

#define QAC_DIRECT_MEASURE_CHOOSERS(X)                                                                  \
  X(DirectMinImpactVarChooser) X(DirectMaxImpactVarChooser) X(DirectMinSuccessRateVarChooser)            \
  X(DirectMaxSuccessRateVarChooser) X(DirectLowerObjVariationVarChooser) X(DirectUpperObjVariationVarChooser)
#define QAC_DECLARE_DIRECT_CHOOSER(Name)                                                               \
  QacVarChooserI* Qac##Name(QacGoalEngineState* e, QacZTRIntVarArray vars, double tolerance, long randomTieBreak);
QAC_DIRECT_MEASURE_CHOOSERS(QAC_DECLARE_DIRECT_CHOOSER)
#undef QAC_DECLARE_DIRECT_CHOOSER

class QacValueChooserI {
public:
  QacValueChooserI(QacGoalEngineState* engine, QacZTRIntVarArray vars);
  QacValueChooserI(QacGoalEngineState* engine, const void* modelArray, QacZTRIntVarArray vars, void* userChooser);
  QacValueChooserI(QacGoalEngineState* engine, const void* modelArray, QacZTRIntVarArray vars,
                   const QacZTRExtArray<QacIntValueFilter*>& chain);
  virtual ~QacValueChooserI() = default;
  // A value of the variable at that position.
  virtual long select(long position);
  const QacZTRExtArray<QacIntValueFilter*>& getChain() const { return _chain; }

private:
  QacGoalEngineState* _engine;
  const void* _modelArray;
  QacZTRIntVarArray _vars;
  void* _userChooser;
  QacZTRExtArray<QacIntValueFilter*> _chain;
};

// Splits large domains on a bound instead of trying one value.
class QacIntVarSplitter {
public:
  explicit QacIntVarSplitter(QacGoalEngineState* engine) : _engine(engine) {}
  // Smaller is better.
  virtual double evalRange(QacZTRIntVarI* x, long low, long high) { return 0.0; }
  // A goal splitting the domain of x; null to let the value chooser decide.
  QacZTRGoalI* getGoal(QacZTRIntVarI* x);
  static long getMidBisectValue(const QacZTRIntVarI* x);
  static long getSqrtBisectValue(const QacZTRIntVarI* x);
  static long bisectValueArrangement(const QacZTRIntVarI* x, long v);
  QacZTRGoalI* getSplitGoal(QacZTRIntVarI* x, long v, long lowFirst);
  bool isSymbolic(const QacZTRIntVarI* x) const { return false; }

protected:
  QacGoalEngineState* _engine;
};

class QacIntMinValueSplitter : public QacIntVarSplitter {
public:
  using QacIntVarSplitter::QacIntVarSplitter;
  double evalRange(QacZTRIntVarI*, long low, long) override { return static_cast<double>(low); }
};

class QacIntMaxValueSplitter : public QacIntVarSplitter {
public:
  using QacIntVarSplitter::QacIntVarSplitter;
  double evalRange(QacZTRIntVarI*, long low, long) override { return -static_cast<double>(low); }
};

// Splitters that take first the range the impact estimator rates best (0
// for every range while no impacts are measured); sign -1 prefers the
// largest expectation.
enum class QacRangeMeasure : int32_t { SuccessRate, Rest, LowerBoundChange, UpperBoundChange };
double QacRangeMeasureEval(QacGoalEngineState* engine, QacRangeMeasure measure, QacZTRIntVarI* x, long low,
                           long high);

template <QacRangeMeasure M, int Sign>
class QacIntMeasureSplitterT : public QacIntVarSplitter {
public:
  using QacIntVarSplitter::QacIntVarSplitter;
  double evalRange(QacZTRIntVarI* x, long low, long high) override {
    return Sign * QacRangeMeasureEval(_engine, M, x, low, high);
  }
};
using QacIntMinSuccessRateSplitter = QacIntMeasureSplitterT<QacRangeMeasure::SuccessRate, 1>;
using QacIntMaxSuccessRateSplitter = QacIntMeasureSplitterT<QacRangeMeasure::SuccessRate, -1>;
using QacIntMinRestSplitter = QacIntMeasureSplitterT<QacRangeMeasure::Rest, 1>;
using QacIntMaxRestSplitter = QacIntMeasureSplitterT<QacRangeMeasure::Rest, -1>;
using QacIntMinLBChangeSplitter = QacIntMeasureSplitterT<QacRangeMeasure::LowerBoundChange, 1>;
using QacIntMaxLBChangeSplitter = QacIntMeasureSplitterT<QacRangeMeasure::LowerBoundChange, -1>;
using QacIntMinUBChangeSplitter = QacIntMeasureSplitterT<QacRangeMeasure::UpperBoundChange, 1>;
using QacIntMaxUBChangeSplitter = QacIntMeasureSplitterT<QacRangeMeasure::UpperBoundChange, -1>;

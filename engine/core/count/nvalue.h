// N equals the number of distinct values that x[0..n-1] take: counters per
// value of the union of the domains (bound to it, can still take it), the
// intervals of variables grouped by their bounds, and at the higher levels
// the intersection and minimum-degree reasoning when one new value at most
// may still appear.
#pragma once

#include <iosfwd>

#include "engine/core/alldiff/filter_level.h"
#include "engine/core/arith/int_arrays.h"

class QacZTRIntSetI;

class QacZTRNValueConstraintI : public QacZTRConstraintWithFilterI {
public:
  QacZTRNValueConstraintI(QacZTRIntVarI* n, long nbVars, QacZTRIntVarI* const* vars);

  void propagate() override;
  void display(std::ostream& out) const override;
  void post() override;
  void metaPostDemon(QacZTRDemonI*) override {}
  bool isViolated() const override;
  bool defineFilterLevel(QacFilterLevel level) override { return level >= QacFilterLow && level <= QacFilterExtended; }

  void varDemon(long index);
  void nRangeDemon();
  void incrCardMin(long v);
  void decrCardMax(long v);
  void oneValue();
  void checkAllDiff();
  void nMin(long t);
  void setAllDiff();
  void nMax(long t);
  void manageIntersect();
  void minimumDegreePruning();
  void degreeMinVarCollect(long index);
  long computeNMinFromCardMax();
  long getNGroups();
  void removeExtraValuesFromGroups();
  void removeUsedValues(QacZTRIntVarI* x);
  void removeFreeValuesForAllVars();
  bool intersectsUsedValues(const QacZTRIntVarI* x) const;
  void initialPropagate();
  void incrementalPropagate();
  void countingDomainUnion();

  // The number of used values and of unbound variables.
  long usedCount() const;
  long unboundCount() const;

  QacZTRIntVarI* _n;
  long _nbVars;
  QacZTRIntVarI** _vars;
  long _nbValues = 0;
  long _minValue = 0;
  // The union's values when they do not fill an interval; null otherwise.
  long* _values = nullptr;
  long* _cardMin = nullptr;
  long* _cardMax = nullptr;
  long _maxCardMax = 0;
  long _nGroups = -1;
  long* _groupMin = nullptr;
  long* _groupMax = nullptr;
  long _maxGroups = 0;
  long _groupArraysAllocated = 0;
  long _firstPropagation = 1;
  long _dirty = 0;
  long _newUsedValue = 0;
  long _nMinRaised = 0;
  long _nMaxLowered = 0;
  long _allDiffRequested = 0;
  QacZTRIntSetI* _boundVars = nullptr;
  QacZTRIntSetI* _usedValues = nullptr;
  QacZTRIntSetI* _noIntersectVars = nullptr;
  QacZTRIntSetI* _valueScratch = nullptr;
  QacZTRIntSetI* _collectedVars = nullptr;
  long _nbUsedValues = 0;
  long _nbUnboundVars;
  long _nbLostValues = 0;
  // The level read at posting: the structures above follow it.
  long _postedLevel = -1;

private:
  long indexOf(long v) const;
  long valueAt(long index) const { return _values ? _values[index] : _minValue + index; }
  void setRev(long* field, long value);
  bool sets() const { return _postedLevel >= QacFilterMedium; }
};

class QacZTRNValueNaiveConstraintI : public QacZTRConstraintWithFilterI {
public:
  QacZTRNValueNaiveConstraintI(QacZTRIntVarI* n, long nbVars, QacZTRIntVarI** vars);

  void propagate() override;
  void display(std::ostream& out) const override;
  void post() override;
  void metaPostDemon(QacZTRDemonI*) override {}
  bool defineFilterLevel(QacFilterLevel level) override { return level >= QacFilterLow && level <= QacFilterExtended; }

  QacZTRIntVarI* _n;
  long _nbVars;
  QacZTRIntVarI** _vars;
  long _nbValues = 0;
};

// Unposted except QacCountDifferent, which adds its constraint and answers N.
QacZTRConstraintI* QacNValue(QacZTRIntVarI* n, QacZTRIntVarArray vars, long level);
QacZTRConstraintI* QacNValue(QacZTRIntVarI* n, QacZTRIntVarArray vars);
QacZTRIntVarI* QacCountDifferent(QacZTRIntVarArray vars, long level);
QacZTRIntVarI* QacCountDifferent(QacZTRIntVarArray vars);
QacZTRConstraintI* QacNValueBasic(QacZTRIntVarI* n, QacZTRIntVarArray vars, long level);
QacZTRConstraintI* QacNValueBasic(QacZTRIntVarI* n, QacZTRIntVarArray vars);
// 0 when some variable is not fixed, -1 when the count is outside N, 1 when
// it lies within.
long QacZTRNValueCheck(QacZTRIntVarI* n, QacZTRIntVarArray vars);

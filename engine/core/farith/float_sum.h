// Sums of float expressions: the lazily computed array sum, the sum
// constraint that keeps a variable equal to the sum incrementally, and the
// builders of sums and scalar products over float and integer arrays.
// Lower bounds round downward, upper bounds upward.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/floats/float_arrays.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/interval/directed.h"
#include "engine/core/propagation/constraint.h"

class QacZTRIntVarArray;
class QacZTRIntArray;

class QacZTRFloatArraySumI : public QacZTRFloatExpI {
public:
  // Takes the array over: fixed summands are swapped behind the active ones.
  QacZTRFloatArraySumI(QacZTRManagerI* m, long n, QacZTRFloatExpI** exprs);
  void display(std::ostream& out) const override;
  void computeRange() override;
  void setRangeInternal(double min, double max) override;
  void whenRangeInternal(QacIDemonI* demon) override;
  // The fixed part and the active summands, one a line, on standard output.
  void displayInternal() const;

  int64_t _infiniteMinCount = 0;
  int64_t _infiniteMaxCount = 0;
  double _maxWidth = 0;
  int64_t _activeCount;
  QacZTRFloatExpI** _summands;
  double _sumOfFixedMax = 0;
  double _sumOfFixedMin = 0;

private:
  void applyBatched(bool minSide, bool maxSide, double u, double v, QacZTRRoundMode saved, long single[2],
                    double singleBound[2]);
};

// sumVar = the sum of the summands, kept by demons on both sides.
class QacFloatSumCtI : public QacZTRConstraintI {
public:
  QacFloatSumCtI(QacZTRFloatExpI* sumVar, long n, QacZTRFloatExpI** exprs);
  void post() override;
  void propagate() override;
  void sumChanged();
  void summandChanged(long index);

  void saveForReversibility(QacZTRManagerI* m);
  void setSumOfMinsD(double v);
  void setSumOfMaxsU(double v);
  void setMaxVarSize(double v);
  void setSumOfFixed(double min, double max);
  void setSumMin(double v);
  void setSumMax(double v);

  int64_t _activeCount;
  QacZTRFloatExpI* _sumVar;
  long _size;
  QacZTRFloatExpI** _summands;
  QacZTRFloatExpI** _active;
  uint64_t _saveStamp;
  double _sumOfMinsD = 0;
  double _sumOfFixedMin = 0;
  double _sumOfMaxsU = 0;
  double _sumOfFixedMax = 0;
  double _maxVarSize;

private:
  // Saves the five values once per choice point.
  void saveOnce();
  // Stores v into field by the saving rule.
  void store(double& field, double v);
};

QacZTRDemonI* QacFloatSumCtSumChanged(QacZTRManagerI* m, QacZTRConstraintI* ct);
QacZTRDemonI* QacFloatSumCtSummandChanged(QacZTRManagerI* m, QacZTRConstraintI* ct, long index);

// The sum of n expressions: the shared 0, the expression, a binary sum, or
// (n >= 3) a sum constraint's variable in pushed-sum mode and otherwise a
// tree of array sums over at most 30 summands each. The builder may reorder
// exprs, which must live as long as the result.
QacZTRFloatExpI* QacSum(QacZTRManagerI* m, long n, QacZTRFloatExpI** exprs);

QacZTRFloatExp QacSum(QacZTRFloatVarArray x);
double QacSum(QacZTRFloatArray c);
QacZTRFloatExp QacScalProd(QacZTRFloatVarArray x, QacZTRFloatArray c);
QacZTRFloatExp QacScalProd(QacZTRFloatArray c, QacZTRFloatVarArray x);
QacZTRFloatExp QacScalProd(QacZTRIntVarArray x, QacZTRFloatArray c);
QacZTRFloatExp QacScalProd(QacZTRFloatArray c, QacZTRIntVarArray x);
double QacScalProd(QacZTRFloatArray a, QacZTRFloatArray b);
double QacScalProd(QacZTRIntArray a, QacZTRFloatArray b);
double QacScalProd(QacZTRFloatArray b, QacZTRIntArray a);
// The sum of a[i] * b[i] over two float variable arrays of one size.
QacZTRFloatExp QacScalProd(QacZTRFloatVarArray a, QacZTRFloatVarArray b);

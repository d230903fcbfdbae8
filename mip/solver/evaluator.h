// Evaluates modelling-layer expressions on a vector of column values of one
// solver object: a pool solution, or the point a callback sees.
#pragma once

#include "modelling/env/algorithm.h"

class QorVoraxI;

class VrxEvaluatorI : public QorAlgorithmI {
 public:
  VrxEvaluatorI(QorEnvI* env, const QorVoraxI* solver, const double* values, long count);
  long doExtract(const QorExtractableI*, void**) override { return 0; }
  long doRemove(const QorExtractableI*, void*) override { return 0; }
  long doApply(const QorChange*, void**, const QorExtractableI*) override { return 0; }
  double getObjValue() const override;
  double getValue(const QorNumVarI* v) const override;
  double getValue(const QorObjectiveI* o) const override;
  // The value of e at the column values v[0..n-1] (an evaluator for this one question).
  static double Eval(const QorVoraxI* solver, const QorNumExprI* e, const double* v, long n);
  // Points the evaluator at another vector of column values.
  void setValues(const double* v, long n) {
    values = v;
    count = n;
  }

 private:
  const QorVoraxI* solver;
  const double* values;
  long count;
};

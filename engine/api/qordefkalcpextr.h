// The language's extractor plug-in and evaluation helper: fit a CP solver for
// models of the language (its extractor, its helper, the evaluation hooks of
// the language's constructs).
#pragma once

#include "engine/api/qordefcpextr.h"

class QorRangeI;
class QorNumCollectedMapI;
class QorIntExprArray;

class QorCPKALHelperI : public QorCPEvalHelperI {
  QOR_RTTI_DECL(QorCPKALHelperI, QorCPEvalHelperI)
 public:
  explicit QorCPKALHelperI(QorCPI* solver) : QorCPEvalHelperI(solver) {}
  ~QorCPKALHelperI() override {}

  // The language's own all-different and minimum-distance constructs count
  // as such too, so that the solver's inference levels reach them.
  bool isAllDiffConstraint(const QorExtractableI* x) const override;
  bool isAllMinDistanceConstraint(const QorExtractableI* x) const override;
  virtual bool isAggregableRange(QorRangeI* r) const;

  // The language's constructs evaluated on the solver.
  virtual double evalQorCountCollectedMapI(const QorExtractableI* e) const;
  virtual double evalQorCountDiffCollectedMapI(const QorExtractableI* e) const;
  virtual double evalQorStandardDeviationCollectedMapI(const QorExtractableI* e) const;

  // Number of elements of a collected map, and its integer variables.
  long getSize(QorNumCollectedMapI* m) const;
  QorIntExprArray getIntVarArray(QorNumCollectedMapI* m, QorExtractableI* context) const;
};

// Hook entry points of the language's constructs.
double QorCPKALEvalQorCountCollectedMapI(QorAlgorithm alg, const QorExtractableI* e);
double QorCPKALEvalQorCountDiffCollectedMapI(QorAlgorithm alg, const QorExtractableI* e);
double QorCPKALEvalQorStandardDeviationCollectedMapI(QorAlgorithm alg, const QorExtractableI* e);

class QorZTRKALCPExtractorI : public QorZTRCPExtractorI {
  QOR_RTTI_DECL(QorZTRKALCPExtractorI, QorZTRCPExtractorI)
 public:
  explicit QorZTRKALCPExtractorI(QorCPI* solver);
  ~QorZTRKALCPExtractorI() override;
  void clear() override;
  QorZTRCPExtractorI* makeCopy(QorCPI* solver) const override;
  void init() override;
};

// Adds the language's plug-in to the solver unless it already has one.
void AddZTRKALCPExtractor(QorCPI* solver);
// Fills the evaluation hooks of the language's constructs.
void QorZTRInitKALCPExtractor();

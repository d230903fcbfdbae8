// Value columns of the numeric function terms: absolute values (".abs"),
// minima and maxima of expression arrays (".min", ".max"); and the parser
// add-on that reads a square node as the square of its operand. Installed
// next to the truth-column extractor.
#pragma once

#include "mip/extraction/extractor.h"

class QorNumAbsI;
class QorIntAbsI;
class QorNumMinArrayI;
class QorIntMinArrayI;
class QorNumMaxArrayI;
class QorIntMaxArrayI;
class QorNumSquareI;
class QorIntSquareI;
class QorExprParser;
class QorLPExtractorManager;

class QorFuncColumnExtractor : public QorExprExtractor {
  QOR_RTTI_DECL(QorFuncColumnExtractor, QorExprExtractor)
 public:
  explicit QorFuncColumnExtractor(QorEnv env);
  ~QorFuncColumnExtractor() override;
  // Adds one to the manager unless it holds one already, and the square
  // add-on to the solver's parsers.
  static QorFuncColumnExtractor* install(QorLPExtractorManager* m);
  // Adds the square add-on to the solver's parsers (those made from then on too).
  static void installParser(QorVoraxI* solver);

  int* extractNumAbs(const QorNumAbsI* e);
  int* extractIntAbs(const QorIntAbsI* e);
  int* extractNumMinArray(const QorNumMinArrayI* e);
  int* extractIntMinArray(const QorIntMinArrayI* e);
  int* extractNumMaxArray(const QorNumMaxArrayI* e);
  int* extractIntMaxArray(const QorIntMaxArrayI* e);

 private:
  int* absColumn(const QorNumExprI* term, QorNumExprI* operand);
  int* arrayColumn(const QorNumExprI* term, bool isMin, const QorExtractableArray& array);
};

// Parser add-on: square(e) is e times e (a quadratic form of e's columns).
class QorFuncExprParser : public QorLPExtractor {
  QOR_RTTI_DECL(QorFuncExprParser, QorLPExtractor)
 public:
  QorFuncExprParser(QorEnv env, QorExprParser* base);
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }
  long extractNumSquare(const QorNumSquareI* e, void**);
  long extractIntSquare(const QorIntSquareI* e, void**);
  long removeNumSquare(const QorNumSquareI* e, void*);
  long removeIntSquare(const QorIntSquareI* e, void*);

 private:
  QorExprParser* base;
};

// Bounds of an expression over its variables' bounds (interval arithmetic);
// a term it cannot read gives minus to plus infinity.
void QorFuncExprBounds(const QorNumExprI* e, double& lb, double& ub);

// Range of a term in the current instance, read from the solver's model
// evaluator (terms inside a forall hold indexes); false when unknown. The
// language layer installs it.
class QorAlgorithmI;
typedef bool (*QorFuncRangeReader)(QorAlgorithmI* evaluator, const QorNumExprI* e, double& lb, double& ub);
void QorFuncSetRangeReader(QorFuncRangeReader reader);
// The tighter of QorFuncExprBounds and the range in the solver's current instance.
void QorFuncTermBounds(QorVoraxI* solver, const QorNumExprI* term, double& lb, double& ub);

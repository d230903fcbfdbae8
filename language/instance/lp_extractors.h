// The language's extractor add-ons for the MIP solver object: forall
// constraints extracted instance by instance under the evaluator's bindings,
// sums over comprehensions parsed straight into rows, and the index, array
// element, sub-map, conditional, power and division expressions whose value
// depends on the current bindings.
#pragma once

#include "mip/extraction/column_extractor.h"
#include "mip/extraction/default_extractor.h"
#include "mip/extraction/expr_parser.h"
#include "mip/extraction/extractor.h"

class QorVoraxI;
class QorForAllI;
class QorForAllRangeI;
class QorConstConstraintI;
class QorConditionalConstraintI;
class QorIntIndexI;
class QorNumIndexI;
class QorIntAggregateExprI;
class QorNumAggregateExprI;
class QorConditionalIntExprI;
class QorConditionalNumExprI;
class QorNumPowerI;
class QorNumDivI;
class QorIntSubMapExprI;
class QorNumSubMapExprI;
class QorIntExprSubMapExprI;
class QorNumExprSubMapExprI;
class QorIntArrayElementI;
class QorNumArrayElementI;
class QorIntExprArrayElementI;
class QorNumExprArrayElementI;
class QorIntDExprI;
class QorNumDExprI;
class QorRangeWithExprBoundsI;
class QorRangeI;
class QorAdvModelEvaluatorI;
class QorSetForAllRangeBounds;
class QorSetForAllRangeLB;
class QorSetForAllRangeUB;
class QorSetForAllRangeLinearCoef;
class QorSetForAllRangeLinearCoefs;
class QorSetForAllRangeArrayBounds;
class QorSetForAllRangeArrayLBs;
class QorSetForAllRangeArrayUBs;
class QorExtractableArray;
template <class T>
class QorCarray;
class QorComprehensionI;
class QorNumExprI;

// Installs the add-ons on the solver object's base extractors; idempotent.
void setExtractorsOnVorax(QorVoraxI* solver);

class QorAdvancedDefaultLPExtractor : public QorLPExtractor {
  QOR_RTTI_DECL(QorAdvancedDefaultLPExtractor, QorLPExtractor)
 public:
  QorAdvancedDefaultLPExtractor(QorEnv env, QorDefaultLPExtractor* base);
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }

  long extractForAll(const QorForAllI* forall, void** data);
  long removeForAll(const QorForAllI* forall, void* data);
  long extractForAllRange(const QorForAllRangeI*, void**) { return 1; }
  long removeForAllRange(const QorForAllRangeI*, void*) { return 1; }
  long extractConstConstraint(const QorConstConstraintI* c, void** data);
  long removeConstConstraint(const QorConstConstraintI* c, void* data);
  long extractConditionalConstraint(const QorConditionalConstraintI* c, void** data);
  long removeConditionalConstraint(const QorConditionalConstraintI* c, void* data);
  // A range whose bounds are expressions: bounds from the current bindings,
  // then an ordinary range.
  long extractRangeWithExprBounds(const QorRangeWithExprBoundsI* r, void** data);
  long removeRangeWithExprBounds(const QorRangeWithExprBoundsI* r, void* data);

  // Changes of one instance of a forall, or of the bounds of many: they edit
  // the instances' rows in place.
  long applySetForAllRangeBounds(const QorSetForAllRangeBounds* c, void**);
  long applySetForAllRangeLB(const QorSetForAllRangeLB* c, void**);
  long applySetForAllRangeUB(const QorSetForAllRangeUB* c, void**);
  long applySetForAllRangeLinearCoef(const QorSetForAllRangeLinearCoef* c, void**);
  long applySetForAllRangeLinearCoefs(const QorSetForAllRangeLinearCoefs* c, void**);
  long applySetForAllRangeArrayBounds(const QorSetForAllRangeArrayBounds* c, void**);
  long applySetForAllRangeArrayLBs(const QorSetForAllRangeArrayLBs* c, void**);
  long applySetForAllRangeArrayUBs(const QorSetForAllRangeArrayUBs* c, void**);
  // The row cells of the ranges that have a row, in array order; with
  // positions, the array position of each.
  void computeIndexArrayFromForAllRangeArray(const QorExtractableArray& ranges, QorCarray<int*>& rows,
                                             QorCarray<long>* positions = nullptr);

  QorDefaultLPExtractor* getBase() const { return base; }

 private:
  int* rowOf(const QorExtractableI* range);
  QorDefaultLPExtractor* base;
};

class QorAdvancedExprParser : public QorLPExtractor {
  QOR_RTTI_DECL(QorAdvancedExprParser, QorLPExtractor)
 public:
  QorAdvancedExprParser(QorEnv env, QorExprParser* base);
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }

  long extractIntAggregate(const QorIntAggregateExprI* e, void**);
  long extractNumAggregate(const QorNumAggregateExprI* e, void**);
  long extractIntIndex(const QorIntIndexI* e, void**);
  long extractNumIndex(const QorNumIndexI* e, void**);
  long extractIntSubMapExpr(const QorIntSubMapExprI* e, void**);
  long extractNumSubMapExpr(const QorNumSubMapExprI* e, void**);
  long extractIntExprSubMapExpr(const QorIntExprSubMapExprI* e, void**);
  long extractNumExprSubMapExpr(const QorNumExprSubMapExprI* e, void**);
  long removeNumExprSubMapExpr(const QorNumExprSubMapExprI* e, void*);
  long removeIntExprSubMapExpr(const QorIntExprSubMapExprI* e, void*);
  long extractConditionalIntExpr(const QorConditionalIntExprI* e, void**);
  long extractConditionalNumExpr(const QorConditionalNumExprI* e, void**);
  long removeConditionalIntExpr(const QorConditionalIntExprI* e, void*);
  long removeConditionalNumExpr(const QorConditionalNumExprI* e, void*);
  long extractNumPower(const QorNumPowerI* e, void**);
  long removeNumPower(const QorNumPowerI* e, void*);
  long extractNumDiv(const QorNumDivI* e, void**);
  long removeNumDiv(const QorNumDivI* e, void*);
  long extractConstConstraint(const QorConstConstraintI* e, void**);
  long extractIntArrayElement(const QorIntArrayElementI* e, void**);
  long extractNumArrayElement(const QorNumArrayElementI* e, void**);
  long extractIntExprArrayElement(const QorIntExprArrayElementI* e, void**);
  long extractNumExprArrayElement(const QorNumExprArrayElementI* e, void**);
  long extractIntDExpr(const QorIntDExprI* e, void**);
  long extractNumDExpr(const QorNumDExprI* e, void**);
  long removeIntDExpr(const QorIntDExprI* e, void*);
  long removeNumDExpr(const QorNumDExprI* e, void*);
  // Integer quotients and remainders (and c / e): their value when the
  // current bindings fix it; declined otherwise.
  long extractBoundValue(const QorNumExprI* e, void**);
  static long removeNothing(QorLPExtractor*, const QorExtractableI*, void*) { return 1; }

 private:
  QorExprParser* base;
};

class QorAdvancedColumnExtractor : public QorExprExtractor {
  QOR_RTTI_DECL(QorAdvancedColumnExtractor, QorExprExtractor)
 public:
  QorAdvancedColumnExtractor(QorEnv env, QorColumnExtractor* base);

  int* extractIntAggregate(const QorIntAggregateExprI* e);
  int* extractNumAggregate(const QorNumAggregateExprI* e);
  int* extractIntIndex(const QorIntIndexI* e);
  int* extractNumIndex(const QorNumIndexI* e);
  int* extractIntSubMapExpr(const QorIntSubMapExprI* e);
  int* extractNumSubMapExpr(const QorNumSubMapExprI* e);
  int* extractIntExprSubMapExpr(const QorIntExprSubMapExprI* e);
  int* extractNumExprSubMapExpr(const QorNumExprSubMapExprI* e);
  int* extractConditionalIntExpr(const QorConditionalIntExprI* e);
  int* extractConditionalNumExpr(const QorConditionalNumExprI* e);
  int* extractNumPower(const QorNumPowerI* e);
  int* extractNumDiv(const QorNumDivI* e);
  int* extractIntArrayElement(const QorIntArrayElementI* e);
  int* extractNumArrayElement(const QorNumArrayElementI* e);
  int* extractIntExprArrayElement(const QorIntExprArrayElementI* e);
  int* extractNumExprArrayElement(const QorNumExprArrayElementI* e);
  int* extractIntDExpr(const QorIntDExprI* e);
  int* extractNumDExpr(const QorNumDExprI* e);
  int* extractRangeWithExprBounds(const QorRangeWithExprBoundsI* e);
  int* extractBoundValue(const QorNumExprI* e);

 private:
  int* fixedColumn(double value);
  int* columnOfEquality(const QorNumExprI* e);
  int* sumColumn(const QorExtractableI* aggregate, QorComprehensionI* comprehension, int op);
  QorColumnExtractor* base;
};

// The solver object's model evaluator, as the add-ons use it.
QorAdvModelEvaluatorI* QorLpEvaluatorOf(const QorVoraxI* solver);

// The array position an index expression designates in the current bindings
// (its value truncated toward zero); -1 when the index holds no iteration
// index (a ground element is left to the base parser). A position outside
// the n items of the array raises QorWrongUsage.
long QorLpElementPosition(QorAdvModelEvaluatorI* evaluator, const QorIntExprI* index, long n);

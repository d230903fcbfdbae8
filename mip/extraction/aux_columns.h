// Truth columns of constraints used as values and value columns of
// non-linear terms: the expression extractor after the column extractor. Each
// method makes the auxiliary variable and the object that ties it to the term
// (extracted in turn by the logical extractor) and answers the variable's
// column cell.
#pragma once

#include "mip/extraction/column_extractor.h"

class QorRangeI;
class QorNumEqI;
class QorNumGeI;
class QorNumLeI;
class QorOrI;
class QorAndI;
class QorIfThenI;
class QorNotI;
class QorNumMinI;
class QorIntMinI;
class QorNumMaxI;
class QorIntMaxI;
class QorNumMinCstI;
class QorIntMinCstI;
class QorNumMaxCstI;
class QorIntMaxCstI;
class QorSetRangeBounds;
class QorSetRangeCoef;
class QorSetRangeCoefs;
class QorSetRangeExpr;
class QorSetRangeArrayBounds;
class QorNumVarI;
class QorNumLinTermI;

class QorAuxColumnExtractor : public QorExprExtractor {
  QOR_RTTI_DECL(QorAuxColumnExtractor, QorExprExtractor)
 public:
  explicit QorAuxColumnExtractor(QorEnv env);
  ~QorAuxColumnExtractor() override;

  // Truth columns.
  int* extractNumEq(const QorNumEqI* c);
  int* extractNumGe(const QorNumGeI* c);
  int* extractNumLe(const QorNumLeI* c);
  int* extractOr(const QorOrI* c);
  int* extractAnd(const QorAndI* c);
  int* extractIfThen(const QorIfThenI* c);
  int* extractNot(const QorNotI* c);
  int* extractRange(const QorRangeI* r);
  long reextractRange(const QorRangeI* r, int* cell);

  // Value columns.
  int* extractNumMin(const QorNumMinI* e);
  int* extractIntMin(const QorIntMinI* e);
  int* extractNumMax(const QorNumMaxI* e);
  int* extractIntMax(const QorIntMaxI* e);
  int* extractNumMinCst(const QorNumMinCstI* e);
  int* extractIntMinCst(const QorIntMinCstI* e);
  int* extractNumMaxCst(const QorNumMaxCstI* e);
  int* extractIntMaxCst(const QorIntMaxCstI* e);
  int* extractExprCon(const QorNumExprI* e);

  // Changes of a range that has a truth column.
  long applySetRangeBounds(const QorSetRangeBounds* c, void** data);
  long applySetRangeCoef(const QorSetRangeCoef* c, void** data);
  long applySetRangeCoefs(const QorSetRangeCoefs* c, void** data);
  long applySetRangeExpr(const QorSetRangeExpr* c, void** data);
  long applySetRangeArrayBounds(const QorSetRangeArrayBounds* c, void** data);

 private:
  int* newBoolColumn(const QorExtractableI* term, const char* suffix, QorNumVarI*& z);
  int* truthByRange(const QorExtractableI* term, double lb, QorNumLinTermI* expr, double ub);
  int* minMax(const QorNumExprI* term, bool isMin, QorNumExprI* a, QorNumExprI* b, double cnst);
  long rangeChanged(const QorExtractableI* range, void** data);
};

// TEMPORARY: a minimal column extractor for plain variables, until the column
// extractor proper exists. It makes one column per variable with the
// variable's bounds, type and name, and records the cell in the solver
// object's own cell table so that its value queries keep working.
#pragma once

#include "mip/extraction/extractor.h"

class QorNumVarI;

class QorTmpColumnExtractor : public QorExprExtractor {
  QOR_RTTI_DECL(QorTmpColumnExtractor, QorExprExtractor)
 public:
  explicit QorTmpColumnExtractor(QorEnv env);
  int* extractNumVar(const QorNumVarI* v);
};

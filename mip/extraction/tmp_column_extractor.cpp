#include "mip/extraction/tmp_column_extractor.h"

#include "mip/solver/solver.h"
#include "modelling/expr/num_var.h"

namespace {
const double kIntLimit = 9007199254740991.0;  // 2^53 - 1
}

QorTmpColumnExtractor::QorTmpColumnExtractor(QorEnv env) : QorExprExtractor(env) {
  registerExtractExpr(QorNumVarI::GetTypeIndex(), this, &extractThunk<&QorTmpColumnExtractor::extractNumVar>);
}

int* QorTmpColumnExtractor::extractNumVar(const QorNumVarI* v) {
  double lb = v->getLB(), ub = v->getUB();
  int type = v->getType();
  if (type != QORFLOAT) {
    if (lb <= -kIntLimit) lb = -1e20;
    if (ub >= kIntLimit) ub = 1e20;
  }
  QorNumVarI* x = const_cast<QorNumVarI*>(v);
  int* cell = solver->makeCol(x, lb, ub, type, v->getName());
  solver->setVarCell(x, cell);
  return cell;
}

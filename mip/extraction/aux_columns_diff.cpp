#include "mip/extraction/aux_columns_diff.h"

#include "mip/extraction/aux_objects.h"
#include "mip/extraction/extractor.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/diff.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

// x != y as a value: a 0-1 column z with z = 1 - [x == y]; the equality is
// kept by a keeper among the auxiliary objects of the column.
int* extractDiff(QorExprExtractor* host, const QorNumExprI* e) {
  const auto* d = static_cast<const QorDiffI*>(e);
  QorLPExtractorManager* m = host->getManager();
  QorEnvI* env = host->getSolver()->getEnv();
  QorNumExpr a(QorNumExprArg(d->getExpr1()->toNumLinTermI()));
  QorConstraint g;
  if (d->getExpr2()) {
    QorNumExpr b(QorNumExprArg(d->getExpr2()->toNumLinTermI()));
    g = (a == b);
    b.end();
  } else {
    g = (a == d->getConstant());
  }
  a.end();
  if (const char* n = m->makeName(d->getName(), ".diff")) g.getImpl()->setNameNoNotif(n);
  QorNumVarI* z = new (env) QorNumVarI(env, 0.0, 1.0, QORBOOL, m->makeName(d->getName(), ".indvar"));
  m->setMaxId();
  m->addParserFree(z);
  QorConstraint inverse = QorNumExprArg(z) == (1.0 - QorNumExprArg(g.getImpl()));
  if (const char* n = m->makeName(d->getName(), ".inverse")) inverse.getImpl()->setNameNoNotif(n);
  m->add(inverse.getImpl());
  m->addParserFree(new (env) QorNoExtractI(env, QorExtractable(g.getImpl())));
  return host->makeIndex(z);
}

}  // namespace

void QorRegisterDiffColumn(QorExprExtractor* host) {
  host->registerExtractExpr(QorDiffI::GetTypeIndex(), host, &extractDiff);
}

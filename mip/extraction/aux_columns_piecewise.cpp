#include "mip/extraction/aux_columns_piecewise.h"

#include <cmath>

#include "mip/extraction/aux_objects.h"
#include "mip/extraction/extractor.h"
#include "mip/extraction/logical_extractor.h"
#include "mip/extraction/manager.h"
#include "mip/solver/index_manager.h"
#include "mip/solver/solver.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"

namespace {
QorGeneratedPwlColumnFn generatedColumn = nullptr;

int* generatedPwlColumn(QorExprExtractor* self, const QorNumExprI* term) {
  return generatedColumn ? generatedColumn(self, term) : nullptr;
}
}  // namespace

void QorSetGeneratedPwlColumn(QorGeneratedPwlColumnFn fn) { generatedColumn = fn; }

int* QorMakePWLColumn(QorExprExtractor* self, const QorExtractableI* term, const QorNumExprI* x,
                      const QorExprPiecewiseLinearI* f) {
  QorVoraxI* solver = self->solver;
  QorLPExtractorManager* manager = self->manager;
  QorEnvI* env = solver->getEnv();
  auto* xv = dynamic_cast<QorNumVarI*>(const_cast<QorNumExprI*>(x));
  if (!xv) {
    // The argument's column now: a template argument stands for another
    // column in each instantiation.
    int* xcell = self->makeIndex(x);
    if (!xcell) return nullptr;
    xv = dynamic_cast<QorNumVarI*>(solver->colIndexManager->getObject(*xcell));
    if (!xv) return nullptr;
  }
  const QorExprPiecewiseLinearI* g = f;
  if (f->getExpr() != xv) {
    QorNumArray p, s;
    double a = 0, fa = 0;
    f->toSlopeForm(env, p, s, a, fa);
    auto* ground = new (env) QorExprPiecewiseLinearI(env, xv, p, s, a, fa);
    ground->incrExprUsed();
    p.end();
    s.end();
    g = ground;
  }
  const char* name = term->getName();
  auto* y = new (env) QorNumVarI(env, -HUGE_VAL, HUGE_VAL, QORFLOAT, manager->makeName(name, ".pwl"));
  int* cell = self->makeIndex(y);
  manager->addParserFree(y);
  manager->add(new (env) QorPWLconI(env, cell, const_cast<QorExprPiecewiseLinearI*>(g), name));
  return cell;
}

int* QorExtractPWLColumn(QorExprExtractor* self, const QorNumExprI* term) {
  // The model layer, when present, also bounds an argument that is no variable.
  if (generatedColumn) return generatedColumn(self, term);
  auto* f = static_cast<const QorExprPiecewiseLinearI*>(term);
  return QorMakePWLColumn(self, f, f->getExpr(), f);
}

void QorRegisterPWLColumn(QorExprExtractor* extractor) {
  extractor->registerExtractExpr(QorExprPiecewiseLinearI::GetTypeIndex(), extractor, &QorExtractPWLColumn);
  for (long t : {QorListSlopesPwlExprI::GetTypeIndex(), QorAggregateSlopesPwlExprI::GetTypeIndex(),
                 QorAggregatePointsPwlExprI::GetTypeIndex()})
    extractor->registerExtractExpr(t, extractor, &generatedPwlColumn);
}

long QorExtractPWLcon(QorLogicalExtractor* self, const QorPWLconI* o, void** data) {
  if (!o->pwl) return 0;
  int* x = self->takeColumn(o->pwl->getExpr());
  if (!o->pwlvar || !x) return 0;
  QorEnvI* env = self->solver->getEnv();
  // The library reads the slope form; a coordinate form is rewritten into it.
  QorNumArray p, s;
  double a = 0, fa = 0;
  o->pwl->toSlopeForm(env, p, s, a, fa);
  long done = 0;
  try {
    *data = self->solver->addPWL(o, o->pwlvar, p, s, a, fa, x, o->getName());
    done = 1;
  } catch (QorException&) {
    done = 0;
  }
  p.end();
  s.end();
  return done;
}

long QorRemovePWLcon(QorLogicalExtractor* self, const QorPWLconI* o, void* result) {
  if (o->pwl) self->releaseColumn(o->pwl->getExpr());
  if (int* cell = static_cast<int*>(result)) self->solver->removeGC(cell, 7);
  return 1;
}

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
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/sos.h"

#include <vector>

namespace {
QorGeneratedPwlColumnFn generatedColumn = nullptr;

int* generatedPwlColumn(QorExprExtractor* self, const QorNumExprI* term) {
  return generatedColumn ? generatedColumn(self, term) : nullptr;
}
}  // namespace

void QorSetGeneratedPwlColumn(QorGeneratedPwlColumnFn fn) { generatedColumn = fn; }

namespace {

// y = f(x) over an argument the library cannot bound: x runs from the first
// breakpoint through the pieces in order, with a ray on each side. A piece
// takes part only once the one before it is full (a set of type 1 on the
// piece and the room left in the one before), and a jump is a 0-1 piece.
int* unboundedPWLColumn(QorExprExtractor* self, const QorExtractableI* term, QorNumVarI* xv,
                        const QorExprPiecewiseLinearI* f) {
  QorEnvI* env = self->solver->getEnv();
  QorEnv e(env);
  QorLPExtractorManager* manager = self->manager;
  QorNumArray pa, sa;
  double a = 0, fa = 0;
  f->toSlopeForm(env, pa, sa, a, fa);
  long n = pa.getSize();
  std::vector<double> p(static_cast<size_t>(n)), s(static_cast<size_t>(n + 1));
  for (long i = 0; i < n; ++i) p[static_cast<size_t>(i)] = pa[i];
  for (long i = 0; i <= n; ++i) s[static_cast<size_t>(i)] = sa[i];
  pa.end();
  sa.end();
  auto newVar = [&](double lb, double ub, QorNumVarType type) {
    auto* v = new (env) QorNumVarI(env, lb, ub, type);
    self->makeIndex(v);
    manager->addParserFree(v);
    return QorNumVar(v);
  };
  const char* name = term->getName();
  auto* yv = new (env) QorNumVarI(env, -HUGE_VAL, HUGE_VAL, QORFLOAT, manager->makeName(name, ".pwl"));
  int* cell = self->makeIndex(yv);
  manager->addParserFree(yv);
  QorNumVar y(yv), x(xv);
  auto addRow = [&](QorNumExprArg lhs, double rhs) {
    QorRange row = (lhs == rhs);
    manager->add(row.getImpl());
  };
  if (n == 0) {
    addRow(QorNumExprArg(y) - s[0] * QorNumExprArg(x), fa - s[0] * a);
    return cell;
  }
  // The value just left of the first breakpoint: before the jumps there.
  double v = QorPiecewiseSlopeValue(n, p.data(), s.data(), a, fa, p[0]);
  for (long i = 1; i < n && p[static_cast<size_t>(i)] == p[0]; ++i) v -= s[static_cast<size_t>(i)];
  struct Piece {
    QorNumVar var;
    double cap;
  };
  std::vector<Piece> pieces;
  QorNumExpr xs(e, 0.0), ys(e, 0.0);
  for (long i = 1; i < n; ++i) {
    size_t k = static_cast<size_t>(i);
    bool jump = p[k] == p[k - 1];
    double cap = jump ? 1.0 : p[k] - p[k - 1];
    QorNumVar d = jump ? newVar(0, 1, QORBOOL) : newVar(0, cap, QORFLOAT);
    if (!jump) xs += QorNumExprArg(d);
    ys += s[k] * QorNumExprArg(d);
    pieces.push_back({d, cap});
  }
  // A ray on a side where the argument is bounded stops at that bound: an
  // open ray there would leave the relaxation of a non-convex term unbounded.
  double last = p[static_cast<size_t>(n - 1)];
  QorNumVar left = newVar(0, QorLPExtractorManager::pwlLeftRay(p[0], xv->getLB()), QORFLOAT);
  QorNumVar right = newVar(0, QorLPExtractorManager::pwlRightRay(last, xv->getUB()), QORFLOAT);
  manager->addPWLRays(xv->getId(), left.getImpl()->getId(), p[0], right.getImpl()->getId(), last);
  addRow(QorNumExprArg(x) + QorNumExprArg(left) - xs - QorNumExprArg(right), p[0]);
  addRow(QorNumExprArg(y) + s[0] * QorNumExprArg(left) - ys - s[static_cast<size_t>(n)] * QorNumExprArg(right), v);
  auto exclusive = [&](QorNumVar first, QorNumVar second) {
    QorSOS1 set(e, QorNumVarArray(e, 2, first, second));
    manager->add(set.getImpl());
  };
  // Room left in a piece: cap - var.
  auto roomOf = [&](const Piece& q) {
    QorNumVar room = newVar(0, q.cap, QORFLOAT);
    addRow(QorNumExprArg(room) + QorNumExprArg(q.var), q.cap);
    return room;
  };
  xs.end();
  ys.end();
  if (pieces.empty()) {
    exclusive(left, right);
    return cell;
  }
  exclusive(left, pieces.front().var);
  for (size_t q = 1; q < pieces.size(); ++q) exclusive(pieces[q].var, roomOf(pieces[q - 1]));
  exclusive(right, roomOf(pieces.back()));
  return cell;
}

}  // namespace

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
  // A line is a row; an argument the library cannot bound takes the pieces in order.
  long m = f->getSlopesOrValues().getSize();
  bool line = f->isSlopeForm() ? f->getPoints().getSize() == 0 : (f->getPoints().getSize() == 0 || m == 0);
  const double limit = QorLPExtractorManager::PWLArgumentLimit;
  if (line || xv->getLB() <= -limit || xv->getUB() >= limit) return unboundedPWLColumn(self, term, xv, f);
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
  } else {
    const_cast<QorExprPiecewiseLinearI*>(f)->incrExprUsed();  // the row's own reference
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

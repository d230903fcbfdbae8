#include "mip/extraction/aux_columns_func.h"

#include <cmath>

#include "mip/extraction/aux_objects.h"
#include "mip/extraction/expr_parser.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/env/algorithm.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

// ---- bounds of terms

namespace {

constexpr int kDepth = 32;

void bounds(const QorNumExprI* e, double& lb, double& ub, int depth);

// Sum of coefficient times variable bounds, constant and parts.
template <class Sum>
void sumBounds(const Sum* s, double constant, double& lb, double& ub, int depth) {
  lb = ub = constant;
  for (const QorNumLinExprTermI* t = s->getFirstTerm(); t; t = t->getNext()) {
    double a = t->getCoef();
    if (a == 0) continue;
    double l = t->getVar()->getLB(), u = t->getVar()->getUB();
    lb += a > 0 ? a * l : a * u;
    ub += a > 0 ? a * u : a * l;
  }
  for (const QorExprCellI* c = s->getFirstExpr(); c; c = c->_next) {
    double l, u;
    bounds(c->_expr, l, u, depth + 1);
    lb += l;
    ub += u;
  }
}

void scaled(double a, double l, double u, double& lb, double& ub) {
  if (a >= 0) {
    lb = a * l;
    ub = a * u;
  } else {
    lb = a * u;
    ub = a * l;
  }
  if (std::isnan(lb)) lb = -HUGE_VAL;
  if (std::isnan(ub)) ub = HUGE_VAL;
}

template <class A>
void arrayBounds(const A& array, bool isMin, double& lb, double& ub, int depth) {
  long n = array.getSize();
  if (n == 0) {
    lb = -HUGE_VAL;
    ub = HUGE_VAL;
    return;
  }
  bounds(array.get(0), lb, ub, depth + 1);
  for (long i = 1; i < n; ++i) {
    double l, u;
    bounds(array.get(i), l, u, depth + 1);
    if (isMin) {
      lb = std::fmin(lb, l);
      ub = std::fmin(ub, u);
    } else {
      lb = std::fmax(lb, l);
      ub = std::fmax(ub, u);
    }
  }
}

void absBounds(double l, double u, double& lb, double& ub) {
  if (l >= 0) {
    lb = l;
    ub = u;
  } else if (u <= 0) {
    lb = -u;
    ub = -l;
  } else {
    lb = 0;
    ub = std::fmax(-l, u);
  }
}

// Type indexes are handed out on first use: number the classes compared below
// before reading an object's index, or an unnumbered class reads as 0.
void numberBoundClasses() {
  static const bool numbered = [] {
    for (long i : {QorNumLinTermI::GetTypeIndex(), QorIntLinTermI::GetTypeIndex(), QorNumTimesCstI::GetTypeIndex(),
                   QorIntTimesCstI::GetTypeIndex(), QorNumDivCstI::GetTypeIndex(), QorNumAbsI::GetTypeIndex(),
                   QorIntAbsI::GetTypeIndex(), QorNumMinI::GetTypeIndex(), QorIntMinI::GetTypeIndex(),
                   QorNumMaxI::GetTypeIndex(), QorIntMaxI::GetTypeIndex(), QorNumMinCstI::GetTypeIndex(),
                   QorNumMaxCstI::GetTypeIndex(), QorIntMinCstI::GetTypeIndex(), QorIntMaxCstI::GetTypeIndex(),
                   QorNumMinArrayI::GetTypeIndex(), QorIntMinArrayI::GetTypeIndex(), QorNumMaxArrayI::GetTypeIndex(),
                   QorIntMaxArrayI::GetTypeIndex()})
      (void)i;
    return true;
  }();
  (void)numbered;
}

void bounds(const QorNumExprI* e, double& lb, double& ub, int depth) {
  lb = -HUGE_VAL;
  ub = HUGE_VAL;
  if (!e || depth > kDepth) return;
  numberBoundClasses();
  long t = e->getTypeIndex();
  double l, u;
  if (e->isType(QorNumVarI::GetTypeInfo())) {
    auto* v = static_cast<const QorNumVarI*>(e);
    lb = v->getLB();
    ub = v->getUB();
  } else if (t == QorNumLinTermI::GetTypeIndex()) {
    auto* s = static_cast<const QorNumLinTermI*>(e);
    sumBounds(s, s->getConstant(), lb, ub, depth);
  } else if (t == QorIntLinTermI::GetTypeIndex()) {
    auto* s = static_cast<const QorIntLinTermI*>(e);
    sumBounds(s, (double)s->getConstant(), lb, ub, depth);
  } else if (t == QorNumTimesCstI::GetTypeIndex()) {
    auto* x = static_cast<const QorNumTimesCstI*>(e);
    bounds(x->getExpr(), l, u, depth + 1);
    scaled(x->getCst(), l, u, lb, ub);
  } else if (t == QorIntTimesCstI::GetTypeIndex()) {
    auto* x = static_cast<const QorIntTimesCstI*>(e);
    bounds(x->getExpr(), l, u, depth + 1);
    scaled((double)x->getCst(), l, u, lb, ub);
  } else if (t == QorNumDivCstI::GetTypeIndex()) {
    auto* x = static_cast<const QorNumDivCstI*>(e);
    if (x->getCst() == 0) return;
    bounds(x->getExpr(), l, u, depth + 1);
    scaled(1.0 / x->getCst(), l, u, lb, ub);
  } else if (t == QorNumAbsI::GetTypeIndex()) {
    bounds(static_cast<const QorNumAbsI*>(e)->getExpr(), l, u, depth + 1);
    absBounds(l, u, lb, ub);
  } else if (t == QorIntAbsI::GetTypeIndex()) {
    bounds(static_cast<const QorIntAbsI*>(e)->getExpr(), l, u, depth + 1);
    absBounds(l, u, lb, ub);
  } else if (t == QorNumMinI::GetTypeIndex() || t == QorIntMinI::GetTypeIndex() || t == QorNumMaxI::GetTypeIndex() ||
             t == QorIntMaxI::GetTypeIndex()) {
    bool isMin = t == QorNumMinI::GetTypeIndex() || t == QorIntMinI::GetTypeIndex();
    const QorNumExprI* a = isMin ? (t == QorNumMinI::GetTypeIndex() ? static_cast<const QorNumMinI*>(e)->getLeft()
                                                                    : static_cast<const QorIntMinI*>(e)->getLeft())
                                 : (t == QorNumMaxI::GetTypeIndex() ? static_cast<const QorNumMaxI*>(e)->getLeft()
                                                                    : static_cast<const QorIntMaxI*>(e)->getLeft());
    const QorNumExprI* b = isMin ? (t == QorNumMinI::GetTypeIndex() ? static_cast<const QorNumMinI*>(e)->getRight()
                                                                    : static_cast<const QorIntMinI*>(e)->getRight())
                                 : (t == QorNumMaxI::GetTypeIndex() ? static_cast<const QorNumMaxI*>(e)->getRight()
                                                                    : static_cast<const QorIntMaxI*>(e)->getRight());
    double l2, u2;
    bounds(a, l, u, depth + 1);
    bounds(b, l2, u2, depth + 1);
    lb = isMin ? std::fmin(l, l2) : std::fmax(l, l2);
    ub = isMin ? std::fmin(u, u2) : std::fmax(u, u2);
  } else if (t == QorNumMinCstI::GetTypeIndex() || t == QorNumMaxCstI::GetTypeIndex()) {
    bool isMin = t == QorNumMinCstI::GetTypeIndex();
    double c = isMin ? static_cast<const QorNumMinCstI*>(e)->getCst() : static_cast<const QorNumMaxCstI*>(e)->getCst();
    bounds(isMin ? static_cast<const QorNumMinCstI*>(e)->getExpr() : static_cast<const QorNumMaxCstI*>(e)->getExpr(), l,
           u, depth + 1);
    lb = isMin ? std::fmin(l, c) : std::fmax(l, c);
    ub = isMin ? std::fmin(u, c) : std::fmax(u, c);
  } else if (t == QorIntMinCstI::GetTypeIndex() || t == QorIntMaxCstI::GetTypeIndex()) {
    bool isMin = t == QorIntMinCstI::GetTypeIndex();
    double c = (double)(isMin ? static_cast<const QorIntMinCstI*>(e)->getCst()
                              : static_cast<const QorIntMaxCstI*>(e)->getCst());
    bounds(isMin ? static_cast<const QorIntMinCstI*>(e)->getExpr() : static_cast<const QorIntMaxCstI*>(e)->getExpr(), l,
           u, depth + 1);
    lb = isMin ? std::fmin(l, c) : std::fmax(l, c);
    ub = isMin ? std::fmin(u, c) : std::fmax(u, c);
  } else if (t == QorNumMinArrayI::GetTypeIndex()) {
    arrayBounds(static_cast<const QorNumMinArrayI*>(e)->getArray(), true, lb, ub, depth);
  } else if (t == QorIntMinArrayI::GetTypeIndex()) {
    arrayBounds(static_cast<const QorIntMinArrayI*>(e)->getArray(), true, lb, ub, depth);
  } else if (t == QorNumMaxArrayI::GetTypeIndex()) {
    arrayBounds(static_cast<const QorNumMaxArrayI*>(e)->getArray(), false, lb, ub, depth);
  } else if (t == QorIntMaxArrayI::GetTypeIndex()) {
    arrayBounds(static_cast<const QorIntMaxArrayI*>(e)->getArray(), false, lb, ub, depth);
  }
  if (std::isnan(lb)) lb = -HUGE_VAL;
  if (std::isnan(ub)) ub = HUGE_VAL;
}

}  // namespace

void QorFuncExprBounds(const QorNumExprI* e, double& lb, double& ub) { bounds(e, lb, ub, 0); }

namespace {
QorFuncRangeReader rangeReader = nullptr;
}  // namespace

void QorFuncTermBounds(QorVoraxI* solver, const QorNumExprI* term, double& lb, double& ub) {
  bounds(term, lb, ub, 0);
  if (!rangeReader || (std::isfinite(lb) && std::isfinite(ub))) return;
  double l = 0, u = 0;
  if (!rangeReader(solver->getModelEvaluator(), term, l, u)) return;
  if (l > lb) lb = l;
  if (u < ub) ub = u;
}

void QorFuncSetRangeReader(QorFuncRangeReader reader) { rangeReader = reader; }

// ---- value columns

QorFuncColumnExtractor::QorFuncColumnExtractor(QorEnv env) : QorExprExtractor(env) {
  using X = QorFuncColumnExtractor;
  auto reg = [this](long t, QorExprExtractFn f) { registerExtractExpr(t, this, f); };
  reg(QorNumMinArrayI::GetTypeIndex(), &extractThunk<&X::extractNumMinArray>);
  reg(QorIntMinArrayI::GetTypeIndex(), &extractThunk<&X::extractIntMinArray>);
  reg(QorNumMaxArrayI::GetTypeIndex(), &extractThunk<&X::extractNumMaxArray>);
  reg(QorIntMaxArrayI::GetTypeIndex(), &extractThunk<&X::extractIntMaxArray>);
  reg(QorNumAbsI::GetTypeIndex(), &extractThunk<&X::extractNumAbs>);
  reg(QorIntAbsI::GetTypeIndex(), &extractThunk<&X::extractIntAbs>);
}

QorFuncColumnExtractor::~QorFuncColumnExtractor() {}

namespace {
QorLPExtractor* makeSquareAddon(QorEnv env, QorExprParser* base) { return new QorFuncExprParser(env, base); }
void endSquareAddon(QorLPExtractor* x) { delete x; }
}  // namespace

QorFuncColumnExtractor* QorFuncColumnExtractor::install(QorLPExtractorManager* m) {
  QorFuncColumnExtractor* found = nullptr;
  for (QorExprExtractor* x = m->getExprExtractors(); x; x = static_cast<QorExprExtractor*>(x->next))
    if (auto* f = dynamic_cast<QorFuncColumnExtractor*>(x)) found = f;
  if (!found) {
    found = new QorFuncColumnExtractor(QorEnv(m->getEnv()));
    m->addExtractor(found);
  }
  installParser(m->getSolver());
  return found;
}

void QorFuncColumnExtractor::installParser(QorVoraxI* s) {
  if (!s) return;
  if (QorExprParser* p = s->getCurrentBaseExprParser())
    p->addAddon(QorEnv(s->getEnv()), &makeSquareAddon, &endSquareAddon);
}

namespace {

// Products and quotients have no column of their own; inside a sum they are
// parsed (through the current instance), so the sum gets the column.
bool needsSum(const QorNumExprI* x) {
  long t = x->getTypeIndex();
  return t == QorNumTimesI::GetTypeIndex() || t == QorIntTimesI::GetTypeIndex() || t == QorNumDivI::GetTypeIndex() ||
         t == QorIntDivI::GetTypeIndex() || t == QorIntDivCstI::GetTypeIndex() ||
         t == QorNumPowerCstI::GetTypeIndex() || t == QorNumPowerI::GetTypeIndex();
}

// The operand as it goes to a general constraint; a sum made here is kept by
// the returned keeper, to be added after the constraint that uses it.
QorNumExprI* asOperand(QorEnvI* e, QorNumExprI* x, QorCarray<QorExtractableI*>& keepers) {
  if (!needsSum(x)) return x;
  QorNumExpr sum(QorEnv(e), 0.0);
  sum += QorNumExprArg(x);
  QorNumLinTermI* t = sum.getImpl()->toNumLinTermI();
  t->incrExprUsed();
  sum.end();
  keepers.add(new (e) QorNoExtractI(e, QorExtractable(t)));
  return t;
}

void addKeepers(QorLPExtractorManager* m, QorCarray<QorExtractableI*>& keepers) {
  for (long i = 0; i < keepers.num; ++i) m->addParserFree(keepers[i]);
}

}  // namespace

// y = |operand|, y in [0, the largest magnitude of the operand].
int* QorFuncColumnExtractor::absColumn(const QorNumExprI* term, QorNumExprI* operand) {
  double lb, ub;
  QorFuncTermBounds(solver, term, lb, ub);
  if (lb < 0) lb = 0;
  QorEnvI* e = solver->getEnv();
  QorNumVarI* y = new (e) QorNumVarI(e, lb, ub, QORFLOAT, manager->makeName(term->getName(), ".abs"));
  int* cell = makeIndex(y);
  manager->addParserFree(y);
  QorCarray<QorExtractableI*> keepers;
  QorNumExprI* arg = asOperand(e, operand, keepers);
  manager->add(new (e) QorAbsConI(e, cell, QorNumExprArg(arg), term->getName()));
  addKeepers(manager, keepers);
  return cell;
}

// y = min (max) of the elements; y's bounds follow the elements' so that a
// maximised maximum (a minimised minimum) stays bounded.
int* QorFuncColumnExtractor::arrayColumn(const QorNumExprI* term, bool isMin, const QorExtractableArray& array) {
  double lb, ub;
  QorFuncTermBounds(solver, term, lb, ub);
  QorEnvI* e = solver->getEnv();
  QorNumVarI* y = new (e) QorNumVarI(e, lb, ub, QORFLOAT, manager->makeName(term->getName(), isMin ? ".min" : ".max"));
  int* cell = makeIndex(y);
  manager->addParserFree(y);
  QorNumExprArray args(QorEnv(e), 0);
  QorCarray<QorExtractableI*> keepers;
  for (long i = 0, n = array.getSize(); i < n; ++i)
    args.add(QorNumExprArg(asOperand(e, static_cast<QorNumExprI*>(array[i]), keepers)));
  if (isMin)
    manager->add(new (e) QorMinConI(e, cell, args, HUGE_VAL, term->getName()));
  else
    manager->add(new (e) QorMaxConI(e, cell, args, -HUGE_VAL, term->getName()));
  addKeepers(manager, keepers);
  return cell;
}

int* QorFuncColumnExtractor::extractNumAbs(const QorNumAbsI* t) { return absColumn(t, t->getExpr()); }
int* QorFuncColumnExtractor::extractIntAbs(const QorIntAbsI* t) { return absColumn(t, t->getExpr()); }
int* QorFuncColumnExtractor::extractNumMinArray(const QorNumMinArrayI* t) {
  return arrayColumn(t, true, t->getArray());
}
int* QorFuncColumnExtractor::extractIntMinArray(const QorIntMinArrayI* t) {
  return arrayColumn(t, true, t->getArray());
}
int* QorFuncColumnExtractor::extractNumMaxArray(const QorNumMaxArrayI* t) {
  return arrayColumn(t, false, t->getArray());
}
int* QorFuncColumnExtractor::extractIntMaxArray(const QorIntMaxArrayI* t) {
  return arrayColumn(t, false, t->getArray());
}

// ---- squares in the parser

QorFuncExprParser::QorFuncExprParser(QorEnv env, QorExprParser* b) : QorLPExtractor(env), base(b) {
  manager = b->manager;
  solver = b->solver;
  using X = QorFuncExprParser;
  b->registerLPMethods(QorNumSquareI::GetTypeIndex(), this, &extractThunk<&X::extractNumSquare>,
                       &removeThunk<&X::removeNumSquare>);
  b->registerLPMethods(QorIntSquareI::GetTypeIndex(), this, &extractThunk<&X::extractIntSquare>,
                       &removeThunk<&X::removeIntSquare>);
}

long QorFuncExprParser::extractNumSquare(const QorNumSquareI* e, void**) { return base->square(e->getExpr()); }
long QorFuncExprParser::extractIntSquare(const QorIntSquareI* e, void**) { return base->square(e->getExpr()); }
long QorFuncExprParser::removeNumSquare(const QorNumSquareI* e, void*) { return base->remove(e->getExpr()); }
long QorFuncExprParser::removeIntSquare(const QorIntSquareI* e, void*) { return base->remove(e->getExpr()); }

#include "mip/extraction/logical_extractor.h"
#include "mip/extraction/aux_columns_piecewise.h"

#include "mip/extraction/special_columns.h"

#include <cmath>

#include "mip/extraction/aux_columns.h"
#include "mip/extraction/aux_columns_diff.h"
#include "mip/extraction/aux_objects.h"
#include "mip/extraction/expr_parser.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/column.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/change.h"

namespace {
const double kInf = 1e20;

// One more use of an expression's linear form for the length of a method.
// A linear form made for the occasion holds a use of its node: the node gets
// one more use meanwhile, so that ending the form never destroys it.
class HeldTerm {
 public:
  explicit HeldTerm(const QorNumExprI* e) : node(const_cast<QorNumExprI*>(e)) {
    if (!node) return;
    node->incrExprUsed();
    term = node->toNumLinTermI();
    if (term != node) term->incrExprUsed();
  }
  ~HeldTerm() {
    if (!node) return;
    if (term != node) term->end();
    node->decrExprUsed();
  }
  HeldTerm(const HeldTerm&) = delete;
  HeldTerm& operator=(const HeldTerm&) = delete;
  QorNumLinTermI* get() const { return term; }

 private:
  QorNumExprI* node;
  QorNumLinTermI* term = nullptr;
};

bool hasNonLinearParts(const QorNumLinTermI* t) { return t->hasExprs() || t->getQuad(); }

// A side of a comparison: a variable, or a linear term when its flag bit is set.
const QorNumExprI* sideTerm(const QorBinaryNumConstraintI* c, bool left) {
  long bit = left ? 1 : 2;
  if (!(c->getConversionFlags() & bit)) return nullptr;
  return left ? c->getLeft() : c->getRight();
}
const QorNumVarI* sideVar(const QorBinaryNumConstraintI* c, bool left) {
  long bit = left ? 1 : 2;
  if (c->getConversionFlags() & bit) return nullptr;
  return static_cast<const QorNumVarI*>(left ? c->getLeft() : c->getRight());
}

[[noreturn]] void throwNaN() { QorLPExtractorManager::throwNaN(); }
}  // namespace

QorLogicalExtractor::QorLogicalExtractor(QorEnv env, QorCarray<Factory>* factories, QorCarray<Destroyer>* destroyers)
    : QorLPExtractor(env),
      addonFactories(factories ? factories : &ownFactories),
      addonDestroyers(destroyers ? destroyers : &ownDestroyers) {
  logicalExtractor = true;  // a derived class clears it
  using X = QorLogicalExtractor;
  auto lp = [this](long t, QorLPExtractFn e, QorLPRemoveFn r) { registerLPMethods(t, this, e, r); };
  auto ch = [this](long t, QorChangeFn c) { registerChangeMethod(t, this, c); };
  lp(QorRangeIndicatorI::GetTypeIndex(), &extractThunk<&X::extractRangeIndicator>,
     &removeThunk<&X::removeRangeIndicator>);
  lp(QorOneWayIndicatorI::GetTypeIndex(), &extractThunk<&X::extractOneWayIndicator>,
     &removeThunk<&X::removeOneWayIndicator>);
  lp(QorNumEqIndicatorI::GetTypeIndex(), &extractThunk<&X::extractNumEqIndicator>,
     &removeThunk<&X::removeNumEqIndicator>);
  lp(QorNumGeIndicatorI::GetTypeIndex(), &extractThunk<&X::extractNumGeIndicator>,
     &removeThunk<&X::removeNumGeIndicator>);
  lp(QorNumLeIndicatorI::GetTypeIndex(), &extractThunk<&X::extractNumLeIndicator>,
     &removeThunk<&X::removeNumLeIndicator>);
  lp(QorOrI::GetTypeIndex(), &extractThunk<&X::extractOr>, &removeThunk<&X::removeOr>);
  lp(QorIfThenI::GetTypeIndex(), &extractThunk<&X::extractIfThen>, &removeThunk<&X::removeIfThen>);
  lp(QorNotI::GetTypeIndex(), &extractThunk<&X::extractNot>, &removeThunk<&X::removeNot>);
  ch(QorRemoveFromAllChange::GetTypeIndex(), &changeThunk<&X::applyRemoveFromAll>);
  ch(QorDestroyExtractable::GetTypeIndex(), &changeThunk<&X::applyDestroy>);
  ch(QorDestroyExtractableArray::GetTypeIndex(), &changeThunk<&X::applyDestroyArray>);
  lp(QorNoExtractI::GetTypeIndex(), &extractThunk<&X::extractNoExtract>, &removeThunk<&X::removeNoExtract>);
  lp(QorDiffI::GetTypeIndex(), &extractThunk<&X::extractDiff>, &removeThunk<&X::removeDiff>);
  lp(QorPWLconI::GetTypeIndex(), &extractThunk<&X::extractPWLcon>, &removeThunk<&X::removePWLcon>);
  lp(QorMinConI::GetTypeIndex(), &extractThunk<&X::extractMinCon>, &removeThunk<&X::removeMinCon>);
  lp(QorMaxConI::GetTypeIndex(), &extractThunk<&X::extractMaxCon>, &removeThunk<&X::removeMaxCon>);
  lp(QorAbsConI::GetTypeIndex(), &extractThunk<&X::extractAbsCon>, &removeThunk<&X::removeAbsCon>);
  lp(QorExprConI::GetTypeIndex(), &extractThunk<&X::extractExprCon>, &removeThunk<&X::removeExprCon>);
  ch(QorAddNumColumn::GetTypeIndex(), &changeThunk<&X::applyAddNumColumn>);
  ch(QorSetNameChange::GetTypeIndex(), &changeThunk<&X::applySetName>);
  ch(QorSetNameArrayChange::GetTypeIndex(), &changeThunk<&X::applySetNames>);
  for (long i = 0; i < addonFactories->num; ++i) addons.add((*addonFactories)[i](env, this));
}

QorLogicalExtractor::~QorLogicalExtractor() {
  for (long i = 0; i < addons.num; ++i) (*addonDestroyers)[i](addons[i]);
  delete ownParser;
}

void QorLogicalExtractor::addAddon(QorEnv env, Factory factory, Destroyer destroyer) {
  for (long i = 0; i < addonFactories->num; ++i)
    if ((*addonFactories)[i] == factory) return;
  addonFactories->add(factory);
  addonDestroyers->add(destroyer);
  addons.add(factory(env, this));
}

QorLogicalExtractor* QorLogicalExtractor::install(QorLPExtractorManager* m) {
  QorLogicalExtractor* found = nullptr;
  for (QorLPExtractor* x = m->getLPExtractors(); x; x = static_cast<QorLPExtractor*>(x->next))
    if (QorLogicalExtractor* l = dynamic_cast<QorLogicalExtractor*>(x)) found = l;
  if (!found) {
    found = new QorLogicalExtractor(QorEnv(m->getEnv()));
    m->addExtractor(found);
  }
  bool haveColumns = false;
  for (QorExprExtractor* x = m->getExprExtractors(); x; x = static_cast<QorExprExtractor*>(x->next))
    haveColumns = haveColumns || dynamic_cast<QorAuxColumnExtractor*>(x) != nullptr;
  if (!haveColumns) {
    auto* aux = new QorAuxColumnExtractor(QorEnv(m->getEnv()));
    QorRegisterDiffColumn(aux);
    m->addExtractor(aux);
  }
  QorSpecialColumnExtractor::install(m);
  return found;
}

QorExprParser* QorLogicalExtractor::parser() {
  if (QorExprParser* p = solver->getCurrentBaseExprParser()) return p;
  if (!ownParser) ownParser = new QorExprParser(manager);
  return ownParser;
}

// ---- Columns ----

int* QorLogicalExtractor::takeColumn(const QorNumExprI* e) { return manager->takeColumn(e); }

void QorLogicalExtractor::releaseColumn(const QorNumExprI* e) { manager->releaseColumn(e); }

// ---- Indicator constraints ----

int* QorLogicalExtractor::addIndicator(const QorExtractableI* object, int* indicatorCell, int equivalence,
                                       double rhs, int sense, QorCarray<int*>& linCols, QorCarray<double>& linCoefs,
                                       QorCarray<int*>& quadFirst, QorCarray<int*>& quadSecond,
                                       QorCarray<double>& quadCoefs) {
  if (quadCoefs.num) {
    // The quadratic part becomes one free column q tied to it by an equality.
    QorEnv e(solver->getEnv());
    QorNumVarI* q = new (e.getImpl())
        QorNumVarI(e.getImpl(), -HUGE_VAL, HUGE_VAL, QORFLOAT, manager->makeName(object->getName(), ".q"));
    QorNumExpr sum(e, 0.0);
    manager->setMaxId();
    int* qCell = takeColumn(q);
    linCols.add(qCell);
    linCoefs.add(1.0);
    QorVoraxIndexManager* cols = solver->colIndexManager;
    for (long k = 0; k < quadCoefs.num; ++k) {
      QorNumVarI* a = static_cast<QorNumVarI*>(cols->getObject(*quadFirst[k]));
      QorNumVarI* b = static_cast<QorNumVarI*>(cols->getObject(*quadSecond[k]));
      sum += (QorNumExprArg(a) * QorNumExprArg(b)) * quadCoefs[k];
    }
    manager->add(q);
    QorConstraint tie = (QorNumExprArg(q) == QorNumExprArg(sum.getImpl()));
    manager->add(tie.getImpl());
    sum.end();
  }
  return solver->addIndicator(object, indicatorCell, equivalence, rhs, sense, linCols, linCoefs);
}

long QorLogicalExtractor::splitRangeIndicator(const QorExtractableI* object, QorNumVarI* var, double lb,
                                              QorNumLinTermI* expr, double ub) {
  if (!var) return 0;  // nothing to tie the two halves to
  QorEnvI* e = solver->getEnv();
  const char* varName = var->getName();
  QorNumVarI* b1 = new (e) QorNumVarI(e, 0.0, 1.0, QORBOOL, manager->makeName(varName, "1"));
  QorNumVarI* b2 = new (e) QorNumVarI(e, 0.0, 1.0, QORBOOL, manager->makeName(varName, "2"));
  manager->addParserFree(b1);
  manager->addParserFree(b2);
  int* c1 = takeColumn(b1);
  int* c2 = takeColumn(b2);
  const char* name = object->getName();
  expr->incrExprUsed();
  manager->addParserFree(new (e) QorRangeIndicatorI(e, c1, QorNumVar(b1), lb, expr, HUGE_VAL, manager->makeName(name, "1")));
  expr->incrExprUsed();
  manager->addParserFree(new (e) QorRangeIndicatorI(e, c2, QorNumVar(b2), -HUGE_VAL, expr, ub, manager->makeName(name, "2")));
  // var = b1 and b2, as rows: an indicator that is 1 exactly when an equality
  // holds is beyond the library.
  QorNumExprArg z(var), x1(b1), x2(b2);
  QorRange t1 = (z - x1) <= 0.0;
  QorRange t2 = (z - x2) <= 0.0;
  QorRange t3 = (x1 + x2 - z) <= 1.0;
  const char* suffix[3] = {"3", "4", "5"};
  QorRange ties[3] = {t1, t2, t3};
  for (int k = 0; k < 3; ++k) {
    if (const char* n = manager->makeName(name, suffix[k])) ties[k].getImpl()->setNameNoNotif(n);
    manager->addParserFree(ties[k].getImpl());
  }
  return 1;
}

long QorLogicalExtractor::extractRangeIndicator(const QorRangeIndicatorI* o, void** data) {
  HeldTerm held(o->expr);
  QorNumLinTermI* expr = held.get();
  double lb = o->lb, ub = o->ub, bound;
  int sense;
  if (lb <= -kInf) {
    sense = 'L';
    bound = ub;
  } else if (ub >= kInf) {
    sense = 'G';
    bound = lb;
  } else {
    // Two finite bounds, equal ones included.
    *data = nullptr;
    return splitRangeIndicator(o, o->var, lb, expr, ub);
  }
  QorExprParser* p = parser();
  p->extractQ(expr, nullptr);
  long level = solver->getDataCheck();
  if (!hasNonLinearParts(expr) && (level == 1 || level == 2) && p->hasDuplicates()) {
    p->remove(expr);
    return 0;
  }
  p->removeDuplicates();
  double eps = 0;
  if (!p->quadCoefs.num && !libraryCanEquate(p->linCols, p->linCoefs, bound - p->constant, sense, eps)) {
    p->remove(expr);
    *data = nullptr;
    return oneWayPair(o, o->indvar, o->var, expr, sense, bound, eps);
  }
  *data = addIndicator(o, o->indvar, 1, bound - p->constant, sense, p->linCols, p->linCoefs, p->quadFirst,
                       p->quadSecond, p->quadCoefs);
  return 1;
}

bool QorLogicalExtractor::libraryCanEquate(const QorCarray<int*>& cols, const QorCarray<double>& coefs, double rhs,
                                           int sense, double& eps) const {
  double lo = 0, hi = 0;
  bool integral = std::floor(rhs) == rhs;
  QorVoraxIndexManager* index = solver->colIndexManager;
  for (long k = 0; k < cols.num; ++k) {
    double a = coefs[k];
    if (a == 0) continue;
    int j = *cols[k];
    QorNumVarI* v = j >= 0 && j < index->getSize() ? dynamic_cast<QorNumVarI*>(index->getObject(j)) : nullptr;
    double l = v ? v->getLB() : -HUGE_VAL, u = v ? v->getUB() : HUGE_VAL;
    integral = integral && v && v->getType() != QORFLOAT && std::floor(a) == a;
    double mn = a > 0 ? a * l : a * u, mx = a > 0 ? a * u : a * l;
    lo = (lo <= -kInf || mn <= -kInf || std::isnan(mn)) ? -HUGE_VAL : lo + mn;
    hi = (hi >= kInf || mx >= kInf || std::isnan(mx)) ? HUGE_VAL : hi + mx;
  }
  eps = integral ? 1.0 : 1e-6;
  // The library's own limit for a big-M coefficient.
  const double bigM = 1e6;
  double m = sense == 'G' ? hi - (rhs - eps) : (rhs + eps) - lo;
  return m < bigM;
}

long QorLogicalExtractor::oneWayPair(const QorExtractableI* object, int* indvar, QorNumVarI* var,
                                     QorNumLinTermI* expr, int sense, double bound, double eps) {
  if (!var) return 0;
  QorEnvI* e = solver->getEnv();
  const char* name = object->getName();
  bool ge = sense == 'G';
  expr->incrExprUsed();
  manager->addParserFree(new (e) QorOneWayIndicatorI(e, indvar, ge ? bound : -HUGE_VAL, expr, ge ? HUGE_VAL : bound,
                                           manager->makeName(name, ".then")));
  QorNumVarI* w = new (e) QorNumVarI(e, 0.0, 1.0, QORBOOL, manager->makeName(var->getName(), ".else"));
  manager->addParserFree(w);
  int* wCell = takeColumn(w);
  QorRange complement = (QorNumExprArg(var) + QorNumExprArg(w)) == 1.0;
  manager->addParserFree(complement.getImpl());
  expr->incrExprUsed();
  manager->addParserFree(new (e) QorOneWayIndicatorI(e, wCell, ge ? -HUGE_VAL : bound + eps, expr,
                                           ge ? bound - eps : HUGE_VAL, manager->makeName(name, ".else")));
  return 1;
}

long QorLogicalExtractor::extractOneWayIndicator(const QorOneWayIndicatorI* o, void** data) {
  HeldTerm held(o->expr);
  QorNumLinTermI* expr = held.get();
  double bound;
  int sense;
  if (o->lb <= -kInf) {
    sense = 'L';
    bound = o->ub;
  } else if (o->ub >= kInf) {
    sense = 'G';
    bound = o->lb;
  } else if (o->lb == o->ub) {
    sense = 'E';
    bound = o->lb;
  } else {
    return 0;
  }
  QorExprParser* p = parser();
  p->extractQ(expr, nullptr);
  p->removeDuplicates();
  *data = addIndicator(o, o->indvar, 0, bound - p->constant, sense, p->linCols, p->linCoefs, p->quadFirst,
                       p->quadSecond, p->quadCoefs);
  return 1;
}

long QorLogicalExtractor::removeOneWayIndicator(const QorOneWayIndicatorI* o, void* result) {
  int* cell = static_cast<int*>(result);
  if (!cell) return 1;
  solver->removeGC(cell, 6);
  HeldTerm held(o->expr);
  return parser()->removeQ(held.get(), nullptr) ? 1 : 0;
}

long QorLogicalExtractor::removeRangeIndicator(const QorRangeIndicatorI* o, void* result) {
  int* cell = static_cast<int*>(result);
  if (!cell) return 1;
  HeldTerm held(o->expr);
  bool ok = parser()->removeQ(held.get(), nullptr);
  if (ok) solver->removeGC(cell, 6);
  return ok ? 1 : 0;
}

long QorLogicalExtractor::extractBinaryIndicator(const QorExtractableI* object, const QorBinaryNumConstraintI* c,
                                                 int sense, int* indicatorCell, int** data) {
  if (sense == 'E') {
    // Equality: both bounds on the difference of the sides.
    QorNumExpr diff(QorNumExprArg(c->getLeft()) - QorNumExprArg(c->getRight()));
    HeldTerm held(diff.getImpl());
    diff.end();
    QorNumVarI* var = static_cast<QorNumVarI*>(solver->colIndexManager->getObject(*indicatorCell));
    *data = nullptr;
    return splitRangeIndicator(object, var, 0.0, held.get(), 0.0);
  }
  const QorNumExprI* l = sideTerm(c, true);
  const QorNumExprI* r = sideTerm(c, false);
  HeldTerm lt(l), rt(r);
  QorExprParser* p = parser();
  p->extractQ(lt.get(), rt.get());
  if (const QorNumVarI* v = sideVar(c, true)) {
    p->linCols.add(takeColumn(v));
    p->linCoefs.add(1.0);
  }
  if (const QorNumVarI* v = sideVar(c, false)) {
    p->linCols.add(takeColumn(v));
    p->linCoefs.add(-1.0);
  }
  p->removeDuplicates();
  double eps = 0;
  if (!p->quadCoefs.num && !libraryCanEquate(p->linCols, p->linCoefs, -p->constant, sense, eps)) {
    p->removeQ(lt.get(), rt.get());
    if (const QorNumVarI* v = sideVar(c, true)) releaseColumn(v);
    if (const QorNumVarI* v = sideVar(c, false)) releaseColumn(v);
    QorNumExpr diff(QorNumExprArg(c->getLeft()) - QorNumExprArg(c->getRight()));
    HeldTerm held(diff.getImpl());
    diff.end();
    QorNumVarI* var = static_cast<QorNumVarI*>(solver->colIndexManager->getObject(*indicatorCell));
    *data = nullptr;
    return oneWayPair(object, indicatorCell, var, held.get(), sense, 0.0, eps);
  }
  *data = addIndicator(object, indicatorCell, 1, -p->constant, sense, p->linCols, p->linCoefs, p->quadFirst,
                       p->quadSecond, p->quadCoefs);
  return 1;
}

long QorLogicalExtractor::removeBinaryIndicator(const QorBinaryNumConstraintI* c, int* cell) {
  if (!cell) return 1;  // an equality: its parts go with the auxiliary objects
  solver->removeGC(cell, 6);
  HeldTerm lt(sideTerm(c, true)), rt(sideTerm(c, false));
  bool ok = parser()->removeQ(lt.get(), rt.get());
  if (const QorNumVarI* v = sideVar(c, true)) releaseColumn(v);
  if (const QorNumVarI* v = sideVar(c, false)) releaseColumn(v);
  return ok ? 1 : 0;
}

long QorLogicalExtractor::extractNumEqIndicator(const QorNumEqIndicatorI* o, void** data) {
  return extractBinaryIndicator(o, o->constraint, 'E', o->indvar, reinterpret_cast<int**>(data));
}
long QorLogicalExtractor::extractNumGeIndicator(const QorNumGeIndicatorI* o, void** data) {
  return extractBinaryIndicator(o, o->constraint, 'G', o->indvar, reinterpret_cast<int**>(data));
}
long QorLogicalExtractor::extractNumLeIndicator(const QorNumLeIndicatorI* o, void** data) {
  return extractBinaryIndicator(o, o->constraint, 'L', o->indvar, reinterpret_cast<int**>(data));
}
long QorLogicalExtractor::removeNumEqIndicator(const QorNumEqIndicatorI* o, void* result) {
  return removeBinaryIndicator(o->constraint, static_cast<int*>(result));
}
long QorLogicalExtractor::removeNumGeIndicator(const QorNumGeIndicatorI* o, void* result) {
  return removeBinaryIndicator(o->constraint, static_cast<int*>(result));
}
long QorLogicalExtractor::removeNumLeIndicator(const QorNumLeIndicatorI* o, void* result) {
  return removeBinaryIndicator(o->constraint, static_cast<int*>(result));
}

// ---- Logical constraints posted in a model ----
// The extract methods of this extractor run with a parser of their own (a
// parse reaches them only through the manager's add, which sets the parser
// aside), so they add objects without setting it aside again whenever they
// hold no parse result themselves.

long QorLogicalExtractor::extractIfThen(const QorIfThenI* o, void** data) {
  int* condition = takeColumn(o->getLeft());
  int* consequence;
  try {
    consequence = takeColumn(o->getRight());
  } catch (...) {
    releaseColumn(o->getLeft());
    throw;
  }
  QorCarray<int*> cols(1), none;
  QorCarray<double> coefs(1), noCoefs;
  cols.add(consequence);
  coefs.add(1.0);
  // When the condition holds, the consequence's truth column is 1.
  *data = addIndicator(o, condition, 0, 1.0, 'E', cols, coefs, none, none, noCoefs);
  return 1;
}

long QorLogicalExtractor::removeIfThen(const QorIfThenI* o, void* result) {
  // The indicator goes before the columns it reads.
  if (int* cell = static_cast<int*>(result)) solver->removeGC(cell, 6);
  releaseColumn(o->getLeft());
  releaseColumn(o->getRight());
  return 1;
}

long QorLogicalExtractor::extractOr(const QorOrI* o, void** data) {
  QorNumExpr sum(QorEnv(solver->getEnv()), 0.0);
  for (const QorExtractableList::Cell* c = o->getList().getFirst(); c; c = c->next)
    sum += QorNumExprArg(static_cast<QorConstraintI*>(c->elem));
  QorRange atLeastOne = sum >= 1.0;
  if (o->getName()) atLeastOne.getImpl()->setNameNoNotif(o->getName());
  sum.end();
  manager->addParserFree(atLeastOne.getImpl());
  *data = nullptr;
  return 1;
}

// The members' truth columns belong to the range, whose removal gives them back.
long QorLogicalExtractor::removeOr(const QorOrI*, void*) { return 1; }

long QorLogicalExtractor::extractNot(const QorNotI* o, void** data) {
  QorRange isFalse = QorNumExprArg(o->getConstraint()) == 0.0;
  if (const char* n = manager->makeName(o->getName(), ".not")) isFalse.getImpl()->setNameNoNotif(n);
  manager->addParserFree(isFalse.getImpl());
  *data = nullptr;
  return 1;
}

long QorLogicalExtractor::removeNot(const QorNotI*, void*) { return 1; }

long QorLogicalExtractor::extractNoExtract(const QorNoExtractI*, void** data) {
  *data = nullptr;
  return 1;
}
long QorLogicalExtractor::removeNoExtract(const QorNoExtractI*, void*) { return 1; }

// x != y is the negation of the equality x == y; a keeper ends the equality
// together with the difference's other auxiliary objects.
long QorLogicalExtractor::extractDiff(const QorDiffI* o, void** data) {
  QorNumExpr a(QorNumExprArg(o->getExpr1()->toNumLinTermI()));
  QorConstraint g;
  if (o->getExpr2()) {
    QorNumExpr b(QorNumExprArg(o->getExpr2()->toNumLinTermI()));
    g = (a == b);
    b.end();
  } else {
    g = (a == o->getConstant());
  }
  a.end();
  if (const char* n = manager->makeName(o->getName(), ".diff")) g.getImpl()->setNameNoNotif(n);
  QorEnvI* genv = g.getImpl()->getEnv();
  manager->addParserFree(new (genv) QorNotI(genv, g.getImpl(), o->getName()));
  QorEnvI* senv = solver->getEnv();
  manager->addParserFree(new (senv) QorNoExtractI(senv, QorExtractable(g.getImpl())));
  *data = nullptr;
  return 1;
}

long QorLogicalExtractor::removeDiff(const QorDiffI*, void*) { return 1; }

// ---- General constraints ----

// Piecewise-linear general constraints: aux_columns_piecewise.cpp.
long QorLogicalExtractor::extractPWLcon(const QorPWLconI* o, void** data) { return QorExtractPWLcon(this, o, data); }
long QorLogicalExtractor::removePWLcon(const QorPWLconI* o, void* result) { return QorRemovePWLcon(this, o, result); }

namespace {
template <class T>
long minMaxCells(QorLogicalExtractor* x, const T* o, QorCarray<int*>& cells) {
  QorNumExprArray args = o->getArgs();
  for (long i = 0; i < args.getSize(); ++i) {
    int* cell = x->takeColumn(args.get(i));
    if (!cell) return 0;
    cells.add(cell);
  }
  return o->getIndVar() != nullptr;
}
template <class T>
void releaseArgs(QorLogicalExtractor* x, const T* o) {
  QorNumExprArray args = o->getArgs();
  for (long i = 0; i < args.getSize(); ++i) x->releaseColumn(args.get(i));
}
}  // namespace

long QorLogicalExtractor::extractMinCon(const QorMinConI* o, void** data) {
  QorCarray<int*> cells(o->getArgs().getSize() + 1);
  if (!minMaxCells(this, o, cells)) return 0;
  *data = solver->addMin(o, o->minvar, cells, o->cnst, o->getName());
  return 1;
}

long QorLogicalExtractor::extractMaxCon(const QorMaxConI* o, void** data) {
  QorCarray<int*> cells(o->getArgs().getSize() + 1);
  if (!minMaxCells(this, o, cells)) return 0;
  *data = solver->addMax(o, o->maxvar, cells, o->cnst, o->getName());
  return 1;
}

long QorLogicalExtractor::removeMinCon(const QorMinConI* o, void* result) {
  releaseArgs(this, o);
  if (int* cell = static_cast<int*>(result)) solver->removeGC(cell, 8);
  return 1;
}

long QorLogicalExtractor::removeMaxCon(const QorMaxConI* o, void* result) {
  releaseArgs(this, o);
  if (int* cell = static_cast<int*>(result)) solver->removeGC(cell, 9);
  return 1;
}

long QorLogicalExtractor::extractAbsCon(const QorAbsConI* o, void** data) {
  if (!o->arg) return 0;
  int* x = takeColumn(o->arg);
  if (!o->absvar || !x) return 0;
  *data = solver->addAbs(o, o->absvar, x, o->getName());
  return 1;
}

long QorLogicalExtractor::removeAbsCon(const QorAbsConI* o, void* result) {
  if (o->arg) releaseColumn(o->arg);
  if (int* cell = static_cast<int*>(result)) solver->removeGC(cell, 7);
  return 1;
}

long QorLogicalExtractor::extractExprCon(const QorExprConI* o, void** data) {
  HeldTerm held(o->expr);
  QorExprParser* p = parser();
  p->extractQ(held.get(), nullptr);
  if (p->quadCoefs.num) {
    p->remove(held.get());  // give back the columns the parse took
    return 0;
  }
  p->linCols.add(o->var);
  p->linCoefs.add(-1.0);
  p->removeDuplicates();
  int* row = solver->makeRow(const_cast<QorExprConI*>(o), -p->constant, -p->constant, o->getName());
  if (!row) {
    p->linCols.num--;
    p->linCoefs.num--;
    p->remove(held.get());
    return 0;
  }
  *data = row;
  long level = solver->getDataCheck();
  for (long k = 0; k < p->linCoefs.num; ++k) {
    double v = p->linCoefs[k];
    if (v == 0) continue;
    if ((level == 1 || level == 2) && std::isnan(v)) throwNaN();
    QorVoraxRow(solver, row).add(v, p->linCols[k]);
  }
  return 1;
}

long QorLogicalExtractor::removeExprCon(const QorExprConI* o, void* result) {
  HeldTerm held(o->expr);
  bool ok = parser()->removeQ(held.get(), nullptr);
  if (int* cell = static_cast<int*>(result)) solver->removeRow(cell);
  return ok ? 1 : 0;
}

// ---- Changes ----

long QorLogicalExtractor::applyRemoveFromAll(const QorRemoveFromAllChange* c, void**) {
  QorExtractableArray removed = c->getChangedExtractableArray();
  for (long i = 0; i < removed.getSize(); ++i) {
    QorExtractableI* x = removed[i];
    if (!x || x->getId() < 0) continue;
    ExtractionRecord* r = manager->objectRecord(x->getId());
    if (!r || r->extractor != this) continue;
    if (--r->useCount <= 0) manager->doRemove(x);
  }
  return 1;
}

long QorLogicalExtractor::applyDestroy(const QorDestroyExtractable*, void**) { return 1; }
long QorLogicalExtractor::applyDestroyArray(const QorDestroyExtractableArray*, void**) { return 1; }
long QorLogicalExtractor::applyAddNumColumn(const QorAddNumColumn*, void**) { return 1; }
// Names in the library stay those given at extraction, except those made
// under a label, which follow the name the label callback gives.
long QorLogicalExtractor::applySetName(const QorSetNameChange* c, void**) {
  const QorExtractableI* x = c ? c->getChangedExtractable() : nullptr;
  QorLPExtractorManager::Provisional made;
  if (!x || x->getId() < 0 || !manager->takeProvisional(x->getId(), made)) return 1;
  manager->renameProvisional(made, x->getName());
  return 1;
}
long QorLogicalExtractor::applySetNames(const QorSetNameArrayChange*, void**) { return 1; }

#include "mip/extraction/aux_columns.h"
#include "mip/extraction/aux_columns_piecewise.h"

#include <cmath>

#include "mip/extraction/aux_columns_func.h"
#include "mip/extraction/aux_objects.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {
// Marks a term whose value column is being made, so that a term the parser
// cannot read does not ask for its own column again without end.
class InProgress {
 public:
  InProgress(QorCarray<const QorNumExprI*>& list, const QorNumExprI* e) : list(list) { list.add(e); }
  ~InProgress() { --list.num; }
  static bool has(const QorCarray<const QorNumExprI*>& list, const QorNumExprI* e) {
    for (long i = 0; i < list.num; ++i)
      if (list[i] == e) return true;
    return false;
  }

 private:
  QorCarray<const QorNumExprI*>& list;
};

QorCarray<const QorNumExprI*>& valueColumnsInProgress() {
  static thread_local QorCarray<const QorNumExprI*> list;
  return list;
}

bool isZeroOne(const QorNumVarI* x) {
  int t = x->getType();
  return t == QORBOOL || (t == QORINT && x->getLB() >= 0 && x->getUB() <= 1);
}
}  // namespace

QorAuxColumnExtractor::QorAuxColumnExtractor(QorEnv env) : QorExprExtractor(env) {
  using X = QorAuxColumnExtractor;
  auto reg = [this](long t, QorExprExtractFn f) { registerExtractExpr(t, this, f); };
  auto ch = [this](long t, QorChangeFn c) { registerChangeMethod(t, this, c); };
  reg(QorNumEqI::GetTypeIndex(), &extractThunk<&X::extractNumEq>);
  reg(QorNumGeI::GetTypeIndex(), &extractThunk<&X::extractNumGe>);
  reg(QorNumLeI::GetTypeIndex(), &extractThunk<&X::extractNumLe>);
  reg(QorOrI::GetTypeIndex(), &extractThunk<&X::extractOr>);
  reg(QorAndI::GetTypeIndex(), &extractThunk<&X::extractAnd>);
  reg(QorIfThenI::GetTypeIndex(), &extractThunk<&X::extractIfThen>);
  reg(QorNotI::GetTypeIndex(), &extractThunk<&X::extractNot>);
  reg(QorRangeI::GetTypeIndex(), &extractThunk<&X::extractRange>);
  reg(QorNumMinI::GetTypeIndex(), &extractThunk<&X::extractNumMin>);
  reg(QorIntMinI::GetTypeIndex(), &extractThunk<&X::extractIntMin>);
  reg(QorNumMaxI::GetTypeIndex(), &extractThunk<&X::extractNumMax>);
  reg(QorIntMaxI::GetTypeIndex(), &extractThunk<&X::extractIntMax>);
  reg(QorNumMinCstI::GetTypeIndex(), &extractThunk<&X::extractNumMinCst>);
  reg(QorIntMinCstI::GetTypeIndex(), &extractThunk<&X::extractIntMinCst>);
  reg(QorNumMaxCstI::GetTypeIndex(), &extractThunk<&X::extractNumMaxCst>);
  reg(QorIntMaxCstI::GetTypeIndex(), &extractThunk<&X::extractIntMaxCst>);
  QorRegisterPWLColumn(this);
  // Value columns of the linear forms only: the parser asks for the column of
  // a product or a power it cannot read, and such a column is no row either.
  for (long t : {QorNumLinTermI::GetTypeIndex(), QorIntLinTermI::GetTypeIndex(), QorNumTimesCstI::GetTypeIndex(),
                 QorIntTimesCstI::GetTypeIndex(), QorNumDivCstI::GetTypeIndex()})
    reg(t, &extractThunk<&X::extractExprCon>);
  ch(QorSetRangeBounds::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetRangeBounds>);
  ch(QorSetRangeCoef::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetRangeCoef>);
  ch(QorSetRangeCoefs::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetRangeCoefs>);
  ch(QorSetRangeExpr::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetRangeExpr>);
  ch(QorSetRangeArrayBounds::GetTypeIndex(), &QorLPExtractor::changeThunk<&X::applySetRangeArrayBounds>);
}

QorAuxColumnExtractor::~QorAuxColumnExtractor() {}

// ---- Truth columns ----
// These methods run in the middle of a parse: objects that parse go through
// the manager's add, which sets the parser aside; the new 0-1 and value
// variables do not parse and skip that.

int* QorAuxColumnExtractor::newBoolColumn(const QorExtractableI* term, const char* suffix, QorNumVarI*& z) {
  QorEnvI* e = solver->getEnv();
  z = new (e) QorNumVarI(e, 0.0, 1.0, QORBOOL, manager->makeName(term->getName(), suffix));
  return makeIndex(z);
}

namespace {
template <class Indicator, class C>
int* comparisonTruth(QorAuxColumnExtractor* x, QorLPExtractorManager* m, QorVoraxI* s, const C* c) {
  QorNumVarI* z = nullptr;
  QorEnvI* e = s->getEnv();
  z = new (e) QorNumVarI(e, 0.0, 1.0, QORBOOL, m->makeName(c->getName(), ".indvar"));
  int* cell = x->makeIndex(z);
  m->addParserFree(z);
  m->add(new (e) Indicator(e, cell, const_cast<C*>(c), m->makeName(c->getName(), ".indicator")));
  return cell;
}
}  // namespace

int* QorAuxColumnExtractor::extractNumEq(const QorNumEqI* c) {
  return comparisonTruth<QorNumEqIndicatorI>(this, manager, solver, c);
}
int* QorAuxColumnExtractor::extractNumGe(const QorNumGeI* c) {
  return comparisonTruth<QorNumGeIndicatorI>(this, manager, solver, c);
}
int* QorAuxColumnExtractor::extractNumLe(const QorNumLeI* c) {
  return comparisonTruth<QorNumLeIndicatorI>(this, manager, solver, c);
}

// z is 1 exactly when lb <= expr <= ub; takes over the caller's use of expr.
int* QorAuxColumnExtractor::truthByRange(const QorExtractableI* term, double lb, QorNumLinTermI* expr, double ub) {
  QorNumVarI* z = nullptr;
  int* cell = newBoolColumn(term, ".indvar", z);
  manager->addParserFree(z);
  QorEnvI* e = solver->getEnv();
  manager->add(new (e) QorRangeIndicatorI(e, cell, QorNumVar(z), lb, expr, ub,
                                          manager->makeName(term->getName(), ".indicator")));
  return cell;
}

namespace {
// The members as 0-1 values summed into one linear term with one use for the caller.
QorNumLinTermI* sumOfMembers(QorEnvI* env, const QorLogicalListI* list, long& count) {
  QorNumExpr sum(QorEnv(env), 0.0);
  count = 0;
  for (const QorExtractableList::Cell* c = list->getList().getFirst(); c; c = c->next, ++count)
    sum += QorNumExprArg(static_cast<QorConstraintI*>(c->elem));
  QorNumLinTermI* t = sum.getImpl()->toNumLinTermI();
  t->incrExprUsed();
  sum.end();
  return t;
}
}  // namespace

int* QorAuxColumnExtractor::extractOr(const QorOrI* c) {
  long n = 0;
  QorNumLinTermI* t = sumOfMembers(solver->getEnv(), c, n);
  return truthByRange(c, 1.0, t, HUGE_VAL);
}

int* QorAuxColumnExtractor::extractAnd(const QorAndI* c) {
  long n = 0;
  QorNumLinTermI* t = sumOfMembers(solver->getEnv(), c, n);
  return truthByRange(c, static_cast<double>(n), t, HUGE_VAL);
}

int* QorAuxColumnExtractor::extractIfThen(const QorIfThenI* c) {
  QorNumExpr d(QorNumExprArg(c->getLeft()) - QorNumExprArg(c->getRight()));
  QorNumLinTermI* t = d.getImpl()->toNumLinTermI();
  t->incrExprUsed();
  d.end();
  return truthByRange(c, -HUGE_VAL, t, 0.0);
}

int* QorAuxColumnExtractor::extractNot(const QorNotI* c) {
  QorEnvI* e = solver->getEnv();
  QorNumVarI* z = new (e) QorNumVarI(e, 0.0, 1.0, QORBOOL, manager->makeName(c->getName(), ".indvar"));
  manager->setMaxId();
  manager->addParserFree(z);
  QorConstraint inverse = QorNumExprArg(z) == (1.0 - QorNumExprArg(c->getConstraint()));
  if (const char* n = manager->makeName(c->getName(), ".inverse")) inverse.getImpl()->setNameNoNotif(n);
  manager->add(inverse.getImpl());
  return makeIndex(z);
}

int* QorAuxColumnExtractor::extractRange(const QorRangeI* r) {
  QorRangeI* range = const_cast<QorRangeI*>(r);
  QorNumLinTermI* expr = range->getExpr();
  if (!expr) return nullptr;
  range->normalize();
  double lb = r->getLB(), ub = r->getUB();
  QorEnvI* e = solver->getEnv();
  if (!expr->hasExprs() && expr->getNumConstant() == 0 && ((lb == 1 && ub == 1) || (lb == 0 && ub == 0))) {
    const QorNumLinExprTermI* t = expr->getFirstTerm();
    while (t && t->getCoef() == 0) t = t->getNext();
    if (t && t->getCoef() == 1 && !t->getNext() && isZeroOne(t->getVar())) {
      QorNumExprArg x(t->getVar());
      bool same = lb == 1;
      QorNumVarI* z = new (e) QorNumVarI(e, 0.0, 1.0, QORBOOL, manager->makeName(r->getName(), same ? ".var" : ".compvar"));
      int* cell = makeIndex(z);
      QorConstraint tie = same ? (QorNumExprArg(z) == x) : (QorNumExprArg(z) == (1.0 - x));
      if (const char* n = manager->makeName(r->getName(), same ? ".equal" : ".inverse"))
        tie.getImpl()->setNameNoNotif(n);
      manager->add(tie.getImpl());
      manager->addParserFree(z);
      return cell;
    }
  }
  QorNumVarI* z = nullptr;
  int* cell = newBoolColumn(r, ".indvar", z);
  expr->incrExprUsed();
  manager->add(new (e) QorRangeIndicatorI(e, cell, QorNumVar(z), lb, expr, ub,
                                          manager->makeName(r->getName(), ".indicator")));
  manager->addParserFree(z);
  return cell;
}

long QorAuxColumnExtractor::reextractRange(const QorRangeI* r, int* cell) {
  long id = r->getId();
  if (manager->getVarNadded(id) < 1) return 0;
  QorExtractableI* old = manager->getVarAdded(id, 0);
  // The general form keeps its 0-1 variable in the indicator object; the
  // special forms tie it by an equality and list it second.
  QorNumVarI* z = nullptr;
  if (auto* ri = dynamic_cast<QorRangeIndicatorI*>(old))
    z = ri->var;
  else if (manager->getVarNadded(id) > 1)
    z = dynamic_cast<QorNumVarI*>(manager->getVarAdded(id, 1));
  if (!z) return 0;
  if (ExtractionRecord* rec = manager->objectRecord(old->getId())) {
    if (--rec->useCount <= 0) manager->doRemove(old);
  }
  old->end();
  QorEnvI* e = solver->getEnv();
  QorNumLinTermI* expr = r->getExpr();
  expr->incrExprUsed();
  QorRangeIndicatorI* fresh = new (e) QorRangeIndicatorI(e, cell, QorNumVar(z), r->getLB(), expr, r->getUB(),
                                                         manager->makeName(r->getName(), ".indicator"));
  manager->setMaxId(fresh->getId());
  manager->setVarAdded(r, 0, fresh);
  if (++manager->objectRecord(fresh->getId())->useCount == 1) return manager->doExtract(fresh);
  return 1;
}

long QorAuxColumnExtractor::rangeChanged(const QorExtractableI* range, void** data) {
  int* cell = data ? static_cast<int*>(*data) : nullptr;
  const QorRangeI* r = dynamic_cast<const QorRangeI*>(range);
  if (!cell || !r) return 1;
  return reextractRange(r, cell);
}

long QorAuxColumnExtractor::applySetRangeBounds(const QorSetRangeBounds* c, void** data) {
  return rangeChanged(c->getChangedExtractable(), data);
}
long QorAuxColumnExtractor::applySetRangeCoef(const QorSetRangeCoef* c, void** data) {
  return rangeChanged(c->getChangedExtractable(), data);
}
long QorAuxColumnExtractor::applySetRangeCoefs(const QorSetRangeCoefs* c, void** data) {
  return rangeChanged(c->getChangedExtractable(), data);
}
long QorAuxColumnExtractor::applySetRangeExpr(const QorSetRangeExpr* c, void** data) {
  return rangeChanged(c->getChangedExtractable(), data);
}

long QorAuxColumnExtractor::applySetRangeArrayBounds(const QorSetRangeArrayBounds* c, void**) {
  if (solver->getVoraxNindicators() <= 0) return 1;
  QorExtractableArray ranges = c->getChangedExtractableArray();
  long ok = 1;
  for (long i = 0; i < ranges.getSize(); ++i) {
    const QorRangeI* r = dynamic_cast<const QorRangeI*>(ranges[i]);
    if (!r || r->getId() < 0) continue;
    ExtractionRecord* rec = manager->exprRecord(r->getId());
    if (!rec || rec->extractor != this || !rec->data || !rec->data->result) continue;
    ok = reextractRange(r, static_cast<int*>(rec->data->result)) && ok;
  }
  return ok;
}

// ---- Value columns ----

int* QorAuxColumnExtractor::minMax(const QorNumExprI* term, bool isMin, QorNumExprI* a, QorNumExprI* b,
                                   double cnst) {
  QorEnvI* e = solver->getEnv();
  double lb, ub;  // bounded where the operands are, so a maximised maximum stays bounded
  QorFuncTermBounds(solver, term, lb, ub);
  QorNumVarI* y =
      new (e) QorNumVarI(e, lb, ub, QORFLOAT, manager->makeName(term->getName(), isMin ? ".min" : ".max"));
  int* cell = makeIndex(y);
  manager->addParserFree(y);
  QorNumExprArray args(QorEnv(e), 0);
  args.add(QorNumExprArg(a));
  if (b) args.add(QorNumExprArg(b));
  if (isMin)
    manager->add(new (e) QorMinConI(e, cell, args, cnst, term->getName()));
  else
    manager->add(new (e) QorMaxConI(e, cell, args, cnst, term->getName()));
  return cell;
}

int* QorAuxColumnExtractor::extractNumMin(const QorNumMinI* t) {
  return minMax(t, true, t->getLeft(), t->getRight(), HUGE_VAL);
}
int* QorAuxColumnExtractor::extractIntMin(const QorIntMinI* t) {
  return minMax(t, true, t->getLeft(), t->getRight(), HUGE_VAL);
}
int* QorAuxColumnExtractor::extractNumMax(const QorNumMaxI* t) {
  return minMax(t, false, t->getLeft(), t->getRight(), -HUGE_VAL);
}
int* QorAuxColumnExtractor::extractIntMax(const QorIntMaxI* t) {
  return minMax(t, false, t->getLeft(), t->getRight(), -HUGE_VAL);
}
int* QorAuxColumnExtractor::extractNumMinCst(const QorNumMinCstI* t) {
  return minMax(t, true, t->getExpr(), nullptr, t->getCst());
}
int* QorAuxColumnExtractor::extractIntMinCst(const QorIntMinCstI* t) {
  return minMax(t, true, t->getExpr(), nullptr, static_cast<double>(t->getCst()));
}
int* QorAuxColumnExtractor::extractNumMaxCst(const QorNumMaxCstI* t) {
  return minMax(t, false, t->getExpr(), nullptr, t->getCst());
}
int* QorAuxColumnExtractor::extractIntMaxCst(const QorIntMaxCstI* t) {
  return minMax(t, false, t->getExpr(), nullptr, static_cast<double>(t->getCst()));
}

int* QorAuxColumnExtractor::extractExprCon(const QorNumExprI* t) {
  QorCarray<const QorNumExprI*>& busy = valueColumnsInProgress();
  if (InProgress::has(busy, t)) return nullptr;
  InProgress mark(busy, t);
  if (QorNumLinTermI* lin = dynamic_cast<QorNumLinTermI*>(const_cast<QorNumExprI*>(t))) lin->normalize();
  QorEnvI* e = solver->getEnv();
  QorNumVarI* y = new (e) QorNumVarI(e, -HUGE_VAL, HUGE_VAL, QORFLOAT, manager->makeName(t->getName(), ".expr"));
  int* cell = makeIndex(y);
  manager->addParserFree(y);
  manager->add(new (e) QorExprConI(e, cell, const_cast<QorNumExprI*>(t), t->getName()));
  return cell;
}

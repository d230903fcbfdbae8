#include "language/instance/lp_extractors.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "language/builder/conditional.h"
#include "language/builder/factory.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_expr.h"
#include "language/evaluator/eval_iterator.h"
#include "language/evaluator/func_nodes.h"
#include "language/evaluator/symbol_compare_ops.h"
#include "language/evaluator/homomorphism.h"
#include "language/instance/label_callback.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/arrays/map.h"
#include "language/arrays/sub_map.h"
#include "mip/extraction/aux_columns_func.h"
#include "mip/extraction/aux_objects.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "language/tuples/set_binary_ops.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/expr/dexpr.h"
#include "modelling/expr/element.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/extractable_array.h"


namespace {

constexpr double kInfinity = 1e20;

// Clears the manager's caching of expression columns for one iteration: the
// same template object stands for another expression in each instantiation.
class NoCaching {
 public:
  explicit NoCaching(QorLPExtractorManager* m) : manager(m), saved(m->recordExprIndexes) { m->recordExprIndexes = 0; }
  ~NoCaching() { manager->recordExprIndexes = saved; }

 private:
  QorLPExtractorManager* manager;
  long saved;
};

void clearIfTop(QorAdvModelEvaluatorI* evaluator) {
  if (evaluator && evaluator->isInTopState()) evaluator->clear();
}

LabelCallbackBridge* labelCallbackOf(QorVoraxI* solver) {
  if (!solver->hasProperty(QorKalLabelCallbackI::CALLBACK_PROPERTY_NAME)) return nullptr;
  auto* cb = static_cast<QorLabelCallbackI*>(solver->getAnyProperty(QorKalLabelCallbackI::CALLBACK_PROPERTY_NAME));
  return dynamic_cast<LabelCallbackBridge*>(cb);
}

const char* labelOf(const QorExtractableI* x) {
  return x->hasProperty(QorKalLabelCallbackI::LABEL_PROPERTY_NAME)
             ? x->getStringProperty(QorKalLabelCallbackI::LABEL_PROPERTY_NAME)
             : nullptr;
}

bool conditionHolds(QorAdvModelEvaluatorI* evaluator, QorIntExprI* condition) {
  return evaluator->evaluate(condition) != 0;
}

// ---- Forall instances ----

class QorVoraxExtractForallOp : public QorEvalHomomorphismOperatorI {
 public:
  QorVoraxExtractForallOp(QorVoraxI* s, const QorForAllI* f, LabelCallbackBridge* cb)
      : QorEvalHomomorphismOperatorI(s), solver(s), ranges(QorEnv(s->getEnv()), 0), forall(f), labels(cb) {}
  ~QorVoraxExtractForallOp() override { ranges.end(); }
  void initialize() override {
    if (labels) labels->initializeForAll(const_cast<QorForAllI*>(forall));
  }
  void terminate() override {
    if (labels) labels->terminateForAll(const_cast<QorForAllI*>(forall));
  }
  void apply(void* p, const QorExtractableI* body, const QorExtractableI* owner) override {
    const QorConstraintI* c = static_cast<const QorConstraintI*>(body);
    c = c->getInnerConstraint() ? c->getInnerConstraint() : c;
    if (const QorAndI* a = dynamic_cast<const QorAndI*>(c)) {
      long before = ranges.getSize();
      for (QorExtractableList::Cell* cell = a->getList().getFirst(); cell; cell = cell->next)
        applyAnd(p, cell->elem, owner);
      markLabel(c, before);
      return;
    }
    if (const QorConditionalConstraintI* k = dynamic_cast<const QorConditionalConstraintI*>(c)) {
      bool holds = conditionHolds(QorLpEvaluatorOf(solver), k->getCondition());
      QorConstraintI* selected = holds ? k->getThen() : k->getElse();
      if (!selected) return;
      if (!holds && dynamic_cast<QorConstConstraintI*>(selected)) return;
      copyLabel(c, selected);
      apply(p, selected, owner);
      return;
    }
    instance(c, owner);
  }
  void applyAnd(void* p, const QorExtractableI* e, const QorExtractableI* owner) {
    if (const QorAndI* a = dynamic_cast<const QorAndI*>(e)) {
      for (QorExtractableList::Cell* cell = a->getList().getFirst(); cell; cell = cell->next)
        applyAnd(p, cell->elem, owner);
      return;
    }
    if (const QorConditionalConstraintI* k = dynamic_cast<const QorConditionalConstraintI*>(e)) {
      bool holds = conditionHolds(QorLpEvaluatorOf(solver), k->getCondition());
      QorConstraintI* selected = holds ? k->getThen() : k->getElse();
      long before = ranges.getSize();
      if (selected) apply(p, selected, owner);
      markLabel(k, before);
      return;
    }
    instance(static_cast<const QorConstraintI*>(e), owner);
  }

  QorExtractableArray ranges;

 private:
  void copyLabel(const QorExtractableI* from, QorConstraintI* to) {
    const char* label = labelOf(from);
    if (label && !labelOf(to)) to->setStringProperty(QorKalLabelCallbackI::LABEL_PROPERTY_NAME, label);
  }
  void markLabel(const QorConstraintI* c, long before) {
    const char* label = labelOf(c);
    if (!labels || !label || ranges.getSize() == before) return;
    labels->initializeForAllIteration(const_cast<QorConstraintI*>(c),
                                      static_cast<QorForAllRangeI*>(ranges[before]));
    labels->callmain(label);
  }
  void instance(const QorConstraintI* x, const QorExtractableI* owner) {
    QorLPExtractorManager* manager = solver->getExtractorManager();
    long failed = manager->getFailedList().num;
    solver->extract(x);
    if (manager->getFailedList().num != failed) throw QorAlgorithm::CannotExtractException(solver, x);
    const char* label = labelOf(x);
    QorForAllI* outer = const_cast<QorForAllI*>(static_cast<const QorForAllI*>(owner ? owner : forall));
    QorForAllRange range(QorEnv(solver->getEnv()), outer, ranges.getSize(), nullptr);
    ranges.add(range);
    manager->setMaxId();
    manager->moveConData(x, range.getImpl());
    solver->syncUse(x->getId());
    solver->syncUse(range.getImpl()->getId());
    if (label && labels) {
      labels->initializeForAllIteration(const_cast<QorConstraintI*>(x), range.getImpl());
      labels->callmain(label);
    }
  }

  QorVoraxI* solver;
  const QorForAllI* forall;
  LabelCallbackBridge* labels;
};

class QorVoraxRemoveForallOp : public QorEvalHomomorphismOperatorI {
 public:
  QorVoraxRemoveForallOp(QorVoraxI* s, QorExtractableArray r) : QorEvalHomomorphismOperatorI(s), solver(s), ranges(r) {}
  void apply(void* p, const QorExtractableI* body, const QorExtractableI* owner) override {
    const QorConstraintI* c = static_cast<const QorConstraintI*>(body);
    c = c->getInnerConstraint() ? c->getInnerConstraint() : c;
    if (dynamic_cast<const QorAndI*>(c)) {
      applyAnd(p, c, owner);
      return;
    }
    if (const QorConditionalConstraintI* k = dynamic_cast<const QorConditionalConstraintI*>(c)) {
      bool holds = conditionHolds(QorLpEvaluatorOf(solver), k->getCondition());
      QorConstraintI* selected = holds ? k->getThen() : k->getElse();
      if (!selected || (!holds && dynamic_cast<QorConstConstraintI*>(selected))) return;
      apply(p, selected, owner);
      return;
    }
    removal(c);
  }
  void applyAnd(void* p, const QorExtractableI* e, const QorExtractableI* owner) {
    if (const QorAndI* a = dynamic_cast<const QorAndI*>(e)) {
      for (QorExtractableList::Cell* cell = a->getList().getFirst(); cell; cell = cell->next)
        applyAnd(p, cell->elem, owner);
      return;
    }
    if (const QorConditionalConstraintI* k = dynamic_cast<const QorConditionalConstraintI*>(e)) {
      bool holds = conditionHolds(QorLpEvaluatorOf(solver), k->getCondition());
      QorConstraintI* selected = holds ? k->getThen() : k->getElse();
      if (selected) apply(p, selected, owner);
      return;
    }
    removal(static_cast<const QorConstraintI*>(e));
  }

 private:
  void removal(const QorConstraintI* x) {
    if (position >= ranges.getSize()) return;
    QorExtractableI* range = ranges[position++];
    QorLPExtractorManager* manager = solver->getExtractorManager();
    manager->moveConData(range, x);
    solver->syncUse(x->getId());
    solver->remove(x);
    solver->syncUse(range->getId());
  }

  QorVoraxI* solver;
  QorExtractableArray ranges;
  long position = 0;
};

// ---- Sums over comprehensions ----

class QorVoraxAggregateSumOp : public QorEvalHomomorphismOperatorI {
 public:
  QorVoraxAggregateSumOp(QorVoraxI* s, QorExprParser* parser) : QorEvalHomomorphismOperatorI(s), parser(parser) {}
  void apply(void*, const QorExtractableI* term, const QorExtractableI*) override {
    if (!parser->extract(static_cast<const QorNumExprI*>(term))) ok = false;
  }
  bool ok = true;

 private:
  QorExprParser* parser;
};

// Collects one free variable per term, tied to the term by an equality.
class QorAggregateOp : public QorEvalHomomorphismOperatorI {
 public:
  QorAggregateOp(QorVoraxI* s) : QorEvalHomomorphismOperatorI(s), solver(s), vars(QorEnv(s->getEnv()), 0) {}
  ~QorAggregateOp() override { vars.end(); }
  void apply(void*, const QorExtractableI* term, const QorExtractableI*) override {
    QorEnvI* env = solver->getEnv();
    QorNumVar t(QorEnv(env), -kInfinity, kInfinity, QORFLOAT);
    QorLPExtractorManager* m = solver->getExtractorManager();
    m->add(t.getImpl());
    QorNumExprArg body(const_cast<QorNumExprI*>(static_cast<const QorNumExprI*>(term)));
    QorRange eq = (t - body == 0.0);
    m->add(eq.getImpl());
    vars.add(t);
  }
  QorExtractableArray vars;

 private:
  QorVoraxI* solver;
};

bool isDecisionComprehension(QorAdvModelEvaluatorI* evaluator, QorComprehensionI* comprehension) {
  return comprehension && evaluator->isDecisionExpr(comprehension);
}

template <class Agg>
long parseSum(QorVoraxI* solver, QorExprParser* parser, const Agg* e) {
  if (e->getOperator() != QorAggregateSum) return 0;
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  evaluator->extractExpr(e);
  if (isDecisionComprehension(evaluator, e->getComprehension())) return 0;
  QorEvalHomomorphismI* h = evaluator->getHomomorphism(e);
  if (!h) return 0;
  bool result;
  {
    NoCaching scope(solver->getExtractorManager());
    QorVoraxAggregateSumOp op(solver, parser);
    // An error of one term names the sum when it has no located object of its own.
    try {
      result = h->execute(&op, 0, 0) && op.ok;
    } catch (QorMapException& x) {
      if (!QorKalKorvelFactory::HasLocation(x.getContext()) && QorKalKorvelFactory::HasLocation(e))
        x.setContext(const_cast<Agg*>(e));
      throw;
    } catch (QorInvalidExpression& x) {
      if (!QorKalKorvelFactory::HasLocation(x.extractable) && QorKalKorvelFactory::HasLocation(e))
        x.extractable = const_cast<Agg*>(e);
      throw;
    }
  }
  clearIfTop(evaluator);
  return result ? 1 : 0;
}

// A sub-map expression that gives fewer indexes than its array has dimensions.
template <class E>
bool isPartialSlice(const E* e) {
  return e->getLevel() != e->getMap()->getNbDim();
}

// Integer quotients and remainders, and a constant divided by an expression:
// numbers in a row only, read through the bindings of the current instance.
const std::vector<long>& boundValueTypes() {
  static const std::vector<long> types = {QorIntModuloCstI::GetTypeIndex(), QorIntRecModuloCstI::GetTypeIndex(),
                                          QorIntModuloI::GetTypeIndex(),    QorIntDivCstI::GetTypeIndex(),
                                          QorIntRecDivCstI::GetTypeIndex(), QorIntDivI::GetTypeIndex(),
                                          QorNumRecDivCstI::GetTypeIndex(),
                                          QorIntCollectionCardI::GetTypeIndex(), QorNumCollectionCardI::GetTypeIndex(),
                                          QorSymbolCollectionCardI::GetTypeIndex(),
                                          QorSymbolOrdExprI::GetTypeIndex(),
                                          QorSymbolLTI::GetTypeIndex(), QorSymbolGTI::GetTypeIndex(),
                                          QorSymbolLeI::GetTypeIndex(), QorSymbolGeI::GetTypeIndex(),
                                          QorAnyEqI::GetTypeIndex(), QorAnyNeqI::GetTypeIndex(),
                                          QorSetMembershipIndicatorI::GetTypeIndex()};
  return types;
}

}  // namespace

QorAdvModelEvaluatorI* QorLpEvaluatorOf(const QorVoraxI* solver) {
  return dynamic_cast<QorAdvModelEvaluatorI*>(const_cast<QorVoraxI*>(solver)->getModelEvaluator());
}

namespace {

// The value of an expression that the current bindings fix, through the
// solver's evaluator; false when it is not fixed.
bool boundValue(QorVoraxI* solver, const QorNumExprI* e, double& value) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return false;
  QorNumExprI* x = const_cast<QorNumExprI*>(e);
  if (!evaluator->isBound(x)) return false;
  value = evaluator->evaluate(x);
  return true;
}

}  // namespace

// ---- Installation ----

namespace {

QorLPExtractor* makeDefaultLP(QorEnv env, QorDefaultLPExtractor* base) {
  return new QorAdvancedDefaultLPExtractor(env, base);
}
void deleteDefaultLP(QorLPExtractor* x) { delete x; }
QorLPExtractor* makeParser(QorEnv env, QorExprParser* base) { return new QorAdvancedExprParser(env, base); }
void deleteParser(QorLPExtractor* x) { delete x; }
QorExprExtractor* makeColumn(QorEnv env, QorColumnExtractor* base) {
  return new QorAdvancedColumnExtractor(env, base);
}
void deleteColumn(QorExprExtractor* x) { delete x; }

}  // namespace

void setExtractorsOnVorax(QorVoraxI* solver) {
  QorEnv env(solver->getEnv());
  solver->getColumnExtractor()->addAddon(env, &makeColumn, &deleteColumn);
  solver->getDefaultExtractor()->addAddon(env, &makeDefaultLP, &deleteDefaultLP);
  solver->getCurrentBaseExprParser()->addAddon(env, &makeParser, &deleteParser);
  QorFuncColumnExtractor::install(solver->getExtractorManager());
  QorFuncSetRangeReader(&QorEvalFuncRange);
}

// ---- Default LP add-on ----

QorAdvancedDefaultLPExtractor::QorAdvancedDefaultLPExtractor(QorEnv env, QorDefaultLPExtractor* b)
    : QorLPExtractor(env), base(b) {
  manager = b->manager;
  solver = b->solver;
  using X = QorAdvancedDefaultLPExtractor;
  b->registerLPMethods(QorForAllI::GetTypeIndex(), this, &extractThunk<&X::extractForAll>,
                       &removeThunk<&X::removeForAll>);
  b->registerLPMethods(QorForAllRangeI::GetTypeIndex(), this, &extractThunk<&X::extractForAllRange>,
                       &removeThunk<&X::removeForAllRange>);
  b->registerLPMethods(QorConstConstraintI::GetTypeIndex(), this, &extractThunk<&X::extractConstConstraint>,
                       &removeThunk<&X::removeConstConstraint>);
  b->registerLPMethods(QorConditionalConstraintI::GetTypeIndex(), this,
                       &extractThunk<&X::extractConditionalConstraint>,
                       &removeThunk<&X::removeConditionalConstraint>);
  b->registerLPMethods(QorRangeWithExprBoundsI::GetTypeIndex(), this, &extractThunk<&X::extractRangeWithExprBounds>,
                       &removeThunk<&X::removeRangeWithExprBounds>);
  b->registerChangeMethod(QorSetForAllRangeBounds::GetTypeIndex(), this, &changeThunk<&X::applySetForAllRangeBounds>);
  b->registerChangeMethod(QorSetForAllRangeLB::GetTypeIndex(), this, &changeThunk<&X::applySetForAllRangeLB>);
  b->registerChangeMethod(QorSetForAllRangeUB::GetTypeIndex(), this, &changeThunk<&X::applySetForAllRangeUB>);
  b->registerChangeMethod(QorSetForAllRangeLinearCoef::GetTypeIndex(), this,
                          &changeThunk<&X::applySetForAllRangeLinearCoef>);
  b->registerChangeMethod(QorSetForAllRangeLinearCoefs::GetTypeIndex(), this,
                          &changeThunk<&X::applySetForAllRangeLinearCoefs>);
  b->registerChangeMethod(QorSetForAllRangeArrayBounds::GetTypeIndex(), this,
                          &changeThunk<&X::applySetForAllRangeArrayBounds>);
  b->registerChangeMethod(QorSetForAllRangeArrayLBs::GetTypeIndex(), this,
                          &changeThunk<&X::applySetForAllRangeArrayLBs>);
  b->registerChangeMethod(QorSetForAllRangeArrayUBs::GetTypeIndex(), this,
                          &changeThunk<&X::applySetForAllRangeArrayUBs>);
}

// ---- Changes of forall instances ----

int* QorAdvancedDefaultLPExtractor::rowOf(const QorExtractableI* range) {
  if (!range) return nullptr;
  ExtractionRecord* r = manager->objectRecord(range->getId());
  if (!r || !r->data || !r->data->result) return nullptr;
  return static_cast<int*>(r->data->result);
}

void QorAdvancedDefaultLPExtractor::computeIndexArrayFromForAllRangeArray(const QorExtractableArray& ranges,
                                                                           QorCarray<int*>& rows,
                                                                           QorCarray<long>* positions) {
  for (long i = 0; i < ranges.getSize(); ++i) {
    if (int* cell = rowOf(ranges[i])) {
      rows.add(cell);
      if (positions) positions->add(i);
    }
  }
}

long QorAdvancedDefaultLPExtractor::applySetForAllRangeBounds(const QorSetForAllRangeBounds* c, void**) {
  if (int* row = rowOf(c->getRange())) solver->setRange(row, c->_lb, c->_ub);
  return 1;
}

long QorAdvancedDefaultLPExtractor::applySetForAllRangeLB(const QorSetForAllRangeLB* c, void**) {
  if (int* row = rowOf(c->getRange())) {
    double lb, ub;
    solver->getRowBounds(row, lb, ub);
    solver->setRange(row, c->_lb, ub);
  }
  return 1;
}

long QorAdvancedDefaultLPExtractor::applySetForAllRangeUB(const QorSetForAllRangeUB* c, void**) {
  if (int* row = rowOf(c->getRange())) {
    double lb, ub;
    solver->getRowBounds(row, lb, ub);
    solver->setRange(row, lb, c->_ub);
  }
  return 1;
}

namespace {

// One more use of an expression's column, made when it has none.
int* takeColumnOf(QorLPExtractorManager* manager, const QorNumExprI* e) {
  long k = e->getId();
  if (k >= manager->getExprTableSize()) manager->setMaxId(k);
  ExtractionRecord* r = manager->exprRecord(k);
  if (r && r->data) {
    long before = r->useCount++;
    if (before != -1) return static_cast<int*>(r->data->result);
  }
  if (int* cell = manager->doMakeIndex(e)) return cell;
  throw QorAlgorithm::CannotExtractException(manager->getSolver(), e);
}

// One use of an expression's column given back; the column goes with its last use.
void releaseColumnOf(QorLPExtractorManager* manager, const QorNumExprI* e) {
  if (e->getId() < 0) return;
  ExtractionRecord* r = manager->exprRecord(e->getId());
  if (r && --r->useCount <= 0) manager->doRemoveIndex(e);
}

}  // namespace

long QorAdvancedDefaultLPExtractor::applySetForAllRangeLinearCoef(const QorSetForAllRangeLinearCoef* c, void**) {
  int* row = rowOf(c->getRange());
  const QorNumExprI* e = c->_var;
  if (!row || !e) return 1;
  const double a = c->_coef;
  int* col = manager->getExprCell(e->getId());
  const double cur = col ? solver->getCoef(row, col) : 0;
  if (a == 0) {
    if (!col || cur == 0) return 1;
    solver->setCoef(0, row, col);
    releaseColumnOf(manager, e);
  } else if (cur != 0) {
    solver->setCoef(a, row, col);
  } else {
    solver->setCoef(a, row, takeColumnOf(manager, e));
  }
  return 1;
}

long QorAdvancedDefaultLPExtractor::applySetForAllRangeLinearCoefs(const QorSetForAllRangeLinearCoefs* c, void**) {
  int* row = rowOf(c->getRange());
  QorArrayI* exprs = c->getVars();
  if (!row || !exprs) return 1;
  QorNumArray coefs = c->getCoefs();
  const long n = exprs->getSize();
  QorCarray<int*> cols(n > 0 ? n : 1);
  QorNumArray values(QorEnv(getEnvI()), 0);
  std::vector<const QorNumExprI*> released;
  for (long i = 0; i < n; ++i) {
    const QorNumExprI* e = exprs->at<QorNumExprI*>(i);
    const double a = coefs[i];
    int* col = e ? manager->getExprCell(e->getId()) : nullptr;
    const double cur = col ? solver->getCoef(row, col) : 0;
    if (a != 0) {
      cols.add(cur != 0 ? col : takeColumnOf(manager, e));
      values.add(a);
    } else if (cur != 0) {
      cols.add(col);
      values.add(0.0);
      released.push_back(e);
    }
  }
  if (cols.num > 0) solver->setRowCoefs(row, values, cols);
  values.end();
  for (const QorNumExprI* e : released) releaseColumnOf(manager, e);
  return 1;
}

namespace {

// The values of the positions that have a row.
QorNumArray picked(const QorEnv& env, const QorNumArray& values, const QorCarray<long>& positions) {
  QorNumArray out(env, 0);
  for (long k = 0; k < positions.num; ++k) out.add(values[positions[k]]);
  return out;
}

}  // namespace

template <class Notice, class Set>
static long applyRangeArray(QorAdvancedDefaultLPExtractor* x, QorEnvI* env, const Notice* c, Set set) {
  QorExtractableArray ranges = c->getChangedExtractableArray();
  QorCarray<int*> rows(ranges.getSize() > 0 ? ranges.getSize() : 1);
  QorCarray<long> positions(ranges.getSize() > 0 ? ranges.getSize() : 1);
  x->computeIndexArrayFromForAllRangeArray(ranges, rows, &positions);
  if (rows.num == 0) return 1;
  if (rows.num == ranges.getSize()) {
    set(rows, c->getLbs(), c->getUbs());
    return 1;
  }
  QorNumArray lbs = c->getLbs().getImpl() ? picked(QorEnv(env), c->getLbs(), positions) : QorNumArray();
  QorNumArray ubs = c->getUbs().getImpl() ? picked(QorEnv(env), c->getUbs(), positions) : QorNumArray();
  set(rows, lbs, ubs);
  if (lbs.getImpl()) lbs.end();
  if (ubs.getImpl()) ubs.end();
  return 1;
}

long QorAdvancedDefaultLPExtractor::applySetForAllRangeArrayBounds(const QorSetForAllRangeArrayBounds* c, void**) {
  return applyRangeArray(this, getEnvI(), c, [&](const QorCarray<int*>& rows, const QorNumArray& lbs,
                                                 const QorNumArray& ubs) { solver->setRange(rows, lbs, ubs); });
}

long QorAdvancedDefaultLPExtractor::applySetForAllRangeArrayLBs(const QorSetForAllRangeArrayLBs* c, void**) {
  return applyRangeArray(this, getEnvI(), c, [&](const QorCarray<int*>& rows, const QorNumArray& lbs,
                                                 const QorNumArray&) { solver->setLB(rows, lbs); });
}

long QorAdvancedDefaultLPExtractor::applySetForAllRangeArrayUBs(const QorSetForAllRangeArrayUBs* c, void**) {
  return applyRangeArray(this, getEnvI(), c, [&](const QorCarray<int*>& rows, const QorNumArray&,
                                                 const QorNumArray& ubs) { solver->setUB(rows, ubs); });
}

long QorAdvancedDefaultLPExtractor::extractForAll(const QorForAllI* forall, void**) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  evaluator->extractExpr(forall);
  if (isDecisionComprehension(evaluator, forall->getComprehension())) return 0;
  if (!QorDoesNotContainNestedForallConditional(forall)) return 0;
  QorEvalHomomorphismI* h = evaluator->getHomomorphism(forall);
  if (!h) return 0;
  bool result;
  {
    NoCaching scope(manager);
    QorVoraxExtractForallOp op(solver, forall, labelCallbackOf(solver));
    // An error of one instance names the forall when it has no located object of its own.
    try {
      result = h->execute(&op, 0, 0);
    } catch (QorMapException& e) {
      if (!QorKalKorvelFactory::HasLocation(e.getContext())) e.setContext(forall);
      throw;
    } catch (QorInvalidExpression& e) {
      if (!QorKalKorvelFactory::HasLocation(e.extractable)) e.extractable = const_cast<QorForAllI*>(forall);
      throw;
    }
    if (result && op.ranges.getSize() > 0) manager->add(op.ranges);
  }
  if (!result) return 0;
  clearIfTop(evaluator);
  return 1;
}

long QorAdvancedDefaultLPExtractor::removeForAll(const QorForAllI* forall, void*) {
  long id = forall->getId();
  QorExtractableArray ranges(QorEnv(getEnvI()), 0);
  for (long i = 0; i < manager->getConNadded(id); ++i) ranges.add(QorExtractable(manager->getConAdded(id, i)));
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  bool result = false;
  if (evaluator) {
    evaluator->extractExpr(forall);
    if (QorEvalHomomorphismI* h = evaluator->getHomomorphism(forall)) {
      QorVoraxRemoveForallOp op(solver, ranges);
      result = h->execute(&op, 0, 0);
    }
  }
  ranges.end();
  if (!result) return 0;
  clearIfTop(evaluator);
  return 1;
}

long QorAdvancedDefaultLPExtractor::extractConstConstraint(const QorConstConstraintI* c, void** data) {
  double v = c->isTrue() ? 0.0 : 1.0;
  const char* name = c->getName() ? c->getName() : "unnamed";
  int* cell = solver->makeRow(const_cast<QorConstConstraintI*>(c), v, v, name);
  if (data) *data = cell;
  return 1;
}

long QorAdvancedDefaultLPExtractor::removeConstConstraint(const QorConstConstraintI*, void* data) {
  if (data) solver->removeRow(static_cast<int*>(data));
  return 1;
}

long QorAdvancedDefaultLPExtractor::extractConditionalConstraint(const QorConditionalConstraintI* c, void**) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  QorConstraintI* selected = conditionHolds(evaluator, c->getCondition()) ? c->getThen() : c->getElse();
  if (!selected) return 1;
  manager->setMaxId();
  ExtractionRecord* r = manager->objectRecord(selected->getId());
  if (++r->useCount > 1) return 1;
  return manager->doExtract(selected) ? 1 : 0;
}

long QorAdvancedDefaultLPExtractor::removeConditionalConstraint(const QorConditionalConstraintI* c, void*) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 1;
  QorConstraintI* selected = conditionHolds(evaluator, c->getCondition()) ? c->getThen() : c->getElse();
  if (!selected) return 1;
  ExtractionRecord* r = manager->objectRecord(selected->getId());
  if (!r) return 1;
  if (--r->useCount <= 0) return manager->doRemove(selected) ? 1 : 0;
  return 1;
}

// ---- Expression parser add-on ----

QorAdvancedExprParser::QorAdvancedExprParser(QorEnv env, QorExprParser* b) : QorLPExtractor(env), base(b) {
  manager = b->manager;
  solver = b->solver;
  using X = QorAdvancedExprParser;
  auto reg = [&](long t, QorLPExtractFn e, QorLPRemoveFn r) { b->registerLPMethods(t, this, e, r); };
  reg(QorIntAggregateExprI::GetTypeIndex(), &extractThunk<&X::extractIntAggregate>, &removeNothing);
  reg(QorNumAggregateExprI::GetTypeIndex(), &extractThunk<&X::extractNumAggregate>, &removeNothing);
  reg(QorIntIndexI::GetTypeIndex(), &extractThunk<&X::extractIntIndex>, &removeNothing);
  reg(QorNumIndexI::GetTypeIndex(), &extractThunk<&X::extractNumIndex>, &removeNothing);
  for (long t : {QorIntSubMapExprI::GetTypeIndex(), QorIntSubMapRootI::GetTypeIndex(), QorIntSubMapSubI::GetTypeIndex()})
    reg(t, &extractThunk<&X::extractIntSubMapExpr>, &removeNothing);
  for (long t : {QorNumSubMapExprI::GetTypeIndex(), QorNumSubMapRootI::GetTypeIndex(), QorNumSubMapSubI::GetTypeIndex()})
    reg(t, &extractThunk<&X::extractNumSubMapExpr>, &removeNothing);
  for (long t : {QorIntExprSubMapExprI::GetTypeIndex(), QorIntExprSubMapRootI::GetTypeIndex(),
                 QorIntExprSubMapSubI::GetTypeIndex()})
    reg(t, &extractThunk<&X::extractIntExprSubMapExpr>, &removeThunk<&X::removeIntExprSubMapExpr>);
  for (long t : {QorNumExprSubMapExprI::GetTypeIndex(), QorNumExprSubMapRootI::GetTypeIndex(),
                 QorNumExprSubMapSubI::GetTypeIndex()})
    reg(t, &extractThunk<&X::extractNumExprSubMapExpr>, &removeThunk<&X::removeNumExprSubMapExpr>);
  reg(QorConditionalIntExprI::GetTypeIndex(), &extractThunk<&X::extractConditionalIntExpr>,
      &removeThunk<&X::removeConditionalIntExpr>);
  reg(QorConditionalNumExprI::GetTypeIndex(), &extractThunk<&X::extractConditionalNumExpr>,
      &removeThunk<&X::removeConditionalNumExpr>);
  reg(QorNumPowerI::GetTypeIndex(), &extractThunk<&X::extractNumPower>, &removeThunk<&X::removeNumPower>);
  reg(QorNumDivI::GetTypeIndex(), &extractThunk<&X::extractNumDiv>, &removeThunk<&X::removeNumDiv>);
  reg(QorConstConstraintI::GetTypeIndex(), &extractThunk<&X::extractConstConstraint>, &removeNothing);
  reg(QorIntArrayElementI::GetTypeIndex(), &extractThunk<&X::extractIntArrayElement>, &removeNothing);
  reg(QorNumArrayElementI::GetTypeIndex(), &extractThunk<&X::extractNumArrayElement>, &removeNothing);
  reg(QorIntExprArrayElementI::GetTypeIndex(), &extractThunk<&X::extractIntExprArrayElement>, &removeNothing);
  reg(QorNumExprArrayElementI::GetTypeIndex(), &extractThunk<&X::extractNumExprArrayElement>, &removeNothing);
  reg(QorIntDExprI::GetTypeIndex(), &extractThunk<&X::extractIntDExpr>, &removeThunk<&X::removeIntDExpr>);
  reg(QorNumDExprI::GetTypeIndex(), &extractThunk<&X::extractNumDExpr>, &removeThunk<&X::removeNumDExpr>);
  for (long t : boundValueTypes()) reg(t, &extractThunk<&X::extractBoundValue>, &removeNothing);
}

namespace {
// A minimum, maximum or product the instance fixes (max(j in 1..i) w[j]) is a
// number in the row; its range may hang on the forall's indexes.
template <class Agg>
long boundAggregate(QorVoraxI* solver, const Agg* e) {
  if (e->getOperator() == QorAggregateSum) return 0;
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  evaluator->extractExpr(e);
  double v;
  if (!boundValue(solver, e, v)) return 0;
  solver->getCurrentBaseExprParser()->constant += v;
  return 1;
}
}  // namespace

long QorAdvancedExprParser::extractIntAggregate(const QorIntAggregateExprI* e, void**) {
  if (long r = parseSum(solver, base, e)) return r;
  return boundAggregate(solver, e);
}
long QorAdvancedExprParser::extractNumAggregate(const QorNumAggregateExprI* e, void**) {
  if (long r = parseSum(solver, base, e)) return r;
  return boundAggregate(solver, e);
}

long QorAdvancedExprParser::extractIntIndex(const QorIntIndexI* e, void**) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  solver->getCurrentBaseExprParser()->constant += static_cast<double>(evaluator->getIndexValue(e));
  return 1;
}
long QorAdvancedExprParser::extractNumIndex(const QorNumIndexI* e, void**) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  solver->getCurrentBaseExprParser()->constant += evaluator->getIndexValue(e);
  return 1;
}

long QorAdvancedExprParser::extractIntSubMapExpr(const QorIntSubMapExprI* e, void**) {
  if (!e->getMap()) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  if (isPartialSlice(e)) return 0;
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  QorEvalIntExprI* node = dynamic_cast<QorEvalIntExprI*>(evaluator->extractExpr(e));
  if (!node || !node->hasSubstitutionAsInt()) return 0;
  solver->getCurrentBaseExprParser()->constant += static_cast<double>(node->getSubstitutionAsInt());
  return 1;
}

long QorAdvancedExprParser::extractNumSubMapExpr(const QorNumSubMapExprI* e, void**) {
  if (!e->getMap()) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  if (isPartialSlice(e)) return 0;
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  QorEvalNumExprI* node = dynamic_cast<QorEvalNumExprI*>(evaluator->extractExpr(e));
  if (!node || !node->hasSubstitutionAsNum()) return 0;
  solver->getCurrentBaseExprParser()->constant += node->getSubstitutionAsNum();
  return 1;
}


namespace {

// A sub-map whose indexes are all constant is extracted by the evaluator as
// the item itself: the node then stands for another expression, parsed instead.
QorNumExprI* foldedItem(QorEvalExprI* node, const QorNumExprI* e) {
  if (!node) return nullptr;
  QorExtractableI* x = node->getExtractable();
  if (!x || x == e || !x->isNumExpr()) return nullptr;
  return static_cast<QorNumExprI*>(x);
}

// The expression an expression sub-map stands for in the current bindings, or null.
template <class E>
QorNumExprI* substitutedExpr(QorVoraxI* solver, const E* e) {
  if (!e->getMap()) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  if (isPartialSlice(e)) return nullptr;
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return nullptr;
  QorEvalExprI* node = evaluator->extractExpr(e);
  if (!evaluator->hasSubstitutionExpr(e)) return foldedItem(node, e);
  return evaluator->getSubstitutionAsNumExpr(e);
}

// The number an expression sub-map stands for when the evaluator folded its
// item to a constant (an array of decision expressions over numbers).
template <class E>
bool foldedConstant(QorVoraxI* solver, const E* e, double& value) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator || !e->getMap() || isPartialSlice(e)) return false;
  QorEvalExprI* node = evaluator->getExpr(e);
  if (!node || !node->isNumeric() || node->getExtractable() == e) return false;
  auto* number = static_cast<QorEvalNumExprI*>(node);
  if (!number->isBound()) return false;
  value = number->getLB();
  return true;
}

template <class E>
long removeSubstitutedExpr(QorVoraxI* solver, QorLPExtractorManager* manager, QorExprParser* base, const E* e) {
  if (manager->recordExprIndexes) return 1;
  if (!e->getMap()) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  if (isPartialSlice(e)) return 0;
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 1;
  evaluator->extractExpr(e);
  if (evaluator->hasSubstitutionExpr(e))
    if (QorNumExprI* q = evaluator->getSubstitutionAsNumExpr(e)) base->remove(q);
  return 1;
}

// The branch of a conditional expression that its condition selects now, or null.
template <class E>
auto selectedBranch(QorVoraxI* solver, const E* e) -> decltype(e->getThen()) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return nullptr;
  bool holds = evaluator->evaluate(static_cast<QorIntExprI*>(e->getCondition())) != 0;
  return holds ? e->getThen() : e->getElse();
}

}  // namespace

long QorAdvancedExprParser::extractIntExprSubMapExpr(const QorIntExprSubMapExprI* e, void**) {
  QorNumExprI* q = substitutedExpr(solver, e);
  double v;
  if (!q && foldedConstant(solver, e, v)) {
    solver->getCurrentBaseExprParser()->constant += v;
    return 1;
  }
  if (!q) return 0;
  base->extract(q);
  return 1;
}

long QorAdvancedExprParser::extractNumExprSubMapExpr(const QorNumExprSubMapExprI* e, void**) {
  QorNumExprI* q = substitutedExpr(solver, e);
  double v;
  if (!q && foldedConstant(solver, e, v)) {
    solver->getCurrentBaseExprParser()->constant += v;
    return 1;
  }
  return q && base->extract(q) ? 1 : 0;
}

long QorAdvancedExprParser::removeIntExprSubMapExpr(const QorIntExprSubMapExprI* e, void*) {
  return removeSubstitutedExpr(solver, manager, base, e);
}

long QorAdvancedExprParser::removeNumExprSubMapExpr(const QorNumExprSubMapExprI* e, void*) {
  return removeSubstitutedExpr(solver, manager, base, e);
}

long QorAdvancedExprParser::extractConditionalIntExpr(const QorConditionalIntExprI* e, void**) {
  auto* branch = selectedBranch(solver, e);
  return branch && base->extract(branch) ? 1 : 0;
}
long QorAdvancedExprParser::extractConditionalNumExpr(const QorConditionalNumExprI* e, void**) {
  auto* branch = selectedBranch(solver, e);
  return branch && base->extract(branch) ? 1 : 0;
}
long QorAdvancedExprParser::removeConditionalIntExpr(const QorConditionalIntExprI* e, void*) {
  auto* branch = selectedBranch(solver, e);
  return !branch || base->remove(branch) ? 1 : 0;
}
long QorAdvancedExprParser::removeConditionalNumExpr(const QorConditionalNumExprI* e, void*) {
  auto* branch = selectedBranch(solver, e);
  return !branch || base->remove(branch) ? 1 : 0;
}

long QorAdvancedExprParser::extractNumPower(const QorNumPowerI* e, void**) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  evaluator->extractExpr(e->getRight());
  if (!evaluator->isBound(e->getRight())) return 0;
  double exponent = evaluator->evaluate(e->getRight());
  if (exponent == 0) {
    solver->getCurrentBaseExprParser()->constant += 1.0;
    return 1;
  }
  if (exponent == 1) return base->scale(e->getLeft(), 1.0) ? 1 : 0;
  if (exponent == 2) return base->square(e->getLeft()) ? 1 : 0;
  // another exponent of a base the instance fixes (pow(w[i], i)) is a number
  double v;
  if (!boundValue(solver, e, v)) return 0;
  solver->getCurrentBaseExprParser()->constant += v;
  return 1;
}
long QorAdvancedExprParser::removeNumPower(const QorNumPowerI* e, void*) { return base->remove(e->getLeft()) ? 1 : 0; }

long QorAdvancedExprParser::extractNumDiv(const QorNumDivI* e, void**) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return 0;
  evaluator->extractExpr(e->getRight());
  if (!evaluator->isBound(e->getRight())) return 0;
  double d = evaluator->evaluate(e->getRight());
  // A zero divisor would put an infinite coefficient in the row: reported
  // where the quotient is written.
  if (d == 0)
    throw QorInvalidExpression(QorInvalidDivByZero, const_cast<QorNumDivI*>(e),
                               QorKalObject(QorExtractable(e->getRight())), QorKalObject(0L));
  return base->scale(e->getLeft(), 1.0 / d) ? 1 : 0;
}
long QorAdvancedExprParser::removeNumDiv(const QorNumDivI* e, void*) { return base->remove(e->getLeft()) ? 1 : 0; }

long QorAdvancedExprParser::extractConstConstraint(const QorConstConstraintI* e, void**) {
  solver->getCurrentBaseExprParser()->constant += e->isTrue() ? 1.0 : 0.0;
  return 1;
}

// ---- Column add-on ----

QorAdvancedColumnExtractor::QorAdvancedColumnExtractor(QorEnv env, QorColumnExtractor* b)
    : QorExprExtractor(env), base(b) {
  manager = b->manager;
  solver = b->solver;
  using X = QorAdvancedColumnExtractor;
  auto reg = [&](long t, QorExprExtractFn e) { b->registerExtractExpr(t, this, e); };
  reg(QorIntAggregateExprI::GetTypeIndex(), &extractThunk<&X::extractIntAggregate>);
  reg(QorNumAggregateExprI::GetTypeIndex(), &extractThunk<&X::extractNumAggregate>);
  reg(QorIntIndexI::GetTypeIndex(), &extractThunk<&X::extractIntIndex>);
  reg(QorNumIndexI::GetTypeIndex(), &extractThunk<&X::extractNumIndex>);
  for (long t : {QorIntSubMapExprI::GetTypeIndex(), QorIntSubMapRootI::GetTypeIndex(), QorIntSubMapSubI::GetTypeIndex()})
    reg(t, &extractThunk<&X::extractIntSubMapExpr>);
  for (long t : {QorNumSubMapExprI::GetTypeIndex(), QorNumSubMapRootI::GetTypeIndex(), QorNumSubMapSubI::GetTypeIndex()})
    reg(t, &extractThunk<&X::extractNumSubMapExpr>);
  for (long t : {QorIntExprSubMapExprI::GetTypeIndex(), QorIntExprSubMapRootI::GetTypeIndex(),
                 QorIntExprSubMapSubI::GetTypeIndex()})
    reg(t, &extractThunk<&X::extractIntExprSubMapExpr>);
  for (long t : {QorNumExprSubMapExprI::GetTypeIndex(), QorNumExprSubMapRootI::GetTypeIndex(),
                 QorNumExprSubMapSubI::GetTypeIndex()})
    reg(t, &extractThunk<&X::extractNumExprSubMapExpr>);
  reg(QorConditionalIntExprI::GetTypeIndex(), &extractThunk<&X::extractConditionalIntExpr>);
  reg(QorConditionalNumExprI::GetTypeIndex(), &extractThunk<&X::extractConditionalNumExpr>);
  reg(QorNumPowerI::GetTypeIndex(), &extractThunk<&X::extractNumPower>);
  reg(QorNumDivI::GetTypeIndex(), &extractThunk<&X::extractNumDiv>);
  reg(QorIntArrayElementI::GetTypeIndex(), &extractThunk<&X::extractIntArrayElement>);
  reg(QorNumArrayElementI::GetTypeIndex(), &extractThunk<&X::extractNumArrayElement>);
  reg(QorIntExprArrayElementI::GetTypeIndex(), &extractThunk<&X::extractIntExprArrayElement>);
  reg(QorNumExprArrayElementI::GetTypeIndex(), &extractThunk<&X::extractNumExprArrayElement>);
  reg(QorIntDExprI::GetTypeIndex(), &extractThunk<&X::extractIntDExpr>);
  reg(QorNumDExprI::GetTypeIndex(), &extractThunk<&X::extractNumDExpr>);
  reg(QorRangeWithExprBoundsI::GetTypeIndex(), &extractThunk<&X::extractRangeWithExprBounds>);
  for (long t : boundValueTypes()) reg(t, &extractThunk<&X::extractBoundValue>);
}

int* QorAdvancedColumnExtractor::fixedColumn(double value) {
  QorNumVar v(QorEnv(getEnvI()), value, value, QORFLOAT);
  int* cell = makeIndex(v.getImpl());
  manager->add(v.getImpl());
  return cell;
}

// A free variable v, tied to the expression by v == e; the column of v.
int* QorAdvancedColumnExtractor::columnOfEquality(const QorNumExprI* e) {
  QorNumVar v(QorEnv(getEnvI()), -kInfinity, kInfinity, QORFLOAT);
  int* cell = makeIndex(v.getImpl());
  manager->add(v.getImpl());
  QorNumExprArg body(const_cast<QorNumExprI*>(e));
  QorRange eq = (v - body == 0.0);
  manager->add(eq.getImpl());
  return cell;
}

int* QorAdvancedColumnExtractor::sumColumn(const QorExtractableI* aggregate, QorComprehensionI* comprehension, int op) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return nullptr;
  evaluator->extractExpr(aggregate);
  if (isDecisionComprehension(evaluator, comprehension)) return nullptr;
  // A product has no linear form: declined before any term column is made.
  if (op != QorAggregateSum && op != QorAggregateMin && op != QorAggregateMax) return nullptr;
  QorEvalHomomorphismI* h = evaluator->getHomomorphism(aggregate);
  if (!h) return nullptr;
  QorAggregateOp collect(solver);
  bool ok;
  {
    NoCaching scope(manager);
    ok = h->execute(&collect, 0, 0);
  }
  if (!ok) return nullptr;
  QorEnvI* env = getEnvI();
  QorExpr value(QorEnv(env), 0.0);
  if (op == QorAggregateSum) {
    for (long i = 0; i < collect.vars.getSize(); ++i) value += QorNumVar(static_cast<QorNumVarI*>(collect.vars[i]));
  } else {
    // m = min (max) of the term columns, and of +inf (-inf) for an empty aggregate.
    // Bounded by the aggregate's range, so that a maximised maximum stays bounded.
    double lo = -kInfinity, hi = kInfinity;
    QorFuncEvalRangeOf(evaluator, aggregate, lo, hi);
    QorNumVar m(QorEnv(env), lo, hi, QORFLOAT);
    int* cell = makeIndex(m.getImpl());
    manager->add(m.getImpl());
    QorNumExprArray terms(QorEnv(env), 0);
    for (long i = 0; i < collect.vars.getSize(); ++i) terms.add(QorNumExprArg(static_cast<QorNumVarI*>(collect.vars[i])));
    if (op == QorAggregateMin)
      manager->add(new (env) QorMinConI(env, cell, terms, HUGE_VAL));
    else
      manager->add(new (env) QorMaxConI(env, cell, terms, -HUGE_VAL));
    value += m;
  }
  int* cell = columnOfEquality(value.getImpl());
  // The value names columns that the manager ends with its variables: a
  // keeper ends it first, after the equality that uses it.
  manager->addParserFree(new (env) QorNoExtractI(env, QorExtractable(value.getImpl())));
  return cell;
}

int* QorAdvancedColumnExtractor::extractIntAggregate(const QorIntAggregateExprI* e) {
  return sumColumn(e, e->getComprehension(), e->getOperator());
}
int* QorAdvancedColumnExtractor::extractNumAggregate(const QorNumAggregateExprI* e) {
  return sumColumn(e, e->getComprehension(), e->getOperator());
}

int* QorAdvancedColumnExtractor::extractIntIndex(const QorIntIndexI* e) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  return evaluator ? fixedColumn(static_cast<double>(evaluator->getIndexValue(e))) : nullptr;
}
int* QorAdvancedColumnExtractor::extractNumIndex(const QorNumIndexI* e) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  return evaluator ? fixedColumn(evaluator->getIndexValue(e)) : nullptr;
}

int* QorAdvancedColumnExtractor::extractIntSubMapExpr(const QorIntSubMapExprI* e) {
  if (!e->getMap()) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  if (isPartialSlice(e)) return nullptr;
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return nullptr;
  QorEvalIntExprI* node = dynamic_cast<QorEvalIntExprI*>(evaluator->extractExpr(e));
  if (!node || !node->hasSubstitutionAsInt()) return nullptr;
  return fixedColumn(static_cast<double>(node->getSubstitutionAsInt()));
}
int* QorAdvancedColumnExtractor::extractNumSubMapExpr(const QorNumSubMapExprI* e) {
  if (!e->getMap()) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  if (isPartialSlice(e)) return nullptr;
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return nullptr;
  QorEvalNumExprI* node = dynamic_cast<QorEvalNumExprI*>(evaluator->extractExpr(e));
  if (!node || !node->hasSubstitutionAsNum()) return nullptr;
  return fixedColumn(node->getSubstitutionAsNum());
}

int* QorAdvancedColumnExtractor::extractIntExprSubMapExpr(const QorIntExprSubMapExprI* e) {
  QorNumExprI* q = substitutedExpr(solver, e);
  double v;
  if (!q) return foldedConstant(solver, e, v) ? fixedColumn(v) : nullptr;
  return dynamic_cast<QorNumVarI*>(q) ? makeIndex(q) : columnOfEquality(q);
}
int* QorAdvancedColumnExtractor::extractNumExprSubMapExpr(const QorNumExprSubMapExprI* e) {
  QorNumExprI* q = substitutedExpr(solver, e);
  double v;
  if (!q) return foldedConstant(solver, e, v) ? fixedColumn(v) : nullptr;
  return dynamic_cast<QorNumVarI*>(q) ? makeIndex(q) : columnOfEquality(q);
}

int* QorAdvancedColumnExtractor::extractConditionalIntExpr(const QorConditionalIntExprI* e) {
  auto* branch = selectedBranch(solver, e);
  return branch ? makeIndex(branch) : nullptr;
}
int* QorAdvancedColumnExtractor::extractConditionalNumExpr(const QorConditionalNumExprI* e) {
  auto* branch = selectedBranch(solver, e);
  return branch ? makeIndex(branch) : nullptr;
}

int* QorAdvancedColumnExtractor::extractNumPower(const QorNumPowerI* e) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return nullptr;
  evaluator->extractExpr(e->getRight());
  if (!evaluator->isBound(e->getRight())) return nullptr;
  double exponent = evaluator->evaluate(e->getRight());
  if (exponent == 0) return fixedColumn(1.0);
  QorNumExprArg b(e->getLeft());
  if (exponent == 1) return columnOfEquality(b.getImpl());
  if (exponent == 2) {
    QorNumExprArg sq = b * b;
    return columnOfEquality(sq.getImpl());
  }
  double v;
  return boundValue(solver, e, v) ? fixedColumn(v) : nullptr;
}

int* QorAdvancedColumnExtractor::extractNumDiv(const QorNumDivI* e) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(solver);
  if (!evaluator) return nullptr;
  evaluator->extractExpr(e->getRight());
  if (!evaluator->isBound(e->getRight())) return nullptr;
  double d = evaluator->evaluate(e->getRight());
  if (d == 0) return nullptr;
  QorNumExprArg scaled = QorNumExprArg(e->getLeft()) * (1.0 / d);
  return columnOfEquality(scaled.getImpl());
}

// ---- Elements of arrays, decision expressions, bound values ----

long QorLpElementPosition(QorAdvModelEvaluatorI* evaluator, const QorIntExprI* index, long n) {
  if (!evaluator || index->isGround()) return -1;
  double v = evaluator->evaluate(static_cast<QorNumExprI*>(const_cast<QorIntExprI*>(index)));
  // Truncated toward zero; NaN and values beyond the array are refused.
  if (!(v > -1.0 && v < static_cast<double>(n))) {
    std::ostringstream text;
    text << "Index out of bound for array element: " << v;
    throw QorWrongUsage(text.str().c_str(), 1);
  }
  return static_cast<long>(v);
}

long QorAdvancedExprParser::extractIntArrayElement(const QorIntArrayElementI* e, void**) {
  QorIntArray a = e->getArray();
  long p = QorLpElementPosition(QorLpEvaluatorOf(solver), e->getIndex(), a.getSize());
  if (p < 0) return 0;
  solver->getCurrentBaseExprParser()->constant += static_cast<double>(a[p]);
  return 1;
}

long QorAdvancedExprParser::extractNumArrayElement(const QorNumArrayElementI* e, void**) {
  QorNumArray a = e->getArray();
  long p = QorLpElementPosition(QorLpEvaluatorOf(solver), e->getIndex(), a.getSize());
  if (p < 0) return 0;
  solver->getCurrentBaseExprParser()->constant += a[p];
  return 1;
}

long QorAdvancedExprParser::extractIntExprArrayElement(const QorIntExprArrayElementI* e, void**) {
  QorIntExprArray a = e->getArray();
  long p = QorLpElementPosition(QorLpEvaluatorOf(solver), e->getIndex(), a.getSize());
  if (p < 0) return 0;
  base->extract(a.get(p));
  return 1;
}

long QorAdvancedExprParser::extractNumExprArrayElement(const QorNumExprArrayElementI* e, void**) {
  QorNumExprArray a = e->getArray();
  long p = QorLpElementPosition(QorLpEvaluatorOf(solver), e->getIndex(), a.getSize());
  if (p < 0) return 0;
  base->extract(a.get(p));
  return 1;
}

long QorAdvancedExprParser::extractIntDExpr(const QorIntDExprI* e, void**) {
  return e->getExpr() && base->extract(e->getExpr()) ? 1 : 0;
}
long QorAdvancedExprParser::extractNumDExpr(const QorNumDExprI* e, void**) {
  return e->getExpr() && base->extract(e->getExpr()) ? 1 : 0;
}
long QorAdvancedExprParser::removeIntDExpr(const QorIntDExprI* e, void*) {
  return !e->getExpr() || base->remove(e->getExpr()) ? 1 : 0;
}
long QorAdvancedExprParser::removeNumDExpr(const QorNumDExprI* e, void*) {
  return !e->getExpr() || base->remove(e->getExpr()) ? 1 : 0;
}

long QorAdvancedExprParser::extractBoundValue(const QorNumExprI* e, void**) {
  double v;
  if (!boundValue(solver, e, v)) return 0;
  solver->getCurrentBaseExprParser()->constant += v;
  return 1;
}

int* QorAdvancedColumnExtractor::extractIntArrayElement(const QorIntArrayElementI* e) {
  QorIntArray a = e->getArray();
  long p = QorLpElementPosition(QorLpEvaluatorOf(solver), e->getIndex(), a.getSize());
  return p < 0 ? nullptr : fixedColumn(static_cast<double>(a[p]));
}

int* QorAdvancedColumnExtractor::extractNumArrayElement(const QorNumArrayElementI* e) {
  QorNumArray a = e->getArray();
  long p = QorLpElementPosition(QorLpEvaluatorOf(solver), e->getIndex(), a.getSize());
  return p < 0 ? nullptr : fixedColumn(a[p]);
}

int* QorAdvancedColumnExtractor::extractIntExprArrayElement(const QorIntExprArrayElementI* e) {
  QorIntExprArray a = e->getArray();
  long p = QorLpElementPosition(QorLpEvaluatorOf(solver), e->getIndex(), a.getSize());
  return p < 0 ? nullptr : makeIndex(a.get(p));
}

int* QorAdvancedColumnExtractor::extractNumExprArrayElement(const QorNumExprArrayElementI* e) {
  QorNumExprArray a = e->getArray();
  long p = QorLpElementPosition(QorLpEvaluatorOf(solver), e->getIndex(), a.getSize());
  return p < 0 ? nullptr : makeIndex(a.get(p));
}

int* QorAdvancedColumnExtractor::extractIntDExpr(const QorIntDExprI* e) {
  return e->getExpr() ? makeIndex(e->getExpr()) : nullptr;
}
int* QorAdvancedColumnExtractor::extractNumDExpr(const QorNumDExprI* e) {
  return e->getExpr() ? makeIndex(e->getExpr()) : nullptr;
}

int* QorAdvancedColumnExtractor::extractBoundValue(const QorNumExprI* e) {
  double v;
  return boundValue(solver, e, v) ? fixedColumn(v) : nullptr;
}

int* QorAdvancedColumnExtractor::extractRangeWithExprBounds(const QorRangeWithExprBoundsI* e) {
  QorRangeWithExprBoundsI* r = const_cast<QorRangeWithExprBoundsI*>(e);
  if (!r->updateBounds(QorLpEvaluatorOf(solver))) return nullptr;
  // The column that stands for a range is made by the extractor of plain ranges.
  const long rangeType = QorRangeI::GetTypeIndex();
  for (QorExprExtractor* x = manager->getExprExtractors(); x; x = static_cast<QorExprExtractor*>(x->next)) {
    const QorExprExtractor::Function& f = x->getFunction(rangeType);
    if (f.object == this) continue;
    if (int* cell = f.extract(f.object, r)) return cell;
  }
  return nullptr;
}

long QorAdvancedDefaultLPExtractor::extractRangeWithExprBounds(const QorRangeWithExprBoundsI* r, void** data) {
  QorRangeWithExprBoundsI* range = const_cast<QorRangeWithExprBoundsI*>(r);
  if (!range->updateBounds(QorLpEvaluatorOf(solver))) return 0;
  return base->extractRange(range, data);
}

long QorAdvancedDefaultLPExtractor::removeRangeWithExprBounds(const QorRangeWithExprBoundsI* r, void* data) {
  return base->removeRange(r, data);
}

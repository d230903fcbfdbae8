// The expander's handlers, one per modelling class: what an object becomes
// when it is copied at the current index values.
#include <cmath>

#include "language/arrays/dexpr_map_light.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/comprehension_aggregates.h"
#include "language/evaluator/homomorphism.h"
#include "language/evaluator/piecewise_nodes.h"
#include "language/evaluator/symbol_array.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/expander/expander.h"
#include "language/expander/expander_operators.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "modelling/expr/dexpr.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_map.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/element.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/model.h"
#include "modelling/objects/symbol_expr.h"

namespace {

template <class C, QorExpanderHandler F>
void install(QorAdvExpanderI* expander) {
  expander->registerExtractor(C::GetTypeIndex(), new QorExpanderFunctionExtractor(F));
}

QorExtractableI* self(const QorExtractableI* object) { return const_cast<QorExtractableI*>(object); }
QorEnvI* envOf(const QorExtractableI* object) { return object->getEnv(); }

QorEvalIndexExprI* indexNode(QorEvalExprI* node) {
  return node && node->isType(QorEvalIndexExprI::GetTypeInfo()) ? static_cast<QorEvalIndexExprI*>(node) : nullptr;
}

// A constant of the node's value, or null when the node is not bound.
QorExtractableI* intConstant(QorAdvExpanderI* x, QorEvalExprI* node, QorEnvI* env) {
  if (!node || !node->isType(QorEvalIntExprI::GetTypeInfo())) return nullptr;
  auto* n = static_cast<QorEvalIntExprI*>(node);
  if (!x->isBound(n)) return nullptr;
  return new (env) QorIntLinTermI(env, n->getSubstitutionAsInt());
}

QorExtractableI* numConstant(QorAdvExpanderI* x, QorEvalExprI* node, QorEnvI* env) {
  if (!node || !node->isType(QorEvalNumExprI::GetTypeInfo())) return nullptr;
  auto* n = static_cast<QorEvalNumExprI*>(node);
  if (!x->isBound(n)) return nullptr;
  return new (env) QorNumLinTermI(env, n->getLB());
}

QorExtractableI* symbolConstant(QorAdvExpanderI* x, QorEvalExprI* node, QorEnvI* env) {
  if (!node || !node->isType(QorEvalAnyExprI::GetTypeInfo())) return nullptr;
  auto* n = static_cast<QorEvalAnyExprI*>(node);
  if (!x->isBound(n)) return nullptr;
  return new (env) QorSymbolConstI(env, static_cast<QorSymbolI*>(n->getValue()));
}

QorExtractableI* tupleConstant(QorAdvExpanderI* x, QorEvalExprI* node, QorEnvI* env) {
  if (!node || !node->isType(QorEvalTupleExprI::GetTypeInfo())) return nullptr;
  auto* n = static_cast<QorEvalTupleExprI*>(node);
  if (!x->isBound(n)) return nullptr;
  QorTupleI* tuple = n->getTupleValue();
  return tuple ? new (env) QorTupleConstI(env, tuple) : nullptr;
}

// --- shared and plain copies ---

QorExtractableI* shared(QorAdvExpanderI*, QorAdvModelEvaluatorI*, const QorExtractableI* o) { return self(o); }
QorExtractableI* plainCopy(QorAdvExpanderI*, QorAdvModelEvaluatorI*, const QorExtractableI*) { return nullptr; }

QorExtractableI* tupleIndex(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  QorExtractableI* c = tupleConstant(x, x->nodeOf(o), envOf(o));
  return c ? c : self(o);
}

QorExtractableI* tuplePattern(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  x->nodeOf(o);
  return nullptr;
}

// --- indexes: a constant once bound, else themselves ---

QorExtractableI* intIndex(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  QorExtractableI* c = intConstant(x, x->nodeOf(o), envOf(o));
  return c ? c : self(o);
}

QorExtractableI* numIndex(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  QorExtractableI* c = numConstant(x, x->nodeOf(o), envOf(o));
  return c ? c : self(o);
}

QorExtractableI* symbolIndex(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  QorExtractableI* c = symbolConstant(x, x->nodeOf(o), envOf(o));
  return c ? c : self(o);
}

// --- values read through their node: a constant once bound, else a copy ---

QorExtractableI* boundInt(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  return intConstant(x, x->nodeOf(o), envOf(o));
}
QorExtractableI* boundNum(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  return numConstant(x, x->nodeOf(o), envOf(o));
}
QorExtractableI* boundSymbol(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  return symbolConstant(x, x->nodeOf(o), envOf(o));
}
QorExtractableI* boundTuple(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  return tupleConstant(x, x->nodeOf(o), envOf(o));
}

// x[i] over an array of expressions: the stored expression itself.
template <class E>
QorExtractableI* exprArrayElement(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  const E* element = static_cast<const E*>(o);
  x->nodeOf(o);
  QorEvalIndexExprI* index = indexNode(x->nodeOf(element->getIndex()));
  if (!index || !x->isBound(index) || !index->isType(QorEvalIntExprI::GetTypeInfo())) return nullptr;
  long v = static_cast<QorEvalIntExprI*>(index)->getSubstitutionAsInt();
  auto array = element->getArray();
  if (v < 0 || v >= array.getSize()) throw QorWrongUsage("expanded array element out of bound");
  return array[v];
}

// --- array indexes given by expressions ---

QorExtractableI* mapNumExprIndex(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  auto* index = static_cast<const QorMapExtractIndexI*>(o);
  QorEvalIndexExprI* node = indexNode(x->nodeOf(index->getExtractableIndex()));
  if (!node || !x->isBound(node)) return nullptr;
  QorEnvI* env = envOf(o);
  if (node->isType(QorEvalIntExprI::GetTypeInfo()))
    return new (env) QorMapIntIndexI(env, static_cast<QorEvalIntExprI*>(node)->getSubstitutionAsInt());
  if (node->isType(QorEvalNumExprI::GetTypeInfo()))
    return new (env) QorMapNumIndexI(env, static_cast<QorEvalNumExprI*>(node)->getLB());
  return nullptr;
}

QorExtractableI* mapAnyExprIndex(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  auto* index = static_cast<const QorMapExtractIndexI*>(o);
  QorEvalIndexExprI* node = indexNode(x->nodeOf(index->getExtractableIndex()));
  if (!node || !x->isBound(node) || !node->isType(QorEvalAnyExprI::GetTypeInfo())) return nullptr;
  QorEnvI* env = envOf(o);
  if (node->isType(QorEvalTupleExprI::GetTypeInfo())) {
    auto* t = static_cast<QorEvalTupleExprI*>(node);
    if (t->isPattern()) return nullptr;
    QorTupleI* tuple = t->getTupleValue();
    return tuple ? new (env) QorMapTupleIndexI(env, tuple) : nullptr;
  }
  void* value = static_cast<QorEvalAnyExprI*>(node)->getValue();
  if (node->isSymbolic()) return new (env) QorMapSymbolIndexI(env, value);
  return new (env) QorMapAnyIndexI(env, value);
}

// --- ranges with bounds known per instantiation ---

QorEvalIndexExprI* safeBound(QorAdvExpanderI* x, const QorExtractableI* bound) {
  if (!x->evalSafeExtract(bound)) return nullptr;
  QorEvalIndexExprI* node = indexNode(x->getEvaluator()->getExpr(bound));
  return node && x->isBound(node) ? node : nullptr;
}

QorIntRangeExprI* groundIntRange(QorAdvExpanderI* x, const QorIntRangeExprI* r) {
  QorEvalIndexExprI* lo = safeBound(x, r->getLowerBound());
  QorEvalIndexExprI* hi = lo ? safeBound(x, r->getUpperBound()) : nullptr;
  if (!hi || !lo->isType(QorEvalIntExprI::GetTypeInfo()) || !hi->isType(QorEvalIntExprI::GetTypeInfo())) return nullptr;
  QorEnvI* env = r->getEnv();
  return new (env) QorIntRangeExprI(env, new (env) QorIntLinTermI(env, static_cast<QorEvalIntExprI*>(lo)->getSubstitutionAsInt()),
                                    new (env) QorIntLinTermI(env, static_cast<QorEvalIntExprI*>(hi)->getSubstitutionAsInt()));
}

QorExtractableI* intRange(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  return groundIntRange(x, static_cast<const QorIntRangeExprI*>(o));
}

QorExtractableI* intRangeAsSet(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  QorIntRangeExprI* r = groundIntRange(x, static_cast<const QorIntRangeExprI*>(o));
  return r ? new (o->getEnv()) QorIntRangeAsIntSetExprI(o->getEnv(), r) : nullptr;
}

QorExtractableI* numRange(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  auto* r = static_cast<const QorNumRangeExprI*>(o);
  QorEvalIndexExprI* lo = safeBound(x, r->getLowerBound());
  QorEvalIndexExprI* hi = lo ? safeBound(x, r->getUpperBound()) : nullptr;
  if (!hi || !lo->isType(QorEvalNumExprI::GetTypeInfo()) || !hi->isType(QorEvalNumExprI::GetTypeInfo())) return nullptr;
  QorEnvI* env = o->getEnv();
  return new (env) QorNumRangeExprI(env, new (env) QorNumLinTermI(env, static_cast<QorEvalNumExprI*>(lo)->getLB()),
                                    new (env) QorNumLinTermI(env, static_cast<QorEvalNumExprI*>(hi)->getUB()));
}

QorExtractableI* conditionalConstraint(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  auto* c = static_cast<const QorConditionalConstraintI*>(o);
  return QorExpanderPickBranch(x, c->getCondition(), c->getThen(), c->getElse());
}

// --- elements of arrays subscripted by expressions ---

bool isPlainIndex(const QorExtractableI* e) {
  return e && (e->isType(QorIntIndexI::GetTypeInfo()) || e->isType(QorNumIndexI::GetTypeInfo()) ||
               e->isType(QorSymbolIndexI::GetTypeInfo()) || e->getTypeIndex() == QorTupleIndexI::GetTypeIndex());
}

#define QOR_EXPANDER_PARENT_OF(P)                                                                     \
  inline const P##SubMapExprI* parentOf(const P##SubMapExprI* l) {                                   \
    return l->isType(P##SubMapSubI::GetTypeInfo()) ? static_cast<const P##SubMapSubI*>(l)->getParent() \
                                                   : nullptr;                                        \
  }
QOR_EXPANDER_PARENT_OF(QorInt)
QOR_EXPANDER_PARENT_OF(QorNum)
QOR_EXPANDER_PARENT_OF(QorIntExpr)
QOR_EXPANDER_PARENT_OF(QorNumExpr)
#undef QOR_EXPANDER_PARENT_OF
inline const QorSymbolSubMapExprI* parentOf(const QorSymbolSubMapExprI* l) { return l->getParent(); }

// Level walk: answers 1 when every level is bound, 0 to share the object,
// -1 to copy it structurally.
template <class Link>
int walkLevels(QorAdvExpanderI* x, const Link* link, long levels) {
  long bound = 0;
  bool mixed = false;
  for (const Link* l = link; l; l = parentOf(l)) {
    QorMapExtractIndexI* index = l->getIndex();
    if (!index || !index->isExtractableIndex()) {
      ++bound;
      continue;
    }
    QorExtractableI* e = index->getExtractableIndex();
    QorEvalIndexExprI* node = indexNode(x->nodeOf(e));
    if (x->isBound(node)) ++bound;
    if (!isPlainIndex(e) || (node && node->isType(QorEvalTupleExprI::GetTypeInfo()) &&
                             static_cast<QorEvalTupleExprI*>(node)->isPattern()))
      mixed = true;
  }
  if (bound == levels) return 1;
  if (bound > 0 || mixed || x->getDExprMode()) return -1;
  return 0;
}

template <class Link>
int elementState(QorAdvExpanderI* x, const Link* element) {
  QorMapI* map = element->getMap();
  if (!map) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  if (element->getLevel() != map->getNbDim()) return -1;
  return walkLevels(x, element, element->getLevel());
}

template <class Link>
QorExtractableI* dataElement(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  const Link* element = static_cast<const Link*>(o);
  int state = elementState(x, element);
  if (state < 0) return nullptr;
  if (state == 0) return self(o);
  QorEvalExprI* node = x->nodeOf(o);
  QorEnvI* env = envOf(o);
  if (node && node->isType(QorEvalIntExprI::GetTypeInfo())) return intConstant(x, node, env);
  if (node && node->isType(QorEvalNumExprI::GetTypeInfo())) return numConstant(x, node, env);
  if (node && node->isType(QorEvalAnyExprI::GetTypeInfo())) return symbolConstant(x, node, env);
  return nullptr;
}

template <class Link>
QorExtractableI* exprElement(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  const Link* element = static_cast<const Link*>(o);
  int state = elementState(x, element);
  if (state < 0) return nullptr;
  if (state == 0) return self(o);
  QorEvalExprI* node = x->nodeOf(o);
  if (!node) return nullptr;
  QorEnvI* env = envOf(o);
  if (node->isConst()) {
    if (node->isType(QorEvalIntExprI::GetTypeInfo())) return intConstant(x, node, env);
    if (node->isType(QorEvalNumExprI::GetTypeInfo())) return numConstant(x, node, env);
  }
  if (node->isType(QorEvalIntExprI::GetTypeInfo())) {
    if (QorIntExprI* item = static_cast<QorEvalIntExprI*>(node)->getSubstitutionAsIntExpr()) return item;
  }
  if (node->isType(QorEvalNumExprI::GetTypeInfo())) {
    if (QorNumExprI* item = static_cast<QorEvalNumExprI*>(node)->getSubstitutionAsNumExpr()) return item;
  }
  return nullptr;
}

// An item of an array of decision expressions made over other indices: once
// they are bound, the array's own item for their values, as for stored arrays.
template <class D>
QorExtractableI* lightArrayItem(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  const D* item = static_cast<const D*>(o);
  auto* owner = static_cast<QorRttiEnvObjectI*>(item->getOwnerArray());
  const QorDExprIndexValues& values = item->getIndexValues();
  if (!owner || values.getSize() == 0 || !owner->isType(QorExprMapLightBaseI::GetTypeInfo())) return nullptr;
  auto* array = static_cast<QorExprMapLightBaseI*>(owner);
  QorEnvI* env = envOf(o);
  QorMapIndexArray ground(env, 0);
  for (long k = 0; k < values.getSize(); ++k) {
    const QorObjectBase& v = values[k];
    if (!(v.getType() & QorObjectBase::Object)) {
      ground.add(QorKalObject(v));
      continue;
    }
    QorEvalExprI* node = x->nodeOf(static_cast<QorExtractableI*>(v.getPointer()));
    QorEvalIndexExprI* index = indexNode(node);
    if (!index || !x->isBound(index)) {
      ground.end();
      return nullptr;
    }
    if (index->isType(QorEvalIntExprI::GetTypeInfo()))
      ground.add(QorKalObject(static_cast<QorEvalIntExprI*>(index)->getSubstitutionAsInt()));
    else if (index->isType(QorEvalTupleExprI::GetTypeInfo()))
      ground.add(QorKalObject(QorObjectBase::Tuple, static_cast<QorEvalTupleExprI*>(index)->getTupleValue()));
    else if (index->isType(QorEvalNumExprI::GetTypeInfo()))
      ground.add(QorKalObject(static_cast<QorEvalNumExprI*>(index)->getLB()));
    else if (index->isType(QorEvalAnyExprI::GetTypeInfo()))
      ground.add(QorKalObject(QorObjectBase::Symbol, static_cast<QorEvalAnyExprI*>(index)->getValue()));
    else {
      ground.end();
      return nullptr;
    }
  }
  QorKalObject found;
  try {
    found = array->getAt(ground);
  } catch (...) {
    ground.end();
    throw;
  }
  ground.end();
  return static_cast<QorExtractableI*>(static_cast<QorNumExprI*>(found.getPointer()));
}

// --- inline expansions (foralls and aggregates) ---

// True when the comprehension is known to have no instantiation.
bool isEmptyComprehension(QorAdvExpanderI* x, QorComprehensionI* comprehension) {
  if (!x->areGeneratorsBound(comprehension)) return false;
  QorAdvModelEvaluator::Iterator it(x->getEvaluator(), comprehension);
  bool any = it.ok();
  it.end();
  return !any;
}

QorEvalHomomorphismI* engineOf(QorAdvModelEvaluatorI* ev, const QorExtractableI* o) {
  ev->extract(o);
  QorEvalHomomorphismI* engine = ev->getHomomorphism(o);
  if (engine) return engine;
  QorEvalExprI* node = ev->getExpr(o);
  if (node && node->isType(QorEvalForallI::GetTypeInfo())) return &static_cast<QorEvalForallI*>(node)->engine;
  throw QorAlgorithm::NotExtractedException(ev, o);
}

QorExtractableI* forAll(QorAdvExpanderI* x, QorAdvModelEvaluatorI* ev, const QorExtractableI* o) {
  auto* forall = static_cast<const QorForAllI*>(o);
  QorEnvI* env = envOf(o);
  if (x->getConstraintAllowance() < 1)
    return isEmptyComprehension(x, forall->getComprehension()) ? new (env) QorConstConstraintI(env, 1) : nullptr;
  long allowance = x->getConstraintAllowance();
  long merging = ev->nestedForallMerging;
  x->setConstraintAllowance(allowance - 1);
  ev->nestedForallMerging = 0;
  QorExpanderForAllToAndOperatorI op(x);
  engineOf(ev, o)->execute(&op, 1, 0);
  ev->nestedForallMerging = merging;
  x->setConstraintAllowance(allowance);
  x->addGenerated(op.count);
  auto* model = new (env) QorModelI(env);
  model->add(op.instances);
  op.instances.end();
  return model;
}

QorExtractableI* aggregateConstraint(QorAdvExpanderI* x, QorAdvModelEvaluatorI* ev, const QorExtractableI* o) {
  auto* a = static_cast<const QorAggregateConstraintI*>(o);
  long code = (long)a->getOperator();
  if (x->getConstraintAllowance() < 1 || (code != 4 && code != 5)) return nullptr;
  long allowance = x->getConstraintAllowance();
  long merging = ev->nestedForallMerging;
  x->setConstraintAllowance(allowance - 1);
  ev->nestedForallMerging = 0;
  QorExpanderAggregateConstraintOperatorI op(x);
  engineOf(ev, o)->execute(&op, 1, 0);
  ev->nestedForallMerging = merging;
  x->setConstraintAllowance(allowance);
  x->addGenerated(op.count);
  QorEnvI* env = envOf(o);
  QorLogicalListI* list = code == 5 ? static_cast<QorLogicalListI*>(new (env) QorAndI(env))
                                    : static_cast<QorLogicalListI*>(new (env) QorOrI(env));
  for (long i = 0; i < op.instances.getSize(); ++i) list->add(static_cast<QorConstraintI*>(op.instances[i]));
  op.instances.end();
  return list;
}

QorExtractableI* intAggregate(QorAdvExpanderI* x, QorAdvModelEvaluatorI* ev, const QorExtractableI* o) {
  auto* a = static_cast<const QorIntAggregateExprI*>(o);
  QorEnvI* env = envOf(o);
  if (x->getAggregateAllowance() < 1) {
    if (!isEmptyComprehension(x, a->getComprehension())) return nullptr;
    return new (env) QorIntLinTermI(env, a->getDefaultValue());
  }
  long allowance = x->getAggregateAllowance();
  x->setAggregateAllowance(allowance - 1);
  QorIntExpr accumulator(QorEnv(env), 0L);
  QorExpanderIntExprOperatorI op(x, (long)a->getOperator(), &accumulator);
  engineOf(ev, o)->execute(&op, 1, 0);
  x->setAggregateAllowance(allowance);
  x->addGenerated(op.count);
  return accumulator.getImpl();
}

QorExtractableI* numAggregate(QorAdvExpanderI* x, QorAdvModelEvaluatorI* ev, const QorExtractableI* o) {
  auto* a = static_cast<const QorNumAggregateExprI*>(o);
  QorEnvI* env = envOf(o);
  if (x->getAggregateAllowance() < 1) {
    if (!isEmptyComprehension(x, a->getComprehension())) return nullptr;
    return new (env) QorNumLinTermI(env, a->getDefaultValue());
  }
  long allowance = x->getAggregateAllowance();
  x->setAggregateAllowance(allowance - 1);
  QorNumExpr accumulator(QorEnv(env), 0.0);
  QorExpanderNumExprOperatorI op(x, (long)a->getOperator(), &accumulator);
  engineOf(ev, o)->execute(&op, 1, 0);
  x->setAggregateAllowance(allowance);
  x->addGenerated(op.count);
  QorNumExprI* result = accumulator.getImpl();
  result->decrExprUsed();
  return result;
}

// A piecewise-linear function whose pieces range over a comprehension: the
// ground function at the current index values.
QorExtractableI* aggregatePwl(QorAdvExpanderI* x, QorAdvModelEvaluatorI* ev, const QorExtractableI* o, bool slopes) {
  if (x->getAggregateAllowance() < 1) return nullptr;
  auto* a = static_cast<const QorAggregatePwlExprI*>(o);
  long allowance = x->getAggregateAllowance();
  x->setAggregateAllowance(allowance - 1);
  QorEvalExprI* node = ev->extractAndNormalize(o);
  if (!node || !node->isType(QorEvalAggregatePwlI::GetTypeInfo())) throw QorAlgorithm::NotExtractedException(ev, o);
  auto* pwl = static_cast<QorEvalAggregatePwlI*>(node);
  pwl->build();
  const long n = pwl->getNbPointsX();
  const double* points = pwl->getPointsX();
  const double* s = pwl->getSlopes();
  QorEnvI* env = envOf(o);
  QorExtractableI* result = nullptr;
  if (slopes && n == 0) {
    result = new (env) QorNumLinTermI(env, s[0]);
  } else {
    QorNumArray breakpoints(QorEnv(env), n);
    QorNumArray slopeArray(QorEnv(env), n + 1);
    for (long i = 0; i < n; ++i) breakpoints[i] = points[i];
    for (long i = 0; i <= n; ++i) slopeArray[i] = s[i];
    auto* argument = static_cast<QorNumExprI*>(env->getClone(a->getX()));
    QorNumExpr f(QorPiecewiseLinear(QorNumExprArg(argument), breakpoints, slopeArray, pwl->getA(), pwl->getFa()));
    QorNumExprI* impl = f.getImpl();
    impl->decrExprUsed();
    result = impl;
  }
  x->setAggregateAllowance(allowance);
  x->addGenerated(1);
  return result;
}

QorExtractableI* slopesPwl(QorAdvExpanderI* x, QorAdvModelEvaluatorI* ev, const QorExtractableI* o) {
  return aggregatePwl(x, ev, o, true);
}
QorExtractableI* pointsPwl(QorAdvExpanderI* x, QorAdvModelEvaluatorI* ev, const QorExtractableI* o) {
  return aggregatePwl(x, ev, o, false);
}

}  // namespace

QorExtractableI* QorExpanderPickBranch(QorAdvExpanderI* x, const QorExtractableI* condition, QorExtractableI* thenPart,
                            QorExtractableI* elsePart) {
  if (!x->evalSafeExtract(condition)) return nullptr;
  QorEvalExprI* node = x->getEvaluator()->getExpr(condition);
  if (!node || !node->isType(QorEvalIntExprI::GetTypeInfo())) return nullptr;
  auto* n = static_cast<QorEvalIntExprI*>(node);
  if (!x->isBound(n)) return nullptr;
  QorEnvI* env = condition->getEnv();
  if (n->getTheLB() == 1) return env->getClone(thenPart);
  if (n->getTheUB() == 0) return elsePart ? env->getClone(elsePart) : new (env) QorConstConstraintI(env, 1);
  return nullptr;
}

void QorExpanderCommonExtractor::RegisterOn(QorAdvExpanderI* x) {
  install<QorNumVarI, shared>(x);
  install<QorSemiContVarI, shared>(x);
  install<QorConstraintIndVarI, shared>(x);
  install<QorIntIndexI, intIndex>(x);
  install<QorNumIndexI, numIndex>(x);
  install<QorSymbolIndexI, symbolIndex>(x);
  install<QorIntRangeExprI, intRange>(x);
  install<QorIntRangeAsIntSetExprI, intRangeAsSet>(x);
  install<QorNumRangeExprI, numRange>(x);
  install<QorTupleIndexI, tupleIndex>(x);
  install<QorTuplePatternI, tuplePattern>(x);
  install<QorIntTupleCellExprI, boundInt>(x);
  install<QorNumTupleCellExprI, boundNum>(x);
  install<QorSymbolTupleCellExprI, boundSymbol>(x);
  install<QorTupleTupleCellExprI, boundTuple>(x);
  install<QorForAllI, forAll>(x);
  install<QorAggregateConstraintI, aggregateConstraint>(x);
  install<QorIntAggregateExprI, intAggregate>(x);
  install<QorNumAggregateExprI, numAggregate>(x);
  install<QorAggregateSlopesPwlExprI, slopesPwl>(x);
  install<QorAggregatePointsPwlExprI, pointsPwl>(x);
  install<QorIntArrayElementI, boundInt>(x);
  install<QorNumArrayElementI, boundNum>(x);
  install<QorIntExprArrayElementI, exprArrayElement<QorIntExprArrayElementI>>(x);
  install<QorNumExprArrayElementI, exprArrayElement<QorNumExprArrayElementI>>(x);
  install<QorIntSubMapExprI, dataElement<QorIntSubMapExprI>>(x);
  install<QorIntSubMapRootI, dataElement<QorIntSubMapExprI>>(x);
  install<QorIntSubMapSubI, dataElement<QorIntSubMapExprI>>(x);
  install<QorIntExprSubMapExprI, exprElement<QorIntExprSubMapExprI>>(x);
  install<QorIntExprSubMapRootI, exprElement<QorIntExprSubMapExprI>>(x);
  install<QorIntExprSubMapSubI, exprElement<QorIntExprSubMapExprI>>(x);
  install<QorNumSubMapExprI, dataElement<QorNumSubMapExprI>>(x);
  install<QorNumSubMapRootI, dataElement<QorNumSubMapExprI>>(x);
  install<QorNumSubMapSubI, dataElement<QorNumSubMapExprI>>(x);
  install<QorNumExprSubMapExprI, exprElement<QorNumExprSubMapExprI>>(x);
  install<QorNumExprSubMapRootI, exprElement<QorNumExprSubMapExprI>>(x);
  install<QorNumExprSubMapSubI, exprElement<QorNumExprSubMapExprI>>(x);
  install<QorSymbolSubMapExprI, dataElement<QorSymbolSubMapExprI>>(x);
  install<QorTupleSubMapExprI, boundTuple>(x);
  install<QorTupleSubMapRootI, boundTuple>(x);
  install<QorTupleSubMapSubI, boundTuple>(x);
  install<QorMapNumExprIndexI, mapNumExprIndex>(x);
  install<QorMapIntExprIndexI, mapNumExprIndex>(x);
  install<QorMapAnyExprIndexI, mapAnyExprIndex>(x);
  install<QorMapNumIndexI, plainCopy>(x);
  install<QorMapIntIndexI, plainCopy>(x);
  install<QorMapAnyIndexI, plainCopy>(x);
  install<QorMapSymbolIndexI, plainCopy>(x);
  install<QorMapTupleIndexI, plainCopy>(x);
  install<QorRangeWithExprBoundsI, plainCopy>(x);
  install<QorConditionalConstraintI, conditionalConstraint>(x);
  install<QorIntDExprI, lightArrayItem<QorIntDExprI>>(x);
  install<QorNumDExprI, lightArrayItem<QorNumDExprI>>(x);
}

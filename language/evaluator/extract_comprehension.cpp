// Extractors of generators, comprehensions, aggregates and forall.
#include "language/evaluator/comprehension_aggregates.h"
#include "language/evaluator/extract_aggregate_ct.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/homomorphism.h"
#include "language/evaluator/normalizer.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/iterator.h"
#include "modelling/constraints/forall.h"

namespace {

// --- generators over a stored set ---

template <class Model>
QorEvalExprI* indexNodeAndFilters(QorAdvModelEvaluatorI* ev, const Model* g) {
  ev->extract(g->getIndex());
  ev->extractFilters(g);
  return ev->getExpr(g->getIndex());
}

QorEvalExprI* intCollectionGenerator(QorAdvModelEvaluatorI* ev, const QorIntCollectionGeneratorI* g) {
  auto* index = static_cast<QorEvalIntExprI*>(indexNodeAndFilters(ev, g));
  auto* it = static_cast<QorIntDataIterator*>(g->getCollection()->iterator(ev->getNodeGenAlloc()));
  return QorEvalMake<QorEvalIntGeneratorI>(ev, index, it, static_cast<const QorIntGeneratorI*>(g));
}

QorEvalExprI* numCollectionGenerator(QorAdvModelEvaluatorI* ev, const QorNumCollectionGeneratorI* g) {
  auto* index = static_cast<QorEvalFloatExprI*>(indexNodeAndFilters(ev, g));
  auto* it = static_cast<QorNumDataIterator*>(g->getCollection()->iterator(ev->getNodeGenAlloc()));
  return QorEvalMake<QorEvalNumGeneratorI>(ev, index, it, static_cast<const QorNumGeneratorI*>(g));
}

// --- generators over a set expression ---

// Enters the iterator in the set node's list; the trail restores the list.
void enterIterator(QorAdvModelEvaluatorI* ev, QorEvalExprI* set, QorDataIterator* it) {
  ev->save(reinterpret_cast<void**>(&set->ownedIterators), set->ownedIterators);
  auto* cell = static_cast<QorEvalIteratorCell*>(ev->nodeAllocator->allocate(sizeof(QorEvalIteratorCell)));
  cell->next = set->ownedIterators;
  cell->iterator = it;
  set->ownedIterators = cell;
}

template <class Model>
QorEvalExprI* setNodeOf(QorAdvModelEvaluatorI* ev, const Model* g, QorEvalExprI*& index) {
  ev->extract(g->getIndex());
  ev->extract(g->getSetExpr());
  ev->extractFilters(g);
  index = ev->getExpr(g->getIndex());
  return ev->getExpr(g->getSetExpr());
}

QorEvalExprI* intExprGenerator(QorAdvModelEvaluatorI* ev, const QorIntCollectionExprGeneratorI* g) {
  QorEvalExprI* index = nullptr;
  QorEvalExprI* set = setNodeOf(ev, g, index);
  QorDataIterator* it = set->makeIntCollectionIterator_internal();
  if (!it) throw QorAlgorithm::ExtractFailure(nullptr);
  enterIterator(ev, set, it);
  auto* node = QorEvalMake<QorEvalIntGeneratorI>(ev, static_cast<QorEvalIntExprI*>(index),
                                                 static_cast<QorIntDataIterator*>(it),
                                                 static_cast<const QorIntGeneratorI*>(g));
  node->setCollectionExpr(set);
  return node;
}

QorEvalExprI* numExprGenerator(QorAdvModelEvaluatorI* ev, const QorNumCollectionExprGeneratorI* g) {
  QorEvalExprI* index = nullptr;
  QorEvalExprI* set = setNodeOf(ev, g, index);
  QorDataIterator* it = set->makeNumCollectionIterator_internal();
  if (!it) throw QorAlgorithm::ExtractFailure(nullptr);
  enterIterator(ev, set, it);
  auto* node = QorEvalMake<QorEvalNumGeneratorI>(ev, static_cast<QorEvalFloatExprI*>(index),
                                                 static_cast<QorNumDataIterator*>(it),
                                                 static_cast<const QorNumGeneratorI*>(g));
  node->setCollectionExpr(set);
  return node;
}

// --- comprehension ---

QorEvalExprI* comprehension(QorAdvModelEvaluatorI* ev, const QorComprehensionI* c) {
  long n = c->getCount();
  QorEvalGeneratorI** generators = QorEvalNodeArray<QorEvalGeneratorI>(ev, n + 1);
  for (long i = 0; i < n; ++i) generators[i] = static_cast<QorEvalGeneratorI*>(QorEvalChild(ev, c->getGenerator(i)));
  auto* node = QorEvalMake<QorEvalComprehensionNodeI>(ev, QorEvalMutable(c), n, generators);
  QorEvalNormalizer* normalizer = ev->getNormalizer();
  normalizer->reset(c);
  node->normalize(*normalizer);
  return node;
}

// The comprehension's node, then the body under the comprehension's scope.
QorEvalExprI* bodyInScope(QorAdvModelEvaluatorI* ev, const QorComprehensionI* c, const QorExtractableI* body,
                          QorEvalComprehensionNodeI*& node) {
  node = static_cast<QorEvalComprehensionNodeI*>(QorEvalChild(ev, c));
  QorEvalNormalizer* normalizer = ev->getNormalizer();
  QorEvalNormalizer::State state = normalizer->pushState(node);
  // The scope is closed on the failure path too, so that a later extraction
  // does not see this comprehension's indexes.
  try {
    ev->extract(body);
  } catch (...) {
    normalizer->popState(state);
    throw;
  }
  normalizer->popState(state);
  return ev->getExpr(body);
}

QorEvalExprI* intAggregate(QorAdvModelEvaluatorI* ev, const QorIntAggregateExprI* a) {
  QorEvalComprehensionNodeI* node = nullptr;
  QorEvalExprI* body = bodyInScope(ev, a->getComprehension(), a->getBody(), node);
  return QorEvalMake<QorEvalIntAggregateExprI>(ev, node, static_cast<QorEvalIntExprI*>(body), QorEvalMutable(a),
                                               static_cast<long>(a->getOperator()), a->getBody());
}

QorEvalExprI* numAggregate(QorAdvModelEvaluatorI* ev, const QorNumAggregateExprI* a) {
  QorEvalComprehensionNodeI* node = nullptr;
  QorEvalExprI* body = bodyInScope(ev, a->getComprehension(), a->getBody(), node);
  return QorEvalMake<QorEvalNumAggregateExprI>(ev, node, static_cast<QorEvalNumExprI*>(body), QorEvalMutable(a),
                                               static_cast<long>(a->getOperator()), a->getBody());
}

QorEvalExprI* forall(QorAdvModelEvaluatorI* ev, const QorForAllI* f) {
  QorEvalComprehensionNodeI* node = nullptr;
  QorEvalExprI* body = bodyInScope(ev, f->getComprehension(), f->getTemplate(), node);
  auto* result = QorEvalMake<QorEvalForallI>(ev, node, static_cast<QorEvalIntExprI*>(body), QorEvalMutable(f),
                                             f->getTemplate());
  if (ev->nestedForallMerging) result->mergeNested();
  return result;
}

// and/or of a constraint over a comprehension.
QorEvalExprI* aggregateConstraint(QorAdvModelEvaluatorI* ev, const QorAggregateConstraintI* a) {
  QorEvalComprehensionNodeI* node = nullptr;
  QorEvalExprI* body = bodyInScope(ev, a->getComprehension(), a->getBody(), node);
  return QorEvalMake<QorEvalAggregateConstraintI>(ev, a, node, static_cast<QorEvalConstraintI*>(body));
}

}  // namespace

void QorEvalRegisterComprehensionExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorForAllI, forall>(t);
  QorEvalRegisterExtractor<QorIntAggregateExprI, intAggregate>(t);
  QorEvalRegisterExtractor<QorNumAggregateExprI, numAggregate>(t);
  QorEvalRegisterExtractor<QorComprehensionI, comprehension>(t);
  QorEvalRegisterExtractor<QorIntCollectionGeneratorI, intCollectionGenerator>(t);
  QorEvalRegisterExtractor<QorIntCollectionExprGeneratorI, intExprGenerator>(t);
  QorEvalRegisterExtractor<QorNumCollectionExprGeneratorI, numExprGenerator>(t);
  QorEvalRegisterExtractor<QorNumCollectionGeneratorI, numCollectionGenerator>(t);
  QorEvalRegisterExtractor<QorAggregateConstraintI, aggregateConstraint>(t);
}

// Extract objects of the global constraints and expressions over collected
// maps: each map is read in order into an engine array, then the engine
// model's builder of the construct takes it.
#include <limits>

#include "engine/api/kal_extractor.h"
#include "engine/api/kalcp_globals.h"
#include "engine/api/kalcp_maps.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/collection.h"
#include "modelling/env/algorithm.h"

namespace {

QorLaKalExtractorI* kalOf(QorLaExtractorI* x) { return static_cast<QorLaKalExtractorI*>(x); }

template <class X>
const X* constructOf(const QorExtractableI* o) {
  if (!o || !o->isType(X::GetTypeInfo())) throw QorAlgorithm::ExtractFailure(nullptr);
  return static_cast<const X*>(o);
}

bool isIntMap(QorNumCollectedMapI* m) {
  return m->getType() == QorNumCollectedMap::Int || m->getType() == QorNumCollectedMap::IntVar;
}

bool isConstantMap(QorNumCollectedMapI* m) {
  return m->getType() == QorNumCollectedMap::Int || m->getType() == QorNumCollectedMap::Num;
}

// A data operand (a distance, a counted value): it must hold no decision.
long groundValue(QorLaKalExtractorI* x, QorIntExprI* e) {
  if (x->isDecisionExpr(e)) throw QorAlgorithm::ExtractFailure(nullptr);
  return x->evaluate(e);
}

// The single-map constructs that only hand the map's expressions to one
// builder.
template <class X, QacLaObject* (QacLaModel::*Build)(QacLaObject*, const char*)>
QacLaObject* overMap(QorLaExtractorI* xi, const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const X* c = constructOf<X>(o);
  QacLaObject* array = x->getMapExprArray(c->getCollectedMap(), c, true);
  return (x->getLayerModel()->*Build)(array, nullptr);
}

template <class X>
QacLaObject* elementOf(QorLaExtractorI* xi, const QorExtractableI* o, bool integer) {
  QorLaKalExtractorI* x = kalOf(xi);
  const X* c = constructOf<X>(o);
  QorNumCollectedMapI* map = c->getCollectedMap();
  QacLaModel* model = x->getLayerModel();
  long size = 0;
  QacLaObject* array = isConstantMap(map) ? x->getMapValueArray(map, c, integer, &size)
                                          : x->getMapExprArray(map, c, integer, &size);
  // The engine counts positions from 0, the map from its first index.
  long first = map->getMinIndex(x->getEvaluator());
  QorIntExprI* at = c->getIndex();
  if (!x->dependsOnDecisions(at)) {
    // A data index must fall inside the map.
    long value = x->evaluate(at);
    if (value < first || value - first >= size) throw QorNumCollectedMapOutOfBoundException(map, QorObjectBase(value), c);
  }
  QacLaObject* index = x->extractInstance(at);
  if (!index) throw QorAlgorithm::ExtractFailure(nullptr);
  if (first != 0) index = model->createMinus(index, model->createConstant(double(first)));
  return integer ? model->createIntElement(array, index) : model->createFloatElement(array, index);
}

}  // namespace

QacLaObject* QorLaKalExtractorSet::extractQorAllDiffCollectedMapI::extract(QorLaExtractorI* x,
                                                                           const QorExtractableI* o) {
  return overMap<QorAllDiffCollectedMapI, &QacLaModel::createAllDiff>(x, o);
}

QacLaObject* QorLaKalExtractorSet::extractQorStrongCollectedMapI::extract(QorLaExtractorI* x,
                                                                          const QorExtractableI* o) {
  return overMap<QorStrongCollectedMapI, &QacLaModel::createStrong>(x, o);
}

QacLaObject* QorLaKalExtractorSet::extractQorSubCircuitCollectedMapI::extract(QorLaExtractorI* xi,
                                                                              const QorExtractableI* o) {
  // successors name positions of the same array, counted from its first index
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* c = constructOf<QorSubCircuitCollectedMapI>(o);
  QorNumCollectedMapI* map = c->getCollectedMap();
  QacLaObject* array = x->getMapExprArray(map, c, true, nullptr, map->getMinIndex(x->getEvaluator()));
  return x->getLayerModel()->createSubCircuit(array);
}

QacLaObject* QorLaKalExtractorSet::extractQorCountDiffCollectedMapI::extract(QorLaExtractorI* x,
                                                                             const QorExtractableI* o) {
  return overMap<QorCountDiffCollectedMapI, &QacLaModel::createCountDifferent>(x, o);
}

QacLaObject* QorLaKalExtractorSet::extractQorStrongExprArrayI::extract(QorLaExtractorI* x, const QorExtractableI* o) {
  const auto* c = constructOf<QorStrongExprArrayI>(o);
  QacLaObject* array = x->getExtractedObjectArray(c->getExprs());
  return x->getLayerModel()->createStrong(array);
}

// Inferred expressions are a hint the engine may ignore: they are extracted
// and constrain nothing.
QacLaObject* QorLaKalExtractorSet::extractQorInferredCollectedMapI::extract(QorLaExtractorI* xi,
                                                                            const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* c = constructOf<QorInferredCollectedMapI>(o);
  x->getMapExprArray(c->getCollectedMap(), c, true);
  return x->getLayerModel()->createTrue();
}

QacLaObject* QorLaKalExtractorSet::extractQorInferredExprArrayI::extract(QorLaExtractorI* x, const QorExtractableI* o) {
  const auto* c = constructOf<QorInferredExprArrayI>(o);
  x->getExtractedObjectArray(c->getExprs());
  return x->getLayerModel()->createTrue();
}

QacLaObject* QorLaKalExtractorSet::extractQorAllMinDistanceCollectedMapI::extract(QorLaExtractorI* xi,
                                                                                  const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* c = constructOf<QorAllMinDistanceCollectedMapI>(o);
  long distance = c->getOffset() ? groundValue(x, c->getOffset()) : 0;
  QacLaObject* array = x->getMapExprArray(c->getCollectedMap(), c, true);
  return x->getLayerModel()->createAllMinDistance(array, distance);
}

QacLaObject* QorLaKalExtractorSet::extractQorInverseCollectedMapI::extract(QorLaExtractorI* xi,
                                                                           const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* c = constructOf<QorInverseCollectedMapI>(o);
  // values of each array name positions of the other, counted from its first index
  QorNumCollectedMapI* m1 = c->getCollectedMap1();
  QorNumCollectedMapI* m2 = c->getCollectedMap2();
  QacLaObject* f = x->getMapExprArray(m1, c, true, nullptr, m2->getMinIndex(x->getEvaluator()));
  QacLaObject* inverse = x->getMapExprArray(m2, c, true, nullptr, m1->getMinIndex(x->getEvaluator()));
  return x->getLayerModel()->createInverse(f, inverse);
}

QacLaObject* QorLaKalExtractorSet::extractQorLexCollectedMapI::extract(QorLaExtractorI* xi,
                                                                       const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* c = constructOf<QorLexCollectedMapI>(o);
  long n1 = 0, n2 = 0;
  QacLaObject* a = x->getMapExprArray(c->getCollectedMap1(), c, true, &n1);
  QacLaObject* b = x->getMapExprArray(c->getCollectedMap2(), c, true, &n2);
  if (n1 != n2) throw QorNumCollectedMapMismatchSizeException(c->getCollectedMap1(), n1, c->getCollectedMap2(), n2, c);
  QacLaModel* model = x->getLayerModel();
  return c->isStrict() ? model->createStrictLexicographic(a, b) : model->createLexicographic(a, b);
}

QacLaObject* QorLaKalExtractorSet::extractQorPackCollectedMapI::extract(QorLaExtractorI* xi,
                                                                        const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* c = constructOf<QorPackCollectedMapI>(o);
  QacLaObject* load = x->getMapExprArray(c->getLoad(), c, true);
  // bins are named by the load array's indexes
  QacLaObject* where =
      x->getMapExprArray(c->getWhere(), c, true, nullptr, c->getLoad()->getMinIndex(x->getEvaluator()));
  QacLaObject* weight = x->getMapValueArray(c->getWeight(), c, true);
  QacLaObject* used = nullptr;
  if (c->getNumBinUsed()) {
    used = x->extractInstance(c->getNumBinUsed());
    if (!used) throw QorAlgorithm::ExtractFailure(nullptr);
  }
  return x->getLayerModel()->createPack(load, where, weight, used);
}

QacLaObject* QorLaKalExtractorSet::extractQorCountCollectedMapI::extract(QorLaExtractorI* xi,
                                                                         const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* c = constructOf<QorCountCollectedMapI>(o);
  if (!c->getValue()) throw QorAlgorithm::ExtractFailure(nullptr);
  long value = groundValue(x, c->getValue());
  QacLaObject* array = x->getMapExprArray(c->getCollectedMap(), c, true);
  return x->getLayerModel()->createCount(array, value);
}

QacLaObject* QorLaKalExtractorSet::extractQorStandardDeviationCollectedMapI::extract(QorLaExtractorI* xi,
                                                                                     const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* c = constructOf<QorStandardDeviationCollectedMapI>(o);
  QacLaObject* array = x->getMapExprArray(c->getCollectedMap(), c, true);
  double inf = std::numeric_limits<double>::infinity();
  return x->getLayerModel()->createStandardDeviation(array, -inf, inf);
}

QacLaObject* QorLaKalExtractorSet::extractQorElementCollectedMapIntExprI::extract(QorLaExtractorI* x,
                                                                                  const QorExtractableI* o) {
  return elementOf<QorElementCollectedMapIntExprI>(x, o, true);
}

QacLaObject* QorLaKalExtractorSet::extractQorElementCollectedMapNumExprI::extract(QorLaExtractorI* x,
                                                                                  const QorExtractableI* o) {
  const auto* c = constructOf<QorElementCollectedMapNumExprI>(o);
  return elementOf<QorElementCollectedMapNumExprI>(x, o, isIntMap(c->getCollectedMap()));
}

namespace {

// The engine tuple set of a language tuple set of integers: one integer
// array per tuple, in row order; shared by every table over the same set.
QacLaObject* tupleSetNode(QorLaKalExtractorI* x, QorTupleSetExprI* values, const QorExtractableI* context) {
  QorTupleSet set = QorAdvModelEvaluator(x->getEvaluator()).evaluate(QorTupleSetExprArg(values));
  QorTupleSetI* data = set.getImpl();
  if (!data) throw QorAlgorithm::ExtractFailure(nullptr);
  if (QacLaObject* known = x->findInArrayCache(data)) return known;
  QacLaModel* model = x->getLayerModel();
  long rows = data->getSize();
  long arity = data->getColumnNumber();
  std::vector<QacLaObject*> tuples;
  std::vector<long> cells(arity);
  tuples.reserve(rows);
  for (long r = 0; r < rows; ++r) {
    for (long c = 0; c < arity; ++c) {
      QorDataCollectionI* column = data->getColumn(c);
      if (!column->isIntDataColumn() || !column->isType(QorDiscreteDataCollectionI::GetTypeInfo()))
        throw QorWrongUsage("allowedAssignments/forbiddenAssignments: tuples must hold integers only", 0);
      QorObjectBase v = static_cast<QorDiscreteDataCollectionI*>(column)->getMapItem(r);
      cells[c] = v.getInt();
    }
    tuples.push_back(model->createIntArray(arity, cells.data()));
  }
  QacLaObject* node = model->createTupleSet(rows, tuples.data());
  x->addToArrayCache(data, node);
  return node;
}

}  // namespace

QacLaObject* QorLaKalExtractorSet::extractQorTableConstraintMapI::extract(QorLaExtractorI* xi,
                                                                          const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* c = constructOf<QorTableConstraintMapI>(o);
  if (!c->getValues()) throw QorAlgorithm::ExtractFailure(nullptr);
  QacLaObject* tuples = tupleSetNode(x, c->getValues(), c);
  QacLaObject* vars = x->getExtractedObjectArray(c->getExprs());
  QacLaModel* model = x->getLayerModel();
  return c->isCompatible() ? model->createAllowedAssignments(vars, tuples) : model->createForbiddenAssignments(vars, tuples);
}

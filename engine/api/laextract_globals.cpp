// Extract functions of the global constraints and expressions over arrays of
// integer expressions, and of integer tuple sets. Each takes its operands in
// a fixed order (an operand's extraction may create nodes of its own) and
// builds one node of the engine model.
#include "engine/api/laextract_globals.h"

#include "engine/api/laextract.h"
#include "engine/api/laextract_operands.h"
#include "engine/core/util/usage_error.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "modelling/constraints/alldiff.h"
#include "modelling/constraints/global_constraints.h"
#include "modelling/constraints/table_constraints.h"
#include "modelling/env/env.h"
#include "modelling/env/threads.h"
#include "modelling/expr/count_nodes.h"

// ---- Aggregates ----

QacLaObject* QorLaZTRExtractorSet::extractQorCountI::extract(QorLaExtractorI* extractor,
                                                            const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorCountI>(object);
  QacLaObject* array = extractor->getExtractedObjectArray(c->getArray());
  return extractor->getLayerModel()->createCount(array, c->getValue(), c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorCountDifferentI::extract(QorLaExtractorI* extractor,
                                                                     const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorCountDifferentI>(object);
  QacLaObject* array = extractor->getExtractedObjectArray(c->getArray());
  return extractor->getLayerModel()->createCountDifferent(array, c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorStandardDeviationI::extract(QorLaExtractorI* extractor,
                                                                        const QorExtractableI* object) {
  auto* s = QorLaCastTo<QorStandardDeviationI>(object);
  QacLaObject* array = extractor->getExtractedObjectArray(s->getArray());
  return extractor->getLayerModel()->createStandardDeviation(array, s->getMeanLb(), s->getMeanUb(), s->getName());
}

// ---- Differences and distances ----

QacLaObject* QorLaZTRExtractorSet::extractQorAllDiffI::extract(QorLaExtractorI* extractor,
                                                              const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorAllDiffI>(object);
  QacLaObject* array = extractor->getExtractedObjectArray(c->getExprArray());
  return extractor->getLayerModel()->createAllDiff(array, c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorAllMinDistanceI::extract(QorLaExtractorI* extractor,
                                                                     const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorAllMinDistanceI>(object);
  QacLaObject* array = extractor->getExtractedObjectArray(c->getExprArray());
  return extractor->getLayerModel()->createAllMinDistance(array, long(c->getK()), c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorSpreadI::extract(QorLaExtractorI* extractor,
                                                             const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorSpreadI>(object);
  QacLaObject* mean = QorLaOperandNode(extractor, c->getMean());
  QacLaObject* deviation = QorLaOperandNode(extractor, c->getStandardDeviation());
  QacLaObject* array = extractor->getExtractedObjectArray(c->getExprArray());
  return extractor->getLayerModel()->createSpread(array, mean, deviation, c->getName());
}

// ---- Channelling and counting ----

QacLaObject* QorLaZTRExtractorSet::extractQorInverseI::extract(QorLaExtractorI* extractor,
                                                              const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorInverseI>(object);
  QacLaObject* f = extractor->getExtractedObjectArray(c->getF());
  QacLaObject* invf = extractor->getExtractedObjectArray(c->getInvF());
  return extractor->getLayerModel()->createInverse(f, invf, c->getName());
}

// Without values the cards count the values 0, 1, ...: the engine's short form.
QacLaObject* QorLaZTRExtractorSet::extractQorDistributeI::extract(QorLaExtractorI* extractor,
                                                                 const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorDistributeI>(object);
  QacLaObject* cards = extractor->getExtractedObjectArray(c->getCardVarArray());
  QacLaObject* vars = extractor->getExtractedObjectArray(c->getVarArray());
  QacLaModel* model = extractor->getLayerModel();
  QorIntArray values = c->getValueArray();
  if (values.getSize() > 0)
    return model->createDistribute(cards, extractor->getExtractedIntArray(values), vars, c->getName());
  return model->createDistribute(cards, vars, c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorPackI::extract(QorLaExtractorI* extractor,
                                                           const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorPackI>(object);
  QacLaObject* load = extractor->getExtractedObjectArray(c->getLoad());
  QacLaObject* where = extractor->getExtractedObjectArray(c->getWhere());
  QacLaObject* weight = extractor->getExtractedIntArray(c->getWeight());
  QacLaObject* used = c->getUsed() ? extractor->extractObject(c->getUsed()) : nullptr;
  return extractor->getLayerModel()->createPack(load, where, weight, used, c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorSequenceI::extract(QorLaExtractorI* extractor,
                                                               const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorSequenceI>(object);
  QacLaObject* vars = QorLaExprArrayNode(extractor, c->getVarArray());
  QacLaObject* cards = QorLaExprArrayNode(extractor, c->getCardVarArray());
  QacLaObject* values = extractor->getExtractedIntArray(c->getValueArray());
  return extractor->getLayerModel()->createSequence(c->getNbMin(), c->getNbMax(), c->getSeqWidth(), vars, values,
                                                    cards, c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorIntAbstractionI::extract(QorLaExtractorI* extractor,
                                                                     const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorIntAbstractionI>(object);
  QacLaObject* avars = QorLaExprArrayNode(extractor, c->getAvarArray());
  QacLaObject* vars = QorLaExprArrayNode(extractor, c->getVarArray());
  QacLaObject* values = extractor->getExtractedIntArray(c->getValueArray());
  return extractor->getLayerModel()->createAbstraction(avars, vars, values, c->getAbstractValue(), c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorBoolIntAbstractionI::extract(QorLaExtractorI* extractor,
                                                                         const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorBoolIntAbstractionI>(object);
  QacLaObject* avars = QorLaExprArrayNode(extractor, c->getAvarArray());
  QacLaObject* vars = QorLaExprArrayNode(extractor, c->getVarArray());
  QacLaObject* values = extractor->getExtractedIntArray(c->getValueArray());
  return extractor->getLayerModel()->createBoolAbstraction(avars, vars, values, c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorStrongI::extract(QorLaExtractorI* extractor,
                                                             const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorStrongI>(object);
  QacLaObject* vars = QorLaExprArrayNode(extractor, c->getVars());
  return extractor->getLayerModel()->createStrong(vars, nullptr);
}

// ---- Order and circuits ----

QacLaObject* QorLaZTRExtractorSet::extractQorLexicographicI::extract(QorLaExtractorI* extractor,
                                                                    const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorLexicographicI>(object);
  QacLaObject* first = extractor->getExtractedObjectArray(c->getFirst());
  QacLaObject* second = extractor->getExtractedObjectArray(c->getSecond());
  QacLaModel* model = extractor->getLayerModel();
  return c->isStrict() ? model->createStrictLexicographic(first, second, c->getName())
                       : model->createLexicographic(first, second, c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorSubCircuitI::extract(QorLaExtractorI* extractor,
                                                                 const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorSubCircuitI>(object);
  QacLaObject* next = extractor->getExtractedObjectArray(c->getNext());
  return extractor->getLayerModel()->createSubCircuit(next, c->getName());
}

// ---- Tables ----

QacLaObject* QorLaZTRExtractorSet::extractQorIntTableSetConstraintI::extract(QorLaExtractorI* extractor,
                                                                            const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorIntTableSetConstraintI>(object);
  QacLaObject* set = QorLaOperandNode(extractor, c->getSet());
  QacLaObject* vars = QorLaExprArrayNode(extractor, c->getVars());
  QacLaModel* model = extractor->getLayerModel();
  return c->getCompatible() ? model->createAllowedAssignments(vars, set, nullptr)
                            : model->createForbiddenAssignments(vars, set, nullptr);
}

QacLaObject* QorLaZTRExtractorSet::extractQorIntTableElementConstraint2I::extract(QorLaExtractorI* extractor,
                                                                                 const QorExtractableI* object) {
  auto* c = QorLaCastTo<QorIntTableElementConstraint2I>(object);
  QacLaObject* y = QorLaOperandNode(extractor, c->getY());
  QacLaObject* x = QorLaOperandNode(extractor, c->getX());
  QacLaObject* values = extractor->getExtractedIntArray(c->getA());
  return extractor->getLayerModel()->createTableElement(y, values, x, nullptr);
}

// One engine integer array per tuple, in the set's bucket order. The set is
// read under the environment's lock: another thread may be adding tuples.
QacLaObject* QorLaZTRExtractorSet::extractQorIntTupleSetI::extract(QorLaExtractorI* extractor,
                                                                  const QorExtractableI* object) {
  auto* set = QorLaCastTo<QorIntTupleSetI>(object);
  QacLaModel* model = extractor->getLayerModel();
  long n = 0;
  QacLaObject** arrays = nullptr;
  {
    QorEnvMutexScope lock(set->getEnv()->getEnvMutex());
    n = set->getCardinality();
    if (n > 0) {
      arrays = extractor->useObjectBuffer(n);
      long arity = set->getArity();
      long count = 0;
      set->forEachTuple([&](QorArrayI* tuple) {
        long* values = arity > 0 ? extractor->useIntBuffer(arity) : nullptr;
        for (long j = 0; j < arity; ++j) values[j] = tuple->at<long>(j);
        arrays[count++] = model->createIntArray(arity, values, nullptr);
      });
    }
  }
  return model->createTupleSet(n, arrays, nullptr);
}

// ---- Public builder ----

QorSequence QorZTRSequence(const QorEnv& env, long nbMin, long nbMax, long seqWidth, const QorIntVarArray& vars,
                           const QorIntArray& vals, const QorIntVarArray& cards) {
  if (!env.getImpl()) QacZTRReportError(1, "empty handle", "QorSequence - QorEnv env");
  if (!vars.getImpl()) QacZTRReportError(1, "empty handle", "QorSequence - QorIntVarArray vars");
  if (!vals.getImpl()) QacZTRReportError(1, "empty handle", "QorSequence - QorIntArray vals");
  if (!cards.getImpl()) QacZTRReportError(1, "empty handle", "QorSequence - QorIntVarArray cards");
  return QorSequence(env, nbMin, nbMax, seqWidth, vars, vals, cards, nullptr);
}

// The language's road to the collected maps: the built-ins below this
// library make and copy maps through the operations installed here.
#include <typeinfo>

#include "engine/api/kalcp_maps.h"
#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/builtins/collected_maps.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/messages/exceptions.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/extractable_array.h"

namespace {

QorAdvModelEvaluatorI* environmentEvaluator(QorEnvI* env) {
  auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(env->getModelEvaluator());
  if (!evaluator) throw QorKalInternal("no model evaluator for the collected map", __FILE__, __LINE__);
  return evaluator;
}

QorMapI* arrayDestination(QorAbstractMapI* destination) {
  if (!destination || !destination->isType(QorMapI::GetTypeInfo()))
    throw QorKalInternal("collected map copied into an array of another kind", __FILE__, __LINE__);
  return static_cast<QorMapI*>(destination);
}

void checkFilled(long count, QorMapI* destination) {
  if (count != destination->getTotalSize()) throw QorKalAssertFailed(__FILE__, __LINE__);
}

class QorKalCollectedMapOpsI : public QorKalCollectedMapOps {
 public:
  QorNumCollectedMapI* makeComprehensionMap(QorEnvI* env, QorComprehensionI* comprehension, QorIntRangeExprI* range,
                                            QorNumExprI* body, long kind) const override {
    return new (env) QorRealNumCollectedMapI(env, comprehension, range, body, numType(kind));
  }
  QorNumCollectedMapI* makeArrayMap(QorEnvI* env, QorMapI* array, long kind) const override {
    return new (env) QorMapAsNumCollectedMapI(env, array, numType(kind));
  }
  QorNumCollectedMapI* makeExprArrayMap(QorEnvI* env, QorMapI* array, long kind) const override {
    return new (env) QorMapExprAsNumCollectedMapI(env, array, numType(kind));
  }
  QorNumCollectedMapI* makeAppendedMap(QorEnvI* env, QorNumCollectedMapI* left,
                                       QorNumCollectedMapI* right) const override {
    return new (env) QorAppendedNumCollectedMapI(env, left, right);
  }
  QorExtractableCollectedMapI* makeComprehensionMap(QorEnvI* env, QorComprehensionI* comprehension,
                                                    QorIntRangeExprI* range, QorExtractableI* body,
                                                    long kind) const override {
    return new (env) QorRealExtractableCollectedMapI(env, comprehension, range, body, extractableType(kind));
  }
  QorExtractableCollectedMapI* makeExtractableArrayMap(QorEnvI* env, QorMapI* array, long kind) const override {
    return new (env) QorMapAsExtractableCollectedMapI(env, array, extractableType(kind));
  }
  QorExtractableCollectedMapI* makeExtractableExprArrayMap(QorEnvI* env, QorMapI* array, long kind) const override {
    return new (env) QorMapExprAsExtractableCollectedMapI(env, array, extractableType(kind));
  }
  QorExtractableCollectedMapI* makeAppendedMap(QorEnvI* env, QorExtractableCollectedMapI* left,
                                               QorExtractableCollectedMapI* right) const override {
    return new (env) QorAppendedExtractableCollectedMapI(env, left, right);
  }
  QorNumCollectedMapI* asNumMap(QorRttiEnvObjectI* object) const override {
    return object && object->isType(QorNumCollectedMapI::GetTypeInfo()) ? static_cast<QorNumCollectedMapI*>(object)
                                                                         : nullptr;
  }
  QorExtractableCollectedMapI* asExtractableMap(QorRttiEnvObjectI* object) const override {
    return object && object->isType(QorExtractableCollectedMapI::GetTypeInfo())
               ? static_cast<QorExtractableCollectedMapI*>(object)
               : nullptr;
  }

  QorExtractableI* asExtractable(QorNumCollectedMapI* map) const override { return map; }
  QorExtractableI* asExtractable(QorExtractableCollectedMapI* map) const override { return map; }

  // Integer constants only, appended in order.
  void copyItems(QorNumCollectedMapI* source, QorIntArray* destination) const override {
    if (source->getType() != QorNumCollectedMap::Int)
      throw QorKalInternal("unsupported QorNumCollectedMap::Type", __FILE__, __LINE__);
    QorForEachCollectedElement(source->getIterator(environmentEvaluator(source->getEnv())),
                   [&](QorNumCollectedMapIteratorI& it) { destination->add(it.getSubstitutionAsInt());
                     return true;
                   });
  }

  // Each element at the position the iterator gives; the destination must
  // be filled exactly.
  void copyItems(QorNumCollectedMapI* source, QorAbstractMapI* destination) const override {
    QorMapI* array = arrayDestination(destination);
    QorNumCollectedMap::Type type = source->getType();
    long count = QorForEachCollectedElement(source->getIterator(environmentEvaluator(source->getEnv())), [&](QorNumCollectedMapIteratorI& it) {
      switch (type) {
        case QorNumCollectedMap::Int:
          array->setAtAbsoluteIndex(it.getPos(), QorKalObject(it.getSubstitutionAsInt()));
          break;
        case QorNumCollectedMap::Num:
          array->setAtAbsoluteIndex(it.getPos(), QorKalObject(it.getSubstitutionAsNum()));
          break;
        case QorNumCollectedMap::NumVar:
          array->setAtAbsoluteIndex(it.getPos(), QorKalObject(it.getSubstitutionAsNumVar()));
          break;
        case QorNumCollectedMap::IntVar:
          array->setAtAbsoluteIndex(it.getPos(), QorKalObject(it.getSubstitutionAsIntVar()));
          break;
        default:
          throw QorKalInternal("unsupported QorNumCollectedMap::Type", __FILE__, __LINE__);
      }
      return true;
    });
    checkFilled(count, array);
  }

  void copyItems(QorExtractableCollectedMapI* source, QorExtractableArray* destination) const override {
    requireIntervals(source);
    QorForEachCollectedElement(source->getIterator(environmentEvaluator(source->getEnv())), [&](QorExtractableCollectedMapIteratorI& it) {
      destination->add(it.getSubstitutionAsIntervalVar());
      return true;
    });
  }

  void copyItems(QorExtractableCollectedMapI* source, QorAbstractMapI* destination) const override {
    requireIntervals(source);
    QorMapI* array = arrayDestination(destination);
    long count =
        QorForEachCollectedElement(source->getIterator(environmentEvaluator(source->getEnv())), [&](QorExtractableCollectedMapIteratorI& it) {
          array->setAtAbsoluteIndex(it.getPos(), QorKalObject(it.getSubstitutionAsIntervalVar()));
          return true;
        });
    checkFilled(count, array);
  }

  void copyCriteria(QorNumCollectedMapI* source, QorNumExprArray& exprs) const override {
    QorNumCollectedMap::Type type = source->getType();
    QorEnvI* env = source->getEnv();
    bool first = true;
    QorForEachCollectedElement(source->getIterator(environmentEvaluator(env)), [&](QorNumCollectedMapIteratorI& it) {
      if (type != QorNumCollectedMap::IntVar && type != QorNumCollectedMap::NumVar)
        throw QorWrongUsage("multi-criterion cannot use const values");
      if (first) exprs = QorNumExprArray(QorEnv(env), 0);
      first = false;
      exprs.add(type == QorNumCollectedMap::IntVar ? QorNumExprArg(it.getSubstitutionAsIntVar().getImpl())
                                                   : it.getSubstitutionAsNumVar());
      return true;
    });
  }

 private:
  static QorNumCollectedMap::Type numType(long kind) {
    if (kind < QorNumCollectedMap::Num || kind > QorNumCollectedMap::IntVar)
      throw QorKalInternal("unsupported QorNumCollectedMap::Type", __FILE__, __LINE__);
    return static_cast<QorNumCollectedMap::Type>(kind);
  }
  static QorExtractableCollectedMap::Type extractableType(long kind) {
    if (kind != QorExtractableCollectedMap::IntervalVar)
      throw QorWrongUsage("QorExtractableCollectedMap::Iterator::getIntVar : Bad type of item.");
    return QorExtractableCollectedMap::IntervalVar;
  }
  static void requireIntervals(QorExtractableCollectedMapI* source) {
    if (source->getType() != QorExtractableCollectedMap::IntervalVar)
      throw QorWrongUsage("QorExtractableCollectedMap::Iterator::getIntVar : Bad type of item.");
  }
};

const QorKalCollectedMapOpsI theOps;

}  // namespace

void QorKalInstallCollectedMaps() { QorKalCollectedMapOps::Install(&theOps); }

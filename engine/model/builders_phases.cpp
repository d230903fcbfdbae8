#include <cstdint>

#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/phase_nodes.h"

namespace {

template <class T>
QacLaObject* custom(QacLaModel* m, void* handle, const char* name, QacLaFlavor flavor) {
  T* node = m->newNode<T>(0L, nullptr);
  node->setField(0, static_cast<long>(reinterpret_cast<intptr_t>(handle)));
  return m->finishNode(node, name, flavor);
}

// The selector's flavor follows its evaluator's.
template <class T>
QacLaObject* selector(QacLaModel* m, QacLaObject* eval, unsigned type, double parameter, const char* name) {
  T* node = m->newNode<T>(1L, m->createObjectBlock(1, eval), type);
  node->setField(0, parameter);
  const QacLaFlavor flavor =
      eval->getFlavor() == QacLaFlavor::IntVarEval ? QacLaFlavor::IntVarSelector : QacLaFlavor::IntValueSelector;
  return m->finishNode(node, name, flavor);
}

template <class T>
QacLaObject* withDefault(QacLaModel* m, long n, QacLaObject** children, double value, const char* name,
                         QacLaFlavor flavor) {
  T* node = m->newNode<T>(n, children);
  node->setField(0, value);
  return m->finishNode(node, name, flavor);
}

}  // namespace

QacLaObject* QacLaModel::createIntVarEval(long kind, const char* name) {
  return finishNode(newNode<QacLaIntVarEval>(0L, nullptr, unsigned(kind)), name, QacLaFlavor::IntVarEval);
}

QacLaObject* QacLaModel::createIntValueEval(long kind, const char* name) {
  return finishNode(newNode<QacLaIntValueEval>(0L, nullptr, unsigned(kind)), name, QacLaFlavor::IntValueEval);
}

QacLaObject* QacLaModel::createVarIndex(double defaultEval, const char* name) {
  return withDefault<QacLaVarIndex>(this, 0, nullptr, defaultEval, name, QacLaFlavor::IntVarEval);
}

QacLaObject* QacLaModel::createVarIndex(QacLaObject* vars, double defaultEval, const char* name) {
  return withDefault<QacLaVarIndex>(this, 1, createObjectBlock(1, vars), defaultEval, name, QacLaFlavor::IntVarEval);
}

QacLaObject* QacLaModel::createValueIndex(QacLaObject* values, double defaultEval, const char* name) {
  return withDefault<QacLaValueIndex>(this, 1, createObjectBlock(1, values), defaultEval, name,
                                      QacLaFlavor::IntValueEval);
}

QacLaObject* QacLaModel::createExplicitVarEval(QacLaObject* evals, double defaultEval, const char* name) {
  return withDefault<QacLaExplicitVarEval>(this, 1, createObjectBlock(1, evals), defaultEval, name,
                                           QacLaFlavor::IntVarEval);
}

QacLaObject* QacLaModel::createExplicitVarEval(QacLaObject* vars, QacLaObject* evals, double defaultEval,
                                               const char* name) {
  return withDefault<QacLaExplicitVarEval>(this, 2, createObjectBlock(2, vars, evals), defaultEval, name,
                                           QacLaFlavor::IntVarEval);
}

QacLaObject* QacLaModel::createExplicitValueEval(QacLaObject* values, QacLaObject* evals, double defaultEval,
                                                 const char* name) {
  return withDefault<QacLaExplicitValueEval>(this, 2, createObjectBlock(2, values, evals), defaultEval, name,
                                             QacLaFlavor::IntValueEval);
}

QacLaObject* QacLaModel::createVarLocalImpact(long effort, const char* name) {
  QacLaVarLocalImpact* node = newNode<QacLaVarLocalImpact>(0L, nullptr);
  node->setField(0, effort);
  return finishNode(node, name, QacLaFlavor::IntVarEval);
}

QacLaObject* QacLaModel::createCustomVarEval(void* handle, const char* name) {
  return custom<QacLaCustomVarEval>(this, handle, name, QacLaFlavor::IntVarEval);
}

QacLaObject* QacLaModel::createCustomValueEval(void* handle, const char* name) {
  return custom<QacLaCustomValueEval>(this, handle, name, QacLaFlavor::IntValueEval);
}

QacLaObject* QacLaModel::createCustomVarChooser(void* handle, const char* name) {
  return custom<QacLaCustomVarChooser>(this, handle, name, QacLaFlavor::IntVarChooser);
}

QacLaObject* QacLaModel::createCustomValueChooser(void* handle, const char* name) {
  return custom<QacLaCustomValueChooser>(this, handle, name, QacLaFlavor::IntValueChooser);
}

QacLaObject* QacLaModel::createSelectRandomVar(const char* name) {
  return finishNode(newNode<QacLaSelectRandomVar>(0L, nullptr), name, QacLaFlavor::IntVarSelector);
}

QacLaObject* QacLaModel::createSelectRandomValue(const char* name) {
  return finishNode(newNode<QacLaSelectRandomValue>(0L, nullptr), name, QacLaFlavor::IntValueSelector);
}

QacLaObject* QacLaModel::createSelectSmallest(QacLaObject* eval, long type, double parameter, const char* name) {
  return selector<QacLaSelectSmallest>(this, eval, unsigned(type), parameter, name);
}

QacLaObject* QacLaModel::createSelectLargest(QacLaObject* eval, long type, double parameter, const char* name) {
  return selector<QacLaSelectLargest>(this, eval, unsigned(type), parameter, name);
}

namespace {

// The catalog forms check the parameter, report at the pending location
// and build nothing when it is out of range.
template <class T>
QacLaObject* fromCatalog(QacLaModel* m, long type, QacLaObject* eval, double parameter, bool countForm,
                         const char* function) {
  const QacLaLocation location = m->getPendingLocation();
  if (!countForm && parameter < 0) {
    m->getErrorReporter()->errorParamCannotBeNegative(location, 2, function);
    m->setPendingLocation(QacLaLocation());
    return nullptr;
  }
  if (countForm && parameter < 1) {
    m->getErrorReporter()->errorParamMustBeOneOrMore(location, 1, function);
    m->setPendingLocation(QacLaLocation());
    return nullptr;
  }
  QacLaObject* node = selector<T>(m, eval, unsigned(type), parameter, nullptr);
  m->setLocationToNewObject(node);
  return node;
}

}  // namespace

QacLaObject* QacLaModel::createSelectSmallestFromCatalog(long type, QacLaObject* eval, double parameter) {
  return fromCatalog<QacLaSelectSmallest>(this, type, eval, parameter, false, "selectSmallest");
}

QacLaObject* QacLaModel::createSelectSmallestFromCatalog(long type, double parameter, QacLaObject* eval) {
  return fromCatalog<QacLaSelectSmallest>(this, type, eval, parameter, true, "selectSmallest");
}

QacLaObject* QacLaModel::createSelectLargestFromCatalog(long type, QacLaObject* eval, double parameter) {
  return fromCatalog<QacLaSelectLargest>(this, type, eval, parameter, false, "selectLargest");
}

QacLaObject* QacLaModel::createSelectLargestFromCatalog(long type, double parameter, QacLaObject* eval) {
  return fromCatalog<QacLaSelectLargest>(this, type, eval, parameter, true, "selectLargest");
}

namespace {
QacLaObject* phase(QacLaModel* m, unsigned kind, long n, QacLaObject** children, const char* name) {
  return m->finishNode(m->newNode<QacLaSearchPhase>(n, n ? children : nullptr, kind), name, QacLaFlavor::SearchPhase);
}
}  // namespace

QacLaObject* QacLaModel::createIntegerSearchPhase(QacLaObject* vars, QacLaObject* varChooser,
                                                  QacLaObject* valueChooser, const char* name) {
  if (!vars) return phase(this, 0, 2, createObjectBlock(2, varChooser, valueChooser), name);
  if (!varChooser) return phase(this, 0, 1, createObjectBlock(1, vars), name);
  return phase(this, 0, 3, createObjectBlock(3, vars, varChooser, valueChooser), name);
}

QacLaObject* QacLaModel::createIntegerSearchPhase(QacLaObject* varChooser, QacLaObject* valueChooser,
                                                  const char* name) {
  return createIntegerSearchPhase(static_cast<QacLaObject*>(nullptr), varChooser, valueChooser, name);
}

QacLaObject* QacLaModel::createIntegerSearchPhase(QacLaObject* vars, const char* name) {
  return createIntegerSearchPhase(vars, static_cast<QacLaObject*>(nullptr), static_cast<QacLaObject*>(nullptr), name);
}

QacLaObject* QacLaModel::createSetTimesSearchPhase(QacLaObject* intervals, const char* name) {
  return intervals ? phase(this, 1, 1, createObjectBlock(1, intervals), name) : phase(this, 1, 0, nullptr, name);
}

QacLaObject* QacLaModel::createRankSearchPhase(QacLaObject* sequences, const char* name) {
  return sequences ? phase(this, 2, 1, createObjectBlock(1, sequences), name) : phase(this, 2, 0, nullptr, name);
}

QacLaObject* QacLaModel::createSetStatusesSearchPhase(QacLaObject* intervals, const char* name) {
  return intervals ? phase(this, 3, 1, createObjectBlock(1, intervals), name) : phase(this, 3, 0, nullptr, name);
}

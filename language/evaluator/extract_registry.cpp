#include "language/evaluator/extract_registry.h"

#include <algorithm>
#include <vector>
#include "language/evaluator/post_solve_expr.h"
#include "language/evaluator/random_expr.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/evaluator/tuple_map_nodes.h"
#include "language/evaluator/tuple_set_nodes.h"

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/func_nodes.h"
#include "language/evaluator/piecewise_nodes.h"
#include "language/evaluator/symbol_compare.h"
#include "language/evaluator/symbol_array.h"
#include "modelling/env/env.h"
#include "modelling/objects/extractable.h"

namespace {

template <class T>
void useIndex(QorInternalArray<T*, QorEnvI>& table, long index) {
  if (index >= table.capacity) {
    long capacity = 1;
    while (index >= capacity) capacity *= 2;
    QorEnvI* env = table.allocator;
    T** storage = static_cast<T**>(env->alloc(sizeof(T*) * capacity));
    for (long i = 0; i < table.size; ++i) storage[i] = table.data[i];
    if (table.data) env->free(table.data, sizeof(T*) * table.capacity);
    table.data = storage;
    table.capacity = capacity;
  }
  for (long i = table.size; i <= index; ++i) table.data[i] = nullptr;
  table.size = index + 1;
}

template <class T>
void reset(QorInternalArray<T*, QorEnvI>& table) {
  if (table.capacity > 0) table.allocator->free(table.data, sizeof(T*) * table.capacity);
  table.capacity = 0;
  table.size = 0;
  table.data = nullptr;
}

template <class T>
void freeHandlers(QorInternalArray<T*, QorEnvI>& table) {
  // Handlers are stateless and one pointer wide: their size is that of a
  // polymorphic object without data.
  for (long i = 0; i < table.size; ++i) {
    if (table.data[i]) table.allocator->free(table.data[i], sizeof(void*));
    table.data[i] = nullptr;
  }
  reset(table);
}

template <class T>
void store(QorInternalArray<T*, QorEnvI>& table, long index, T* handler) {
  if (index >= table.size) useIndex(table, index);
  table.data[index] = handler;
}

}  // namespace

void QorEvalTableUseIndex(QorEvalExtractorTable& table, long index) { useIndex(table, index); }
void QorEvalTableUseIndex(QorEvalChangerTable& table, long index) { useIndex(table, index); }
void QorEvalTableReset(QorEvalExtractorTable& table) { reset(table); }
void QorEvalTableReset(QorEvalChangerTable& table) { reset(table); }
void QorEvalTableFreeHandlers(QorEvalExtractorTable& table) { freeHandlers(table); }
void QorEvalTableFreeHandlers(QorEvalChangerTable& table) { freeHandlers(table); }
namespace {

// The environments' own registration (the builder installs the same one on
// all of them) and the ones added after it, each once.
QorExtractorRegistration baseRegistration = nullptr;
std::vector<QorExtractorRegistration> chainedRegistrations;

void runChainedRegistrations(QorModelEvaluatorI* evaluator) {
  if (baseRegistration) baseRegistration(evaluator);
  for (QorExtractorRegistration r : chainedRegistrations) r(evaluator);
}

}  // namespace

bool QorEvalChainRegistration(QorEnvI* env, QorExtractorRegistration registration) {
  if (!env || !registration) return false;
  bool fresh = false;
  QorExtractorRegistration current = env->getExtractors();
  if (current != &runChainedRegistrations) {
    if (current) baseRegistration = current;
    env->setExtractors(&runChainedRegistrations);
    fresh = true;
  }
  if (std::find(chainedRegistrations.begin(), chainedRegistrations.end(), registration) == chainedRegistrations.end()) {
    chainedRegistrations.push_back(registration);
    fresh = true;
  }
  return fresh;
}

void QorEvalRegister(QorEvalExtractorTable& table, long typeIndex, QorModelEvaluatorInnerExtractor* handler) {
  store(table, typeIndex, handler);
}
void QorEvalRegister(QorEvalChangerTable& table, long typeIndex, QorModelEvaluatorInnerChanger* handler) {
  store(table, typeIndex, handler);
}

QorModelEvaluatorInnerExtractor* QorEvalFindExtractor(const QorEvalExtractorTable& table,
                                                      const QorExtractableI* object) {
  long index = object->getTypeIndex();
  if (index < 0 || index >= table.size) return nullptr;
  return table.data[index];
}

QorModelEvaluatorInnerChanger* QorEvalFindChanger(const QorEvalChangerTable& table, const QorChange* change) {
  long index = change->getTypeIndex();
  if (index < 0 || index >= table.size) return nullptr;
  return table.data[index];
}

bool QorEvalRunExtractor(const QorEvalExtractorTable& table, QorAdvModelEvaluatorI* evaluator,
                         const QorExtractableI* object, void** slot) {
  QorModelEvaluatorInnerExtractor* extractor = QorEvalFindExtractor(table, object);
  if (!extractor) return false;
  QorEvalExprI* node = extractor->extract(evaluator, object);
  *slot = node;
  return node != nullptr;
}

void QorModelEvaluatorCommonExtractor::RegisterInto(QorEvalExtractorTable& table) {
  QorEvalRegisterArithExtractors(table);
  QorEvalRegisterLinearExtractors(table);
  QorEvalRegisterLeafExtractors(table);
  QorEvalRegisterComprehensionExtractors(table);
  QorEvalRegisterSetExtractors(table);
  QorEvalRegisterSubMapExtractors(table);
  QorEvalRegisterConstraintExtractors(table);
  QorEvalRegisterTupleExtractors(table);
  QorEvalRegisterTupleMapExtractors(table);
  QorEvalRegisterTupleSetExtractors(table);
  QorEvalRegisterPiecewiseExtractors(table);
  QorEvalRegisterFuncExtractors(table);
  QorEvalRegisterSymbolCompareExtractors(table);
  QorEvalRegisterSymbolArrayExtractors(table);
  QorEvalRegisterRandomExtractors(table);
  QorEvalRegisterPostSolveExtractors(table);
}

void QorModelEvaluatorCommonExtractor::RegisterOn(QorAdvModelEvaluatorI* evaluator) {
  RegisterInto(evaluator->getExtractorTable());
}

void QorModelEvaluatorCommonChanger::RegisterOn(QorAdvModelEvaluatorI* evaluator) {
  RegisterInto(evaluator->getChangerTable());
}

QorEvalHandlerTables QorEvalGetHandlerTables(const QorAdvModelEvaluatorI* evaluator) {
  auto* ev = const_cast<QorAdvModelEvaluatorI*>(evaluator);
  return QorEvalHandlerTables{&ev->getExtractorTable(), &ev->getChangerTable()};
}

// The evaluator owns its tables and releases them itself.
void QorEvalDropHandlerTables(const QorAdvModelEvaluatorI*) {}

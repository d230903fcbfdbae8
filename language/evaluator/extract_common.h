// What every extractor of the modelling layer's classes shares: the handler
// template, child extraction, shared constants, truth nodes and the folding
// builders, each reached through one function here.
#pragma once

#include <new>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_registry.h"
#include "modelling/env/env.h"

class QorNumExprI;
class QorNumVarI;
class QorModelEvaluatorSolutionGetterBaseI;
class QorEvalConstraintI;

// One handler class per modelling class: F builds the node of an X.
template <class X, QorEvalExprI* (*F)(QorAdvModelEvaluatorI*, const X*)>
class QorEvalExtractorOf final : public QorModelEvaluatorInnerExtractor {
 public:
  QorEvalExprI* extract(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object) const override {
    return F(evaluator, static_cast<const X*>(object));
  }
};

// Allocates the handler from the table's environment, then stores it at the
// class's type index (numbering the class on its first use).
template <class X, QorEvalExprI* (*F)(QorAdvModelEvaluatorI*, const X*)>
void QorEvalRegisterExtractor(QorEvalExtractorTable& table) {
  void* where = table.allocator->alloc(sizeof(QorEvalExtractorOf<X, F>));
  auto* handler = new (where) QorEvalExtractorOf<X, F>();
  QorEvalRegister(table, X::GetTypeIndex(), handler);
}

// The registration of each family, in the order RegisterInto runs them.
void QorEvalRegisterArithExtractors(QorEvalExtractorTable& table);
void QorEvalRegisterLinearExtractors(QorEvalExtractorTable& table);
void QorEvalRegisterLeafExtractors(QorEvalExtractorTable& table);
void QorEvalRegisterComprehensionExtractors(QorEvalExtractorTable& table);
void QorEvalRegisterSetExtractors(QorEvalExtractorTable& table);
void QorEvalRegisterSubMapExtractors(QorEvalExtractorTable& table);
void QorEvalRegisterConstraintExtractors(QorEvalExtractorTable& table);

// The node recorded for an object, null when it has none; raises
// "Model has been changed" while the evaluator carries its changed mark.
QorEvalExprI* QorEvalGetExpr(const QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object);
// Extracts a child (counting one use) and answers its node.
QorEvalExprI* QorEvalChild(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* child);
inline QorEvalNumExprI* QorEvalNumChild(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* child) {
  return static_cast<QorEvalNumExprI*>(QorEvalChild(evaluator, child));
}
inline QorEvalIntExprI* QorEvalIntChild(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* child) {
  return static_cast<QorEvalIntExprI*>(QorEvalChild(evaluator, child));
}
inline QorEvalConstraintI* QorEvalCtChild(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* child) {
  return static_cast<QorEvalConstraintI*>(QorEvalChild(evaluator, child));
}

// Makes observer recompute whenever the evaluator moves to another instantiation.
void QorEvalObserveCount(QorAdvModelEvaluatorI* evaluator, QorEvalExprI* observer);

// Shared constants; owner is recorded when the constant is first made.
QorEvalIntExprI* QorEvalIntConst(QorAdvModelEvaluatorI* evaluator, long value, const QorExtractableI* owner);
QorEvalNumExprI* QorEvalNumConst(QorAdvModelEvaluatorI* evaluator, double value, const QorExtractableI* owner);
QorEvalExprI* QorEvalSymbolConst(QorAdvModelEvaluatorI* evaluator, QorSymbolI* symbol,
                                 const QorExtractableI* owner);
// The evaluator's true and false constraint nodes.
QorEvalConstraintI* QorEvalTrue(QorAdvModelEvaluatorI* evaluator);
QorEvalConstraintI* QorEvalFalse(QorAdvModelEvaluatorI* evaluator);
bool QorEvalIsTrueNode(QorAdvModelEvaluatorI* evaluator, const QorEvalExprI* node);
bool QorEvalIsFalseNode(QorAdvModelEvaluatorI* evaluator, const QorEvalExprI* node);

// Constant test and value of a numeric node.
bool QorEvalIsConst(const QorEvalExprI* node);
double QorEvalConstValue(QorEvalExprI* node);

// Folding builders of products, quotients and sums.
QorEvalIntExprI* QorEvalBuildIntTimes(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                      QorEvalIntExprI* a, QorEvalIntExprI* b);
QorEvalNumExprI* QorEvalBuildNumTimes(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                      QorEvalNumExprI* a, QorEvalNumExprI* b);
QorEvalIntExprI* QorEvalBuildIntDiv(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                    QorEvalIntExprI* a, QorEvalIntExprI* b);
QorEvalNumExprI* QorEvalBuildNumDiv(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                    QorEvalNumExprI* a, QorEvalNumExprI* b);
QorEvalIntExprI* QorEvalBuildIntSum(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                    QorEvalIntExprI* a, QorEvalIntExprI* b);
QorEvalNumExprI* QorEvalBuildNumSum(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                    QorEvalNumExprI* a, QorEvalNumExprI* b);
// The array comes from the node allocator and belongs to the builder.
QorEvalIntExprI* QorEvalBuildIntSumArray(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object, long n,
                                         QorEvalIntExprI** nodes);
QorEvalNumExprI* QorEvalBuildFloatSumArray(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                           long n, QorEvalNumExprI** nodes);
// lb <= expr <= ub as a constraint node (expr extracted unless lb > ub).
QorEvalConstraintI* QorEvalExtractRange(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object, double lb,
                                        double ub, const QorNumExprI* expr);

// An array of n node pointers from the node allocator.
template <class T>
T** QorEvalNodeArray(QorAdvModelEvaluatorI* evaluator, long n) {
  if (n <= 0) return nullptr;
  void* where = evaluator->nodeAllocator->allocate(sizeof(T*) * n);
  T** array = static_cast<T**>(where);
  for (long i = 0; i < n; ++i) array[i] = nullptr;
  return array;
}

// A new node of class T from the node allocator, built with the evaluator first.
template <class T, class... Args>
T* QorEvalMake(QorAdvModelEvaluatorI* evaluator, Args&&... args) {
  return QorEvalNew<T>(evaluator->nodeAllocator, evaluator, static_cast<Args&&>(args)...);
}

// Reads a decision variable's value in the solution an installed getter
// stands for (integer variables through the integer reader). The layer that
// installs solution getters on evaluators sets it; answers false when the
// getter has no value for the variable.
typedef bool (*QorEvalSolutionValueReader)(const QorModelEvaluatorSolutionGetterBaseI* getter, const QorNumVarI* var,
                                           bool integer, double* value);
void QorEvalSetSolutionValueReader(QorEvalSolutionValueReader reader);
QorEvalSolutionValueReader QorEvalGetSolutionValueReader();

inline QorExtractableI* QorEvalMutable(const QorExtractableI* object) {
  return const_cast<QorExtractableI*>(object);
}

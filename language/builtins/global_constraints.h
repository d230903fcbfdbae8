// Built-ins that post the global constraints and expressions of
// constraint-engine models. Their array arguments become collected maps;
// the constructs themselves live in the constraint layer above this library,
// which installs the operations that build them.
#pragma once

#include "language/builtins/families.h"

class QorEnvI;
class QorExtractableI;
class QorIntExprArray;
class QorIntExprI;
class QorNumCollectedMapI;
class QorNumExprI;
class QorConstraintI;
class QorTupleSetExprI;

// What the built-ins need of the constraint layer: one constructor call per
// construct, every object from env's allocator and without a name.
class QorKalGlobalConstructOps {
public:
  // The constructs over one map and nothing else.
  enum MapKind { ALL_DIFF, STRONG, INFERRED, SUB_CIRCUIT, STANDARD_DEVIATION };

  virtual ~QorKalGlobalConstructOps() = default;

  // The installed operations; an internal error when none are.
  static const QorKalGlobalConstructOps& Get();
  static void Install(const QorKalGlobalConstructOps* ops) { _installed = ops; }
  static const QorKalGlobalConstructOps* GetInstalled() { return _installed; }

  virtual QorExtractableI* singleMap(QorEnvI* env, MapKind kind, QorNumCollectedMapI* map) const = 0;
  virtual QorConstraintI* allMinDistance(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprI* offset) const = 0;
  // STRONG or INFERRED over the expressions (the construct copies the array).
  virtual QorConstraintI* exprArray(QorEnvI* env, MapKind kind, const QorIntExprArray& exprs) const = 0;
  virtual QorConstraintI* inverse(QorEnvI* env, QorNumCollectedMapI* f, QorNumCollectedMapI* invf) const = 0;
  virtual QorConstraintI* lex(QorEnvI* env, QorNumCollectedMapI* x, QorNumCollectedMapI* y, long strict) const = 0;
  // used may be null.
  virtual QorConstraintI* pack(QorEnvI* env, QorNumCollectedMapI* load, QorNumCollectedMapI* where,
                               QorNumCollectedMapI* weight, QorIntExprI* used) const = 0;
  // Takes over the array object; compatible 1 allows the tuples, 0 forbids them.
  virtual QorConstraintI* table(QorEnvI* env, const QorIntExprArray& exprs, QorTupleSetExprI* tuples,
                                long compatible) const = 0;
  virtual QorIntExprI* count(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprI* value) const = 0;
  // An integer element over a map of integers or integer expressions, a
  // float one otherwise.
  virtual QorNumExprI* element(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprI* index) const = 0;

private:
  static inline const QorKalGlobalConstructOps* _installed = nullptr;
};

// One map argument; the constraints are recorded, the expression is not.
class QorKalSingleMapGlobal : public QorKalBuiltinFunction {
public:
  QorKalSingleMapGlobal(const QorKalFunctionId& id, const QorKalType& result, const char* className, Rule rule,
                        bool arithmetic, const QorKalType* dexprType, long ruleArg,
                        QorKalGlobalConstructOps::MapKind kind)
      : QorKalBuiltinFunction(id, result, className, rule, arithmetic, dexprType, ruleArg), kind(kind) {}
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;

private:
  QorKalGlobalConstructOps::MapKind kind;
};

#define KAL_GLOBAL_SINGLE_MAP(Name, Kind)                                                                \
  class Name final : public QorKalSingleMapGlobal {                                                    \
  public:                                                                                              \
    Name(const QorKalFunctionId& id, const QorKalType& result, const char* className, Rule rule,        \
         bool arithmetic, const QorKalType* dexprType, long ruleArg)                                    \
        : QorKalSingleMapGlobal(id, result, className, rule, arithmetic, dexprType, ruleArg,            \
                                QorKalGlobalConstructOps::Kind) {}                                      \
  };

KAL_GLOBAL_SINGLE_MAP(AllDiffCt, ALL_DIFF)
KAL_GLOBAL_SINGLE_MAP(StrongCt, STRONG)
KAL_GLOBAL_SINGLE_MAP(InferredCt, INFERRED)
KAL_GLOBAL_SINGLE_MAP(SubCircuitCt, SUB_CIRCUIT)
KAL_GLOBAL_SINGLE_MAP(StandardDeviationCt, STANDARD_DEVIATION)
#undef KAL_GLOBAL_SINGLE_MAP

#define KAL_GLOBAL_LEAF(Name, Base)                                                                   \
  class Name final : public Base {                                                                   \
  public:                                                                                            \
    using Base::Base;                                                                                \
    QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override; \
  };

KAL_GLOBAL_LEAF(AllMinDistanceCt, QorKalBuiltinFunction)
KAL_GLOBAL_LEAF(CountCt, QorKalBuiltinFunction)
KAL_GLOBAL_LEAF(LexCt, QorKalBuiltinFunction)
KAL_GLOBAL_LEAF(StrictLexCt, QorKalBuiltinFunction)
KAL_GLOBAL_LEAF(PackCt, QorKalBuiltinFunction)
KAL_GLOBAL_LEAF(PackIntCt, QorKalBuiltinFunction)
KAL_GLOBAL_LEAF(InverseCt, QorKalBuiltinFunction)
KAL_GLOBAL_LEAF(StrongMultiArgsCt, QorKalBuiltinFunction)
KAL_GLOBAL_LEAF(InferredMultiArgsCt, QorKalBuiltinFunction)
KAL_GLOBAL_LEAF(ElementFunction, AbstractBinaryFunction)
#undef KAL_GLOBAL_LEAF

// Table constraints: a tuple set, then the integers of one tuple.
class AbstractTableConstraint : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorTupleSetExprI* tuples,
                             QorIntExprArray& exprs) const = 0;
};

class AllowedAssignmentsCt final : public AbstractTableConstraint {
public:
  using AbstractTableConstraint::AbstractTableConstraint;
  using AbstractTableConstraint::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorTupleSetExprI* tuples,
                     QorIntExprArray& exprs) const override;
};

class ForbiddenAssignmentsCt final : public AbstractTableConstraint {
public:
  using AbstractTableConstraint::AbstractTableConstraint;
  using AbstractTableConstraint::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorTupleSetExprI* tuples,
                     QorIntExprArray& exprs) const override;
};

// The function object of a registration of the classes above, or null.
QorKalBuiltinFunction* QorKalMakeGlobalConstraintBuiltin(const QorKalFunctionId& id, const QorKalType& result,
                                                         const char* className, QorKalBuiltinFunction::Rule rule,
                                                         bool arithmetic, const QorKalType* dexprType, long ruleArg);

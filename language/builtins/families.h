// Families of built-in functions that build their own results: the integer
// and float binary operators, minl/maxl/staticLex lists, the logical
// operators and the aggregates. Each family unpacks the argument values
// through the object factory and hands typed operands to its leaf classes.
#pragma once

#include <vector>

#include "language/builtins/builtin.h"

class QorIntExprI;
class QorNumExprI;
class QorConstraintI;
class QorGeneratorI;

// The generators of an aggregate, handed over as a POINTER value.
using QorKalGeneratorList = std::vector<QorGeneratorI*>;

class AbstractBinaryFunction : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
};

class AbstractUnaryFunction : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
};

class AbstractBinaryIntFunction : public AbstractBinaryFunction {
public:
  using AbstractBinaryFunction::AbstractBinaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorIntExprI* a, QorIntExprI* b) const = 0;
};

class AbstractBinaryNumFunction : public AbstractBinaryFunction {
public:
  using AbstractBinaryFunction::AbstractBinaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorNumExprI* a, QorNumExprI* b) const = 0;
};

class AbstractNaryIntFunction : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, const std::vector<QorIntExprI*>& args) const = 0;
};

class AbstractNaryNumFunction : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, const std::vector<QorNumExprI*>& args) const = 0;
};

class AbstractBinaryConstraintFunction : public AbstractBinaryFunction {
public:
  using AbstractBinaryFunction::AbstractBinaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorConstraintI* a, QorConstraintI* b) const = 0;
};

class AbstractUnaryConstraintFunction : public AbstractUnaryFunction {
public:
  using AbstractUnaryFunction::AbstractUnaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorConstraintI* a) const = 0;
};

class AbstractAggregateFunction : public AbstractUnaryFunction {
public:
  using AbstractUnaryFunction::AbstractUnaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalGeneratorList* generators,
                             QorNumExprI* body) const = 0;
};

class AbstractAggregateBoolFunction : public AbstractUnaryFunction {
public:
  using AbstractUnaryFunction::AbstractUnaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalGeneratorList* generators,
                             QorConstraintI* body) const = 0;
};

// lo OP e OP hi over integers or floats; the leaf names its pair of comparisons.
class AbstractRangeCtInt : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorIntExprI* lo, QorIntExprI* e,
                             QorIntExprI* hi) const = 0;
};

class AbstractRangeCtNum : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorNumExprI* lo, QorNumExprI* e,
                             QorNumExprI* hi) const = 0;
};

// One integer argument: constants take the constant path, expressions the
// expression path.
class AbstractUnaryIntFunction : public AbstractUnaryFunction {
public:
  using AbstractUnaryFunction::AbstractUnaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorIntExprI* e) const = 0;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, long n) const = 0;
};

// One float argument, likewise.
class AbstractUnaryNumFunction : public AbstractUnaryFunction {
public:
  using AbstractUnaryFunction::AbstractUnaryFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, QorNumExprI* e) const = 0;
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, double x) const = 0;
};

class NegInt final : public AbstractUnaryIntFunction {
public:
  using AbstractUnaryIntFunction::AbstractUnaryIntFunction;
  using AbstractUnaryIntFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorIntExprI* e) const override;
  QorKalValue invoke(const QorKalKorvelFactory& factory, long n) const override;
};

// rand(n): a random-integer expression, even over a constant bound.
class RandInt final : public AbstractUnaryIntFunction {
public:
  using AbstractUnaryIntFunction::AbstractUnaryIntFunction;
  using AbstractUnaryIntFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorIntExprI* e) const override;
  QorKalValue invoke(const QorKalKorvelFactory& factory, long n) const override;
};

// srand(seed): reseeds at once and answers the seed used.
class SRand final : public AbstractUnaryIntFunction {
public:
  using AbstractUnaryIntFunction::AbstractUnaryIntFunction;
  using AbstractUnaryIntFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorIntExprI* e) const override;
  QorKalValue invoke(const QorKalKorvelFactory& factory, long n) const override;
};

// rand(): a random integer below 2^53 - 1.
class RandInt0 final : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};

class NegNum final : public AbstractUnaryNumFunction {
public:
  using AbstractUnaryNumFunction::AbstractUnaryNumFunction;
  using AbstractUnaryNumFunction::invoke;
  QorKalValue invoke(const QorKalKorvelFactory& factory, QorNumExprI* e) const override;
  QorKalValue invoke(const QorKalKorvelFactory& factory, double x) const override;
};

#define KAL_BUILTIN_LEAF(Name, Base, ...)                                              \
  class Name final : public Base {                                                    \
  public:                                                                             \
    using Base::Base;                                                                 \
    using Base::invoke;                                                               \
    QorKalValue invoke(const QorKalKorvelFactory& factory, __VA_ARGS__) const override; \
  };

KAL_BUILTIN_LEAF(PlusInt, AbstractBinaryIntFunction, QorIntExprI* a, QorIntExprI* b)
KAL_BUILTIN_LEAF(MinusInt, AbstractBinaryIntFunction, QorIntExprI* a, QorIntExprI* b)
KAL_BUILTIN_LEAF(MultInt, AbstractBinaryIntFunction, QorIntExprI* a, QorIntExprI* b)
KAL_BUILTIN_LEAF(DivInt, AbstractBinaryIntFunction, QorIntExprI* a, QorIntExprI* b)
KAL_BUILTIN_LEAF(ModInt, AbstractBinaryIntFunction, QorIntExprI* a, QorIntExprI* b)
KAL_BUILTIN_LEAF(EqInt, AbstractBinaryIntFunction, QorIntExprI* a, QorIntExprI* b)
KAL_BUILTIN_LEAF(LtInt, AbstractBinaryIntFunction, QorIntExprI* a, QorIntExprI* b)
KAL_BUILTIN_LEAF(GtInt, AbstractBinaryIntFunction, QorIntExprI* a, QorIntExprI* b)

KAL_BUILTIN_LEAF(PlusNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)
KAL_BUILTIN_LEAF(MinusNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)
KAL_BUILTIN_LEAF(MultNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)
KAL_BUILTIN_LEAF(DivNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)
KAL_BUILTIN_LEAF(EqNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)
KAL_BUILTIN_LEAF(NeNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)
KAL_BUILTIN_LEAF(LeNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)
KAL_BUILTIN_LEAF(GeNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)
KAL_BUILTIN_LEAF(LtNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)
KAL_BUILTIN_LEAF(GtNum, AbstractBinaryNumFunction, QorNumExprI* a, QorNumExprI* b)

KAL_BUILTIN_LEAF(MinlInt, AbstractNaryIntFunction, const std::vector<QorIntExprI*>& args)
KAL_BUILTIN_LEAF(MaxlInt, AbstractNaryIntFunction, const std::vector<QorIntExprI*>& args)
KAL_BUILTIN_LEAF(MinlNum, AbstractNaryNumFunction, const std::vector<QorNumExprI*>& args)
KAL_BUILTIN_LEAF(MaxlNum, AbstractNaryNumFunction, const std::vector<QorNumExprI*>& args)
KAL_BUILTIN_LEAF(StaticLexNumListMC, AbstractNaryNumFunction, const std::vector<QorNumExprI*>& args)

KAL_BUILTIN_LEAF(AndCt, AbstractBinaryConstraintFunction, QorConstraintI* a, QorConstraintI* b)
KAL_BUILTIN_LEAF(OrCt, AbstractBinaryConstraintFunction, QorConstraintI* a, QorConstraintI* b)
KAL_BUILTIN_LEAF(ImplyCt, AbstractBinaryConstraintFunction, QorConstraintI* a, QorConstraintI* b)
KAL_BUILTIN_LEAF(NotCt, AbstractUnaryConstraintFunction, QorConstraintI* a)

KAL_BUILTIN_LEAF(SumInt, AbstractAggregateFunction, const QorKalGeneratorList* generators, QorNumExprI* body)
KAL_BUILTIN_LEAF(SumNum, AbstractAggregateFunction, const QorKalGeneratorList* generators, QorNumExprI* body)
KAL_BUILTIN_LEAF(ProdInt, AbstractAggregateFunction, const QorKalGeneratorList* generators, QorNumExprI* body)
KAL_BUILTIN_LEAF(ProdNum, AbstractAggregateFunction, const QorKalGeneratorList* generators, QorNumExprI* body)
KAL_BUILTIN_LEAF(MinInt, AbstractAggregateFunction, const QorKalGeneratorList* generators, QorNumExprI* body)
KAL_BUILTIN_LEAF(MinNum, AbstractAggregateFunction, const QorKalGeneratorList* generators, QorNumExprI* body)
KAL_BUILTIN_LEAF(MaxInt, AbstractAggregateFunction, const QorKalGeneratorList* generators, QorNumExprI* body)
KAL_BUILTIN_LEAF(MaxNum, AbstractAggregateFunction, const QorKalGeneratorList* generators, QorNumExprI* body)
KAL_BUILTIN_LEAF(AggAndCt, AbstractAggregateBoolFunction, const QorKalGeneratorList* generators, QorConstraintI* body)
KAL_BUILTIN_LEAF(AggOrCt, AbstractAggregateBoolFunction, const QorKalGeneratorList* generators, QorConstraintI* body)

KAL_BUILTIN_LEAF(RangeCtLELEInt, AbstractRangeCtInt, QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi)
KAL_BUILTIN_LEAF(RangeCtLELENum, AbstractRangeCtNum, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi)
KAL_BUILTIN_LEAF(RangeCtLELTInt, AbstractRangeCtInt, QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi)
KAL_BUILTIN_LEAF(RangeCtLELTNum, AbstractRangeCtNum, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi)
KAL_BUILTIN_LEAF(RangeCtLTLEInt, AbstractRangeCtInt, QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi)
KAL_BUILTIN_LEAF(RangeCtLTLENum, AbstractRangeCtNum, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi)
KAL_BUILTIN_LEAF(RangeCtLTLTInt, AbstractRangeCtInt, QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi)
KAL_BUILTIN_LEAF(RangeCtLTLTNum, AbstractRangeCtNum, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi)
KAL_BUILTIN_LEAF(RangeCtGEGEInt, AbstractRangeCtInt, QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi)
KAL_BUILTIN_LEAF(RangeCtGEGENum, AbstractRangeCtNum, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi)
KAL_BUILTIN_LEAF(RangeCtGEGTInt, AbstractRangeCtInt, QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi)
KAL_BUILTIN_LEAF(RangeCtGEGTNum, AbstractRangeCtNum, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi)
KAL_BUILTIN_LEAF(RangeCtGTGEInt, AbstractRangeCtInt, QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi)
KAL_BUILTIN_LEAF(RangeCtGTGENum, AbstractRangeCtNum, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi)
KAL_BUILTIN_LEAF(RangeCtGTGTInt, AbstractRangeCtInt, QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi)
KAL_BUILTIN_LEAF(RangeCtGTGTNum, AbstractRangeCtNum, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi)

#undef KAL_BUILTIN_LEAF

// The body of a forall is a constraint: its own generic invoke unpacks it.
class ForAll final : public AbstractAggregateFunction {
public:
  using AbstractAggregateFunction::AbstractAggregateFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalGeneratorList* generators,
                     QorNumExprI* body) const override;
};

// "staticLex" over one to four criteria.
class StaticLexMC : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};
class StaticLex1MC final : public StaticLexMC {
public:
  using StaticLexMC::StaticLexMC;
};
class StaticLex2MC final : public StaticLexMC {
public:
  using StaticLexMC::StaticLexMC;
};
class StaticLex3MC final : public StaticLexMC {
public:
  using StaticLexMC::StaticLexMC;
};
class StaticLex4MC final : public StaticLexMC {
public:
  using StaticLexMC::StaticLexMC;
};
// "staticLex" over an array of criteria; "staticLexFull" over criteria,
// weights, priorities and absolute and relative tolerances.
class StaticLexAllMC final : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};
class StaticLexAllFullMC final : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};

// "operator&&" over any number of constraints.
class BooleanBlock final : public QorKalBuiltinFunction {
public:
  using QorKalBuiltinFunction::QorKalBuiltinFunction;
  QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override;
};

// Set-valued aggregates over an extended comprehension: the set of the body's
// values (a set comprehension), and the union and the intersection of the
// sets a set-valued body takes. One family per item type; the model
// evaluator computes their values.
#pragma once

#include <iosfwd>

#include "language/tuples/extended_comprehension.h"
#include "modelling/expr/conversion.h"
#include "modelling/objects/symbol_expr.h"

class QorTupleSchemaI;

// The texts of the three kinds.
enum QorAggregateSetKind : int32_t { QorAggregateSetForm = 0, QorAggregateUnionForm = 1, QorAggregateInterForm = 2 };

#define QOR_AGGREGATE_SET_DECL(X, Base, Kind, Extra)                           \
  class X : public Base {                                                      \
    QOR_RTTI_DECL(X, Base)                                                     \
    QOR_CP_HOOKS_DECL(X)                                                       \
   public:                                                                     \
    explicit X(QorExtendedComprehensionI* comprehension);                      \
    ~X() override;                                                             \
    QorExtractableI* makeClone(QorEnvI* env) const override;                   \
    void visitSubExtractables(QorExtractableVisitor* visitor) override;        \
    void display(std::ostream& out) const override;                            \
    QorExtendedComprehensionI* getComprehension() const { return _comprehension; } \
    static constexpr QorAggregateSetKind kind = Kind;                          \
    Extra                                                                      \
   private:                                                                    \
    QorExtendedComprehensionI* _comprehension;                                 \
  };

#define QOR_AGGREGATE_SET_NUMERIC                                              \
  double eval(QorAlgorithm alg) const override;
#define QOR_AGGREGATE_SET_INTEGER                                              \
  double eval(QorAlgorithm alg) const override;                                \
  bool isInteger() const override { return true; }
#define QOR_AGGREGATE_SET_NONE

QOR_AGGREGATE_SET_DECL(QorIntAggregateSetExprI, QorIntCollectionExprI, QorAggregateSetForm, QOR_AGGREGATE_SET_INTEGER)
QOR_AGGREGATE_SET_DECL(QorIntAggregateUnionSetExprI, QorIntCollectionExprI, QorAggregateUnionForm,
                       QOR_AGGREGATE_SET_INTEGER)
QOR_AGGREGATE_SET_DECL(QorIntAggregateInterSetExprI, QorIntCollectionExprI, QorAggregateInterForm,
                       QOR_AGGREGATE_SET_INTEGER)
QOR_AGGREGATE_SET_DECL(QorNumAggregateSetExprI, QorNumCollectionExprI, QorAggregateSetForm, QOR_AGGREGATE_SET_NUMERIC)
QOR_AGGREGATE_SET_DECL(QorNumAggregateUnionSetExprI, QorNumCollectionExprI, QorAggregateUnionForm,
                       QOR_AGGREGATE_SET_NUMERIC)
QOR_AGGREGATE_SET_DECL(QorNumAggregateInterSetExprI, QorNumCollectionExprI, QorAggregateInterForm,
                       QOR_AGGREGATE_SET_NUMERIC)
QOR_AGGREGATE_SET_DECL(QorSymbolAggregateSetExprI, QorSymbolCollectionExprI, QorAggregateSetForm, QOR_AGGREGATE_SET_NONE)
QOR_AGGREGATE_SET_DECL(QorSymbolAggregateUnionSetExprI, QorSymbolCollectionExprI, QorAggregateUnionForm,
                       QOR_AGGREGATE_SET_NONE)
QOR_AGGREGATE_SET_DECL(QorSymbolAggregateInterSetExprI, QorSymbolCollectionExprI, QorAggregateInterForm,
                       QOR_AGGREGATE_SET_NONE)

#undef QOR_AGGREGATE_SET_DECL
#undef QOR_AGGREGATE_SET_NUMERIC
#undef QOR_AGGREGATE_SET_INTEGER
#undef QOR_AGGREGATE_SET_NONE

// The tuple family keeps a schema (QorSchemaExprI's field).
#define QOR_TUPLE_AGGREGATE_SET_DECL(X, Kind)                                   \
  class X : public QorTupleSetExprI {                                          \
    QOR_RTTI_DECL(X, QorTupleSetExprI)                                         \
    QOR_CP_HOOKS_DECL(X)                                                       \
   public:                                                                     \
    ~X() override;                                                             \
    QorExtractableI* makeClone(QorEnvI* env) const override;                   \
    void visitSubExtractables(QorExtractableVisitor* visitor) override;        \
    void display(std::ostream& out) const override;                            \
    QorExtendedComprehensionI* getComprehension() const { return _comprehension; } \
    static constexpr QorAggregateSetKind kind = Kind;                          \
   private:                                                                    \
    QorExtendedComprehensionI* _comprehension;                                 \
                                                                               \
   public:

// The set form shares its schema with the environment's end-collection callback.
QOR_TUPLE_AGGREGATE_SET_DECL(QorTupleAggregateSetExprI, QorAggregateSetForm)
  QorTupleAggregateSetExprI(const QorTupleSchemaI* schema, QorExtendedComprehensionI* comprehension);
};
// Takes its body's schema.
QOR_TUPLE_AGGREGATE_SET_DECL(QorTupleAggregateUnionSetExprI, QorAggregateUnionForm)
  explicit QorTupleAggregateUnionSetExprI(QorExtendedComprehensionI* comprehension);
};
// Also takes its body's schema, so that an empty result knows its columns.
QOR_TUPLE_AGGREGATE_SET_DECL(QorTupleAggregateInterSetExprI, QorAggregateInterForm)
  explicit QorTupleAggregateInterSetExprI(QorExtendedComprehensionI* comprehension);
};

#undef QOR_TUPLE_AGGREGATE_SET_DECL

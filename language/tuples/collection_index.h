// Indexes whose values are sets: the set-valued fields of a tuple bound by a
// tuple pattern (<n, members> in Groups). Each stands for the set of the
// current instantiation and is itself a set expression.
#pragma once

#include <iosfwd>

#include "language/tuples/set_exprs.h"
#include "modelling/objects/symbol_expr.h"

#define QOR_COLLECTION_INDEX_CLASS(X, Base)                                  \
  class X : public Base {                                                     \
    QOR_RTTI_DECL(X, Base)                                                    \
    QOR_CP_HOOKS_DECL(X)                                                      \
   public:                                                                    \
    explicit X(QorEnvI* env, const char* name = nullptr) : Base(env, name) {} \
    QorExtractableI* makeClone(QorEnvI* env) const override;                  \
    void visitSubExtractables(QorExtractableVisitor* visitor) override;       \
    void display(std::ostream& out) const override;                           \
    bool hasNongroundType() const override { return true; }                   \
    bool isGround() const override { return false; }                           \
    double eval(QorAlgorithm alg) const;                                      \
  };
QOR_COLLECTION_INDEX_CLASS(QorIntCollectionIndexI, QorIntCollectionExprI)
QOR_COLLECTION_INDEX_CLASS(QorNumCollectionIndexI, QorNumCollectionExprI)
QOR_COLLECTION_INDEX_CLASS(QorSymbolCollectionIndexI, QorSymbolCollectionExprI)
#undef QOR_COLLECTION_INDEX_CLASS

// The element, at a non-constant index, of an array stored as a set: in a
// tuple column (map slot) or behind an index over arrays (collection slot).
// Only the model evaluator's slot nodes compute them.
#pragma once

#include "language/arrays/kal_object.h"
#include "modelling/expr/num_expr.h"

#define QOR_SLOT_IN_TUPLE_DECL(X, Base)                                       \
  class X : public Base {                                                     \
    QOR_RTTI_DECL(X, Base)                                                    \
    QOR_CP_HOOKS_DECL(X)                                                      \
   public:                                                                    \
    /* array: the tuple column or the index (no use taken); slot: the index   \
       value, whose expression part gets one use. */                          \
    X(QorEnvI* env, QorExtractableI* array, const QorKalObject& slot);        \
    ~X() override;                                                            \
    QorExtractableI* makeClone(QorEnvI* env) const override;                  \
    void visitSubExtractables(QorExtractableVisitor* visitor) override;       \
    void display(std::ostream& out) const override;                           \
    double eval(QorAlgorithm alg) const override;                             \
    QorExtractableI* getArray() const { return _array; }                      \
    const QorKalObject& getSlot() const { return _slot; }                     \
                                                                              \
   private:                                                                   \
    QorExtractableI* _array;                                                  \
    QorKalObject _slot;                                                       \
  };

QOR_SLOT_IN_TUPLE_DECL(QorEvaluableIntMapSlotInTuple, QorIntExprI)
QOR_SLOT_IN_TUPLE_DECL(QorEvaluableNumMapSlotInTuple, QorNumExprI)
QOR_SLOT_IN_TUPLE_DECL(QorEvaluableIntCollectionSlotInTuple, QorIntExprI)
QOR_SLOT_IN_TUPLE_DECL(QorEvaluableNumCollectionSlotInTuple, QorNumExprI)

#undef QOR_SLOT_IN_TUPLE_DECL

// The model object of a slot value, null for a constant; "unsupported map
// index" for a tag that is not an index kind.
QorExtractableI* QorSlotExtractableOrNull(const QorKalObject& slot);

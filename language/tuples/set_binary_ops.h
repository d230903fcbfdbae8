// union, inter, exclude (diff) and symExclude (symdiff) of two integer, float
// or string set expressions. They hold their operands only; the model
// evaluator computes their values.
#pragma once

#include <iosfwd>

#include "modelling/expr/conversion.h"
#include "modelling/objects/symbol_expr.h"

class QorAlgorithm;

// The count of a card expression under the bindings of the evaluator at hand
// (alg, inside a forall being extracted), else of the environment's model evaluator.
double QorSetCardValue(QorAlgorithm alg, const QorExtractableI* card);

#define QOR_SET_BINARY_DECL(X, Base, Extra)                                      \
  class X : public Base {                                                       \
    QOR_RTTI_DECL(X, Base)                                                      \
    QOR_CP_HOOKS_DECL(X)                                                        \
   public:                                                                      \
    /* Holds one use of each operand. */                                        \
    X(QorEnvI* env, Base* first, Base* second);                                 \
    ~X() override;                                                              \
    QorExtractableI* makeClone(QorEnvI* env) const override;                    \
    void visitSubExtractables(QorExtractableVisitor* visitor) override;         \
    void display(std::ostream& out) const override;                            \
    Base* getFirst() const { return _first; }                                   \
    Base* getSecond() const { return _second; }                                 \
    /* 0 union, 1 inter, 2 exclude, 3 symExclude. */                            \
    static const long op;                                                       \
    Extra                                                                       \
   private:                                                                     \
    Base* _first;                                                               \
    Base* _second;                                                              \
  };

#define QOR_SET_BINARY_NUMERIC double eval(QorAlgorithm alg) const override;
#define QOR_SET_BINARY_INTEGER                   \
  double eval(QorAlgorithm alg) const override; \
  bool isInteger() const override { return true; }
#define QOR_SET_BINARY_NONE

QOR_SET_BINARY_DECL(QorIntCollectionUnionI, QorIntCollectionExprI, QOR_SET_BINARY_INTEGER)
QOR_SET_BINARY_DECL(QorIntCollectionInterI, QorIntCollectionExprI, QOR_SET_BINARY_INTEGER)
QOR_SET_BINARY_DECL(QorIntCollectionExcludeI, QorIntCollectionExprI, QOR_SET_BINARY_INTEGER)
QOR_SET_BINARY_DECL(QorIntCollectionSymExcludeI, QorIntCollectionExprI, QOR_SET_BINARY_INTEGER)
QOR_SET_BINARY_DECL(QorNumCollectionUnionI, QorNumCollectionExprI, QOR_SET_BINARY_NUMERIC)
QOR_SET_BINARY_DECL(QorNumCollectionInterI, QorNumCollectionExprI, QOR_SET_BINARY_NUMERIC)
QOR_SET_BINARY_DECL(QorNumCollectionExcludeI, QorNumCollectionExprI, QOR_SET_BINARY_NUMERIC)
QOR_SET_BINARY_DECL(QorNumCollectionSymExcludeI, QorNumCollectionExprI, QOR_SET_BINARY_NUMERIC)
QOR_SET_BINARY_DECL(QorSymbolCollectionUnionI, QorSymbolCollectionExprI, QOR_SET_BINARY_NONE)
QOR_SET_BINARY_DECL(QorSymbolCollectionInterI, QorSymbolCollectionExprI, QOR_SET_BINARY_NONE)
QOR_SET_BINARY_DECL(QorSymbolCollectionExcludeI, QorSymbolCollectionExprI, QOR_SET_BINARY_NONE)
QOR_SET_BINARY_DECL(QorSymbolCollectionSymExcludeI, QorSymbolCollectionExprI, QOR_SET_BINARY_NONE)

#undef QOR_SET_BINARY_DECL
#undef QOR_SET_BINARY_NUMERIC
#undef QOR_SET_BINARY_INTEGER
#undef QOR_SET_BINARY_NONE

// The operation (0 union, 1 inter, 2 exclude, 3 symExclude) over two set
// expressions of one item kind, in the first operand's environment; null
// when the operands are not two set expressions of the same kind.
QorExtractableI* QorMakeSetBinary(long op, QorExtractableI* first, QorExtractableI* second);

class QorRttiEnvObjectI;
class QorTupleSchemaI;
// The same over operand values that are set expressions or stored sets
// (which become constant set expressions in env, not owned).
QorExtractableI* QorMakeSetBinaryOfValues(QorEnvI* env, long op, QorRttiEnvObjectI* first, QorRttiEnvObjectI* second);

class QorAnyCollectionI;
// The position of a string expression's value in a stored string set: what
// orders the pairs of `ordered i, j in set` over strings. The set is not owned.
class QorSymbolSetOrdI : public QorIntExprI {
  QOR_RTTI_DECL(QorSymbolSetOrdI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorSymbolSetOrdI)
 public:
  // Holds one use of item.
  QorSymbolSetOrdI(QorEnvI* env, QorAnyCollectionI* set, QorAnyExprI* item);
  ~QorSymbolSetOrdI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;
  QorAnyCollectionI* getSet() const { return _set; }
  QorAnyExprI* getItem() const { return _item; }

 private:
  QorAnyCollectionI* _set;
  QorAnyExprI* _item;
};

// card( S ): the number of items of an integer, float or string set expression.
#define QOR_SET_CARD_DECL(X, SetBase)                                          \
  class X : public QorIntExprI {                                              \
    QOR_RTTI_DECL(X, QorIntExprI)                                             \
    QOR_CP_HOOKS_DECL(X)                                                      \
   public:                                                                    \
    /* Holds one use of the set; in the set's environment. */                 \
    explicit X(SetBase* set);                                                 \
    ~X() override;                                                            \
    QorExtractableI* makeClone(QorEnvI* env) const override;                  \
    void visitSubExtractables(QorExtractableVisitor* visitor) override;       \
    void display(std::ostream& out) const override;                           \
    double eval(QorAlgorithm alg) const override;                             \
    SetBase* getSet() const { return _set; }                                  \
                                                                              \
   private:                                                                   \
    SetBase* _set;                                                            \
  };
QOR_SET_CARD_DECL(QorIntCollectionCardI, QorIntCollectionExprI)
QOR_SET_CARD_DECL(QorNumCollectionCardI, QorNumCollectionExprI)
QOR_SET_CARD_DECL(QorSymbolCollectionCardI, QorSymbolCollectionExprI)
#undef QOR_SET_CARD_DECL

// card of a set expression of any of the three kinds; null for other objects.
QorIntExprI* QorMakeSetCard(QorRttiEnvObjectI* set);

// 1 when the element's value is an item of the set expression's value, else 0:
// `x in S` over a set known per instantiation is the constraint that this is 1.
class QorSetMembershipIndicatorI : public QorIntExprI {
  QOR_RTTI_DECL(QorSetMembershipIndicatorI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorSetMembershipIndicatorI)
 public:
  // Holds one use of each; element is a numeric or a string expression.
  QorSetMembershipIndicatorI(QorEnvI* env, QorExtractableI* element, QorExtractableI* set);
  ~QorSetMembershipIndicatorI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;
  QorExtractableI* getElement() const { return _element; }
  QorExtractableI* getSet() const { return _set; }

 private:
  QorExtractableI* _element;
  QorExtractableI* _set;
};

class QorConstraintI;
// `element in set` (or `not in` when negated) over a set expression of the
// element's kind; null when the two do not fit.
QorConstraintI* QorMakeSetMembership(QorEnvI* env, QorExtractableI* element, QorRttiEnvObjectI* set, bool negated);

// A set written item by item whose items are expressions known per
// instantiation, e.g. {i, i + 1}: integers, floats or strings. The items are
// kept in the written order (env memory), one use held on each.
#define QOR_SET_EXTENSION_DECL(X, Base, Extra)                                 \
  class X : public Base {                                                     \
    QOR_RTTI_DECL(X, Base)                                                    \
    QOR_CP_HOOKS_DECL(X)                                                      \
   public:                                                                    \
    X(QorEnvI* env, long count, QorExtractableI* const* items);               \
    ~X() override;                                                            \
    QorExtractableI* makeClone(QorEnvI* env) const override;                  \
    void visitSubExtractables(QorExtractableVisitor* visitor) override;       \
    void display(std::ostream& out) const override;                           \
    long getCount() const { return _count; }                                  \
    QorExtractableI* getItem(long k) const { return _items[k]; }              \
    Extra                                                                     \
   private:                                                                   \
    long _count;                                                              \
    QorExtractableI** _items;                                                 \
  };
QOR_SET_EXTENSION_DECL(QorIntSetByExtensionExprI, QorIntCollectionExprI,
                       double eval(QorAlgorithm alg) const override; bool isInteger() const override { return true; })
QOR_SET_EXTENSION_DECL(QorNumSetByExtensionExprI, QorNumCollectionExprI, double eval(QorAlgorithm alg) const override;)
QOR_SET_EXTENSION_DECL(QorSymbolSetByExtensionExprI, QorSymbolCollectionExprI, )
#undef QOR_SET_EXTENSION_DECL

// The position of the element's value in the set expression's value, counted
// from 0: what orders the pairs of `ordered i, j in S` over a set known per
// instantiation.
class QorSetPositionI : public QorIntExprI {
  QOR_RTTI_DECL(QorSetPositionI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorSetPositionI)
 public:
  QorSetPositionI(QorEnvI* env, QorExtractableI* element, QorExtractableI* set);
  ~QorSetPositionI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  double eval(QorAlgorithm alg) const override;
  QorExtractableI* getElement() const { return _element; }
  QorExtractableI* getSet() const { return _set; }

 private:
  QorExtractableI* _element;
  QorExtractableI* _set;
};

// ord(S, i) < ord(S, j) over a set expression S; null when the kinds do not fit.
QorConstraintI* QorMakeSetOrderedFilter(QorEnvI* env, QorRttiEnvObjectI* set, QorExtractableI* i, QorExtractableI* j);

// The same over tuples of one schema; the schema is QorSchemaExprI's field.
class QorTupleSetByExtensionExprI : public QorTupleSetExprI {
  QOR_RTTI_DECL(QorTupleSetByExtensionExprI, QorTupleSetExprI)
  QOR_CP_HOOKS_DECL(QorTupleSetByExtensionExprI)
 public:
  QorTupleSetByExtensionExprI(QorEnvI* env, const QorTupleSchemaI* schema, long count, QorExtractableI* const* items);
  ~QorTupleSetByExtensionExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  long getCount() const { return _count; }
  QorExtractableI* getItem(long k) const { return _items[k]; }

 private:
  long _count;
  QorExtractableI** _items;
};

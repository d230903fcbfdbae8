// Indexed accesses into arrays of sets whose indexes are expressions: a chain
// of levels, a root applying the first index to the array and one sub per
// further index. The last level stands for one set (or a sub-array) and is a
// set expression of its item type; the model evaluator grounds it.
#pragma once

#include <iosfwd>

#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "modelling/expr/conversion.h"
#include "modelling/objects/symbol_expr.h"

class QorSymbolExprArg;
class QorTupleExprArg;
class QorTupleSchemaI;

#define QOR_SET_SUBMAP_DECL(P, BaseExpr, Extra)                                       \
  class P##SubMapSubI;                                                               \
  class P##SubMapExprI : public BaseExpr {                                           \
    QOR_RTTI_DECL(P##SubMapExprI, BaseExpr)                                          \
    QOR_CP_HOOKS_DECL(P##SubMapExprI)                                                \
   public:                                                                           \
    P##SubMapExprI(QorEnvI* env, QorMapExtractIndexI* index, long level);            \
    ~P##SubMapExprI() override;                                                      \
    void visitSubExtractables(QorExtractableVisitor* v) override;                    \
    Extra                                                                            \
    virtual QorMapI* evalMap(QorAlgorithm alg) const;                                \
    virtual QorMapI* getEvaluatedMap(QorAlgorithm alg) const = 0;                    \
    virtual QorDiscreteDataCollectionI* getIndexer() const;                          \
    P##SubMapSubI* makeSubMap(QorMapExtractIndexI* index);                           \
    QorMapExtractIndexI* getIndex() const { return _index; }                         \
    long getLevel() const { return _level; }                                         \
    QorMapI* getMap() const { return _map; }                                         \
                                                                                     \
   protected:                                                                        \
    QorMapExtractIndexI* _index;                                                     \
    long _level;                                                                     \
    QorMapI* _map;                                                                   \
  };                                                                                 \
  class P##SubMapRootI : public P##SubMapExprI {                                     \
    QOR_RTTI_DECL(P##SubMapRootI, P##SubMapExprI)                                    \
    QOR_CP_HOOKS_DECL(P##SubMapRootI)                                                \
   public:                                                                           \
    P##SubMapRootI(QorEnvI* env, QorMapExtractIndexI* index, QorMapI* array);        \
    QorExtractableI* makeClone(QorEnvI* env) const override;                         \
    void display(std::ostream& os) const override;                                   \
    QorMapI* getEvaluatedMap(QorAlgorithm) const override { return _map; }           \
    QorDiscreteDataCollectionI* getIndexer() const override;                         \
  };                                                                                 \
  class P##SubMapSubI : public P##SubMapExprI {                                      \
    QOR_RTTI_DECL(P##SubMapSubI, P##SubMapExprI)                                     \
    QOR_CP_HOOKS_DECL(P##SubMapSubI)                                                 \
   public:                                                                           \
    P##SubMapSubI(QorEnvI* env, QorMapExtractIndexI* index, P##SubMapExprI* parent,  \
                  long level);                                                       \
    ~P##SubMapSubI() override;                                                       \
    QorExtractableI* makeClone(QorEnvI* env) const override;                         \
    void display(std::ostream& os) const override;                                   \
    void visitSubExtractables(QorExtractableVisitor* v) override;                    \
    QorMapI* getEvaluatedMap(QorAlgorithm alg) const override;                       \
    P##SubMapExprI* getParent() const { return _parent; }                            \
                                                                                     \
   private:                                                                          \
    P##SubMapExprI* _parent;                                                         \
  };                                                                                 \
  class P##SubMapExpr : public QorExtractable {                                      \
   public:                                                                           \
    P##SubMapExpr(P##SubMapExprI* impl = nullptr) : QorExtractable(impl) {}          \
    P##SubMapExprI* getImpl() const { return static_cast<P##SubMapExprI*>(_impl); }  \
    P##SubMapExpr subscriptOp(QorIntExprArg e) const;                                \
    P##SubMapExpr subscriptOp(QorNumExprArg e) const;                                \
    P##SubMapExpr subscriptOp(QorSymbolExprArg e) const;                             \
    P##SubMapExpr subscriptOp(QorTupleExprArg e) const;                              \
  };

#define QOR_SET_SUBMAP_NUMERIC double eval(QorAlgorithm alg) const override;
#define QOR_SET_SUBMAP_INTEGER              \
  double eval(QorAlgorithm alg) const override; \
  bool isInteger() const override { return true; }
#define QOR_SET_SUBMAP_NONE

QOR_SET_SUBMAP_DECL(QorIntCollection, QorIntCollectionExprI, QOR_SET_SUBMAP_INTEGER)
QOR_SET_SUBMAP_DECL(QorNumCollection, QorNumCollectionExprI, QOR_SET_SUBMAP_NUMERIC)
QOR_SET_SUBMAP_DECL(QorSymbolCollection, QorSymbolCollectionExprI, QOR_SET_SUBMAP_NONE)
// The tuple root reads its schema from the array; a sub has none of its own.
QOR_SET_SUBMAP_DECL(QorTupleSet, QorTupleSetExprI, QOR_SET_SUBMAP_NONE)

#undef QOR_SET_SUBMAP_DECL
#undef QOR_SET_SUBMAP_NUMERIC
#undef QOR_SET_SUBMAP_INTEGER
#undef QOR_SET_SUBMAP_NONE

// Roots over the array handles, in the index node's environment.
QorIntCollectionSubMapExpr QorMakeSetSubMap(QorIntCollectionMap array, QorMapExtractIndexI* index);
QorNumCollectionSubMapExpr QorMakeSetSubMap(QorNumCollectionMap array, QorMapExtractIndexI* index);
QorSymbolCollectionSubMapExpr QorMakeSetSubMap(QorSymbolSetMap array, QorMapExtractIndexI* index);
// Arrays of tuple sets; QorWrongUsage on an array without a schema.
QorTupleSetSubMapExpr QorMakeTupleSetSubMap(QorMapI* array, QorMapExtractIndexI* index);

// The schema stored in an array of tuple sets (null when none).
const QorTupleSchemaI* QorTupleSetMapSchemaOf(const QorMapI* array);

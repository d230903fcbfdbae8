// Partially indexed array expressions of the numeric item types: a chain of
// links, one per applied index, that the evaluator grounds later.
#pragma once

#include <iosfwd>

#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "modelling/expr/num_expr.h"

class QorSymbolExprArg;
class QorTupleExprArg;

// One member: abstract link, root link, further link and handle.
#define QOR_SUBMAP_MEMBER_DECL(P, BaseExpr, BaseArg)                                 \
  class P##SubMapSubI;                                                               \
  class P##SubMapExprI : public BaseExpr {                                           \
    QOR_RTTI_DECL(P##SubMapExprI, BaseExpr)                                          \
    QOR_CP_HOOKS_DECL(P##SubMapExprI)                                                \
   public:                                                                           \
    P##SubMapExprI(QorEnvI* env, QorMapExtractIndexI* index, long level);            \
    ~P##SubMapExprI() override;                                                      \
    void visitSubExtractables(QorExtractableVisitor* v) override;                    \
    bool isDecisionExpr() const override;                                            \
    double eval(QorAlgorithm alg) const override;                                    \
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
    QorMapI* getEvaluatedMap(QorAlgorithm alg) const override {                      \
      return _parent->evalMap(alg);                                                  \
    }                                                                                \
    P##SubMapExprI* getParent() const { return _parent; }                            \
                                                                                     \
   private:                                                                          \
    P##SubMapExprI* _parent;                                                         \
  };                                                                                 \
  class P##SubMapExpr : public BaseArg {                                             \
   public:                                                                           \
    P##SubMapExpr(P##SubMapExprI* impl = nullptr) : BaseArg(impl) {}                 \
    P##SubMapExprI* getImpl() const { return static_cast<P##SubMapExprI*>(_impl); }  \
    P##SubMapExpr subscriptOp(QorIntExprArg e) const;                                \
    P##SubMapExpr subscriptOp(QorNumExprArg e) const;                                \
    P##SubMapExpr subscriptOp(QorSymbolExprArg e) const;                             \
    P##SubMapExpr subscriptOp(QorTupleExprArg e) const;                              \
  };

QOR_SUBMAP_MEMBER_DECL(QorInt, QorIntExprI, QorIntExprArg)
QOR_SUBMAP_MEMBER_DECL(QorNum, QorNumExprI, QorNumExprArg)
QOR_SUBMAP_MEMBER_DECL(QorIntExpr, QorIntExprI, QorIntExprArg)
QOR_SUBMAP_MEMBER_DECL(QorNumExpr, QorNumExprI, QorNumExprArg)

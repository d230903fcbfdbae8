// What the built-in functions need of the object factory. The factory lives
// in the model builder, above this library; the builder installs an adapter
// that forwards each operation to the factory given in the call.
#pragma once

#include <vector>

#include "modelling/env/arrays.h"

class QorEnvI;
class QorKalKorvelFactory;
class QorKalValue;
class QorIntExprI;
class QorNumExprI;
class QorConstraintI;
class QorExtractableI;
class QorModelEvaluatorI;
class QorIntRangeI;
class QorIntRangeExprI;
class QorIntCollectionI;
class QorNumCollectionI;
class QorIntCollectionExprI;
class QorNumCollectionExprI;

class QorNumCollectedMapI;
class QorNumExprArray;
class QorRttiEnvObjectI;

class QorKalFactoryOps {
public:
  virtual ~QorKalFactoryOps() = default;

  // The installed adapter; an internal error when the builder installed none.
  static const QorKalFactoryOps& Get();
  static void Install(const QorKalFactoryOps* ops) { _installed = ops; }
  static const QorKalFactoryOps* GetInstalled() { return _installed; }

  // The environment of the model objects the factory builds.
  virtual QorEnvI* getModelEnv(const QorKalKorvelFactory& f) const = 0;
  // Literal conversions (null for a value of another kind).
  virtual QorIntExprI* getLiteralInt(const QorKalKorvelFactory& f, const QorKalValue& value) const = 0;
  virtual QorNumExprI* getLiteralNum(const QorKalKorvelFactory& f, const QorKalValue& value) const = 0;
  virtual QorConstraintI* getLiteralConstraint(const QorKalKorvelFactory& f, const QorKalValue& value) const = 0;
  virtual QorConstraintI* recordConstraint(const QorKalKorvelFactory& f, QorConstraintI* constraint) const = 0;

  virtual QorIntExprI* plus(const QorKalKorvelFactory& f, QorIntExprI* a, QorIntExprI* b) const = 0;
  virtual QorIntExprI* minus(const QorKalKorvelFactory& f, QorIntExprI* a, QorIntExprI* b) const = 0;
  virtual QorIntExprI* mult(const QorKalKorvelFactory& f, QorIntExprI* a, QorIntExprI* b) const = 0;
  virtual QorIntExprI* div(const QorKalKorvelFactory& f, QorIntExprI* a, QorIntExprI* b) const = 0;
  virtual QorIntExprI* mod(const QorKalKorvelFactory& f, QorIntExprI* a, QorIntExprI* b) const = 0;
  virtual QorIntExprI* neg(const QorKalKorvelFactory& f, QorIntExprI* a) const = 0;
  virtual QorNumExprI* neg(const QorKalKorvelFactory& f, QorNumExprI* a) const = 0;
  virtual QorNumExprI* plus(const QorKalKorvelFactory& f, QorNumExprI* a, QorNumExprI* b) const = 0;
  virtual QorNumExprI* minus(const QorKalKorvelFactory& f, QorNumExprI* a, QorNumExprI* b) const = 0;
  virtual QorNumExprI* mult(const QorKalKorvelFactory& f, QorNumExprI* a, QorNumExprI* b) const = 0;
  virtual QorNumExprI* div(const QorKalKorvelFactory& f, QorNumExprI* a, QorNumExprI* b) const = 0;

  // Comparisons, recorded by the factory.
  virtual QorConstraintI* eq(const QorKalKorvelFactory& f, QorNumExprI* a, QorNumExprI* b) const = 0;
  virtual QorConstraintI* le(const QorKalKorvelFactory& f, QorNumExprI* a, QorNumExprI* b) const = 0;
  virtual QorConstraintI* ge(const QorKalKorvelFactory& f, QorNumExprI* a, QorNumExprI* b) const = 0;
  virtual QorConstraintI* lt(const QorKalKorvelFactory& f, QorNumExprI* a, QorNumExprI* b) const = 0;
  virtual QorConstraintI* gt(const QorKalKorvelFactory& f, QorNumExprI* a, QorNumExprI* b) const = 0;
  virtual QorConstraintI* lt(const QorKalKorvelFactory& f, QorIntExprI* a, QorIntExprI* b) const = 0;
  virtual QorConstraintI* gt(const QorKalKorvelFactory& f, QorIntExprI* a, QorIntExprI* b) const = 0;

  virtual QorConstraintI* andCt(const QorKalKorvelFactory& f, QorConstraintI* a, QorConstraintI* b) const = 0;
  virtual QorConstraintI* implyCt(const QorKalKorvelFactory& f, QorConstraintI* a, QorConstraintI* b) const = 0;
  // Chained comparisons lo OP e OP hi, recorded by the factory.
  enum RangeKind { LELE, LELT, LTLE, LTLT, GEGE, GEGT, GTGE, GTGT };
  virtual QorConstraintI* rangeCt(const QorKalKorvelFactory& f, RangeKind kind, QorIntExprI* lo, QorIntExprI* e,
                                  QorIntExprI* hi) const = 0;
  virtual QorConstraintI* rangeCt(const QorKalKorvelFactory& f, RangeKind kind, QorNumExprI* lo, QorNumExprI* e,
                                  QorNumExprI* hi) const = 0;
  virtual QorRttiEnvObjectI* staticLex(const QorKalKorvelFactory& f, const std::vector<QorNumExprI*>& criteria) const = 0;
  // Over the criteria of a collected map; with weights, priorities and tolerances.
  virtual QorRttiEnvObjectI* staticLexMap(const QorKalKorvelFactory& f, QorNumCollectedMapI* criteria) const;
  virtual QorRttiEnvObjectI* staticLexFull(const QorKalKorvelFactory& f, QorNumExprArray criteria, QorNumArray weights,
                                           QorIntArray priorities, QorNumArray absTols, QorNumArray relTols) const;

  // The operations below answer an internal error naming themselves unless
  // the adapter provides them.
  virtual QorEnvI* getDataEnv(const QorKalKorvelFactory& f) const;
  virtual QorModelEvaluatorI* getEvaluator(const QorKalKorvelFactory& f) const;
  // Values of ground expressions, computed by the factory's evaluator.
  virtual double evaluate(const QorKalKorvelFactory& f, QorNumExprI* e) const;
  virtual QorIntRangeI* evaluate(const QorKalKorvelFactory& f, QorIntRangeExprI* e) const;
  // The data set a set expression stands for, null when it is not constant.
  virtual QorIntCollectionI* getIntCollectionIfConst(const QorKalKorvelFactory& f, QorExtractableI* e) const;
  virtual QorNumCollectionI* getNumCollectionIfConst(const QorKalKorvelFactory& f, QorExtractableI* e) const;
  // A recorded constant constraint, true when value is not 0.
  virtual QorConstraintI* literalCt(const QorKalKorvelFactory& f, long value) const;
  // String (in)equality of texts or string expressions, recorded.
  virtual QorConstraintI* symbolEq(const QorKalKorvelFactory& f, const QorKalValue& a, const QorKalValue& b) const;
  virtual QorConstraintI* symbolNe(const QorKalKorvelFactory& f, const QorKalValue& a, const QorKalValue& b) const;
  virtual QorIntRangeExprI* getLiteralIntRange(const QorKalKorvelFactory& f, const QorKalValue& v) const;
  virtual QorIntCollectionExprI* getLiteralIntCollection(const QorKalKorvelFactory& f, const QorKalValue& v) const;
  virtual QorNumCollectionExprI* getLiteralNumCollection(const QorKalKorvelFactory& f, const QorKalValue& v) const;
  virtual QorExtractableI* getLiteralTupleSet(const QorKalKorvelFactory& f, const QorKalValue& v) const;
  virtual QorExtractableI* getLiteralTuple(const QorKalKorvelFactory& f, const QorKalValue& v) const;
  virtual QorExtractableI* getLiteralSymbolCollection(const QorKalKorvelFactory& f, const QorKalValue& v) const;
  virtual QorExtractableI* getLiteralSymbol(const QorKalKorvelFactory& f, const QorKalValue& v) const;
  // Conditionals c ? a : b; the constraint form is recorded, the others not.
  virtual QorConstraintI* conditionalCt(const QorKalKorvelFactory& f, QorConstraintI* c, QorConstraintI* a,
                                        QorConstraintI* b) const;
  virtual QorIntExprI* conditionalInt(const QorKalKorvelFactory& f, QorConstraintI* c, QorIntExprI* a,
                                      QorIntExprI* b) const;
  virtual QorNumExprI* conditionalNum(const QorKalKorvelFactory& f, QorConstraintI* c, QorNumExprI* a,
                                      QorNumExprI* b) const;
  virtual QorIntCollectionExprI* conditionalIntSet(const QorKalKorvelFactory& f, QorConstraintI* c,
                                                   QorIntCollectionExprI* a, QorIntCollectionExprI* b) const;
  virtual QorNumCollectionExprI* conditionalNumSet(const QorKalKorvelFactory& f, QorConstraintI* c,
                                                   QorNumCollectionExprI* a, QorNumCollectionExprI* b) const;
  virtual QorExtractableI* conditionalSymbol(const QorKalKorvelFactory& f, QorConstraintI* c, QorExtractableI* a,
                                             QorExtractableI* b) const;
  // Conditional sets of strings and of tuples: a and b are set expressions of the kind.
  virtual QorExtractableI* conditionalSymbolSet(const QorKalKorvelFactory& f, QorConstraintI* c, QorExtractableI* a,
                                                QorExtractableI* b) const;
  virtual QorExtractableI* conditionalTuple(const QorKalKorvelFactory& f, QorConstraintI* c, QorExtractableI* a,
                                            QorExtractableI* b) const;
  virtual QorExtractableI* conditionalTupleSet(const QorKalKorvelFactory& f, QorConstraintI* c, QorExtractableI* a,
                                               QorExtractableI* b) const;
  // rand(bound): an expression drawn from the factory's generator when evaluated.
  virtual QorIntExprI* randomInt(const QorKalKorvelFactory& f, QorIntExprI* bound) const;
  // srand(seed): reseeds the factory's generator with |seed| and answers it.
  virtual long reseed(const QorKalKorvelFactory& f, QorIntExprI* seed) const;

private:
  static inline const QorKalFactoryOps* _installed = nullptr;
};

// What the built-in functions need of the object factory. The factory lives
// in the model builder, above this library; the builder installs an adapter
// that forwards each operation to the factory given in the call.
#pragma once

#include <vector>

class QorEnvI;
class QorKalKorvelFactory;
class QorKalValue;
class QorIntExprI;
class QorNumExprI;
class QorConstraintI;
class QorExtractableI;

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
  virtual QorExtractableI* staticLex(const QorKalKorvelFactory& f, const std::vector<QorNumExprI*>& criteria) const = 0;

private:
  static inline const QorKalFactoryOps* _installed = nullptr;
};

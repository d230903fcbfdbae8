// Leaf nodes of integer and float expressions: indexes, constants and
// decision variables.
#pragma once

#include "language/evaluator/adv_evaluator.h"

class QorIntIndexI;
class QorNumIndexI;
class QorNumVarI;
class QorIntExprI;
class QorNumExprI;

class QorEvalIntIndexI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntIndexI, QorEvalIntExprI)
 public:
  QorEvalIntIndexI(QorAdvModelEvaluatorI* evaluator, const QorIntIndexI* index);
  // Unbound, the index tells the normaliser it is used here.
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  void substituteTo(long v) override;
  using QorEvalIntExprI::substituteTo;
  void updateStamp(unsigned long s) override;
  using QorEvalIntExprI::updateStamp;
  long getSubstitution();
};

class QorEvalIntConstI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntConstI, QorEvalIntExprI)
 public:
  QorEvalIntConstI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long value)
      : QorEvalIntExprI(evaluator, extractable, value, value) {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isConst() const override { return true; }
  bool isBound() override { return true; }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return false; }
  void computeRange() override {}
  void setRangeInternal(long, long) override {}
  void substituteTo(long) override {}
  using QorEvalIntExprI::substituteTo;
  void updateStamp(unsigned long s) override;
  using QorEvalIntExprI::updateStamp;
};

class QorEvalIntVarI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntVarI, QorEvalIntExprI)
 public:
  QorEvalIntVarI(QorAdvModelEvaluatorI* evaluator, const QorNumVarI* var);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override { min = lo; max = hi; }
  bool hasSubstitutionExpr(long) const override { return true; }
  QorIntExprI* getSubstitutionAsIntExpr() const override;
  QorNumExprI* getSubstitutionAsNumExpr() const override;
  QorNumVarI* getVar() const;
  long initialMin;
  long initialMax;
};

class QorEvalNumIndexI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalNumIndexI, QorEvalFloatExprI)
 public:
  QorEvalNumIndexI(QorAdvModelEvaluatorI* evaluator, const QorNumIndexI* index);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  void substituteTo(double v) override;
  using QorEvalFloatExprI::substituteTo;
  void updateStamp(unsigned long s) override;
  using QorEvalFloatExprI::updateStamp;
  double getSubstitution();
};

class QorEvalFloatConstI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalFloatConstI, QorEvalFloatExprI)
 public:
  QorEvalFloatConstI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, double value)
      : QorEvalFloatExprI(evaluator, extractable, value, value) {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isConst() const override { return true; }
  bool isBound() override { return true; }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return false; }
  void computeRange() override {}
  void setRangeInternal(double, double) override {}
  void substituteTo(double) override {}
  using QorEvalFloatExprI::substituteTo;
  void updateStamp(unsigned long s) override;
  using QorEvalFloatExprI::updateStamp;
};

class QorEvalFloatVarI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalFloatVarI, QorEvalFloatExprI)
 public:
  QorEvalFloatVarI(QorAdvModelEvaluatorI* evaluator, const QorNumVarI* var);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override { lb = lo; ub = hi; }
  bool hasSubstitutionExpr(long) const override { return true; }
  QorNumExprI* getSubstitutionAsNumExpr() const override;
  QorNumVarI* getVar() const;
  double initialLB;
  double initialUB;
};

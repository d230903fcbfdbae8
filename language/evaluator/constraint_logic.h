// Constraints over constraints: constants, conjunction, disjunction,
// negation and the conditional constraint.
#pragma once

#include "language/evaluator/adv_evaluator.h"

// A constraint whose truth is fixed when it is made.
class QorEvalConstConstraintI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalConstConstraintI, QorEvalConstraintI)
 public:
  // True when value is non-zero, false otherwise.
  QorEvalConstConstraintI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long value);
  // The never-decided default constraint of an evaluator, from its work
  // allocator (the evaluator's makeDefaultConstraint).
  static QorEvalConstConstraintI* MakeDefault(QorAdvModelEvaluatorI* evaluator);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override { visitor->visit(this); }
  void computeRange() override {}
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
  void post() override {}
  void metaPost(QorEvalExprI*) override {}

 private:
  QorEvalConstConstraintI(QorAdvModelEvaluatorI* evaluator);
};

// Common storage of the conjunction and disjunction: a growable child array
// from the node allocator. Not a class of its own in the run-time types:
// conjunctions and disjunctions answer as direct constraint classes.
class QorEvalLogicalArrayCt : public QorEvalConstraintI {
 public:
  QorEvalLogicalArrayCt(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long capacity);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void post() override;
  void metaPost(QorEvalExprI* observer) override;

  void checkSize(long n);
  void remove(QorEvalConstraintI* c);
  long getCount() const { return count; }
  QorEvalConstraintI* getChild(long i) const { return children[i]; }

  long capacity;
  long count;
  QorEvalConstraintI** children;

 protected:
  void append(QorEvalConstraintI* c, const char* who);
  // The opposites of all children, or null when one has none.
  QorEvalConstraintI** childOpposites();
};

class QorEvalAndI : public QorEvalLogicalArrayCt {
  QOR_RTTI_DECL(QorEvalAndI, QorEvalConstraintI)
 public:
  QorEvalAndI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long capacity)
      : QorEvalLogicalArrayCt(evaluator, extractable, capacity) {}
  void add(QorEvalConstraintI* c) { append(c, "QorEvalAndI::add"); }
  void assertMetaFailed() override;
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

class QorEvalOrI : public QorEvalLogicalArrayCt {
  QOR_RTTI_DECL(QorEvalOrI, QorEvalConstraintI)
 public:
  QorEvalOrI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long capacity)
      : QorEvalLogicalArrayCt(evaluator, extractable, capacity) {}
  void add(QorEvalConstraintI* c) { append(c, "QorEvalOrI::add"); }
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

class QorEvalNotI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalNotI, QorEvalConstraintI)
 public:
  QorEvalNotI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalConstraintI* child)
      : QorEvalConstraintI(evaluator, extractable), child(child) {}
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void propagate() override;
  void post() override;
  void metaPost(QorEvalExprI* observer) override;
  QorEvalConstraintI* child;
};

// condition ? then : else; the then-constraint is chosen when the condition is 1.
class QorEvalConditionalConstraintI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalConditionalConstraintI, QorEvalConstraintI)
 public:
  QorEvalConditionalConstraintI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable,
                                QorEvalIntExprI* condition, QorEvalConstraintI* thenCt, QorEvalConstraintI* elseCt);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void propagate() override;
  void post() override;
  void metaPost(QorEvalExprI* observer) override;
  void assertMetaFailed() override;
  QorEvalIntExprI* condition;
  QorEvalConstraintI* thenCt;
  QorEvalConstraintI* elseCt;
};

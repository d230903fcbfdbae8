// The iteration engine behind QorAdvModelEvaluator::Iterator, and the
// visitors the evaluator walks modelling objects with.
#pragma once

#include "language/evaluator/homomorphism.h"
#include "language/evaluator/substitution.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"

class QorComprehensionI;
class QorForAllI;

class QorEvalIteratorI : public QorEvalHomomorphismI {
  QOR_RTTI_DECL(QorEvalIteratorI, QorEvalHomomorphismI)
 public:
  QorEvalIteratorI(QorAdvModelEvaluatorI* evaluator, QorComprehensionI* comprehension);
  bool next();
  void reset();
  void end() override;
  bool isFound() const { return found != 0; }

  QorSubstitutionState substitutionState;
  QorEvalState generatorState;
  long found;

 private:
  void start();
  void leave();
  void reportOverflow();
};

// The comprehension node's engine as held by a forall or aggregate node, or null.
QorEvalHomomorphismI* QorEvalHomomorphismOf(QorEvalExprI* node);

// Visitors over modelling objects.
class QorFindForallVisitor : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  void visitChildren(QorExtractableI* parent, QorExtractableArray children) override;
  bool stop() const override { return found != 0; }
  long found = 0;
};

class QorFindConditionalVisitor : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  void visitChildren(QorExtractableI* parent, QorExtractableArray children) override;
  bool stop() const override { return foundObject != nullptr; }
  QorExtractableI* foundObject = nullptr;
};

class QorResetExtractVisitor : public QorExtractableVisitor {
 public:
  explicit QorResetExtractVisitor(QorAdvModelEvaluatorI* evaluator) : evaluator(evaluator) {}
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  using QorExtractableVisitor::visitChildren;
  QorAdvModelEvaluatorI* evaluator;
};

class QorReleaseAllRessourcesVisitor : public QorExtractableVisitor {
 public:
  explicit QorReleaseAllRessourcesVisitor(const QorAdvModelEvaluatorI* evaluator) : evaluator(evaluator) {}
  void beginVisit(QorExtractableI* object) override;
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  void visitChildren(QorExtractableI*, QorExtractableArray) override {}
  const QorAdvModelEvaluatorI* evaluator;
};

class QorEvalExprObserverVisitor : public QorExtractableVisitor {
 public:
  explicit QorEvalExprObserverVisitor(QorEvalExprI* node) : node(node) {}
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  using QorExtractableVisitor::visitChildren;
  QorEvalExprI* node;
};

class QorEvalExprNormalizeVisitor : public QorExtractableVisitor {
 public:
  QorEvalExprNormalizeVisitor(QorEvalExprI* node, QorEvalNormalizer& normalizer)
      : node(node), normalizer(normalizer) {}
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  using QorExtractableVisitor::visitChildren;
  QorEvalExprI* node;
  QorEvalNormalizer& normalizer;
};

class QorEvalExprIsBoundVisitor : public QorExtractableVisitor {
 public:
  explicit QorEvalExprIsBoundVisitor(QorAdvModelEvaluatorI* evaluator) : evaluator(evaluator) {}
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  using QorExtractableVisitor::visitChildren;
  bool isBound() const { return bound != 0; }
  QorAdvModelEvaluatorI* evaluator;
  long bound = 1;
};

// Whether a forall's body is free of a conditional holding a forall among
// its direct parts (solver extractors refuse those).
bool QorDoesNotContainNestedForallConditional(const QorForAllI* forall);

#include "language/builtins/node_parts.h"

#include <ostream>

#include "language/evaluator/adv_evaluator.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"
#include "modelling/expr/num_expr.h"

double QorKalValueUnderEvaluator(QorAlgorithm alg, const QorNumExprI* self) {
  if (auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(alg.getImpl())) {
    auto* node = dynamic_cast<QorEvalNumExprI*>(evaluator->extractExpr(self));
    if (node && node->hasSubstitutionAsNum()) return node->getSubstitutionAsNum();
  }
  QorAlgorithmI* evaluator = self->getEnv()->getModelEvaluator();
  if (!evaluator) throw QorWrongUsage("no model evaluator for a value known per instantiation");
  return static_cast<QorModelEvaluatorI*>(evaluator)->evaluate(const_cast<QorNumExprI*>(self));
}

void QorKalVisitOperands(QorExtractableI* self, QorExtractableVisitor* visitor, QorExtractableI* a, QorExtractableI* b) {
  visitor->beginVisit(self);
  visitor->visitChildren(self, a);
  if (b) visitor->visitChildren(self, b);
  visitor->endVisit(self);
}

void QorKalDisplayCall(std::ostream& out, const char* name, const QorExtractableI* a, const QorExtractableI* b) {
  out << name << "(";
  a->display(out);
  if (b) {
    out << ", ";
    b->display(out);
  }
  out << ")";
}

void QorKalObserveOperands(QorEvalExprI* node, QorEvalExprI* a, QorEvalExprI* b) {
  a->addObserver(node);
  if (b) b->addObserver(node);
}

void QorKalNormalizeOperands(QorEvalNormalizer& normalizer, QorEvalExprI* a, QorEvalExprI* b) {
  a->normalize(normalizer);
  if (b) b->normalize(normalizer);
}

void QorKalAcceptOperands(const QorEvalExprI* node, QorEvalExprVisitor* visitor, QorEvalExprI* a, QorEvalExprI* b) {
  visitor->visit(node);
  visitor->visitChildren(node, a);
  if (b) visitor->visitChildren(node, b);
}

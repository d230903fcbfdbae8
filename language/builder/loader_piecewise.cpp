// The loader's piecewise-linear expressions: piecewise{ s -> b; ...; s }(x0, y0) x
// and its generated form piecewise(i in I){ s[i] -> b[i]; s } x.
#include <vector>

#include "language/builder/factory.h"
#include "language/builder/factory_piecewise.h"
#include "language/builder/loader.h"
#include "language/builder/loader_scope.h"
#include "language/elements/expressions.h"
#include "language/evaluator/piecewise_print.h"
#include "language/instance/lp_piecewise.h"
#include "language/messages/messages.h"
#include "language/typecheck/type_checker.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/num_expr.h"

using GeneratorArray = QorKalLoader::GeneratorArray;

namespace {

using ScopeGuard = QorKalScopeGuard;

using GeneratorSwap = QorKalGeneratorSwap;

QorKalNode* childOf(const QorKalCompositeNode* node, long i) {
  if (!node || i >= node->getSize()) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalNode* child = node->getNodeInternal(i);
  if (!child) throw QorKalAssertFailed(__FILE__, __LINE__);
  return child;
}

QorNumExprI* numOf(QorKalLoader& loader, const QorKalNode& node) {
  QorNumExprI* e = loader.getFactory().getLiteralNum(loader.getValue(node));
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  return e;
}

// A slope, breakpoint or offset coordinate: a float known before the function
// is built (the checker types these without checking them), else the type
// error at the expression.
QorNumExprI* pieceOf(QorKalLoader& loader, const QorKalNode& node) {
  auto* en = dynamic_cast<const QorKalExpressionNode*>(&node);
  const QorKalType* t = en ? en->getExpression()->getTypeOrNull() : nullptr;
  if (t && (t->isDecisionVariable() || !QorKalType::FLOAT.isAssignableFrom(*t))) {
    QorKalTypeChecker::TypeError error(QorKalMessages::CHECKER_ASSIGN_TYPE, QorKalType::FLOAT.getId(), t->getId());
    error.setLocation(&loader.getLocation(node));
    throw error;
  }
  return numOf(loader, node);
}

// (x0, y0) of the offset, or none for both.
void offsetOf(QorKalLoader& loader, bool has, const QorKalCompositeNode* offset, QorNumExprI*& x0, QorNumExprI*& y0) {
  x0 = y0 = nullptr;
  if (!has) return;
  x0 = pieceOf(loader, *childOf(offset, 0));
  y0 = pieceOf(loader, *childOf(offset, 1));
}

}  // namespace

void QorKalLoader::visitPiecewise(const QorKalPiecewiseExpression& p) {
  setLabelPending(false);
  QorInstallPiecewiseColumns();
  QorKalInstallPiecewisePrintForms();
  const QorKalCompositeNode* pieces = p.getPieces();
  long n = pieces ? pieces->getSize() : 0;
  std::vector<QorNumExprI*> slopes, points;
  slopes.reserve(static_cast<size_t>(n + 1));
  points.reserve(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    auto* piece = dynamic_cast<const QorKalCompositeNode*>(childOf(pieces, i));
    if (!piece) throw QorKalAssertFailed(__FILE__, __LINE__);
    slopes.push_back(pieceOf(*this, *childOf(piece, 0)));
    points.push_back(pieceOf(*this, *childOf(piece, 1)));
  }
  slopes.push_back(pieceOf(*this, *p.getLastSlope()->getNode()));
  QorNumExprI *x0, *y0;
  offsetOf(*this, p.hasOffset(), p.hasOffset() ? p.getOffset() : nullptr, x0, y0);
  if (!p.hasNodeExpr()) QorKalPiecewiseFunctionNotAvailable("piecewise functions");
  QorNumExprI* x = numOf(*this, *p.getNodeExpr()->getNode());
  QorNumExprI* result = getFactory().piecewise(x, points, slopes, x0, y0);
  currentExtractable(result, *p.getNode());
}

void QorKalLoader::visitPiecewiseAggregate(const QorKalPiecewiseAggregateExpression& p) {
  setLabelPending(false);
  QorInstallPiecewiseColumns();
  QorKalInstallPiecewisePrintForms();
  QorNumExprI *slope, *breakpoint;
  std::vector<QorGeneratorI*> generators;
  {
    ScopeGuard scope(*this);
    GeneratorSwap swap(*this);
    GeneratorArray& own = swap.visit(p.getQualifiers());
    const QorKalCompositeNode* piece = p.getPiece();
    slope = pieceOf(*this, *childOf(piece, 0));
    breakpoint = pieceOf(*this, *childOf(piece, 1));
    generators = own;
  }
  QorNumExprI* lastSlope = pieceOf(*this, *p.getLastSlope()->getNode());
  QorNumExprI *x0, *y0;
  offsetOf(*this, p.hasOffset(), p.hasOffset() ? p.getOffset() : nullptr, x0, y0);
  if (!p.hasNodeExpr()) QorKalPiecewiseFunctionNotAvailable("piecewise functions");
  if (generators.empty()) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorNumExprI* x = numOf(*this, *p.getNodeExpr()->getNode());
  QorNumExprI* result = QorKalPiecewiseAggregate(getFactory(), generators, x, breakpoint, slope, lastSlope, x0, y0);
  currentExtractable(result, *p.getNode());
}

void QorKalLoader::newPiecewiseFunction(const QorKalType&, const char*, QorKalValue&) const {
  QorKalPiecewiseFunctionNotAvailable("piecewise functions");
}

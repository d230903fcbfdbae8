#include "language/typecheck/outline.h"

#include <set>
#include <sstream>
#include <string>

#include "language/compiler/syntax_tree.h"
#include "language/types/operator.h"
#include "language/types/type.h"

namespace {

// Walks constraint statements and composes the names of outline nodes.
class ConstraintOutlineVisitor : public QorKalDefaultAstVisitor, public QorKalExpressionVisitor {
public:
  ConstraintOutlineVisitor(QorKalConstraintOutlineI& outline, QorEnvI* env, long nameUnlabeled)
      : outline(outline), env(env), nameUnlabeled(nameUnlabeled) {}

  void visitConstraint(const QorKalConstraintNode& n) override {
    inConstraint = true;
    constraintSeen = false;
    auto* first = dynamic_cast<const QorKalExpressionNode*>(n.getNodeInternal(0));
    const QorKalNode* second = n.getSize() > 1 ? n.getNodeInternal(1) : nullptr;
    bool assigned = first && !first->getExpression()->hasLabel() && second &&
                    dynamic_cast<const QorKalExpressionNode*>(second);
    if (assigned) {
      startNaming();
      writeNode(*second);
      outline.pushNode(stopNaming(), n.getLoc());
    }
    if (first) visitExpression(*first);
    if (assigned) outline.popNode();
    inConstraint = false;
  }

  void visitExpression(const QorKalExpressionNode& n) override {
    if (!inConstraint) return;
    constraintSeen = false;
    n.getExpression()->acceptVisitor(*this);
    if (nameUnlabeled && !naming && constraintSeen) {
      startNaming();
      ++unnamedCounter;
      nameBuffer << "unnamed#" << unnamedCounter;
      outline.pushNode(stopNaming(), n.getLoc());
      outline.popNode();
    }
  }

  void visitQualifier(const QorKalQualifierNode& n) override {
    if (!naming) return;
    if (qualifierCount > 0) nameBuffer << ", ";
    writeNode(*n.getNode(0));
    nameBuffer << " in ";
    writeNode(*n.getNode(1));
    if (n.hasFilter()) nameBuffer << ": ...";
    ++qualifierCount;
  }

  void visitSequenceQualifier(const QorKalSequenceQualifierNode& n) override {
    if (!naming) return;
    if (qualifierCount > 0) nameBuffer << ", ";
    if (n.isOrdered()) nameBuffer << "ordered ";
    auto* locations = dynamic_cast<const QorKalCompositeNode*>(n.getNode(0));
    for (long i = 0; locations && i < locations->getSize(); ++i) {
      if (i) nameBuffer << ",";
      writeNode(*locations->getNode(i));
    }
    nameBuffer << " in ";
    writeNode(*n.getNode(1));
    if (n.hasFilter()) nameBuffer << ": ...";
    ++qualifierCount;
  }

  void visitPattern(const QorKalPatternNode& n) override {
    if (!naming) return;
    n.acceptVisitorDeep(*this);
  }

  // Expressions.
  void visitLocation(const QorKalLocationExpression& e) override {
    if (naming) nameBuffer << e.getId();
    constraintSeen = true;
  }
  void visitLiteral(const QorKalLiteralExpression& e) override {
    if (naming) nameBuffer << e.getText();
    constraintSeen = true;
  }
  void visitTupleLocation(const QorKalTupleLocationExpression& e) override {
    if (naming) {
      e.getPrefix()->acceptVisitor(*this);
      nameBuffer << "." << e.getId();
    }
    constraintSeen = true;
  }
  void visitArraySlot(const QorKalArraySlotExpression& e) override {
    if (naming) {
      e.getArray()->acceptVisitor(*this);
      nameBuffer << "[";
      e.getIndex()->acceptVisitor(*this);
      nameBuffer << "]";
    }
    constraintSeen = true;
  }
  void visitTuple(const QorKalTupleExpression& e) override {
    if (naming) {
      nameBuffer << "<";
      const QorKalCompositeNode* c = e.getComponents();
      for (long i = 0; i < c->getSize(); ++i) {
        if (i) nameBuffer << ",";
        writeNode(*c->getNode(i));
      }
      nameBuffer << ">";
    }
    constraintSeen = true;
  }
  void visitRange(const QorKalRangeExpression& e) override {
    if (!naming) return;
    writeBound(e.getLower());
    nameBuffer << "..";
    if (e.hasUpper())
      writeBound(e.getUpper());
    else
      nameBuffer << "%";
    constraintSeen = false;
  }
  void visitBinary(const QorKalBinaryExpression&) override { constraintSeen = true; }
  void visitUnary(const QorKalUnaryExpression&) override { constraintSeen = true; }
  void visitFunctionCall(const QorKalFunctionCallExpression&) override { constraintSeen = true; }
  void visitPiecewise(const QorKalPiecewiseExpression&) override { constraintSeen = true; }
  void visitPiecewiseAggregate(const QorKalPiecewiseAggregateExpression&) override { constraintSeen = true; }
  void visitStepwise(const QorKalStepwiseExpression&) override { constraintSeen = true; }
  void visitStepwiseAggregate(const QorKalStepwiseAggregateExpression&) override { constraintSeen = true; }
  void visitRangeCt(const QorKalRangeCtExpression&) override { constraintSeen = true; }
  void visitAll(const QorKalAllExpression&) override {}
  void visitSetComprehension(const QorKalSetComprehensionExpression&) override {}
  void visitSetExtension(const QorKalSetExtensionExpression&) override {}
  void visitArrayExtension(const QorKalArrayExtensionExpression&) override {}
  void visitArrayComprehension(const QorKalArrayComprehensionExpression&) override {}
  void visitError(const QorKalErrorExpression&) override {}

  void visitAggregate(const QorKalAggregateExpression& e) override {
    if (e.getOperator() != &QorKalOperator::FORALL) {
      constraintSeen = true;
      return;
    }
    startNaming();
    e.getQualifiers()->acceptVisitor(*static_cast<QorKalAstVisitor*>(this));
    const QorKalExpressionNode* body = e.getExpression()->getNode();
    outline.pushNode(stopNaming(), body->getLoc());
    visitExpression(*body);
    outline.popNode();
    constraintSeen = false;
  }

  void visitForallAssign(const QorKalForallAssignExpression& e) override {
    startNaming();
    e.getLhs()->acceptVisitor(*this);
    const QorKalExpressionNode* body = e.getExpression()->getNode();
    outline.pushNode(stopNaming(), body->getLoc());
    visitExpression(*body);
    outline.popNode();
    constraintSeen = false;
  }

  void visitConditional(const QorKalConditionalExpression& e) override {
    e.getThen()->acceptVisitor(*this);
    if (e.hasElse()) e.getElse()->acceptVisitor(*this);
  }

  void visitNary(const QorKalNaryExpression& e) override {
    for (int i = 0; i < e.getSize(); ++i) visitExpression(*e.getExpression(i)->getNode());
    constraintSeen = false;
  }

  void visitLabeled(const QorKalLabeledExpression& e) override {
    const char* name;
    if (e.getLabelNode()) {
      startNaming();
      e.getLabelNode()->getExpression()->acceptVisitor(*this);
      name = stopNaming();
    } else {
      name = e.getLabel();
    }
    const QorKalSrcLoc& loc = e.getNodeOrNull() ? e.getNodeOrNull()->getLoc() : QorKalSrcLoc::UNKNOWN;
    outline.pushNode(name, loc);
    e.getExpression()->acceptVisitor(*this);
    constraintSeen = false;
    outline.popNode();
  }

private:
  void startNaming() {
    naming = true;
    qualifierCount = 0;
    nameBuffer.str("");
    nameBuffer.clear();
  }
  const char* stopNaming() {
    naming = false;
    std::string text = nameBuffer.str();
    if (env) return QorKalMakeSymbol(env, text.c_str());
    static auto* processNames = new std::set<std::string>;  // outlines without an environment
    return processNames->insert(text).first->c_str();
  }
  void writeNode(const QorKalNode& node) {
    if (auto* e = dynamic_cast<const QorKalExpressionNode*>(&node))
      e->getExpression()->acceptVisitor(*this);
    else
      node.acceptVisitor(*static_cast<QorKalAstVisitor*>(this));
  }
  void writeBound(const QorKalExpression* bound) {
    auto before = nameBuffer.tellp();
    bound->acceptVisitor(*this);
    if (nameBuffer.tellp() == before) nameBuffer << "%";
  }

  QorKalConstraintOutlineI& outline;
  QorEnvI* env;
  bool inConstraint = false;
  bool naming = false;
  bool constraintSeen = false;
  std::ostringstream nameBuffer;
  int qualifierCount = 0;
  long nameUnlabeled;
  long unnamedCounter = 0;
};

}  // namespace

void QorKalConstraintOutlineI::generateOutline(long nameUnlabeled) {
  ConstraintOutlineVisitor visitor(*this, ast.getEnv(), nameUnlabeled);
  ast.acceptVisitor(visitor);
}

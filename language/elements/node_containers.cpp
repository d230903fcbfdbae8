#include "language/elements/node_containers.h"

#include <string>

#include "language/compiler/syntax_tree.h"
#include "language/elements/expressions.h"

QorKalCompositeNode::WrongIndex::WrongIndex(long i, long n)
    : QorKalInternal("wrong index", std::to_string(i) + " " + std::to_string(n)),
      index(i),
      size(n) {}

void QorKalCompositeNode::acceptVisitor(QorKalAstVisitor& v) const { v.visitComposite(*this); }

QorKalNode* QorKalCompositeNode::getNode(long i) const {
  long n = getSize();
  if (i < 0 || i >= n) throw WrongIndex(i, n);
  QorKalNode* c = getNodeInternal(i);
  KAL_TREE_ASSERT(c);
  return c;
}

QorKalFixedCompositeNode::QorKalFixedCompositeNode(QorEnvI* env) : QorKalCompositeNode(env), _children(env, 0) {}

#define KAL_FILL(n, ...)                                         \
  QorKalNode* cs[] = {__VA_ARGS__};                              \
  for (int i = 0; i < n; ++i) _children[i] = cs[i];

QorKalFixedCompositeNode::QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0)
    : QorKalCompositeNode(env), _children(env, 1) {
  _children[0] = c0;
}
QorKalFixedCompositeNode::QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1)
    : QorKalCompositeNode(env), _children(env, 2) {
  KAL_FILL(2, c0, c1)
}
QorKalFixedCompositeNode::QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2)
    : QorKalCompositeNode(env), _children(env, 3) {
  KAL_FILL(3, c0, c1, c2)
}
QorKalFixedCompositeNode::QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2,
                                                   QorKalNode* c3)
    : QorKalCompositeNode(env), _children(env, 4) {
  KAL_FILL(4, c0, c1, c2, c3)
}
QorKalFixedCompositeNode::QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2,
                                                   QorKalNode* c3, QorKalNode* c4)
    : QorKalCompositeNode(env), _children(env, 5) {
  KAL_FILL(5, c0, c1, c2, c3, c4)
}
QorKalFixedCompositeNode::QorKalFixedCompositeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1, QorKalNode* c2,
                                                   QorKalNode* c3, QorKalNode* c4, QorKalNode* c5)
    : QorKalCompositeNode(env), _children(env, 6) {
  KAL_FILL(6, c0, c1, c2, c3, c4, c5)
}
#undef KAL_FILL

QorKalFixedCompositeNode::~QorKalFixedCompositeNode() { deleteChildren(); }

void QorKalFixedCompositeNode::deleteChildren() {
  for (int64_t i = 0; i < _children.getLength(); ++i) {
    QorKalNode* c = _children[i];
    _children[i] = nullptr;
    delete c;
  }
  if (_children.getLength() > 0) _children.remove(0, _children.getLength());
}

void QorKalFixedCompositeNode::acceptVisitorDeep(QorKalAstVisitor& v) const {
  for (int64_t i = 0; i < _children.getLength(); ++i)
    if (QorKalNode* c = _children[i]) c->acceptVisitor(v);
}

void QorKalFixedCompositeNode::removeNode(const QorKalNode& child) {
  int64_t n = _children.getLength();
  for (int64_t i = 0; i < n; ++i) {
    if (_children[i] == &child) {
      _children[i] = nullptr;
      if (i == n - 1) _children.remove(i, 1);
      return;
    }
  }
}

QorKalExpressionNode::~QorKalExpressionNode() {
  // The expression goes first: a binary chain dismantles its operands itself.
  delete _expression;
  _expression = nullptr;
}

void QorKalExpressionNode::acceptVisitor(QorKalAstVisitor& v) const { v.visitExpression(*this); }

void QorKalExpressionNode::setExpression(QorKalExpression* e) {
  _expression = e;
  if (e) e->setNode(*this);
}

void QorKalExpressionNode::setLabel(const char* label, QorKalExpressionNode* labelNode) {
  KAL_TREE_ASSERT(_expression);
  if (_expression->hasLabel()) {
    delete labelNode;  // the innermost label stays; an outer label node would leak otherwise
    return;
  }
  auto* l = new QorKalLabeledExpression(getEnv(), _expression, label, labelNode);
  _expression = l;
  l->setNode(*this);
}

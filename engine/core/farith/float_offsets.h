// The constraint that an offset x + c or c - x installs when it is given a
// domain of its own: one demon narrows x from the node's domain, the other
// the node's domain from x.
#pragma once

#include <iosfwd>
#include <type_traits>

#include "engine/core/farith/float_nodes.h"
#include "engine/core/propagation/constraint.h"

class QacCPEngine;

// Runs one step of its node; bound to the offset constraint or standalone.
template <class Node, void (Node::*Step)()>
class QacFloatOffsetDemonI : public QacZTRDemonI {
public:
  QacFloatOffsetDemonI(QacZTRManagerI* m, QacZTRConstraintI* constraint, Node* node)
      : QacZTRDemonI(m, constraint), _node(node) {}
  void propagate() override { (_node->*Step)(); }
  void display(std::ostream& out) const override;

  Node* _node;
};

template <class Node, void (Node::*Step)()>
constexpr const char* QacFloatOffsetDemonName(bool bound) {
  constexpr bool add = std::is_same_v<Node, QacZTRFloatCstAddI>;
  constexpr bool back = Step == &Node::expDemon;
  if (add) {
    if (back) return bound ? "QacZTRFloatCstAddExpDemonI" : "QacZTRFloatCstAddExpI";
    return bound ? "QacZTRFloatCstAddVarDemonI" : "QacZTRFloatCstAddVarI";
  }
  if (back) return bound ? "QacZTRCstFloatSubExpDemonI" : "QacZTRCstFloatSubExpI";
  return "QacZTRCstFloatSubVarDemonI";
}

template <class Node>
class QacFloatOffsetCtI : public QacZTRExprEventHandlerConstraintI {
public:
  QacFloatOffsetCtI(QacZTRManagerI* m, Node* node)
      : QacZTRExprEventHandlerConstraintI(m), _node(node), _operand(node->_operand) {}
  void post() override;
  void propagate() override;

  Node* _node;
  QacZTRFloatExpI* _operand;
};

using QacZTRFloatCstAddCtI = QacFloatOffsetCtI<QacZTRFloatCstAddI>;
using QacZTRCstFloatSubCtI = QacFloatOffsetCtI<QacZTRCstFloatSubI>;
using QacZTRFloatCstAddExpDemonII = QacFloatOffsetDemonI<QacZTRFloatCstAddI, &QacZTRFloatCstAddI::expDemon>;
using QacZTRFloatCstAddVarDemonII = QacFloatOffsetDemonI<QacZTRFloatCstAddI, &QacZTRFloatCstAddI::varDemon>;
using QacZTRCstFloatSubExpDemonII = QacFloatOffsetDemonI<QacZTRCstFloatSubI, &QacZTRCstFloatSubI::expDemon>;
using QacZTRCstFloatSubVarDemonII = QacFloatOffsetDemonI<QacZTRCstFloatSubI, &QacZTRCstFloatSubI::varDemon>;

// Demons bound to an offset constraint.
QacZTRDemonI* QacZTRFloatCstAddExpDemonI(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRFloatCstAddI* node);
QacZTRDemonI* QacZTRFloatCstAddVarDemonI(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRFloatCstAddI* node);
QacZTRDemonI* QacZTRCstFloatSubExpDemonI(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRCstFloatSubI* node);
QacZTRDemonI* QacZTRCstFloatSubVarDemonI(QacZTRManagerI* m, QacZTRConstraintI* ct, QacZTRCstFloatSubI* node);
// The same steps without a constraint.
QacZTRDemonI* QacZTRFloatCstAddExpI(QacZTRManagerI* m, QacZTRFloatCstAddI* node);
QacZTRDemonI* QacZTRFloatCstAddVarI(QacZTRManagerI* m, QacZTRFloatCstAddI* node);
QacZTRDemonI* QacZTRCstFloatSubExpI(QacZTRManagerI* m, QacZTRCstFloatSubI* node);
// The offset constraints, allocated on x's manager and not added.
QacZTRConstraintI* QacFloatCstAddCt(QacZTRFloatCstAddI* node, QacZTRFloatExpI* x);
QacZTRConstraintI* QacCstFloatSubCt(QacZTRCstFloatSubI* node, QacZTRFloatExpI* x);

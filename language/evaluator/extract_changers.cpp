// Changers: keep the evaluator's nodes in step with model edits, variable
// bounds and the removal of extracted objects.
#include "language/evaluator/constraint_logic.h"
#include "language/evaluator/extract_common.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/change.h"
#include "modelling/objects/model.h"

namespace {

template <class C, bool (*F)(QorAdvModelEvaluatorI*, const C*, void**)>
class QorEvalChangerOf final : public QorModelEvaluatorInnerChanger {
 public:
  bool apply(QorAdvModelEvaluatorI* evaluator, const QorChange* change, void** slot) const override {
    return F(evaluator, static_cast<const C*>(change), slot);
  }
};

template <class C, bool (*F)(QorAdvModelEvaluatorI*, const C*, void**)>
void registerChanger(QorEvalChangerTable& table) {
  void* where = table.allocator->alloc(sizeof(QorEvalChangerOf<C, F>));
  QorEvalRegister(table, C::GetTypeIndex(), new (where) QorEvalChangerOf<C, F>());
}

// The node stored for an object, read without the changed-mark check.
QorEvalExprI* storedNode(const QorAdvModelEvaluatorI* ev, const QorExtractableI* object) {
  if (!object) return nullptr;
  long id = object->getId();
  if (QorAlgorithmDataVectorI* vector = ev->getDataVector())
    return vector->hasData(id) ? static_cast<QorEvalExprI*>(vector->getData(id)) : nullptr;
  return static_cast<QorEvalExprI*>(ev->getData(id));
}

void drop(QorAdvModelEvaluatorI* ev, void** slot) {
  ev->applyDefaultChange();
  if (slot) *slot = nullptr;
}

bool appendToModel(QorAdvModelEvaluatorI* ev, QorEvalExprI* modelNode, const QorExtractableI* added) {
  static_cast<QorEvalModelI*>(modelNode)->add(QorEvalChild(ev, added));
  return true;
}

bool addToModel(QorAdvModelEvaluatorI* ev, const QorAddToModel* c, void**) {
  QorEvalExprI* node = storedNode(ev, c->getModel());
  if (!node) return true;
  QorExtractableArray added = c->getArray();
  for (long i = 0; i < added.getSize(); ++i) appendToModel(ev, node, added[i]);
  return true;
}

bool addOneToModel(QorAdvModelEvaluatorI* ev, const QorAddOneToModel* c, void**) {
  QorEvalExprI* node = storedNode(ev, c->getModel());
  if (node) appendToModel(ev, node, c->getAdded());
  return true;
}

bool removeFromModel(QorAdvModelEvaluatorI* ev, const QorRemoveFromModel* c, void**) {
  QorEvalExprI* node = storedNode(ev, c->getModel());
  if (!node) return true;
  QorExtractableArray removed = c->getArray();
  for (long i = 0; i < removed.getSize(); ++i) {
    QorEvalExprI* member = QorEvalGetExpr(ev, removed[i]);
    if (member) static_cast<QorEvalModelI*>(node)->remove(member);
  }
  return true;
}

// The node of a conjunction may be the shared false node; a constant node
// is never edited as if it held children.
template <class Node, class Notice>
bool addToLogical(QorAdvModelEvaluatorI* ev, const Notice* c, void**) {
  QorEvalExprI* target = storedNode(ev, c->getChangedExtractable());
  if (!target || !target->isType(Node::GetTypeInfo())) return true;
  auto* node = static_cast<Node*>(target);
  QorConstraintArray added = c->getConstraints();
  node->checkSize(node->getCount() + added.getSize());
  for (long i = 0; i < added.getSize(); ++i) node->add(QorEvalCtChild(ev, added[i]));
  return true;
}

template <class Node, class Notice>
bool removeFromLogical(QorAdvModelEvaluatorI* ev, const Notice* c, void**) {
  QorEvalExprI* target = storedNode(ev, c->getChangedExtractable());
  if (!target || !target->isType(Node::GetTypeInfo())) return true;
  auto* node = static_cast<Node*>(target);
  QorConstraintArray removed = c->getConstraints();
  for (long i = 0; i < removed.getSize(); ++i) {
    QorEvalExprI* child = QorEvalGetExpr(ev, removed[i]);
    if (child) node->remove(static_cast<QorEvalConstraintI*>(child));
  }
  return true;
}

template <class Notice>
bool notifyVariable(QorAdvModelEvaluatorI* ev, const Notice* c, void**) {
  if (QorEvalExprI* node = storedNode(ev, c->getVar())) node->notify();
  return true;
}

bool notifyVariables(QorAdvModelEvaluatorI* ev, const QorSetNumVarArrayBounds* c, void**) {
  QorExtractableArray vars(c->getVars());
  for (long i = 0; i < vars.getSize(); ++i)
    if (QorEvalExprI* node = storedNode(ev, vars[i])) node->notify();
  return true;
}

template <class Notice>
bool dropObject(QorAdvModelEvaluatorI* ev, const Notice* c, void** slot) {
  if (storedNode(ev, c->getChangedExtractable())) drop(ev, slot);
  return true;
}

template <class Notice>
bool dropSum(QorAdvModelEvaluatorI* ev, const Notice* c, void** slot) {
  if (storedNode(ev, c->getExpr())) drop(ev, slot);
  return true;
}

template <class Notice>
bool dropArray(QorAdvModelEvaluatorI* ev, const Notice* c, void** slot) {
  QorExtractableArray objects = c->getChangedExtractableArray();
  for (long i = 0; i < objects.getSize(); ++i) {
    if (storedNode(ev, objects[i])) {
      drop(ev, slot);
      break;
    }
  }
  return true;
}

template <class Notice>
bool ignore(QorAdvModelEvaluatorI*, const Notice*, void**) {
  return true;
}

}  // namespace

void QorModelEvaluatorCommonChanger::RegisterInto(QorEvalChangerTable& t) {
  registerChanger<QorAddToAnd, addToLogical<QorEvalAndI, QorAddToAnd>>(t);
  registerChanger<QorAddToOr, addToLogical<QorEvalOrI, QorAddToOr>>(t);
  registerChanger<QorRemoveFromAnd, removeFromLogical<QorEvalAndI, QorRemoveFromAnd>>(t);
  registerChanger<QorRemoveFromOr, removeFromLogical<QorEvalOrI, QorRemoveFromOr>>(t);
  registerChanger<QorRemoveFromAllChange, dropArray<QorRemoveFromAllChange>>(t);
  registerChanger<QorDestroyExtractable, dropObject<QorDestroyExtractable>>(t);
  registerChanger<QorDestroyExtractableArray, dropArray<QorDestroyExtractableArray>>(t);
  registerChanger<QorSetNumVarPossibleValues, notifyVariable<QorSetNumVarPossibleValues>>(t);
  registerChanger<QorSetNumVarBounds, notifyVariable<QorSetNumVarBounds>>(t);
  registerChanger<QorSetNumVarArrayBounds, notifyVariables>(t);
  registerChanger<QorNumLinTermRemoveVar, dropSum<QorNumLinTermRemoveVar>>(t);
  registerChanger<QorNumLinTermAddVar, dropSum<QorNumLinTermAddVar>>(t);
  registerChanger<QorIntLinTermRemoveVar, dropSum<QorIntLinTermRemoveVar>>(t);
  registerChanger<QorAddToModel, addToModel>(t);
  registerChanger<QorAddOneToModel, addOneToModel>(t);
  registerChanger<QorRemoveFromModel, removeFromModel>(t);
  registerChanger<QorSetRangeExpr, dropObject<QorSetRangeExpr>>(t);
  registerChanger<QorSetRangeCoef, dropObject<QorSetRangeCoef>>(t);
  registerChanger<QorSetRangeCoefs, dropObject<QorSetRangeCoefs>>(t);
  registerChanger<QorSetRangeBounds, dropObject<QorSetRangeBounds>>(t);
  registerChanger<QorSetRangeArrayBounds, dropArray<QorSetRangeArrayBounds>>(t);
  registerChanger<QorSetNameChange, ignore<QorSetNameChange>>(t);
  registerChanger<QorSetNameArrayChange, ignore<QorSetNameArrayChange>>(t);
}

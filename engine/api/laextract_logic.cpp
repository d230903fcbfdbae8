// Extract functions of logical constraints: conjunctions and disjunctions
// flattened over nested ones of their own kind, negation, implication,
// constant, conditional and indicator constraints.
#include "engine/api/laextract.h"

#include "engine/model/model.h"
#include "engine/model/var_nodes.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/path_length.h"
#include "modelling/expr/semicont.h"

namespace {
bool isForAll(const QorExtractableI* c) { return c->isType(QorForAllI::GetTypeInfo()); }

// Calls f on every leaf of a conjunction (or disjunction) L in leaf order,
// descending into members of the same kind; f returns false to stop.
template <class L, class F>
bool forEachLeaf(const L* list, F& f) {
  for (QorExtractableList::Cell* c = list->getList().getFirst(); c; c = c->next) {
    const QorExtractableI* m = c->elem;
    if (m->isType(L::GetTypeInfo())) {
      if (!forEachLeaf(static_cast<const L*>(m), f)) return false;
    } else if (!f(m)) {
      return false;
    }
  }
  return true;
}

template <class L>
long leafCount(const L* list) {
  long n = 0;
  auto count = [&n](const QorExtractableI*) {
    ++n;
    return true;
  };
  forEachLeaf(list, count);
  return n;
}

template <class L>
QorConstraintI* firstRealLeaf(const L* list) {
  const QorExtractableI* found = nullptr;
  auto first = [&found](const QorExtractableI* m) {
    if (isForAll(m)) return true;
    found = m;
    return false;
  };
  forEachLeaf(list, first);
  return const_cast<QorConstraintI*>(static_cast<const QorConstraintI*>(found));
}

template <class L>
void fillLeaves(QorLaExtractorI* x, const L* list, QacZTRExtArray<QacLaObject*>& nodes) {
  auto append = [x, &nodes](const QorExtractableI* m) {
    nodes.add(x->extractObject(m));
    return true;
  };
  forEachLeaf(list, append);
}

// The first two leaves of a list of two.
template <class L>
void twoLeaves(const L* list, const QorExtractableI* leaves[2]) {
  long i = 0;
  auto take = [&i, leaves](const QorExtractableI* m) {
    leaves[i++] = m;
    return i < 2;
  };
  forEachLeaf(list, take);
}

// Gives the node the list's name when it has none yet.
QacLaObject* nameAfter(QorLaExtractorI* x, QacLaObject* node, const QorExtractableI* list) {
  QacLaModel* model = x->getLayerModel();
  if (node && list->getName() && !model->getName(node)) model->setName(node, list->getName());
  return node;
}

// Many leaves: one array node over every leaf's node; the scratch array is
// emptied on every exit.
template <class L>
QacLaObject* manyLeaves(QorLaExtractorI* x, const L* list, long n, bool conjunction) {
  QacZTRExtArray<QacLaObject*> nodes(x->getAllocator());
  try {
    fillLeaves(x, list, nodes);
  } catch (...) {
    nodes.reset();
    throw;
  }
  QacLaModel* model = x->getLayerModel();
  QacLaObject* result;
  try {
    QacLaObject* array = model->createBoolExprArray(n, nodes.getData(), nullptr);
    result = conjunction ? model->createArrayAnd(array, nullptr) : model->createArrayOr(array, nullptr);
  } catch (...) {
    nodes.reset();
    throw;
  }
  nodes.reset();
  return result;
}

// Splits a conjunction that is a model member into top-level constraints.
QacLaObject* splitTopLevel(QorLaExtractorI* x, const QorAndI* a) {
  QacLaModel* model = x->getLayerModel();
  try {
    for (QorExtractableList::Cell* c = a->getList().getFirst(); c; c = c->next) {
      x->setCurrentModelMember(c->elem);
      if (QacLaObject* node = x->extractObject(c->elem)) model->add(node);
    }
  } catch (...) {
    x->setCurrentModelMember(a);
    throw;
  }
  x->setCurrentModelMember(a);
  return model->createTrue();
}
}  // namespace

// ---------------------------------------------------------------------------
// Flattening routines

long QorLaExtractorI::QorAndSize(QorAndI* a) { return leafCount(a); }
long QorLaExtractorI::QorOrSize(QorOrI* o) { return leafCount(o); }
QorConstraintI* QorLaExtractorI::QorAndFindOne(QorAndI* a) { return firstRealLeaf(a); }
QorConstraintI* QorLaExtractorI::QorOrFindOne(QorOrI* o) { return firstRealLeaf(o); }
void QorLaExtractorI::andArrayFill(QorAndI* a, QacZTRExtArray<QacLaObject*>& nodes) { fillLeaves(this, a, nodes); }
void QorLaExtractorI::orArrayFill(QorOrI* o, QacZTRExtArray<QacLaObject*>& nodes) { fillLeaves(this, o, nodes); }

// ---------------------------------------------------------------------------
// Conjunctions and disjunctions

QacLaObject* QorLaZTRExtractorSet::extractQorAndI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  const QorAndI* a = static_cast<const QorAndI*>(object);
  if (x->getCurrentModelMember() == object) return splitTopLevel(x, a);
  QacLaModel* model = x->getLayerModel();
  const long n = leafCount(a);
  QacLaObject* result = nullptr;
  if (n == 0) {
    result = model->createTrue();
  } else if (n == 1) {
    QorConstraintI* leaf = firstRealLeaf(a);
    result = leaf ? x->extractObject(leaf) : model->createTrue();
  } else if (n == 2) {
    const QorExtractableI* leaves[2] = {nullptr, nullptr};
    twoLeaves(a, leaves);
    QacLaObject* operands[2];
    long count = 0;
    for (const QorExtractableI* leaf : leaves) {
      QacLaObject* node = x->extractObject(leaf);
      if (!isForAll(leaf)) operands[count++] = node;
    }
    if (count == 2)
      result = model->createAnd(operands[0], operands[1], nullptr);
    else
      result = count == 1 ? operands[0] : model->createTrue();
  } else {
    result = manyLeaves(x, a, n, true);
  }
  return nameAfter(x, result, object);
}

QacLaObject* QorLaZTRExtractorSet::extractQorOrI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  const QorOrI* o = static_cast<const QorOrI*>(object);
  QacLaModel* model = x->getLayerModel();
  const long n = leafCount(o);
  QacLaObject* result = nullptr;
  if (n == 0) {
    result = model->createFalse();
  } else if (n == 1) {
    QorConstraintI* leaf = firstRealLeaf(o);
    result = leaf ? x->extractObject(leaf) : model->createTrue();
  } else if (n == 2) {
    // A forall leaf has no truth value to take part in a disjunction.
    const QorExtractableI* leaves[2] = {nullptr, nullptr};
    twoLeaves(o, leaves);
    if (isForAll(leaves[0])) return nullptr;
    QacLaObject* first = x->extractObject(leaves[0]);
    if (isForAll(leaves[1])) return nullptr;
    QacLaObject* second = x->extractObject(leaves[1]);
    result = model->createOr(first, second, nullptr);
  } else {
    result = manyLeaves(x, o, n, false);
  }
  return nameAfter(x, result, object);
}

// ---------------------------------------------------------------------------
// Negation, implication, constants

QacLaObject* QorLaZTRExtractorSet::extractQorNotI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  const QorNotI* c = static_cast<const QorNotI*>(object);
  QacLaObject* operand = x->extractObject(c->getConstraint());
  return x->getLayerModel()->createNot(operand, c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorIfThenI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  const QorIfThenI* c = static_cast<const QorIfThenI*>(object);
  QacLaObject* condition = x->extractObject(c->getLeft());
  QacLaObject* consequence = x->extractObject(c->getRight());
  return x->getLayerModel()->createIfThen(condition, consequence, c->getName());
}

QacLaObject* QorLaZTRExtractorSet::extractQorConstConstraintI::extract(QorLaExtractorI* x,
                                                                       const QorExtractableI* object) {
  const QorConstConstraintI* c = static_cast<const QorConstConstraintI*>(object);
  QacLaModel* model = x->getLayerModel();
  return c->isTrue() ? model->createTrue(c->getName()) : model->createFalse(c->getName());
}

// Decided now: only the selected branch is extracted, and no node is built
// for the choice itself. A missing branch constrains nothing.
QacLaObject* QorLaZTRExtractorSet::extractQorConditionalConstraintI::extract(QorLaExtractorI* x,
                                                                             const QorExtractableI* object) {
  const QorConditionalConstraintI* c = static_cast<const QorConditionalConstraintI*>(object);
  QorConstraintI* chosen = x->evaluate(c->getCondition()) != 0 ? c->getThen() : c->getElse();
  if (!chosen) return x->getLayerModel()->createTrue();
  return x->extractObject(chosen);
}

// A 0-1 variable tied to the constraint's truth value by a top-level equality.
QacLaObject* QorLaZTRExtractorSet::extractQorConstraintIndVarI::extract(QorLaExtractorI* x,
                                                                        const QorExtractableI* object) {
  const QorConstraintIndVarI* v = static_cast<const QorConstraintIndVarI*>(object);
  QacLaObject* constraint = x->extractObject(v->getConstraint());
  QacLaModel* model = x->getLayerModel();
  QacLaObject* var = model->createPersistentIntVar(0, 1, 0, nullptr, v->getName());
  model->add(model->createEqual(var, constraint, nullptr));
  return var;
}

// Variables declared inferred are a hint the engine may ignore: they are
// extracted, so that they belong to the model, and constrain nothing.
QacLaObject* QorLaZTRExtractorSet::extractQorInferredI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  const QorInferredI* c = static_cast<const QorInferredI*>(object);
  for (long i = 0; i < c->getSize(); ++i) x->extractObject(c->getVar(i));
  return x->getLayerModel()->createTrue(c->getName());
}

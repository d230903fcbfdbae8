// Child replacement and flavor propagation.
#include "engine/model/replace.h"

#include <new>
#include <ostream>

#include "engine/model/nodes.h"
#include "engine/model/reports.h"

void QacLaModel::initializeFastChildReplace() {
  for (QacLaFastChildReplace* r : _fastReplacers)
    if (r) {
      r->~QacLaFastChildReplace();
      freeBlock(r, sizeof(QacLaFastChildReplace));
    }
  _fastReplacers = {};
}

QacLaFastChildReplace* QacLaModel::getFastChildReplace(const QacLaObject* parent) const {
  long id = parent->getId();
  return id < long(_fastReplacers.size()) ? _fastReplacers[id] : nullptr;
}

namespace {
bool isVariableType(QacLaType t) {
  return t == QacLaType::IntVar || t == QacLaType::FloatVar || t == QacLaType::IntervalVar ||
         t == QacLaType::SequenceVar || t == QacLaType::StateFunction || t == QacLaType::VarCumulAtom;
}
}  // namespace

void QacLaModel::queueParentsForFlavorCheck(QacLaObject* node) {
  QacLaFlavor f = node->getFlavor();
  for (long i = 0; i < node->_nbParents; ++i) {
    QacLaObject* p = node->_parents[i];
    if (f == QacLaFlavor::Int && p->getFlavor() == QacLaFlavor::IntExprArray) continue;
    if (f == QacLaFlavor::Float && p->getFlavor() == QacLaFlavor::FloatExprArray) continue;
    if (p->hasFlag(QacLaObject::FlavorQueued)) continue;
    p->setFlag(QacLaObject::FlavorQueued);
    _flavorCheck.push_back(p);
  }
}

void QacLaModel::propagateFlavorChanges() {
  while (!_flavorCheck.empty()) {
    QacLaObject* n = _flavorCheck.back();
    _flavorCheck.pop_back();
    n->clearFlag(QacLaObject::FlavorQueued);
    if (n->getFlavor() == QacLaFlavor::Unknown) continue;
    QacLaFlavor f = n->recalcFlavor();
    if (f != n->getFlavor()) {
      n->setFlavor(f);
      queueParentsForFlavorCheck(n);
    }
  }
}

void QacLaModel::doWhenFlavorChanged(QacLaObject* node) {
  queueParentsForFlavorCheck(node);
  propagateFlavorChanges();
}

void QacLaModel::whenFlavorChangedToBoolExpr(QacLaObject* node) {
  for (long i = 0; i < node->_nbParents; ++i) {
    QacLaObject* p = node->_parents[i];
    if (p->getType() != QacLaType::ObjectArray || p->hasFlag(QacLaObject::FlavorQueued)) continue;
    p->setFlag(QacLaObject::FlavorQueued);
    _flavorCheck.push_back(p);
  }
  propagateFlavorChanges();
}

void QacLaModel::flavorChanged(QacLaObject* node, QacLaFlavor from, QacLaFlavor to) {
  using F = QacLaFlavor;
  if ((from == F::IntExpr && to == F::Int) || (from == F::FloatExpr && to == F::Float)) return;
  if (from == F::IntExpr && to == F::BoolExpr) whenFlavorChangedToBoolExpr(node);
  doWhenFlavorChanged(node);
}

void QacLaModel::recomputeFlavor(QacLaObject* node) {
  QacLaFlavor old = node->getFlavor();
  if (old == QacLaFlavor::Unknown) return;
  QacLaFlavor f = node->recalcFlavor();
  if (f == old) return;
  node->setFlavor(f);
  flavorChanged(node, old, f);
}

void QacLaObject::setChild(long index, QacLaObject* child) {
  if (QacLaObject* c = _children[index]) {
    for (long i = 0; i < c->_nbParents; ++i)
      if (c->_parents[i] == this) {
        for (long j = i + 1; j < c->_nbParents; ++j) c->_parents[j - 1] = c->_parents[j];
        --c->_nbParents;
        break;
      }
    if (c->_nbParents == 0) _model->couldBeReleased(c);
  }
  child->addParent(this);
  _children[index] = child;
  _model->recomputeFlavor(this);
}

bool QacLaObject::acceptsAsChildReplacement(long index, QacLaFlavor flavor) const {
  return QacLaIsKindOf(flavor, QacLaWantedChildFlavor(this, index));
}

void QacLaModel::replaceInParent(QacLaObject* parent, QacLaObject* old, QacLaObject* by) {
  if (parent->_nbChildren > _fastReplaceThreshold) {
    long id = parent->_id;
    QacLaUseIndex(_fastReplacers, id, static_cast<QacLaFastChildReplace*>(nullptr));
    if (!_fastReplacers[id]) {
      void* block = allocBlock(sizeof(QacLaFastChildReplace));
      try {
        _fastReplacers[id] = new (block) QacLaFastChildReplace(parent);
      } catch (...) {
        freeBlock(block, sizeof(QacLaFastChildReplace));
        throw;
      }
    }
    _fastReplacers[id]->replaceChild(parent, old, by);
    return;
  }
  for (long i = 0; i < parent->_nbChildren; ++i)
    if (parent->_children[i] == old) parent->_children[i] = by;
}

void QacLaModel::replaceChild(QacLaObject* parent, QacLaObject* old, QacLaObject* by) {
  replaceInParent(parent, old, by);
}

void QacLaModel::replaceEverywhere(QacLaObject* old, QacLaObject* by) {
  if (old == by) return;
  bool hadParents = old->_nbParents > 0;
  if (!hadParents && (!old->isAdded() || isVariableType(old->getType()))) return;
  if (hadParents) {
    for (long i = 0; i < old->_nbParents; ++i) replaceInParent(old->_parents[i], old, by);
    if (by->_nbParents > 0) {
      long total = by->_nbParents + old->_nbParents;
      if (total > by->_parentCapacity) by->setParentPotential(QacLaPow2AtLeast(total));
      for (long i = 0; i < old->_nbParents; ++i) by->_parents[by->_nbParents++] = old->_parents[i];
      old->_nbParents = 0;
    } else {
      if (by->_parents) freeBlock(by->_parents, sizeof(QacLaObject*) * std::size_t(by->_parentCapacity));
      by->_parents = old->_parents;
      by->_nbParents = old->_nbParents;
      by->_parentCapacity = old->_parentCapacity;
      old->_parents = nullptr;
      old->_nbParents = 0;
      old->_parentCapacity = 0;
    }
  }
  if (old->isAdded() && !isVariableType(old->getType())) {
    removeInternal(old);
    if (by->getType() != QacLaType::True) addInternal(by);
  }
  couldBeReleased(old);
  if (hadParents && old->getFlavor() != by->getFlavor()) flavorChanged(by, old->getFlavor(), by->getFlavor());
}

bool QacLaModel::replaceSomewhere(QacLaObject* old, QacLaObject* by, QacLaObject* except) {
  if (!except && by->isKindOf(old->getFlavor())) {
    replaceEverywhere(old, by);
    return true;
  }
  if (old == by) return true;
  long refusals = 0, replaced = 0;
  for (long e = 0; e < old->_nbParents; ++e) {
    QacLaObject* p = old->_parents[e];
    if (p == except) continue;
    long k = 0;
    while (k < p->_nbChildren && p->_children[k] != old) ++k;
    if (k == p->_nbChildren) continue;
    if (p->acceptsAsChildReplacement(k, by->getFlavor())) {
      p->_children[k] = by;
      by->addParent(p);
      old->_parents[e] = nullptr;
      ++replaced;
    } else {
      ++refusals;
    }
  }
  if (old->isAdded() && !isVariableType(old->getType()) && by->isKindOf(QacLaFlavor::Constraint)) {
    addInternal(by);
    removeInternal(old);
  }
  if (replaced > 0) {
    long k = 0;
    for (long i = 0; i < old->_nbParents; ++i)
      if (old->_parents[i]) old->_parents[k++] = old->_parents[i];
    old->_nbParents = k;
    if (old->getFlavor() != by->getFlavor()) flavorChanged(by, old->getFlavor(), by->getFlavor());
  }
  if (old->_nbParents == 0) couldBeReleased(old);
  return refusals == 0;
}

void QacLaModel::replaceHere(QacLaObject* parent, QacLaObject* old, QacLaObject* by) {
  long count = 0;
  for (long i = 0; i < parent->_nbChildren; ++i)
    if (parent->_children[i] == old) {
      parent->_children[i] = by;
      ++count;
    }
  if (count == 0) return;
  for (long i = 0; i < count; ++i) by->addParent(parent);
  long k = 0;
  for (long i = 0; i < old->_nbParents; ++i)
    if (old->_parents[i] != parent) old->_parents[k++] = old->_parents[i];
  old->_nbParents = k;
  if (k == 0) couldBeReleased(old);
  recomputeFlavor(parent);
}

void QacLaModel::replaceChildrenUsingMap(QacLaObject* node, QacZTRExtArray<QacLaObject*>* map) {
  bool touched = false;
  for (long i = 0; i < node->_nbChildren; ++i) {
    QacLaObject* c = node->_children[i];
    if (c->_id >= map->getSize() || !(*map)[c->_id]) continue;
    QacLaObject* r = (*map)[c->_id];
    touched = true;
    if (r != c) {
      r->addParent(node);
      node->_children[i] = r;
    }
  }
  if (!touched) return;
  QacLaFlavor old = node->getFlavor();
  QacLaFlavor f = node->recalcFlavor();
  if (f != old) {
    node->setFlavor(f);
    if (node->_id < map->getSize()) (*map)[node->_id] = node;
  }
}

void QacLaModel::finishReplaceByMap(const QacZTRExtArray<QacLaObject*>* map) {
  for (long i = 0; i < map->getSize(); ++i) {
    QacLaObject* r = (*map)[i];
    if (!r || r->_id == i) continue;
    QacLaObject* o = _nodes[i];
    if (!o) continue;
    o->_nbParents = 0;
    if (o->isAdded()) {
      removeInternal(o);
      if (r->getType() != QacLaType::True) addInternal(r);
    }
    couldBeReleased(o);
  }
}

void QacLaMutableExpr::set(QacLaObject* expr) {
  if (getNbChildren() > 0) {
    getModel()->replaceHere(this, getChild(0), expr);
    return;
  }
  setChildren(1, getModel()->createObjectBlock(1, expr));
  expr->addParent(this);
}

bool QacLaModel::isUsedInExpression(QacLaObject* target, QacLaObject* root) {
  _flavorCheck.clear();
  _flavorCheck.push_back(root);
  while (!_flavorCheck.empty()) {
    QacLaObject* n = _flavorCheck.back();
    _flavorCheck.pop_back();
    if (n == target) {
      _flavorCheck.clear();
      return true;
    }
    for (long i = 0; i < n->_nbChildren; ++i) _flavorCheck.push_back(n->_children[i]);
  }
  return false;
}

bool QacLaModel::isThereEqualConstraint(QacLaObject* expr, double value) const {
  for (long i = 0; i < expr->_nbParents; ++i) {
    QacLaObject* p = expr->_parents[i];
    if (!p->isAdded() || p->getType() != QacLaType::Equal) continue;
    QacLaObject* other = p->_children[0] == expr ? p->_children[1] : p->_children[0];
    if (other->getType() == QacLaType::Constant && static_cast<QacLaConstant*>(other)->getValue() == value)
      return true;
  }
  return false;
}

void QacLaModel::removeDuplicatesFrom(QacZTRExtArray<QacLaObject*>& array) {
  long n = array.getSize();
  long i = 0;
  while (i < n) {
    if (array[i]->hasFlag(QacLaObject::Marked)) {
      array[i] = array[--n];
      continue;
    }
    array[i]->setFlag(QacLaObject::Marked);
    ++i;
  }
  array.reallocToSize(n);
  for (long k = 0; k < n; ++k) array[k]->clearFlag(QacLaObject::Marked);
}

// ---------------------------------------------------------------------------

QacLaFastChildReplace::QacLaFastChildReplace(QacLaObject* parent)
    : _model(parent->getModel()), _index(parent->getModel(), QacLaPow2AtLeast(parent->getNbChildren()), 1.0) {
  _index.init();
  keyToChildIndexArray.push_back(nullptr);
  try {
    for (long i = 0; i < parent->getNbChildren(); ++i) addChild(parent->getChild(i), i, parent->getNbChildren());
  } catch (...) {
    for (auto* l : keyToChildIndexArray) delete l;
    throw;
  }
}

QacLaFastChildReplace::~QacLaFastChildReplace() {
  for (auto* l : keyToChildIndexArray) delete l;
}

void QacLaFastChildReplace::addChild(QacLaObject* child, long position, long childCount) {
  auto* e = _index.find(child);
  if (!e || e->value == childCount) {
    _index.unsafeAdd(child, position);
    return;
  }
  if (e->value < 0) {
    keyToChildIndexArray[-e->value]->push_back(position);
    return;
  }
  keyToChildIndexArray.push_back(new std::vector<long>{e->value, position});
  e->value = -long(keyToChildIndexArray.size() - 1);
}

std::vector<long> QacLaFastChildReplace::getPositions(QacLaObject* child) const {
  auto* e = _index.find(child);
  if (!e) return {};
  if (e->value >= 0) return {e->value};
  return *keyToChildIndexArray[-e->value];
}

void QacLaFastChildReplace::replaceChild(QacLaObject* parent, QacLaObject* old, QacLaObject* by) {
  auto* e = _index.find(old);
  if (!e) return;
  long code = e->value;
  if (code >= 0) {
    parent->_children[code] = by;
  } else {
    for (long p : *keyToChildIndexArray[-code]) parent->_children[p] = by;
  }
  auto* b = _index.find(by);
  if (!b) {
    _index.unsafeAdd(by, code);
  } else if (b->value < 0) {
    auto* list = keyToChildIndexArray[-b->value];
    if (code >= 0)
      list->push_back(code);
    else
      list->insert(list->end(), keyToChildIndexArray[-code]->begin(), keyToChildIndexArray[-code]->end());
  } else {
    long q = b->value;
    if (code >= 0) {
      keyToChildIndexArray.push_back(new std::vector<long>{code, q});
      code = -long(keyToChildIndexArray.size() - 1);
    } else {
      keyToChildIndexArray[-code]->push_back(q);
    }
    b->value = code;
  }
  _index.remove(old);
}

void QacLaFastChildReplace::print(std::ostream& out, QacLaObject* parent) const {
  out << "> Childs :" << std::endl;
  for (long i = 0; i < parent->getNbChildren(); ++i) {
    out << "  " << i;
    if (QacLaObject* c = parent->getChild(i)) {
      out << ", id = " << c->getId() << " : ";
      c->write(out);
    } else {
      out << " : (null object)";
    }
    out << std::endl;
  }
  out << "> keyToChildIndexArray :" << std::endl;
  for (std::size_t j = 0; j < keyToChildIndexArray.size(); ++j) {
    if (!keyToChildIndexArray[j]) continue;
    out << "  " << j << ", aray = ";
    for (long p : *keyToChildIndexArray[j]) out << " " << p;
    out << std::endl;
  }
}

void QacLaMassReplacer::process() {
  QacZTRExtArray<QacLaObject*>& map = *_map;
  for (long k = 0; k < map.getSize(); ++k) {
    QacLaObject*& r = map[k];
    if (!r) continue;
    while (entry(r->getId()) && entry(r->getId()) != r) {
      QacLaObject* next = entry(r->getId());
      r->clearFlag(QacLaObject::KeptByPresolve);
      if (r->getNbParents() == 0) _model->couldBeReleased(r);
      r = next;
    }
  }
  std::vector<QacLaObject*> arrays;
  for (QacLaObject* n : _model->getNodeTable())
    if (n && n->getType() == QacLaType::ObjectArray) arrays.push_back(n);
  for (QacLaObject* a : arrays) {
    if (QacLaObject* r = entry(a->getId())) {
      _model->replaceEverywhere(a, r);
      r->clearFlag(QacLaObject::KeptByPresolve);
      if (r->getNbParents() == 0) _model->couldBeReleased(r);
      map[a->getId()] = nullptr;
      continue;
    }
    if (a->getNbChildren() == 0) continue;
    std::vector<QacLaObject*> elements(a->getChildren(), a->getChildren() + a->getNbChildren());
    bool changed = false;
    for (QacLaObject*& e : elements)
      if (QacLaObject* r = entry(e->getId())) {
        e = r;
        changed = true;
      }
    if (!changed) continue;
    const char* name = _model->getName(a);
    QacLaObject* fresh = a->getFlavor() == QacLaFlavor::IntExprArray
                             ? _model->createIntExprArray(long(elements.size()), elements.data(), nullptr)
                             : _model->createFloatExprArray(long(elements.size()), elements.data(), nullptr);
    if (name) _model->moveName(a, fresh);
    _model->replaceEverywhere(a, fresh);
  }
  _model->collect();
  for (long i = 0; i < map.getSize(); ++i) {
    QacLaObject* r = map[i];
    if (!r) continue;
    r->clearFlag(QacLaObject::KeptByPresolve);
    if (r->getNbParents() == 0) _model->couldBeReleased(r);
    if (QacLaObject* old = _model->getObject(i)) _model->replaceEverywhere(old, r);
  }
}

// Cloning models and nodes, and renumbering ids.
#include <algorithm>
#include <cstring>

#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/traversal.h"

QacLaObject* QacLaModel::clone(const QacLaObject* node, QacLaModel* target) const {
  QacLaObject* copy = cloneNode(node, target);
  target->_eqMarkers = _eqMarkers;
  return copy;
}

QacLaObject* QacLaModel::cloneNode(const QacLaObject* node, QacLaModel* target) const {
  std::size_t size = node->getMemorySize();
  QacLaObject* copy = node->copyInto(target->allocBlock(size));
  copy->_model = target;
  copy->_nbParents = 0;
  copy->_parentCapacity = 0;
  copy->_parents = nullptr;
  copy->_children = nullptr;
  long n = node->_nbChildren;
  if (n > 0) {
    copy->_children = static_cast<QacLaObject**>(target->allocBlock(sizeof(QacLaObject*) * std::size_t(n)));
    for (long i = 0; i < n; ++i) copy->_children[i] = target->_nodes[node->_children[i]->_id];
  }
  copy->copyOwnedData(target);
  long id = node->_id;
  QacLaUseIndex(target->_nodes, id, static_cast<QacLaObject*>(nullptr));
  target->_nodes[id] = copy;
  if (const char* name = getName(node)) {
    QacLaUseIndex(target->_names, id, static_cast<char*>(nullptr));
    target->freeText(target->_names[id]);
    target->_names[id] = target->copyText(name);
  }
  if (id < long(_locations.size()) && _locations[id].isValued()) target->setLocation(id, _locations[id]);
  if (target->_nextId < id + 1) target->_nextId = id + 1;
  for (long i = 0; i < n; ++i) copy->_children[i]->addParent(copy);
  ++target->_countByType[int(node->getType())];
  return copy;
}

void QacLaModel::cloneSubtree(const QacLaObject* node, QacLaModel* target) {
  std::vector<QacLaObject*>& stack = _nodeScratch;
  stack.clear();
  stack.push_back(const_cast<QacLaObject*>(node));
  while (!stack.empty()) {
    QacLaObject* top = stack.back();
    if (target->getObject(top->_id)) {
      stack.pop_back();
      continue;
    }
    bool pushed = false;
    for (long i = 0; i < top->_nbChildren; ++i)
      if (!target->getObject(top->_children[i]->_id)) {
        stack.push_back(top->_children[i]);
        pushed = true;
      }
    if (!pushed) {
      cloneNode(top, target);
      stack.pop_back();
    }
  }
  target->_eqMarkers = _eqMarkers;
}

// Copies keep their Added flags; the count of added false nodes follows them.
void QacLaModel::recountAddedFalse() {
  _addedFalseCount = 0;
  for (QacLaObject* n : _nodes)
    if (n && n->isAdded() && n->getType() == QacLaType::False) ++_addedFalseCount;
}

QacLaModel* QacLaModel::clone(const char* name) const {
  QacLaModel* copy = new QacLaModel(_catalog, _reporter, name);
  try {
    copy->setOut(*_out);
    QacLaDownPostfixIterator it(this);
    for (QacLaObject* n : it.getSnapshot()) cloneNode(n, copy);
    copy->recountAddedFalse();
    copy->_eqMarkers = _eqMarkers;
    copy->rebuildHashOfConstants();
  } catch (...) {
    delete copy;
    throw;
  }
  return copy;
}

QacLaModel* QacLaModel::cloneAddedConstraints(long count, const long* ids) const {
  QacLaModel* copy = new QacLaModel(_catalog, _reporter, "QacLaModel");
  try {
    std::vector<std::pair<const QacLaObject*, long>> stack;
    for (long k = 0; k < count; ++k) {
      const QacLaObject* root = _nodes[ids[k]];
      if (copy->getObject(root->_id)) continue;
      stack.push_back({root, -1});
      while (!stack.empty()) {
        auto& [node, index] = stack.back();
        if (index + 1 < node->_nbChildren) {
          ++index;
          const QacLaObject* child = node->_children[index];
          if (!copy->getObject(child->_id)) stack.push_back({child, -1});
          continue;
        }
        if (!copy->getObject(node->_id)) cloneNode(node, copy);
        stack.pop_back();
      }
    }
    copy->recountAddedFalse();
    copy->_eqMarkers = _eqMarkers;
    for (QacLaObject* n : copy->_nodes)
      if (n && n->isAdded() && (n->getFlavor() == QacLaFlavor::Constraint || n->getFlavor() == QacLaFlavor::BoolExpr))
        copy->removeInternal(n);
    for (long k = 0; k < count; ++k) copy->addInternal(copy->_nodes[ids[k]]);
    copy->rebuildHashOfConstants();
  } catch (...) {
    delete copy;
    throw;
  }
  return copy;
}

void QacLaModel::remapIds(const QacZTRExtArray<long>& map) {
  long b = 0;
  for (long j = 0; j < map.getSize(); ++j) b = std::max(b, map[j]);
  std::vector<QacLaObject*> nodes(std::size_t(b + 1), nullptr);
  std::vector<char*> names(std::size_t(b + 1), nullptr);
  std::vector<QacLaLocation> locations(std::size_t(b + 1));
  std::vector<long> releaseIndex;
  if (!_releaseIndex.empty()) releaseIndex.assign(std::size_t(b + 1), -1);
  for (long j = 0; j < map.getSize(); ++j) {
    long o = map[j];
    if (o < 0 || j >= long(_nodes.size()) || !_nodes[j]) continue;
    QacLaObject* n = _nodes[j];
    nodes[o] = n;
    n->_id = o;
    if (j < long(_names.size())) {
      names[o] = _names[j];
      _names[j] = nullptr;
    }
    if (j < long(_locations.size())) locations[o] = _locations[j];
    if (j < long(_releaseIndex.size()) && !releaseIndex.empty()) releaseIndex[o] = _releaseIndex[j];
  }
  for (char* t : _names) freeText(t);
  long lastName = long(names.size()) - 1;
  while (lastName >= 0 && !names[lastName]) --lastName;
  names.resize(std::size_t(lastName + 1));
  long lastLoc = long(locations.size()) - 1;
  while (lastLoc >= 0 && !locations[lastLoc].isValued()) --lastLoc;
  locations.resize(std::size_t(lastLoc + 1));
  names.shrink_to_fit();
  locations.shrink_to_fit();
  _nodes = std::move(nodes);
  _names = std::move(names);
  _locations = std::move(locations);
  _releaseIndex = std::move(releaseIndex);
  _nextId = b + 1;
}

void QacLaModel::sortIds(QacZTRExtArray<long>& map) {
  struct Record {
    long key, id;
  };
  std::vector<Record> records;
  for (QacLaObject* n : _nodes)
    if (n) records.push_back({n->isPersistent() ? long(n->getType()) : long(QacLaNbTypes), n->_id});
  std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
    return a.key != b.key ? a.key < b.key : a.id < b.id;
  });
  map.reset();
  if (!_nodes.empty()) map.reallocToSize(QacLaPow2AtLeast(long(_nodes.size())));
  for (std::size_t i = 0; i < _nodes.size(); ++i) map.add(-1);
  for (long p = 0; p < long(records.size()); ++p) map[records[p].id] = p;
  remapIds(map);
}

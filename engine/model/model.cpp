#include "engine/model/model.h"

#include <cstdarg>
#include <cstring>
#include <iostream>
#include <new>

#include "engine/model/nodes.h"
#include "engine/model/replace.h"

uint64_t QacHashLaObject::hash(const QacLaObject* node) {
  uint64_t h = node->hashArgs() ^ uint64_t(node->getType());
  h *= 0x1efac7090aef4a21ULL;
  h ^= uint64_t(node->getSubtype());
  h *= QacLaFnvPrime;
  return h;
}

QacLaModel::QacLaModel(QacLaCatalog* catalog, QacLaErrorReporter* reporter, const char* name)
    : _name(name ? name : "QacLaModel"),
      _allocator(nullptr, _name.c_str()),
      _fastReplaceThreshold(9007199254740991L),
      _out(&std::cout),
      _reporter(reporter),
      _catalog(catalog),
      _constants(this, 64, 1.0),
      _sharingTable(this, 64, 1.0) {
  for (long& c : _countByType) c = 0;
  _constants.init();
  _sharingTable.init();
  initialize();
}

QacLaModel::~QacLaModel() {
  freeTables();
  _constants.destroy();
  _sharingTable.destroy();
}

void* QacLaModel::allocBlock(std::size_t size) { return size == 0 ? nullptr : _allocator.allocBlock(size); }

void QacLaModel::freeBlock(void* block, std::size_t size) {
  if (block) _allocator.freeBlock(block, size);
}

char* QacLaModel::copyText(const char* text) {
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(allocBlock(n));
  std::memcpy(copy, text, n);
  return copy;
}

void QacLaModel::freeText(char* text) {
  if (text) freeBlock(text, std::strlen(text) + 1);
}

QacLaObject** QacLaModel::createObjectBlock(long count, QacLaObject* const* nodes) {
  if (count <= 0) return nullptr;
  QacLaObject** block = static_cast<QacLaObject**>(allocBlock(sizeof(QacLaObject*) * std::size_t(count)));
  std::memcpy(block, nodes, sizeof(QacLaObject*) * std::size_t(count));
  return block;
}
QacLaObject** QacLaModel::createObjectBlock(long count, QacLaObject* a) {
  QacLaObject* n[1] = {a};
  return createObjectBlock(count, n);
}
QacLaObject** QacLaModel::createObjectBlock(long count, QacLaObject* a, QacLaObject* b) {
  QacLaObject* n[2] = {a, b};
  return createObjectBlock(count, n);
}
QacLaObject** QacLaModel::createObjectBlock(long count, QacLaObject* a, QacLaObject* b, QacLaObject* c) {
  QacLaObject* n[3] = {a, b, c};
  return createObjectBlock(count, n);
}
QacLaObject** QacLaModel::createObjectBlock(long count, QacLaObject* a, QacLaObject* b, QacLaObject* c,
                                            QacLaObject* d) {
  QacLaObject* n[4] = {a, b, c, d};
  return createObjectBlock(count, n);
}

void QacLaModel::destroyNode(QacLaObject* node) {
  std::size_t size = node->getMemorySize();
  node->~QacLaObject();
  freeBlock(node, size);
}

void QacLaModel::freeTables() {
  for (QacLaObject* n : _nodes)
    if (n) destroyNode(n);
  _nodes.clear();
  _nodes.shrink_to_fit();
  for (long& c : _countByType) c = 0;
  _nextId = 0;
  for (char* t : _names) freeText(t);
  _names.clear();
  _names.shrink_to_fit();
  initializeFastChildReplace();
  _releaseStack = {};
  _releaseList = {};
  _releaseIndex = {};
  _locations = {};
  _intScratch = {};
  _nodeScratch = {};
  for (char* t : _fileNames) freeText(t);
  _fileNames = {};
  for (auto& a : _aliases) freeText(a.first);
  _aliases = {};
  for (auto& k : _kpis) freeText(k.first);
  _kpis = {};
  _addedFalseCount = 0;
  _fileKpiCount = 0;
  _locked = false;
  deleteSymbolTable();
  _flavorCheck = {};
}

void QacLaModel::initialize() {
  // Nodes first: unregistering them reads the constant table.
  for (QacLaObject* n : _nodes)
    if (n) destroyNode(n);
  _nodes.clear();
  if (_constants.isInitialized())
    _constants.clear();
  else
    _constants.init();
  _sharingTable.clear();
  _sharing = false;
  freeTables();
}

void QacLaModel::registerObject(QacLaObject* node) {
  long id = node->_id;
  QacLaUseIndex(_nodes, id, static_cast<QacLaObject*>(nullptr));
  _nodes[id] = node;
  ++_countByType[int(node->getType())];
  for (long i = 0; i < node->_nbChildren; ++i) node->_children[i]->addParent(node);
  couldBeReleased(node);
}

bool QacLaModel::isRegistered(const QacLaObject* node) const {
  long id = node->getId();
  return id >= 0 && id < long(_nodes.size()) && _nodes[id] == node;
}

void QacLaModel::reduceIdCount() {
  long last = long(_nodes.size()) - 1;
  while (last >= 0 && !_nodes[last]) --last;
  _nextId = last + 1;
}

void QacLaModel::unregisterObject(QacLaObject* node) {
  long id = node->_id;
  _nodes[id] = nullptr;
  --_countByType[int(node->getType())];
  if (id < long(_names.size()) && _names[id]) {
    if (_symbols) {
      auto it = _symbols->find(_names[id]);
      if (it != _symbols->end() && it->second == node) _symbols->erase(it);
    }
    freeText(_names[id]);
    _names[id] = nullptr;
  }
  node->clearFlag(QacLaObject::Added);
  if (id < long(_locations.size())) _locations[id] = QacLaLocation();
  if (node->getType() == QacLaType::Constant && _constants.isInitialized()) {
    // The node's own entry: -0 and +0 are equal values under two keys.
    auto* c = static_cast<QacLaConstant*>(node);
    _constants.removeFirst(c->getValue(), [c](const auto& e) { return e.value == c; });
  }
}

void QacLaModel::addInternal(QacLaObject* node) {
  node->setFlag(QacLaObject::Added);
  if (node->getType() == QacLaType::False) ++_addedFalseCount;
  if (node->getType() == QacLaType::EqMarker) setEqMarkerVar(static_cast<QacLaEqMarker*>(node)->getMarked());
}

void QacLaModel::removeInternal(QacLaObject* node) {
  node->clearFlag(QacLaObject::Added);
  if (node->getType() == QacLaType::False) --_addedFalseCount;
  if (node->getType() == QacLaType::EqMarker) clearEqMarkerVar(static_cast<QacLaEqMarker*>(node)->getMarked());
  if (node->getNbParents() == 0) couldBeReleased(node);
}

void QacLaModel::makeNonPersistent(QacLaObject* node) {
  node->clearFlag(QacLaObject::Persistent);
  if (node->getNbParents() == 0) couldBeReleased(node);
}

void QacLaModel::release(QacLaObject* node) {
  node->clearFlag(QacLaObject::Persistent);
  if (node->isAdded()) removeInternal(node);
  if (node->getNbParents() == 0) couldBeReleased(node);
}

void QacLaModel::couldBeReleased(QacLaObject* node) {
  long id = node->_id;
  QacLaUseIndex(_releaseIndex, id, -1L);
  if (_releaseIndex[id] != -1) return;
  _releaseIndex[id] = long(_releaseList.size());
  _releaseList.push_back({node, 0});
}

bool QacLaModel::isInReleaseList(const QacLaObject* node) const {
  long id = node->getId();
  return id < long(_releaseIndex.size()) && _releaseIndex[id] != -1;
}

void QacLaModel::objectIsReleased(QacLaObject* node) {
  for (long i = 0; i < node->_nbChildren; ++i) {
    QacLaObject* child = node->_children[i];
    long cid = child->_id;
    QacLaUseIndex(_releaseIndex, cid, -1L);
    if (_releaseIndex[cid] == -1) {
      _releaseIndex[cid] = long(_releaseList.size());
      _releaseList.push_back({child, child->_nbParents});
    }
    ReleaseEntry& e = _releaseList[_releaseIndex[cid]];
    if (--e.remaining == 0 && !child->isKept()) _releaseStack.push_back(child);
  }
}

void QacLaModel::collect() {
  initializeFastChildReplace();
  for (ReleaseEntry& e : _releaseList) e.remaining = e.node->_nbParents;
  std::size_t initial = _releaseList.size();
  for (std::size_t i = 0; i < initial; ++i) {
    QacLaObject* n = _releaseList[i].node;
    if (n->_nbParents == 0 && !n->isKept()) objectIsReleased(n);
  }
  while (!_releaseStack.empty()) {
    QacLaObject* n = _releaseStack.back();
    _releaseStack.pop_back();
    objectIsReleased(n);
  }
  auto survives = [this](const QacLaObject* p) {
    long pid = p->_id;
    if (pid >= long(_releaseIndex.size()) || _releaseIndex[pid] == -1) return true;
    return _releaseList[_releaseIndex[pid]].remaining > 0 || p->isKept();
  };
  for (ReleaseEntry& e : _releaseList) {
    QacLaObject* n = e.node;
    if (e.remaining >= n->_nbParents) continue;
    if (e.remaining == 0) {
      n->_nbParents = 0;
      continue;
    }
    long k = 0;
    for (long i = 0; i < n->_nbParents; ++i)
      if (survives(n->_parents[i])) n->_parents[k++] = n->_parents[i];
    n->_nbParents = k;
  }
  if (_sharingTable.getCount() > 0) {
    // Nodes freed while sharing is on leave the sharing table first, so that
    // no later build compares against a freed node.
    bool any = false;
    for (ReleaseEntry& e : _releaseList)
      if (e.remaining == 0 && !e.node->isKept()) {
        e.node->setFlag(QacLaObject::Marked);
        any = true;
      }
    if (any) _sharingTable.removeIf([](const auto& entry) { return entry.key->hasFlag(QacLaObject::Marked); });
  }
  for (ReleaseEntry& e : _releaseList) {
    _releaseIndex[e.node->_id] = -1;
    if (e.remaining == 0 && !e.node->isKept()) {
      unregisterObject(e.node);
      destroyNode(e.node);
    }
  }
  _releaseList.clear();
  _releaseStack.clear();
}

void QacLaModel::removeUnusedExpressions() {
  std::vector<QacLaObject*> snapshot(_nodes);
  for (QacLaObject* n : snapshot)
    if (n && n->_nbParents == 0 && !n->isKept()) couldBeReleased(n);
  collect();
}

void QacLaModel::keepOnlyFromFile() {
  std::vector<QacLaObject*> snapshot(_nodes);
  for (QacLaObject* n : snapshot) {
    if (!n || n->hasFlag(QacLaObject::FromFile)) continue;
    n->clearFlag(QacLaObject::Persistent);
    // Only added nodes are removed, so that the count of added false nodes
    // stays the number of false nodes that are added.
    if (n->isAdded())
      removeInternal(n);
    else if (n->_nbParents == 0)
      couldBeReleased(n);
  }
  for (std::size_t i = std::size_t(_fileKpiCount); i < _kpis.size(); ++i) freeText(_kpis[i].first);
  if (long(_kpis.size()) > _fileKpiCount) _kpis.resize(std::size_t(_fileKpiCount));
  collect();
  reduceIdCount();
}

bool QacLaModel::isFromFile() const {
  for (QacLaObject* n : _nodes)
    if (n && n->hasFlag(QacLaObject::FromFile)) return true;
  return false;
}

void QacLaModel::setModelIsFromFile() {
  for (QacLaObject* n : _nodes)
    if (n) n->setFlag(QacLaObject::FromFile);
  _fileKpiCount = long(_kpis.size());
}

void QacLaModel::markAllAsUserModel() {
  for (QacLaObject* n : _nodes)
    if (n) n->setFlag(QacLaObject::UserModel);
}

void QacLaModel::removeUserModelMarks() {
  for (QacLaObject* n : _nodes)
    if (n) n->clearFlag(QacLaObject::UserModel);
}

void QacLaModel::setInconsistent() {
  if (_addedFalseCount > 0) return;
  add(createFalse(nullptr));
}

long QacLaModel::getNbAdded() const {
  long n = 0;
  for (QacLaObject* o : _nodes)
    if (o && o->isAdded()) ++n;
  return n;
}

long QacLaModel::getNbAddedConstraints() const {
  long n = 0;
  for (QacLaObject* o : _nodes)
    if (o && o->isAdded() && (o->getFlavor() == QacLaFlavor::BoolExpr || o->getFlavor() == QacLaFlavor::Constraint))
      ++n;
  return n;
}

void QacLaModel::setEqMarkerVar(const QacLaObject* node) {
  QacLaUseIndex(_eqMarkers, node->getId(), static_cast<unsigned char>(0));
  _eqMarkers[node->getId()] = 1;
}

void QacLaModel::clearEqMarkerVar(const QacLaObject* node) {
  if (node->getId() < long(_eqMarkers.size())) _eqMarkers[node->getId()] = 0;
}

bool QacLaModel::isEqMarkerVar(const QacLaObject* node) const {
  return node->getId() < long(_eqMarkers.size()) && _eqMarkers[node->getId()] != 0;
}

void QacLaModel::lock() {
  if (_locked) return;
  long last = long(_nodes.size()) - 1;
  while (last >= 0 && !_nodes[last]) --last;
  _nodes.resize(std::size_t(last + 1));
  long names = std::min(long(_names.size()), last + 1) - 1;
  while (names >= 0 && !_names[names]) --names;
  for (long i = names + 1; i < long(_names.size()); ++i) freeText(_names[i]);
  _names.resize(std::size_t(names + 1));
  long locs = std::min(long(_locations.size()), last + 1) - 1;
  while (locs >= 0 && !_locations[locs].isValued()) --locs;
  _locations.resize(std::size_t(locs + 1));
  _nodes.shrink_to_fit();
  _names.shrink_to_fit();
  _releaseStack = {};
  _releaseList = {};
  _releaseIndex = {};
  _intScratch = {};
  _nodeScratch = {};
  for (QacLaObject* n : _nodes)
    if (n) n->saveMemory();
  _constants.destroy();
  _aliases.shrink_to_fit();
  _kpis.shrink_to_fit();
  deleteSymbolTable();
  _locked = true;
}

void QacLaModel::unlock() {
  _locked = false;
  if (!_constants.isInitialized()) _constants.init();
  rebuildHashOfConstants();
}

void QacLaModel::tracePropagationInternal(const char* text) {
  if (!_hasPresolveContext)
    std::cout << "[no context]";
  else if (_presolveContextName)
    std::cout << _presolveContextName;
  std::cout << " | " << text;
}

// ---------------------------------------------------------------------------
// Sharing and constants.

void QacLaModel::discardNewNode(QacLaObject* node, bool destroy) {
  for (long i = 0; i < node->_nbChildren; ++i) {
    QacLaObject* c = node->_children[i];
    while (c->_nbParents > 0 && c->_parents[c->_nbParents - 1] == node) --c->_nbParents;
  }
  long id = node->_id;
  if (id < long(_releaseIndex.size()) && _releaseIndex[id] != -1) {
    long pos = _releaseIndex[id];
    ReleaseEntry last = _releaseList.back();
    _releaseList[pos] = last;
    _releaseIndex[last.node->_id] = pos;
    _releaseList.pop_back();
    _releaseIndex[id] = -1;
  }
  if (long(_locations.size()) == _nextId && id == _nextId - 1) _locations.pop_back();
  if (long(_names.size()) == _nextId && id == _nextId - 1) {
    char* name = _names.back();
    _names.pop_back();
    if (name) {
      if (_symbols) {
        auto it = _symbols->find(name);
        if (it != _symbols->end() && it->second == node) _symbols->erase(it);
      }
      freeText(name);
    }
  }
  if (id == _nextId - 1) --_nextId;
  if (id < long(_nodes.size()) && _nodes[id] == node) {
    _nodes[id] = nullptr;
    if (id == long(_nodes.size()) - 1) _nodes.pop_back();
  }
  --_countByType[int(node->getType())];
  if (destroy) {
    destroyNode(node);
  } else {
    if (node->_children) freeBlock(node->_children, sizeof(QacLaObject*) * std::size_t(node->_nbChildren));
    if (node->_parents) freeBlock(node->_parents, sizeof(QacLaObject*) * std::size_t(node->_parentCapacity));
    node->_children = nullptr;
    node->_parents = nullptr;
  }
}

QacLaObject* QacLaModel::deduplicate(QacLaObject* node) {
  switch (node->getType()) {
    case QacLaType::FloatVar:
    case QacLaType::IntVar:
    case QacLaType::IntervalVar:
    case QacLaType::SequenceVar:
    case QacLaType::StateFunction:
    case QacLaType::VarCumulAtom: return node;
    default: break;
  }
  if (node->getFlavor() == QacLaFlavor::Unknown) return node;
  uint64_t hash = QacHashLaObject::hash(node);
  long bucket = _sharingTable.bucketOfHash(hash);
  for (auto* e = _sharingTable.head(bucket); e; e = e->next) {
    QacLaObject* m = e->key;
    if (m == node) return node;
    if (e->hash != hash) continue;
    if (m->getType() == node->getType() && m->getSubtype() == node->getSubtype() &&
        m->getNbChildren() == node->getNbChildren() && node->hasIdenticalArgs(m)) {
      discardNewNode(node);
      return m;
    }
  }
  _sharingTable.finishAdd(node, QacZTRNoValue(), bucket, hash);
  return node;
}

QacLaObject* QacLaModel::finishNode(QacLaObject* node, const char* name, QacLaFlavor flavor, bool checkChildren,
                                    bool share) {
  try {
    if (name) setName(node, name);
    if (checkChildren)
      node->initFlavor(flavor);
    else
      node->setFlavor(flavor);
  } catch (...) {
    discardNewNode(node);
    throw;
  }
  return share && _sharing ? deduplicate(node) : node;
}

QacLaConstant* QacLaModel::newConstant(double value, const char* name) {
  bool integral = value >= -9007199254740991.0 && value <= 9007199254740991.0 && value == double(long(value));
  QacLaConstant* c = newNode<QacLaConstant>(value, integral ? 1u : 0u);
  finishNode(c, name, integral ? QacLaFlavor::Int : QacLaFlavor::Float, false, false);
  if (_constants.isInitialized()) _constants.unsafeAdd(value, c);
  return c;
}

QacLaConstant* QacLaModel::createConstant(double value, const char* name) {
  if (value == 0) value = 0.0;
  if (_constants.isInitialized()) {
    if (auto* e = _constants.find(value)) {
      if (name && !getName(e->value)) setName(e->value, name);
      return e->value;
    }
  }
  return newConstant(value, name);
}

void QacLaModel::getOrCreateConstant(double value, QacLaConstant*& constant, long& created) {
  if (_constants.isInitialized()) {
    if (auto* e = _constants.find(value)) {
      constant = e->value;
      created = 0;
      return;
    }
  }
  constant = newConstant(value, nullptr);
  created = 1;
}

void QacLaModel::rebuildHashOfConstants() {
  long count = _countByType[int(QacLaType::Constant)];
  if (_constants.isInitialized()) _constants.destroy();
  long buckets = _constants.getNbBuckets();
  while (buckets < count) buckets *= 2;
  _constants.setNbBuckets(buckets);
  _constants.init();
  for (QacLaObject* n : _nodes)
    if (n && n->getType() == QacLaType::Constant)
      _constants.unsafeAdd(static_cast<QacLaConstant*>(n)->getValue(), static_cast<QacLaConstant*>(n));
}

QacLaObject* QacLaModel::createTrue(const char* name) {
  return finishNode(newNode<QacLaTrue>(), name, QacLaFlavor::BoolExpr);
}

QacLaObject* QacLaModel::createFalse(const char* name) {
  return finishNode(newNode<QacLaFalse>(), name, QacLaFlavor::BoolExpr);
}

// ---------------------------------------------------------------------------
// Locations.

const char* QacLaModel::copyFileName(const char* name) {
  for (char* f : _fileNames)
    if (std::strcmp(f, name) == 0) return f;
  _fileNames.push_back(copyText(name));
  return _fileNames.back();
}

void QacLaModel::setLocation(long id, const QacLaLocation& location) {
  QacLaUseIndex(_locations, id, QacLaLocation());
  _locations[id] = location;
}

void QacLaModel::setLocationToNewObject(QacLaObject* node) {
  if (!_pendingLocation.isValued()) return;
  setLocation(node->getId(), _pendingLocation);
  _pendingLocation = QacLaLocation();
}

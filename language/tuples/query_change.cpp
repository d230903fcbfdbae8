// Change notification of tuple sets: the notifier, the set's own listener,
// the listeners of requests with caches, and the registries of answer tables.
#include <ostream>

#include "language/arrays/tuple_cells.h"
#include "language/tuples/query.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tupleset_refcolumn.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

// ---- notifier -------------------------------------------------------------------------------------

QorTupleCollectionChangeNotifierI::~QorTupleCollectionChangeNotifierI() {
  deleteRegistries();
  while (_head) {
    Node* next = _head->next;
    // The set's own listener goes with the notifier.
    if (_head->listener->isSetListener()) {
      auto* own = static_cast<QorTupleSetChangeListenerI*>(_head->listener);
      own->detach();
      delete own;
    }
    getEnv()->free(_head, sizeof(Node));
    _head = next;
  }
}

void QorTupleCollectionChangeNotifierI::registerListener(QorAbstractTupleChangeListenerI* listener) {
  auto* node = static_cast<Node*>(getEnv()->alloc(sizeof(Node)));
  node->listener = listener;
  node->next = _head;
  _head = node;
}

void QorTupleCollectionChangeNotifierI::unregisterListener(QorAbstractTupleChangeListenerI* listener) {
  for (Node** link = &_head; *link; link = &(*link)->next) {
    if ((*link)->listener == listener) {
      Node* node = *link;
      *link = node->next;
      getEnv()->free(node, sizeof(Node));
      return;
    }
  }
}

long QorTupleCollectionChangeNotifierI::getListenerCount() const {
  long n = 0;
  for (Node* node = _head; node; node = node->next) ++n;
  return n;
}

// A listener may unregister itself (or go away) while it is told: the next
// node is read first.
template <class F>
void QorTupleCollectionChangeNotifierI::forEach(F f) const {
  for (Node* node = _head; node;) {
    Node* next = node->next;
    f(node->listener);
    node = next;
  }
}

void QorTupleCollectionChangeNotifierI::change() const {
  forEach([](QorAbstractTupleChangeListenerI* l) { l->change(); });
}

void QorTupleCollectionChangeNotifierI::changeTuple(long row, QorTupleCellArray oldCells) const {
  forEach([&](QorAbstractTupleChangeListenerI* l) { l->changeTuple(row, oldCells); });
}

void QorTupleCollectionChangeNotifierI::addTuple(long row) const {
  forEach([&](QorAbstractTupleChangeListenerI* l) { l->addTuple(row); });
}

void QorTupleCollectionChangeNotifierI::removeTuple(long row) const {
  forEach([&](QorAbstractTupleChangeListenerI* l) { l->removeTuple(row); });
}

void QorTupleCollectionChangeNotifierI::removeCollection(QorTupleCollectionI* collection) const {
  forEach([&](QorAbstractTupleChangeListenerI* l) {
    if (!l->isSetListener()) l->removeCollection(collection);
  });
  // The requests have dropped their caches: the tables can go.
  const_cast<QorTupleCollectionChangeNotifierI*>(this)->deleteRegistries();
}

void QorTupleCollectionChangeNotifierI::removeCollection(QorTupleCollectionI* collection) {
  static_cast<const QorTupleCollectionChangeNotifierI*>(this)->removeCollection(collection);
  if (collection && collection == static_cast<QorTupleCollectionI*>(_set)) {
    _set->setChangeNotifier(nullptr);
    delete this;
  }
}

QorTupleSetRegistries* QorTupleCollectionChangeNotifierI::getOrMakeRegistries() {
  if (!_registries) _registries = new QorTupleSetRegistries(getEnv());
  return _registries;
}

void QorTupleCollectionChangeNotifierI::deleteRegistries() {
  delete _registries;
  _registries = nullptr;
}

QorTupleCollectionChangeNotifierI* QorGetOrMakeChangeNotifier(QorTupleSetI* set) {
  if (QorTupleChangeSinkI* sink = set->getChangeNotifier()) {
    auto* notifier = dynamic_cast<QorTupleCollectionChangeNotifierI*>(sink);
    if (!notifier) throw QorWrongUsage("QorTupleSetI: foreign change notifier");
    return notifier;
  }
  QorEnvI* env = set->getEnv();
  auto* notifier = new (env) QorTupleCollectionChangeNotifierI(env, set);
  set->setChangeNotifier(notifier);
  auto* own = new (env) QorTupleSetChangeListenerI(env, set);
  own->setNotifier(notifier);
  notifier->registerListener(own);
  return notifier;
}

// Registered first, the set's own listener is told last.
void QorSetTupleSetListeners(QorTupleSetI* set) { QorGetOrMakeChangeNotifier(set); }

// ---- the set's own listener -------------------------------------------------------------------------

QorTupleSetChangeListenerI::~QorTupleSetChangeListenerI() {
  if (!_set) return;
  if (auto* notifier = dynamic_cast<QorTupleCollectionChangeNotifierI*>(_set->getChangeNotifier()))
    notifier->unregisterListener(this);
}

// Called on every commit: cheap when nothing is cached.
void QorTupleSetChangeListenerI::change() const {
  QorTupleSetRegistries* reg = _notifier ? _notifier->getRegistries() : QorTupleSetRegistries::Get(_set);
  if (reg && ((reg->getNary() && reg->getNary()->getCount()) || (reg->getUnary() && reg->getUnary()->getCount()))) {
    reg->clearContents();
    _set->getAllocator()->reset();
  }
  if (_set->getSchema() && _set->getSchema()->hasNestedTuple()) {
    for (long c = 0; c < _set->getColumnNumber(); ++c) {
      QorDataCollectionI* column = _set->getColumn(c);
      if (!column) continue;
      if (column->getDataType() == QorDataCollection::TupleCollection)
        static_cast<QorTupleCollectionI*>(column)->deleteHashForTupleCollection();
      else if (column->isTupleRefColumn())
        if (QorTupleSetI* referenced = static_cast<QorTupleRefDataColumnI*>(column)->getReferencedSet())
          referenced->deleteHashForTupleCollection();
    }
  }
}

// The key hash follows a rewritten row: the entry of its old key goes, one of
// its new key comes. A new key held by another row with other values is refused.
void QorTupleSetChangeListenerI::changeTuple(long row, QorTupleCellArray oldCells) const {
  QorTupleSetI* set = _set;
  QorTupleCellArrayI* full = set->makeTupleCells(row);
  try {
    bool keyed = set->isKeyEnabled();
    QorTupleCellArrayI* key = keyed ? set->getOrMakeSharedKeyCells(row).getImpl() : full;
    if (!set->getKeyHash()) set->createTupleHash();
    QorTupleCells2IndexHash* hash = set->getKeyHash();
    if (hash->hasBuckets()) {
      if (QorTupleCells2IndexHash::Entry* hit = hash->lookup(key)) {
        long h = hit->value;
        if (h != row) {
          if (!keyed) throw QorTupleCollection::DuplicatedTuple(set, h, QorTupleCellArray(full));
          QorTupleCellArray other = set->getOrMakeSharedTupleCells(h);
          if (!(other == QorTupleCellArray(full)))
            throw QorTupleCollection::DuplicatedKey(set, h, QorTupleCellArray(key));
        }
        QorTupleCells2IndexHash::Entry* old = oldCells.getImpl() ? hash->lookup(oldCells.getImpl()) : nullptr;
        if (h == row) {
          // Already filed under its new key (the set's setLine may have done
          // it): only a distinct old entry goes.
          if (old && old != hit && old->value == row) {
            QorTupleCellArrayI* stored = old->key;
            hash->remove(oldCells.getImpl());
            delete stored;
          }
          delete full;
          return;
        }
        if (old) {
          QorTupleCellArrayI* stored = old->key;
          hash->remove(oldCells.getImpl());
          delete stored;
        }
      }
    }
    QorGenAlloc* alloc = key->getMemoryManager().getImpl();
    auto* copy = new (alloc) QorTupleCellArrayI(alloc, key);
    hash->addWithoutCheck(copy, row);
  } catch (...) {
    delete full;
    throw;
  }
  delete full;
}

// ---- request listeners --------------------------------------------------------------------------------

QorTupleRequestChangeListenerI::QorTupleRequestChangeListenerI(QorEnvI* env, QorTupleRequestI* request)
    : QorAbstractTupleChangeListenerI(env), _request(request), _registeredSet(request->getTupleSet()) {
  if (_registeredSet) QorGetOrMakeChangeNotifier(_registeredSet)->registerListener(this);
}

QorTupleRequestChangeListenerI::~QorTupleRequestChangeListenerI() {
  if (!_registeredSet) return;
  if (auto* notifier = dynamic_cast<QorTupleCollectionChangeNotifierI*>(_registeredSet->getChangeNotifier()))
    notifier->unregisterListener(this);
}

void QorTupleRequestChangeListenerI::change() const { _request->deleteAllCaches(); }

// Only the set the listener is registered with matters: a request moved to
// another set keeps that one.
void QorTupleRequestChangeListenerI::removeCollection(QorTupleCollectionI* collection) const {
  auto* self = const_cast<QorTupleRequestChangeListenerI*>(this);
  bool current = _request->getTupleSet() == _registeredSet;
  if (collection && collection != static_cast<QorTupleCollectionI*>(_registeredSet)) return;
  self->_registeredSet = nullptr;
  if (current)
    _request->forgetCollection();
  else
    _request->deleteAllCaches();
}

// ---- registries -------------------------------------------------------------------------------------------

QorTupleSetRegistries::~QorTupleSetRegistries() { deleteRegistries(); }

QorTupleSetRegistries& QorTupleSetRegistries::GetOrMake(QorTupleSetI* set) {
  QorTupleSetRegistries* reg = QorGetOrMakeChangeNotifier(set)->getOrMakeRegistries();
  reg->createHashForSelect();
  return *reg;
}

QorTupleSetRegistries* QorTupleSetRegistries::Get(const QorTupleSetI* set) {
  auto* notifier = dynamic_cast<QorTupleCollectionChangeNotifierI*>(const_cast<QorTupleSetI*>(set)->getChangeNotifier());
  return notifier ? notifier->getRegistries() : nullptr;
}

void QorTupleSetRegistries::Drop(QorTupleSetI* set) {
  if (QorTupleSetRegistries* reg = Get(set)) reg->deleteRegistries();
  set->getAllocator()->reset();
}

void QorTupleSetRegistries::createHashForSelect() {
  if (!QorTupleRequestI::HasSlicingCache(_env)) return;
  QorGenAlloc* alloc = _env->getGeneralAllocator();
  if (!_nary) _nary = new (alloc) QorVBHash(alloc);
  if (!_unary) _unary = new (alloc) QorVBHash(alloc);
}

QorMemoryManagerObjectI* QorTupleSetRegistries::findVB(QorRequestSignatureI* s) const {
  QorMemoryManagerObjectI* v = nullptr;
  return _nary && _nary->find(s, v) == 0 ? v : nullptr;
}

QorMemoryManagerObjectI* QorTupleSetRegistries::findUnaryVB(QorRequestSignatureI* s) const {
  QorMemoryManagerObjectI* v = nullptr;
  return _unary && _unary->find(s, v) == 0 ? v : nullptr;
}

long QorTupleSetRegistries::addVB(QorRequestSignatureI* s, QorMemoryManagerObjectI* table) {
  createHashForSelect();
  return _nary ? _nary->add(s, table) : 2;
}

long QorTupleSetRegistries::addUnaryVB(QorRequestSignatureI* s, QorMemoryManagerObjectI* table) {
  if (!_nary) createHashForSelect();
  return _unary ? _unary->add(s, table) : 2;
}

// A signature kept by both registries is one object, deleted with the unary one.
void QorTupleSetRegistries::clearContents() {
  if (_nary) {
    if (_unary) {
      for (QorVBHash::Iterator it(*_nary); it.ok(); ++it) {
        auto* shared = _unary->lookup(it.getKey());
        if (!shared || shared->key != it.getKey()) delete it.getKey();
      }
    } else {
      _nary->deleteContents(true);
    }
    _nary->deleteContents(false);
  }
  if (_unary) _unary->deleteContents(true);
}

void QorTupleSetRegistries::deleteRegistries() {
  clearContents();
  delete _nary;
  _nary = nullptr;
  delete _unary;
  _unary = nullptr;
}

// ---- select indexes of one flat column --------------------------------------------------------------------

void QorTupleCollectionCreateSelectIndexes(QorTupleCollectionI* collection, QorIntArray path) {
  QorDataCollectionI* column = collection->getFlatColumn(collection->getInternalId(path));
  if (column->isIntDataColumn())
    static_cast<QorIntDataColumnI*>(column)->createSelectIndexes();
  else if (column->isNumDataColumn())
    static_cast<QorNumDataColumnI*>(column)->createSelectIndexes();
  else if (column->isAnyDataColumn())
    static_cast<QorAnyDataColumnI*>(column)->createSelectIndexes();
}

// ---- select indexes of every column ---------------------------------------------------------------------

namespace {

template <class F>
void forEachColumn(QorTupleCollectionI* c, const char* unknownText, F f) {
  for (long i = 0; i < c->getColumnNumber(); ++i) {
    QorDataCollectionI* column = c->getColumn(i);
    if (!column) return;
    int type = column->getDataType();
    if (type == QorDataCollection::TupleCollection) {
      forEachColumn(static_cast<QorTupleCollectionI*>(column), unknownText, f);
    } else if (column->isIntDataColumn() || column->isNumDataColumn() || column->isAnyDataColumn()) {
      f(column);
    } else if (unknownText) {
      throw QorWrongUsage(unknownText);
    }
  }
}

}  // namespace

void QorTupleCollectionClearSelectIndexes(QorTupleCollectionI* c) {
  forEachColumn(c, "QorTupleSetI::clearSelectIndexes : Unknown type for the column in the tupleset",
                [](QorDataCollectionI* column) {
                  if (column->isIntDataColumn())
                    static_cast<QorIntDataColumnI*>(column)->clearSelectIndexes();
                  else if (column->isNumDataColumn())
                    static_cast<QorNumDataColumnI*>(column)->clearSelectIndexes();
                  else
                    static_cast<QorAnyDataColumnI*>(column)->clearSelectIndexes();
                });
}

void QorTupleCollectionEnableSelectIndexes(QorTupleCollectionI* c) {
  forEachColumn(c, "QorTupleCollectionI::enableSelectIndexesOnColumn : Unknown type for the column in the tupleset",
                [](QorDataCollectionI* column) {
                  if (column->isIntDataColumn()) {
                    auto* ic = static_cast<QorIntDataColumnI*>(column);
                    if (!ic->getSelectIndex()) ic->enableSelectIndex();
                  } else if (column->isNumDataColumn()) {
                    auto* nc = static_cast<QorNumDataColumnI*>(column);
                    if (!nc->getSelectIndex()) nc->enableSelectIndex();
                  } else {
                    static_cast<QorAnyDataColumnI*>(column)->enableSelectIndexes();
                  }
                });
}

bool QorTupleCollectionIsSelectIndexEnabled(const QorTupleCollectionI* c) {
  if (c->getColumnNumber() == 0) return true;
  QorDataCollectionI* column = c->getColumn(0);
  int type = column->getDataType();
  if (type == QorDataCollection::TupleCollection)
    return QorTupleCollectionIsSelectIndexEnabled(static_cast<QorTupleCollectionI*>(column));
  if (column->isIntDataColumn()) return static_cast<QorIntDataColumnI*>(column)->getSelectIndex() != nullptr;
  if (column->isNumDataColumn()) return static_cast<QorNumDataColumnI*>(column)->getSelectIndex() != nullptr;
  if (column->isAnyDataColumn()) return static_cast<QorAnyDataColumnI*>(column)->getSelectIndex() != nullptr;
  throw QorWrongUsage("QorTupleSetI::isSelectIndexEnabled : Unknown type for the column in the tupleset");
}

namespace {
void fillColumn(QorDataCollectionI* column) {
  if (column->isIntDataColumn())
    static_cast<QorIntDataColumnI*>(column)->createSelectIndexes();
  else if (column->isNumDataColumn())
    static_cast<QorNumDataColumnI*>(column)->createSelectIndexes();
  else if (column->isAnyDataColumn())
    static_cast<QorAnyDataColumnI*>(column)->createSelectIndexes();
  else if (column->getDataType() == QorDataCollection::TupleCollection)
    QorTupleCollectionCreateSelectIndexes(static_cast<QorTupleCollectionI*>(column));
}
}  // namespace

void QorTupleCollectionCreateSelectIndexes(QorTupleCollectionI* c) {
  QorTupleCollectionEnableSelectIndexes(c);
  for (long i = 0; i < c->getColumnNumber(); ++i) fillColumn(c->getColumn(i));
}

void QorTupleCollectionCreateSelectIndexes(QorTupleCollectionI* c, long i) { fillColumn(c->getColumn(i)); }

#include "language/types/refcount.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/messages/exceptions.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/handles.h"
#include "modelling/env/env.h"

// The runner's deletion hook, when the runner is linked in.
extern void (*QorKalDeleteRefCountManager)(void* manager) __attribute__((weak));

QorTypeInfo QorKalRefCountTupleHooks::TupleSchemaType = nullptr;
QorTypeInfo QorKalRefCountTupleHooks::TupleType = nullptr;
const char* (*QorKalRefCountTupleHooks::SchemaName)(const QorRttiEnvObjectI*) = nullptr;
long (*QorKalRefCountTupleHooks::ColumnCount)(const QorDataCollectionI*) = nullptr;
const QorRttiEnvObjectI* (*QorKalRefCountTupleHooks::ColumnImpl)(const QorDataCollectionI*, long) = nullptr;
const QorRttiEnvObjectI* (*QorKalRefCountTupleHooks::ReferredCollection)(const QorDataCollectionI*) = nullptr;
const QorRttiEnvObjectI* (*QorKalRefCountTupleHooks::AdapterMap)(const QorDataCollectionI*) = nullptr;

namespace {

constexpr long kInitialBuckets = 31;

QorRttiEnvObjectI* mutableObject(const QorRttiEnvObjectI* o) { return const_cast<QorRttiEnvObjectI*>(o); }

void* keyOf(const QorRttiEnvObjectI* o) { return const_cast<void*>(static_cast<const void*>(o)); }

const QorDataCollectionI* asCollection(const QorRttiEnvObjectI* o) {
  return o && o->isType(QorDataCollectionI::GetTypeInfo()) ? static_cast<const QorDataCollectionI*>(o) : nullptr;
}

bool isTuple(const QorRttiEnvObjectI& o) {
  if (QorKalRefCountTupleHooks::TupleType) return o.isType(QorKalRefCountTupleHooks::TupleType);
  return std::strcmp(o.getRttiTypeName(), "QorTupleI") == 0;
}

bool isEnding(const QorRttiEnvObjectI& o) { return o.getEnv() && o.getEnv()->isEnding(); }

QorKalRefCountManager& managerOf(const QorRttiEnvObjectI& o) { return *QorKalRefCountManager::GetInstance(o.getEnv()); }

const QorRttiEnvObjectI* valueObject(const QorKalObject& value) {
  return static_cast<const QorRttiEnvObjectI*>(value.getPointer());
}

const char* objectName(const QorRttiEnvObjectI* o) {
  if (o->isType(QorAbstractMapI::GetTypeInfo())) return static_cast<const QorAbstractMapI*>(o)->getName();
  if (o->isType(QorDiscreteDataCollectionI::GetTypeInfo()))
    return static_cast<const QorDiscreteDataCollectionI*>(o)->getName();
  if (QorKalRefCountManager::IsSchema(*o) && QorKalRefCountTupleHooks::SchemaName)
    return QorKalRefCountTupleHooks::SchemaName(o);
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dependency lists

QorKalRefCounterArrayI::~QorKalRefCounterArrayI() {
  if (_block) _env->free(_block, static_cast<size_t>(_size) * sizeof(QorKalRefCounter*));
  _block = nullptr;
  _size = 0;
}

bool QorKalRefCounterArrayI::contains(const QorKalRefCounter* c) const {
  for (int64_t i = 0; i < _size; ++i)
    if (_block[i] == c) return true;
  return false;
}

void QorKalRefCounterArrayI::removeAt(int64_t i) {
  QorKalRefCounter** fresh = nullptr;
  if (_size > 1) {
    fresh = static_cast<QorKalRefCounter**>(_env->alloc(static_cast<size_t>(_size - 1) * sizeof(QorKalRefCounter*)));
    for (int64_t j = 0, k = 0; j < _size; ++j)
      if (j != i) fresh[k++] = _block[j];
  }
  _env->free(_block, static_cast<size_t>(_size) * sizeof(QorKalRefCounter*));
  _block = fresh;
  --_size;
}

void QorKalRefCounterArrayI::add(QorKalRefCounter* c) {
  auto* fresh = static_cast<QorKalRefCounter**>(_env->alloc(static_cast<size_t>(_size + 1) * sizeof(QorKalRefCounter*)));
  for (int64_t i = 0; i < _size; ++i) fresh[i] = _block[i];
  fresh[_size] = c;
  if (_block) _env->free(_block, static_cast<size_t>(_size) * sizeof(QorKalRefCounter*));
  _block = fresh;
  ++_size;
}

// ---------------------------------------------------------------------------
// Counters

QorKalRefCounter::~QorKalRefCounter() {
  _object = nullptr;
  _count = -1;
}

void QorKalRefCounter::addDependency(QorKalRefCounter& other) {
  if (!_dependencies) _dependencies = new (_env) QorKalRefCounterArrayI(_env);
  _dependencies->add(&other);
  ++other._count;
}

void QorKalRefCounter::addDependencyIfNeeded(QorKalRefCounter& other) {
  if (_dependencies && _dependencies->contains(&other)) return;
  addDependency(other);
}

void QorKalRefCounter::remove(long end) {
  if (_object) {
    QorKalRefCountManager& manager = *QorKalRefCountManager::GetInstance(_env);
    handleMapAsCollection(manager, end);
    manager.removeCounter(this);
    const QorRttiEnvObjectI* object = _object;
    _object = nullptr;
    if (end) delete mutableObject(object);
  }
  if (QorKalRefCounterArrayI* deps = _dependencies) {
    _dependencies = nullptr;
    for (int64_t i = deps->getSize() - 1; i >= 0; --i) {
      QorKalRefCounter* d = deps->get(i);
      if (d->decrementCount() <= 0) d->remove(end);
    }
    delete deps;
  }
  delete this;
}

void QorKalRefCounter::forget(const std::unordered_set<const QorKalRefCounter*>& gone) {
  _object = nullptr;
  if (QorKalRefCounterArrayI* deps = _dependencies) {
    _dependencies = nullptr;
    for (int64_t i = deps->getSize() - 1; i >= 0; --i) {
      QorKalRefCounter* d = deps->get(i);
      if (!gone.count(d) && d->decrementCount() <= 0) d->remove(0);
    }
    delete deps;
  }
  delete this;
}

void QorKalRefCounter::handleMapAsCollection(QorKalRefCountManager& manager, long end) {
  const QorDataCollectionI* adapter = asCollection(_object);
  if (!adapter || !adapter->isMapAsCollection() || !QorKalRefCountTupleHooks::AdapterMap) return;
  const QorRttiEnvObjectI* map = QorKalRefCountTupleHooks::AdapterMap(adapter);
  if (!map) return;
  if (QorKalRefCounter* c = manager.getCounterOrNull(*map))
    addDependencyIfNeeded(*c);
  else if (end)
    delete mutableObject(map);
}

void QorKalRefCounter::printIdOn(std::ostream& os) const {
  if (_object) {
    const char* name = objectName(_object);
    os << _object->getRttiTypeName() << "-" << static_cast<const void*>(_object) << " "
       << (name && *name ? name : "?");
  } else {
    os << "?-" << static_cast<const void*>(_object) << " ?";
  }
  os << " #" << _count;
  if (_dependencies) os << " <" << _dependencies->getSize() << ">";
}

void QorKalRefCounter::printOn(std::ostream& os) const {
  if (_object && _object->getEnv() != _env) os << "WARNING MULTI ENV";
  printIdOn(os);
  if (_dependencies) {
    os << " (";
    for (int64_t i = 0; i < _dependencies->getSize(); ++i) {
      if (i) os << " ";
      _dependencies->get(i)->printIdOn(os);
    }
    os << ")";
  }
}

// ---------------------------------------------------------------------------
// Walker

void QorKalRefCounterWalker::process(const QorKalRefCounter* counter) {
  if (!visit(counter)) return;
  if (const QorKalRefCounterArrayI* deps = counter->getDependencies())
    for (int64_t i = 0; i < deps->getSize(); ++i) process(deps->get(i));
}

namespace {

// Lowers the remaining count of every counter listed below the root, one per listing.
class ExternalRefDecounter : public QorKalRefCounterWalker {
 public:
  explicit ExternalRefDecounter(QorAddressHashTable<long>& remaining) : _remaining(remaining) {}
  void start(const QorKalRefCounter* root) {
    _root = root;
    process(root);
  }
  bool visit(const QorKalRefCounter* counter) override {
    if (counter == _root) return true;
    if (auto* e = _remaining.lookup(const_cast<QorKalRefCounter*>(counter))) --e->value;
    return false;
  }

 private:
  QorAddressHashTable<long>& _remaining;
  const QorKalRefCounter* _root = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------
// End-collection callback

QorKalRefCountEndCollectionCallbackI::~QorKalRefCountEndCollectionCallbackI() {
  if (_manager) _manager->forgetCallback(this);
  if (QorEndCollectionCallbackI::GetInstance(_env) == this) QorEndCollectionCallbackI::Unregister(_env, this);
}

void QorKalRefCountEndCollectionCallbackI::shareCollection(const QorRttiEnvObjectI* object) {
  if (!object) return;
  _manager->incrementOrNew(*object);
}

void QorKalRefCountEndCollectionCallbackI::endCollection(const QorRttiEnvObjectI* object) {
  // While the environment ends it ends every object itself.
  if (!object || isEnding(*object)) return;
  _manager->decrementOrEnd(*object);
}

bool QorKalRefCountEndCollectionCallbackI::isSharing(const QorRttiEnvObjectI* object) const {
  return object && _manager->getCounterOrNull(*object);
}

bool QorKalRefCountEndCollectionCallbackI::isSharingSpecial(const QorRttiEnvObjectI* object) const {
  return object && _manager->getCounterOrNullForCollections(*object);
}

void QorKalRefCountEndCollectionCallbackI::addDependency(const QorRttiEnvObjectI* object,
                                                         const QorRttiEnvObjectI* other) {
  if (!object || !other) return;
  QorKalRefCountManager::AddDependency(*object, *other);
}

// ---------------------------------------------------------------------------
// Manager

QorKalRefCountManager::QorKalRefCountManager(QorEnvI* env)
    : QorEnvObjectI(env),
      _table(env->getGeneralAllocator(), kInitialBuckets),
      _schemaTable(env->getGeneralAllocator(), kInitialBuckets),
      _callback(nullptr) {
  _callback = new (env) QorKalRefCountEndCollectionCallbackI(env, this);
  QorEndCollectionCallbackI::Register(env, _callback);
}

QorKalRefCountManager::~QorKalRefCountManager() {
  if (QorKalRefCountEndCollectionCallbackI* cb = _callback) {
    _callback = nullptr;
    QorEndCollectionCallbackI::Unregister(_env, cb);
    delete cb;
  }
  _table.clear();
  _schemaTable.clear();
  if (!_env->isEnding() && _env->getRefCountManager() == this) _env->setRefCountManager(nullptr);
}

QorKalRefCountManager* QorKalRefCountManager::Init(QorEnvI* env) {
  if (!env->getRefCountManager()) env->setRefCountManager(new (env) QorKalRefCountManager(env));
  if (&QorKalDeleteRefCountManager && !QorKalDeleteRefCountManager)
    QorKalDeleteRefCountManager = &QorKalRefCountManager::DeleteInstance;
  return static_cast<QorKalRefCountManager*>(env->getRefCountManager());
}

QorKalRefCountManager* QorKalRefCountManager::GetInstance(QorEnvI* env) {
  void* m = env ? env->getRefCountManager() : nullptr;
  if (!m) throw QorWrongUsage("no refcounter: calling on bad env");
  return static_cast<QorKalRefCountManager*>(m);
}

void QorKalRefCountManager::DeleteInstance(void* manager) { delete static_cast<QorKalRefCountManager*>(manager); }

bool QorKalRefCountManager::IsSchema(const QorRttiEnvObjectI& object) {
  if (QorKalRefCountTupleHooks::TupleSchemaType)
    return object.getTypeInfo() == QorKalRefCountTupleHooks::TupleSchemaType;
  return std::strcmp(object.getRttiTypeName(), "QorTupleSchemaI") == 0;
}

bool QorKalRefCountManager::IsCounting(const QorKalObject& value) {
  uint32_t type = value.getType();
  if (type & (QorObjectBase::Int | QorObjectBase::Num)) return false;
  // Texts are the only pointer payload that is not an environment object.
  if (type == QorObjectBase::String || !value.getPointer()) return false;
  return valueObject(value)->isKalRefCounted();
}

// --- members ---

QorKalRefCounter* QorKalRefCountManager::newObject(const QorRttiEnvObjectI& object) {
  auto* c = new (_env) QorKalRefCounter(_env, &object);
  tableOf(object).addWithoutCheck(keyOf(&object), c);
  return c;
}

QorKalRefCounter* QorKalRefCountManager::newObjectIfNeeded(const QorRttiEnvObjectI& object) {
  if (QorKalRefCounter* c = getCounterOrNull(object)) return c;
  return newObject(object);
}

void QorKalRefCountManager::incrementOrNew(const QorRttiEnvObjectI& object) {
  newObjectIfNeeded(object)->incrementCount();
}

void QorKalRefCountManager::decrementOrEnd(const QorRttiEnvObjectI& object) {
  if (isTuple(object)) {
    delete mutableObject(&object);
    return;
  }
  if (!IsCounting(object)) return;
  QorKalRefCounter* c = getCounterOrNull(object);
  if (!c) {
    delete mutableObject(&object);
    return;
  }
  if (c->decrementCount() <= 0) c->remove(1);
}

void QorKalRefCountManager::decrementWithoutEnd(const QorRttiEnvObjectI& object) {
  QorKalRefCounter* c = getCounterOrNull(object);
  if (c && c->decrementCount() <= 0) c->remove(0);
}

QorKalRefCounter* QorKalRefCountManager::getCounterOrNull(const QorRttiEnvObjectI& object) const {
  QorKalRefCounter* c = nullptr;
  tableOf(object).find(keyOf(&object), c);
  return c;
}

QorKalRefCounter* QorKalRefCountManager::getCounterOrNullForCollections(const QorRttiEnvObjectI& object) const {
  QorKalRefCounter* c = nullptr;
  _table.find(keyOf(&object), c);
  return c;
}

void QorKalRefCountManager::removeCounter(QorKalRefCounter* counter) {
  if (!counter || !counter->getObject()) return;
  tableOf(*counter->getObject()).remove(keyOf(counter->getObject()));
}

void QorKalRefCountManager::removeEnv(QorEnvI* env) {
  // The counters of env go all at once: none of them is released through
  // another (two of them may list the same one), and the lists of the counters
  // that stay drop them, so nothing is left pointing at a deleted counter.
  std::vector<QorKalRefCounter*> collected;
  std::unordered_set<const QorKalRefCounter*> gone;
  for (Table* t : {&_table, &_schemaTable})
    for (Table::Iterator it(*t); it.ok(); ++it) {
      QorKalRefCounter* c = it.getValue();
      if (c->getObject() && c->getObject()->getEnv() == env) {
        c->setCount(0);
        collected.push_back(c);
        gone.insert(c);
      }
    }
  if (collected.empty()) return;
  for (Table* t : {&_table, &_schemaTable})
    for (Table::Iterator it(*t); it.ok(); ++it) {
      QorKalRefCounter* c = it.getValue();
      if (gone.count(c) || !c->getDependencies()) continue;
      QorKalRefCounterArrayI* deps = c->getDependencies();
      for (int64_t i = deps->getSize() - 1; i >= 0; --i)
        if (gone.count(deps->get(i))) deps->removeAt(i);
    }
  for (QorKalRefCounter* c : collected) removeCounter(c);
  for (QorKalRefCounter* c : collected) c->forget(gone);
}

void QorKalRefCountManager::printOn(std::ostream& os) const {
  os << "=== QorKalRefCountManager Start" << "\n";
  for (const Table* t : {&_table, &_schemaTable})
    for (Table::Iterator it(*t); it.ok(); ++it) {
      it.getValue()->printOn(os);
      os << "\n";
    }
  printExternalReferences(os);
  os << "=== QorKalRefCountManager Done, " << _table.getCount() << " items " << "\n";
  os << "=== QorKalRefCountManager Done, " << _schemaTable.getCount() << " items " << "\n";
}

void QorKalRefCountManager::printExternalReferences(std::ostream& os) const {
  QorAddressHashTable<long> remaining(_env->getGeneralAllocator(), kInitialBuckets);
  for (Table::Iterator it(_table); it.ok(); ++it) remaining.addWithoutCheck(it.getValue(), it.getValue()->getCount());
  ExternalRefDecounter decounter(remaining);
  for (const Table* t : {&_table, &_schemaTable})
    for (Table::Iterator it(*t); it.ok(); ++it) decounter.start(it.getValue());
  long total = 0;
  for (Table::Iterator it(_table); it.ok(); ++it) {
    long left = 0;
    remaining.find(it.getValue(), left);
    if (left <= 0) continue;
    os << "EXTERNAL REFERENCE x" << left << " ";
    it.getValue()->printOn(os);
    os << "\n";
    ++total;
  }
  os << "EXTERNAL REFERENCES Total=" << total << "\n";
}

// --- static operations ---

QorKalRefCounter* QorKalRefCountManager::NewObject(const QorRttiEnvObjectI& object) {
  if (!IsCounting(object)) return nullptr;
  return managerOf(object).newObject(object);
}

QorKalRefCounter* QorKalRefCountManager::NewObjectIfNeeded(const QorRttiEnvObjectI& object) {
  if (!IsCounting(object)) return nullptr;
  return managerOf(object).newObjectIfNeeded(object);
}

QorKalRefCounter* QorKalRefCountManager::NewObjectIfNeeded(const QorKalObject& value) {
  if (!IsCounting(value)) return nullptr;
  return NewObjectIfNeeded(*valueObject(value));
}

void QorKalRefCountManager::IncrementOrNew(const QorRttiEnvObjectI& object) {
  if (!IsCounting(object)) return;
  managerOf(object).incrementOrNew(object);
}

void QorKalRefCountManager::Increment(const QorRttiEnvObjectI& object) {
  if (!IsCounting(object)) return;
  managerOf(object).required(object)->incrementCount();
}

QorKalRefCounter* QorKalRefCountManager::NewObject(const QorRttiEnvObjectI& object, const QorRttiEnvObjectI& other) {
  if (!IsCounting(object)) return nullptr;
  QorKalRefCountManager& m = managerOf(object);
  QorKalRefCounter* c = m.newObject(object);
  c->addDependency(*m.required(other));
  return c;
}

QorKalRefCounter* QorKalRefCountManager::NewObject(const QorRttiEnvObjectI& object, Indexes indexes) {
  if (!IsCounting(object)) return nullptr;
  QorKalRefCountManager& m = managerOf(object);
  QorKalRefCounter* c = m.newObject(object);
  for (const QorDiscreteDataCollection& index : indexes)
    if (index.getImpl()) c->addDependencyIfNeeded(*m.required(*index.getImpl()));
  return c;
}

QorKalRefCounter* QorKalRefCountManager::NewObject(const QorRttiEnvObjectI& object, Indexes indexes,
                                                   const QorRttiEnvObjectI& other) {
  QorKalRefCounter* c = NewObject(object, indexes);
  if (c) c->addDependency(*managerOf(object).required(other));
  return c;
}

QorKalRefCounter* QorKalRefCountManager::NewObjectIfNeeded(const QorRttiEnvObjectI& object,
                                                           const QorRttiEnvObjectI& other) {
  if (!IsCounting(object)) return nullptr;
  QorKalRefCountManager& m = managerOf(object);
  QorKalRefCounter* c = m.newObjectIfNeeded(object);
  c->addDependencyIfNeeded(*m.required(other));
  return c;
}

void QorKalRefCountManager::AddDependency(const QorRttiEnvObjectI& object, const QorRttiEnvObjectI& other) {
  if (!IsCounting(object)) return;
  QorKalRefCountManager& m = managerOf(object);
  m.required(object)->addDependency(*m.required(other));
}

void QorKalRefCountManager::AddDependencyIfNeeded(const QorRttiEnvObjectI& object, const QorRttiEnvObjectI& other) {
  if (!IsCounting(object)) return;
  QorKalRefCountManager& m = managerOf(object);
  m.required(object)->addDependencyIfNeeded(*m.newObjectIfNeeded(other));
}

void QorKalRefCountManager::AddDependencies(const QorRttiEnvObjectI& object, Indexes indexes) {
  if (!IsCounting(object)) return;
  QorKalRefCountManager& m = managerOf(object);
  QorKalRefCounter* c = m.required(object);
  for (const QorDiscreteDataCollection& index : indexes)
    if (index.getImpl()) c->addDependencyIfNeeded(*m.required(*index.getImpl()));
}

void QorKalRefCountManager::AddSetReferenceDependencies(const QorRttiEnvObjectI& object) {
  if (!IsCounting(object)) return;
  const QorDataCollectionI* tupleSet = asCollection(&object);
  if (!tupleSet || !tupleSet->isTupleCollection()) return;
  if (!QorKalRefCountTupleHooks::ColumnCount || !QorKalRefCountTupleHooks::ColumnImpl) return;
  QorKalRefCountManager& m = managerOf(object);
  QorKalRefCounter* c = m.required(object);
  // Each referred collection once, in the order first met.
  std::vector<const QorRttiEnvObjectI*> referred;
  long n = QorKalRefCountTupleHooks::ColumnCount(tupleSet);
  for (long i = 0; i < n; ++i) {
    const QorRttiEnvObjectI* impl = QorKalRefCountTupleHooks::ColumnImpl(tupleSet, i);
    if (!impl || !impl->isType(QorDiscreteDataCollectionI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    auto* column = static_cast<const QorDiscreteDataCollectionI*>(impl);
    if (!column->hasReference()) continue;
    if (!(column->isIntDataColumn() || column->isNumDataColumn() || column->isAnyDataColumn() ||
          column->isTupleRefColumn()))
      continue;
    const QorRttiEnvObjectI* target =
        QorKalRefCountTupleHooks::ReferredCollection ? QorKalRefCountTupleHooks::ReferredCollection(column) : nullptr;
    if (!target) continue;
    bool seen = false;
    for (const QorRttiEnvObjectI* r : referred) seen = seen || r == target;
    if (!seen) referred.push_back(target);
  }
  for (const QorRttiEnvObjectI* r : referred) c->addDependency(*m.required(*r));
}

void QorKalRefCountManager::Decrement(const QorRttiEnvObjectI& object) {
  if (isEnding(object) || !IsCounting(object)) return;
  QorKalRefCounter* c = managerOf(object).getCounterOrNull(object);
  // An object nobody registered is left alone.
  if (c && c->decrementCount() <= 0) c->remove(1);
}

void QorKalRefCountManager::DecrementOrEnd(const QorRttiEnvObjectI& object) {
  if (isEnding(object)) return;
  managerOf(object).decrementOrEnd(object);
}

void QorKalRefCountManager::DecrementWithoutEnd(const QorRttiEnvObjectI& object) {
  if (isEnding(object) || !IsCounting(object)) return;
  managerOf(object).decrementWithoutEnd(object);
}

void QorKalRefCountManager::DecrementWithoutEnd(const QorKalObject& value) {
  if (!IsCounting(value)) return;
  DecrementWithoutEnd(*valueObject(value));
}

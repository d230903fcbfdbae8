#include "modelling/env/destroyable.h"

#include <cstdlib>
#include <new>

#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/objects/change.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"

// --- destroyables ---

QorDestroyableI::QorDestroyableI(QorEnvI* env) : QorRttiEnvObjectI(env), _registered(false) {
  // Remembered so that a local environment installed later does not leave a
  // dangling registration behind.
  if (!env->getLocalEnv()) {
    env->addDestroyable(this);
    _registered = true;
  }
}

QorDestroyableI::~QorDestroyableI() {
  if (_registered) _env->removeDestroyable(this);
}

QorDestroyableRegistry::QorDestroyableRegistry(QorEnvI* env)
    : _env(env), _head(nullptr), _count(0), _capacity(1), _buckets(nullptr) {
  _buckets = static_cast<Entry**>(std::calloc(1, sizeof(Entry*)));
  if (!_buckets) throw QorMemoryException();
}

QorDestroyableRegistry::~QorDestroyableRegistry() {
  for (long i = 0; i < _capacity; ++i) {
    Entry* e = _buckets[i];
    while (e) {
      Entry* next = e->next;
      std::free(e);
      e = next;
    }
  }
  std::free(_buckets);
}

long QorDestroyableRegistry::index(const void* d) const {
  long i = HashPointer(d, _capacity);
  if (i < 0 || i >= _capacity) QorThrowBadHashIndex();
  return i;
}

bool QorDestroyableRegistry::contains(QorDestroyableI* d) const {
  for (Entry* e = _buckets[index(d)]; e; e = e->next)
    if (ComparePointers(e->key, d)) return true;
  return false;
}

void QorDestroyableRegistry::add(QorDestroyableI* d) {
  if (contains(d)) return;
  Entry* entry = static_cast<Entry*>(std::malloc(sizeof(Entry)));
  if (!entry) throw QorMemoryException();
  Node* n;
  try {
    n = static_cast<Node*>(_env->alloc(sizeof(Node)));
  } catch (...) {
    std::free(entry);
    throw;
  }
  n->object = d;
  n->prev = nullptr;
  n->next = _head;
  if (_head) _head->prev = n;
  _head = n;
  long i = index(d);
  entry->key = d;
  entry->value = n;
  entry->next = _buckets[i];
  _buckets[i] = entry;
  ++_count;
  if (_count > 2 * _capacity) {
    long size = 2 * _capacity;
    Entry** fresh = static_cast<Entry**>(std::calloc(static_cast<size_t>(size), sizeof(Entry*)));
    if (!fresh) return;  // longer chains, still correct
    for (long b = 0; b < _capacity; ++b) {
      Entry* e = _buckets[b];
      while (e) {
        Entry* next = e->next;
        long j = HashPointer(e->key, size);
        e->next = fresh[j];
        fresh[j] = e;
        e = next;
      }
    }
    std::free(_buckets);
    _buckets = fresh;
    _capacity = size;
  }
}

void QorDestroyableRegistry::remove(QorDestroyableI* d) {
  Entry** link = &_buckets[index(d)];
  Entry* e = *link;
  while (e && !ComparePointers(e->key, d)) {
    link = &e->next;
    e = e->next;
  }
  if (!e) return;
  *link = e->next;
  Node* n = e->value;
  std::free(e);
  --_count;
  if (n->prev) n->prev->next = n->next;
  if (n->next) n->next->prev = n->prev;
  if (_head == n) _head = n->next;
  _env->free(n, sizeof(Node));
}

void QorEnvI::addDestroyable(QorDestroyableI* d) {
  if (!_destroyables) {
    QorDestroyableRegistry* r = static_cast<QorDestroyableRegistry*>(std::malloc(sizeof(QorDestroyableRegistry)));
    if (!r) throw QorMemoryException();
    try {
      new (r) QorDestroyableRegistry(this);
    } catch (...) {
      std::free(r);
      throw;
    }
    _destroyables = r;
  }
  _destroyables->add(d);
}

void QorEnvI::removeDestroyable(QorDestroyableI* d) {
  if (_destroyables) _destroyables->remove(d);
}

// The registry lives on the process heap.
static void deleteRegistry(QorDestroyableRegistry* r) {
  r->~QorDestroyableRegistry();
  std::free(r);
}

void QorEnvI::endDestroyables() {
  if (!_destroyables) return;
  _ending = 1;
  while (QorDestroyableRegistry::Node* head = _destroyables->getHead()) delete head->object;
  deleteRegistry(_destroyables);
  _destroyables = nullptr;
  _ending = 0;
}

// --- recycle bin ---

namespace {
const long MarkedSlot = -1;

bool isMarkable(QorEnvI* env, QorExtractableI* x) {
  long id = x->getId();
  if (id < 0) return false;
  QorIdManager* ids = env->getIdManager();
  if (id >= ids->getCapacity() || ids->isFree(id)) return false;
  return ids->getSlot(id) != reinterpret_cast<void*>(MarkedSlot);
}

void markSlot(QorEnvI* env, QorExtractableI* x) {
  env->getIdManager()->setSlot(x->getId(), reinterpret_cast<void*>(MarkedSlot));
}

bool isLive(QorIdManager* ids, long id) {
  if (ids->isFree(id)) return false;
  void* v = ids->getSlot(id);
  return v && v != reinterpret_cast<void*>(MarkedSlot);
}

// atRemove passes over the live objects, repeated while the collection grows.
void cascade(QorEnvI* env, QorArrayI* collected) {
  QorIdManager* ids = env->getIdManager();
  long n = ids->getMaxId();
  long k = collected->getSize();
  if (k <= 0) return;
  for (;;) {
    for (long id = 0; id < n; ++id)
      if (isLive(ids, id)) static_cast<QorExtractableI*>(ids->getSlot(id))->atRemove(nullptr, nullptr);
    long now = collected->getSize();
    if (now <= k) break;
    k = now;
  }
}
}  // namespace

QorRecycleBinI::QorRecycleBinI(QorEnvI* env)
    : QorEnvObjectI(env), _batch(nullptr), _pending(nullptr), _releaseMode(0), _destroyed(nullptr) {
  _batch = new (env) QorArrayI(env, 0, 8);
  _pending = new (env) QorArrayI(env, 0, 8);
  _destroyed = new (env) QorAny2AnyHashTable(env->getGeneralAllocator(), 31);
}

QorRecycleBinI::~QorRecycleBinI() {
  end();
  delete _batch;
  delete _pending;
  delete _destroyed;
}

void QorRecycleBinI::add(QorExtractableI* x) {
  if (!x || !isMarkable(_env, x)) return;
  if (_releaseMode) {
    _pending->add<QorExtractableI*>(x);
  } else {
    markSlot(_env, x);
    _batch->add<QorExtractableI*>(x);
  }
}

void QorRecycleBinI::add(QorArrayI* a) {
  QorArrayI* target = _releaseMode ? _pending : _batch;
  long start = target->getSize();
  long n = a->getSize();
  target->grow(start + n);
  long count = start;
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = a->at<QorExtractableI*>(i);
    if (!x || !isMarkable(_env, x)) continue;
    if (!_releaseMode) markSlot(_env, x);
    target->setSize(count + 1);
    target->at<QorExtractableI*>(count) = x;
    ++count;
  }
  target->setSize(count);
}

void QorRecycleBinI::removeFromAll() {
  cascade(_env, _batch);
  _env->change(QorRemoveFromAllChange(QorExtractableArray(_batch)));
}

void QorRecycleBinI::endReleaseMode() {
  _releaseMode = 0;
  long n = _pending->getSize();
  _batch->setSize(n);
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = _pending->at<QorExtractableI*>(i);
    _batch->at<QorExtractableI*>(i) = x;
    if (x->getId() >= 0) markSlot(_env, x);
  }
  _pending->clear();
}

void QorRecycleBinI::end() {
  _batch->clear();
  _pending->clear();
  _destroyed->clear();
  _releaseMode = 0;
}

// --- removal and destruction ---

namespace {
// Objects dragged into a removal that destroys nothing stay alive: their
// identifier slots point at them again.
void restoreSlots(QorIdManager* ids, QorArrayI* batch) {
  for (long i = 0; i < batch->getSize(); ++i) {
    QorExtractableI* x = batch->at<QorExtractableI*>(i);
    if (x && x->getId() >= 0) ids->setSlot(x->getId(), x);
  }
}
}  // namespace

void QorEnvI::removeFromAll(QorExtractableI* x) {
  if (!_activeBin) {
    _activeBin = _recycleBin;
    _recycleBin->add(x);
    try {
      _recycleBin->removeFromAll();
    } catch (...) {
      _activeBin = nullptr;
      throw;
    }
    restoreSlots(_idManager, _recycleBin->getBatch());
    if (x->getId() >= 0) _idManager->setSlot(x->getId(), x);
    _recycleBin->end();
    _activeBin = nullptr;
  } else {
    if (x->getId() >= 0) markSlot(this, x);
    _activeBin->add(x);
    _activeBin->removeFromAll();
  }
}

void QorEnvI::removeFromAll(QorExtractableArray a) {
  QorArrayI* arr = a.getImpl();
  if (_activeBin) {
    // Within a running removal: mark, run the passes, give the slots back.
    long k = arr ? arr->getSize() : 0;
    if (k > 0) {
      for (long i = 0; i < k; ++i) {
        QorExtractableI* x = arr->at<QorExtractableI*>(i);
        if (x && x->getId() >= 0) markSlot(this, x);
      }
      cascade(this, arr);
      restoreSlots(_idManager, arr);
    }
    change(QorRemoveFromAllChange(a));
    return;
  }
  _activeBin = _recycleBin;
  if (arr) _recycleBin->add(arr);
  try {
    _recycleBin->removeFromAll();
  } catch (...) {
    _activeBin = nullptr;
    throw;
  }
  restoreSlots(_idManager, _recycleBin->getBatch());
  _recycleBin->end();
  _activeBin = nullptr;
}

void QorEnvI::releaseWaves() {
  QorRecycleBinI* bin = _recycleBin;
  long m = bin->getBatch()->getSize();
  while (m > 0) {
    QorArrayI* batch = bin->getBatch();
    change(QorDestroyExtractableArray(QorExtractableArray(batch)));
    for (long i = m - 1; i >= 0; --i) destroy(batch->at<QorExtractableI*>(i), 0, 0);
    bin->endReleaseMode();
    m = bin->getBatch()->getSize();
    bin->startReleaseMode();
  }
  bin->end();
  _activeBin = nullptr;
}

void QorEnvI::removeFromAllAndDestroy(QorExtractableI* x, long keep) {
  if (_deleter) {
    removeAndDelete(x, keep);
    return;
  }
  if (_activeBin) {
    _activeBin->add(x);
    return;
  }
  _activeBin = _recycleBin;
  _recycleBin->add(x);
  _recycleBin->removeFromAll();
  _recycleBin->startReleaseMode();
  releaseWaves();
}

void QorEnvI::removeFromAllAndDestroy(QorExtractableArray a, long keep, long cascadeFlag) {
  if (!a.getImpl() || a.getSize() == 0) return;
  if (_deleter) {
    removeAndDelete(a, keep);
    return;
  }
  if (_activeBin) {
    _activeBin->add(a.getImpl());
    return;
  }
  _activeBin = _recycleBin;
  _recycleBin->add(a.getImpl());
  if (cascadeFlag) _recycleBin->removeFromAll();
  _recycleBin->startReleaseMode();
  releaseWaves();
}

void QorEnvI::destroy(QorExtractableI* x, long keep, long notify) {
  if (notify) x->notify(QorDestroyExtractable(x));
  finit(x);
  if (_activeBin && x->getExprUsed() > 0 && !x->isNumVar()) _activeBin->getDestroyedSet()->add(x, x);
  if (!keep && x) delete x;
}

void QorEnvI::removeAndDelete(QorExtractableI* x, long keep) {
  if (_deleter) _deleter->end(x, keep);
}

void QorEnvI::removeAndDelete(QorExtractableArray a, long keep) {
  if (_deleter) _deleter->end(a, keep);
}

void QorEnvI::inhibitDeleter(long flag) {
  if (_deleter) _deleter->inhibit(flag);
}

void QorEnvI::setDeleterVerbosityLevel(long level) {
  if (_deleter) _deleter->setVerbosityLevel(level);
}

void QorEnvI::unsetDeleter() {
  if (_deleter) delete _deleter;
  _deleter = nullptr;
  _deleterMode = 0;
}

QorExtractableArray QorEnvI::getOrMakeEmptySharedDeletedArray() {
  if (_sharedDeletedArray) {
    _sharedDeletedArray->clear();
  } else {
    _sharedDeletedArray = new (this) QorArrayI(this, 0, 8);
  }
  return QorExtractableArray(_sharedDeletedArray);
}

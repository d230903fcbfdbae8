#include "engine/search/restart/hash_table.h"

#include <new>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/trail.h"

namespace {
// Bucket counts for growth, each about 1.6 times the one before.
constexpr long QacPrimeNumbers[] = {29,      53,      89,       149,      239,      383,      613,      983,
                                    1579,    2531,    4051,     6491,     10391,    16631,    26627,    42611,
                                    68207,   109133,  174613,   279397,   447053,   715289,   1144477,  1831169,
                                    2929879, 4687829, 7500539,  12000881, 19201411, 30722261, 49155629, 78649007,
                                    125838413};
}  // namespace

QacZTRHashTable::QacZTRHashTable(QacZTRManagerI* manager, long bucketCount)
    : _manager(manager), _bucketCount(bucketCount) {
  if (bucketCount > 0) _buckets = newBuckets(bucketCount);
}

QacZTRHashTable::Bucket** QacZTRHashTable::newBuckets(long count) {
  auto** buckets = static_cast<Bucket**>(operator new(sizeof(Bucket*) * static_cast<size_t>(count), _manager));
  for (long i = 0; i < count; ++i) buckets[i] = new (_manager) Bucket{0, nullptr};
  return buckets;
}

void QacZTRHashTable::save(void* address, bool reversible) {
  if (reversible && _manager->getTrail()->isTrailing()) _manager->saveValue(address);
}

long QacZTRHashTable::NextBucketCount(long bucketCount) {
  const float grown = static_cast<float>(bucketCount) * 1.6f;
  const long t = static_cast<long>(grown);
  if (t <= 16) return 17;
  for (long p : QacPrimeNumbers)
    if (p >= t) return p;
  return MaxBucketCount;
}

void QacZTRHashTable::add(long index, void* key, void* value, bool reversible) {
  Bucket* b = _buckets[index];
  Entry* e = new (_manager) Entry{key, value, b->head};
  save(&b->head, reversible);
  b->head = e;
  save(&b->size, reversible);
  ++b->size;
  save(&_entryCount, reversible);
  ++_entryCount;
  growingReHash(index, reversible);
}

void QacZTRHashTable::insert(long index, void* key, void* value) { add(index, key, value, false); }
void QacZTRHashTable::revInsert(long index, void* key, void* value) { add(index, key, value, true); }

void QacZTRHashTable::update(long index, void* key, void* value, long reversible) {
  for (Entry* e = _buckets[index]->head; e; e = e->next) {
    if (e->key == key) {
      save(&e->value, reversible != 0);
      e->value = value;
      return;
    }
  }
  add(index, key, value, reversible != 0);
}

void* QacZTRHashTable::find(const void* key) const {
  for (const Entry* e = _buckets[index(key)]->head; e; e = e->next)
    if (e->key == key) return e->value;
  return nullptr;
}

bool QacZTRHashTable::isIn(const void* key) const {
  for (const Entry* e = _buckets[index(key)]->head; e; e = e->next)
    if (e->key == key) return true;
  return false;
}

void QacZTRHashTable::remove(const void* key, long reversible) {
  Bucket* b = _buckets[index(key)];
  Entry** link = &b->head;
  for (Entry* e = *link; e; link = &e->next, e = e->next) {
    if (e->key != key) continue;
    save(link, reversible != 0);
    *link = e->next;
    save(&b->size, reversible != 0);
    --b->size;
    save(&_entryCount, reversible != 0);
    --_entryCount;
    return;
  }
}

void QacZTRHashTable::growingReHash(long index, long reversible) {
  if (_bucketCount == MaxBucketCount) return;
  const long perBucket = _entryCount / _bucketCount;
  const long threshold = _buckets[index]->size > 12 ? 3 : 7;
  if (perBucket >= threshold) reHash(NextBucketCount(_bucketCount), reversible);
}

void QacZTRHashTable::reHash(long newBucketCount, long reversible) {
  const bool rev = reversible != 0;
  save(&_bucketCount, rev);
  save(&_buckets, rev);
  Bucket** old = _buckets;
  const long oldCount = _bucketCount;
  _bucketCount = newBucketCount;
  _buckets = newBuckets(newBucketCount);
  // The old buckets stay as they are: undoing the trail gives them back.
  for (long i = 0; i < oldCount; ++i) {
    for (Entry* e = old[i]->head; e;) {
      Entry* next = e->next;
      Bucket* b = _buckets[index(e->key)];
      save(&e->next, rev);
      e->next = b->head;
      b->head = e;
      ++b->size;
      e = next;
    }
  }
}

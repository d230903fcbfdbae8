// A map from one-word keys (addresses, or integers in a word) to one-word
// values with separate chaining, in the memory of an engine manager. Plain
// changes are for building; reversible ones are recorded on the trail, so
// backtracking undoes them, growth of the bucket array included.
#pragma once

#include <cstdint>

class QacZTRManagerI;

class QacZTRHashTable {
public:
  struct Entry {
    void* key;
    void* value;
    Entry* next;
  };
  struct Bucket {
    long size;
    Entry* head;
  };
  static constexpr long MaxBucketCount = 125838413;

  QacZTRHashTable(QacZTRManagerI* manager, long bucketCount);
  virtual ~QacZTRHashTable() = default;

  // The bucket of a key among `bucketCount` buckets.
  static long Index(const void* key, long bucketCount) {
    const uint64_t k = reinterpret_cast<uint64_t>(key);
    const uint64_t h = (k & 0xFFFF) ^ (k >> 16);
    return static_cast<long>(h % static_cast<uint64_t>(bucketCount));
  }
  long index(const void* key) const { return Index(key, _bucketCount); }

  // Adds the entry at the front of bucket `index`; a key may stand twice.
  void insert(long index, void* key, void* value);
  void revInsert(long index, void* key, void* value);
  void update(long index, void* key, void* value, long reversible);
  void* find(const void* key) const;
  bool isIn(const void* key) const;
  void remove(const void* key, long reversible);
  void reHash(long newBucketCount, long reversible);
  void growingReHash(long index, long reversible);

  long getBucketCount() const { return _bucketCount; }
  long getEntryCount() const { return _entryCount; }
  // The bucket count after `bucketCount` when the table grows.
  static long NextBucketCount(long bucketCount);

private:
  void add(long index, void* key, void* value, bool reversible);
  void save(void* address, bool reversible);
  Bucket** newBuckets(long count);

  QacZTRManagerI* _manager;
  Bucket** _buckets = nullptr;
  long _bucketCount;
  long _entryCount = 0;
};

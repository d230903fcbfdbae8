// Chained hash tables keyed by texts for the report items and settings,
// case-insensitive text comparison, and a counter of identifiers.
#pragma once

#include <cstdint>

#include "modelling/env/exceptions.h"

// Case-insensitive equality; two absent texts are equal, an absent and a
// present one are not.
bool QorCompareWithoutCase(const char* a, const char* b);
// The same over the first n characters; false when a text is shorter than n.
bool QorCompareWithoutCaseNChar(const char* a, const char* b, int64_t n);

class QordDictionaryBase {
public:
  static const char* const MSG_DUPLICATED_KEY;
  static const char* const MSG_MISSING_KEY_FOR_REPLACE;

  // The string hash, letters folded to lower case first; never negative.
  static int64_t hash(const char* text);
  static int64_t HashString(const char* text, int64_t bucketCount) { return hash(text) % bucketCount; }
  static int64_t hash(int64_t value) { return (value & 0xFFFF) ^ (value >> 16); }
  static int64_t hash(const void* pointer) { return hash(static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer))); }
  static bool CompareStrings(const char* a, const char* b);
  static bool CompareStringsCaseInsensitive(const char* a, const char* b);
  static bool CompareInts(int64_t a, int64_t b) { return a == b; }
  // A new text, a followed by b, freed with delete[].
  static char* concatenate(const char* a, const char* b);
};

class QordDictionaryException : public QorException {
public:
  explicit QordDictionaryException(const char* message) : QorException(message, 1) {}
};

// A chained hash table on the heap. The table stores the keys and values it
// is handed; owners copy and free them.
template <class K, class V>
class QorHashTable {
public:
  typedef int64_t (*HashFunction)(K key, int64_t bucketCount);
  typedef bool (*EqualFunction)(K a, K b);
  struct Cell {
    Cell* next;
    K key;
    V value;
  };

  QorHashTable(int64_t bucketCount, HashFunction hashFunction, EqualFunction equalFunction)
      : _bucketCount(bucketCount), _hash(hashFunction), _equal(equalFunction) {
    _buckets = new Cell*[bucketCount]();
  }
  virtual ~QorHashTable() { clear(); }
  QorHashTable(const QorHashTable&) = delete;
  QorHashTable& operator=(const QorHashTable&) = delete;

  int64_t getCount() const { return _count; }
  int64_t getBucketCount() const { return _bucketCount; }

  Cell* find(K key) const {
    if (!_buckets) return nullptr;
    for (Cell* c = _buckets[bucketOf(key)]; c; c = c->next)
      if (_equal(c->key, key)) return c;
    return nullptr;
  }

  // At the head of its chain; grows the table past twice its bucket count.
  void insert(K key, V value) {
    if (!_buckets) _buckets = new Cell*[_bucketCount]();
    int64_t b = bucketOf(key);
    _buckets[b] = new Cell{_buckets[b], key, value};
    if (++_count > 2 * _bucketCount) grow();
  }

  bool remove(Cell* cell) {
    if (!_buckets || !cell) return false;
    for (Cell** at = &_buckets[bucketOf(cell->key)]; *at; at = &(*at)->next) {
      if (*at == cell) {
        *at = cell->next;
        delete cell;
        --_count;
        return true;
      }
    }
    return false;
  }

  void clear() {
    if (!_buckets) return;
    for (int64_t b = 0; b < _bucketCount; ++b) {
      for (Cell* c = _buckets[b]; c;) {
        Cell* next = c->next;
        delete c;
        c = next;
      }
    }
    delete[] _buckets;
    _buckets = nullptr;
    _count = 0;
  }

  // Buckets in ascending order, each chain from its head.
  template <class F>
  void forEach(F&& f) const {
    if (!_buckets) return;
    for (int64_t b = 0; b < _bucketCount; ++b)
      for (Cell* c = _buckets[b]; c;) {
        Cell* next = c->next;
        f(*c);
        c = next;
      }
  }
  // The first cell in iteration order, and the one after a cell.
  Cell* first() const { return _buckets ? firstFrom(0) : nullptr; }
  Cell* next(const Cell* cell) const {
    if (cell->next) return cell->next;
    return firstFrom(bucketOf(cell->key) + 1);
  }

private:
  Cell* firstFrom(int64_t b) const {
    for (; b < _bucketCount; ++b)
      if (_buckets[b]) return _buckets[b];
    return nullptr;
  }
  int64_t bucketOf(K key) const {
    int64_t b = _hash(key, _bucketCount);
    if (b < 0 || b >= _bucketCount) throw QorWrongUsage("Hash function returned bad index");
    return b;
  }
  void grow() {
    int64_t count = _bucketCount * 2;
    Cell** buckets = new Cell*[count]();
    for (int64_t b = 0; b < _bucketCount; ++b) {
      for (Cell* c = _buckets[b]; c;) {
        Cell* next = c->next;
        int64_t nb = _hash(c->key, count);
        c->next = buckets[nb];
        buckets[nb] = c;
        c = next;
      }
    }
    delete[] _buckets;
    _buckets = buckets;
    _bucketCount = count;
  }

  int64_t _count = 0;
  int64_t _bucketCount;
  HashFunction _hash;
  EqualFunction _equal;
  Cell** _buckets = nullptr;
};

// Text keys compared without case, 127 buckets; duplicate and missing keys raise.
template <class V>
class QordDictionary : public QorHashTable<const char*, V> {
  using Base = QorHashTable<const char*, V>;

public:
  using Exception = QordDictionaryException;
  static constexpr int64_t InitialBuckets = 127;

  QordDictionary()
      : Base(InitialBuckets, &QordDictionaryBase::HashString, &QordDictionaryBase::CompareStringsCaseInsensitive) {}

  void add(const char* key, V value) {
    if (Base::find(key)) raise(QordDictionaryBase::MSG_DUPLICATED_KEY, key);
    Base::insert(key, value);
  }
  void replace(const char* key, V value) {
    typename Base::Cell* cell = Base::find(key);
    if (!cell) raise(QordDictionaryBase::MSG_MISSING_KEY_FOR_REPLACE, key);
    cell->value = value;
  }

private:
  [[noreturn]] static void raise(const char* message, const char* key) {
    char* text = QordDictionaryBase::concatenate(message, key);
    Exception e(text);
    delete[] text;
    throw e;
  }
};

class QordIdTableBase {
public:
  void notifyNewId(int64_t id) {
    if (id > _largest) _largest = id;
  }
  int64_t getNewId() const { return _largest + 1; }

private:
  int64_t _largest = 0;
};

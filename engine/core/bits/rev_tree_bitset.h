// A set of integers from a fixed range held as a tree bit set with its size.
// A reversible set records its root changes on the manager's bit-set trail
// and its size on the ordinary trail, so backtracking brings both back.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/bits/tree_bitset.h"
#include "engine/core/manager/rev_values.h"

class QorIntArray;

namespace QacBits {

class TrailI;

// Meaning of a bit-set trail entry.
enum RestoreCode : uint32_t { AddedOne = 0, RemovedOne = 1, RootSaved = 2, NothingPushed = 3 };

class SetI {
 public:
  // Range min .. max (empty when max < min), all present when `full`.
  SetI(StoreI* store, int64_t min, int64_t max, bool full, bool reversible);
  // A copy of another set, possibly of another store.
  SetI(StoreI* store, const SetI& source, bool reversible);
  // From values. A full set holds exactly the values over their range (an
  // empty array is the empty-set error); a set that is not full is empty over
  // every 64-bit value but the smallest.
  SetI(StoreI* store, int64_t count, const int64_t* values, bool full, bool reversible);
  SetI(StoreI* store, const QorIntArray& values, bool full, bool reversible);
  ~SetI() { _root.release(); }
  SetI(const SetI&) = delete;
  SetI& operator=(const SetI&) = delete;

  // Re-initialise as a copy of source, keeping this set's reversible flag.
  void copy(const SetI& source);
  void restore(const SetI& source) { copy(source); }

  bool isPossible(int64_t value) const { return uint64_t(value) - uint64_t(_minPossible) < _width; }
  bool isIn(int64_t value) const {
    const uint64_t i = uint64_t(value) - uint64_t(_minPossible);
    return i < _width && IsIn(_store, _root.get(), i, _depth);
  }
  bool isInIndex(uint64_t index) const { return index < _width && IsIn(_store, _root.get(), index, _depth); }
  bool add(int64_t value);
  bool remove(int64_t value);

  uint64_t getMinIndex() const;
  uint64_t getMaxIndex() const;
  // Smallest present index >= from (largest <= from); false when none.
  bool nextIndex(uint64_t from, uint64_t& out) const { return GetNodeMin(from, _root.get(), _depth, out); }
  bool previousIndex(uint64_t from, uint64_t& out) const { return GetNodeMax(from, _root.get(), _depth, out); }

  // The only way a set changes its root and size after construction.
  void setRoot(int64_t newSize, NodeI* newRoot, uint32_t code, uint64_t payload);
  // Sets the size alone (reversibly for a reversible set).
  void setSize(int64_t newSize);
  // The root becomes the zero leaf; nothing is recorded, the size is kept.
  void reset() { _root = _store->zero(); }
  void initReversible(bool flag) { _reversible = flag; }

  [[noreturn]] void raiseEmptySetError(const char* where) const;
  // "set [min,max] tree " and the root's text.
  void display(std::ostream& stream) const;

  StoreI* getStore() const { return _store; }
  NodeI* getRoot() const { return _root.get(); }
  int64_t getSize() const { return _size.getValue(); }
  int64_t getMinPossible() const { return _minPossible; }
  uint64_t getWidth() const { return _width; }
  unsigned getDepth() const { return _depth; }
  bool isReversible() const { return _reversible != 0; }
  bool isInitiallyFull() const { return _initiallyFull != 0; }
  uint32_t getLastCode() const { return _lastCode; }

 private:
  friend class TrailI;
  void start(bool full, bool reversible);
  void setRange(int64_t minPossible, uint64_t width);
  void setValueRange(int64_t lo, int64_t hi);
  void initFromArray(const int64_t* values, int64_t count, bool full);
  QacZTRManagerI* manager() const { return _store->getManager(); }

  StoreI* _store;
  int64_t _initiallyFull;
  int64_t _minPossible;
  uint64_t _width;
  unsigned _depth;
  QacZTRRevInt _size;
  QacRefCount::Ref<NodeI> _root;
  int64_t _saveStamp;
  uint32_t _lastCode;
  int64_t _reversible;
};

// One-pointer handle of a set.
class Set {
 public:
  Set() : _impl(nullptr) {}
  explicit Set(SetI* impl) : _impl(impl) {}
  SetI* getImpl() const { return _impl; }
  SetI* operator->() const { return _impl; }
  void display(std::ostream& stream) const { _impl->display(stream); }

 private:
  SetI* _impl;
};

}  // namespace QacBits

// Tree bit sets: sets of positions 0 .. 2^L - 1 held as binary trees over the
// bits of a position, in which any aligned block that is all clear or all set
// is one leaf. One store per engine keeps exactly one node per distinct tree
// (hash-consing), so equal sets share their root and an update rebuilds only
// the path to the changed positions. Nodes never change once built.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/memory/allocators.h"

class QacZTRManagerI;

namespace QacRefCount {

// One counted pointer: storing takes a reference before the previous node is
// released.
template <class T> class Ref {
 public:
  Ref() : _p(nullptr) {}
  explicit Ref(T* p) : _p(p) {
    if (p) p->ref();
  }
  Ref(const Ref& other) : _p(other._p) {
    if (_p) _p->ref();
  }
  ~Ref() {
    if (_p) _p->unref();
  }
  Ref& operator=(const Ref& other) { return *this = other._p; }
  Ref& operator=(T* p) {
    if (p) p->ref();
    T* old = _p;
    _p = p;
    if (old) old->unref();
    return *this;
  }
  void release() {
    T* old = _p;
    _p = nullptr;
    if (old) old->unref();
  }
  // Hands the held reference over to the caller, leaving the handle empty.
  T* take() {
    T* p = _p;
    _p = nullptr;
    return p;
  }
  // Takes over a reference the caller already holds.
  void adopt(T* p) {
    T* old = _p;
    _p = p;
    if (old) old->unref();
  }
  T* get() const { return _p; }
  T* operator->() const { return _p; }
  explicit operator bool() const { return _p != nullptr; }

 private:
  T* _p;
};

}  // namespace QacRefCount

// Told each aligned block of values that an interval removal clears; the
// event handler of a general-domain integer variable implements it.
class QacDomainIntervalListener {
 public:
  virtual void removeInterval(int64_t lo, int64_t hi) = 0;

 protected:
  ~QacDomainIntervalListener() {}
};

namespace QacBits {

class StoreI;
class PairI;

// Half status of a pair: bits 2-3 for the upper child, 0-1 for the lower.
enum NodeStatus : uint64_t { Invalid = 0, Empty = 1, Full = 2, Mixed = 3 };

// Positions 0 .. 2^depth - 1 (depth up to 64).
inline uint64_t LastPosition(unsigned depth) { return depth >= 64 ? ~uint64_t(0) : (uint64_t(1) << depth) - 1; }
// Tree depth of a set of `width` possible positions: the number of binary digits of width.
inline unsigned DepthOfWidth(uint64_t width) { return width == 0 ? 0 : 64 - unsigned(__builtin_clzll(width)); }

class NodeI {
 public:
  virtual uint64_t getSize() const = 0;
  virtual uint64_t getMaxDepth() const = 0;
  virtual ~NodeI() {}

  void ref() { ++_refCount; }
  void unref() {
    if (--_refCount == 0) end();
  }
  void end();
  int64_t getRefCount() const { return _refCount; }
  StoreI* getStore() const { return _store; }

  // Node text at a level covering 2^level positions.
  void display(std::ostream& stream, unsigned level) const;
  // The same contents in another store.
  NodeI* makeClone(StoreI* target) const;

  StoreI* _store;
  int64_t _refCount;

 protected:
  explicit NodeI(StoreI* store) : _store(store), _refCount(0) {}
};

class LeafI : public NodeI {
 public:
  uint64_t getMaxDepth() const override { return 0; }

 protected:
  explicit LeafI(StoreI* store) : NodeI(store) {}
};

class ZeroLeafI : public LeafI {
 public:
  explicit ZeroLeafI(StoreI* store) : LeafI(store) {}
  uint64_t getSize() const override { return 0; }
};

class OneLeafI : public LeafI {
 public:
  explicit OneLeafI(StoreI* store) : LeafI(store) {}
  uint64_t getSize() const override { return 1; }
};

class PairI : public NodeI {
 public:
  explicit PairI(StoreI* store)
      : NodeI(store), _chainLink(nullptr), _chainNext(nullptr), _high(nullptr), _low(nullptr), _maxDepth(0), _size(0),
        _status(0) {}
  ~PairI() override;
  uint64_t getSize() const override { return _size; }
  uint64_t getMaxDepth() const override { return _maxDepth; }

  void init(NodeI* high, NodeI* low, PairI** bucket);
  uint64_t highStatus() const { return _status >> 2; }
  uint64_t lowStatus() const { return _status & 3; }

  PairI** _chainLink;
  PairI* _chainNext;
  NodeI* _high;  // counted
  NodeI* _low;   // counted
  uint64_t _maxDepth;
  uint64_t _size;
  uint64_t _status;
};

// Lives in, and takes every node and bucket array from, its allocator.
class StoreI : public QacAllocatedObject {
 public:
  struct Statistics {
    uint64_t pairCreations = 0;
    uint64_t pairDestructions = 0;
    uint64_t additions = 0;
    uint64_t removals = 0;
    uint64_t rangeRemovals = 0;
    uint64_t rangeAdditions = 0;
    uint64_t merges = 0;
    uint64_t probes = 0;
    uint64_t hashMisses = 0;

    void display(std::ostream& stream) const;
    void displayPerformance(std::ostream& stream, double seconds) const;
  };

  // `manager` supplies the stamp, the bit-set trail and the error reporter of
  // reversible sets; a store without one serves only non-reversible sets.
  StoreI(QacAllocator* allocator, QacZTRManagerI* manager, double maxLoadFactor);
  ~StoreI() override;
  StoreI(const StoreI&) = delete;
  StoreI& operator=(const StoreI&) = delete;

  PairI* newPair(NodeI* high, NodeI* low);
  NodeI* newMergedPair(NodeI* high, NodeI* low) {
    if (high == low && (high == _zeroLeaf || high == _oneLeaf)) {
      ++_statistics.merges;
      return high;
    }
    return newPair(high, low);
  }
  void growHashTable();
  PairI** allocateHashTable(uint64_t n);
  void freeHashTable(PairI** array, uint64_t n);
  NodeI* getLeaf(bool bit) const { return bit ? static_cast<NodeI*>(_oneLeaf) : _zeroLeaf; }
  void printInformation(std::ostream& stream) const { _statistics.display(stream); }

  NodeI* zero() const { return _zeroLeaf; }
  NodeI* one() const { return _oneLeaf; }
  uint64_t statusOf(const NodeI* n) const { return n == _zeroLeaf ? Empty : (n == _oneLeaf ? Full : Mixed); }
  QacZTRManagerI* getManager() const { return _manager; }
  uint64_t getBucketCount() const { return _bucketCount; }
  uint64_t getPairCount() const { return _pairCount; }
  Statistics& getStatistics() { return _statistics; }
  const Statistics& getStatistics() const { return _statistics; }
  QAC_RTTI_DECL(StoreI, QacAllocatedObject)

 private:
  friend class NodeI;
  friend class PairI;
  uint64_t bucketOf(const NodeI* high, const NodeI* low) const;
  void setGrowthThreshold();

  QacZTRManagerI* _manager;
  ZeroLeafI* _zeroLeaf;
  OneLeafI* _oneLeaf;
  PairI** _buckets;
  uint64_t _bucketCount;
  uint64_t _pairCount;
  double _maxLoadFactor;
  uint64_t _growAbove;  // bucketCount x maxLoadFactor, as the integer pair counts compare with
  PairI* _freePairs;
  Statistics _statistics;
};

// Raises the engine exception 1208 "Invalid sparse set node status.".
[[noreturn]] void RaiseInvalidNodeStatus();

// Node algorithms. `depth` is the level of the node (it covers 2^depth
// positions). Each returns the node it was given when nothing changed.
NodeI* Add(NodeI* node, uint64_t index, unsigned depth);
NodeI* Remove(NodeI* node, uint64_t index, unsigned depth);
// Positions lo .. hi relative to the node; `added`/`removed` grow by the
// number of positions that changed.
NodeI* AddRange(NodeI* node, uint64_t lo, uint64_t hi, unsigned depth, uint64_t& added);
// `base` is the value of the node's first position; the listener (may be
// null) is told every maximal removed block, highest first.
NodeI* RemoveRange(NodeI* node, uint64_t lo, uint64_t hi, unsigned depth, uint64_t& removed, int64_t base,
                   QacDomainIntervalListener* listener);

// Membership of a position in a tree of depth L (a null root is empty).
inline bool IsIn(const StoreI* store, const NodeI* root, uint64_t p, unsigned depth) {
  const NodeI* zero = store->zero();
  const NodeI* one = store->one();
  const NodeI* n = root;
  for (unsigned level = depth; level > 0; --level) {
    if (n == zero || n == nullptr) return false;
    if (n == one) return true;
    const PairI* pair = static_cast<const PairI*>(n);
    n = ((p >> (level - 1)) & 1) ? pair->_high : pair->_low;
  }
  return n == one;
}

// Smallest set position >= from (largest <= from) under a node; absolute
// positions, so `from` keeps the bits above the node.
bool GetNodeMin(uint64_t from, const NodeI* node, unsigned depth, uint64_t& out);
bool GetNodeMax(uint64_t from, const NodeI* node, unsigned depth, uint64_t& out);
// The (remaining+1)-th set position at or after (before) from; when there are
// not that many, `remaining` is decreased by those passed and false answered.
bool GetNthNodeMin(uint64_t from, uint64_t& remaining, const NodeI* node, unsigned depth, uint64_t& out);
bool GetNthNodeMax(uint64_t from, uint64_t& remaining, const NodeI* node, unsigned depth, uint64_t& out);
// Set positions lo .. hi (relative) under a node of the given status.
uint64_t GetNodeCount(const NodeI* node, uint64_t status, uint64_t lo, uint64_t hi, unsigned depth);

}  // namespace QacBits

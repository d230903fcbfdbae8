#include "engine/core/bits/tree_bitset.h"

#include <new>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/util/hash_table.h"

namespace QacBits {

void RaiseInvalidNodeStatus() { throw QacException(1208, "Invalid sparse set node status.", 0); }

// ---------------------------------------------------------------- nodes

void PairI::init(NodeI* high, NodeI* low, PairI** bucket) {
  high->ref();
  low->ref();
  NodeI* oldHigh = _high;
  NodeI* oldLow = _low;
  _high = high;
  _low = low;
  if (oldHigh) oldHigh->unref();
  if (oldLow) oldLow->unref();
  StoreI* s = _store;
  const uint64_t hs = s->statusOf(high);
  const uint64_t ls = s->statusOf(low);
  _status = (hs << 2) | ls;
  const uint64_t dh = hs == Mixed ? static_cast<PairI*>(high)->_maxDepth : 0;
  const uint64_t dl = ls == Mixed ? static_cast<PairI*>(low)->_maxDepth : 0;
  const uint64_t sh = hs == Mixed ? static_cast<PairI*>(high)->_size : uint64_t(hs == Full);
  const uint64_t sl = ls == Mixed ? static_cast<PairI*>(low)->_size : uint64_t(ls == Full);
  _maxDepth = 1 + (dh > dl ? dh : dl);
  // Sets never build trees deeper than 64 levels; a deeper one saturates.
  const uint64_t shift = dl < dh ? dh - dl : dl - dh;
  const uint64_t far = dl < dh ? sl : sh;
  const uint64_t near = dl < dh ? sh : sl;
  const uint64_t scaled = far == 0 ? 0 : (shift >= 64 || far > (~uint64_t(0) >> shift) ? ~uint64_t(0) : far << shift);
  _size = scaled > ~uint64_t(0) - near ? ~uint64_t(0) : scaled + near;
  _chainLink = bucket;
  _chainNext = *bucket;
  if (_chainNext) _chainNext->_chainLink = &_chainNext;
  *bucket = this;
  ++s->_pairCount;
}

PairI::~PairI() {
  if (_chainLink) {
    *_chainLink = _chainNext;
    if (_chainNext) _chainNext->_chainLink = _chainLink;
    --_store->_pairCount;
  }
  if (_low) _low->unref();
  if (_high) _high->unref();
}

void NodeI::end() {
  StoreI* s = _store;
  if (this == s->_zeroLeaf || this == s->_oneLeaf) {
    this->~NodeI();
    s->_allocator->freeBlock(this, sizeof(ZeroLeafI));
    return;
  }
  PairI* p = static_cast<PairI*>(this);
  *p->_chainLink = p->_chainNext;
  if (p->_chainNext) p->_chainNext->_chainLink = p->_chainLink;
  --s->_pairCount;
  NodeI* high = p->_high;
  NodeI* low = p->_low;
  p->_high = nullptr;
  p->_low = nullptr;
  p->_status = Invalid;
  p->_chainLink = nullptr;
  p->_chainNext = s->_freePairs;
  s->_freePairs = p;
  ++s->_statistics.pairDestructions;
  high->unref();
  low->unref();
}

NodeI* NodeI::makeClone(StoreI* target) const {
  const StoreI* s = _store;
  if (this == s->zero()) return target->zero();
  if (this == s->one()) return target->one();
  const PairI* p = static_cast<const PairI*>(this);
  QacRefCount::Ref<NodeI> high(p->_high->makeClone(target));
  NodeI* low = p->_low->makeClone(target);
  return target->newPair(high.get(), low);
}

void NodeI::display(std::ostream& stream, unsigned level) const {
  const StoreI* s = _store;
  if (this == s->zero() || this == s->one()) {
    stream << (this == s->zero() ? '0' : '1');
    if (level > 0) {
      stream << '*';
      if (level >= 64) stream << "18446744073709551616";
      else stream << (uint64_t(1) << level);
    }
    return;
  }
  const PairI* p = static_cast<const PairI*>(this);
  stream << '(';
  p->_high->display(stream, level - 1);
  stream << '.';
  p->_low->display(stream, level - 1);
  stream << ')';
}

// ---------------------------------------------------------------- store

StoreI::StoreI(QacAllocator* allocator, QacZTRManagerI* manager, double maxLoadFactor)
    : QacAllocatedObject(allocator), _manager(manager), _zeroLeaf(nullptr), _oneLeaf(nullptr), _buckets(nullptr),
      _bucketCount(128), _pairCount(0), _maxLoadFactor(maxLoadFactor), _growAbove(0), _freePairs(nullptr) {
  setGrowthThreshold();
  try {
    _zeroLeaf = new (_allocator->allocBlock(sizeof(ZeroLeafI))) ZeroLeafI(this);
    _zeroLeaf->ref();
    static_assert(sizeof(ZeroLeafI) == sizeof(OneLeafI));
    _oneLeaf = new (_allocator->allocBlock(sizeof(OneLeafI))) OneLeafI(this);
    _oneLeaf->ref();
    _buckets = allocateHashTable(_bucketCount);
  } catch (...) {
    if (_oneLeaf) _oneLeaf->unref();
    if (_zeroLeaf) _zeroLeaf->unref();
    throw;
  }
}

StoreI::~StoreI() {
  freeHashTable(_buckets, _bucketCount);
  _oneLeaf->unref();
  _zeroLeaf->unref();
}

// pairCount > bucketCount x maxLoadFactor, for an integer count, is a
// comparison with the product's integer part.
void StoreI::setGrowthThreshold() {
  const double limit = double(_bucketCount) * _maxLoadFactor;
  _growAbove = limit >= 18446744073709551615.0 ? ~uint64_t(0) : (limit <= 0 ? 0 : uint64_t(limit));
}

PairI** StoreI::allocateHashTable(uint64_t n) {
  if (n > (uint64_t(1) << 60) - 1) throw std::bad_array_new_length();
  PairI** b = static_cast<PairI**>(_allocator->allocBlock(n * sizeof(PairI*)));
  for (uint64_t i = 0; i < n; ++i) b[i] = nullptr;
  return b;
}

void StoreI::freeHashTable(PairI** array, uint64_t n) { _allocator->freeBlock(array, n * sizeof(PairI*)); }

uint64_t StoreI::bucketOf(const NodeI* high, const NodeI* low) const {
  const uint64_t h = QacWangHash64(reinterpret_cast<uintptr_t>(high));
  const uint64_t l = QacWangHash64(reinterpret_cast<uintptr_t>(low));
  return (((h << 3) | (h >> 61)) ^ l) & (_bucketCount - 1);
}

PairI* StoreI::newPair(NodeI* high, NodeI* low) {
  const uint64_t b = bucketOf(high, low);
  PairI* found = _buckets[b];
  while (found && (found->_high != high || found->_low != low)) found = found->_chainNext;
  if (!found) {
    ++_statistics.hashMisses;
    if (_freePairs) {
      found = _freePairs;
      _freePairs = found->_chainNext;
      found->_chainNext = nullptr;
    } else {
      found = new (_allocator->allocBlock(sizeof(PairI))) PairI(this);
    }
    found->init(high, low, &_buckets[b]);
    ++_statistics.pairCreations;
  }
  if (_pairCount > _growAbove) growHashTable();
  return found;
}

void StoreI::growHashTable() {
  const uint64_t oldCount = _bucketCount;
  PairI** old = _buckets;
  _buckets = allocateHashTable(oldCount * 2);
  _bucketCount = oldCount * 2;
  setGrowthThreshold();
  for (uint64_t i = 0; i < oldCount; ++i) {
    PairI* p = old[i];
    while (p) {
      PairI* next = p->_chainNext;
      PairI** bucket = &_buckets[bucketOf(p->_high, p->_low)];
      p->_chainLink = bucket;
      p->_chainNext = *bucket;
      if (p->_chainNext) p->_chainNext->_chainLink = &p->_chainNext;
      *bucket = p;
      p = next;
    }
  }
  freeHashTable(old, oldCount);
}

void StoreI::Statistics::display(std::ostream& stream) const {
  const struct {
    const char* label;
    uint64_t value;
  } lines[] = {
      {" live pairs         ", pairCreations - pairDestructions},
      {" pair creations     ", pairCreations},
      {" pair destructions  ", pairDestructions},
      {" additions          ", additions},
      {" removals           ", removals},
      {" range additions    ", rangeAdditions},
      {" range removals     ", rangeRemovals},
      {" merges             ", merges},
      {" probes             ", probes},
      {" hash misses        ", hashMisses},
  };
  for (const auto& l : lines) stream << l.label << l.value << std::endl;
}

void StoreI::Statistics::displayPerformance(std::ostream& stream, double seconds) const {
  const double changes = double(additions) + double(removals) + double(rangeAdditions) + double(rangeRemovals);
  const double requests = double(probes) + changes;
  const struct {
    const char* label;
    double value;
  } lines[] = {
      {" new/change         ", double(pairCreations) / changes},
      {" delete/change      ", double(pairDestructions) / changes},
      {" add/change         ", double(additions) / changes},
      {" remove/change      ", double(removals) / changes},
      {" merge/change       ", double(merges) / changes},
      {" changes/request    ", changes / requests},
      {" requests/sec       ", requests / seconds},
  };
  for (const auto& l : lines) stream << l.label << l.value << std::endl;
}

// ---------------------------------------------------------------- updates

namespace {

// A chain of pairs down to the single position p (relative bits below depth)
// over a uniform block: `fill` everywhere else, `bit` at p.
NodeI* singleOver(StoreI* s, NodeI* fill, NodeI* bit, uint64_t p, unsigned depth) {
  if (depth == 0) return bit;
  NodeI* child = singleOver(s, fill, bit, p, depth - 1);
  return ((p >> (depth - 1)) & 1) ? s->newMergedPair(child, fill) : s->newMergedPair(fill, child);
}

// Sets (value one) or clears (value zero) position p under a node: one walk
// down the path of p, then the changed path is rebuilt bottom-up.
NodeI* setPosition(NodeI* node, uint64_t p, unsigned depth, bool value) {
  StoreI* s = node->getStore();
  NodeI* zero = s->zero();
  NodeI* one = s->one();
  NodeI* target = value ? one : zero;
  NodeI* const start = node;
  PairI* path[64];
  unsigned levels = 0;
  for (;;) {
    if (node == target) return start;       // already so: unchanged
    if (node == zero || node == one) break;  // the other leaf splits below
    PairI* pair = static_cast<PairI*>(node);
    --depth;
    path[levels++] = pair;
    node = (p >> depth) & 1 ? pair->_high : pair->_low;
  }
  NodeI* changed = singleOver(s, node, target, p, depth);
  while (levels > 0) {
    PairI* pair = path[--levels];
    const bool upper = (p >> depth) & 1;
    ++depth;
    changed = upper ? s->newMergedPair(changed, pair->_low) : s->newMergedPair(pair->_high, changed);
  }
  return changed;
}

}  // namespace

NodeI* Add(NodeI* node, uint64_t index, unsigned depth) { return setPosition(node, index, depth, true); }
NodeI* Remove(NodeI* node, uint64_t index, unsigned depth) { return setPosition(node, index, depth, false); }

namespace {

// Counted positions of a whole block at a level, from a node's cached size.
inline uint64_t wholeCount(const StoreI* s, const NodeI* node, unsigned depth) {
  if (node == s->zero()) return 0;
  if (node == s->one()) return LastPosition(depth) + 1;
  const PairI* p = static_cast<const PairI*>(node);
  return p->_size << (depth - p->_maxDepth);
}

}  // namespace

NodeI* AddRange(NodeI* node, uint64_t lo, uint64_t hi, unsigned depth, uint64_t& added) {
  StoreI* s = node->getStore();
  if (node == s->one()) return node;
  if (node == s->zero()) {
    if (depth == 0) {
      added += 1;
      return s->one();
    }
    if (lo == 0 && hi == LastPosition(depth)) {
      added += hi + 1;
      return s->one();
    }
  } else if (lo == 0 && hi == LastPosition(depth)) {
    added += LastPosition(depth) + 1 - wholeCount(s, node, depth);
    return s->one();
  }
  NodeI* high = node == s->zero() ? node : static_cast<PairI*>(node)->_high;
  NodeI* low = node == s->zero() ? node : static_cast<PairI*>(node)->_low;
  const uint64_t h = uint64_t(1) << (depth - 1);
  NodeI* newHigh = high;
  NodeI* newLow = low;
  if (lo >= h) {
    if (high != s->one()) newHigh = AddRange(high, lo - h, hi - h, depth - 1, added);
  } else if (hi < h) {
    if (low != s->one()) newLow = AddRange(low, lo, hi, depth - 1, added);
  } else {
    if (high != s->one()) newHigh = AddRange(high, 0, hi - h, depth - 1, added);
    QacRefCount::Ref<NodeI> keep(newHigh);
    if (low != s->one()) newLow = AddRange(low, lo, h - 1, depth - 1, added);
    if (newHigh == high && newLow == low) return node;
    NodeI* result = s->newMergedPair(newHigh, newLow);
    return result;
  }
  if (newHigh == high && newLow == low) return node;
  return s->newMergedPair(newHigh, newLow);
}

NodeI* RemoveRange(NodeI* node, uint64_t lo, uint64_t hi, unsigned depth, uint64_t& removed, int64_t base,
                   QacDomainIntervalListener* listener) {
  StoreI* s = node->getStore();
  if (node == s->zero()) return node;
  if (node == s->one() && (depth == 0 || (lo == 0 && hi == LastPosition(depth)))) {
    const uint64_t n = depth == 0 ? 1 : hi + 1;
    removed += n;
    if (listener)
      listener->removeInterval(int64_t(uint64_t(base) + lo), int64_t(uint64_t(base) + lo + (n - 1)));
    return s->zero();
  }
  if (node != s->one() && lo == 0 && hi == LastPosition(depth) && !listener) {
    removed += wholeCount(s, node, depth);
    return s->zero();
  }
  NodeI* high = node == s->one() ? node : static_cast<PairI*>(node)->_high;
  NodeI* low = node == s->one() ? node : static_cast<PairI*>(node)->_low;
  const uint64_t h = uint64_t(1) << (depth - 1);
  const int64_t upperBase = int64_t(uint64_t(base) + h);
  NodeI* newHigh = high;
  NodeI* newLow = low;
  if (lo >= h) {
    if (high != s->zero()) newHigh = RemoveRange(high, lo - h, hi - h, depth - 1, removed, upperBase, listener);
  } else if (hi < h) {
    if (low != s->zero()) newLow = RemoveRange(low, lo, hi, depth - 1, removed, base, listener);
  } else {
    if (high != s->zero()) newHigh = RemoveRange(high, 0, hi - h, depth - 1, removed, upperBase, listener);
    QacRefCount::Ref<NodeI> keep(newHigh);
    if (low != s->zero()) newLow = RemoveRange(low, lo, h - 1, depth - 1, removed, base, listener);
    if (newHigh == high && newLow == low) return node;
    return s->newMergedPair(newHigh, newLow);
  }
  if (newHigh == high && newLow == low) return node;
  return s->newMergedPair(newHigh, newLow);
}

// ---------------------------------------------------------------- searches

namespace {
inline const PairI* checkedPair(const NodeI* node) {
  const PairI* p = static_cast<const PairI*>(node);
  if (p->_status == Invalid) RaiseInvalidNodeStatus();
  return p;
}
}  // namespace

uint64_t GetNodeCount(const NodeI* node, uint64_t status, uint64_t lo, uint64_t hi, unsigned depth) {
  switch (status) {
    case Empty: return 0;
    case Full: return hi - lo + 1;
    case Mixed: break;
    default: RaiseInvalidNodeStatus();
  }
  const PairI* p = checkedPair(node);
  if (lo == 0 && hi == LastPosition(depth)) return p->_size << (depth - p->_maxDepth);
  const uint64_t h = uint64_t(1) << (depth - 1);
  if (lo >= h) return GetNodeCount(p->_high, p->highStatus(), lo - h, hi - h, depth - 1);
  if (hi < h) return GetNodeCount(p->_low, p->lowStatus(), lo, hi, depth - 1);
  return GetNodeCount(p->_high, p->highStatus(), 0, hi - h, depth - 1) +
         GetNodeCount(p->_low, p->lowStatus(), lo, h - 1, depth - 1);
}

namespace {

// Searches toward higher positions (Up) or lower ones, as mirror images: the
// child "ahead" lies in the search direction, the one "behind" against it.
template <bool Up> struct Direction {
  static const NodeI* ahead(const PairI* p) { return Up ? p->_high : p->_low; }
  static const NodeI* behind(const PairI* p) { return Up ? p->_low : p->_high; }
  // Whether `from` lies in the half ahead at this level.
  static bool inAhead(uint64_t from, uint64_t bit) { return Up ? (from & bit) != 0 : (from & bit) == 0; }
  // The nearest position of the half ahead.
  static uint64_t enterAhead(uint64_t from, uint64_t bit) {
    return Up ? (from | bit) & ~(bit - 1) : (from & ~bit) | (bit - 1);
  }
  // Position within the block, counted in the search direction.
  static uint64_t offset(uint64_t from, unsigned depth) {
    return Up ? from & LastPosition(depth) : LastPosition(depth) - (from & LastPosition(depth));
  }
  static uint64_t step(uint64_t from, uint64_t n) { return Up ? from + n : from - n; }
};

// One walk down the path of `from`, remembering the deepest subtree ahead of
// it that holds something; when the path ends in a clear block, the answer is
// the nearest position of that subtree.
template <bool Up> bool nearest(uint64_t from, const NodeI* node, unsigned depth, uint64_t& out) {
  using D = Direction<Up>;
  const StoreI* s = node->getStore();
  const NodeI* zero = s->zero();
  const NodeI* one = s->one();
  const NodeI* ahead = nullptr;
  unsigned aheadDepth = 0;
  uint64_t aheadFrom = 0;
  for (;;) {
    if (node == one) {
      out = from;
      return true;
    }
    if (node == zero) break;
    const PairI* p = checkedPair(node);
    --depth;
    const uint64_t bit = uint64_t(1) << depth;
    if (D::inAhead(from, bit)) {
      node = D::ahead(p);
    } else {
      if (D::ahead(p) != zero) {
        ahead = D::ahead(p);
        aheadDepth = depth;
        aheadFrom = D::enterAhead(from, bit);
      }
      node = D::behind(p);
    }
  }
  if (!ahead) return false;
  node = ahead;
  depth = aheadDepth;
  from = aheadFrom;
  while (node != one) {
    const PairI* p = checkedPair(node);
    --depth;
    if (D::behind(p) != zero) {
      node = D::behind(p);
    } else {
      from = D::enterAhead(from, uint64_t(1) << depth);
      node = D::ahead(p);
    }
  }
  out = from;
  return true;
}

template <bool Up>
bool nth(uint64_t from, uint64_t& remaining, const NodeI* node, unsigned depth, uint64_t& out) {
  using D = Direction<Up>;
  const StoreI* s = node->getStore();
  for (;;) {
    if (node == s->zero()) return false;
    const uint64_t offset = D::offset(from, depth);
    if (node == s->one()) {
      // Positions from `from` to the end of the block, in the search direction.
      const uint64_t left = LastPosition(depth) - offset;
      if (remaining > left) {
        remaining -= left + 1;
        return false;
      }
      out = D::step(from, remaining);
      return true;
    }
    if (offset == 0) {
      const uint64_t count = wholeCount(s, checkedPair(node), depth);
      if (count < remaining) {
        remaining -= count;
        return false;
      }
    }
    const PairI* p = checkedPair(node);
    --depth;
    const uint64_t bit = uint64_t(1) << depth;
    if (!D::inAhead(from, bit)) {
      const uint64_t status = Up ? p->lowStatus() : p->highStatus();
      if (status == Invalid) RaiseInvalidNodeStatus();
      if (status != Empty && nth<Up>(from, remaining, D::behind(p), depth, out)) return true;
      from = D::enterAhead(from, bit);
    }
    node = D::ahead(p);
  }
}

}  // namespace

bool GetNodeMin(uint64_t from, const NodeI* node, unsigned depth, uint64_t& out) {
  return nearest<true>(from, node, depth, out);
}
bool GetNodeMax(uint64_t from, const NodeI* node, unsigned depth, uint64_t& out) {
  return nearest<false>(from, node, depth, out);
}
bool GetNthNodeMin(uint64_t from, uint64_t& remaining, const NodeI* node, unsigned depth, uint64_t& out) {
  return nth<true>(from, remaining, node, depth, out);
}
bool GetNthNodeMax(uint64_t from, uint64_t& remaining, const NodeI* node, unsigned depth, uint64_t& out) {
  return nth<false>(from, remaining, node, depth, out);
}

}  // namespace QacBits

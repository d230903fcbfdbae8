// Bin packing: items with non-negative weights placed into bins 0..m-1;
// each load is the weight placed in its bin, each cardinality (when given)
// the number of items in it, and the used set holds exactly the bins that
// receive an item.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;
class QacZTRPackUsedSetI;
class QacZTRSSInference;

// Module switches of the pack's rules.
extern int64_t QacZTRPackMinUse;
extern int64_t QacZTRPackProp;
extern int64_t QacZTRPackKnap;

class QacZTRPackI : public QacZTRConstraintI {
public:
  // Unfixed items in weight order (heaviest first); a node is a member when
  // its next node links back to it, or, without next, when it is the tail.
  struct Items {
    QacZTRPackI* _owner = nullptr;
    long* _next = nullptr;
    long* _prev = nullptr;
    long _head = -1;
    long _tail = -1;
    long _count = 0;
    long _weight = 0;

    void create(QacZTRPackI* owner);
    bool isMember(long i) const { return _next[i] >= 0 ? _prev[_next[i]] == i : _tail == i; }
    void addInitialCandidate(long i);
    void removeInitialCandidate(long i);
    void removeCandidate(long i);
    void init();
    // Plain unlinking and relinking, undone in reverse order.
    void unlink(long i) { removeInitialCandidate(i); }
    void relink(long i);
  };

  struct BinData {
    Items _candidates;
    long _index = 0;
    long _packedWeight = 0;
    long _packedCount = 0;

    QacZTRPackI* owner() const { return _candidates._owner; }
    bool isCandidate(long i) const { return _candidates.isMember(i); }
    void init();
    void itemIn(long i);
    void itemOut(long i);
    void propUsedSetUp();
    void propUsedSetDown();
    void propMustUse();
    void propCannotUse();
  };

  struct ActiveBins {
    enum TouchedType : int32_t { Low = 1, High = 2, Both = 3 };
    QacZTRPackI* _owner = nullptr;
    long _count = 0;
    long* _list = nullptr;
    int32_t* _words = nullptr;

    void touch(long b, int32_t type, bool pushPack = true);
    void touchAll();
    void touchAllWithoutPush();
  };

  // Objects in classes, a trailed doubly linked list per class; -1 is none.
  struct ClassifiedObjects {
    QacZTRManagerI* _manager = nullptr;
    long _objectCount = 0;
    long _classCount = 0;
    long* _class = nullptr;
    long* _next = nullptr;
    long* _prev = nullptr;
    long* _head = nullptr;
    long* _counts = nullptr;

    static ClassifiedObjects* create(QacZTRManagerI* manager, long objects, long classes);
    void initClass(long object, long cls);
    void setClass(long object, long cls);
    void declassify(long object);
    long getClass(long object) const { return _class[object]; }
    long getCount(long cls) const { return _counts[cls]; }
    long first(long cls) const { return _head[cls]; }
    long next(long object) const { return _next[object]; }

  private:
    void unlinkTrailed(long object);
  };

  QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight);
  QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight, QacZTRIntVarI* used);
  QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight, QacZTRPackUsedSetI* usedSet);
  QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card, QacZTRIntArray weight);
  QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card, QacZTRIntArray weight,
              QacZTRIntVarI* used);
  QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card, QacZTRIntArray weight,
              QacZTRPackUsedSetI* usedSet);
  QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight, QacZTRIntVarI* used,
              long** table);

  void post() override;
  void propagate() override;
  void display(std::ostream& out) const override;

  // Argument checks; each throws the builders' exception.
  static void CheckImpl(QacZTRIntVarArray a);
  static void CheckImpl(QacZTRIntArray a);
  static void CheckImpl(const void* handle);
  static void CheckSizesMatch(QacZTRIntVarArray where, QacZTRIntArray weight);
  static void CheckSizesMatch(QacZTRIntVarArray load, QacZTRIntVarArray card);
  static void CheckWeights(QacZTRIntArray weight);

  // Building.
  void makeStatelessStructures(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight);
  void makeStatelessStructures(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                               QacZTRIntArray weight);
  void makeUsedSet(long m);
  void makeUsedSet(long m, QacZTRIntVarI* used);
  void addSubordinateCt(QacZTRConstraintI* ct);
  void setIncompatible(long i, long j);
  void setupIncompatibilityGroups();
  void initialize();

  // State and events.
  void initialPropagate();
  void closeBin(long b);
  void whereChanged(long i);
  void loadChanged(long b);
  void cardChanged(long b);
  void usedChanged();
  void usedSetChanged();

  // Bin-count bounds and the driver.
  void incrementalPropagate();
  void simpleLBCalculation(long& lb, long& slack, long& minFill);
  void fineLBCalculation(long& lb, long& slack, long& minFill);
  long addExtraForPartFilledBins(long capacity, long count, long excluded);
  long mergeExtraObjectsWithUnpacked(long count);
  long newMTL2(long k, long capacity, long& minFill);
  long individualMinUse(long b);
  static long MartelloTothL2(long k, const long* sizes, long capacity);
  static long FindFirstLessThanOrEqualTo(long k, const long* sizes, long v);
  static void SortDownLL(long* first, long* last);

  // Rules for one bin.
  void propagateBin(long b, long lo, long hi, bool required);
  bool minimalBinProp(long b, long a, long c, bool required);
  void knapsackBinProp(long b, long a, long c, bool required);
  void genKnapsackBinProp(long b, long a, long c, bool required);
  bool isUnpackable(long b, long a, long c);
  void secondaryBinProp(long b, long a, long c, bool required);
  void tightenLoadBounds(long b, long a, long c, bool required);
  void tightenCardBounds(long b, long a, long c, bool required);
  void tightenLoadBoundsUsingCard(long b);
  void secondaryCardBinProp(long b, long a, long c, bool required);

  void displayBinStates() const;
  void displayState() const;

  long cap(long b) const;
  long room(long b) const { return cap(b) - _bins[b]._packedWeight; }
  bool hasCards() const { return _cards != nullptr; }

  int64_t _initialPassPending = 1;
  long _itemCount = 0;
  long _binCount = 0;
  QacZTRIntVarI** _loads = nullptr;
  QacZTRIntVarI** _where = nullptr;
  QacZTRIntVarI** _cards = nullptr;
  long* _weights = nullptr;
  QacZTRPackUsedSetI* _usedSet = nullptr;
  QacZTRIntVarI* _usedCount = nullptr;
  QacZTRConstraintI* _subordinate = nullptr;
  long _totalWeight = 0;
  long _sumBelow = 0;
  long _sumAbove = 0;
  long* _weightOrder = nullptr;
  Items* _unpacked = nullptr;
  BinData* _bins = nullptr;
  ActiveBins* _touched = nullptr;
  ClassifiedObjects* _binClasses = nullptr;
  long _closedBins = 0;
  long _closedUsedBins = 0;
  long* _emptyCapacities = nullptr;
  long* _extraObjects = nullptr;
  long* _objects = nullptr;
  long _objectsTotal = 0;
  long _boundCapacity = 0;
  long _smallestSlack = 0;
  long* _minimumUses = nullptr;
  long** _table = nullptr;
  long _groupCount = 0;
  long* _groupSizes = nullptr;
  long** _groupMembers = nullptr;
  long* _itemGroup = nullptr;
  long** _groupScratch = nullptr;
  long* _groupScratchCounts = nullptr;
  long* _itemScratch = nullptr;
  QacZTRSSInference* _inference = nullptr;

private:
  void buildUsedCountOnly(QacZTRIntVarI* used);
  void setLoadMin(long b, long v);
  void setLoadMax(long b, long v);
  void setCardMin(long b, long v);
  void setCardMax(long b, long v);
  void trail(void* field);
  // The sums of the j lightest (heaviest) candidates of bin b.
  long lightestTotal(long b, long j) const;
  long heaviestTotal(long b, long j) const;
  void loadBoundsFromInference(long b, bool required);
};

// Unposted packs; arguments are checked before anything is built.
QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight);
QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                           QacZTRIntVarI* used);
QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                           QacZTRPackUsedSetI* usedSet);
QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                           QacZTRIntArray weight);
QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                           QacZTRIntArray weight, QacZTRIntVarI* used);
QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                           QacZTRIntArray weight, QacZTRPackUsedSetI* usedSet);
QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                           QacZTRIntVarI* used, long** table);

// Current index values and per-object data of substitution mode, kept in
// hashed stacks whose cells are dropped above a saved mark and pooled.
#pragma once

#include "modelling/env/algorithm.h"

class QorAllocationStack;

struct QorSubstitutionCell {
  QorSubstitutionCell** back;
  QorSubstitutionCell* next;
  QorSubstitutionCell* below;
  long key;
  union {
    long intValue;
    double numValue;
    void* anyValue;
  } value;
};

class QorSubstitutionStack {
 public:
  explicit QorSubstitutionStack(QorAllocationStack* stack);
  QorSubstitutionCell* get(long key) const;
  void push(QorSubstitutionCell* cell);
  QorSubstitutionCell* pop();
  void intern(QorSubstitutionCell* cell);
  void moveTo(QorSubstitutionStack& pool, QorSubstitutionCell* mark);

  long getCount() const { return count; }
  long getBucketCount() const { return bucketCount; }
  QorSubstitutionCell* getTop() const { return top; }

  QorAllocationStack* allocator;
  long count;
  long bucketCount;
  QorSubstitutionCell** buckets;
  QorSubstitutionCell* top;
  QorSubstitutionCell* bottom;

 private:
  long bucketOf(long key) const {
    long r = key % bucketCount;
    return r < 0 ? -r : r;
  }
  void unlink(QorSubstitutionCell* cell);
  void link(QorSubstitutionCell* cell);
  void growIfFull();
};

struct QorSubstitutionState {
  QorSubstitutionCell* intMark;
  QorSubstitutionCell* numMark;
  QorSubstitutionCell* dataMark;
};

class QorSubstitutionManager {
 public:
  explicit QorSubstitutionManager(QorAllocationStack* stack);

  void saveState(QorSubstitutionState& state);
  void restoreTopState();
  void restoreState(QorSubstitutionState& state);
  void clear();

  QorSubstitutionCell* allocateIntCell();
  QorSubstitutionCell* allocateNumCell();

  bool getIntIndex(long key, long& value) const;
  bool getNumIndex(long key, double& value) const;
  bool getAnyIndex(long key, void*& value) const;
  QorSubstitutionCell* setIntIndex(long key, long value);
  QorSubstitutionCell* setNumIndex(long key, double value);
  QorSubstitutionCell* setAnyIndex(long key, void* value);

  bool getIntData(long id, long& value) const;
  bool getAnyData(long id, void*& value) const;
  QorSubstitutionCell* setIntData(long id, long value);
  QorSubstitutionCell* setAnyData(long id, void* value);

  QorAllocationStack* allocator;
  QorSubstitutionStack intIndexes;
  QorSubstitutionStack numIndexes;
  QorSubstitutionStack data;
  QorSubstitutionStack intPool;
  QorSubstitutionStack numPool;
  QorSubstitutionCell* intMark;
  QorSubstitutionCell* numMark;
  QorSubstitutionCell* dataMark;

 private:
  QorSubstitutionCell* set(QorSubstitutionStack& stack, QorSubstitutionStack& pool, long key);
};

// The manager's data substitutions seen as an algorithm's data vector.
class QorSubstitutionDataVectorI : public QorAlgorithmDataVectorI {
 public:
  explicit QorSubstitutionDataVectorI(QorSubstitutionManager* manager) : manager(manager) {}
  ~QorSubstitutionDataVectorI() override {}
  void clear() override { manager->clear(); }
  long hasData(long id) override;
  void* getData(long id) override;
  void setData(long id, void* value) override { manager->setAnyData(id, value); }
  void saveData(QorAlgorithmI*, const QorExtractableI*) override {}

  QorSubstitutionManager* manager;
};

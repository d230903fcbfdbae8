// The engine's stored solution: per storage class, one array of records
// indexed by the storable index of the engine objects of that class.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/presolve/stored_records.h"

class QacPOS;
class QacEASolutionData;

class QacSolution {
 public:
  explicit QacSolution(QacAllocator* allocator);
  ~QacSolution();
  QacSolution(const QacSolution&) = delete;
  QacSolution& operator=(const QacSolution&) = delete;

  // The record of storable `index` of a class; the first call for a class
  // makes a default record for every object of the storables row.
  QacStoredObject* getOrAdd(long classId, long index, const QacSolutionStorables* storables);
  // The single objective record, sized to its criteria.
  QacStoredObjective* getOrAddObjective(long nbCriteria);
  bool contains(long classId, long index) const;
  bool hasObjective() const;
  // -1 when the class has no record array.
  long getCount(long classId) const { return _counts[classId]; }
  QacStoredObject* getRecord(long classId, long index) const;

  void copy(const QacSolution* other);
  QacSolution* makeClone(QacAllocator* allocator) const;
  bool isSameAs(const QacSolution* other) const;
  uint64_t calcHash() const;
  uint64_t hash();
  bool isBetterThan(const QacSolution* other) const;
  void display(std::ostream& out) const;
  void display() const;

  QacAllocator* getAllocator() const { return _allocator; }
  QacPOS* pos = nullptr;
  QacEASolutionData* eaData = nullptr;
  long refCount = 0;

 private:
  // Ends every record of a class and frees its array; the class has none after.
  void dropClass(long classId);
  void makeClass(long classId, long n);

  QacAllocator* _allocator;
  long* _counts;
  char** _records;
  uint64_t _hashValue = 0xcbf29ce484222325ULL;
  uint64_t _hashCached = 0;
};

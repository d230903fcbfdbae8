// A solution on the engine model layer: at most one value record per node,
// at the node's id, with the place in a model file that gave it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <utility>

#include "engine/core/base/parallel_lock.h"
#include "engine/core/memory/ext_array.h"
#include "engine/model/location.h"
#include "engine/presolve/stored_records.h"

class QacAllocator;
class QacCPEngineI;
class QacLaIntVar;
class QacLaModel;
class QacLaObject;
class QacLaObjective;

class QacLaSolution {
 public:
  static long _NbStorageClasses;
  static long GetNewStorageClassId();

  explicit QacLaSolution(QacAllocator* allocator);
  ~QacLaSolution();
  QacLaSolution(const QacLaSolution&) = delete;
  QacLaSolution& operator=(const QacLaSolution&) = delete;

  QacLaSolution* makeClone(QacAllocator* allocator) const;
  void copy(const QacLaSolution* other);
  // Ends every record; both arrays become empty and the hash is forgotten.
  void clear();

  // FNV-1a over the records' byte stream; hash() caches it for good.
  uint64_t calcHash() const;
  uint64_t hash();
  void calcMD5Hash(unsigned char* digest) const;
  // Indexes where this solution has no record are not compared.
  bool isSameAs(const QacLaSolution* other) const;

  double getObjValue(const QacLaObjective* objective, long i) const { return getObjMax(objective, i); }
  double getObjMin(const QacLaObjective* objective, long i) const;
  double getObjMax(const QacLaObjective* objective, long i) const;
  std::pair<int64_t, int64_t> getBounds(const QacLaIntVar* var) const;

  void display(std::ostream& out) const;
  void display() const;
  // newIds[i] is the new id of old id i, negative for a node that is gone.
  void remapIds(const QacZTRExtArray<long>* newIds);
  void doVerifyValidSolutionOf(const QacLaModel*, QacCPEngineI*) const {}

  // Records are made on this solution's allocator and owned by it.
  QacStoredObject* newRecord(long kind) { return QacNewStoredObject(_allocator, kind); }
  QacStoredObject* getRecord(long id) const { return id >= 0 && id < _records.getSize() ? _records[id] : nullptr; }
  // Ends any record already at the id.
  void setRecord(long id, QacStoredObject* record);
  void setLocation(long id, const QacLaLocation& location);
  QacLaLocation getLocation(long id) const;
  long getSize() const { return _records.getSize(); }
  QacAllocator* getAllocator() const { return _allocator; }

 private:
  template <class Sink>
  void feed(Sink& sink) const;

  QacAllocator* _allocator;
  QacZTRExtArray<QacStoredObject*> _records;
  QacZTRExtArray<QacLaLocation> _locations;
  uint64_t _hashValue = 0;
  uint64_t _hashComputed = 0;
};

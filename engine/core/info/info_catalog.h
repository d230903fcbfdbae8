// The information catalog: every info the engine reports, by name (without
// regard to case) and by identifier, built once and then only read.
#pragma once

#include <cstdint>

#include "engine/core/info/info_common.h"
#include "engine/core/util/hash_table.h"

class QacAllocator;
class QacSymbolicValueCatalog;

class QacInfoCatalog {
 public:
  struct Descriptor {
    const char* name;
    QacCommon::InfoType type;
    int64_t id;
    int64_t hidden;
    int64_t resettable;
    int64_t symbolic;

    bool isScalar() const { return type == QacCommon::InfoType::Int || type == QacCommon::InfoType::Num; }
    bool isPublicMasterInfo() const { return IsPublicMasterInfo(id); }
    bool isPublicEngineInfo() const { return IsPublicEngineInfo(id); }
  };

  enum : long { NumberOfInfos = 79 };

  // Empty; the owner sets the symbolic value catalog and calls initialize.
  QacInfoCatalog(QacAllocator* allocator, const QacSymbolicValueCatalog* symbolicValueCatalog);
  // Gives every name copy, descriptor, the array and both tables back.
  ~QacInfoCatalog();
  QacInfoCatalog(const QacInfoCatalog&) = delete;
  QacInfoCatalog& operator=(const QacInfoCatalog&) = delete;

  void addInfo(const char* name, QacCommon::InfoType type, int64_t id, int64_t hidden, int64_t resettable,
               int64_t symbolic);
  // Registers every info, in catalog order.
  void initialize();

  const Descriptor* getDescriptorByName(const char* name) const;
  const Descriptor* getDescriptorById(int64_t id) const;

  // Decided by identifier alone: an identifier the catalog lacks is public.
  static bool IsPublicMasterInfo(int64_t id);
  static bool IsPublicEngineInfo(int64_t id);

  QacAllocator* getAllocator() const { return _allocator; }
  const QacSymbolicValueCatalog* getSymbolicValueCatalog() const { return _symbolicValueCatalog; }
  void setSymbolicValueCatalog(const QacSymbolicValueCatalog* catalog) { _symbolicValueCatalog = catalog; }
  int64_t getNumberOfDescriptors() const { return _count; }
  int64_t getDescriptorCapacity() const { return _capacity; }
  const Descriptor* getDescriptor(int64_t index) const { return _descriptors[index]; }

 private:
  typedef QacBasicHashTable<const char*, int64_t, QacCaseIndependentStringHashTraits, QacAllocator*> NameTable;
  typedef QacBasicHashTable<int64_t, int64_t, QacDefaultHashTraits<int64_t>, QacAllocator*> IdTable;

  const Descriptor* descriptorAt(int64_t index) const;

  QacAllocator* _allocator;
  const QacSymbolicValueCatalog* _symbolicValueCatalog;
  // mutable: a lookup walks the chains through the tables' locate.
  mutable NameTable _descriptorsByName;
  mutable IdTable _descriptorsById;
  Descriptor** _descriptors;
  int64_t _capacity;
  int64_t _count;
};

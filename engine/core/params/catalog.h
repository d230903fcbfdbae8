// The engine's catalogs of parameters and symbolic values, and their owner.
// Built once per engine instance, then shared read-only by every thread.
#pragma once

#include <cstdint>

#include "engine/core/util/hash_table.h"

class QacAllocator;
class QacInfoCatalog;

namespace QacCommon {
// Value type of a parameter; the scalar types are Int and Num.
enum ParamType : int32_t { CallbackMap = 0, LayerSolution = 1, LayerModel = 2, Int = 3, Num = 4 };
// Kind of a symbolic value; every registered value has kind 0.
enum ValueType : int32_t {};
// Number of a symbolic value, as parameters store it.
using ParameterValues = long;
}  // namespace QacCommon

// Type word of a parameter type in error texts; null for a code above 4.
const char* QacParamTypeName(long type);

// Pointers in registration order, grown by doubling; storage comes from the
// owner's allocator and goes back with its size.
template <class T>
class QacDoublingArray {
 public:
  explicit QacDoublingArray(QacAllocator* allocator);
  ~QacDoublingArray();
  QacDoublingArray(const QacDoublingArray&) = delete;
  QacDoublingArray& operator=(const QacDoublingArray&) = delete;

  void add(T value);
  int64_t getSize() const { return _count; }
  int64_t getCapacity() const { return _capacity; }
  T operator[](int64_t i) const { return _storage[i]; }

 private:
  T* _storage;
  int64_t _capacity;
  int64_t _count;
  QacAllocator* _allocator;
};

using QacCatalogNameTable = QacBasicHashTable<const char*, int64_t, QacCaseIndependentStringHashTraits, QacAllocator*>;
using QacCatalogIdTable = QacBasicHashTable<int64_t, int64_t, QacDefaultHashTraits<int64_t>, QacAllocator*>;
using QacCatalogNumberTable = QacBasicHashTable<double, int64_t, QacDefaultHashTraits<double>, QacAllocator*>;

class QacSymbolicValueCatalog {
 public:
  struct Descriptor {
    const char* name;
    QacCommon::ValueType valueType;
    double number;
  };

  explicit QacSymbolicValueCatalog(QacAllocator* allocator);
  ~QacSymbolicValueCatalog();
  QacSymbolicValueCatalog(const QacSymbolicValueCatalog&) = delete;
  QacSymbolicValueCatalog& operator=(const QacSymbolicValueCatalog&) = delete;

  void addValue(const char* name, QacCommon::ValueType valueType, QacCommon::ParameterValues number);
  void initialize();

  // Index of the value of that name, without regard to case; -1 when none.
  int64_t valueIndex(const char* name) const;
  // Name of the value whose number has the same bit pattern; null when none.
  const char* getSymbolicValueName(double number) const;

  int64_t getNumberOfValues() const { return _descriptors.getSize(); }
  const Descriptor* getDescriptor(int64_t index) const;
  int64_t getNameTableSize() const { return _valuesByName.getSize(); }
  int64_t getNumberTableSize() const { return _valuesByNumber.getSize(); }
  int64_t getNameBucketCount() const { return _valuesByName.getBucketCount(); }
  int64_t getNumberBucketCount() const { return _valuesByNumber.getBucketCount(); }

  class Iterator {
   public:
    explicit Iterator(const QacSymbolicValueCatalog* catalog)
        : _catalog(catalog), _index(0), _end(catalog->getNumberOfValues()) {}
    bool ok() const { return _index >= 0 && _index < _end; }
    explicit operator bool() const { return ok(); }
    Iterator& operator++() {
      ++_index;
      return *this;
    }
    const Descriptor* operator*() const { return ok() ? _catalog->getDescriptor(_index) : nullptr; }

   private:
    const QacSymbolicValueCatalog* _catalog;
    int64_t _index;
    int64_t _end;
  };

 private:
  QacAllocator* _allocator;
  mutable QacCatalogNameTable _valuesByName;
  mutable QacCatalogNumberTable _valuesByNumber;
  QacDoublingArray<Descriptor*> _descriptors;
};

class QacParameterCatalog {
 public:
  struct Descriptor {
    const char* name;
    QacCommon::ParamType type;
    int64_t id;
    int64_t hidden;
    int64_t resettable;
    int64_t symbolic;
    double min;
    double max;
    double defaultValue;
    int64_t autoIsInDomain;
    int64_t* values;
    int64_t numberOfValues;

    // Whether x may be stored: integral within +-(2^53-1) for Int, then
    // within [min, max]; -1 also when Auto is allowed. Object types never.
    bool isInDomain(double x) const;
  };

  QacParameterCatalog(QacAllocator* allocator, const QacSymbolicValueCatalog* symbolicValueCatalog);
  ~QacParameterCatalog();
  QacParameterCatalog(const QacParameterCatalog&) = delete;
  QacParameterCatalog& operator=(const QacParameterCatalog&) = delete;

  // The trailing arguments are numberOfValues allowed values (long).
  void addParameter(const char* name, QacCommon::ParamType type, int64_t id, int64_t hidden, int64_t resettable,
                    int64_t symbolic, double min, double max, double defaultValue, int64_t autoIsInDomain,
                    int64_t numberOfValues, ...);
  // Registers every engine parameter, in the byte order of their names.
  void initialize();

  const Descriptor* getDescriptorById(int64_t id) const;
  // Without regard to case.
  const Descriptor* getDescriptorByName(const char* name) const;

  const QacSymbolicValueCatalog* getSymbolicValueCatalog() const { return _symbolicValueCatalog; }
  int64_t getNumberOfDescriptors() const { return _descriptors.getSize(); }
  const Descriptor* getDescriptor(int64_t index) const { return _descriptors[index]; }
  int64_t getNameTableSize() const { return _descriptorsByName.getSize(); }
  int64_t getIdTableSize() const { return _descriptorsById.getSize(); }
  int64_t getNameBucketCount() const { return _descriptorsByName.getBucketCount(); }
  int64_t getIdBucketCount() const { return _descriptorsById.getBucketCount(); }

 private:
  void addDescriptor(const char* name, QacCommon::ParamType type, int64_t id, int64_t hidden, int64_t resettable,
                     int64_t symbolic, double min, double max, double defaultValue, int64_t autoIsInDomain,
                     int64_t numberOfValues, const int64_t* values);
  const Descriptor* checkedDescriptor(int64_t index) const;

  QacAllocator* _allocator;
  const QacSymbolicValueCatalog* _symbolicValueCatalog;
  mutable QacCatalogNameTable _descriptorsByName;
  mutable QacCatalogIdTable _descriptorsById;
  QacDoublingArray<Descriptor*> _descriptors;
};

// Owns the symbolic value, parameter and info catalogs of one engine instance.
class QacCatalog {
 public:
  explicit QacCatalog(QacAllocator* allocator);
  ~QacCatalog();
  QacCatalog(const QacCatalog&) = delete;
  QacCatalog& operator=(const QacCatalog&) = delete;

  QacAllocator* getAllocator() const { return _allocator; }
  const QacSymbolicValueCatalog* getSymbolicValueCatalog() const { return _symbolicValueCatalog; }
  const QacParameterCatalog* getParameterCatalog() const { return _parameterCatalog; }
  const QacInfoCatalog* getInfoCatalog() const { return _infoCatalog; }

 private:
  void release();

  QacAllocator* _allocator;
  QacSymbolicValueCatalog* _symbolicValueCatalog;
  QacParameterCatalog* _parameterCatalog;
  QacInfoCatalog* _infoCatalog;
};

#include "engine/core/params/catalog.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <new>

#include "engine/core/info/info_catalog.h"
#include "engine/core/memory/allocators.h"
#include "engine/model/errors/reporter.h"

namespace {

constexpr double kMaxExactInt = 9007199254740991.0;

template <class T>
T* allocArray(QacAllocator* allocator, int64_t n) {
  return static_cast<T*>(allocator->allocBlock(static_cast<unsigned long>(n) * sizeof(T)));
}

char* copyName(QacAllocator* allocator, const char* name) {
  const size_t n = std::strlen(name) + 1;
  char* copy = static_cast<char*>(allocator->allocBlock(n));
  std::memcpy(copy, name, n);
  return copy;
}

void freeName(QacAllocator* allocator, const char* name) {
  allocator->freeBlock(const_cast<char*>(name), std::strlen(name) + 1);
}

// Sets the entry of key to index, inserting it when absent; a key already
// present now points to the newest index.
template <class Table, class K>
void bind(Table& table, const K& key, int64_t index) {
  typename Table::Bucket** link;
  table.locate(key, link, 1);
  (*link)->value = index;
}

template <class Table, class K>
int64_t find(Table& table, const K& key) {
  typename Table::Bucket** link;
  return table.locate(key, link, 0) ? (*link)->value : -1;
}

}  // namespace

const char* QacParamTypeName(long type) {
  static const char* const names[] = {"CallbackMap", "LayerSolution", "LayerModel", "Int", "Num"};
  return type >= 0 && type <= 4 ? names[type] : nullptr;
}

template <class T>
QacDoublingArray<T>::QacDoublingArray(QacAllocator* allocator)
    : _storage(nullptr), _capacity(4), _count(0), _allocator(allocator) {
  _storage = allocArray<T>(allocator, _capacity);
  std::memset(static_cast<void*>(_storage), 0, sizeof(T) * size_t(_capacity));
}

template <class T>
QacDoublingArray<T>::~QacDoublingArray() {
  _allocator->freeBlock(_storage, static_cast<unsigned long>(_capacity) * sizeof(T));
}

template <class T>
void QacDoublingArray<T>::add(T value) {
  if (_count == _capacity) {
    T* grown = allocArray<T>(_allocator, _capacity * 2);
    std::memset(static_cast<void*>(grown), 0, sizeof(T) * size_t(_capacity * 2));
    std::memcpy(static_cast<void*>(grown), _storage, sizeof(T) * size_t(_count));
    _allocator->freeBlock(_storage, static_cast<unsigned long>(_capacity) * sizeof(T));
    _storage = grown;
    _capacity *= 2;
  }
  _storage[_count++] = value;
}

template class QacDoublingArray<QacSymbolicValueCatalog::Descriptor*>;
template class QacDoublingArray<QacParameterCatalog::Descriptor*>;

// --- symbolic values ---

QacSymbolicValueCatalog::QacSymbolicValueCatalog(QacAllocator* allocator)
    : _allocator(allocator), _valuesByName(allocator, 1, 2.0), _valuesByNumber(allocator, 1, 2.0),
      _descriptors(allocator) {}

QacSymbolicValueCatalog::~QacSymbolicValueCatalog() {
  for (int64_t i = 0; i < _descriptors.getSize(); ++i) {
    Descriptor* d = _descriptors[i];
    freeName(_allocator, d->name);
    _allocator->freeBlock(d, sizeof(Descriptor));
  }
}

void QacSymbolicValueCatalog::addValue(const char* name, QacCommon::ValueType valueType,
                                       QacCommon::ParameterValues number) {
  char* copy = copyName(_allocator, name);
  Descriptor* d;
  try {
    d = static_cast<Descriptor*>(_allocator->allocBlock(sizeof(Descriptor)));
  } catch (...) {
    freeName(_allocator, copy);
    throw;
  }
  new (d) Descriptor{copy, valueType, double(number)};
  const int64_t index = _descriptors.getSize();
  try {
    bind(_valuesByName, static_cast<const char*>(copy), index);
    bind(_valuesByNumber, d->number, index);
    _descriptors.add(d);
  } catch (...) {
    freeName(_allocator, copy);
    _allocator->freeBlock(d, sizeof(Descriptor));
    throw;
  }
}

int64_t QacSymbolicValueCatalog::valueIndex(const char* name) const { return find(_valuesByName, name); }

const char* QacSymbolicValueCatalog::getSymbolicValueName(double number) const {
  const int64_t index = find(_valuesByNumber, number);
  if (index < 0) return nullptr;
  if (index >= _descriptors.getSize()) QacThrowExceptionOutOfArrayBounds();
  return _descriptors[index]->name;
}

const QacSymbolicValueCatalog::Descriptor* QacSymbolicValueCatalog::getDescriptor(int64_t index) const {
  if (index < 0 || index >= _descriptors.getSize()) QacThrowExceptionOutOfArrayBounds();
  return _descriptors[index];
}

// --- parameters ---

bool QacParameterCatalog::Descriptor::isInDomain(double x) const {
  if (type == QacCommon::Int) {
    if (x < -kMaxExactInt || x > kMaxExactInt || x != std::trunc(x)) return x == -1 && autoIsInDomain != 0;
  } else if (type != QacCommon::Num) {
    return false;
  }
  if (min <= x && x <= max) return true;
  return x == -1 && autoIsInDomain != 0;
}

QacParameterCatalog::QacParameterCatalog(QacAllocator* allocator, const QacSymbolicValueCatalog* symbolicValueCatalog)
    : _allocator(allocator), _symbolicValueCatalog(symbolicValueCatalog), _descriptorsByName(allocator, 1, 2.0),
      _descriptorsById(allocator, 1, 2.0), _descriptors(allocator) {}

QacParameterCatalog::~QacParameterCatalog() {
  for (int64_t i = 0; i < _descriptors.getSize(); ++i) {
    Descriptor* d = _descriptors[i];
    if (d->values) _allocator->freeBlock(d->values, static_cast<unsigned long>(d->numberOfValues) * sizeof(int64_t));
    freeName(_allocator, d->name);
    _allocator->freeBlock(d, sizeof(Descriptor));
  }
}

void QacParameterCatalog::addParameter(const char* name, QacCommon::ParamType type, int64_t id, int64_t hidden,
                                       int64_t resettable, int64_t symbolic, double min, double max,
                                       double defaultValue, int64_t autoIsInDomain, int64_t numberOfValues, ...) {
  // Few values in practice: a small buffer, the heap past it.
  int64_t small[16];
  int64_t* values = numberOfValues > 16 ? new int64_t[size_t(numberOfValues)] : small;
  va_list args;
  va_start(args, numberOfValues);
  for (int64_t i = 0; i < numberOfValues; ++i) values[i] = va_arg(args, long);
  va_end(args);
  try {
    addDescriptor(name, type, id, hidden, resettable, symbolic, min, max, defaultValue, autoIsInDomain,
                  numberOfValues, values);
  } catch (...) {
    if (values != small) delete[] values;
    throw;
  }
  if (values != small) delete[] values;
}

void QacParameterCatalog::addDescriptor(const char* name, QacCommon::ParamType type, int64_t id, int64_t hidden,
                                        int64_t resettable, int64_t symbolic, double min, double max,
                                        double defaultValue, int64_t autoIsInDomain, int64_t numberOfValues,
                                        const int64_t* values) {
  int64_t* ownValues = nullptr;
  char* copy = nullptr;
  Descriptor* d = nullptr;
  try {
    if (numberOfValues > 0) {
      ownValues = allocArray<int64_t>(_allocator, numberOfValues);
      std::memcpy(ownValues, values, size_t(numberOfValues) * sizeof(int64_t));
    }
    copy = copyName(_allocator, name);
    d = static_cast<Descriptor*>(_allocator->allocBlock(sizeof(Descriptor)));
    new (d) Descriptor{copy,    type, id,           hidden,         resettable, symbolic,
                       min,     max,  defaultValue, autoIsInDomain, ownValues,  numberOfValues > 0 ? numberOfValues : 0};
    const int64_t index = _descriptors.getSize();
    bind(_descriptorsByName, static_cast<const char*>(copy), index);
    bind(_descriptorsById, id, index);
    _descriptors.add(d);
  } catch (...) {
    // A table entry made before the failure points past the array; the
    // catalog is released by its owner right after.
    if (d) _allocator->freeBlock(d, sizeof(Descriptor));
    if (copy) freeName(_allocator, copy);
    if (ownValues) _allocator->freeBlock(ownValues, static_cast<unsigned long>(numberOfValues) * sizeof(int64_t));
    throw;
  }
}

const QacParameterCatalog::Descriptor* QacParameterCatalog::checkedDescriptor(int64_t index) const {
  if (index >= _descriptors.getSize()) QacThrowExceptionOutOfArrayBounds();
  return _descriptors[index];
}

const QacParameterCatalog::Descriptor* QacParameterCatalog::getDescriptorById(int64_t id) const {
  QacCatalogIdTable::Bucket** link;
  if (!_descriptorsById.locate(id, link, 0)) return nullptr;
  const int64_t index = (*link)->value;
  if (index < 0) QacThrowExceptionOutOfArrayBounds();
  return checkedDescriptor(index);
}

const QacParameterCatalog::Descriptor* QacParameterCatalog::getDescriptorByName(const char* name) const {
  QacCatalogNameTable::Bucket** link;
  if (!_descriptorsByName.locate(name, link, 0)) return nullptr;
  const int64_t index = (*link)->value;
  if (index < 0) QacThrowExceptionOutOfArrayBounds();
  return checkedDescriptor(index);
}

// --- owner ---

QacCatalog::QacCatalog(QacAllocator* allocator)
    : _allocator(allocator), _symbolicValueCatalog(nullptr), _parameterCatalog(nullptr), _infoCatalog(nullptr) {
  try {
    void* s = allocator->allocBlock(sizeof(QacSymbolicValueCatalog));
    try {
      _symbolicValueCatalog = new (s) QacSymbolicValueCatalog(allocator);
    } catch (...) {
      allocator->freeBlock(s, sizeof(QacSymbolicValueCatalog));
      throw;
    }
    _symbolicValueCatalog->initialize();
    void* p = allocator->allocBlock(sizeof(QacParameterCatalog));
    try {
      _parameterCatalog = new (p) QacParameterCatalog(allocator, _symbolicValueCatalog);
    } catch (...) {
      allocator->freeBlock(p, sizeof(QacParameterCatalog));
      throw;
    }
    _parameterCatalog->initialize();
    void* i = allocator->allocBlock(sizeof(QacInfoCatalog));
    try {
      _infoCatalog = new (i) QacInfoCatalog(allocator, _symbolicValueCatalog);
    } catch (...) {
      allocator->freeBlock(i, sizeof(QacInfoCatalog));
      throw;
    }
    _infoCatalog->initialize();
  } catch (...) {
    release();
    throw;
  }
}

QacCatalog::~QacCatalog() { release(); }

void QacCatalog::release() {
  if (_parameterCatalog) {
    _parameterCatalog->~QacParameterCatalog();
    _allocator->freeBlock(_parameterCatalog, sizeof(QacParameterCatalog));
    _parameterCatalog = nullptr;
  }
  if (_infoCatalog) {
    _infoCatalog->~QacInfoCatalog();
    _allocator->freeBlock(_infoCatalog, sizeof(QacInfoCatalog));
    _infoCatalog = nullptr;
  }
  if (_symbolicValueCatalog) {
    _symbolicValueCatalog->~QacSymbolicValueCatalog();
    _allocator->freeBlock(_symbolicValueCatalog, sizeof(QacSymbolicValueCatalog));
    _symbolicValueCatalog = nullptr;
  }
}

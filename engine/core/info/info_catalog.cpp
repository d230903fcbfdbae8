#include "engine/core/info/info_catalog.h"

#include <cstring>

#include "engine/core/memory/allocators.h"
#include "engine/model/errors/reporter.h"

const char* QacGetInfoTypeName(QacCommon::InfoType type) {
  switch (type) {
    case QacCommon::InfoType::LayerSolution: return "LayerSolution";
    case QacCommon::InfoType::String: return "String";
    case QacCommon::InfoType::LayerObjectiveValue: return "LayerObjectiveValue";
    case QacCommon::InfoType::Int: return "Int";
    case QacCommon::InfoType::Num: return "Num";
  }
  return nullptr;
}

QacInfoCatalog::QacInfoCatalog(QacAllocator* allocator, const QacSymbolicValueCatalog* symbolicValueCatalog)
    : _allocator(allocator),
      _symbolicValueCatalog(symbolicValueCatalog),
      _descriptorsByName(allocator, 1, 2.0),
      _descriptorsById(allocator, 1, 2.0),
      _descriptors(nullptr),
      _capacity(4),
      _count(0) {
  _descriptors = static_cast<Descriptor**>(allocator->allocBlock(sizeof(Descriptor*) * 4));
  std::memset(_descriptors, 0, sizeof(Descriptor*) * 4);
}

QacInfoCatalog::~QacInfoCatalog() {
  for (int64_t i = 0; i < _count; ++i) {
    Descriptor* d = _descriptors[i];
    _allocator->freeBlock(const_cast<char*>(d->name), std::strlen(d->name) + 1);
    _allocator->freeBlock(d, sizeof(Descriptor));
  }
  _allocator->freeBlock(_descriptors, sizeof(Descriptor*) * uint64_t(_capacity));
}

void QacInfoCatalog::addInfo(const char* name, QacCommon::InfoType type, int64_t id, int64_t hidden,
                             int64_t resettable, int64_t symbolic) {
  // Room first, and the descriptor in the array before the tables, so that
  // running out of memory part way leaves nothing the destructor misses.
  if (_count == _capacity) {
    const uint64_t bytes = sizeof(Descriptor*) * uint64_t(2 * _capacity);
    Descriptor** grown = static_cast<Descriptor**>(_allocator->allocBlock(bytes));
    std::memset(grown, 0, bytes);
    std::memcpy(grown, _descriptors, sizeof(Descriptor*) * uint64_t(_capacity));
    _allocator->freeBlock(_descriptors, sizeof(Descriptor*) * uint64_t(_capacity));
    _descriptors = grown;
    _capacity *= 2;
  }
  const size_t length = std::strlen(name) + 1;
  char* copy = static_cast<char*>(_allocator->allocBlock(length));
  std::memcpy(copy, name, length);
  Descriptor* d;
  try {
    d = static_cast<Descriptor*>(_allocator->allocBlock(sizeof(Descriptor)));
  } catch (...) {
    _allocator->freeBlock(copy, length);
    throw;
  }
  *d = Descriptor{copy, type, id, hidden, resettable, symbolic};
  const int64_t index = _count;
  _descriptors[_count++] = d;
  NameTable::Bucket** nameLink;
  _descriptorsByName.locate(copy, nameLink, 1);
  (*nameLink)->value = index;
  IdTable::Bucket** idLink;
  _descriptorsById.locate(id, idLink, 1);
  (*idLink)->value = index;
}

void QacInfoCatalog::initialize() {
#define QAC_INFO_ADD(name, id, type, symbolic, ...) addInfo(#name, QacCommon::InfoType::type, id, 0, 0, symbolic);
  QAC_INFO_LIST(QAC_INFO_ADD)
#undef QAC_INFO_ADD
}

const QacInfoCatalog::Descriptor* QacInfoCatalog::descriptorAt(int64_t index) const {
  if (index < 0 || index >= _count) throw QacLaErrorReporter::exceptionOutOfArrayBounds();
  return _descriptors[index];
}

const QacInfoCatalog::Descriptor* QacInfoCatalog::getDescriptorByName(const char* name) const {
  NameTable::Bucket** link;
  if (!_descriptorsByName.locate(name, link, 0)) return nullptr;
  return descriptorAt((*link)->value);
}

const QacInfoCatalog::Descriptor* QacInfoCatalog::getDescriptorById(int64_t id) const {
  IdTable::Bucket** link;
  if (!_descriptorsById.locate(id, link, 0)) return nullptr;
  return descriptorAt((*link)->value);
}

bool QacInfoCatalog::IsPublicMasterInfo(int64_t id) {
  if (id == 26 || id == 1008 || id == 2000 || id == 2001 || id == 2003 || id == 2038 || id == 2039) return false;
  if (id >= 2005 && id <= 2016) return false;
  if (id >= 2021 && id <= 2028) return false;
  if (id >= 2031 && id <= 2036) return false;
  return true;
}

bool QacInfoCatalog::IsPublicEngineInfo(int64_t id) {
  if (id == 4 || id == 5 || id == 7 || id == 2038 || id == 2039 || id == 2040) return false;
  if (id >= 9 && id <= 25) return false;
  if (id >= 28 && id <= 32) return false;
  if (id >= 1001 && id <= 1010) return false;
  if (id >= 2000 && id <= 2003) return false;
  if (id >= 2005 && id <= 2017) return false;
  if (id >= 2020 && id <= 2028) return false;
  if (id >= 2030 && id <= 2036) return false;
  return true;
}

#include "engine/core/bits/bitset_array.h"

#include <cstring>
#include <new>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"

namespace QacBits {

static_assert(sizeof(Set) == sizeof(uint64_t));

void SetArray::_ctor(QacZTRManagerI* manager, int64_t n) {
  if (n < 0 || uint64_t(n) + 4 > (uint64_t(1) << 60) - 1) throw std::bad_array_new_length();
  uint64_t* block = static_cast<uint64_t*>(operator new((uint64_t(n) + 4) * sizeof(uint64_t), manager));
  std::memset(block, 0, (uint64_t(n) + 4) * sizeof(uint64_t));
  block[2] = reinterpret_cast<uint64_t>(manager);
  block[3] = uint64_t(n);
  _slots = reinterpret_cast<Set*>(block + 4);
}

void SetArray::_ctor(QacZTRManagerI* manager, int64_t n, const Set* sets) {
  _ctor(manager, n);
  for (int64_t i = 0; i < n; ++i) _slots[i] = sets[i];
}

void SetArray::_setName(const char* name) {
  QacZTRManagerI* m = manager();
  uint64_t* slot = &header()[1];
  if (m) m->_trail->insertAddressValueInline(reinterpret_cast<void**>(slot));
  char* copy = nullptr;
  if (name) {
    const size_t bytes = std::strlen(name) + 1;
    copy = static_cast<char*>(operator new(bytes, m));
    std::memcpy(copy, name, bytes);
  }
  *slot = reinterpret_cast<uint64_t>(copy);
}

void SetArray::_setObject(void* object) {
  QacZTRManagerI* m = manager();
  uint64_t* slot = &header()[0];
  if (m) m->_trail->insertAddressValueInline(reinterpret_cast<void**>(slot));
  *slot = reinterpret_cast<uint64_t>(object);
}

void SetArray::_display(std::ostream& stream) const {
  const char* name = _getName();
  stream << (name ? name : "SetArray") << '[';
  for (int64_t i = 0; i < getSize(); ++i) {
    if (_slots[i].getImpl()) _slots[i].display(stream);  // a slot never filled writes nothing
    stream << ' ';
  }
  stream << ']';
}

std::ostream& operator<<(std::ostream& stream, const SetArray& array) {
  if (array.isEmptyHandle()) throw QacException(-1, "SetArray : empty handle", 0);
  array._display(stream);
  return stream;
}

}  // namespace QacBits

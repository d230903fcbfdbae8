// A named array of tree bit sets on the manager's reversible heap. The handle
// points at the first slot; four header words stand before it: the user
// object, the name, the owner and the count.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/bits/rev_tree_bitset.h"

class QacZTRManagerI;

namespace QacBits {

class SetArray {
 public:
  SetArray() : _slots(nullptr) {}

  // n empty slots, no name, no object.
  void _ctor(QacZTRManagerI* manager, int64_t n);
  // The n handles of `sets`, in order.
  void _ctor(QacZTRManagerI* manager, int64_t n, const Set* sets);
  // One to ten sets, in argument order.
  template <class... More> void _ctor(QacZTRManagerI* manager, Set first, More... more) {
    static_assert(sizeof...(More) < 10, "at most ten sets");
    const Set sets[] = {first, more...};
    _ctor(manager, int64_t(1 + sizeof...(More)), sets);
  }

  // Name and object are reversible: the old pointer is trailed.
  void _setName(const char* name);
  const char* _getName() const { return reinterpret_cast<const char*>(header()[1]); }
  void _setObject(void* object);
  void* _getObject() const { return reinterpret_cast<void*>(header()[0]); }

  int64_t getSize() const { return int64_t(header()[3]); }
  Set& operator[](int64_t i) const { return _slots[i]; }
  bool isEmptyHandle() const { return _slots == nullptr; }

  // name[set text followed by a blank, for each set]
  void _display(std::ostream& stream) const;

 private:
  uint64_t* header() const { return reinterpret_cast<uint64_t*>(_slots) - 4; }
  QacZTRManagerI* manager() const { return reinterpret_cast<QacZTRManagerI*>(header()[2]); }

  Set* _slots;
};

// An empty handle raises QacException -1 "SetArray : empty handle".
std::ostream& operator<<(std::ostream& stream, const SetArray& array);

}  // namespace QacBits

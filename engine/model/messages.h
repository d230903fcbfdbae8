// The store of issued messages, and printers of nodes and arrays.
#pragma once

#include <iosfwd>

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/ext_array.h"
#include "engine/model/location.h"

class QacLaObject;

class QacLaMessageStore {
 public:
  struct Message {
    unsigned long code = ~0ul;
    QacLaLocation location;
    void* object = nullptr;
    char* text = nullptr;
    char* modelPart = nullptr;
  };
  // `allocator` takes the texts; `arrays` the message and count arrays (the
  // heap when null).
  QacLaMessageStore(QacAllocator* allocator, QacAllocator* arrays = nullptr) : _allocator(allocator), _arrays(arrays) {}
  ~QacLaMessageStore() { reset(); }
  QacLaMessageStore(const QacLaMessageStore&) = delete;
  QacLaMessageStore& operator=(const QacLaMessageStore&) = delete;

  // Stores one message; takes over `modelPart`, a text of the store's allocator.
  void addMessage(unsigned long code, const QacLaLocation* location, char* modelPart, void* object, const char* text);
  void reset();
  long getNbMessages() const { return _count; }
  long getCapacity() const { return _capacity; }
  const Message& getMessage(long i) const { return _messages[i]; }
  long getCodeCount() const { return _codeCount; }
  long getCountOf(unsigned long code) const { return long(code) < _codeCount ? _byCode[code] : 0; }
  void addReference() { ++_references; }
  long removeReference() { return --_references; }

 private:
  void* take(QacAllocator* a, unsigned long size);
  void give(QacAllocator* a, void* p, unsigned long size);
  QacAllocator* _allocator;
  long _capacity = 0;
  long _count = 0;
  Message* _messages = nullptr;
  QacAllocator* _arrays;
  long _codeCapacity = 0;
  long _codeCount = 0;
  long* _byCode = nullptr;
  long _references = 0;
};

std::ostream& operator<<(std::ostream& out, const QacZTRExtArray<long>& array);

#include "engine/model/messages.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"

void* QacLaMessageStore::take(QacAllocator* a, unsigned long size) {
  if (a) return a->allocBlock(size);
  void* p = std::malloc(size ? size : 1);
  if (!p) QacThrowExceptionNoMoreMemory();
  return p;
}

void QacLaMessageStore::give(QacAllocator* a, void* p, unsigned long size) {
  if (!p) return;
  if (a)
    a->freeBlock(p, size);
  else
    std::free(p);
}

void QacLaMessageStore::addMessage(unsigned long code, const QacLaLocation* location, char* modelPart, void* object,
                                   const char* text) {
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(take(_allocator, n));
  std::memcpy(copy, text, n);
  if (_count == _capacity) {
    long capacity = QacLaPow2AtLeast(_count + 1);
    Message* fresh;
    try {
      fresh = static_cast<Message*>(take(_arrays, sizeof(Message) * capacity));
    } catch (...) {
      give(_allocator, copy, n);
      throw;
    }
    for (long i = 0; i < capacity; ++i) new (&fresh[i]) Message();
    if (_count) std::memcpy(static_cast<void*>(fresh), _messages, sizeof(Message) * _count);
    give(_arrays, _messages, sizeof(Message) * _capacity);
    _messages = fresh;
    _capacity = capacity;
  }
  Message& m = _messages[_count++];
  m.code = code;
  m.location = QacLaLocation(location);
  m.object = object;
  m.text = copy;
  m.modelPart = modelPart;
  if (long(code) >= _codeCount) {
    if (long(code) >= _codeCapacity) {
      long capacity = QacLaPow2AtLeast(long(code) + 1);
      long* fresh = static_cast<long*>(take(_arrays, sizeof(long) * capacity));
      if (_codeCount) std::memcpy(fresh, _byCode, sizeof(long) * _codeCount);
      give(_arrays, _byCode, sizeof(long) * _codeCapacity);
      _byCode = fresh;
      _codeCapacity = capacity;
    }
    for (long i = _codeCount; i <= long(code); ++i) _byCode[i] = 0;
    _codeCount = long(code) + 1;
  }
  ++_byCode[code];
}

void QacLaMessageStore::reset() {
  for (long i = 0; i < _count; ++i) {
    give(_allocator, _messages[i].text, std::strlen(_messages[i].text) + 1);
    if (_messages[i].modelPart) give(_allocator, _messages[i].modelPart, std::strlen(_messages[i].modelPart) + 1);
  }
  give(_arrays, _messages, sizeof(Message) * _capacity);
  _messages = nullptr;
  _count = _capacity = 0;
  give(_arrays, _byCode, sizeof(long) * _codeCapacity);
  _byCode = nullptr;
  _codeCount = _codeCapacity = 0;
}

std::ostream& operator<<(std::ostream& out, const QacZTRExtArray<long>& array) {
  out << "[ ";
  for (long i = 0; i < array.getSize(); ++i) {
    if (i) out << ", ";
    out << array[i];
  }
  return out << " ]";
}

void QacLaModel::dump(std::ostream& out, const QacLaObject* node) const {
  out << (node->isAdded() ? "A " : "  ") << node->getId() << " : " << QacLaGetTypeName(node->getType()) << "\n";
  if (node->getType() == QacLaType::Constant)
    out << "   Value = " << static_cast<const QacLaConstant*>(node)->getValue() << "\n";
  if (node->getNbParents() == 0) {
    out << "\t0 parents\n";
  } else {
    out << "\t" << node->getNbParents() << " parents: ";
    for (long i = 0; i < node->getNbParents(); ++i) out << node->getParent(i)->getId() << " ";
    out << "\n";
  }
  out << "\t" << node->getNbChildren() << " childs: ";
  for (long i = 0; i < node->getNbChildren(); ++i) out << node->getChild(i)->getId() << " ";
  out << "\n";
}

void QacLaModel::dump(std::ostream& out) const {
  for (QacLaObject* n : _nodes)
    if (n) dump(out, n);
}

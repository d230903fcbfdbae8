#include "engine/model/errors/message_store.h"

#include <cstring>
#include <new>
#include <ostream>

#include "engine/model/errors/reporter_base.h"

namespace {

int64_t pow2AtLeast(int64_t n) {
  int64_t c = 1;
  while (c < n) c <<= 1;
  return c;
}

}  // namespace

char* QacLaMessageStore::copyText(const char* text) { return QacCopyString(text); }

void QacLaMessageStore::freeText(char* text) { delete[] text; }

void QacLaMessageStore::addMessage(uint64_t code, const QacLaLocation* location, char* modelPart,
                                   const void* object, const char* text) {
  char* copy = copyText(text);
  if (_nbMessages == _capacity) {
    int64_t capacity = pow2AtLeast(_nbMessages + 1);
    QacLaMessage* grown = new (std::nothrow) QacLaMessage[capacity];
    if (!grown) {
      freeText(copy);
      freeText(modelPart);
      QacThrowExceptionNoMoreMemory();
    }
    for (int64_t i = 0; i < _nbMessages; ++i) grown[i] = _messages[i];
    delete[] _messages;
    _messages = grown;
    _capacity = capacity;
  }
  if (code >= uint64_t(_nbCodes)) {
    if (code >= uint64_t(_codeCapacity)) {
      int64_t capacity = pow2AtLeast(int64_t(code) + 1);
      int64_t* grown = new (std::nothrow) int64_t[capacity];
      if (!grown) {
        freeText(copy);
        freeText(modelPart);
        QacThrowExceptionNoMoreMemory();
      }
      for (int64_t i = 0; i < _nbCodes; ++i) grown[i] = _countByCode[i];
      delete[] _countByCode;
      _countByCode = grown;
      _codeCapacity = capacity;
    }
    for (int64_t i = _nbCodes; i <= int64_t(code); ++i) _countByCode[i] = 0;
    _nbCodes = int64_t(code) + 1;
  }
  QacLaMessage& m = _messages[_nbMessages++];
  m.code = code;
  m.location = QacLaLocation(location);
  m.object = object;
  m.text = copy;
  m.modelPart = modelPart;
  ++_countByCode[code];
}

void QacLaMessageStore::reset() {
  for (int64_t i = 0; i < _nbMessages; ++i) {
    freeText(_messages[i].text);
    freeText(_messages[i].modelPart);
  }
  delete[] _messages;
  _messages = nullptr;
  _capacity = _nbMessages = 0;
  delete[] _countByCode;
  _countByCode = nullptr;
  _codeCapacity = _nbCodes = 0;
}

void QacLaWriteLocationPart(std::ostream& out, const QacLaLocation& l) {
  if (l.sourceFile) {
    out << l.sourceFile << ':' << l.sourceLine;
    if (l.file) out << '(' << l.file << ':' << l.line << ':' << l.column << ')';
    out << ": ";
  } else if (l.file) {
    out << l.file << ':' << l.line << ':' << l.column << ": ";
  }
}

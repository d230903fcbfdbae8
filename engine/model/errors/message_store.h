// The list of messages the engine error reporter has issued, with a count of
// messages per code.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/model/location.h"

// Writes the location in front of a message: "file:line:column: ",
// "source:line: ", "source:line(file:line:column): ", or nothing.
void QacLaWriteLocationPart(std::ostream& out, const QacLaLocation& location);

struct QacLaMessage {
  uint64_t code = uint64_t(-1);
  QacLaLocation location;
  const void* object = nullptr;  // user-level object behind the message; not owned
  char* text = nullptr;          // owned
  char* modelPart = nullptr;     // owned, may be null
};

class QacLaMessageStore {
 public:
  QacLaMessageStore() = default;
  ~QacLaMessageStore() { reset(); }
  QacLaMessageStore(const QacLaMessageStore&) = delete;
  QacLaMessageStore& operator=(const QacLaMessageStore&) = delete;

  // Stores one message. The text is copied; modelPart (allocated with
  // QacLaMessageStore::copyText, or null) is taken over.
  void addMessage(uint64_t code, const QacLaLocation* location, char* modelPart, const void* object,
                  const char* text);
  // Frees every text and both arrays; counts start again from zero.
  void reset();

  int64_t getNbMessages() const { return _nbMessages; }
  const QacLaMessage& getMessage(int64_t i) const { return _messages[i]; }
  // Number of messages stored under code (0 for a code never stored).
  int64_t getCount(uint64_t code) const {
    return code < uint64_t(_nbCodes) ? _countByCode[code] : 0;
  }

  // Text copies owned by a store.
  static char* copyText(const char* text);
  static void freeText(char* text);

  // Holders of the store beyond the reporter (an exception carrying it).
  int64_t _refCount = 0;

 private:
  int64_t _capacity = 0;
  int64_t _nbMessages = 0;
  QacLaMessage* _messages = nullptr;
  int64_t _codeCapacity = 0;
  int64_t _nbCodes = 0;
  int64_t* _countByCode = nullptr;
};

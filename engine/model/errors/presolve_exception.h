// Errors stored by the engine error reporter leave the engine together, in one
// exception that renders them as one text and can be walked message by message.
#pragma once

#include <cstdint>

#include "engine/model/errors/message_store.h"
#include "modelling/env/exceptions.h"

class QacLaErrorReporterBase;

// Walks the messages of a store, reading the store afresh at each step.
class QacLaMessageCursor {
 public:
  explicit QacLaMessageCursor(const QacLaMessageStore* const* store) : _store(store) {}
  bool ok() const { return _position < (*_store)->getNbMessages(); }
  QacLaMessageCursor& operator++() {
    ++_position;
    return *this;
  }
  uint64_t _getMsgCode() const { return current().code; }
  const void* _getExtractable() const { return current().object; }
  const char* _getMessage() const { return current().text; }
  const char* _getZTRModelPart() const { return current().modelPart; }

 private:
  const QacLaMessage& current() const { return (*_store)->getMessage(_position); }
  const QacLaMessageStore* const* _store;
  int64_t _position = 0;
};

class QorCPPresolveException : public QorException {
 public:
  // Takes over store (reference count 1).
  explicit QorCPPresolveException(QacLaMessageStore* store);
  QorCPPresolveException(const QorCPPresolveException& other);
  QorCPPresolveException& operator=(const QorCPPresolveException&) = delete;
  ~QorCPPresolveException() override;

  // Every message, each after its location part, one per line; built once.
  const char* getMessage() const override;
  int getStatus() const { return _status; }
  const QacLaMessageStore* getMessages() const { return _messages; }

  class Iterator : public QacLaMessageCursor {
   public:
    explicit Iterator(const QorCPPresolveException& e)
        : QacLaMessageCursor(const_cast<const QacLaMessageStore* const*>(&e._messages)) {}
  };

 private:
  void initCounter() { ++_messages->_refCount; }
  void incrCounter() { ++_messages->_refCount; }

  int _status = -1;
  QacLaMessageStore* _messages;
  mutable char* _rendered = nullptr;
};

// Walks the warnings a reporter has stored; destroying it empties the store,
// so the per-code warning limits start again.
class QacLaWarningIterator : public QacLaMessageCursor {
 public:
  explicit QacLaWarningIterator(QacLaErrorReporterBase& reporter);
  ~QacLaWarningIterator();
  QacLaWarningIterator(const QacLaWarningIterator&) = delete;
  QacLaWarningIterator& operator=(const QacLaWarningIterator&) = delete;

 private:
  QacLaErrorReporterBase& _reporter;
};

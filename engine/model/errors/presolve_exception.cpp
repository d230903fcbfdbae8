#include "engine/model/errors/presolve_exception.h"

#include <sstream>

#include "engine/model/errors/reporter_base.h"

QorCPPresolveException::QorCPPresolveException(QacLaMessageStore* store) : QorException(nullptr, 0), _messages(store) {
  initCounter();
}

QorCPPresolveException::QorCPPresolveException(const QorCPPresolveException& other)
    : QorException(other), _status(other._status), _messages(other._messages) {
  incrCounter();
}

QorCPPresolveException::~QorCPPresolveException() {
  if (--_messages->_refCount == 0) delete _messages;
  QacLaMessageStore::freeText(_rendered);
}

const char* QorCPPresolveException::getMessage() const {
  if (_rendered) return _rendered;
  std::ostringstream os;
  for (int64_t i = 0; i < _messages->getNbMessages(); ++i) {
    const QacLaMessage& m = _messages->getMessage(i);
    if (i) os << '\n';
    QacLaWriteLocationPart(os, m.location);
    if (m.text) os << m.text;
  }
  _rendered = QacLaMessageStore::copyText(os.str().c_str());
  return _rendered;
}

QacLaWarningIterator::QacLaWarningIterator(QacLaErrorReporterBase& reporter)
    : QacLaMessageCursor(const_cast<const QacLaMessageStore* const*>(&reporter._warnings)), _reporter(reporter) {}

QacLaWarningIterator::~QacLaWarningIterator() { _reporter._warnings->reset(); }

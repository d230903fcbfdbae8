#include "language/messages/message.h"

#include <sstream>
#include <string>

#include "language/util/scoped_imbue.h"
#include "modelling/env/exceptions.h"

namespace {

template <typename T>
std::string classicNumber(T value) {
  std::ostringstream os;
  QorKalScopedImbue imbue(os, "C");
  os << value;
  return os.str();
}

}  // namespace

QorKalMessageImpl::QorKalMessageImpl(const QorKalMessages::Key& key) : _key(key) {}

QorKalMessageImpl::QorKalMessageImpl(const QorKalMessages::Key& key, const std::string& p0)
    : _key(key), _parameters{p0} {}

QorKalMessageImpl::QorKalMessageImpl(const QorKalMessages::Key& key, const std::string& p0,
                                     const std::string& p1)
    : _key(key), _parameters{p0, p1} {}

QorKalMessageImpl::QorKalMessageImpl(const QorKalMessages::Key& key, const std::string& p0,
                                     const std::string& p1, const std::string& p2)
    : _key(key), _parameters{p0, p1, p2} {}

QorKalMessageImpl::QorKalMessageImpl(const QorException& exception)
    : _key(QorKalMessages::KORVEL_EXCEPTION) {
  std::string text = exception.getMessage() ? exception.getMessage() : "";
  if (text.empty()) {
    // exceptions that only print themselves
    std::ostringstream os;
    exception.print(os);
    // one line: line breaks and the blanks around them become one space
    std::string flat;
    for (char c : os.str()) {
      bool blank = c == '\n' || c == '\r' || c == ' ';
      if (blank && (flat.empty() || flat.back() == ' ')) continue;
      flat += blank ? ' ' : c;
    }
    text = flat;
  }
  // Library texts may end with a line break; a message stays on one line.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  _parameters.emplace_back(std::move(text));
}

QorKalMessageImpl::QorKalMessageImpl(const QorKalMessageImpl& other)
    : QorKalMessage(), _key(other._key), _parameters(other._parameters) {}

QorKalMessageImpl& QorKalMessageImpl::operator=(const QorKalMessageImpl& other) {
  if (this != &other) {
    dropCache();
    _key = other._key;
    _parameters = other._parameters;
  }
  return *this;
}

QorKalMessageImpl::~QorKalMessageImpl() { dropCache(); }

void QorKalMessageImpl::dropCache() {
  delete[] _localized;
  _localized = nullptr;
}

void QorKalMessageImpl::addParameter(const std::string& text) {
  dropCache();
  _parameters.push_back(text);
}

void QorKalMessageImpl::addParameter(const char* text) { addParameter(std::string(text ? text : "")); }
void QorKalMessageImpl::addParameter(int value) { addParameter(classicNumber(value)); }
void QorKalMessageImpl::addParameter(long value) { addParameter(classicNumber(value)); }
void QorKalMessageImpl::addParameter(long long value) { addParameter(classicNumber(value)); }
void QorKalMessageImpl::addParameter(float value) { addParameter(static_cast<double>(value)); }
void QorKalMessageImpl::addParameter(double value) { addParameter(classicNumber(value)); }

const char* QorKalMessageImpl::getLocalized() const {
  if (_localized) return _localized;
  if (_parameters.empty()) {
    _localized = MakeLocalized(_key.getKey(), 0, nullptr);
  } else {
    std::vector<const char*> texts;
    texts.reserve(_parameters.size());
    for (const std::string& p : _parameters) texts.push_back(p.c_str());
    _localized = MakeLocalized(_key.getKey(), static_cast<int>(texts.size()), texts.data());
  }
  return _localized;
}

std::string QorKalMessageImpl::toString() const {
  std::string s = _key.getKey() ? _key.getKey() : "";
  if (!_parameters.empty()) {
    s += '(';
    for (size_t i = 0; i < _parameters.size(); ++i) {
      if (i) s += ',';
      s += _parameters[i];
    }
    s += ')';
  }
  return s;
}

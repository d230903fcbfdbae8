#include "language/util/path.h"

#include <sys/stat.h>

#include <cstdio>

#include "language/util/kal_utils.h"

char QorKalPath::getPreferredSeparator() const {
  bool slash = _path.find('/') != std::string::npos;
  bool backslash = _path.find('\\') != std::string::npos;
  if (!backslash) return '/';
  if (!slash) return '\\';
  return GetSystemSeparator();
}

std::string QorKalPath::getNormalizedPath() const {
  char preferred = getPreferredSeparator();
  std::string result = _path;
  for (char& c : result)
    if (IsSeparator(c)) c = preferred;
  if (result.size() >= 2 && result.back() == preferred) result.pop_back();
  return result;
}

bool QorKalPath::exists() const { return QorKalFileExists(getNormalizedPath().c_str()); }

bool QorKalPath::isDirectory() const {
  if (!exists()) return false;
  struct stat st;
  return ::stat(getNormalizedPath().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool QorKalPath::hasExtension(const std::string& text) const {
  std::string normalized = getNormalizedPath();
  return text.size() <= normalized.size() &&
         normalized.compare(normalized.size() - text.size(), text.size(), text) == 0;
}

bool QorKalPath::hasExtension(const char* text) const { return text && hasExtension(std::string(text)); }

void QorKalPath::display(std::ostream& out) const { out << '[' << _path << ']'; }

QorKalPath operator+(const QorKalPath& left, const std::string& text) {
  return QorKalPath(left.getNormalizedPath() + left.getPreferredSeparator() + text);
}

std::ostream& operator<<(std::ostream& out, const QorKalPath& path) {
  path.display(out);
  return out;
}

const std::string QorKalPath::SubDirectoryIterator::DOT_ENTRY = ".";
const std::string QorKalPath::SubDirectoryIterator::DOT_DOT_ENTRY = "..";

QorKalPath::SubDirectoryIterator::SubDirectoryIterator(const QorKalPath& path) : _path(path._path) {
  if (path.exists() && path.isDirectory()) {
    _valid = true;
    init();
  }
}

void QorKalPath::SubDirectoryIterator::init() {
  _current.clear();
  close();
  _dir = ::opendir(_path.c_str());
  if (!_dir) return;
  _entry = ::readdir(_dir);
  if (_entry) _current = _entry->d_name;
  if (_current == DOT_ENTRY || _current == DOT_DOT_ENTRY) next();
}

void QorKalPath::SubDirectoryIterator::next() {
  do {
    _current.clear();
    _entry = _dir ? ::readdir(_dir) : nullptr;
    if (!_entry) return;
    _current = _entry->d_name;
  } while (_current == DOT_ENTRY || _current == DOT_DOT_ENTRY);
}

void QorKalPath::SubDirectoryIterator::close() {
  if (_dir) {
    ::closedir(_dir);
    _dir = nullptr;
  }
}

std::string QorKalStringUtils::QuoteForJSON(const std::string& text, char quote) {
  std::string result;
  result.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '\\' || c == quote) {
      result += '\\';
      result += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // A raw control character would break the JSON text and its one-line form.
      switch (c) {
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        default: {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
          result += code;
        }
      }
    } else {
      result += c;
    }
  }
  return result;
}

const char QorKalJSONUtils::QUOTE = '"';

std::ostream& QorKalJSONUtils::PrintBeginAggregate(std::ostream& out) { return out << '{'; }
std::ostream& QorKalJSONUtils::PrintEndAggregate(std::ostream& out) { return out << '}'; }

std::ostream& QorKalJSONUtils::PrintQuotedName(std::ostream& out, const char* text) {
  out << QUOTE;
  if (text) out << QorKalStringUtils::QuoteForJSON(text);
  return out << QUOTE;
}

std::ostream& QorKalJSONUtils::PrintField(std::ostream& out, const char* name, const char* text,
                                          bool first) {
  if (!first) out << ',';
  PrintQuotedName(out, name);
  out << ':';
  return PrintQuotedName(out, text);
}

std::ostream& QorKalJSONUtils::PrintField(std::ostream& out, const char* name, int64_t number,
                                          bool first) {
  if (!first) out << ',';
  PrintQuotedName(out, name);
  return out << ':' << number;
}

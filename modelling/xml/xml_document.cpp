#include "modelling/xml/xml_document.h"

#include <cstring>
#include <istream>
#include <iterator>
#include <sstream>
#include <ostream>

namespace {

const char* const ErrorNames[] = {
    nullptr,
    "INVALID_DOCUMENT",
    "EMPTY_DOCUMENT",
    "EARLY_END_OF_DOCUMENT",
    "END_OF_DOCUMENT_EXPECTED",
    "END_OF_DOCUMENT_UNEXPECTED",
    "INVALID_VERSION_INFO",
    "INVALID_SD_DECLARATION",
    nullptr,
    "INVALID_DECLARATION_END",
    "INVALID_COMMENT_CHARS",
    "RESERVED_PI_TARGET_NAME",
    "INVALID_CDATA",
    "INVALID_ENCODING_NAME",
    "INVALID_ENCODING_DECLARATION",
    "INVALID_TAG_NAME",
    "UNEXPECTED_TAG_SYMBOL",
    "END_TAG_EXPECTED",
    "END_TAG_NOT_MATCHED",
    "INVALID_TAG_END",
    "EQUAL_SIGN_EXPECTED",
    "INVALID_ATTRIBUTE_VALUE",
    "INVALID_REFERENCE_DECLARATION",
    "INVALID_CHARREF_DECLARATION",
    "INVALID_DOCTYPE_NAME",
    nullptr,
    "NESTING_TOO_DEEP",
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A character that a document may hold: no other control than tab and line ends.
bool isXmlChar(uint32_t code) {
  if (code < 0x20) return code == 0x9 || code == 0xA || code == 0xD;
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

// Recursive descent over the UTF-8 text; each routine fails by recording an
// error and returning false.
class Parser {
public:
  Parser(std::string_view text, QorXmlError& error) : _t(text), _error(error) {}

  bool parse(std::vector<std::unique_ptr<QorXmlNodeI>>& nodes, std::string& version) {
    if (_t.size() >= 3 && _t.substr(0, 3) == "\xEF\xBB\xBF") _p = 3;  // a byte-order mark is allowed
    if (_t.size() - _p < 8 || _t[_p] != '<') return fail(QorXmlError::INVALID_DOCUMENT, _p);
    if (startsNoCase("<?xml") && _p + 5 < _t.size() && isSpace(_t[_p + 5]) && !declaration(version)) return false;
    if (!miscItems()) return false;
    if (starts("<!DOCTYPE")) {
      if (!doctype() || !miscItems()) return false;
    }
    if (atEnd() || !starts("<") || starts("</")) return fail(QorXmlError::EMPTY_DOCUMENT, _p);
    QorXmlElement* root = nullptr;
    if (!element(root)) return false;
    nodes.emplace_back(root);
    if (!miscItems()) return false;
    if (!atEnd()) {
      _error.severity = 1;
      return fail(QorXmlError::END_OF_DOCUMENT_EXPECTED, _p);
    }
    return true;
  }

private:
  bool fail(int32_t code, size_t at) {
    if (_error.isSet()) return false;
    if (at > _t.size()) at = _t.size();
    int32_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i) {
      if (_t[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    _error.code = code;
    _error.line = line;
    _error.column = static_cast<int32_t>(at - lineStart + 1);
    if (_error.severity == 0) _error.severity = 2;
    return false;
  }

  bool atEnd() const { return _p >= _t.size(); }
  bool starts(std::string_view s) const { return _t.substr(_p, s.size()) == s; }
  bool startsNoCase(std::string_view s) const {
    if (_t.size() - _p < s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (lower(_t[_p + i]) != s[i]) return false;
    return true;
  }
  bool skipSpace() {
    size_t from = _p;
    while (!atEnd() && isSpace(_t[_p])) ++_p;
    return _p != from;
  }
  bool name(std::string& out) {
    if (atEnd() || !isNameStart(static_cast<unsigned char>(_t[_p]))) return false;
    size_t from = _p;
    while (!atEnd() && isNameChar(static_cast<unsigned char>(_t[_p]))) ++_p;
    out.assign(_t.substr(from, _p - from));
    return true;
  }
  // Optional blanks, '=' and optional blanks; the position is kept when there is no '='.
  bool equalSign() {
    size_t from = _p;
    skipSpace();
    if (atEnd() || _t[_p] != '=') {
      _p = from;
      return false;
    }
    ++_p;
    skipSpace();
    return true;
  }

  // At '&': one predefined entity or character reference, appended to out.
  bool reference(std::string& out, int32_t code) {
    size_t at = _p++;
    if (!atEnd() && _t[_p] == '#') {
      ++_p;
      bool hex = !atEnd() && _t[_p] == 'x';
      if (hex) ++_p;
      uint32_t value = 0;
      size_t digits = 0;
      while (!atEnd()) {
        char c = _t[_p];
        int d = c >= '0' && c <= '9' ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                : -1;
        if (d < 0) break;
        if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        ++digits;
        ++_p;
      }
      if (digits == 0 || atEnd() || _t[_p] != ';' || !isXmlChar(value)) return fail(code, at);
      ++_p;
      QorXmlAppendUtf8(out, value);
      return true;
    }
    std::string entity;
    if (!name(entity) || atEnd() || _t[_p] != ';') return fail(code, at);
    ++_p;
    if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "amp") out += '&';
    else if (entity == "quot") out += '"';
    else if (entity == "apos") out += '\'';
    else return fail(code, at);
    return true;
  }

  bool attributeValue(std::string& out) {
    if (atEnd() || (_t[_p] != '"' && _t[_p] != '\'')) return fail(QorXmlError::INVALID_ATTRIBUTE_VALUE, _p);
    char quote = _t[_p++];
    while (true) {
      if (atEnd()) return fail(QorXmlError::EARLY_END_OF_DOCUMENT, _p);
      char c = _t[_p];
      if (c == quote) break;
      if (c == '<') return fail(QorXmlError::UNEXPECTED_TAG_SYMBOL, _p);
      if (c == '&') {
        if (!reference(out, QorXmlError::INVALID_CHARREF_DECLARATION)) return false;
        continue;
      }
      out += c;
      ++_p;
    }
    ++_p;
    return true;
  }

  bool quotedName(const char* what, int32_t quoteCode, int32_t valueCode, bool latinStart, std::string& out) {
    if (atEnd() || (_t[_p] != '"' && _t[_p] != '\'')) return fail(quoteCode, _p);
    char quote = _t[_p++];
    size_t from = _p;
    while (!atEnd() && _t[_p] != quote) {
      char c = _t[_p];
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                c == '.' || c == '-' || (!latinStart && c == ':');
      if (!ok) break;
      ++_p;
    }
    if (_p == from || atEnd() || _t[_p] != quote) return fail(valueCode, _p);
    if (latinStart && !((_t[from] >= 'a' && _t[from] <= 'z') || (_t[from] >= 'A' && _t[from] <= 'Z')))
      return fail(valueCode, from);
    out.assign(_t.substr(from, _p - from));
    ++_p;
    return true;
  }

  bool keyword(const char* word) {
    size_t from = _p;
    skipSpace();
    if (!starts(word)) {
      _p = from;
      return false;
    }
    _p += std::strlen(word);
    return true;
  }

  bool declaration(std::string& version) {
    _p += 5;
    if (!keyword("version") || !equalSign()) return fail(QorXmlError::INVALID_VERSION_INFO, _p);
    if (!quotedName("version", QorXmlError::INVALID_VERSION_INFO, QorXmlError::INVALID_VERSION_INFO, false, version))
      return false;
    if (keyword("encoding")) {
      std::string encoding;
      if (!equalSign()) return fail(QorXmlError::INVALID_ENCODING_DECLARATION, _p);
      if (!quotedName("encoding", QorXmlError::INVALID_ENCODING_DECLARATION, QorXmlError::INVALID_ENCODING_NAME, true,
                      encoding))
        return false;
    }
    if (keyword("standalone")) {
      if (!equalSign() || atEnd() || (_t[_p] != '"' && _t[_p] != '\''))
        return fail(QorXmlError::INVALID_SD_DECLARATION, _p);
      char quote = _t[_p++];
      if (starts("yes")) _p += 3;
      else if (starts("no")) _p += 2;
      else return fail(QorXmlError::INVALID_SD_DECLARATION, _p);
      if (atEnd() || _t[_p] != quote) return fail(QorXmlError::INVALID_SD_DECLARATION, _p);
      ++_p;
    }
    skipSpace();
    if (!starts("?>")) return fail(QorXmlError::INVALID_DECLARATION_END, _p);
    _p += 2;
    return true;
  }

  bool comment() {
    _p += 4;
    while (true) {
      if (atEnd()) return fail(QorXmlError::EARLY_END_OF_DOCUMENT, _p);
      if (starts("--")) {
        if (_p + 2 >= _t.size() || _t[_p + 2] != '>') return fail(QorXmlError::INVALID_COMMENT_CHARS, _p);
        _p += 3;
        return true;
      }
      ++_p;
    }
  }

  bool processingInstruction() {
    size_t at = _p;
    _p += 2;
    std::string target;
    if (!name(target)) return fail(QorXmlError::INVALID_TAG_NAME, _p);
    std::string low;
    for (char c : target) low += lower(c);
    if (low.compare(0, 3, "xml") == 0 && low != "xml-stylesheet")
      return fail(QorXmlError::RESERVED_PI_TARGET_NAME, at);
    size_t end = _t.find("?>", _p);
    if (end == std::string_view::npos) return fail(QorXmlError::EARLY_END_OF_DOCUMENT, _t.size());
    _p = end + 2;
    return true;
  }

  bool cdata(std::string& text) {
    _p += 9;
    while (true) {
      if (atEnd()) return fail(QorXmlError::EARLY_END_OF_DOCUMENT, _p);
      if (starts("]]>")) {
        _p += 3;
        return true;
      }
      unsigned char c = static_cast<unsigned char>(_t[_p]);
      if (c < 32 && c != '\t' && c != '\n' && c != '\r') return fail(QorXmlError::INVALID_CDATA, _p);
      text += static_cast<char>(c);
      ++_p;
    }
  }

  // The declaration is skipped: no entity or attribute default of it is used.
  bool doctype() {
    _p += 9;
    skipSpace();
    std::string docName;
    if (!name(docName)) return fail(QorXmlError::INVALID_DOCTYPE_NAME, _p);
    bool inSubset = false;
    while (true) {
      if (atEnd()) return fail(QorXmlError::EARLY_END_OF_DOCUMENT, _p);
      char c = _t[_p];
      if (c == '"' || c == '\'') {
        size_t end = _t.find(c, _p + 1);
        if (end == std::string_view::npos) return fail(QorXmlError::EARLY_END_OF_DOCUMENT, _t.size());
        _p = end + 1;
        continue;
      }
      ++_p;
      if (c == '[') inSubset = true;
      else if (c == ']') inSubset = false;
      else if (c == '>' && !inSubset) return true;
    }
  }

  // Comments, processing instructions and blanks outside the root.
  bool miscItems() {
    while (!atEnd()) {
      if (skipSpace()) continue;
      if (starts("<!--")) {
        if (!comment()) return false;
      } else if (starts("<?")) {
        if (!processingInstruction()) return false;
      } else {
        break;
      }
    }
    return true;
  }

  static void flushText(QorXmlElement* element, std::string& text) {
    if (text.empty()) return;
    element->addChild(new QorXmlText(std::move(text)));
    text.clear();
  }

  bool element(QorXmlElement*& result) {
    size_t at = _p;
    ++_p;  // '<'
    std::string tag;
    if (!name(tag)) return fail(QorXmlError::INVALID_TAG_NAME, _p);
    if (_depth >= QorXmlDocument::MaxDepth) return fail(QorXmlError::NESTING_TOO_DEEP, at);
    std::unique_ptr<QorXmlElement> element(new QorXmlElement(tag.c_str()));
    element->setLine(lineOf(at));
    while (skipSpace()) {
      std::string attribute;
      if (!name(attribute)) break;
      if (!equalSign()) return fail(QorXmlError::EQUAL_SIGN_EXPECTED, _p);
      std::string value;
      if (!attributeValue(value)) return false;
      element->addAttribute(QorXmlAttribute(attribute.c_str(), value.c_str()));
    }
    if (starts("/>")) {
      _p += 2;
      result = element.release();
      return true;
    }
    if (atEnd() || _t[_p] != '>') return fail(atEnd() ? QorXmlError::END_OF_DOCUMENT_UNEXPECTED : QorXmlError::INVALID_TAG_END, _p);
    ++_p;
    ++_depth;
    bool ok = content(element.get());
    --_depth;
    if (!ok) return false;
    _p += 2;  // "</"
    size_t nameAt = _p;
    std::string end;
    if (!name(end)) return fail(QorXmlError::INVALID_TAG_NAME, _p);
    if (end != tag) return fail(QorXmlError::END_TAG_NOT_MATCHED, nameAt);
    skipSpace();
    if (atEnd() || _t[_p] != '>') return fail(QorXmlError::END_TAG_EXPECTED, _p);
    ++_p;
    result = element.release();
    return true;
  }

  // Up to the "</" of the element's end tag.
  bool content(QorXmlElement* element) {
    std::string text;
    while (true) {
      if (atEnd()) return fail(QorXmlError::END_OF_DOCUMENT_UNEXPECTED, _p);
      char c = _t[_p];
      if (c == '&') {
        if (!reference(text, QorXmlError::INVALID_REFERENCE_DECLARATION)) return false;
        continue;
      }
      if (c != '<') {
        text += c;
        ++_p;
        continue;
      }
      if (starts("</")) {
        flushText(element, text);
        return true;
      }
      if (starts("<!--")) {
        if (!comment()) return false;
      } else if (starts("<![CDATA[")) {
        if (!cdata(text)) return false;
      } else if (starts("<?")) {
        if (!processingInstruction()) return false;
      } else {
        flushText(element, text);
        QorXmlElement* child = nullptr;
        if (!this->element(child)) return false;
        element->addChild(child);
      }
    }
  }

  int32_t lineOf(size_t at) {
    // Lines are counted incrementally: elements come in increasing order.
    for (; _lineAt < at && _lineAt < _t.size(); ++_lineAt)
      if (_t[_lineAt] == '\n') ++_line;
    return _line;
  }

  std::string_view _t;
  size_t _p = 0;
  QorXmlError& _error;
  int32_t _depth = 0;
  size_t _lineAt = 0;
  int32_t _line = 1;
};

void writeIndent(std::ostream& out, size_t indent) {
  for (size_t i = 0; i < indent; ++i) out.put(' ');
}

void writeNode(std::ostream& out, const QorXmlNodeI& node, size_t indent);

void writeElement(std::ostream& out, const QorXmlElement& element, size_t indent) {
  writeIndent(out, indent);
  out << '<' << element.getTag();
  for (const QorXmlAttribute& a : element.getAttributes()) {
    out << ' ' << a.getName() << "=\"";
    QorXmlWriteEscaped(out, a.getValue(), true);
    out << '"';
  }
  if (element.getChildren().empty()) {
    out << "/>" << std::endl;
    return;
  }
  out << '>' << std::endl;
  for (const auto& child : element.getChildren()) writeNode(out, *child, indent + 2);
  writeIndent(out, indent);
  out << "</" << element.getTag() << '>' << std::endl;
}

void writeNode(std::ostream& out, const QorXmlNodeI& node, size_t indent) {
  if (node.getType() == QorXmlNodeI::ELEMENT) writeElement(out, static_cast<const QorXmlElement&>(node), indent);
  else node.write(out);
}

}  // namespace

void QorXmlAppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

const char* QorXmlError::Name(int32_t code) {
  if (code < 0 || code >= static_cast<int32_t>(std::size(ErrorNames)) || !ErrorNames[code]) return "UNKNOWN_ERROR";
  return ErrorNames[code];
}

void QorXmlWriteEscaped(std::ostream& out, std::string_view text, bool inAttribute) {
  for (char c : text) {
    switch (c) {
      case '<': out << "&lt;"; break;
      case '>': out << "&gt;"; break;
      case '&': out << "&amp;"; break;
      case '"':
        if (inAttribute) out << "&quot;";
        else out << c;
        break;
      default: out << c;
    }
  }
}

void QorXmlText::write(std::ostream& out) const { QorXmlWriteEscaped(out, _text, false); }

void QorXmlElement::write(std::ostream& out) const { writeElement(out, *this, 0); }

const char* QorXmlElement::getAttributeValue(const char* name) const {
  if (!name) return nullptr;
  for (const QorXmlAttribute& a : _attributes)
    if (std::strcmp(a.getName(), name) == 0) return a.getValue();
  return nullptr;
}

QorXmlElement* QorXmlElement::getElement(const char* tag, const QorXmlElement* after) const {
  bool passed = after == nullptr;
  for (const auto& child : _children) {
    if (child->getType() != ELEMENT) continue;
    auto* element = static_cast<QorXmlElement*>(child.get());
    if (!passed) {
      passed = element == after;
      continue;
    }
    if (!tag || std::strcmp(element->getTag(), tag) == 0) return element;
  }
  return nullptr;
}

void QorXmlDocument::empty() {
  _nodes.clear();
  _version = "1.0";
}

QorXmlElement* QorXmlDocument::getRootElement() const {
  for (const auto& node : _nodes)
    if (node->getType() == QorXmlNodeI::ELEMENT) return static_cast<QorXmlElement*>(node.get());
  return nullptr;
}

bool QorXmlDocument::read(std::istream& in) {
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return readText(buffer.str());
}

bool QorXmlDocument::readText(std::string_view text) {
  empty();
  _error = QorXmlError();
  std::string version;
  Parser parser(text, _error);
  if (!parser.parse(_nodes, version)) {
    _nodes.clear();
    return false;
  }
  if (!version.empty()) _version = version;
  return true;
}

void QorXmlDocument::write(std::ostream& out) const {
  out << "<?xml version=\"" << _version << "\"?>" << std::endl;
  for (const auto& node : _nodes) writeNode(out, *node, 0);
}

// A small XML document model with a strict, non-validating reader and the
// indented writer. It keeps elements, attributes and text; comments,
// processing instructions and the document type are read and dropped.
// References are limited to the five predefined entities and character
// references; nothing in a document type declaration is interpreted.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QorXmlNodeI {
public:
  enum Type { ATTRIBUTE = 0, ELEMENT = 1, TEXT = 2, COMMENT = 3, CDATA = 4, PI = 5, CHARREF = 6 };
  virtual ~QorXmlNodeI() = default;
  virtual int getType() const = 0;
  virtual void write(std::ostream& out) const = 0;
};

class QorXmlAttribute {
public:
  QorXmlAttribute(const char* name, const char* value) : _name(name ? name : ""), _value(value ? value : "") {}
  const char* getName() const { return _name.c_str(); }
  const char* getValue() const { return _value.c_str(); }

private:
  std::string _name;
  std::string _value;
};

class QorXmlText : public QorXmlNodeI {
public:
  explicit QorXmlText(std::string text) : _text(std::move(text)) {}
  int getType() const override { return TEXT; }
  void write(std::ostream& out) const override;
  const char* getText() const { return _text.c_str(); }

private:
  std::string _text;
};

class QorXmlElement : public QorXmlNodeI {
public:
  explicit QorXmlElement(const char* tag) : _tag(tag ? tag : "") {}
  int getType() const override { return ELEMENT; }
  void write(std::ostream& out) const override;

  const char* getTag() const { return _tag.c_str(); }
  void addAttribute(const QorXmlAttribute& attribute) { _attributes.push_back(attribute); }
  const std::vector<QorXmlAttribute>& getAttributes() const { return _attributes; }
  // The value of the first attribute of that name, or null.
  const char* getAttributeValue(const char* name) const;

  // Takes the node over.
  void addChild(QorXmlNodeI* node) { _children.emplace_back(node); }
  const std::vector<std::unique_ptr<QorXmlNodeI>>& getChildren() const { return _children; }
  // The first child element with that tag after the child after (from the
  // first child when after is null); null when none.
  QorXmlElement* getElement(const char* tag, const QorXmlElement* after = nullptr) const;

  // Line of the start tag in the text read, 0 for an element made by hand.
  int32_t getLine() const { return _line; }
  void setLine(int32_t line) { _line = line; }

private:
  std::string _tag;
  std::vector<QorXmlAttribute> _attributes;
  std::vector<std::unique_ptr<QorXmlNodeI>> _children;
  int32_t _line = 0;
};

// What went wrong in the last read: a code with its name, and the line and
// column (both from 1, the column counted in bytes) where it was found.
struct QorXmlError {
  enum Code {
    NONE = 0,
    INVALID_DOCUMENT = 1,
    EMPTY_DOCUMENT = 2,
    EARLY_END_OF_DOCUMENT = 3,
    END_OF_DOCUMENT_EXPECTED = 4,
    END_OF_DOCUMENT_UNEXPECTED = 5,
    INVALID_VERSION_INFO = 6,
    INVALID_SD_DECLARATION = 7,
    INVALID_EXTERNAL_ID = 8,
    INVALID_DECLARATION_END = 9,
    INVALID_COMMENT_CHARS = 10,
    RESERVED_PI_TARGET_NAME = 11,
    INVALID_CDATA = 12,
    INVALID_ENCODING_NAME = 13,
    INVALID_ENCODING_DECLARATION = 14,
    INVALID_TAG_NAME = 15,
    UNEXPECTED_TAG_SYMBOL = 16,
    END_TAG_EXPECTED = 17,
    END_TAG_NOT_MATCHED = 18,
    INVALID_TAG_END = 19,
    EQUAL_SIGN_EXPECTED = 20,
    INVALID_ATTRIBUTE_VALUE = 21,
    INVALID_REFERENCE_DECLARATION = 22,
    INVALID_CHARREF_DECLARATION = 23,
    INVALID_DOCTYPE_NAME = 24,
    NESTING_TOO_DEEP = 26,
  };
  int32_t code = NONE;
  int32_t severity = 0;
  int32_t line = 0;
  int32_t column = 0;

  bool isSet() const { return code != NONE; }
  // The code's name; "UNKNOWN_ERROR" for a code without one.
  const char* getName() const { return Name(code); }
  static const char* Name(int32_t code);
};

class QorXmlDocument {
public:
  // Elements nest at most this deep; deeper input is refused.
  static constexpr int32_t MaxDepth = 256;

  QorXmlDocument() = default;
  QorXmlDocument(const QorXmlDocument&) = delete;
  QorXmlDocument& operator=(const QorXmlDocument&) = delete;

  // Empties the document and parses the whole stream (UTF-8). False on a
  // syntax error, which getError then tells; the document is then empty.
  bool read(std::istream& in);
  bool readText(std::string_view text);
  const QorXmlError& getError() const { return _error; }

  void empty();
  // Takes the node over; the first element added is the root.
  void addNode(QorXmlNodeI* node) { _nodes.emplace_back(node); }
  QorXmlElement* getRootElement() const;
  const char* getVersion() const { return _version.c_str(); }
  void setVersion(const char* version) { _version = version ? version : "1.0"; }

  // The declaration, then every top-level node, elements indented by two.
  void write(std::ostream& out) const;

private:
  std::vector<std::unique_ptr<QorXmlNodeI>> _nodes;
  std::string _version = "1.0";
  QorXmlError _error;
};

// Appends the UTF-8 form of a character code.
void QorXmlAppendUtf8(std::string& out, uint32_t code);

// Writes text with '<', '>' and '&' escaped, and '"' too when inAttribute.
void QorXmlWriteEscaped(std::ostream& out, std::string_view text, bool inAttribute);

#include "modelling/xml/xml_writer.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/expr/convert_num.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/objective.h"
#include "modelling/setvars/set_vars.h"
#include "modelling/expr/num_var.h"
#include "modelling/xml/xml_exceptions.h"
#include "modelling/xml/xml_vocabulary.h"

namespace {

char* copyOf(const std::string& s) {
  char* out = new char[s.size() + 1];
  std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

// The default form: 15 significant digits, no trailing zeros.
std::string defaultNumText(double x) {
  if (std::isnan(x)) return "?";
  if (x == 0) return "0";
  char buffer[64];
  int status = 0;
  convertQorNum(buffer, sizeof buffer, x, -1, &status);
  if (status != 0) return x < 0 ? "-?" : "?";
  return x < 0 ? std::string("-") + buffer : std::string(buffer);
}

std::string fixedNumText(double x, long decimals) {
  if (std::isnan(x)) return "nan";
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), x);
  return buffer;
}

// Shared list printer: "[a, b, ...]", a line feed instead of the blank after
// every tenth element when tenPerLine.
template <class Print>
std::string listText(long n, bool tenPerLine, Print print) {
  std::string out = "[";
  for (long i = 0; i < n; ++i) {
    if (i > 0) out += (tenPerLine && i % 10 == 0) ? ",\n" : ", ";
    out += print(i);
  }
  out += "]";
  return out;
}

const char* skipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  return p;
}

// Reads a number at p (after blanks); false when none starts there.
bool scanNum(const char*& p, double& out) {
  p = skipBlanks(p);
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  if (!((*q >= '0' && *q <= '9') || (*q == '.' && q[1] >= '0' && q[1] <= '9'))) return false;
  char* end = nullptr;
  out = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  return true;
}

bool scanInt(const char*& p, long& out) {
  p = skipBlanks(p);
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  if (!(*q >= '0' && *q <= '9')) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtol(p, &end, 10);
  if (end == p) return false;
  p = end;
  return true;
}

// Walks "[a, b; ...]" or "{ a, b }": calls add for each item read, stops at
// the closing mark, ';' (arrays), any other character or an unreadable item.
template <class T, class Scan, class Add>
void scanList(const char* text, char open, char close, bool semicolonEnds, Scan scan, Add add) {
  if (!text) return;
  const char* p = skipBlanks(text);
  if (*p != open) return;
  p = skipBlanks(p + 1);
  if (*p == close) return;
  for (;;) {
    T value;
    if (!scan(p, value)) return;
    p = skipBlanks(p);
    char c = *p;
    add(value);
    if (c == ',') {
      ++p;
      continue;
    }
    (void)semicolonEnds;
    return;  // close, ';', or malformed: the list ends here
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------

QorXmlWriterI::QorXmlWriterI(QorEnvI* env, const char* rootTag, const char* fileName)
    : QorEnvObjectI(env),
      _numPrecision(-1),
      _fileName(fileName ? fileName : ""),
      _hasFile(fileName != nullptr),
      _document(nullptr),
      _root(new QorXmlElement(rootTag)),
      _rootOwned(true),
      _idManager(env) {}

QorXmlWriterI::~QorXmlWriterI() {
  delete _document;
  if (_rootOwned) delete _root;
}

void QorXmlWriterI::setfileName(const char* name) {
  _fileName = name ? name : "";
  _hasFile = name != nullptr;
}

void QorXmlWriterI::addAttribute(QorXmlElement* e, const char* name, const char* value) const {
  e->addAttribute(QorXmlAttribute(name, value));
}

void QorXmlWriterI::addText(QorXmlElement* e, const char* text) const { e->addChild(new QorXmlText(text ? text : "")); }

QorXmlElement* QorXmlWriterI::releaseRoot() {
  _rootOwned = false;
  return _root;
}

bool QorXmlWriterI::writeDocument() {
  delete _document;
  _document = new QorXmlDocument();
  if (_rootOwned) {
    _document->addNode(_root);
    _rootOwned = false;
  }
  if (!_hasFile) {
    _document->write(std::cerr);
    return true;
  }
  std::ofstream out(_fileName, std::ios::out | std::ios::trunc);
  if (!out.is_open() || !out.good()) return false;
  _document->write(out);
  return true;
}

std::string QorXmlWriterI::num(double x) const {
  if (x > DBL_MAX) return QorXmlAttributeValue::UpperBound;
  if (x < -DBL_MAX) return QorXmlAttributeValue::LowerBound;
  return _numPrecision == -1 ? defaultNumText(x) : fixedNumText(x, _numPrecision);
}

std::string QorXmlWriterI::integer(long x) {
  if (x == QorXmlIntInfinity) return QorXmlAttributeValue::UpperBound;
  if (x == -QorXmlIntInfinity) return QorXmlAttributeValue::LowerBound;
  return std::to_string(x);
}

char* QorXmlWriterI::Num2String(double x) const { return copyOf(num(x)); }
char* QorXmlWriterI::Int2String(long x) const { return copyOf(integer(x)); }

char* QorXmlWriterI::IntArray2String(QorIntArray a) const {
  if (!a.getImpl()) return copyOf("");
  return copyOf(listText(a.getSize(), true, [&](long i) { return std::to_string(a[i]); }));
}

char* QorXmlWriterI::NumArray2String(QorNumArray a) const {
  if (!a.getImpl()) return copyOf("");
  if (_numPrecision == -1) return copyOf(listText(a.getSize(), false, [&](long i) { return defaultNumText(a[i]); }));
  return copyOf(listText(a.getSize(), true, [&](long i) { return fixedNumText(a[i], _numPrecision); }));
}

char* QorXmlWriterI::IntSet2String(const QorIntSetI* s) const {
  if (!s) return copyOf("");
  std::string out = "{ ";
  for (long i = 0; i < s->getSize(); ++i) {
    if (i) out += ", ";
    out += std::to_string(s->getValue(i));
  }
  out += s->getSize() ? " }" : "}";
  return copyOf(out);
}

char* QorXmlWriterI::NumSet2String(const QorNumSetI* s) const {
  if (!s) return copyOf("");
  long decimals = _numPrecision == -1 ? 6 : _numPrecision;
  std::string out = "{ ";
  for (long i = 0; i < s->getSize(); ++i) {
    if (i) out += ", ";
    out += fixedNumText(s->getValue(i), decimals);
  }
  out += s->getSize() ? " }" : "}";
  return copyOf(out);
}

char* QorXmlWriterI::precision(double x) {
  char* out = new char[32];
  int status = 0;
  convertQorNum(out, 32, x, -1, &status);
  return out;
}

long QorXmlWriterI::string2Int(const char* text) const { return QorXmlReaderI::string2Int(text); }

QorIntArray QorXmlWriterI::getSerialized() const {
  QorIntArray out(QorEnv(getEnv()), 0);
  for (long id = 1; id <= _idManager.getLastId(); ++id) out.add(id);
  return out;
}

bool QorXmlWriterI::checkIfSolutionObject(long id) const {
  const QorRtti* object = static_cast<const QorRtti*>(_idManager.getObjectById(id));
  if (!object) return false;
  // Array elements get their identifier through a bare placeholder.
  long absent;
  if (_idManager.hasId(object, absent) != id) return false;
  if (!object->isType(QorExtractableI::GetTypeInfo())) return false;
  return object->isType(QorNumVarI::GetTypeInfo()) || object->isType(QorIntSetVarI::GetTypeInfo()) ||
         object->isType(QorObjectiveI::GetTypeInfo());
}

QorIntArray QorXmlWriterI::getSolutionSerialized() {
  QorIntArray out(QorEnv(getEnv()), 0);
  for (long id = 1; id <= _idManager.getLastId(); ++id)
    if (checkIfSolutionObject(id)) out.add(id);
  return out;
}

// ---------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------

QorXmlReaderI::QorXmlReaderI(QorEnvI* env, const char* fileName)
    : QorEnvObjectI(env),
      _fileName(fileName ? fileName : ""),
      _hasFile(fileName != nullptr),
      _document(nullptr),
      _root(nullptr),
      _objectHandler(env) {}

QorXmlReaderI::~QorXmlReaderI() { delete _document; }

void QorXmlReaderI::setfileName(const char* name) {
  _fileName = name ? name : "";
  _hasFile = name != nullptr;
}

bool QorXmlReaderI::openDocument() {
  delete _document;
  _document = new QorXmlDocument();
  if (!_hasFile) return false;
  std::ifstream in(_fileName, std::ios::in | std::ios::binary);
  if (!in.is_open() || !in.good()) return false;
  return checkStream(in);
}

bool QorXmlReaderI::openStream(std::istream& in) {
  delete _document;
  _document = new QorXmlDocument();
  return checkStream(in);
}

bool QorXmlReaderI::checkStream(std::istream& in) {
  if (!_document) _document = new QorXmlDocument();
  _parseError = QorXmlError();
  if (!_document->read(in)) _parseError = _document->getError();
  _root = _document->getRootElement();
  if (!_root) throw QorXmlContextNoRoot();
  return true;
}

const char* QorXmlReaderI::readText(const QorXmlElement* e) {
  if (!e) return nullptr;
  for (const auto& child : e->getChildren())
    if (child->getType() == QorXmlNodeI::TEXT) return static_cast<const QorXmlText*>(child.get())->getText();
  return nullptr;
}

QorXmlElement* QorXmlReaderI::getFirstSubElement(const QorXmlElement* e) {
  return e ? e->getElement(nullptr) : nullptr;
}

long QorXmlReaderI::getChildrenCardinal(const QorXmlElement* e) {
  long n = 0;
  if (e)
    for (const auto& child : e->getChildren())
      if (child->getType() == QorXmlNodeI::ELEMENT) ++n;
  return n;
}

QorXmlElement* QorXmlReaderI::findElementByTag(const QorXmlElement* e, const char* tag) {
  return e ? e->getElement(tag) : nullptr;
}

QorXmlElement* QorXmlReaderI::findElement(const QorXmlElement* e, const char* tag, const char* attribute,
                                          const char* value) {
  if (!e) return nullptr;
  for (QorXmlElement* c = e->getElement(tag); c; c = e->getElement(tag, c)) {
    const char* v = c->getAttributeValue(attribute);
    if (v && value && std::strcmp(v, value) == 0) return c;
  }
  return nullptr;
}

double QorXmlReaderI::string2Num(const char* text) {
  if (std::strcmp(text, QorXmlAttributeValue::LowerBound) == 0) return -INFINITY;
  if (std::strcmp(text, QorXmlAttributeValue::UpperBound) == 0) return INFINITY;
  double x = 0;
  const char* p = text;
  return scanNum(p, x) ? x : 0;
}

long QorXmlReaderI::string2Int(const char* text) {
  if (std::strcmp(text, QorXmlAttributeValue::LowerBound) == 0) return -QorXmlIntInfinity;
  if (std::strcmp(text, QorXmlAttributeValue::UpperBound) == 0) return QorXmlIntInfinity;
  long x = 0;
  const char* p = text;
  return scanInt(p, x) ? x : 0;
}

bool QorXmlReaderI::getNumAttribute(const QorXmlElement* e, const char* name, double& out) {
  const char* v = readAttribute(e, name);
  if (!v) return false;
  out = string2Num(v);
  return true;
}

bool QorXmlReaderI::getIntAttribute(const QorXmlElement* e, const char* name, long& out) {
  const char* v = readAttribute(e, name);
  if (!v) return false;
  out = string2Int(v);
  return true;
}

QorNumArray QorXmlReaderI::string2NumArray(const char* text) const {
  QorNumArray out(QorEnv(getEnv()), 0);
  scanList<double>(text, '[', ']', true, scanNum, [&](double x) { out.add(x); });
  return out;
}

QorIntArray QorXmlReaderI::string2IntArray(const char* text) const {
  QorIntArray out(QorEnv(getEnv()), 0);
  scanList<long>(text, '[', ']', true, scanInt, [&](long x) { out.add(x); });
  return out;
}

QorIntSetI* QorXmlReaderI::string2IntSet(const char* text) const {
  QorIntSetI* set = new (getEnv()) QorIntSetI(getEnv(), true);
  scanList<long>(text, '{', '}', false, scanInt, [&](long x) { set->addWithoutCheck(x); });
  return set;
}

QorNumSetI* QorXmlReaderI::string2NumSet(const char* text) const {
  QorNumSetI* set = new (getEnv()) QorNumSetI(getEnv(), true);
  scanList<double>(text, '{', '}', false, scanNum, [&](double x) { set->addWithoutCheck(x); });
  return set;
}

QorIntRangeI* QorXmlReaderI::string2IntRange(const QorXmlElement* e) const {
  const char* lo = readAttribute(e, QorXmlAttributeDef::Min);
  const char* hi = readAttribute(e, QorXmlAttributeDef::Max);
  if (!lo || !hi) return nullptr;
  return new (getEnv()) QorIntRangeI(getEnv(), string2Int(lo), string2Int(hi));
}

QorIntArray QorXmlReaderI::getSerialized() const {
  QorIntArray out(QorEnv(getEnv()), 0);
  for (long id = 0; id < _objectHandler.getSize(); ++id)
    if (_objectHandler.isValidId(id)) out.add(id);
  return out;
}

bool QorXmlReaderI::checkIfSolutionObject(long id) const {
  const QorRtti* object = _objectHandler.getRttiById(id);
  return object && (object->isType(QorNumVarI::GetTypeInfo()) || object->isType(QorIntSetVarI::GetTypeInfo()) ||
                    object->isType(QorObjectiveI::GetTypeInfo()));
}

QorIntArray QorXmlReaderI::getSolutionSerialized() const {
  QorIntArray out(QorEnv(getEnv()), 0);
  for (long id = 0; id < _objectHandler.getSize(); ++id)
    if (checkIfSolutionObject(id)) out.add(id);
  return out;
}

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

QorXmlWriter::QorXmlWriter(QorEnv env, const char* rootTag, const char* fileName)
    : _impl(new (env.getImpl()) QorXmlWriterI(env.getImpl(), rootTag, fileName)) {}

void QorXmlWriter::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

QorXmlWriterI* QorXmlWriter::check() const {
  if (!_impl) throw QorWrongUsage("QorXmlWriter: using empty handle");
  return _impl;
}

QorXmlReader::QorXmlReader(QorEnv env, const char* fileName)
    : _impl(new (env.getImpl()) QorXmlReaderI(env.getImpl(), fileName)) {}

void QorXmlReader::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

QorXmlReaderI* QorXmlReader::check() const {
  if (!_impl) throw QorWrongUsage("QorXmlReader: using empty handle");
  return _impl;
}

// The writer and reader of model and solution documents: the document tree
// below one root, object identifiers, and the text forms of numbers,
// integers, arrays and sets that every element of the format uses.
#pragma once

#include <iosfwd>
#include <string>

#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/xml/xml_document.h"
#include "modelling/xml/xml_ids.h"

class QorIntSetI;
class QorNumSetI;
class QorIntRangeI;

// The integer that "Infinity" stands for (2^53 - 1).
constexpr long QorXmlIntInfinity = 9007199254740991L;

class QorXmlWriterI : public QorEnvObjectI {
 public:
  QorXmlWriterI(QorEnvI* env, const char* rootTag, const char* fileName);
  ~QorXmlWriterI() override;

  QorXmlIdManager& getIdManager() { return _idManager; }
  QorXmlElement* getRoot() const { return _root; }
  const char* getfileName() const { return _fileName.empty() && !_hasFile ? nullptr : _fileName.c_str(); }
  void setfileName(const char* name);
  void setNumPrecision(long p) { _numPrecision = p <= 0 ? -1 : p; }
  long getNumPrecision() const { return _numPrecision; }

  QorXmlElement* createElement(const char* tag) const { return new QorXmlElement(tag); }
  void addAttribute(QorXmlElement* e, const char* name, const char* value) const;
  void addAttribute(QorXmlElement* e, const char* name, const std::string& value) const {
    addAttribute(e, name, value.c_str());
  }
  void addText(QorXmlElement* e, const char* text) const;
  void addCData(QorXmlElement* e, const char* text) const { addText(e, text); }
  void addComment(QorXmlElement*, const char*) const {}
  void addSubElement(QorXmlElement* parent, QorXmlElement* child) const { parent->addChild(child); }
  void addElement(QorXmlElement* e) const { _root->addChild(e); }
  // Builds the document and writes it to the file (standard error without one).
  bool writeDocument();
  // Gives the root to the caller: the writer no longer frees or writes it.
  QorXmlElement* releaseRoot();

  // Printers; the strings are the caller's (deleteAllocatedMemory).
  char* Num2String(double x) const;
  char* Int2String(long x) const;
  char* IntArray2String(QorIntArray a) const;
  char* NumArray2String(QorNumArray a) const;
  char* IntSet2String(const QorIntSetI* s) const;
  char* NumSet2String(const QorNumSetI* s) const;
  static char* precision(double x);
  long string2Int(const char* text) const;
  void deleteAllocatedMemory(const char* s) const { delete[] s; }

  // The same texts as std::string.
  std::string num(double x) const;
  static std::string integer(long x);

  bool isSerialized(long id) const { return id <= _idManager.getLastId(); }
  bool isSolutionSerialized(long id) const { return isSerialized(id); }
  QorIntArray getSerialized() const;
  QorIntArray getSolutionSerialized();
  bool checkIfSolutionObject(long id) const;

 private:
  long _numPrecision;
  std::string _fileName;
  bool _hasFile;
  QorXmlDocument* _document;
  QorXmlElement* _root;
  bool _rootOwned;
  QorXmlIdManager _idManager;
};

class QorXmlReaderI : public QorEnvObjectI {
 public:
  QorXmlReaderI(QorEnvI* env, const char* fileName);
  ~QorXmlReaderI() override;

  QorXmlObjectHandler& getObjectHandler() { return _objectHandler; }
  QorXmlElement* getRoot() const { return _root; }
  void setfileName(const char* name);
  // The last parse error (line and column), unset when the text was well formed.
  const QorXmlError& getParseError() const { return _parseError; }

  bool openDocument();
  bool openStream(std::istream& in);
  bool checkStream(std::istream& in);

  static const char* readAttribute(const QorXmlElement* e, const char* name) {
    return e ? e->getAttributeValue(name) : nullptr;
  }
  static const char* readText(const QorXmlElement* e);
  static const char* readCData(const QorXmlElement* e) { return readText(e); }
  static const char* readComment(const QorXmlElement*) { return nullptr; }
  static const char* readData(const QorXmlElement* e) { return readText(e); }
  static QorXmlElement* getFirstSubElement(const QorXmlElement* e);
  static long getChildrenCardinal(const QorXmlElement* e);
  static QorXmlElement* findElementByTag(const QorXmlElement* e, const char* tag);
  static QorXmlElement* findElement(const QorXmlElement* e, const char* tag, const char* attribute,
                                    const char* value);

  void* getObjectById(long id) const { return _objectHandler.getObjectById(id); }
  QorRtti* getRttiById(long id) const { return _objectHandler.getRttiById(id); }
  void addLink2Obj(long id, const void* object) { _objectHandler.addLink2Obj(id, object); }
  bool isSerialized(long id) const { return _objectHandler.isValidId(id); }
  QorIntArray getSerialized() const;
  QorIntArray getSolutionSerialized() const;
  bool checkIfSolutionObject(long id) const;
  bool checkRttiOfObjectById(long typeIndex, const QorRtti* object) const {
    return _objectHandler.checkRttiOfObjectById(typeIndex, object);
  }
  bool checkRttiOfObjectById(long typeIndex, long id) const {
    return _objectHandler.checkRttiOfObjectById(typeIndex, id);
  }
  bool checkTypeOfObjectById(QorTypeInfo typeInfo, const QorRtti* object) const {
    return _objectHandler.checkTypeOfObjectById(typeInfo, object);
  }
  bool checkTypeOfObjectById(QorTypeInfo typeInfo, long id) const {
    return _objectHandler.checkTypeOfObjectById(typeInfo, id);
  }

  // Parsers.
  static double string2Num(const char* text);
  static long string2Int(const char* text);
  QorNumArray string2NumArray(const char* text) const;
  QorIntArray string2IntArray(const char* text) const;
  QorIntSetI* string2IntSet(const char* text) const;
  QorNumSetI* string2NumSet(const char* text) const;
  QorIntRangeI* string2IntRange(const QorXmlElement* e) const;
  static bool getNumAttribute(const QorXmlElement* e, const char* name, double& out);
  static bool getIntAttribute(const QorXmlElement* e, const char* name, long& out);
  void deleteAllocatedMemory(const char* s) const { delete[] s; }

 private:
  std::string _fileName;
  bool _hasFile;
  QorXmlDocument* _document;
  QorXmlElement* _root;
  QorXmlObjectHandler _objectHandler;
  QorXmlError _parseError;
};

// Handles: one pointer, copied by value.
class QorXmlWriter {
 public:
  QorXmlWriter(QorXmlWriterI* impl = nullptr) : _impl(impl) {}
  QorXmlWriter(QorEnv env, const char* rootTag, const char* fileName);
  void end();
  QorXmlWriterI* getImpl() const { return _impl; }
  QorXmlWriterI* operator->() const { return check(); }
  QorEnv getEnv() const { return QorEnv(check()->getEnv()); }
  QorEnvI* getEnvImpl() const { return check()->getEnv(); }
  QorXmlIdManager& getIdManager() const { return check()->getIdManager(); }
  QorXmlElement* getRoot() const { return check()->getRoot(); }

 private:
  QorXmlWriterI* check() const;
  QorXmlWriterI* _impl;
};

class QorXmlReader {
 public:
  QorXmlReader(QorXmlReaderI* impl = nullptr) : _impl(impl) {}
  QorXmlReader(QorEnv env, const char* fileName);
  void end();
  QorXmlReaderI* getImpl() const { return _impl; }
  QorXmlReaderI* operator->() const { return check(); }
  QorEnv getEnv() const { return QorEnv(check()->getEnv()); }
  QorEnvI* getEnvImpl() const { return check()->getEnv(); }
  QorXmlObjectHandler& getObjectHandler() const { return check()->getObjectHandler(); }
  QorXmlElement* getRoot() const { return check()->getRoot(); }

 private:
  QorXmlReaderI* check() const;
  QorXmlReaderI* _impl;
};

// Base of the class serializers: one per modelling class, created and owned
// by a serialization context, found by type index when writing and by tag
// when reading.
#pragma once

#include "modelling/objects/extractable_array.h"
#include "modelling/objects/solution.h"
#include "modelling/xml/xml_writer.h"

class QorXmlContextI;
class QorExtractableI;
class QorNumVarI;
class QorModelI;

class QorXmlInfo {
 public:
  QorXmlInfo(QorXmlContextI* context, const char* version);
  virtual ~QorXmlInfo();
  QorXmlInfo(const QorXmlInfo&) = delete;
  QorXmlInfo& operator=(const QorXmlInfo&) = delete;

  void setVersion(const char* version);
  const char* getVersion() const { return _version; }
  QorXmlContextI* getContext() const { return _context; }
  static const char* getTagName();

  virtual const char* getTag() const;
  virtual QorXmlElement* getTagElement(QorXmlWriter writer, const QorRtti* object);
  virtual bool writeXml(QorXmlWriter writer, const QorExtractableI* x, QorXmlElement* element);
  virtual bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element);
  virtual bool writeRef(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element);
  virtual bool writeXmlRef(QorXmlWriter writer, const QorExtractableI* x, QorXmlElement* element);
  virtual QorRtti* read(QorXmlReader reader, QorXmlElement* element);
  virtual QorRtti* readXml(QorXmlReader reader, QorXmlElement* element);
  virtual QorRtti* readFromXml(QorXmlReader reader, QorXmlElement* element);
  virtual QorRtti* readFrom(QorXmlReader reader, QorXmlElement* element);
  virtual bool checkSubElement(QorXmlReader reader, QorXmlElement* element, QorRtti* object);
  virtual bool checkSubElement(QorXmlReader reader, QorXmlElement* element, QorExtractableI* x);
  virtual QorExtractableArray* readXmlArray(QorXmlReader reader, QorXmlElement* element);
  virtual QorExtractableArray* readArrayFromXml(QorXmlReader reader, QorXmlElement* element);
  virtual bool checkSubElement(QorXmlReader reader, QorXmlElement* element, QorExtractableArray* array);
  virtual long write(QorXmlWriter writer, const QorExtractableArray* array, QorXmlElement* element);
  virtual bool readSolution(QorXmlReader reader, QorSolution solution, QorXmlElement* element);
  virtual void writeSolution(QorXmlWriter writer, QorSolution solution, QorExtractable x);

  // Shared writing.
  void setXml(QorXmlWriter writer, QorXmlElement* element, const QorRtti* object);
  QorXmlElement* setCommonXml(QorXmlWriter writer, const QorRtti* object);
  QorXmlElement* setCommonValueXml(QorXmlWriter writer, const QorRtti* object);
  QorXmlElement* setCommonArrayXml(QorXmlWriter writer, const QorExtractableArray* array);
  bool writeRtti(QorXmlWriter writer, QorXmlElement* element, const QorRtti* object, const char* attribute);
  void writeSolutionValue(QorXmlWriter writer, QorSolution solution, QorXmlElement* element,
                          const QorExtractableI* object, const char* attribute);
  // Writes the array below element with the array serializer of that tag.
  bool writeVarArray(QorXmlWriter writer, QorXmlElement* element, const QorExtractableArray& array,
                     const char* arrayTag);
  QorXmlElement* setNumSet(QorXmlWriter writer, const QorNumSetI* set);
  QorXmlElement* setIntSet(QorXmlWriter writer, const QorIntSetI* set);
  QorXmlElement* setIntRange(QorXmlWriter writer, long lb, long ub);
  QorXmlElement* setNumArray(QorXmlWriter writer, QorNumArray array);
  QorXmlElement* setIntArray(QorXmlWriter writer, QorIntArray array);
  QorXmlElement* setBoolArray(QorXmlWriter writer, QorIntArray array);
  // A wrapper child named role holding the object (full or reference);
  // nothing is attached when the object cannot be written.
  bool writeChild(QorXmlWriter writer, QorXmlElement* element, const char* role, const QorRtti* object);

  // Shared reading.
  static bool checkAttExistence(QorXmlReader reader, QorXmlElement* element, const char* name);
  static bool checkExprExistence(QorXmlReader reader, QorXmlElement* element, const char* name, long& id);
  static bool getRefInChild(QorXmlReader reader, QorXmlElement* element, long& id);
  bool readRtti(QorXmlReader reader, QorXmlElement* element);
  static bool getNumValArray(QorXmlReader reader, QorXmlElement* element, QorNumArray& out);
  static bool getIntValArray(QorXmlReader reader, QorXmlElement* element, QorIntArray& out);
  static long getVarType(QorXmlReader reader, QorXmlElement* element);
  // The object of the given class inside the child named role; null when the
  // child, its identifier or an object of that class is missing.
  static QorRtti* readChild(QorXmlReader reader, QorXmlElement* element, const char* role, QorTypeInfo type);
  // The array read inside the child named role (or held by element itself
  // when role is null); null when none.
  static QorExtractableArray* readArrayChild(QorXmlReader reader, QorXmlElement* element, const char* role);
  static const char* readName(QorXmlElement* element);

 protected:
  char* _version;
  QorXmlContextI* _context;
};

// A cell of one pointer, from the environment, holding a new empty array.
QorExtractableArray* QorXmlNewArrayCell(QorEnvI* env);

// Domain of a decision variable as a child of element.
bool SETBOUNDS(QorXmlWriter writer, QorXmlElement* element, const QorNumVarI* var);
bool SETENUMBOUNDS(QorXmlWriter writer, QorXmlElement* element, const QorNumVarI* var);

// Model contents: each child element adds its object to a new model; null
// when one is refused.
template <class Info, class Model>
QorModelI* CREATE_ITERATOR_TERM(QorXmlReader reader, QorXmlElement* element, Info* info, Model*);

// Array contents: each child element is offered to the serializer; the array
// read up to the first refused child.
template <class Info, class Array>
QorExtractableArray* CREATE_ITERATOR_TERM_FOR_ARRAY(QorXmlReader reader, QorXmlElement* element, Info* info,
                                                    Array*) {
  QorExtractableArray* cell = QorXmlNewArrayCell(reader.getEnvImpl());
  for (const auto& child : element->getChildren()) {
    if (child->getType() != QorXmlNodeI::ELEMENT) continue;
    if (!info->checkSubElement(reader, static_cast<QorXmlElement*>(child.get()), cell)) break;
  }
  return cell;
}

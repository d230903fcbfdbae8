#include "modelling/xml/xml_info.h"

#include <cstring>
#include <memory>
#include <new>

#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/model.h"
#include "modelling/xml/xml_context.h"
#include "modelling/xml/xml_exceptions.h"
#include "modelling/xml/xml_vocabulary.h"

namespace {
char* copyText(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  char* out = new char[n];
  std::memcpy(out, text, n);
  return out;
}

const QorExtractableI* asExtractable(const QorRtti* object) {
  if (!object || !object->isType(QorExtractableI::GetTypeInfo())) return nullptr;
  return static_cast<const QorExtractableI*>(object);
}
}  // namespace

QorExtractableArray* QorXmlNewArrayCell(QorEnvI* env) {
  void* where = env->alloc(sizeof(QorExtractableArray));
  return new (where) QorExtractableArray(QorEnv(env), 0);
}

QorXmlInfo::QorXmlInfo(QorXmlContextI* context, const char* version)
    : _version(copyText(version)), _context(context) {}

QorXmlInfo::~QorXmlInfo() { delete[] _version; }

void QorXmlInfo::setVersion(const char* version) {
  delete[] _version;
  _version = copyText(version);
}

const char* QorXmlInfo::getTagName() { return QorXmlTagDef::QorXmlExtractable; }
const char* QorXmlInfo::getTag() const { return getTagName(); }

QorXmlElement* QorXmlInfo::getTagElement(QorXmlWriter writer, const QorRtti*) {
  return writer->createElement(getTag());
}

bool QorXmlInfo::writeXml(QorXmlWriter, const QorExtractableI*, QorXmlElement*) { return false; }

bool QorXmlInfo::write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) {
  const QorExtractableI* x = asExtractable(object);
  if (!x) throw QorXmlNotExtractable();
  return writeXml(writer, x, element);
}

bool QorXmlInfo::writeRef(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) {
  if (const QorExtractableI* x = asExtractable(object)) return writeXmlRef(writer, x, element);
  writer->addAttribute(element, QorXmlAttributeDef::IdRef, QorXmlWriterI::integer(writer.getIdManager().getId(object)));
  return true;
}

bool QorXmlInfo::writeXmlRef(QorXmlWriter writer, const QorExtractableI* x, QorXmlElement* element) {
  writer->addAttribute(element, QorXmlAttributeDef::IdRef,
                       QorXmlWriterI::integer(writer.getIdManager().getId(static_cast<const QorRtti*>(x))));
  return true;
}

QorRtti* QorXmlInfo::read(QorXmlReader reader, QorXmlElement* element) { return readXml(reader, element); }
QorRtti* QorXmlInfo::readXml(QorXmlReader, QorXmlElement*) { throw QorXmlReadExtractable(); }

QorRtti* QorXmlInfo::readFromXml(QorXmlReader reader, QorXmlElement* element) {
  return readRtti(reader, element) ? read(reader, element) : nullptr;
}
QorRtti* QorXmlInfo::readFrom(QorXmlReader reader, QorXmlElement* element) { return readFromXml(reader, element); }

bool QorXmlInfo::checkSubElement(QorXmlReader reader, QorXmlElement* element, QorRtti* object) {
  if (!object || !object->isType(QorExtractableI::GetTypeInfo())) throw QorXmlNotExtractable();
  return checkSubElement(reader, element, static_cast<QorExtractableI*>(object));
}
bool QorXmlInfo::checkSubElement(QorXmlReader, QorXmlElement*, QorExtractableI*) { return false; }
QorExtractableArray* QorXmlInfo::readXmlArray(QorXmlReader, QorXmlElement*) { return nullptr; }
QorExtractableArray* QorXmlInfo::readArrayFromXml(QorXmlReader reader, QorXmlElement* element) {
  return readRtti(reader, element) ? readXmlArray(reader, element) : nullptr;
}
bool QorXmlInfo::checkSubElement(QorXmlReader, QorXmlElement*, QorExtractableArray*) { return false; }
long QorXmlInfo::write(QorXmlWriter, const QorExtractableArray*, QorXmlElement*) { return -1; }
bool QorXmlInfo::readSolution(QorXmlReader, QorSolution, QorXmlElement*) { return false; }
void QorXmlInfo::writeSolution(QorXmlWriter, QorSolution, QorExtractable) { throw QorXmlwriteSolution(); }

// ---------------------------------------------------------------------------
// Shared writing
// ---------------------------------------------------------------------------

void QorXmlInfo::setXml(QorXmlWriter writer, QorXmlElement* element, const QorRtti* object) {
  if (const QorExtractableI* x = asExtractable(object))
    if (const char* name = x->getName()) writer->addAttribute(element, QorXmlAttributeDef::Name, name);
  writer->addAttribute(element, QorXmlAttributeDef::Id, QorXmlWriterI::integer(writer.getIdManager().getId(object)));
}

QorXmlElement* QorXmlInfo::setCommonXml(QorXmlWriter writer, const QorRtti* object) {
  QorXmlElement* element = writer->createElement(getTag());
  setXml(writer, element, object);
  return element;
}

QorXmlElement* QorXmlInfo::setCommonValueXml(QorXmlWriter writer, const QorRtti* object) {
  QorXmlElement* element = writer->createElement(QorXmlTagDef::QorXmlObject);
  writer->addAttribute(element, QorXmlAttributeDef::ObjectType, getTag());
  setXml(writer, element, object);
  return element;
}

QorXmlElement* QorXmlInfo::setCommonArrayXml(QorXmlWriter writer, const QorExtractableArray*) {
  QorXmlElement* element = writer->createElement(getTag());
  // A fresh placeholder gets the next identifier; the array itself gets none.
  void* placeholder = writer.getEnvImpl()->alloc(8);
  writer->addAttribute(element, QorXmlAttributeDef::Id,
                       QorXmlWriterI::integer(writer.getIdManager().getId(placeholder)));
  return element;
}

bool QorXmlInfo::writeRtti(QorXmlWriter writer, QorXmlElement* element, const QorRtti* object,
                           const char* attribute) {
  if (!object) return false;
  if (!_context->writeRttiToXml(object, writer, element)) return false;
  if (attribute)
    writer->addAttribute(element, attribute, QorXmlWriterI::integer(writer.getIdManager().getId(object)));
  return true;
}

void QorXmlInfo::writeSolutionValue(QorXmlWriter writer, QorSolution solution, QorXmlElement* element,
                                    const QorExtractableI* object, const char* attribute) {
  if (!object) return;
  _context->writeSolutionValue(QorExtractable(const_cast<QorExtractableI*>(object)), solution, writer);
  if (attribute)
    writer->addAttribute(element, attribute,
                         QorXmlWriterI::integer(writer.getIdManager().getId(static_cast<const QorRtti*>(object))));
}

bool QorXmlInfo::writeVarArray(QorXmlWriter writer, QorXmlElement* element, const QorExtractableArray& array,
                               const char* arrayTag) {
  QorXmlInfo* serializer = _context->getFunctFromHashArray(QorTagHolder(arrayTag, writer.getEnvImpl()));
  if (!serializer) return false;
  return serializer->write(writer, &array, element) >= 0;
}

bool QorXmlInfo::writeChild(QorXmlWriter writer, QorXmlElement* element, const char* role, const QorRtti* object) {
  std::unique_ptr<QorXmlElement> child(writer->createElement(role));
  if (!writeRtti(writer, child.get(), object, nullptr)) return false;
  writer->addSubElement(element, child.release());
  return true;
}

namespace {
QorXmlElement* textElement(QorXmlWriter writer, const char* tag, char* text) {
  QorXmlElement* element = writer->createElement(tag);
  writer->addText(element, text);
  writer->deleteAllocatedMemory(text);
  return element;
}
}  // namespace

QorXmlElement* QorXmlInfo::setNumSet(QorXmlWriter writer, const QorNumSetI* set) {
  return textElement(writer, QorXmlTagDef::QorXmlNumSet, writer->NumSet2String(set));
}
QorXmlElement* QorXmlInfo::setIntSet(QorXmlWriter writer, const QorIntSetI* set) {
  return textElement(writer, QorXmlTagDef::QorXmlIntSet, writer->IntSet2String(set));
}
QorXmlElement* QorXmlInfo::setIntRange(QorXmlWriter writer, long lb, long ub) {
  QorXmlElement* element = writer->createElement(QorXmlTagDef::QorXmlIntRange);
  writer->addAttribute(element, QorXmlAttributeDef::Min, QorXmlWriterI::integer(lb));
  writer->addAttribute(element, QorXmlAttributeDef::Max, QorXmlWriterI::integer(ub));
  return element;
}
QorXmlElement* QorXmlInfo::setNumArray(QorXmlWriter writer, QorNumArray array) {
  return textElement(writer, QorXmlTagDef::QorXmlNumArray, writer->NumArray2String(array));
}
QorXmlElement* QorXmlInfo::setIntArray(QorXmlWriter writer, QorIntArray array) {
  return textElement(writer, QorXmlTagDef::QorXmlIntArray, writer->IntArray2String(array));
}
QorXmlElement* QorXmlInfo::setBoolArray(QorXmlWriter writer, QorIntArray array) {
  return textElement(writer, QorXmlTagDef::QorXmlBoolArray, writer->IntArray2String(array));
}

// ---------------------------------------------------------------------------
// Shared reading
// ---------------------------------------------------------------------------

bool QorXmlInfo::checkAttExistence(QorXmlReader, QorXmlElement* element, const char* name) {
  return element && element->getAttributeValue(name) != nullptr;
}

bool QorXmlInfo::checkExprExistence(QorXmlReader reader, QorXmlElement* element, const char* name, long& id) {
  long value;
  if (!QorXmlReaderI::getIntAttribute(element, name, value)) return false;
  id = value;
  return reader.getObjectHandler().isValidId(value);
}

bool QorXmlInfo::getRefInChild(QorXmlReader reader, QorXmlElement* element, long& id) {
  if (!element) return false;
  if (checkExprExistence(reader, element, QorXmlAttributeDef::Id, id)) return true;
  if (checkExprExistence(reader, element, QorXmlAttributeDef::IdRef, id)) return true;
  QorXmlElement* first = QorXmlReaderI::getFirstSubElement(element);
  if (!first) return false;
  if (checkExprExistence(reader, first, QorXmlAttributeDef::Id, id)) return true;
  return checkExprExistence(reader, first, QorXmlAttributeDef::IdRef, id);
}

bool QorXmlInfo::readRtti(QorXmlReader reader, QorXmlElement* element) {
  for (const auto& node : element->getChildren()) {
    if (node->getType() != QorXmlNodeI::ELEMENT) continue;
    QorXmlElement* child = static_cast<QorXmlElement*>(node.get());
    if (QorXmlReaderI::getChildrenCardinal(child) > 1 && !readRtti(reader, child)) return false;
    QorRtti* object = _context->getRttiFromXml(reader, child);
    if (!object && child->getAttributeValue(QorXmlAttributeDef::Id)) {
      long id;
      // An array registers its cell, not an object.
      if (QorXmlReaderI::getIntAttribute(child, QorXmlAttributeDef::Id, id) && reader.getObjectHandler().isArrayId(id))
        continue;
      return false;
    }
  }
  return true;
}

bool QorXmlInfo::getNumValArray(QorXmlReader reader, QorXmlElement* element, QorNumArray& out) {
  const char* data = QorXmlReaderI::readData(QorXmlReaderI::findElementByTag(element, QorXmlTagDef::QorXmlNumArray));
  if (!data) return false;
  QorNumArray values = reader->string2NumArray(data);
  for (long i = 0; i < values.getSize(); ++i) out.add(values[i]);
  values.end();
  return true;
}

bool QorXmlInfo::getIntValArray(QorXmlReader reader, QorXmlElement* element, QorIntArray& out) {
  const char* data = QorXmlReaderI::readData(QorXmlReaderI::findElementByTag(element, QorXmlTagDef::QorXmlIntArray));
  if (!data) return false;
  QorIntArray values = reader->string2IntArray(data);
  for (long i = 0; i < values.getSize(); ++i) out.add(values[i]);
  values.end();
  return true;
}

long QorXmlInfo::getVarType(QorXmlReader, QorXmlElement* element) {
  const char* type = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::Type);
  if (type && std::strcmp(type, QorXmlAttributeValue::Int) == 0) return 1;
  if (type && std::strcmp(type, QorXmlAttributeValue::Boolean) == 0) return 3;
  return 2;
}

QorRtti* QorXmlInfo::readChild(QorXmlReader reader, QorXmlElement* element, const char* role, QorTypeInfo type) {
  QorXmlElement* child = role ? QorXmlReaderI::findElementByTag(element, role) : element;
  long id;
  if (!child || !getRefInChild(reader, child, id)) return nullptr;
  if (!reader->checkTypeOfObjectById(type, id)) return nullptr;
  return reader->getRttiById(id);
}

QorExtractableArray* QorXmlInfo::readArrayChild(QorXmlReader reader, QorXmlElement* element, const char* role) {
  QorXmlElement* child = role ? QorXmlReaderI::findElementByTag(element, role) : element;
  long id;
  if (!child || !getRefInChild(reader, child, id)) return nullptr;
  if (!reader.getObjectHandler().isArrayId(id)) return nullptr;
  return static_cast<QorExtractableArray*>(reader->getObjectById(id));
}

const char* QorXmlInfo::readName(QorXmlElement* element) {
  return QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::Name);
}

// ---------------------------------------------------------------------------
// Variable domains
// ---------------------------------------------------------------------------

bool SETBOUNDS(QorXmlWriter writer, QorXmlElement* element, const QorNumVarI* var) {
  const char* tag;
  switch (var->getType()) {
    case QORFLOAT: {
      QorXmlElement* domain = writer->createElement(QorXmlTagDef::XmlFloatDomain);
      writer->addAttribute(domain, QorXmlAttributeDef::LowerBound, writer->num(var->getLB()));
      writer->addAttribute(domain, QorXmlAttributeDef::UpperBound, writer->num(var->getUB()));
      writer->addSubElement(element, domain);
      return true;
    }
    case QORBOOL: tag = QorXmlTagDef::XmlBoolDomain; break;
    case QORINT: tag = QorXmlTagDef::XmlIntDomain; break;
    default: return false;
  }
  QorXmlElement* domain = writer->createElement(tag);
  writer->addAttribute(domain, QorXmlAttributeDef::LowerBound, QorXmlWriterI::integer(static_cast<long>(var->getLB())));
  writer->addAttribute(domain, QorXmlAttributeDef::UpperBound, QorXmlWriterI::integer(static_cast<long>(var->getUB())));
  writer->addSubElement(element, domain);
  return true;
}

bool SETENUMBOUNDS(QorXmlWriter writer, QorXmlElement* element, const QorNumVarI* var) {
  QorXmlElement* domain;
  char* text;
  if (var->getType() == QORINT) {
    domain = writer->createElement(QorXmlTagDef::XmlIntEnumeratedDomain);
    text = writer->IntArray2String(var->getIntValues());
  } else if (var->getType() == QORFLOAT) {
    domain = writer->createElement(QorXmlTagDef::XmlFloatEnumeratedDomain);
    text = writer->NumArray2String(var->getNumValues());
  } else {
    return false;
  }
  writer->addText(domain, text);
  writer->deleteAllocatedMemory(text);
  writer->addSubElement(element, domain);
  return true;
}

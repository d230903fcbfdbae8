#include "modelling/xml/xml_context.h"

#include <cstring>
#include <istream>
#include <memory>

#include "modelling/env/hash.h"
#include "modelling/objects/extractable.h"
#include "modelling/xml/xml_exceptions.h"
#include "modelling/xml/xml_vocabulary.h"

namespace {
char* copyText(const char* text) {
  size_t n = std::strlen(text) + 1;
  char* out = new char[n];
  std::memcpy(out, text, n);
  return out;
}

QorXmlElement* childElement(const std::unique_ptr<QorXmlNodeI>& node) {
  return node->getType() == QorXmlNodeI::ELEMENT ? static_cast<QorXmlElement*>(node.get()) : nullptr;
}
}  // namespace

QorTagHolder::QorTagHolder(const char* tag, QorEnvI* env) : _env(env) {
  size_t n = std::strlen(tag);
  if (n > static_cast<size_t>(MaxLength)) throw new QorXmlStrLen();
  std::memcpy(_tag, tag, n + 1);
}

long HashTag(QorTagHolder holder, long n) { return QorStringHashFunction(holder._tag, n); }
long CmpTag(QorTagHolder a, QorTagHolder b) { return std::strcmp(a._tag, b._tag) == 0; }

// ---------------------------------------------------------------------------
// Construction and registry
// ---------------------------------------------------------------------------

QorXmlContextI::QorXmlContextI(QorEnvI* env, const char* name)
    : QorPlugIn(env),
      _writeMode(-1),
      _writeError(nullptr),
      _writePrecision(-1),
      _tagTable(env->getGeneralAllocator(), 1, &HashTag, &CmpTag, true),
      _arrayTagTable(env->getGeneralAllocator(), 1, &HashTag, &CmpTag, true),
      _idManager(env),
      _objectHandler(env),
      _name(nullptr) {
  registerAll();
  _name = copyText(name ? name : "XMLCONTEXT");
  if (QorPlugInManager* manager = env->getPlugInManager()) manager->add(this, _name);
  env->makeSymbol(QorXmlTagDef::QorXmlIntSet);
  env->makeSymbol(QorXmlTagDef::QorXmlNumSet);
  env->makeSymbol(QorXmlTagDef::QorXmlIntRange);
  env->makeSymbol(QorXmlTagDef::QorXmlIntArray);
}

void QorXmlContextI::releaseSerializers() {
  for (TagTable* table : {&_tagTable, &_arrayTagTable}) {
    for (TagTable::Iterator it(*table); it.ok(); ++it) delete it.getValue();
    table->clear();
  }
  _rtti2Function.clear();
}

QorXmlContextI::~QorXmlContextI() {
  releaseSerializers();
  delete[] _writeError;
  QorEnvI* env = getEnv();
  if (!env->isEnding()) {
    if (QorPlugInManager* manager = env->getPlugInManager()) manager->remove(this, _name);
  }
  delete[] _name;
}

void QorXmlContextI::registerXML(long typeIndex, QorXmlInfo* serializer) {
  registerTypeIndex(typeIndex, serializer, serializer->getTag());
}

void QorXmlContextI::registerXMLArray(QorXmlInfo* serializer) {
  registerTypeIndexArray(serializer, serializer->getTag());
}

void QorXmlContextI::registerTypeIndex(long typeIndex, QorXmlInfo* serializer, const char* tag) {
  if (typeIndex >= static_cast<long>(_rtti2Function.size())) _rtti2Function.resize(typeIndex + 1, nullptr);
  _rtti2Function[typeIndex] = serializer;
  registerTag(serializer, tag);
}

void QorXmlContextI::registerTag(QorXmlInfo* serializer, const char* tag) {
  if (addTagFunction(tag, serializer)) throw QorXmlregisterTypeIndex();
}

void QorXmlContextI::registerTypeIndexArray(QorXmlInfo* serializer, const char* tag) {
  if (addTagFunctionArray(tag, serializer)) throw QorXmlregisterTypeIndexArray();
}

bool QorXmlContextI::addTagFunction(const char* tag, QorXmlInfo* serializer) {
  return _tagTable.add(QorTagHolder(tag, getEnv()), serializer) == 2;
}

bool QorXmlContextI::addTagFunctionArray(const char* tag, QorXmlInfo* serializer) {
  return _arrayTagTable.add(QorTagHolder(tag, getEnv()), serializer) == 2;
}

QorXmlInfo* QorXmlContextI::getFunctFromRttiArray(long typeIndex) const {
  if (typeIndex < 0 || typeIndex >= static_cast<long>(_rtti2Function.size())) return nullptr;
  return _rtti2Function[typeIndex];
}

QorXmlInfo* QorXmlContextI::getFunctFromHash(const QorTagHolder& holder) const {
  QorXmlInfo* serializer = nullptr;
  return _tagTable.find(holder, serializer) == 0 ? serializer : nullptr;
}

QorXmlInfo* QorXmlContextI::getFunctFromHashArray(const QorTagHolder& holder) const {
  QorXmlInfo* serializer = nullptr;
  return _arrayTagTable.find(holder, serializer) == 0 ? serializer : nullptr;
}

bool QorXmlContextI::setWriteMode(long mode) {
  if (mode != 1 && mode != -1) return false;
  _writeMode = mode;
  return true;
}

void QorXmlContextI::setWriteError(const QorRtti* object) {
  if (!_writeError) _writeError = copyText(object->getRttiTypeName());
}

void QorXmlContextI::addReadError(long id, const char* tag) {
  // The document owning the tag ends with its read; the list outlives it.
  _tagListReadError.push_back(getEnv()->intern(tag));
  _idListReadError.push_back(id);
}

// ---------------------------------------------------------------------------
// One object
// ---------------------------------------------------------------------------

QorXmlElement* QorXmlContextI::writeRttiToXml(const QorRtti* object, QorXmlWriter writer, QorXmlElement* parent) {
  QorXmlInfo* serializer = getFunctFromRttiArray(object->getTypeIndex());
  if (!serializer) {
    if (_writeMode == 1) {
      setWriteError(object);
      return nullptr;
    }
    QorXmlElement* unknown = writer->createElement(QorXmlTagDef::Unknown);
    writer->addAttribute(unknown, QorXmlAttributeDef::Name, object->getRttiTypeName());
    if (parent) writer->addSubElement(parent, unknown);
    return unknown;
  }
  long absent;
  writer.getIdManager().hasId(object, absent);
  std::unique_ptr<QorXmlElement> element(serializer->getTagElement(writer, object));
  bool ok;
  if (absent) {
    serializer->setXml(writer, element.get(), object);
    ok = serializer->write(writer, object, element.get());
  } else {
    ok = serializer->writeRef(writer, object, element.get());
  }
  if (!ok) {
    setWriteError(object);
    return nullptr;
  }
  QorXmlElement* result = element.release();
  if (parent) writer->addSubElement(parent, result);
  return result;
}

QorRtti* QorXmlContextI::getRttiFromXml(QorXmlReader reader, QorXmlElement* element) {
  long id;
  if (QorXmlReaderI::getIntAttribute(element, QorXmlAttributeDef::Id, id) &&
      !reader.getObjectHandler().isValidId(id)) {
    QorTagHolder holder(element->getTag(), getEnv());
    if (QorXmlInfo* serializer = getFunctFromHash(holder)) {
      if (QorRtti* object = serializer->readFrom(reader, element)) {
        reader->addLink2Obj(id, object);
        return object;
      }
    } else if (QorXmlInfo* arraySerializer = getFunctFromHashArray(holder)) {
      // An array registers its cell; it stands for no modelling object.
      if (QorExtractableArray* cell = arraySerializer->readArrayFromXml(reader, element)) {
        reader.getObjectHandler().addLink2Array(id, cell);
        return nullptr;
      }
    }
    addReadError(id, element->getTag());
    return nullptr;
  }
  long ref;
  if (QorXmlReaderI::getIntAttribute(element, QorXmlAttributeDef::IdRef, ref)) return reader->getRttiById(ref);
  if (QorXmlElement* first = QorXmlReaderI::getFirstSubElement(element)) return getRttiFromXml(reader, first);
  return nullptr;
}

bool QorXmlContextI::readRtti(QorXmlReader reader, QorXmlElement* element) {
  if (getRttiFromXml(reader, element)) return true;
  long id;
  if (!QorXmlReaderI::getIntAttribute(element, QorXmlAttributeDef::Id, id)) return true;
  return reader.getObjectHandler().isValidId(id);
}

// ---------------------------------------------------------------------------
// Identifiers carried from a model to its solution
// ---------------------------------------------------------------------------

long QorXmlContextI::importIdManager(QorXmlWriter writer) {
  for (QorXmlIdTable::Iterator it(writer.getIdManager().getTable()); it.ok(); ++it)
    _idManager.insert(it.getKey(), it.getValue());
  return _idManager.getMaxId();
}

long QorXmlContextI::exportIdManager(QorXmlWriter writer) {
  QorXmlIdManager& target = writer.getIdManager();
  for (QorXmlIdTable::Iterator it(_idManager.getTable()); it.ok(); ++it) target.insert(it.getKey(), it.getValue());
  return target.getMaxId();
}

void QorXmlContextI::importObjectHandler(QorXmlReader reader) { _objectHandler.addAll(reader.getObjectHandler()); }
void QorXmlContextI::exportObjectHandler(QorXmlReader reader) { reader.getObjectHandler().addAll(_objectHandler); }

// ---------------------------------------------------------------------------
// Model documents
// ---------------------------------------------------------------------------

void QorXmlContextI::setVersion(QorModel model, QorXmlWriter writer, QorXmlElement* element) {
  if (const char* name = model.getName()) writer->addAttribute(element, QorXmlAttributeDef::Name, name);
  writer->addAttribute(element, QorXmlAttributeDef::Version, QorXmlVersionDef::QorModel);
}

bool QorXmlContextI::writeModel(QorModel model, const char* fileName) {
  if (!fileName) return false;
  QorXmlWriter writer(QorEnv(model.getEnvI()), QorXmlTagDef::QorXmlRoot, fileName);
  writer->setNumPrecision(_writePrecision);
  std::unique_ptr<QorXmlElement> modeler(writer->createElement(QorXmlTagDef::QorXmlModeler));
  try {
    for (QorModel::Iterator it(model); it.ok(); ++it) {
      if (!writeRttiToXml(*it, writer, modeler.get())) {
        writer.end();
        return false;
      }
    }
  } catch (...) {
    writer.end();
    throw;
  }
  setVersion(model, writer, modeler.get());
  importIdManager(writer);
  writer->addElement(modeler.release());
  bool ok = writer->writeDocument();
  writer.end();
  return ok;
}

bool QorXmlContextI::checkXmlVersion(QorXmlReader, QorXmlElement* element) {
  const char* version = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::Version);
  if (!version) return false;
  if (std::strcmp(version, QorXmlVersionDef::QorModel) == 0) return true;
  throw QorXmlCheckVersion();
}

bool QorXmlContextI::readMetaModel(QorXmlElement* modeler, QorXmlReader reader) {
  for (const auto& node : modeler->getChildren()) {
    QorXmlElement* child = childElement(node);
    if (!child) continue;
    QorRtti* object = getRttiFromXml(reader, child);
    long id;
    bool hasId = QorXmlReaderI::getIntAttribute(child, QorXmlAttributeDef::Id, id);
    if (!object && hasId) return false;
    if (hasId) {
      _topLevelIds.push_back(id);
    } else if (QorXmlReaderI::getIntAttribute(child, QorXmlAttributeDef::IdRef, id)) {
      // A reference to nothing read is refused rather than added as null.
      if (!object) return false;
      _topLevelIds.push_back(id);
    }
  }
  return true;
}

bool QorXmlContextI::readMetaModel(QorModel model, QorXmlReader reader) {
  reader.getObjectHandler().clearLink2Obj();
  _objectHandler.clearLink2Obj();
  _topLevelIds.clear();
  QorXmlElement* root = reader.getRoot();
  if (!root) throw QorXmlContextNoRoot();
  if (std::strcmp(root->getTag(), QorXmlTagDef::QorXmlRoot) != 0) return false;
  QorXmlElement* modeler = QorXmlReaderI::findElementByTag(root, QorXmlTagDef::QorXmlModeler);
  if (!modeler) return false;
  if (!checkXmlVersion(reader, modeler)) return false;
  if (!readMetaModel(modeler, reader)) return false;
  for (long id : _topLevelIds) {
    QorRtti* object = reader->getRttiById(id);
    if (object && object->isType(QorExtractableI::GetTypeInfo()))
      model.add(QorExtractable(static_cast<QorExtractableI*>(object)));
  }
  if (const char* name = QorXmlReaderI::readAttribute(modeler, QorXmlAttributeDef::Name)) model.setName(name);
  return true;
}

namespace {
// Ends the reader however the read ends.
struct ReaderScope {
  QorXmlReader& reader;
  ~ReaderScope() { reader.end(); }
};
}  // namespace

bool QorXmlContextI::readModel(QorModel model, const char* fileName) {
  QorXmlReader reader(QorEnv(model.getEnvI()), fileName);
  ReaderScope scope{reader};
  bool opened = reader->openDocument();
  _parseError = reader->getParseError();
  if (!opened) throw QorXmlContextOpenDocument();
  bool result = readMetaModel(model, reader);
  importObjectHandler(reader);
  return result;
}

bool QorXmlContextI::readModel(QorModel model, std::istream& in) {
  QorXmlReader reader(QorEnv(model.getEnvI()), nullptr);
  ReaderScope scope{reader};
  bool opened;
  try {
    opened = reader->openStream(in);
  } catch (...) {
    _parseError = reader->getParseError();
    throw;
  }
  _parseError = reader->getParseError();
  if (!opened) throw QorXmlContextOpenStream();
  bool result = readMetaModel(model, reader);
  importObjectHandler(reader);
  return result;
}

// ---------------------------------------------------------------------------
// Solution documents
// ---------------------------------------------------------------------------

void QorXmlContextI::setVersion(QorSolution solution, QorXmlWriter writer, QorXmlElement* element) {
  const char* name = solution.getImpl()->getName();
  if (name && *name) writer->addAttribute(element, QorXmlAttributeDef::Name, name);
  writer->addAttribute(element, QorXmlAttributeDef::Version, QorXmlVersionDef::QorModel);
}

long QorXmlContextI::writeSolutionValue(QorExtractable object, QorSolution solution, QorXmlWriter writer) {
  QorExtractableI* x = object.getImpl();
  QorXmlInfo* serializer = getFunctFromRttiArray(x->getTypeIndex());
  if (serializer) {
    serializer->writeSolution(writer, solution, object);
    return writer.getIdManager().getId(static_cast<const QorRtti*>(x));
  }
  if (_writeMode == 1) throw QorXmlUnknownClass();
  QorXmlElement* unknown = writer->createElement(QorXmlTagDef::Unknown);
  writer->addAttribute(unknown, QorXmlAttributeDef::Name, x->getRttiTypeName());
  writer->addElement(unknown);
  return -1;
}

bool QorXmlContextI::writeSolution(QorSolution solution, const char* fileName) {
  if (!fileName) return false;
  QorEnv env(solution.getImpl()->getEnv());
  QorXmlWriter main(env, QorXmlTagDef::QorXmlRoot, fileName);
  main->setNumPrecision(_writePrecision);
  QorXmlWriter inner(env, QorXmlTagDef::QorXmlSolution, nullptr);
  try {
    exportIdManager(inner);
    inner->setNumPrecision(_writePrecision);
    for (QorSolutionElementListI* cell = solution.getImpl()->getFirst(); cell; cell = cell->getNext())
      writeSolutionValue(QorExtractable(cell->getElement()->getExtractable()), solution, inner);
    setVersion(solution, inner, inner.getRoot());
    importIdManager(inner);
  } catch (...) {
    inner.end();
    main.end();
    throw;
  }
  main->addElement(inner->releaseRoot());
  inner.end();
  bool ok = main->writeDocument();
  main.end();
  return ok;
}

bool QorXmlContextI::checkSolutionVersusModel(QorXmlReader reader, QorXmlElement* element) {
  for (const auto& node : element->getChildren()) {
    QorXmlElement* child = childElement(node);
    if (!child) continue;
    long id;
    if (!QorXmlReaderI::getIntAttribute(child, QorXmlAttributeDef::Id, id)) throw QorXmlReadNoRef();
    if (!reader.getObjectHandler().isValidId(id)) throw QorXmlReadRefNotInMemory();
  }
  return true;
}

bool QorXmlContextI::readSolutionValue(QorSolution solution, QorXmlElement* element, QorXmlReader reader) {
  for (const auto& node : element->getChildren()) {
    QorXmlElement* child = childElement(node);
    if (!child) continue;
    const char* type = QorXmlReaderI::readAttribute(child, QorXmlAttributeDef::ObjectType);
    if (!type) return false;
    long id;
    if (!QorXmlReaderI::getIntAttribute(child, QorXmlAttributeDef::Id, id)) throw QorXmlTagExistence();
    QorXmlInfo* serializer = getFunctFromHash(QorTagHolder(type, getEnv()));
    if (!serializer) return false;
    if (!serializer->readSolution(reader, solution, child)) return false;
  }
  return true;
}

bool QorXmlContextI::readMetaSolution(QorSolution solution, QorXmlReader reader) {
  QorXmlElement* root = reader.getRoot();
  if (!root) throw QorXmlContextNoRoot();
  if (std::strcmp(root->getTag(), QorXmlTagDef::QorXmlRoot) != 0) return false;
  QorXmlElement* element = QorXmlReaderI::findElementByTag(root, QorXmlTagDef::QorXmlSolution);
  if (!element) throw QorXmlContextNoRoot();
  if (!checkXmlVersion(reader, element)) return false;
  checkSolutionVersusModel(reader, element);
  return readSolutionValue(solution, element, reader);
}

bool QorXmlContextI::readSolution(QorSolution solution, const char* fileName) {
  QorXmlReader reader(QorEnv(solution.getImpl()->getEnv()), fileName);
  ReaderScope scope{reader};
  bool opened = reader->openDocument();
  _parseError = reader->getParseError();
  if (!opened) throw QorXmlContextOpenDocument();
  exportObjectHandler(reader);
  return readMetaSolution(solution, reader);
}

bool QorXmlContextI::readSolution(QorSolution solution, std::istream& in) {
  QorXmlReader reader(QorEnv(solution.getImpl()->getEnv()), nullptr);
  ReaderScope scope{reader};
  bool opened = reader->openStream(in);
  _parseError = reader->getParseError();
  if (!opened) throw QorXmlContextOpenStream();
  exportObjectHandler(reader);
  return readMetaSolution(solution, reader);
}

bool QorXmlContextI::writeModelAndSolution(QorModel model, const char* modelFile, QorSolution solution,
                                           const char* solutionFile) {
  if (!writeModel(model, modelFile)) return false;
  return writeSolution(solution, solutionFile);
}

bool QorXmlContextI::readModelAndSolution(QorModel model, const char* modelFile, QorSolution solution,
                                          const char* solutionFile) {
  if (!readModel(model, modelFile)) return false;
  return readSolution(solution, solutionFile);
}

// ---------------------------------------------------------------------------
// Handle
// ---------------------------------------------------------------------------

QorXmlContext::QorXmlContext(QorEnv env, const char* name)
    : _impl(new (env.getImpl()) QorXmlContextI(env.getImpl(), name)) {}

void QorXmlContext::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

QorXmlContextI* QorXmlContext::check() const {
  if (!_impl) throw QorWrongUsage("QorXmlContext: using empty handle");
  return _impl;
}

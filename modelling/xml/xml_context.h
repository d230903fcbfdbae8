// The serialization context: the class registry (serializers by type index
// and by tag), write settings and errors, and the model and solution
// documents written and read through it.
#pragma once

#include <iosfwd>
#include <vector>

#include "modelling/env/plugin.h"
#include "modelling/objects/model.h"
#include "modelling/xml/xml_info.h"

class QorXmlInfo;

// Key of the tag tables: a tag of at most 256 characters.
struct QorTagHolder {
  static constexpr long MaxLength = 256;
  QorTagHolder() { _tag[0] = 0; }
  // Raises a new QorXmlStrLen (by pointer) for a longer tag.
  QorTagHolder(const char* tag, QorEnvI* env);
  const char* getTag() const { return _tag; }
  char _tag[MaxLength + 1];
  QorEnvI* _env = nullptr;
};
long HashTag(QorTagHolder holder, long n);
long CmpTag(QorTagHolder a, QorTagHolder b);

class QorXmlContextI : public QorPlugIn {
 public:
  QorXmlContextI(QorEnvI* env, const char* name);
  ~QorXmlContextI() override;

  void registerAll();
  void registerXML(long typeIndex, QorXmlInfo* serializer);
  void registerXMLArray(QorXmlInfo* serializer);
  void registerTypeIndex(long typeIndex, QorXmlInfo* serializer, const char* tag);
  void registerTag(QorXmlInfo* serializer, const char* tag);
  void registerTypeIndexArray(QorXmlInfo* serializer, const char* tag);
  // True when the tag was already present (nothing changed).
  bool addTagFunction(const char* tag, QorXmlInfo* serializer);
  bool addTagFunctionArray(const char* tag, QorXmlInfo* serializer);
  QorXmlInfo* getFunctFromRttiArray(long typeIndex) const;
  QorXmlInfo* getFunctFromHash(const QorTagHolder& holder) const;
  QorXmlInfo* getFunctFromHashArray(const QorTagHolder& holder) const;
  long getTagTableBucketCount() const { return _tagTable.getBucketCount(); }
  long getArrayTagTableBucketCount() const { return _arrayTagTable.getBucketCount(); }
  long getTagTableCount() const { return _tagTable.getCount(); }
  long getArrayTagTableCount() const { return _arrayTagTable.getCount(); }

  QorXmlElement* writeRttiToXml(const QorRtti* object, QorXmlWriter writer, QorXmlElement* parent);
  QorRtti* getRttiFromXml(QorXmlReader reader, QorXmlElement* element);
  bool writeRtti(const QorRtti* object, QorXmlWriter writer, QorXmlElement* parent) {
    return writeRttiToXml(object, writer, parent) != nullptr;
  }
  bool readRtti(QorXmlReader reader, QorXmlElement* element);

  // Model documents.
  bool writeModel(QorModel model, const char* fileName);
  bool readModel(QorModel model, const char* fileName);
  bool readModel(QorModel model, std::istream& in);
  bool readMetaModel(QorModel model, QorXmlReader reader);
  bool readMetaModel(QorXmlElement* modeler, QorXmlReader reader);
  bool checkXmlVersion(QorXmlReader reader, QorXmlElement* element);
  void setVersion(QorModel model, QorXmlWriter writer, QorXmlElement* element);

  // Solution documents.
  bool writeSolution(QorSolution solution, const char* fileName);
  bool readSolution(QorSolution solution, const char* fileName);
  bool readSolution(QorSolution solution, std::istream& in);
  bool writeModelAndSolution(QorModel model, const char* modelFile, QorSolution solution, const char* solutionFile);
  bool readModelAndSolution(QorModel model, const char* modelFile, QorSolution solution, const char* solutionFile);
  long writeSolutionValue(QorExtractable object, QorSolution solution, QorXmlWriter writer);
  bool readSolutionValue(QorSolution solution, QorXmlElement* element, QorXmlReader reader);
  bool readMetaSolution(QorSolution solution, QorXmlReader reader);
  bool checkSolutionVersusModel(QorXmlReader reader, QorXmlElement* element);
  void setVersion(QorSolution solution, QorXmlWriter writer, QorXmlElement* element);

  long importIdManager(QorXmlWriter writer);
  long exportIdManager(QorXmlWriter writer);
  void importObjectHandler(QorXmlReader reader);
  void exportObjectHandler(QorXmlReader reader);
  QorXmlIdManager& getIdManager() { return _idManager; }
  QorXmlObjectHandler& getObjectHandler() { return _objectHandler; }

  void setWritePrecision(int p) { _writePrecision = p; }
  int getWritePrecision() const { return _writePrecision; }
  bool setWriteMode(long mode);
  long getWriteMode() const { return _writeMode; }
  void setWriteError(const QorRtti* object);
  const char* getWriteError() const { return _writeError; }
  void addReadError(long id, const char* tag);
  const std::vector<const char*>& getTagListReadError() const { return _tagListReadError; }
  const std::vector<long>& getIdListReadError() const { return _idListReadError; }
  long getChildIdReadError() const { return _idListReadError.empty() ? -1 : _idListReadError.front(); }
  long getParentIdReadError() const { return _idListReadError.empty() ? -1 : _idListReadError.back(); }
  const char* getChildTagReadError() const { return _tagListReadError.empty() ? nullptr : _tagListReadError.front(); }
  const char* getParentTagReadError() const { return _tagListReadError.empty() ? nullptr : _tagListReadError.back(); }
  // Syntax error of the last document read (unset when it was well formed).
  const QorXmlError& getParseError() const { return _parseError; }
  const char* getName() const { return _name; }
  const std::vector<long>& getTopLevelIds() const { return _topLevelIds; }

 private:
  typedef QorEnvHashTable<QorTagHolder, QorXmlInfo*> TagTable;
  void releaseSerializers();
  template <class Info>
  void single(long typeIndex);
  template <class Info>
  void variant(const char* tag);
  template <class Info>
  void array();

  std::vector<long> _topLevelIds;
  long _writeMode;
  std::vector<QorXmlInfo*> _rtti2Function;
  std::vector<const char*> _tagListReadError;
  std::vector<long> _idListReadError;
  char* _writeError;
  int _writePrecision;
  TagTable _tagTable;
  TagTable _arrayTagTable;
  QorXmlIdManager _idManager;
  QorXmlObjectHandler _objectHandler;
  char* _name;
  QorXmlError _parseError;
};

class QorXmlContext {
 public:
  QorXmlContext(QorXmlContextI* impl = nullptr) : _impl(impl) {}
  QorXmlContext(QorEnv env, const char* name = nullptr);
  void end();
  QorXmlContextI* getImpl() const { return _impl; }

  void setWritePrecision(int p) const { check()->setWritePrecision(p); }
  int getWritePrecision() const { return check()->getWritePrecision(); }
  bool setWriteMode(long mode) const { return check()->setWriteMode(mode); }
  long getWriteMode() const { return check()->getWriteMode(); }
  const char* getWriteError() const { return check()->getWriteError(); }
  long getChildIdReadError() const { return check()->getChildIdReadError(); }
  long getParentIdReadError() const { return check()->getParentIdReadError(); }
  const char* getChildTagReadError() const { return check()->getChildTagReadError(); }
  const char* getParentTagReadError() const { return check()->getParentTagReadError(); }
  void registerXML(long typeIndex, QorXmlInfo* serializer) const { check()->registerXML(typeIndex, serializer); }
  void registerXMLArray(QorXmlInfo* serializer) const { check()->registerXMLArray(serializer); }
  bool writeRtti(const QorRtti* object, QorXmlWriter writer, QorXmlElement* parent) const {
    return check()->writeRtti(object, writer, parent);
  }
  bool readRtti(QorXmlReader reader, QorXmlElement* element) const { return check()->readRtti(reader, element); }
  bool writeModel(QorModel model, const char* fileName) const { return check()->writeModel(model, fileName); }
  bool readModel(QorModel model, const char* fileName) const { return check()->readModel(model, fileName); }
  bool readModel(QorModel model, std::istream& in) const { return check()->readModel(model, in); }
  bool writeSolution(QorSolution solution, const char* fileName) const {
    return check()->writeSolution(solution, fileName);
  }
  bool readSolution(QorSolution solution, const char* fileName) const {
    return check()->readSolution(solution, fileName);
  }
  bool readSolution(QorSolution solution, std::istream& in) const { return check()->readSolution(solution, in); }
  bool writeModelAndSolution(QorModel model, const char* modelFile, QorSolution solution,
                             const char* solutionFile) const {
    return check()->writeModelAndSolution(model, modelFile, solution, solutionFile);
  }
  bool readModelAndSolution(QorModel model, const char* modelFile, QorSolution solution,
                            const char* solutionFile) const {
    return check()->readModelAndSolution(model, modelFile, solution, solutionFile);
  }
  long writeSolutionValue(QorExtractable object, QorSolution solution, QorXmlWriter writer) const {
    return check()->writeSolutionValue(object, solution, writer);
  }
  bool readSolutionValue(QorSolution solution, QorXmlElement* element, QorXmlReader reader) const {
    return check()->readSolutionValue(solution, element, reader);
  }

 private:
  QorXmlContextI* check() const;
  QorXmlContextI* _impl;
};

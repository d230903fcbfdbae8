// Global integer constraints: all-different, minimum distance, distribute,
// sequence, inverse, pack, lexicographic order and the abstractions.
#include <memory>

#include "modelling/constraints/alldiff.h"
#include "modelling/constraints/global_constraints.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/xml/serial/serial_common.h"

namespace {

// Writes the array into a wrapper named role; nothing for an absent array.
bool writeArrayChild(QorXmlInfo* info, QorXmlWriter writer, QorXmlElement* element, const char* role,
                     const QorExtractableArray& array, const char* arrayTag) {
  if (!array.getImpl()) return true;
  std::unique_ptr<QorXmlElement> wrapper(writer->createElement(role));
  if (!info->writeVarArray(writer, wrapper.get(), array, arrayTag)) return false;
  writer->addSubElement(element, wrapper.release());
  return true;
}

// The "intArray" of the values, in a wrapper named role (or in element itself).
void writeValues(QorXmlInfo* info, QorXmlWriter writer, QorXmlElement* element, const char* role, QorIntArray values) {
  if (!values.getImpl()) return;
  if (!role) {
    writer->addSubElement(element, info->setIntArray(writer, values));
    return;
  }
  QorXmlElement* wrapper = writer->createElement(role);
  writer->addSubElement(wrapper, info->setIntArray(writer, values));
  writer->addSubElement(element, wrapper);
}

// The values of an "intArray" below the wrapper named role (element itself
// when role is null); an empty handle when missing or without text.
QorIntArray readValues(QorXmlReader reader, QorXmlElement* element, const char* role) {
  QorXmlElement* holder = role ? QorXmlReaderI::findElementByTag(element, role) : element;
  if (!holder) return QorIntArray();
  QorIntArray out(QorEnv(reader.getEnvImpl()), 0);
  if (!QorXmlInfo::getIntValArray(reader, holder, out)) {
    out.end();
    return QorIntArray();
  }
  return out;
}

bool readIntAttribute(QorXmlElement* element, const char* name, long& out) {
  return QorXmlReaderI::getIntAttribute(element, name, out);
}

const char* IntExprArrayTag = QorXmlTagDef::QorXmlIntExprArray;
const char* IntVarArrayTag = QorXmlTagDef::QorXmlIntVarArray;

}  // namespace

#define QOR_XML_TYPED_WRITE(Class)                                                        \
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override { \
    return write(writer, static_cast<const Class*>(object), element);                      \
  }

class QorXmlInfo_AllDiff : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlAllDiff)
 public:
  explicit QorXmlInfo_AllDiff(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QOR_XML_TYPED_WRITE(QorAllDiffI)
  virtual bool write(QorXmlWriter writer, const QorAllDiffI* c, QorXmlElement* element) {
    return writeArrayChild(this, writer, element, QorXmlTagDef::ExprArray, c->getExprArray(), IntExprArrayTag);
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* exprs = readArrayChild(reader, element, QorXmlTagDef::ExprArray);
    if (!exprs) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorAllDiffI(env, QorIntExprArray(exprs->getImpl()), readName(element));
  }
};

class QorXmlInfo_AllMinDistance : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlAllMinDistance)
 public:
  explicit QorXmlInfo_AllMinDistance(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QOR_XML_TYPED_WRITE(QorAllMinDistanceI)
  virtual bool write(QorXmlWriter writer, const QorAllMinDistanceI* c, QorXmlElement* element) {
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::ExprArray, c->getExprArray(), IntExprArrayTag))
      return false;
    writer->addAttribute(element, QorXmlAttributeDef::K, QorXmlWriterI::integer(static_cast<long>(c->getK())));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* exprs = readArrayChild(reader, element, QorXmlTagDef::ExprArray);
    long k;
    if (!exprs || !readIntAttribute(element, QorXmlAttributeDef::K, k)) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorAllMinDistanceI(env, QorIntExprArray(exprs->getImpl()), k, readName(element));
  }
};

class QorXmlInfo_Distribute : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlDistribute)
 public:
  explicit QorXmlInfo_Distribute(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorXmlElement* getTagElement(QorXmlWriter writer, const QorRtti* object) override {
    const QorDistributeI* c = static_cast<const QorDistributeI*>(object);
    return writer->createElement(c->getValueArray().getImpl() ? QorXmlTagDef::QorXmlDistribute
                                                              : QorXmlTagDef::QorXmlDistributeV);
  }
  QOR_XML_TYPED_WRITE(QorDistributeI)
  virtual bool write(QorXmlWriter writer, const QorDistributeI* c, QorXmlElement* element) {
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::Cards, c->getCardVarArray(), IntExprArrayTag))
      return false;
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::Vars, c->getVarArray(), IntExprArrayTag)) return false;
    writeValues(this, writer, element, QorXmlTagDef::Array, c->getValueArray());
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cards = readArrayChild(reader, element, QorXmlTagDef::Cards);
    if (!cards) return nullptr;
    QorExtractableArray* vars = readArrayChild(reader, element, QorXmlTagDef::Vars);
    QorIntArray values = readValues(reader, element, QorXmlTagDef::Array);
    if (!values.getImpl()) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorDistributeI(env, QorIntExprArray(cards->getImpl()),
                                    vars ? QorIntExprArray(vars->getImpl()) : QorIntExprArray(), values,
                                    readName(element));
  }
};

class QorXmlInfo_DistributeV : public QorXmlInfo_Distribute {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlDistributeV)
 public:
  explicit QorXmlInfo_DistributeV(QorXmlContextI* context) : QorXmlInfo_Distribute(context) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cards = readArrayChild(reader, element, QorXmlTagDef::Cards);
    QorExtractableArray* vars = cards ? readArrayChild(reader, element, QorXmlTagDef::Vars) : nullptr;
    if (!vars) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorDistributeI(env, QorIntExprArray(cards->getImpl()), QorIntExprArray(vars->getImpl()),
                                    readName(element));
  }
};

class QorXmlInfo_Sequence : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlSequence)
 public:
  explicit QorXmlInfo_Sequence(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QOR_XML_TYPED_WRITE(QorSequenceI)
  virtual bool write(QorXmlWriter writer, const QorSequenceI* c, QorXmlElement* element) {
    writer->addAttribute(element, QorXmlAttributeDef::NbMin, QorXmlWriterI::integer(c->getNbMin()));
    writer->addAttribute(element, QorXmlAttributeDef::NbMax, QorXmlWriterI::integer(c->getNbMax()));
    writer->addAttribute(element, QorXmlAttributeDef::SeqWidth, QorXmlWriterI::integer(c->getSeqWidth()));
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::Vars, c->getVarArray(), IntVarArrayTag)) return false;
    writeValues(this, writer, element, QorXmlTagDef::ValueArray, c->getValueArray());
    return writeArrayChild(this, writer, element, QorXmlTagDef::Cards, c->getCardVarArray(), IntVarArrayTag);
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    long nbMin, nbMax, width;
    if (!readIntAttribute(element, QorXmlAttributeDef::NbMin, nbMin) ||
        !readIntAttribute(element, QorXmlAttributeDef::NbMax, nbMax) ||
        !readIntAttribute(element, QorXmlAttributeDef::SeqWidth, width))
      return nullptr;
    QorExtractableArray* vars = readArrayChild(reader, element, QorXmlTagDef::Vars);
    if (!vars) return nullptr;
    QorIntArray values = readValues(reader, element, QorXmlTagDef::ValueArray);
    if (!values.getImpl()) return nullptr;
    QorExtractableArray* cards = readArrayChild(reader, element, QorXmlTagDef::Cards);
    if (!cards) {
      values.end();
      return nullptr;
    }
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorSequenceI(env, nbMin, nbMax, width, QorIntVarArray(vars->getImpl()), values,
                                  QorIntVarArray(cards->getImpl()), readName(element));
  }
};

// Two expression arrays in "array1" and "array2".
template <class Node, const char* const* Tag>
class QorXmlTwoArraysInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlTwoArraysInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool writeTwo(QorXmlWriter writer, QorXmlElement* element, const QorIntExprArray& a, const QorIntExprArray& b) {
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::Array1, a, IntExprArrayTag)) return false;
    return writeArrayChild(this, writer, element, QorXmlTagDef::Array2, b, IntExprArrayTag);
  }
  bool readTwo(QorXmlReader reader, QorXmlElement* element, QorIntExprArray& a, QorIntExprArray& b) {
    QorExtractableArray* first = readArrayChild(reader, element, QorXmlTagDef::Array1);
    QorExtractableArray* second = first ? readArrayChild(reader, element, QorXmlTagDef::Array2) : nullptr;
    if (!second) return false;
    a = QorIntExprArray(first->getImpl());
    b = QorIntExprArray(second->getImpl());
    return true;
  }
};

namespace {
constexpr const char* InverseTag = QorXmlTagDef::QorXmlInverse;
constexpr const char* LexicographicTag = "Lexicographic";
}  // namespace

class QorXmlInfo_Inverse : public QorXmlTwoArraysInfo<QorInverseI, &InverseTag> {
 public:
  explicit QorXmlInfo_Inverse(QorXmlContextI* context) : QorXmlTwoArraysInfo(context) {}
  QOR_XML_TYPED_WRITE(QorInverseI)
  virtual bool write(QorXmlWriter writer, const QorInverseI* c, QorXmlElement* element) {
    return writeTwo(writer, element, c->getF(), c->getInvF());
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorIntExprArray f, inv;
    if (!readTwo(reader, element, f, inv)) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorInverseI(env, f, inv, readName(element));
  }
};

// Writes and reads through writeXml and readXml, with its tag as a plain string.
class QorXmlInfo_Lexicographic : public QorXmlTwoArraysInfo<QorLexicographicI, &LexicographicTag> {
 public:
  explicit QorXmlInfo_Lexicographic(QorXmlContextI* context) : QorXmlTwoArraysInfo(context) {}
  bool writeXml(QorXmlWriter writer, const QorExtractableI* x, QorXmlElement* element) override {
    const QorLexicographicI* c = static_cast<const QorLexicographicI*>(x);
    if (!c->getFirst().getImpl()) return true;
    return writeTwo(writer, element, c->getFirst(), c->getSecond());
  }
  QorRtti* readXml(QorXmlReader reader, QorXmlElement* element) override {
    QorIntExprArray first, second;
    if (!readTwo(reader, element, first, second)) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorLexicographicI(env, first, second, 0, readName(element));
  }
};

class QorXmlInfo_Pack : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlPack)
 public:
  explicit QorXmlInfo_Pack(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QOR_XML_TYPED_WRITE(QorPackI)
  virtual bool write(QorXmlWriter writer, const QorPackI* c, QorXmlElement* element) {
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::Load, c->getLoad(), IntExprArrayTag)) return false;
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::Where, c->getWhere(), IntExprArrayTag)) return false;
    writeValues(this, writer, element, nullptr, c->getWeight());
    return !c->getUsed() || writeChild(writer, element, QorXmlTagDef::Used, c->getUsed());
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* load = readArrayChild(reader, element, QorXmlTagDef::Load);
    QorExtractableArray* where = load ? readArrayChild(reader, element, QorXmlTagDef::Where) : nullptr;
    if (!where) return nullptr;
    QorIntArray weights = readValues(reader, element, nullptr);
    if (!weights.getImpl()) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    QorIntExprArray loads(load->getImpl()), bins(where->getImpl());
    if (QorRtti* used = readChild(reader, element, QorXmlTagDef::Used, QorIntExprI::GetTypeInfo()))
      return new (env) QorPackI(env, loads, bins, weights, static_cast<QorIntExprI*>(used), readName(element));
    return new (env) QorPackI(env, loads, bins, weights, readName(element));
  }
};

class QorXmlInfo_IntAbstraction : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlIntAbstraction)
 public:
  explicit QorXmlInfo_IntAbstraction(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QOR_XML_TYPED_WRITE(QorIntAbstractionI)
  virtual bool write(QorXmlWriter writer, const QorIntAbstractionI* c, QorXmlElement* element) {
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::AVars, c->getAvarArray(), IntVarArrayTag)) return false;
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::Vars, c->getVarArray(), IntVarArrayTag)) return false;
    writeValues(this, writer, element, QorXmlTagDef::Values, c->getValueArray());
    writer->addAttribute(element, QorXmlAttributeDef::AbstractValue, QorXmlWriterI::integer(c->getAbstractValue()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* avars = readArrayChild(reader, element, QorXmlTagDef::AVars);
    QorExtractableArray* vars = avars ? readArrayChild(reader, element, QorXmlTagDef::Vars) : nullptr;
    long abstractValue;
    if (!vars || !readIntAttribute(element, QorXmlAttributeDef::AbstractValue, abstractValue)) return nullptr;
    QorIntArray values = readValues(reader, element, QorXmlTagDef::Values);
    if (!values.getImpl()) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorIntAbstractionI(env, QorIntVarArray(avars->getImpl()), QorIntVarArray(vars->getImpl()), values,
                                        abstractValue, readName(element));
  }
};

class QorXmlInfo_BoolIntAbstraction : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlBoolIntAbstraction)
 public:
  explicit QorXmlInfo_BoolIntAbstraction(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QOR_XML_TYPED_WRITE(QorBoolIntAbstractionI)
  virtual bool write(QorXmlWriter writer, const QorBoolIntAbstractionI* c, QorXmlElement* element) {
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::AVars, c->getAvarArray(),
                         QorXmlTagDef::QorXmlBoolVarArray))
      return false;
    if (!writeArrayChild(this, writer, element, QorXmlTagDef::Vars, c->getVarArray(), IntVarArrayTag)) return false;
    writeValues(this, writer, element, QorXmlTagDef::Values, c->getValueArray());
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* avars = readArrayChild(reader, element, QorXmlTagDef::AVars);
    QorExtractableArray* vars = avars ? readArrayChild(reader, element, QorXmlTagDef::Vars) : nullptr;
    if (!vars) return nullptr;
    QorIntArray values = readValues(reader, element, QorXmlTagDef::Values);
    if (!values.getImpl()) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorBoolIntAbstractionI(env, QorBoolVarArray(avars->getImpl()), QorIntVarArray(vars->getImpl()),
                                            values, readName(element));
  }
};

#undef QOR_XML_TYPED_WRITE

void QorXmlRegisterGlobals(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_AllDiff, QorAllDiffI>(context);
  QorXmlRegisterSingle<QorXmlInfo_AllMinDistance, QorAllMinDistanceI>(context);
  QorXmlRegisterSingle<QorXmlInfo_BoolIntAbstraction, QorBoolIntAbstractionI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Distribute, QorDistributeI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntAbstraction, QorIntAbstractionI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Inverse, QorInverseI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Sequence, QorSequenceI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Pack, QorPackI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Lexicographic, QorLexicographicI>(context);
  QorXmlRegisterVariant<QorXmlInfo_DistributeV>(context, QorXmlTagDef::QorXmlDistributeV);
}

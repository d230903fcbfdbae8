// Boxes and the placement constraints between them; integer tuple sets and
// the table constraints over them.
#include <memory>

#include "modelling/constraints/box.h"
#include "modelling/constraints/table_constraints.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/xml/serial/serial_common.h"

class QorXmlInfo_Box : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlBox)
 public:
  explicit QorXmlInfo_Box(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const QorBoxI* box = static_cast<const QorBoxI*>(object);
    writer->addAttribute(element, QorXmlAttributeDef::Dimension, QorXmlWriterI::integer(box->getDimensions()));
    if (box->getOrigin().getImpl()) {
      std::unique_ptr<QorXmlElement> origin(writer->createElement(QorXmlTagDef::Origin));
      if (!writeVarArray(writer, origin.get(), box->getOrigin(), QorXmlTagDef::QorXmlIntVarArray)) return false;
      writer->addSubElement(element, origin.release());
    }
    if (box->getSize().getImpl()) writer->addSubElement(element, setIntArray(writer, box->getSize()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    long dimension;
    if (!QorXmlReaderI::getIntAttribute(element, QorXmlAttributeDef::Dimension, dimension)) return nullptr;
    QorExtractableArray* origin = readArrayChild(reader, element, QorXmlTagDef::Origin);
    if (!origin) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    QorIntArray sizes(QorEnv(env), 0);
    if (!getIntValArray(reader, element, sizes)) {
      sizes.end();
      return nullptr;
    }
    return new (env) QorBoxI(env, dimension, QorIntVarArray(origin->getImpl()), sizes, readName(element));
  }
};

namespace {
QorBoxI* readBox(QorXmlReader reader, QorXmlElement* element, const char* role) {
  return static_cast<QorBoxI*>(QorXmlInfo::readChild(reader, element, role, QorBoxI::GetTypeInfo()));
}
}  // namespace

class QorXmlInfo_ContainmentConstraint : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlContainmentConstraint)
 public:
  explicit QorXmlInfo_ContainmentConstraint(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const QorContainmentConstraintI* c = static_cast<const QorContainmentConstraintI*>(object);
    if (c->getBox(0) && !writeChild(writer, element, QorXmlTagDef::ContainingBox, c->getBox(0))) return false;
    return !c->getBox(1) || writeChild(writer, element, QorXmlTagDef::ContainedBox, c->getBox(1));
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorBoxI* containing = readBox(reader, element, QorXmlTagDef::ContainingBox);
    QorBoxI* contained = containing ? readBox(reader, element, QorXmlTagDef::ContainedBox) : nullptr;
    if (!contained) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorContainmentConstraintI(env, containing, contained, readName(element));
  }
};

class QorXmlInfo_NotOverlapConstraint : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlNotOverlapConstraint)
 public:
  explicit QorXmlInfo_NotOverlapConstraint(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const QorNotOverlapConstraintI* c = static_cast<const QorNotOverlapConstraintI*>(object);
    return !c->getBox(0) || writeChild(writer, element, QorXmlTagDef::Box1, c->getBox(0));
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorBoxI* box = readBox(reader, element, QorXmlTagDef::Box1);
    if (!box) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorNotOverlapConstraintI(env, box, readName(element));
  }
};

// Relations of two boxes in one dimension inside an owning box.
template <class Node, const char* const* Tag>
class QorXmlInDimensionInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlInDimensionInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const Node* c = static_cast<const Node*>(object);
    const char* roles[] = {QorXmlTagDef::ContainingBox, QorXmlTagDef::Box1, QorXmlTagDef::Box2};
    for (long k = 0; k < 3; ++k)
      if (c->getBox(k) && !writeChild(writer, element, roles[k], c->getBox(k))) return false;
    writer->addAttribute(element, QorXmlAttributeDef::Dimension, QorXmlWriterI::integer(c->getDimension()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorBoxI* owning = readBox(reader, element, QorXmlTagDef::ContainingBox);
    QorBoxI* first = owning ? readBox(reader, element, QorXmlTagDef::Box1) : nullptr;
    QorBoxI* second = first ? readBox(reader, element, QorXmlTagDef::Box2) : nullptr;
    long dimension;
    if (!second || !QorXmlReaderI::getIntAttribute(element, QorXmlAttributeDef::Dimension, dimension)) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) Node(env, owning, first, second, dimension, readName(element));
  }
};

namespace {
constexpr const char* OverlapTag = QorXmlTagDef::QorXmlOverlapInDimensionConstraint;
constexpr const char* NotOverlapTag = QorXmlTagDef::QorXmlNotOverlapInDimensionConstraint;
constexpr const char* PrecedenceTag = QorXmlTagDef::QorXmlPrecedenceInDimensionConstraint;
}  // namespace
typedef QorXmlInDimensionInfo<QorOverlapInDimensionConstraintI, &OverlapTag> QorXmlInfo_OverlapInDimensionConstraint;
typedef QorXmlInDimensionInfo<QorNotOverlapInDimensionConstraintI, &NotOverlapTag>
    QorXmlInfo_NotOverlapInDimensionConstraint;
typedef QorXmlInDimensionInfo<QorPrecedenceInDimensionConstraintI, &PrecedenceTag>
    QorXmlInfo_PrecedenceInDimensionConstraint;

class QorXmlInfo_IntTupleSet : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlIntTupleSet)
 public:
  explicit QorXmlInfo_IntTupleSet(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const QorIntTupleSetI* set = static_cast<const QorIntTupleSetI*>(object);
    writer->addAttribute(element, QorXmlAttributeDef::Arity, QorXmlWriterI::integer(set->getArity()));
    set->forEachTuple([&](QorArrayI* tuple) { writer->addSubElement(element, setIntArray(writer, QorIntArray(tuple))); });
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    long arity;
    if (!QorXmlReaderI::getIntAttribute(element, QorXmlAttributeDef::Arity, arity)) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    QorIntTupleSetI* set = new (env) QorIntTupleSetI(env, arity);
    for (QorXmlElement* c = element->getElement(QorXmlTagDef::QorXmlIntArray); c;
         c = element->getElement(QorXmlTagDef::QorXmlIntArray, c)) {
      QorIntArray tuple = reader->string2IntArray(QorXmlReaderI::readData(c));
      set->add(tuple.getImpl());  // the set keeps a copy
      tuple.end();
    }
    return set;
  }
};

class QorXmlInfo_IntTableSetConstraint : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlIntTableSetConstraint)
 public:
  explicit QorXmlInfo_IntTableSetConstraint(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const QorIntTableSetConstraintI* c = static_cast<const QorIntTableSetConstraintI*>(object);
    if (!writeChild(writer, element, QorXmlTagDef::SetVar, c->getSet())) return false;
    if (c->getVars().getSize() > 0) {
      std::unique_ptr<QorXmlElement> vars(writer->createElement(QorXmlTagDef::VarArray));
      if (!writeVarArray(writer, vars.get(), c->getVars(), QorXmlTagDef::QorXmlIntVarArray)) return false;
      writer->addSubElement(element, vars.release());
    }
    writer->addAttribute(element, QorXmlAttributeDef::Compatible,
                         c->getCompatible() ? QorXmlAttributeValue::Yes : QorXmlAttributeValue::No);
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    const char* compatible = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::Compatible);
    QorExtractableArray* vars = compatible ? readArrayChild(reader, element, QorXmlTagDef::VarArray) : nullptr;
    QorRtti* set = vars ? readChild(reader, element, QorXmlTagDef::SetVar, QorIntTupleSetI::GetTypeInfo()) : nullptr;
    if (!set) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorIntTableSetConstraintI(env, QorIntVarArray(vars->getImpl()), static_cast<QorIntTupleSetI*>(set),
                                               std::strcmp(compatible, QorXmlAttributeValue::Yes) == 0 ? 1 : 0,
                                               readName(element));
  }
};

class QorXmlInfo_IntTableElementConstraint2 : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlIntTableElementConstraint2)
 public:
  explicit QorXmlInfo_IntTableElementConstraint2(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const QorIntTableElementConstraint2I* c = static_cast<const QorIntTableElementConstraint2I*>(object);
    if (c->getY() && !writeChild(writer, element, QorXmlTagDef::YVar, c->getY())) return false;
    if (c->getA().getImpl()) {
      QorXmlElement* array = writer->createElement(QorXmlTagDef::Array);
      writer->addSubElement(array, setIntArray(writer, c->getA()));
      writer->addSubElement(element, array);
    }
    return !c->getX() || writeChild(writer, element, QorXmlTagDef::XVar, c->getX());
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* y = readChild(reader, element, QorXmlTagDef::YVar, QorNumVarI::GetTypeInfo());
    if (!y) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    QorIntArray a(QorEnv(env), 0);
    QorRtti* x = nullptr;
    if (getIntValArray(reader, QorXmlReaderI::findElementByTag(element, QorXmlTagDef::Array), a))
      x = readChild(reader, element, QorXmlTagDef::XVar, QorNumVarI::GetTypeInfo());
    if (!x) {
      a.end();
      return nullptr;
    }
    return new (env) QorIntTableElementConstraint2I(env, static_cast<QorNumVarI*>(y), a, static_cast<QorNumVarI*>(x),
                                                    readName(element));
  }
};

void QorXmlRegisterBoxesAndTables(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_IntTableElementConstraint2, QorIntTableElementConstraint2I>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntTableSetConstraint, QorIntTableSetConstraintI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntTupleSet, QorIntTupleSetI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Box, QorBoxI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NotOverlapConstraint, QorNotOverlapConstraintI>(context);
  QorXmlRegisterSingle<QorXmlInfo_ContainmentConstraint, QorContainmentConstraintI>(context);
  QorXmlRegisterSingle<QorXmlInfo_OverlapInDimensionConstraint, QorOverlapInDimensionConstraintI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NotOverlapInDimensionConstraint, QorNotOverlapInDimensionConstraintI>(context);
  QorXmlRegisterSingle<QorXmlInfo_PrecedenceInDimensionConstraint, QorPrecedenceInDimensionConstraintI>(context);
}

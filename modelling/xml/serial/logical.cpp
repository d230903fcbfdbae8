// Logical constraints: conjunctions, disjunctions, negations, if-then, the
// read-only implication over a list, constant constraints, indicator
// variables of constraints, strong-propagation hints and special ordered sets.
#include <memory>

#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/global_constraints.h"
#include "modelling/constraints/logical.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/sos.h"
#include "modelling/xml/serial/serial_common.h"

// Conjunction and disjunction: the members as a constraint array in "array".
template <class List, const char* const* Tag>
class QorXmlLogicalListInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlLogicalListInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const List*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const List* list, QorXmlElement* element) {
    std::unique_ptr<QorXmlElement> wrapper(writer->createElement(QorXmlTagDef::Array));
    if (!setConstraintList(writer, wrapper.get(), list)) return false;
    writer->addSubElement(element, wrapper.release());
    return true;
  }
  bool setConstraintList(QorXmlWriter writer, QorXmlElement* wrapper, const List* list) {
    QorExtractableArray members(QorEnv(writer.getEnvImpl()), 0);
    for (const QorExtractableList::Cell* c = list->getList().getFirst(); c; c = c->next) members.add(c->elem);
    bool ok = writeVarArray(writer, wrapper, members, QorXmlTagDef::QorXmlConstraintArray);
    members.end();
    return ok;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cell = readArrayChild(reader, element, QorXmlTagDef::Array);
    if (!cell) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    List* list = new (env) List(env, readName(element));
    list->add(QorConstraintArray(cell->getImpl()));
    return list;
  }
};

namespace {
constexpr const char* AndTag = QorXmlTagDef::QorXmlAnd;
constexpr const char* OrTag = QorXmlTagDef::QorXmlOr;
}  // namespace
typedef QorXmlLogicalListInfo<QorAndI, &AndTag> QorXmlInfo_And;
typedef QorXmlLogicalListInfo<QorOrI, &OrTag> QorXmlInfo_Or;

class QorXmlInfo_Not : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlNot)
 public:
  explicit QorXmlInfo_Not(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorNotI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorNotI* n, QorXmlElement* element) {
    return !n->getConstraint() || writeChild(writer, element, QorXmlTagDef::Constraint, n->getConstraint());
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* c = readChild(reader, element, QorXmlTagDef::Constraint, QorConstraintI::GetTypeInfo());
    if (!c) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorNotI(env, static_cast<QorConstraintI*>(c), readName(element));
  }
};

class QorXmlInfo_IfThen : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlIfThen)
 public:
  explicit QorXmlInfo_IfThen(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorIfThenI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorIfThenI* c, QorXmlElement* element) {
    if (c->getLeft() && !writeChild(writer, element, QorXmlTagDef::LeftExpr, c->getLeft())) return false;
    return !c->getRight() || writeChild(writer, element, QorXmlTagDef::RightExpr, c->getRight());
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* left = readChild(reader, element, QorXmlTagDef::LeftExpr, QorConstraintI::GetTypeInfo());
    QorRtti* right = left ? readChild(reader, element, QorXmlTagDef::RightExpr, QorConstraintI::GetTypeInfo()) : nullptr;
    if (!right) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorIfThenI(env, static_cast<QorConstraintI*>(left), static_cast<QorConstraintI*>(right),
                                readName(element));
  }
};

// Read only: c0 <= c1 <= ... folded from the left.
class QorXmlInfo_Imply : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlImply)
 public:
  explicit QorXmlInfo_Imply(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cell = readArrayChild(reader, element, QorXmlTagDef::Array);
    // An empty list implies nothing to build from.
    if (!cell || cell->getSize() == 0) return nullptr;
    const QorExtractableArray& items = *cell;
    for (long i = 0; i < items.getSize(); ++i)
      if (!items[i] || !items[i]->isType(QorConstraintI::GetTypeInfo())) return nullptr;
    QorNumExprArg result(static_cast<QorConstraintI*>(items[0]));
    for (long i = 1; i < items.getSize(); ++i)
      result = QorNumExprArg((result <= QorNumExprArg(static_cast<QorConstraintI*>(items[i]))).getImpl());
    QorExtractableI* built = result.getImpl();
    if (const char* name = readName(element)) built->setName(name);
    return built;
  }
};

class QorXmlInfo_ConstConstraint : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlConstConstraint)
 public:
  explicit QorXmlInfo_ConstConstraint(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorConstConstraintI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorConstConstraintI* c, QorXmlElement* element) {
    writer->addAttribute(element, QorXmlAttributeDef::Value, QorXmlWriterI::integer(c->getValue()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    long value;
    if (!QorXmlReaderI::getIntAttribute(element, QorXmlAttributeDef::Value, value)) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    QorConstConstraintI* c = new (env) QorConstConstraintI(env, value);
    if (const char* name = readName(element)) c->setName(name);
    return c;
  }
};

class QorXmlInfo_ConstraintIndVar : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlConstraintIndVar)
 public:
  explicit QorXmlInfo_ConstraintIndVar(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorConstraintIndVarI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorConstraintIndVarI* v, QorXmlElement* element) {
    return writeRtti(writer, element, v->getConstraint(), nullptr);
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* c = readChild(reader, QorXmlReaderI::getFirstSubElement(element), nullptr, QorConstraintI::GetTypeInfo());
    if (!c) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    QorConstraintIndVarI* v = new (env) QorConstraintIndVarI(env, static_cast<QorConstraintI*>(c));
    if (const char* name = readName(element)) v->setName(name);
    return v;
  }
};

class QorXmlInfo_Strong : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlStrong)
 public:
  explicit QorXmlInfo_Strong(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorStrongI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorStrongI* s, QorXmlElement* element) {
    QorIntVarArray vars = s->getVars();
    if (!vars.getImpl()) return true;
    std::unique_ptr<QorXmlElement> wrapper(writer->createElement(QorXmlTagDef::Vars));
    if (!writeVarArray(writer, wrapper.get(), vars, QorXmlTagDef::QorXmlIntVarArray)) return false;
    writer->addSubElement(element, wrapper.release());
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cell = readArrayChild(reader, element, QorXmlTagDef::Vars);
    if (!cell) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorStrongI(env, QorIntVarArray(cell->getImpl()), readName(element));
  }
};

// Special ordered sets: the variables in "vararray", the weights in "numArray".
template <class Set, const char* const* Tag>
class QorXmlSOSInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlSOSInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const Set*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const Set* set, QorXmlElement* element) {
    QorNumVarArray vars = set->getVarArray();
    if (vars.getImpl()) {
      std::unique_ptr<QorXmlElement> wrapper(writer->createElement(QorXmlTagDef::VarArray));
      if (!writeVarArray(writer, wrapper.get(), vars, QorXmlTagDef::QorXmlNumVarArray)) return false;
      writer->addSubElement(element, wrapper.release());
    }
    if (set->getValArray().getImpl()) writer->addSubElement(element, setNumArray(writer, set->getValArray()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cell = readArrayChild(reader, element, QorXmlTagDef::VarArray);
    if (!cell) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    QorNumArray weights(QorEnv(env), 0);
    if (!getNumValArray(reader, element, weights)) {
      weights.end();
      return new (env) Set(env, QorNumVarArray(cell->getImpl()), readName(element));
    }
    return new (env) Set(env, QorNumVarArray(cell->getImpl()), weights, readName(element));
  }
};

namespace {
constexpr const char* SOS1Tag = QorXmlTagDef::QorXmlSOS1;
constexpr const char* SOS2Tag = QorXmlTagDef::QorXmlSOS2;
}  // namespace
typedef QorXmlSOSInfo<QorSOS1I, &SOS1Tag> QorXmlInfo_SOS1;
typedef QorXmlSOSInfo<QorSOS2I, &SOS2Tag> QorXmlInfo_SOS2;

void QorXmlRegisterLogical(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_And, QorAndI>(context);
  QorXmlRegisterSingle<QorXmlInfo_ConstraintIndVar, QorConstraintIndVarI>(context);
  QorXmlRegisterSingle<QorXmlInfo_ConstConstraint, QorConstConstraintI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IfThen, QorIfThenI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Strong, QorStrongI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Not, QorNotI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Or, QorOrI>(context);
  QorXmlRegisterSingle<QorXmlInfo_SOS1, QorSOS1I>(context);
  QorXmlRegisterSingle<QorXmlInfo_SOS2, QorSOS2I>(context);
  QorXmlRegisterVariant<QorXmlInfo_Imply>(context, QorXmlTagDef::QorXmlImply);
}

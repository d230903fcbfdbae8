// Set comparisons and membership, set algebra and partitions, cardinality
// variables of set variables.
#include <memory>

#include "modelling/collections/set.h"
#include "modelling/constraints/global_constraints.h"
#include "modelling/constraints/logical.h"
#include "modelling/setvars/set_constraints.h"
#include "modelling/setvars/set_handles.h"
#include "modelling/setvars/set_vars.h"
#include "modelling/xml/serial/serial_common.h"

namespace {

QorIntSetVarI* readSetVar(QorXmlReader reader, QorXmlElement* element, const char* role) {
  return static_cast<QorIntSetVarI*>(QorXmlInfo::readChild(reader, element, role, QorIntSetVarI::GetTypeInfo()));
}

// The constant set of an "intSet" element; null when it or its text is
// missing and allowEmpty is false, a new empty set when allowEmpty is true.
QorIntSetI* readConstantSet(QorXmlReader reader, QorXmlElement* intSet, bool allowEmpty) {
  const char* text = QorXmlReaderI::readData(intSet);
  if (!text) return allowEmpty ? new (reader.getEnvImpl()) QorIntSetI(reader.getEnvImpl(), true) : nullptr;
  return reader->string2IntSet(text);
}

bool writeArrayChild(QorXmlInfo* info, QorXmlWriter writer, QorXmlElement* element, const char* role,
                     const QorExtractableArray& array, const char* arrayTag) {
  if (!array.getImpl()) return true;
  std::unique_ptr<QorXmlElement> wrapper(writer->createElement(role));
  if (!info->writeVarArray(writer, wrapper.get(), array, arrayTag)) return false;
  writer->addSubElement(element, wrapper.release());
  return true;
}

const char* SetVarArrayTag = QorXmlTagDef::QorXmlIntSetVarArray;

}  // namespace

// Equality and difference of two set variables, or of one and a constant set.
template <class Node, const char* const* Tag, const char* const* CstTag, bool Wrapped>
class QorXmlSetPairInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlSetPairInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorXmlElement* getTagElement(QorXmlWriter writer, const QorRtti* object) override {
    return writer->createElement(static_cast<const Node*>(object)->var2.getImpl() ? *Tag : *CstTag);
  }
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const Node* c = static_cast<const Node*>(object);
    if (!writeChild(writer, element, QorXmlTagDef::Var1, c->var1.getImpl())) return false;
    if (c->var2.getImpl()) return writeChild(writer, element, QorXmlTagDef::Var2, c->var2.getImpl());
    QorXmlElement* set = setIntSet(writer, c->set.getImpl());
    if (Wrapped) {
      QorXmlElement* wrapper = writer->createElement(QorXmlTagDef::Set);
      writer->addSubElement(wrapper, set);
      set = wrapper;
    }
    writer->addSubElement(element, set);
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorIntSetVarI* var1 = readSetVar(reader, element, QorXmlTagDef::Var1);
    if (!var1) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    if (QorXmlReaderI::findElementByTag(element, QorXmlTagDef::Var2)) {
      QorIntSetVarI* var2 = readSetVar(reader, element, QorXmlTagDef::Var2);
      if (!var2) return nullptr;
      return new (env) Node(env, var1, var2, QorIntSet(), readName(element));
    }
    QorXmlElement* holder = Wrapped ? QorXmlReaderI::findElementByTag(element, QorXmlTagDef::Set) : element;
    QorIntSetI* set = readConstantSet(reader, QorXmlReaderI::findElementByTag(holder, QorXmlTagDef::QorXmlIntSet), false);
    if (!set) return nullptr;
    return new (env) Node(env, var1, QorIntSetVar(), QorIntSet(set), readName(element));
  }
};

// Inclusion and disjointness: as a pair, with the direction flag in "sense".
template <class Node, const char* const* Tag, const char* const* CstTag>
class QorXmlSetSensedInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlSetSensedInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorXmlElement* getTagElement(QorXmlWriter writer, const QorRtti* object) override {
    return writer->createElement(static_cast<const Node*>(object)->var2.getImpl() || !*CstTag ? *Tag : *CstTag);
  }
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const Node* c = static_cast<const Node*>(object);
    if (!writeChild(writer, element, QorXmlTagDef::Var1, c->var1.getImpl())) return false;
    if (c->var2.getImpl()) {
      if (!writeChild(writer, element, QorXmlTagDef::Var2, c->var2.getImpl())) return false;
    } else {
      writer->addSubElement(element, setIntSet(writer, c->set.getImpl()));
    }
    writer->addAttribute(element, QorXmlAttributeDef::Sense,
                         c->sense == 1 ? QorXmlAttributeValue::Yes : QorXmlAttributeValue::No);
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    const char* sense = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::Sense);
    if (!sense) return nullptr;
    long flag = std::strcmp(sense, QorXmlAttributeValue::Yes) == 0 ? 1 : 0;
    QorIntSetVarI* var1 = readSetVar(reader, element, QorXmlTagDef::Var1);
    if (!var1) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    if (QorXmlReaderI::findElementByTag(element, QorXmlTagDef::Var2)) {
      QorIntSetVarI* var2 = readSetVar(reader, element, QorXmlTagDef::Var2);
      if (!var2) return nullptr;
      return new (env) Node(env, var1, var2, QorIntSet(), flag, readName(element));
    }
    QorIntSetI* set = readConstantSet(reader, QorXmlReaderI::findElementByTag(element, QorXmlTagDef::QorXmlIntSet), true);
    return new (env) Node(env, var1, QorIntSetVar(), QorIntSet(set), flag, readName(element));
  }
};

// Membership of an element variable or a constant in a set variable.
template <class Node, const char* const* Tag, const char* const* CstTag, const char* const* SetRole,
          const char* const* VarRole, const char* const* CstAttribute>
class QorXmlMemberInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlMemberInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorXmlElement* getTagElement(QorXmlWriter writer, const QorRtti* object) override {
    return writer->createElement(static_cast<const Node*>(object)->var.getImpl() ? *Tag : *CstTag);
  }
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const Node* c = static_cast<const Node*>(object);
    if (!writeChild(writer, element, *SetRole, c->setvar.getImpl())) return false;
    if (c->var.getImpl()) return writeChild(writer, element, *VarRole, c->var.getImpl());
    writer->addAttribute(element, *CstAttribute, QorXmlWriterI::integer(c->val));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorIntSetVarI* setvar = readSetVar(reader, element, *SetRole);
    if (!setvar) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    if (QorXmlReaderI::findElementByTag(element, *VarRole)) {
      QorRtti* var = readChild(reader, element, *VarRole, QorNumVarI::GetTypeInfo());
      if (!var) return nullptr;
      return new (env) Node(env, setvar, QorIntVar(static_cast<QorNumVarI*>(var)), 0, readName(element));
    }
    long value;
    if (!QorXmlReaderI::getIntAttribute(element, *CstAttribute, value)) return nullptr;
    return new (env) Node(env, setvar, QorIntVar(), value, readName(element));
  }
};

// Read only: the negation of an inclusion of two set variables.
class QorXmlInfo_NotSubsetEq : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlNotSubsetEq)
 public:
  explicit QorXmlInfo_NotSubsetEq(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorIntSetVarI* var1 = readSetVar(reader, element, QorXmlTagDef::Var1);
    QorIntSetVarI* var2 = var1 ? readSetVar(reader, element, QorXmlTagDef::Var2) : nullptr;
    if (!var2) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    QorIntSubsetEqI* inner = new (env) QorIntSubsetEqI(env, var1, var2, QorIntSet(), 1, readName(element));
    return new (env) QorNotI(env, inner);
  }
};

// An expression among the values of an array.
template <class Node, const char* const* Tag, class Expr, class Values, bool Integer>
class QorXmlArrayMemberInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlArrayMemberInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const Node* c = static_cast<const Node*>(object);
    if (c->getExpr() && !writeChild(writer, element, QorXmlTagDef::Expr, c->getExpr())) return false;
    if (c->getElements().getImpl()) {
      QorXmlElement* wrapper = writer->createElement(QorXmlTagDef::Elements);
      if constexpr (Integer)
        writer->addSubElement(wrapper, setIntArray(writer, c->getElements()));
      else
        writer->addSubElement(wrapper, setNumArray(writer, c->getElements()));
      writer->addSubElement(element, wrapper);
    }
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* expr = readChild(reader, element, QorXmlTagDef::Expr, Expr::GetTypeInfo());
    QorXmlElement* elements = QorXmlReaderI::findElementByTag(element, QorXmlTagDef::Elements);
    if (!expr || !elements) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    Values values(QorEnv(env), 0);
    bool ok;
    if constexpr (Integer)
      ok = getIntValArray(reader, elements, values);
    else
      ok = getNumValArray(reader, elements, values);
    if (!ok) {
      values.end();
      return nullptr;
    }
    return new (env) Node(env, static_cast<Expr*>(expr), values, readName(element));
  }
};

// Union and intersection of set variables: var3 = var1 op var2, as held.
template <class Node, const char* const* Tag>
class QorXmlSetTripleInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlSetTripleInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const Node* c = static_cast<const Node*>(object);
    const char* roles[] = {QorXmlTagDef::Var1, QorXmlTagDef::Var2, QorXmlTagDef::Var3};
    const QorIntSetVarI* vars[] = {c->var1.getImpl(), c->var2.getImpl(), c->var3.getImpl()};
    for (int k = 0; k < 3; ++k)
      if (vars[k] && !writeChild(writer, element, roles[k], vars[k])) return false;
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorIntSetVarI* a = readSetVar(reader, element, QorXmlTagDef::Var1);
    QorIntSetVarI* b = a ? readSetVar(reader, element, QorXmlTagDef::Var2) : nullptr;
    QorIntSetVarI* c = b ? readSetVar(reader, element, QorXmlTagDef::Var3) : nullptr;
    if (!c) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) Node(env, a, b, c, readName(element));
  }
};

// A set variable (optional) and an array of set variables (optional values).
template <class Node, const char* const* Tag, const char* const* VarRole, const char* const* ArrayRole,
          bool WithValues>
class QorXmlSetArrayInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlSetArrayInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const Node* c = static_cast<const Node*>(object);
    if constexpr (VarRole != nullptr) {
      if (c->var.getImpl() && !writeChild(writer, element, *VarRole, c->var.getImpl())) return false;
    }
    if (!writeArrayChild(this, writer, element, *ArrayRole, arrayOf(c), SetVarArrayTag)) return false;
    if constexpr (WithValues) {
      if (c->vals.getImpl()) {
        QorXmlElement* wrapper = writer->createElement(QorXmlTagDef::Vals);
        writer->addSubElement(wrapper, setIntArray(writer, c->vals));
        writer->addSubElement(element, wrapper);
      }
    }
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorEnvI* env = reader.getEnvImpl();
    QorIntSetVarI* var = nullptr;
    if constexpr (VarRole != nullptr) {
      var = readSetVar(reader, element, *VarRole);
      if (!var) return nullptr;
    }
    QorExtractableArray* cell = readArrayChild(reader, element, *ArrayRole);
    if (!cell) return nullptr;
    QorIntSetVarArray array(cell->getImpl());
    if constexpr (WithValues) {
      QorIntArray values(QorEnv(env), 0);
      if (!getIntValArray(reader, QorXmlReaderI::findElementByTag(element, QorXmlTagDef::Vals), values)) {
        values.end();
        return nullptr;
      }
      return new (env) Node(env, array, values, readName(element));
    } else if constexpr (VarRole != nullptr) {
      return new (env) Node(env, var, array, readName(element));
    } else {
      return new (env) Node(env, array, readName(element));
    }
  }

 private:
  static QorIntSetVarArray arrayOf(const Node* c) {
    if constexpr (requires { c->array; })
      return c->array;
    else
      return c->vars;
  }
};

class QorXmlInfo_IntSetCardVar : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlIntSetCardVar)
 public:
  explicit QorXmlInfo_IntSetCardVar(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return writeChild(writer, element, QorXmlTagDef::Var, static_cast<const QorIntSetCardVarI*>(object)->setVar);
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorIntSetVarI* var = readSetVar(reader, element, QorXmlTagDef::Var);
    if (!var) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    QorIntSetCardVarI* card = new (env) QorIntSetCardVarI(env, var);
    if (const char* name = readName(element)) card->setName(name);
    return card;
  }
};

namespace {
constexpr const char* IntSetEqTag = QorXmlTagDef::QorXmlIntSetEq;
constexpr const char* IntSetEqCstTag = QorXmlTagDef::QorXmlIntSetEqCst;
constexpr const char* IntSetNeqTag = QorXmlTagDef::QorXmlIntSetNeq;
constexpr const char* IntSetNeqCstTag = QorXmlTagDef::QorXmlIntSetNeqCst;
constexpr const char* IntSubsetTag = QorXmlTagDef::QorXmlIntSubset;
constexpr const char* IntSubsetCstTag = QorXmlTagDef::QorXmlIntSubsetCst;
constexpr const char* IntSubsetEqTag = QorXmlTagDef::QorXmlIntSubsetEq;
constexpr const char* IntSubsetEqCstTag = QorXmlTagDef::QorXmlIntSubsetEqCst;
constexpr const char* IntNullIntersectTag = QorXmlTagDef::QorXmlIntNullIntersect;
constexpr const char* NoCstTag = nullptr;
constexpr const char* MemberTag = QorXmlTagDef::QorXmlIntMember;
constexpr const char* MemberCstTag = QorXmlTagDef::QorXmlIntMemberCst;
constexpr const char* NotMemberTag = QorXmlTagDef::QorXmlIntNotMember;
constexpr const char* NotMemberCstTag = QorXmlTagDef::QorXmlIntNotMemberCst;
constexpr const char* SetVarRole = QorXmlTagDef::SetVar;
constexpr const char* VarRole = QorXmlTagDef::Var;
constexpr const char* ExprRole = QorXmlTagDef::Expr;
constexpr const char* VarsRole = QorXmlTagDef::Vars;
constexpr const char* VarArrayRole = QorXmlTagDef::VarArray;
constexpr const char* ValueAttribute = QorXmlAttributeDef::Value;
constexpr const char* CstAttribute = QorXmlAttributeDef::Cst;
constexpr const char* IntArrayMemberTag = QorXmlTagDef::QorXmlIntArrayMember;
constexpr const char* NumArrayMemberTag = QorXmlTagDef::QorXmlNumArrayMember;
constexpr const char* IntEqIntersectionTag = QorXmlTagDef::QorXmlIntEqIntersection;
constexpr const char* IntEqUnionTag = QorXmlTagDef::QorXmlIntEqUnion;
constexpr const char* IntArrayEqUnionTag = QorXmlTagDef::QorXmlIntArrayEqUnion;
constexpr const char* IntEqPartitionTag = QorXmlTagDef::QorXmlIntEqPartition;
constexpr const char* IntPartition1Tag = QorXmlTagDef::QorXmlIntPartition1;
constexpr const char* IntPartition2Tag = QorXmlTagDef::QorXmlIntPartition2;
constexpr const char* IntAllNullIntersectTag = QorXmlTagDef::QorXmlIntAllNullIntersect;
}  // namespace

typedef QorXmlSetPairInfo<QorIntSetEqI, &IntSetEqTag, &IntSetEqCstTag, true> QorXmlInfo_IntSetEq;
typedef QorXmlSetPairInfo<QorIntSetDiffI, &IntSetNeqTag, &IntSetNeqCstTag, false> QorXmlInfo_IntSetNeq;
typedef QorXmlSetSensedInfo<QorIntSubsetI, &IntSubsetTag, &IntSubsetCstTag> QorXmlInfo_IntSubset;
typedef QorXmlSetSensedInfo<QorIntSubsetEqI, &IntSubsetEqTag, &IntSubsetEqCstTag> QorXmlInfo_IntSubsetEq;
typedef QorXmlSetSensedInfo<QorIntNullIntersectI, &IntNullIntersectTag, &NoCstTag> QorXmlInfo_IntNullIntersect;
typedef QorXmlMemberInfo<QorIntMemberI, &MemberTag, &MemberCstTag, &SetVarRole, &VarRole, &ValueAttribute>
    QorXmlInfo_IntMember;
typedef QorXmlMemberInfo<QorIntNotMemberI, &NotMemberTag, &NotMemberCstTag, &VarRole, &ExprRole, &CstAttribute>
    QorXmlInfo_IntNotMember;
typedef QorXmlArrayMemberInfo<QorIntArrayMemberI, &IntArrayMemberTag, QorIntExprI, QorIntArray, true>
    QorXmlInfo_IntArrayMember;
typedef QorXmlArrayMemberInfo<QorNumArrayMemberI, &NumArrayMemberTag, QorNumExprI, QorNumArray, false>
    QorXmlInfo_NumArrayMember;
typedef QorXmlSetTripleInfo<QorIntEqIntersectionI, &IntEqIntersectionTag> QorXmlInfo_IntEqIntersection;
typedef QorXmlSetTripleInfo<QorIntEqUnionI, &IntEqUnionTag> QorXmlInfo_IntEqUnion;
typedef QorXmlSetArrayInfo<QorIntArrayEqUnionI, &IntArrayEqUnionTag, &VarRole, &VarArrayRole, false>
    QorXmlInfo_IntArrayEqUnion;
typedef QorXmlSetArrayInfo<QorIntEqPartitionI, &IntEqPartitionTag, &VarRole, &VarsRole, false>
    QorXmlInfo_IntEqPartition;
typedef QorXmlSetArrayInfo<QorIntPartition1I, &IntPartition1Tag, nullptr, &VarsRole, false> QorXmlInfo_IntPartition1;
typedef QorXmlSetArrayInfo<QorIntPartition2I, &IntPartition2Tag, nullptr, &VarsRole, true> QorXmlInfo_IntPartition2;
typedef QorXmlSetArrayInfo<QorIntAllNullIntersectI, &IntAllNullIntersectTag, nullptr, &VarArrayRole, false>
    QorXmlInfo_IntAllNullIntersect;

void QorXmlRegisterSets(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_IntAllNullIntersect, QorIntAllNullIntersectI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntArrayEqUnion, QorIntArrayEqUnionI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntArrayMember, QorIntArrayMemberI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntEqIntersection, QorIntEqIntersectionI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntEqPartition, QorIntEqPartitionI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntEqUnion, QorIntEqUnionI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntMember, QorIntMemberI>(context);
  QorXmlRegisterVariant<QorXmlInfo_IntMember>(context, QorXmlTagDef::QorXmlIntMemberCst);
  QorXmlRegisterSingle<QorXmlInfo_IntNotMember, QorIntNotMemberI>(context);
  QorXmlRegisterVariant<QorXmlInfo_IntNotMember>(context, QorXmlTagDef::QorXmlIntNotMemberCst);
  QorXmlRegisterSingle<QorXmlInfo_IntNullIntersect, QorIntNullIntersectI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntPartition1, QorIntPartition1I>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntPartition2, QorIntPartition2I>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntSetNeq, QorIntSetDiffI>(context);
  QorXmlRegisterVariant<QorXmlInfo_IntSetNeq>(context, QorXmlTagDef::QorXmlIntSetNeqCst);
  QorXmlRegisterSingle<QorXmlInfo_IntSetEq, QorIntSetEqI>(context);
  QorXmlRegisterVariant<QorXmlInfo_IntSetEq>(context, QorXmlTagDef::QorXmlIntSetEqCst);
  QorXmlRegisterSingle<QorXmlInfo_IntSetCardVar, QorIntSetCardVarI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntSubsetEq, QorIntSubsetEqI>(context);
  QorXmlRegisterVariant<QorXmlInfo_IntSubsetEq>(context, QorXmlTagDef::QorXmlIntSubsetEqCst);
  QorXmlRegisterSingle<QorXmlInfo_IntSubset, QorIntSubsetI>(context);
  QorXmlRegisterVariant<QorXmlInfo_IntSubset>(context, QorXmlTagDef::QorXmlIntSubsetCst);
  QorXmlRegisterSingle<QorXmlInfo_NumArrayMember, QorNumArrayMemberI>(context);
  QorXmlRegisterVariant<QorXmlInfo_NotSubsetEq>(context, QorXmlTagDef::QorXmlNotSubsetEq);
}

// Expressions over arrays: elements picked by an index, counts, standard
// deviations, and piecewise-linear functions of an expression.
#include <memory>

#include "modelling/expr/count_nodes.h"
#include "modelling/expr/element.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/piecewise.h"
#include "modelling/xml/serial/serial_common.h"

namespace {

bool writeExprArray(QorXmlInfo* info, QorXmlWriter writer, QorXmlElement* element, const QorExtractableArray& array,
                    const char* arrayTag) {
  if (!array.getImpl()) return true;
  std::unique_ptr<QorXmlElement> wrapper(writer->createElement(QorXmlTagDef::ExprArray));
  if (!info->writeVarArray(writer, wrapper.get(), array, arrayTag)) return false;
  writer->addSubElement(element, wrapper.release());
  return true;
}

template <class Node>
QorRtti* named(Node* node, QorXmlElement* element) {
  if (const char* name = QorXmlInfo::readName(element)) node->setName(name);
  return node;
}

constexpr const char* NumArrayElementTag = QorXmlTagDef::QorXmlNumArrayElement;
constexpr const char* IntArrayElementTag = QorXmlTagDef::QorXmlIntArrayElement;
constexpr const char* NumExprArrayElementTag = QorXmlTagDef::QorXmlNumExprArrayElement;
constexpr const char* IntExprArrayElementTag = QorXmlTagDef::QorXmlIntExprArrayElement;

}  // namespace

// The element of a constant array at an index.
template <class Node, const char* const* Tag, class Values, bool Integer>
class QorXmlValueElementInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlValueElementInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const Node* node = static_cast<const Node*>(object);
    if (node->getIndex() && !writeChild(writer, element, QorXmlTagDef::Expr, node->getIndex())) return false;
    if (node->getArray().getImpl()) {
      if constexpr (Integer)
        writer->addSubElement(element, setIntArray(writer, node->getArray()));
      else
        writer->addSubElement(element, setNumArray(writer, node->getArray()));
    }
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* index = readChild(reader, element, QorXmlTagDef::Expr, QorIntExprI::GetTypeInfo());
    if (!index) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    Values values(QorEnv(env), 0);
    bool ok;
    if constexpr (Integer)
      ok = getIntValArray(reader, element, values);
    else
      ok = getNumValArray(reader, element, values);
    if (!ok) {
      values.end();
      return nullptr;
    }
    return named(new (env) Node(env, static_cast<QorIntExprI*>(index), values), element);
  }
};

// The element of an expression array at an index.
template <class Node, const char* const* Tag, class Array, const char* const* ArrayTag>
class QorXmlExprElementInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlExprElementInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const Node* node = static_cast<const Node*>(object);
    if (node->getIndex() && !writeChild(writer, element, QorXmlTagDef::Expr, node->getIndex())) return false;
    return writeExprArray(this, writer, element, node->getArray(), *ArrayTag);
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* index = readChild(reader, element, QorXmlTagDef::Expr, QorIntExprI::GetTypeInfo());
    QorExtractableArray* cell = index ? readArrayChild(reader, element, QorXmlTagDef::ExprArray) : nullptr;
    if (!cell) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return named(new (env) Node(env, static_cast<QorIntExprI*>(index), Array(cell->getImpl())), element);
  }
};

namespace {
constexpr const char* NumExprArrayTag = QorXmlTagDef::QorXmlNumExprArray;
constexpr const char* IntExprArrayTag = QorXmlTagDef::QorXmlIntExprArray;
}  // namespace

typedef QorXmlValueElementInfo<QorNumArrayElementI, &NumArrayElementTag, QorNumArray, false> QorXmlInfo_NumArrayElement;
typedef QorXmlValueElementInfo<QorIntArrayElementI, &IntArrayElementTag, QorIntArray, true> QorXmlInfo_IntArrayElement;
typedef QorXmlExprElementInfo<QorNumExprArrayElementI, &NumExprArrayElementTag, QorNumExprArray, &NumExprArrayTag>
    QorXmlInfo_NumExprArrayElement;
typedef QorXmlExprElementInfo<QorIntExprArrayElementI, &IntExprArrayElementTag, QorIntExprArray, &IntExprArrayTag>
    QorXmlInfo_IntExprArrayElement;

class QorXmlInfo_Count : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlCount)
 public:
  explicit QorXmlInfo_Count(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const QorCountI* node = static_cast<const QorCountI*>(object);
    if (!writeExprArray(this, writer, element, node->getArray(), IntExprArrayTag)) return false;
    writer->addAttribute(element, QorXmlAttributeDef::Cst, QorXmlWriterI::integer(node->getValue()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cell = readArrayChild(reader, element, QorXmlTagDef::ExprArray);
    long value;
    if (!cell || !QorXmlReaderI::getIntAttribute(element, QorXmlAttributeDef::Cst, value)) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return named(new (env) QorCountI(env, QorIntExprArray(cell->getImpl()), value), element);
  }
};

class QorXmlInfo_StandardDeviation : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlStandardDeviation)
 public:
  explicit QorXmlInfo_StandardDeviation(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const QorStandardDeviationI* node = static_cast<const QorStandardDeviationI*>(object);
    if (!writeExprArray(this, writer, element, node->getArray(), IntExprArrayTag)) return false;
    writer->addAttribute(element, QorXmlAttributeDef::LowerBound, writer->num(node->getMeanLb()));
    writer->addAttribute(element, QorXmlAttributeDef::UpperBound, writer->num(node->getMeanUb()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cell = readArrayChild(reader, element, QorXmlTagDef::ExprArray);
    double lb, ub;
    if (!cell || !QorXmlReaderI::getNumAttribute(element, QorXmlAttributeDef::LowerBound, lb) ||
        !QorXmlReaderI::getNumAttribute(element, QorXmlAttributeDef::UpperBound, ub))
      return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return named(new (env) QorStandardDeviationI(env, QorIntExprArray(cell->getImpl()), lb, ub), element);
  }
};

class QorXmlInfo_ExprPieceWiseLinear : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlExprPieceWiseLinear)
 public:
  explicit QorXmlInfo_ExprPieceWiseLinear(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    const QorExprPiecewiseLinearI* node = static_cast<const QorExprPiecewiseLinearI*>(object);
    if (node->getExpr() && !writeChild(writer, element, QorXmlTagDef::Expr, node->getExpr())) return false;
    writeTyped(writer, element, node->getPoints(), QorXmlAttributeValue::Point);
    writeTyped(writer, element, node->getSlopesOrValues(), QorXmlAttributeValue::Slope);
    writer->addAttribute(element, QorXmlAttributeDef::useSlope,
                         node->getForm() == 1 ? QorXmlAttributeValue::Yes : QorXmlAttributeValue::No);
    writer->addAttribute(element, QorXmlAttributeDef::firstSlope, writer->num(node->getFirst()));
    writer->addAttribute(element, QorXmlAttributeDef::lastSlope, writer->num(node->getLast()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* expr = readChild(reader, element, QorXmlTagDef::Expr, QorNumExprI::GetTypeInfo());
    const char* useSlope = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::useSlope);
    double first, last;
    if (!expr || !useSlope || !QorXmlReaderI::getNumAttribute(element, QorXmlAttributeDef::firstSlope, first) ||
        !QorXmlReaderI::getNumAttribute(element, QorXmlAttributeDef::lastSlope, last))
      return nullptr;
    QorNumArray points = readTyped(reader, element, QorXmlAttributeValue::Point);
    QorNumArray second = readTyped(reader, element, QorXmlAttributeValue::Slope);
    QorEnvI* env = reader.getEnvImpl();
    long form = std::strcmp(useSlope, QorXmlAttributeValue::Yes) == 0 ? 1 : 0;
    return named(new (env) QorExprPiecewiseLinearI(env, form, static_cast<QorNumExprI*>(expr), points, second, first,
                                                   last),
                 element);
  }

 private:
  void writeTyped(QorXmlWriter writer, QorXmlElement* element, QorNumArray values, const char* type) {
    if (!values.getImpl() || values.getSize() == 0) return;
    QorXmlElement* array = setNumArray(writer, values);
    writer->addAttribute(array, QorXmlAttributeDef::Type, type);
    writer->addSubElement(element, array);
  }
  static QorNumArray readTyped(QorXmlReader reader, QorXmlElement* element, const char* type) {
    QorXmlElement* array = QorXmlReaderI::findElement(element, QorXmlTagDef::QorXmlNumArray, QorXmlAttributeDef::Type, type);
    const char* data = QorXmlReaderI::readData(array);
    return data ? reader->string2NumArray(data) : QorNumArray(QorEnv(reader.getEnvImpl()), 0);
  }
};

void QorXmlRegisterArrayExpressions(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_IntArrayElement, QorIntArrayElementI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntExprArrayElement, QorIntExprArrayElementI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumExprArrayElement, QorNumExprArrayElementI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumArrayElement, QorNumArrayElementI>(context);
  QorXmlRegisterSingle<QorXmlInfo_ExprPieceWiseLinear, QorExprPiecewiseLinearI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Count, QorCountI>(context);
  QorXmlRegisterSingle<QorXmlInfo_StandardDeviation, QorStandardDeviationI>(context);
}

// Arithmetic nodes, minima, maxima, absolute values and the mathematical and
// rounding functions: one operand in "expr", two in "leftexpr" and
// "rightexpr", an expression array in "exprarray", a constant in "cst".
#include <memory>

#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/operators.h"
#include "modelling/xml/serial/serial_common.h"

namespace {

template <class Node>
QorRtti* namedNode(Node* node, QorXmlElement* element) {
  if (const char* name = QorXmlInfo::readName(element)) node->setName(name);
  return node;
}

// The text form and the reading of a constant of type double or long.
inline std::string cstText(const QorXmlWriter& writer, double c) { return writer->num(c); }
inline std::string cstText(const QorXmlWriter&, long c) { return QorXmlWriterI::integer(c); }
inline bool readCst(QorXmlElement* e, double& c) { return QorXmlReaderI::getNumAttribute(e, QorXmlAttributeDef::Cst, c); }
inline bool readCst(QorXmlElement* e, long& c) { return QorXmlReaderI::getIntAttribute(e, QorXmlAttributeDef::Cst, c); }

}  // namespace

// A node of one operand.
template <class Node, const char* const* Tag>
class QorXmlFuncInfo : public QorXmlInfo {
 public:
  typedef typename Node::OperandType Operand;
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlFuncInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const Node*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const Node* node, QorXmlElement* element) {
    return !node->getExpr() || writeChild(writer, element, QorXmlTagDef::Expr, node->getExpr());
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* operand = readChild(reader, element, QorXmlTagDef::Expr, Operand::GetTypeInfo());
    if (!operand) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return namedNode(new (env) Node(env, static_cast<Operand*>(operand)), element);
  }
};

// A node of two operands of one type.
template <class Node, const char* const* Tag, class Operand>
class QorXmlBinaryInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlBinaryInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const Node*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const Node* node, QorXmlElement* element) {
    if (node->getLeft() && !writeChild(writer, element, QorXmlTagDef::LeftExpr, node->getLeft())) return false;
    return !node->getRight() || writeChild(writer, element, QorXmlTagDef::RightExpr, node->getRight());
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* left = readChild(reader, element, QorXmlTagDef::LeftExpr, Operand::GetTypeInfo());
    QorRtti* right = left ? readChild(reader, element, QorXmlTagDef::RightExpr, Operand::GetTypeInfo()) : nullptr;
    if (!right) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return namedNode(new (env) Node(env, static_cast<Operand*>(left), static_cast<Operand*>(right)), element);
  }
};

// A node of one operand and a constant.
template <class Node, const char* const* Tag, class Operand, class Cst>
class QorXmlCstInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlCstInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const Node*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const Node* node, QorXmlElement* element) {
    if (node->getExpr() && !writeChild(writer, element, QorXmlTagDef::Expr, node->getExpr())) return false;
    writer->addAttribute(element, QorXmlAttributeDef::Cst, cstText(writer, node->getCst()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* operand = readChild(reader, element, QorXmlTagDef::Expr, Operand::GetTypeInfo());
    Cst cst;
    if (!operand || !readCst(element, cst)) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return namedNode(new (env) Node(env, static_cast<Operand*>(operand), cst), element);
  }
};

// A node over an expression array.
template <class Node, const char* const* Tag, class Array, const char* const* ArrayTag>
class QorXmlArrayNodeInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlArrayNodeInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const Node*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const Node* node, QorXmlElement* element) {
    Array array = node->getArray();
    if (!array.getImpl()) return true;
    std::unique_ptr<QorXmlElement> wrapper(writer->createElement(QorXmlTagDef::ExprArray));
    if (!writeVarArray(writer, wrapper.get(), array, *ArrayTag)) return false;
    writer->addSubElement(element, wrapper.release());
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cell = readArrayChild(reader, element, QorXmlTagDef::ExprArray);
    if (!cell) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return namedNode(new (env) Node(env, Array(cell->getImpl())), element);
  }
};

// Read-only forms built with the modelling layer's operators.
template <const char* const* Tag, bool Integer>
class QorXmlSumInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlSumInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* cell = readArrayChild(reader, element, QorXmlTagDef::ExprArray);
    if (!cell) return nullptr;
    QorEnv env(reader.getEnvImpl());
    const QorExtractableArray& items = *cell;
    // Empty entries are skipped: the sum has no value for them.
    if (Integer) {
      QorIntExpr sum(env, 0L);
      for (long i = 0; i < items.getSize(); ++i)
        if (items[i] && items[i]->isType(QorIntExprI::GetTypeInfo()))
          sum += QorIntExprArg(static_cast<QorIntExprI*>(items[i]));
      return sum.getImpl();
    }
    QorNumExpr sum(env, 0.0);
    for (long i = 0; i < items.getSize(); ++i)
      if (items[i] && items[i]->isType(QorNumExprI::GetTypeInfo()))
        sum += QorNumExprArg(static_cast<QorNumExprI*>(items[i]));
    return sum.getImpl();
  }
};

template <const char* const* Tag, bool Integer>
class QorXmlOppositeInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlOppositeInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* operand = readChild(reader, element, QorXmlTagDef::Expr,
                                 Integer ? QorIntExprI::GetTypeInfo() : QorNumExprI::GetTypeInfo());
    if (!operand) return nullptr;
    if (Integer) return (-QorIntExprArg(static_cast<QorIntExprI*>(operand))).getImpl();
    return (-QorNumExprArg(static_cast<QorNumExprI*>(operand))).getImpl();
  }
};

#define QOR_XML_TAG_CONST(Name) \
  namespace {                   \
  constexpr const char* Name##Tag = QorXmlTagDef::QorXml##Name; \
  }

#define QOR_XML_FUNC(Name, Node) \
  QOR_XML_TAG_CONST(Name)        \
  typedef QorXmlFuncInfo<Node, &Name##Tag> QorXmlInfo_##Name;
#define QOR_XML_BINARY(Name, Node, Operand) \
  QOR_XML_TAG_CONST(Name)                   \
  typedef QorXmlBinaryInfo<Node, &Name##Tag, Operand> QorXmlInfo_##Name;
#define QOR_XML_CST(Name, Node, Operand, Cst) \
  QOR_XML_TAG_CONST(Name)                     \
  typedef QorXmlCstInfo<Node, &Name##Tag, Operand, Cst> QorXmlInfo_##Name;

QOR_XML_FUNC(NumAbs, QorNumAbsI)
QOR_XML_FUNC(IntAbs, QorIntAbsI)
QOR_XML_FUNC(NumSquare, QorNumSquareI)
QOR_XML_FUNC(IntSquare, QorIntSquareI)
QOR_XML_FUNC(Log, QorLogI)
QOR_XML_FUNC(Exponent, QorExponentI)
QOR_XML_FUNC(Sin, QorSinI)
QOR_XML_FUNC(Cos, QorCosI)
QOR_XML_FUNC(Tan, QorTanI)
QOR_XML_FUNC(ArcSin, QorArcSinI)
QOR_XML_FUNC(ArcCos, QorArcCosI)
QOR_XML_FUNC(ArcTan, QorArcTanI)
QOR_XML_FUNC(NumFloor, QorNumFloorI)
QOR_XML_FUNC(NumCeil, QorNumCeilI)
QOR_XML_FUNC(NumTrunc, QorNumTruncI)
QOR_XML_FUNC(NumRound, QorNumRoundI)
QOR_XML_FUNC(NumFract, QorNumFractI)
QOR_XML_FUNC(DistToInt, QorDistToIntI)
QOR_XML_FUNC(NumToInt, QorNumToIntI)

QOR_XML_BINARY(NumTimes, QorNumTimesI, QorNumExprI)
QOR_XML_BINARY(IntTimes, QorIntTimesI, QorIntExprI)
QOR_XML_BINARY(NumDiv, QorNumDivI, QorNumExprI)
QOR_XML_BINARY(IntDiv, QorIntDivI, QorIntExprI)
QOR_XML_BINARY(IntModulo, QorIntModuloI, QorIntExprI)
QOR_XML_BINARY(NumPower, QorNumPowerI, QorNumExprI)
QOR_XML_BINARY(NumMin, QorNumMinI, QorNumExprI)
QOR_XML_BINARY(NumMax, QorNumMaxI, QorNumExprI)
QOR_XML_BINARY(IntMin, QorIntMinI, QorIntExprI)
QOR_XML_BINARY(IntMax, QorIntMaxI, QorIntExprI)

QOR_XML_CST(NumTimesCst, QorNumTimesCstI, QorNumExprI, double)
QOR_XML_CST(IntTimesCst, QorIntTimesCstI, QorIntExprI, long)
QOR_XML_CST(NumDivCst, QorNumDivCstI, QorNumExprI, double)
QOR_XML_CST(IntDivCst, QorIntDivCstI, QorIntExprI, long)
QOR_XML_CST(NumRecDivCst, QorNumRecDivCstI, QorNumExprI, double)
QOR_XML_CST(IntRecDivCst, QorIntRecDivCstI, QorIntExprI, long)
QOR_XML_CST(IntModuloCst, QorIntModuloCstI, QorIntExprI, long)
QOR_XML_CST(NumPowerCst, QorNumPowerCstI, QorNumExprI, double)
QOR_XML_CST(NumRecPowerCst, QorNumRecPowerCstI, QorNumExprI, double)
QOR_XML_CST(NumMinCst, QorNumMinCstI, QorNumExprI, double)
QOR_XML_CST(NumMaxCst, QorNumMaxCstI, QorNumExprI, double)
QOR_XML_CST(IntMinCst, QorIntMinCstI, QorIntExprI, long)
QOR_XML_CST(IntMaxCst, QorIntMaxCstI, QorIntExprI, long)

QOR_XML_TAG_CONST(NumMinArray)
QOR_XML_TAG_CONST(NumMaxArray)
QOR_XML_TAG_CONST(IntMinArray)
QOR_XML_TAG_CONST(IntMaxArray)
QOR_XML_TAG_CONST(NumExprArray)
QOR_XML_TAG_CONST(IntExprArray)
typedef QorXmlArrayNodeInfo<QorNumMinArrayI, &NumMinArrayTag, QorNumExprArray, &NumExprArrayTag> QorXmlInfo_NumMinArray;
typedef QorXmlArrayNodeInfo<QorNumMaxArrayI, &NumMaxArrayTag, QorNumExprArray, &NumExprArrayTag> QorXmlInfo_NumMaxArray;
typedef QorXmlArrayNodeInfo<QorIntMinArrayI, &IntMinArrayTag, QorIntExprArray, &IntExprArrayTag> QorXmlInfo_IntMinArray;
typedef QorXmlArrayNodeInfo<QorIntMaxArrayI, &IntMaxArrayTag, QorIntExprArray, &IntExprArrayTag> QorXmlInfo_IntMaxArray;

QOR_XML_TAG_CONST(NumSum)
QOR_XML_TAG_CONST(IntSum)
QOR_XML_TAG_CONST(NumOpposite)
QOR_XML_TAG_CONST(IntOpposite)
typedef QorXmlSumInfo<&NumSumTag, false> QorXmlInfo_NumSum;
typedef QorXmlSumInfo<&IntSumTag, true> QorXmlInfo_IntSum;
typedef QorXmlOppositeInfo<&NumOppositeTag, false> QorXmlInfo_NumOpposite;
typedef QorXmlOppositeInfo<&IntOppositeTag, true> QorXmlInfo_IntOpposite;

#undef QOR_XML_FUNC
#undef QOR_XML_BINARY
#undef QOR_XML_CST

void QorXmlRegisterExpressions(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_ArcCos, QorArcCosI>(context);
  QorXmlRegisterSingle<QorXmlInfo_ArcSin, QorArcSinI>(context);
  QorXmlRegisterSingle<QorXmlInfo_ArcTan, QorArcTanI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Cos, QorCosI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Exponent, QorExponentI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntAbs, QorIntAbsI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntModuloCst, QorIntModuloCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntModulo, QorIntModuloI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntDivCst, QorIntDivCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntDiv, QorIntDivI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntMaxArray, QorIntMaxArrayI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntMaxCst, QorIntMaxCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntMax, QorIntMaxI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntMinArray, QorIntMinArrayI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntMinCst, QorIntMinCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntMin, QorIntMinI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntRecDivCst, QorIntRecDivCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntSquare, QorIntSquareI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntTimesCst, QorIntTimesCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntTimes, QorIntTimesI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Log, QorLogI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumAbs, QorNumAbsI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumDivCst, QorNumDivCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumDiv, QorNumDivI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumMaxArray, QorNumMaxArrayI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumMaxCst, QorNumMaxCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumMax, QorNumMaxI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumMinArray, QorNumMinArrayI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumMinCst, QorNumMinCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumMin, QorNumMinI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumPowerCst, QorNumPowerCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumPower, QorNumPowerI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumRecDivCst, QorNumRecDivCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumRecPowerCst, QorNumRecPowerCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumSquare, QorNumSquareI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumTimesCst, QorNumTimesCstI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumTimes, QorNumTimesI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Sin, QorSinI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Tan, QorTanI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumCeil, QorNumCeilI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumFloor, QorNumFloorI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumTrunc, QorNumTruncI>(context);
  QorXmlRegisterSingle<QorXmlInfo_DistToInt, QorDistToIntI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumFract, QorNumFractI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumRound, QorNumRoundI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumToInt, QorNumToIntI>(context);
  QorXmlRegisterVariant<QorXmlInfo_IntSum>(context, QorXmlTagDef::QorXmlIntSum);
  QorXmlRegisterVariant<QorXmlInfo_NumSum>(context, QorXmlTagDef::QorXmlNumSum);
  QorXmlRegisterVariant<QorXmlInfo_IntOpposite>(context, QorXmlTagDef::QorXmlIntOpposite);
  QorXmlRegisterVariant<QorXmlInfo_NumOpposite>(context, QorXmlTagDef::QorXmlNumOpposite);
  // The min and max array tags name array elements too (never read as such:
  // the single table is looked at first).
  context->registerXMLArray(new QorXmlInfo_IntMaxArray(context));
  context->registerXMLArray(new QorXmlInfo_IntMinArray(context));
  context->registerXMLArray(new QorXmlInfo_NumMaxArray(context));
  context->registerXMLArray(new QorXmlInfo_NumMinArray(context));
}

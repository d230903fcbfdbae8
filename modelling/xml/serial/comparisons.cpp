// Comparison constraints between two expressions or an expression and a
// constant; the read-only forms build ranges or comparison nodes.
#include <memory>

#include "modelling/constraints/comparison.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/num_expr.h"
#include "modelling/xml/serial/serial_common.h"

namespace {

bool isIntExpr(const QorNumExprI* e) { return e && e->isType(QorIntExprI::GetTypeInfo()); }

QorRtti* named(QorExtractableI* x, QorXmlElement* element) {
  if (const char* name = QorXmlInfo::readName(element)) x->setName(name);
  return x;
}

}  // namespace

// "numEq", "numGe", "numLe", "intGt", "intLt": two operands.
template <class Node, const char* const* Tag>
class QorXmlBinaryComparisonInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlBinaryComparisonInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const Node*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const Node* node, QorXmlElement* element) {
    if (node->getLeft() && !writeChild(writer, element, QorXmlTagDef::Expr1, node->getLeft())) return false;
    if (!node->getRight()) return true;
    return writeChild(writer, element, QorXmlTagDef::Expr2, node->getRight());
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* left = readChild(reader, element, QorXmlTagDef::Expr1, QorNumExprI::GetTypeInfo());
    QorRtti* right = left ? readChild(reader, element, QorXmlTagDef::Expr2, QorNumExprI::GetTypeInfo()) : nullptr;
    if (!right) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) Node(env, static_cast<QorNumExprI*>(left), static_cast<QorNumExprI*>(right), readName(element));
  }
};

namespace {
constexpr const char* NumEqTag = QorXmlTagDef::QorXmlNumEq;
constexpr const char* NumGeTag = QorXmlTagDef::QorXmlNumGe;
constexpr const char* NumLeTag = QorXmlTagDef::QorXmlNumLe;
constexpr const char* NumGTTag = QorXmlTagDef::QorXmlNumGT;
constexpr const char* NumLTTag = QorXmlTagDef::QorXmlNumLT;
}  // namespace
typedef QorXmlBinaryComparisonInfo<QorNumEqI, &NumEqTag> QorXmlInfo_NumEq;
typedef QorXmlBinaryComparisonInfo<QorNumGeI, &NumGeTag> QorXmlInfo_NumGe;
typedef QorXmlBinaryComparisonInfo<QorNumLeI, &NumLeTag> QorXmlInfo_NumLe;
typedef QorXmlBinaryComparisonInfo<QorNumGTI, &NumGTTag> QorXmlInfo_NumGT;
typedef QorXmlBinaryComparisonInfo<QorNumLTI, &NumLTTag> QorXmlInfo_NumLT;

// Not-equal: four tags by the operands' kinds and the constant form.
class QorXmlInfo_NumNeq : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlNumNeq)
 public:
  explicit QorXmlInfo_NumNeq(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorXmlElement* getTagElement(QorXmlWriter writer, const QorRtti* object) override {
    return getTagElement(writer, static_cast<const QorDiffI*>(object));
  }
  virtual QorXmlElement* getTagElement(QorXmlWriter writer, const QorDiffI* diff) {
    if (diff->getExpr2())
      return writer->createElement(isIntExpr(diff->getExpr1()) && isIntExpr(diff->getExpr2())
                                       ? QorXmlTagDef::QorXmlIntNeq
                                       : QorXmlTagDef::QorXmlNumNeq);
    return writer->createElement(isIntExpr(diff->getExpr1()) ? QorXmlTagDef::QorXmlIntNeqCst
                                                             : QorXmlTagDef::QorXmlNumNeqCst);
  }
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorDiffI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorDiffI* diff, QorXmlElement* element) {
    if (!writeChild(writer, element, diff->getExpr2() ? QorXmlTagDef::Expr1 : QorXmlTagDef::Expr, diff->getExpr1()))
      return false;
    if (diff->getExpr2()) return writeChild(writer, element, QorXmlTagDef::Expr2, diff->getExpr2());
    writer->addAttribute(element, QorXmlAttributeDef::Cst, writer->num(diff->getConstant()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    return readPair(reader, element, QorNumExprI::GetTypeInfo());
  }

 protected:
  static QorRtti* readPair(QorXmlReader reader, QorXmlElement* element, QorTypeInfo type) {
    QorRtti* a = readChild(reader, element, QorXmlTagDef::Expr1, type);
    QorRtti* b = a ? readChild(reader, element, QorXmlTagDef::Expr2, type) : nullptr;
    if (!b) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorDiffI(env, static_cast<QorNumExprI*>(a), static_cast<QorNumExprI*>(b), readName(element));
  }
  static QorRtti* readConstant(QorXmlReader reader, QorXmlElement* element, QorTypeInfo type) {
    QorRtti* a = readChild(reader, element, QorXmlTagDef::Expr, type);
    const char* cst = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::Cst);
    if (!a || !cst) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorDiffI(env, static_cast<QorNumExprI*>(a), QorXmlReaderI::string2Num(cst), readName(element));
  }
};

class QorXmlInfo_IntNeq : public QorXmlInfo_NumNeq {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlIntNeq)
 public:
  explicit QorXmlInfo_IntNeq(QorXmlContextI* context) : QorXmlInfo_NumNeq(context) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    return readPair(reader, element, QorIntExprI::GetTypeInfo());
  }
};
class QorXmlInfo_NumNeqCst : public QorXmlInfo_NumNeq {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlNumNeqCst)
 public:
  explicit QorXmlInfo_NumNeqCst(QorXmlContextI* context) : QorXmlInfo_NumNeq(context) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    return readConstant(reader, element, QorNumExprI::GetTypeInfo());
  }
};
class QorXmlInfo_IntNeqCst : public QorXmlInfo_NumNeq {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlIntNeqCst)
 public:
  explicit QorXmlInfo_IntNeqCst(QorXmlContextI* context) : QorXmlInfo_NumNeq(context) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    return readConstant(reader, element, QorIntExprI::GetTypeInfo());
  }
};

// Read-only operator forms: the modelling layer's operators decide the class built.
enum class QorXmlCmp { Eq, Ge, Le, Gt, Lt };

template <const char* const* Tag, QorXmlCmp Op>
class QorXmlIntComparisonInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlIntComparisonInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* a = readChild(reader, element, QorXmlTagDef::Expr1, QorIntExprI::GetTypeInfo());
    QorRtti* b = a ? readChild(reader, element, QorXmlTagDef::Expr2, QorIntExprI::GetTypeInfo()) : nullptr;
    if (!b) return nullptr;
    QorNumExprArg left(static_cast<QorNumExprI*>(a)), right(static_cast<QorNumExprI*>(b));
    QorConstraint c = Op == QorXmlCmp::Eq ? (left == right) : Op == QorXmlCmp::Ge ? (left >= right) : (left <= right);
    return named(c.getImpl(), element);
  }
};

template <const char* const* Tag, QorXmlCmp Op, bool Integer>
class QorXmlConstComparisonInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlConstComparisonInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* a = readChild(reader, element, QorXmlTagDef::Expr,
                           Integer ? QorIntExprI::GetTypeInfo() : QorNumExprI::GetTypeInfo());
    if (!a || !checkAttExistence(reader, element, QorXmlAttributeDef::Cst)) return nullptr;
    double c = 0;
    long k = 0;
    if (Integer)
      QorXmlReaderI::getIntAttribute(element, QorXmlAttributeDef::Cst, k);
    else
      QorXmlReaderI::getNumAttribute(element, QorXmlAttributeDef::Cst, c);
    if (Integer) c = static_cast<double>(k);
    QorNumExprArg e(static_cast<QorNumExprI*>(a));
    QorIntExprArg ie(static_cast<QorIntExprI*>(a));
    QorRange r = Op == QorXmlCmp::Eq   ? (e == c)
                 : Op == QorXmlCmp::Ge ? (e >= c)
                 : Op == QorXmlCmp::Le ? (e <= c)
                 : Op == QorXmlCmp::Gt ? (ie > k)
                                       : (ie < k);
    return named(r.getImpl(), element);
  }
};

namespace {
constexpr const char* IntEqTag = QorXmlTagDef::QorXmlIntEq;
constexpr const char* IntGeTag = QorXmlTagDef::QorXmlIntGe;
constexpr const char* IntLeTag = QorXmlTagDef::QorXmlIntLe;
constexpr const char* NumEqCstTag = QorXmlTagDef::QorXmlNumEqCst;
constexpr const char* NumGeCstTag = QorXmlTagDef::QorXmlNumGeCst;
constexpr const char* NumLeCstTag = QorXmlTagDef::QorXmlNumLeCst;
constexpr const char* IntEqCstTag = QorXmlTagDef::QorXmlIntEqCst;
constexpr const char* IntGeCstTag = QorXmlTagDef::QorXmlIntGeCst;
constexpr const char* IntLeCstTag = QorXmlTagDef::QorXmlIntLeCst;
constexpr const char* IntGtCstTag = QorXmlTagDef::QorXmlIntGtCst;
constexpr const char* IntLtCstTag = QorXmlTagDef::QorXmlIntLtCst;
}  // namespace
typedef QorXmlIntComparisonInfo<&IntEqTag, QorXmlCmp::Eq> QorXmlInfo_IntEq;
typedef QorXmlIntComparisonInfo<&IntGeTag, QorXmlCmp::Ge> QorXmlInfo_IntGe;
typedef QorXmlIntComparisonInfo<&IntLeTag, QorXmlCmp::Le> QorXmlInfo_IntLe;
typedef QorXmlConstComparisonInfo<&NumEqCstTag, QorXmlCmp::Eq, false> QorXmlInfo_NumEqCst;
typedef QorXmlConstComparisonInfo<&NumGeCstTag, QorXmlCmp::Ge, false> QorXmlInfo_NumGeCst;
typedef QorXmlConstComparisonInfo<&NumLeCstTag, QorXmlCmp::Le, false> QorXmlInfo_NumLeCst;
typedef QorXmlConstComparisonInfo<&IntEqCstTag, QorXmlCmp::Eq, true> QorXmlInfo_IntEqCst;
typedef QorXmlConstComparisonInfo<&IntGeCstTag, QorXmlCmp::Ge, true> QorXmlInfo_IntGeCst;
typedef QorXmlConstComparisonInfo<&IntLeCstTag, QorXmlCmp::Le, true> QorXmlInfo_IntLeCst;
typedef QorXmlConstComparisonInfo<&IntGtCstTag, QorXmlCmp::Gt, true> QorXmlInfo_IntGtCst;
typedef QorXmlConstComparisonInfo<&IntLtCstTag, QorXmlCmp::Lt, true> QorXmlInfo_IntLtCst;

void QorXmlRegisterComparisons(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_NumEq, QorNumEqI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumGe, QorNumGeI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumLT, QorNumLTI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumGT, QorNumGTI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumLe, QorNumLeI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumNeq, QorDiffI>(context);
  QorXmlRegisterVariant<QorXmlInfo_IntNeq>(context, QorXmlTagDef::QorXmlIntNeq);
  QorXmlRegisterVariant<QorXmlInfo_IntNeqCst>(context, QorXmlTagDef::QorXmlIntNeqCst);
  QorXmlRegisterVariant<QorXmlInfo_NumNeqCst>(context, QorXmlTagDef::QorXmlNumNeqCst);
  QorXmlRegisterVariant<QorXmlInfo_IntEq>(context, QorXmlTagDef::QorXmlIntEq);
  QorXmlRegisterVariant<QorXmlInfo_IntLe>(context, QorXmlTagDef::QorXmlIntLe);
  QorXmlRegisterVariant<QorXmlInfo_IntGe>(context, QorXmlTagDef::QorXmlIntGe);
  QorXmlRegisterVariant<QorXmlInfo_NumGeCst>(context, QorXmlTagDef::QorXmlNumGeCst);
  QorXmlRegisterVariant<QorXmlInfo_NumLeCst>(context, QorXmlTagDef::QorXmlNumLeCst);
  QorXmlRegisterVariant<QorXmlInfo_NumEqCst>(context, QorXmlTagDef::QorXmlNumEqCst);
  QorXmlRegisterVariant<QorXmlInfo_IntEqCst>(context, QorXmlTagDef::QorXmlIntEqCst);
  QorXmlRegisterVariant<QorXmlInfo_IntGeCst>(context, QorXmlTagDef::QorXmlIntGeCst);
  QorXmlRegisterVariant<QorXmlInfo_IntLeCst>(context, QorXmlTagDef::QorXmlIntLeCst);
  QorXmlRegisterVariant<QorXmlInfo_IntGtCst>(context, QorXmlTagDef::QorXmlIntGtCst);
  QorXmlRegisterVariant<QorXmlInfo_IntLtCst>(context, QorXmlTagDef::QorXmlIntLtCst);
}

// Models inside models, objectives, ranges and the generic expression
// classes (which are never written).
#include <cmath>
#include <memory>

#include "modelling/constraints/constraint.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/xml/serial/serial_common.h"
#include "modelling/xml/xml_exceptions.h"

template <class Info, class Model>
QorModelI* CREATE_ITERATOR_TERM(QorXmlReader reader, QorXmlElement* element, Info* info, Model*) {
  QorEnvI* env = reader.getEnvImpl();
  QorModelI* model = new (env) QorModelI(env, QorXmlInfo::readName(element));
  for (const auto& node : element->getChildren()) {
    if (node->getType() != QorXmlNodeI::ELEMENT) continue;
    if (!info->checkSubElement(reader, static_cast<QorXmlElement*>(node.get()), model)) {
      QorModel(model).end();
      return nullptr;
    }
  }
  return model;
}

class QorXmlInfo_Model : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlModel)
 public:
  explicit QorXmlInfo_Model(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorModelI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorModelI* model, QorXmlElement* element) {
    for (QorModelI::Iterator it(model); it.ok(); ++it)
      if (!writeRtti(writer, element, *it, nullptr)) return false;
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    return CREATE_ITERATOR_TERM(reader, element, this, static_cast<QorModelI*>(nullptr));
  }
  using QorXmlInfo::checkSubElement;
  bool checkSubElement(QorXmlReader reader, QorXmlElement* child, QorModelI* model) {
    long id;
    if (!getRefInChild(reader, child, id)) return false;
    QorRtti* object = reader->getRttiById(id);
    if (!object || !object->isType(QorExtractableI::GetTypeInfo())) return false;
    model->add(static_cast<QorExtractableI*>(object));
    return true;
  }
};

class QorXmlInfo_Objective : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlObjective)
 public:
  explicit QorXmlInfo_Objective(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorObjectiveI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorObjectiveI* objective, QorXmlElement* element) {
    return setObjective(writer, element, objective);
  }
  bool setObjective(QorXmlWriter writer, QorXmlElement* element, const QorObjectiveI* objective) {
    writer->addAttribute(element, QorXmlAttributeDef::Sense,
                         objective->getSense() == -1 ? QorXmlAttributeValue::Maximize : QorXmlAttributeValue::Minimize);
    const QorNumExprI* expr = objective->getExpr();
    if (!expr) return false;
    return writeRtti(writer, element, expr, nullptr);
  }
  static int getObjectiveSense(QorXmlReader, QorXmlElement* element) {
    const char* sense = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::Sense);
    return sense && std::strcmp(sense, QorXmlAttributeValue::Maximize) == 0 ? -1 : 1;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorRtti* expr = readChild(reader, QorXmlReaderI::getFirstSubElement(element), nullptr, QorNumExprI::GetTypeInfo());
    if (!expr) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorObjectiveI(env, static_cast<QorNumExprI*>(expr), getObjectiveSense(reader, element),
                                   readName(element));
  }
  void writeSolution(QorXmlWriter writer, QorSolution solution, QorExtractable x) override {
    const QorObjectiveI* objective = static_cast<const QorObjectiveI*>(x.getImpl());
    QorXmlElement* entry = setCommonValueXml(writer, objective);
    writer->addElement(entry);
    writer->addAttribute(entry, QorXmlAttributeDef::SolutionValue,
                         writer->num(solution.getImpl()->getSafeObjective(objective)->getValue()));
  }
  bool readSolution(QorXmlReader reader, QorSolution solution, QorXmlElement* entry) override {
    long id;
    if (!QorXmlReaderI::getIntAttribute(entry, QorXmlAttributeDef::Id, id)) return false;
    if (!reader->checkTypeOfObjectById(QorObjectiveI::GetTypeInfo(), id)) return false;
    QorObjectiveI* objective = static_cast<QorObjectiveI*>(reader->getRttiById(id));
    QorSavedObjectiveI* saved = solution.getImpl()->getAndAddObjective(objective);
    double value;
    if (QorXmlReaderI::getNumAttribute(entry, QorXmlAttributeDef::SolutionValue, value)) saved->setValue(value);
    return true;
  }
};

class QorXmlInfo_Range : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlRange)
 public:
  explicit QorXmlInfo_Range(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorRangeI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorRangeI* range, QorXmlElement* element) {
    return setBounds(writer, element, range) && setRangeExpr(writer, element, range);
  }
  bool setBounds(QorXmlWriter writer, QorXmlElement* element, const QorRangeI* range) {
    writer->addAttribute(element, QorXmlAttributeDef::LowerBound, writer->num(range->getLB()));
    writer->addAttribute(element, QorXmlAttributeDef::UpperBound, writer->num(range->getUB()));
    return true;
  }
  bool setRangeExpr(QorXmlWriter writer, QorXmlElement* element, const QorRangeI* range) {
    std::unique_ptr<QorXmlElement> expr(writer->createElement(QorXmlTagDef::Expr));
    if (range->getExpr() && !writeRtti(writer, expr.get(), range->getExpr(), nullptr)) return false;
    writer->addSubElement(element, expr.release());
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    double lb = 0, ub = INFINITY;
    QorXmlReaderI::getNumAttribute(element, QorXmlAttributeDef::LowerBound, lb);
    QorXmlReaderI::getNumAttribute(element, QorXmlAttributeDef::UpperBound, ub);
    QorRtti* expr = readChild(reader, element, QorXmlTagDef::Expr, QorNumExprI::GetTypeInfo());
    if (!expr) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorRangeI(env, lb, static_cast<QorNumExprI*>(expr), ub, readName(element));
  }
};

// The base expression classes have no form of their own.
template <const char* const* Tag>
class QorXmlGenericExprInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlGenericExprInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter, const QorRtti*, QorXmlElement*) override { return false; }
  QorRtti* read(QorXmlReader, QorXmlElement*) override { return nullptr; }
};
namespace {
constexpr const char* NumExprTag = QorXmlTagDef::QorXmlNumExpr;
constexpr const char* IntExprTag = QorXmlTagDef::QorXmlIntExpr;
}  // namespace
typedef QorXmlGenericExprInfo<&NumExprTag> QorXmlInfo_NumExpr;
typedef QorXmlGenericExprInfo<&IntExprTag> QorXmlInfo_IntExpr;

// Constraints in general: never registered, refuses both ways.
class QorXmlInfo_Constraint : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlConstraint)
 public:
  explicit QorXmlInfo_Constraint(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter, const QorRtti*, QorXmlElement*) override { throw QorXmlWriteConstraint(); }
  QorRtti* read(QorXmlReader, QorXmlElement*) override { throw QorXmlReadConstraint(); }
};

void QorXmlRegisterModels(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_Model, QorModelI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntExpr, QorIntExprI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumExpr, QorNumExprI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Objective, QorObjectiveI>(context);
  QorXmlRegisterSingle<QorXmlInfo_Range, QorRangeI>(context);
}

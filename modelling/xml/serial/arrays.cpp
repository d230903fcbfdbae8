// Array elements: written inside the element of the object that holds the
// array, read back into an array cell registered under the element's "Id".
#include <memory>

#include "modelling/constraints/constraint.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/sos.h"
#include "modelling/setvars/set_vars.h"
#include "modelling/xml/serial/serial_common.h"

namespace {

// One array kind: its tag and the class every member must have.
template <const char* const* Tag, class Member, bool SkipRefused = false>
class QorXmlArrayInfo : public QorXmlInfo {
 public:
  static const char* getTagName() { return *Tag; }
  const char* getTag() const override { return *Tag; }
  explicit QorXmlArrayInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}

  long write(QorXmlWriter writer, const QorExtractableArray* array, QorXmlElement* element) override {
    std::unique_ptr<QorXmlElement> arrayElement(setCommonArrayXml(writer, array));
    if (!setVarContent(writer, *array, arrayElement.get())) return -1;
    const char* id = arrayElement->getAttributeValue(QorXmlAttributeDef::Id);
    writer->addSubElement(element, arrayElement.release());
    return writer->string2Int(id);
  }

  bool setVarContent(QorXmlWriter writer, const QorExtractableArray& array, QorXmlElement* arrayElement) {
    for (long i = 0; i < array.getSize(); ++i)
      if (!array[i] || !writeRtti(writer, arrayElement, array[i], nullptr)) return false;
    return true;
  }

  QorExtractableArray* readXmlArray(QorXmlReader reader, QorXmlElement* element) override {
    if (SkipRefused) return CREATE_ITERATOR_TERM_FOR_ARRAY(reader, element, this, static_cast<QorExtractableArray*>(nullptr));
    QorExtractableArray* cell = QorXmlNewArrayCell(reader.getEnvImpl());
    for (const auto& node : element->getChildren()) {
      if (node->getType() != QorXmlNodeI::ELEMENT) continue;
      if (!checkSubElement(reader, static_cast<QorXmlElement*>(node.get()), cell)) return nullptr;
    }
    return cell;
  }

  using QorXmlInfo::checkSubElement;
  bool checkSubElement(QorXmlReader reader, QorXmlElement* child, QorExtractableArray* array) override {
    long id;
    bool ok = getRefInChild(reader, child, id) && reader->checkTypeOfObjectById(Member::GetTypeInfo(), id);
    if (ok) array->add(QorExtractable(static_cast<QorExtractableI*>(reader->getRttiById(id))));
    return ok || SkipRefused;
  }
};

constexpr const char* NumVarArrayTag = QorXmlTagDef::QorXmlNumVarArray;
constexpr const char* IntVarArrayTag = QorXmlTagDef::QorXmlIntVarArray;
constexpr const char* BoolVarArrayTag = QorXmlTagDef::QorXmlBoolVarArray;
constexpr const char* SemiContVarArrayTag = QorXmlTagDef::QorXmlSemiContVarArray;
constexpr const char* IntSetVarArrayTag = QorXmlTagDef::QorXmlIntSetVarArray;
constexpr const char* NumExprArrayTag = QorXmlTagDef::QorXmlNumExprArray;
constexpr const char* IntExprArrayTag = QorXmlTagDef::QorXmlIntExprArray;
constexpr const char* ConstraintArrayTag = QorXmlTagDef::QorXmlConstraintArray;
constexpr const char* RangeArrayTag = QorXmlTagDef::QorXmlRangeArray;
constexpr const char* SOS1ArrayTag = QorXmlTagDef::QorXmlSOS1Array;
constexpr const char* SOS2ArrayTag = QorXmlTagDef::QorXmlSOS2Array;

}  // namespace

typedef QorXmlArrayInfo<&NumVarArrayTag, QorNumVarI> QorXmlInfo_NumVarArray;
typedef QorXmlArrayInfo<&IntVarArrayTag, QorNumVarI> QorXmlInfo_IntVarArray;
typedef QorXmlArrayInfo<&BoolVarArrayTag, QorNumVarI> QorXmlInfo_BoolVarArray;
typedef QorXmlArrayInfo<&SemiContVarArrayTag, QorSemiContVarI, true> QorXmlInfo_SemiContVarArray;
typedef QorXmlArrayInfo<&IntSetVarArrayTag, QorIntSetVarI> QorXmlInfo_IntSetVarArray;
typedef QorXmlArrayInfo<&NumExprArrayTag, QorNumExprI> QorXmlInfo_NumExprArray;
typedef QorXmlArrayInfo<&IntExprArrayTag, QorIntExprI> QorXmlInfo_IntExprArray;
typedef QorXmlArrayInfo<&ConstraintArrayTag, QorConstraintI> QorXmlInfo_ConstraintArray;
typedef QorXmlArrayInfo<&RangeArrayTag, QorRangeI> QorXmlInfo_RangeArray;
typedef QorXmlArrayInfo<&SOS1ArrayTag, QorSOS1I> QorXmlInfo_SOS1Array;
typedef QorXmlArrayInfo<&SOS2ArrayTag, QorSOS2I> QorXmlInfo_SOS2Array;

void QorXmlRegisterArrays(QorXmlContextI* context) {
  context->registerXMLArray(new QorXmlInfo_BoolVarArray(context));
  context->registerXMLArray(new QorXmlInfo_ConstraintArray(context));
  context->registerXMLArray(new QorXmlInfo_IntExprArray(context));
  context->registerXMLArray(new QorXmlInfo_IntVarArray(context));
  context->registerXMLArray(new QorXmlInfo_NumExprArray(context));
  context->registerXMLArray(new QorXmlInfo_IntSetVarArray(context));
  context->registerXMLArray(new QorXmlInfo_NumVarArray(context));
  context->registerXMLArray(new QorXmlInfo_RangeArray(context));
  context->registerXMLArray(new QorXmlInfo_SemiContVarArray(context));
  context->registerXMLArray(new QorXmlInfo_SOS1Array(context));
  context->registerXMLArray(new QorXmlInfo_SOS2Array(context));
}

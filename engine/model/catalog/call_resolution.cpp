// Resolution of parsed calls, operator expressions and array literals.
#include <cstring>

#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/model/catalog/reader_base.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"

namespace {

constexpr int64_t kCountMismatch = 9007199254740991LL;
constexpr size_t kDescriptionSize = 1024;

bool fitsParameter(const QacLaParameter& p, QacLaFlavor wanted) {
  switch (p.kind) {
    case QacLaParameter::Node:
      return p.getNode() && QacLaCatalog::convertsTo(p.getNode()->getFlavor(), wanted);
    case QacLaParameter::Number:
      return QacLaCatalog::convertsTo(QacIsExactInteger(p.getNumber()) ? QacLaFlavor::Int : QacLaFlavor::Float,
                                      wanted);
    default:
      return wanted == QacLaFlavor::Unknown;
  }
}

}  // namespace

int64_t QacLaParamList::tryMatch(const QacLaSignature* s) const {
  if (_count < s->minParams || _count > s->maxParams) return kCountMismatch;
  for (int64_t i = 0; i < _count; ++i) {
    if (!fitsParameter(_params[i], s->getParamFlavor(i))) return i;
  }
  return -1;
}

void QacLaParamList::prepareForCall(const QacLaSignature* s) {
  for (int64_t i = 0; i < _count; ++i) {
    QacLaParameter& p = _params[i];
    double v;
    if (!s->isChildParam(i) && p.kind == QacLaParameter::Node && QacLaConstantValue(p.getNode(), v)) {
      p.kind = QacLaParameter::Number;
      p.first = QacLaParameter::bitsOf(v);
    }
  }
  for (int64_t i = _count; i < s->maxParams; ++i) {
    QacLaFlavor f = s->getParamFlavor(i);
    if (f == QacLaFlavor::Int || f == QacLaFlavor::Float) {
      append(QacLaParameter::number(s->getDefault(i)));
    } else {
      append(QacLaParameter::node(nullptr));
    }
  }
}

const QacLaSignature* QacLaCatalog::chooseOverload(const QacLaOperation& operation, const QacLaParamList& list,
                                                   int64_t version, int64_t& firstUnfit) {
  firstUnfit = -1;
  for (int64_t k = 0; k < operation.overloadCount; ++k) {
    const QacLaSignature* s = operation.overloads[k];
    if (!s->isInVersion(version)) continue;
    int64_t m = list.tryMatch(s);
    if (m == -1) return s;
    firstUnfit = m;
  }
  return nullptr;
}

QacLaObject* QacLaCatalog::parseFunction(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                         const QacLaOperation& operation, QacLaParamList* list,
                                         int64_t version) const {
  reader->getModel()->setPendingLocation(location);
  struct Release {
    QacLaParamList* list;
    ~Release() { delete list; }
  } release{list};
  return doParseFunction(location, reader, operation, list, version);
}

QacLaObject* QacLaCatalog::doParseFunction(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                           const QacLaOperation& operation, QacLaParamList* list,
                                           int64_t version) const {
  const QacLaSignature* only = operation.overloads[0];
  if (operation.overloadCount == 1 && only->hasFlag(QacLaSignature::FreeArguments)) {
    return only->constructObject(location, reader, list);
  }
  QacLaErrorReporter* reporter = reader->getErrorReporter();
  int64_t inWindow = 0;
  const QacLaSignature* single = nullptr;
  for (int64_t k = 0; k < operation.overloadCount; ++k) {
    if (operation.overloads[k]->isInVersion(version)) {
      ++inWindow;
      single = operation.overloads[k];
    }
  }
  if (inWindow == 0) {
    reporter->errorNotFunction(location, operation.getName());
    return nullptr;
  }
  if (!list->verifyNormalFunctionParams(reporter)) return nullptr;
  const int64_t n = list->getCount();
  if (inWindow == 1 && (n < single->minParams || n > single->maxParams)) {
    if (single->minParams == single->maxParams) {
      reporter->errorWrongNbParams(location, single->name, single->minParams);
    } else {
      reporter->errorWrongNbParams2(location, single->name, single->minParams, single->maxParams);
    }
    return nullptr;
  }
  int64_t firstUnfit = -1;
  if (const QacLaSignature* s = chooseOverload(operation, *list, version, firstUnfit)) {
    if (list->hasTrailingComma() && !s->hasFlag(QacLaSignature::TrailingCommaAllowed)) {
      reporter->errorTrailingCommaNotAllowed(list->trailingComma);
      return nullptr;
    }
    list->prepareForCall(s);
    return s->constructObject(location, reader, list);
  }
  if (inWindow == 1) {
    const QacLaParameter& p = (*list)[firstUnfit];
    reporter->errorCantConvertParam(p.location, firstUnfit + 1, single->name, p.getFlavorName(),
                                    QacLaGetFlavorName(single->getParamFlavor(firstUnfit)));
    return nullptr;
  }
  char flavors[kDescriptionSize];
  list->printParamFlavors(flavors, sizeof flavors);
  QacLaErrorReporterBase::MessageGroup group(*reporter, 38);
  reporter->errorOverloadedFunction(location, operation.getName(), flavors);
  for (int64_t k = 0; k < operation.overloadCount; ++k) {
    const QacLaSignature* s = operation.overloads[k];
    if (s->isInVersion(version)) reporter->errorOverloadedCandidate(location, s->prototype);
  }
  return nullptr;
}

QacLaObject* QacLaCatalog::parseOperator(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                         const QacLaOperation& operation, QacLaParamList* list,
                                         int64_t version) const {
  QacLaErrorReporter* reporter = reader->getErrorReporter();
  for (const QacLaParameter& p : *list) {
    if (p.kind == QacLaParameter::Number) continue;
    if (p.kind != QacLaParameter::Node || !QacLaUsableNode(reporter, p.getNode())) return nullptr;
  }
  int64_t firstUnfit;
  if (const QacLaSignature* s = chooseOverload(operation, *list, version, firstUnfit)) {
    return s->constructObject(location, reader, list);
  }
  char description[kDescriptionSize];
  const char* symbol = operation.getName();
  if (list->getCount() == 1) {
    QacSafeStrcpy(description, symbol, sizeof description);
    QacSafeStrcat(description, (*list)[0].getFlavorName(), sizeof description);
  } else if (list->getCount() >= 2) {
    QacSafeStrcpy(description, (*list)[0].getFlavorName(), sizeof description);
    QacSafeStrcat(description, " ", sizeof description);
    QacSafeStrcat(description, symbol, sizeof description);
    QacSafeStrcat(description, " ", sizeof description);
    QacSafeStrcat(description, (*list)[1].getFlavorName(), sizeof description);
  } else {
    QacSafeStrcpy(description, symbol, sizeof description);
  }
  QacLaErrorReporterBase::MessageGroup group(*reporter, 40);
  reporter->errorOverloadedOperator(location, description);
  for (int64_t k = 0; k < operation.overloadCount; ++k) {
    const QacLaSignature* s = operation.overloads[k];
    if (s->isInVersion(version)) reporter->errorOverloadedCandidate(location, s->prototype);
  }
  return nullptr;
}

QacLaObject* QacLaCatalog::parseArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                      const QacLaSignature* signature, QacLaParamList* list) const {
  reader->getModel()->setPendingLocation(location);
  struct Release {
    QacLaParamList* list;
    ~Release() { delete list; }
  } release{list};
  return doParseArray(location, reader, signature, list);
}

QacLaObject* QacLaCatalog::doParseArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                        const QacLaSignature* signature, QacLaParamList* list) const {
  if (list->getCount() == 0) return signature->constructObject(location, reader, list);
  QacLaErrorReporter* reporter = reader->getErrorReporter();
  int64_t named = list->getNamedParameterIndex();
  if (named >= 0) {
    reporter->errorAttributeInArray((*list)[named].location);
    return nullptr;
  }
  if (!list->verifyNotPairsOrTriplets(reporter)) return nullptr;
  for (const QacLaParameter& p : *list) {
    if (p.kind == QacLaParameter::Number || p.kind == QacLaParameter::Range) continue;
    if (p.kind != QacLaParameter::Node || !QacLaUsableNode(reporter, p.getNode())) return nullptr;
  }
  return signature->constructObject(location, reader, list);
}

QacLaObject* QacLaCatalog::constructIntArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                             QacLaParamList* list) const {
  return intArraySignature->constructObject(location, reader, list);
}

QacLaObject* QacLaCatalog::constructFloatArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                               QacLaParamList* list) const {
  return floatArraySignature->constructObject(location, reader, list);
}

QacLaObject* QacLaCatalog::constructIntervalVarArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                                     QacLaParamList* list) const {
  return intervalVarArraySignature->constructObject(location, reader, list);
}

QacLaObject* QacLaCatalog::constructTupleSet(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                             QacLaParamList* list) const {
  return tupleSetSignature->constructObject(location, reader, list);
}

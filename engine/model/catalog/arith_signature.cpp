#include "engine/model/catalog/arith_signature.h"

#include "engine/model/errors/reporter.h"
#include "engine/model/nodes.h"

bool QacLaChildCheckedSignature::doCheckObject(const QacLaObject* node) const {
  long k = 0;
  for (int64_t i = 0; i < maxParams && k < node->getNbChildren(); ++i) {
    if (!isChildParam(i)) continue;
    const QacLaObject* child = node->getChild(k++);
    QacLaFlavor wanted = getParamFlavor(i);
    if (child && child->isKindOf(wanted)) continue;
    // A child still of flavor unknown fails without a report.
    if (QacLaErrorReporter* reporter = node->getModel()->getErrorReporter())
      errorCantConvertChild(reporter, child, long(i + 1), wanted);
    return false;
  }
  return true;
}

QacLaParamList* QacLaChildCheckedSignature::getParameters(QacAllocator*, const QacLaObject* node) const {
  QacLaParamList* list = new QacLaParamList;
  if (maxParams == AnyNumberOfChildren) {
    for (long i = 0; i < node->getNbChildren(); ++i) list->append(QacLaParameter::node(node->getChild(i)));
    return list;
  }
  // The last parameter that must be written.
  int64_t last = minParams - 1;
  long child = 0;
  int number = 0;
  for (int64_t i = 0; i < maxParams; ++i) {
    if (isChildParam(i)) {
      if (child++ < node->getNbChildren()) last = i;
      continue;
    }
    double v = number < node->getNbNumbers() ? node->getNumber(number) : getDefault(i);
    ++number;
    // Not equal to itself: a NaN is always written.
    if (i < minParams || !(v == getDefault(i))) last = i;
  }
  child = 0;
  number = 0;
  for (int64_t i = 0; i <= last; ++i) {
    if (isChildParam(i)) {
      const QacLaObject* c = child < node->getNbChildren() ? node->getChild(child) : nullptr;
      ++child;
      list->append(QacLaParameter::node(const_cast<QacLaObject*>(c)));
    } else {
      list->append(QacLaParameter::number(number < node->getNbNumbers() ? node->getNumber(number) : getDefault(i)));
      ++number;
    }
  }
  return list;
}

QacLaObject* QacLaBuildConditional(QacLaModelReaderBase* reader, QacLaParamList* args) {
  return reader->getModel()->createConditional(QacLaSignature::nodeArg(reader, args, 0),
                                               QacLaSignature::nodeArg(reader, args, 1),
                                               QacLaSignature::nodeArg(reader, args, 2));
}

QacLaObject* QacLaBuildAffine(QacLaModelReaderBase* reader, QacLaParamList* args) {
  return reader->getModel()->createAffine(QacLaSignature::intArg(args, 0), QacLaSignature::nodeArg(reader, args, 1),
                                          QacLaSignature::intArg(args, 2));
}

QacLaObject* QacLaExprArrayArg(QacLaModelReaderBase* reader, QacLaParamList* args, int64_t i) {
  QacLaObject* array = QacLaSignature::nodeArg(reader, args, i);
  if (!array) return nullptr;
  if (array->isType(QacLaType::IntArray))
    return reader->getModel()->getAsIntExprArray(static_cast<const QacLaIntArray*>(array));
  if (array->isType(QacLaType::FloatArray))
    return reader->getModel()->getAsFloatExprArray(static_cast<const QacLaFloatArray*>(array));
  return array;
}

QacLaObject* QacLaFloatArrayArg(QacLaModelReaderBase* reader, QacLaParamList* args, int64_t i) {
  QacLaObject* array = QacLaSignature::nodeArg(reader, args, i);
  if (array && array->isType(QacLaType::IntArray))
    return reader->getModel()->getAsFloatArray(static_cast<const QacLaIntArray*>(array));
  return array;
}

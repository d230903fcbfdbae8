#include "engine/model/catalog/arith_signature.h"

#include "engine/model/errors/reporter.h"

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

QacLaObject* QacLaBuildConditional(QacLaModelReaderBase* reader, QacLaParamList* args) {
  return reader->getModel()->createConditional(QacLaSignature::nodeArg(reader, args, 0),
                                               QacLaSignature::nodeArg(reader, args, 1),
                                               QacLaSignature::nodeArg(reader, args, 2));
}

QacLaObject* QacLaBuildAffine(QacLaModelReaderBase* reader, QacLaParamList* args) {
  return reader->getModel()->createAffine(QacLaSignature::intArg(args, 0), QacLaSignature::nodeArg(reader, args, 1),
                                          QacLaSignature::intArg(args, 2));
}

#include "engine/model/catalog/signature.h"

#include "engine/model/convert/converter.h"

#include "engine/presolve/model_evaluator.h"

#include <cmath>

#include "engine/model/catalog/number_writer.h"
#include "engine/model/catalog/parsed_args.h"
#include "engine/model/catalog/reader_base.h"
#include "engine/model/errors/reporter.h"


QacLaSignature::QacLaSignature(const char* name, const char* prototype, uint16_t index, QacLaFlavor resultFlavor,
                               QacLaType objectType, int64_t baseFlags, uint8_t variant, int64_t minParams,
                               int64_t maxParams, int64_t setTimesMark, int64_t trailingComma)
    : name(name),
      prototype(prototype),
      minParams(minParams),
      maxParams(maxParams),
      flags(uint16_t(baseFlags | (setTimesMark << 2) | (trailingComma << 3))),
      index(index),
      resultFlavor(uint8_t(resultFlavor)),
      objectType(uint8_t(objectType)),
      variant(variant) {}

QacLaSignature::QacLaSignature(const QacLaSignatureData& d)
    : QacLaSignature(d.name, d.prototype, d.index, d.resultFlavor, d.objectType,
                     d.flags & ~uint16_t(SetTimesMark | TrailingCommaAllowed), d.variant, d.minParams, d.maxParams,
                     (d.flags & SetTimesMark) ? 1 : 0, (d.flags & TrailingCommaAllowed) ? 1 : 0) {
  if (d.maxParams > 0) setParams(d.paramSpecs, d.defaults);
  rangeRules = d.rangeRules;
  elementFlavor = d.elementFlavor;
  priority = d.priority;
  minVersion = d.minVersion;
  maxVersion = d.maxVersion;
  if ((flags & FreeArguments) || elementFlavor != 0) maxChildren = AnyNumberOfChildren;
}

void QacLaSignature::convert(QacLaCPConverter* converter, const QacLaObject* node) const {
  converter->convertNode(node, this);
}

void QacLaSignature::linConvert(QacsLinearizerI*, QacLaCPConverter*, const QacLaObject*) const {}

void QacLaSignature::evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const {
  evaluator->setDefaultEval(node);
}

void QacLaSignature::kestrixConvert(QacLaKxConverter*, const QacLaObject*) const {}

void QacLaSignature::lsConvert(QacLaLSConverter*, const QacLaObject*) const {}

void QacLaSignature::setParams(const ParamSpec* specs, const double* defs) {
  paramSpecs = specs;
  defaults = defs;
  int64_t n = 0;
  int64_t i = 0;
  for (; i < minParams; ++i) n += (specs[i] & ChildBit) ? 1 : 0;
  minChildren = n;
  for (; i < maxParams; ++i) n += (specs[i] & ChildBit) ? 1 : 0;
  maxChildren = n;
}

int64_t QacLaSignature::childPosition(int64_t i) const {
  if (!isChildParam(i)) return -1;
  int64_t k = 0;
  for (int64_t j = 0; j < i; ++j) k += isChildParam(j) ? 1 : 0;
  return k;
}

void QacLaSignature::errorCantConvertChild(QacLaErrorReporter* reporter, const QacLaObject* child, long position,
                                           QacLaFlavor wanted) const {
  if (!child || child->getFlavor() == QacLaFlavor::Unknown) return;
  reporter->errorCantConvertChild(child, position, name, QacLaGetFlavorName(child->getFlavor()),
                                  QacLaGetFlavorName(wanted));
}

void QacLaSignature::errorCantConvertArrayChild(QacLaErrorReporter* reporter, const QacLaObject* element, long index,
                                                QacLaFlavor wanted) const {
  if (!element || element->getFlavor() == QacLaFlavor::Unknown) return;
  reporter->errorCantConvertArrayChild(element, index, name, QacLaGetFlavorName(element->getFlavor()),
                                       QacLaGetFlavorName(wanted));
}

int QacLaCmpSignatures(const QacLaSignature* a, const QacLaSignature* b) {
  if (a->objectType != b->objectType) return a->objectType < b->objectType ? -1 : 1;
  if (a->index != b->index) return a->index < b->index ? -1 : 1;
  return 0;
}

bool QacLaSignature::checkNumberRanges(QacLaModelReaderBase* reader, const QacLaParamList* args) const {
  if (!rangeRules) return true;
  for (int64_t i = 0; i < maxParams && i < args->getCount(); ++i) {
    int64_t lo, hi;
    switch (rangeRules[i]) {
      case SignedTime:
        lo = QorIntervalMin;
        hi = QorIntervalMax;
        break;
      case NonNegative:
        lo = 0;
        hi = QacIntMax;
        break;
      case Bit:
        lo = 0;
        hi = 1;
        break;
      default:
        continue;
    }
    const QacLaParameter& p = (*args)[i];
    double v = p.kind == QacLaParameter::Number ? p.getNumber() : 0;
    if (!(v >= double(lo) && v <= double(hi)) || (rangeRules[i] == Bit && v != 0 && v != 1)) {
      reader->getErrorReporter()->errorIntParamOutOfRange(p.location, long(i + 1), name, lo, hi);
      return false;
    }
  }
  return true;
}

QacLaObject* QacLaSignature::nodeArg(QacLaModelReaderBase* reader, const QacLaParamList* args, int64_t i) {
  return reader->getAsObject((*args)[i]);
}

long QacLaSignature::intArg(const QacLaParamList* args, int64_t i) {
  const QacLaParameter& p = (*args)[i];
  return p.kind == QacLaParameter::Number ? long(std::trunc(p.getNumber())) : 0;
}

double QacLaSignature::floatArg(const QacLaParamList* args, int64_t i) {
  const QacLaParameter& p = (*args)[i];
  return p.kind == QacLaParameter::Number ? p.getNumber() : 0;
}

// The families of signature classes. A family derives its classes from
// QacLaSignature (`using QacLaSignature::QacLaSignature;`, one class or one
// template instance per overload), overrides the slots it gives, reads its
// completed arguments with nodeArg/intArg/floatArg after checkNumberRanges,
// and registers each class under its row's class name in a function listed
// here. Rows no family registers stop with "Not implemented" when used.
#include "engine/model/catalog/signature_table.h"

#include <cstring>

#include "engine/model/errors/reporter.h"

void QacLaRegisterDataSignatures(QacLaSignatureFamilies& families);
void QacLaRegisterFloatEvaluations(QacLaSignatureFamilies& families);
void QacLaRegisterIntEvaluations(QacLaSignatureFamilies& families);
void QacLaRegisterLogicSignatures(QacLaSignatureFamilies& families);
void QacLaRegisterAggregateSignatures(QacLaSignatureFamilies& families);
void QacLaRegisterGlobalSignatures(QacLaSignatureFamilies& families);
void QacLaRegisterObjectiveSignatures(QacLaSignatureFamilies& families);
void QacLaRegisterSearchSignatures(QacLaSignatureFamilies& families);

void QacLaRegisterSignatureFamilies(QacLaSignatureFamilies& families) {
  QacLaRegisterDataSignatures(families);
  QacLaRegisterFloatEvaluations(families);
  QacLaRegisterIntEvaluations(families);
  QacLaRegisterLogicSignatures(families);
  QacLaRegisterAggregateSignatures(families);
  QacLaRegisterGlobalSignatures(families);
  QacLaRegisterObjectiveSignatures(families);
  QacLaRegisterSearchSignatures(families);
}

void QacLaSignatureFamilies::set(const char* className, Maker maker) {
  for (int i = 0; i < QacLaNbBuiltinSignatures; ++i) {
    if (std::strcmp(QacLaSignatureRows[i].className, className) == 0) {
      _makers[i] = maker;
      return;
    }
  }
  throw QacLaErrorReporter::exceptionShouldNotBeReached(className);
}

void QacLaPendingSignature::stop() const { throw QacLaErrorReporter::exceptionNotImplemented(prototype); }

bool QacLaPendingSignature::doCheckObject(const QacLaObject*) const { stop(); }

QacLaObject* QacLaPendingSignature::constructObject(const QacLaLocation&, QacLaModelReaderBase*,
                                                    QacLaParamList*) const {
  stop();
}

QacLaParamList* QacLaPendingSignature::getParameters(QacAllocator*, const QacLaObject*) const { stop(); }

void QacLaPendingSignature::convert(QacLaCPConverter*, const QacLaObject*) const { stop(); }

void QacLaPendingSignature::linConvert(QacsLinearizerI*, QacLaCPConverter*, const QacLaObject*) const { stop(); }

void QacLaPendingSignature::evaluate(const QacLaObject*, QacLaModelEvaluator*) const { stop(); }

void QacLaPendingSignature::kestrixConvert(QacLaKxConverter*, const QacLaObject*) const { stop(); }

void QacLaPendingSignature::lsConvert(QacLaLSConverter*, const QacLaObject*) const { stop(); }

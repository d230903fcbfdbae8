// Objectives read from calls, and the custom evaluators and choosers, which
// live in the program and so are refused in model text.
#include "engine/model/catalog/arith_signature.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/objective.h"

namespace {

// The single expression, or the array of criteria, by the variant's kind.
template <bool Array>
class ObjectiveSignature final : public QacLaChildCheckedSignature {
 public:
  using QacLaChildCheckedSignature::QacLaChildCheckedSignature;
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    QacLaObject* argument = Array ? QacLaExprArrayArg(reader, args, 0) : nodeArg(reader, args, 0);
    if (!argument) return nullptr;
    return reader->getModel()->createObjectiveFromCatalog(variant, argument);
  }
};

using Refuse = QacLaObject* (*)(QacLaModel*, const char*, const QacLaLocation&, const QacLaParamList*);

template <Refuse R>
class CustomSignature final : public QacLaSignature {
 public:
  using QacLaSignature::QacLaSignature;
  bool doCheckObject(const QacLaObject*) const override { return true; }
  QacLaObject* constructObject(const QacLaLocation& location, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    return R(reader->getModel(), name, location, args);
  }
  QacLaParamList* getParameters(QacAllocator* allocator, const QacLaObject* node) const override {
    return QacLaCatalog::getObjectParameters(allocator, node);
  }
};

}  // namespace

void QacLaRegisterObjectiveSignatures(QacLaSignatureFamilies& f) {
  f.add<ObjectiveSignature<false>>("QacLaMinimize1Signature");
  f.add<ObjectiveSignature<false>>("QacLaMaximize1Signature");
  for (const char* name : {"QacLaMinimizeStaticLexSignature", "QacLaMaximizeStaticLexSignature",
                           "QacLaInternalMinimizeDynamicLexSignature", "QacLaInternalMaximizeDynamicLexSignature",
                           "QacLaMinimize2Signature", "QacLaMaximize2Signature", "QacLaInternalMinimizeSignature",
                           "QacLaInternalMaximizeSignature"})
    f.add<ObjectiveSignature<true>>(name);
  f.add<CustomSignature<&QacLaCatalog::createCustomVarEval>>("QacLaCustomVarEvalSignature");
  f.add<CustomSignature<&QacLaCatalog::createCustomValueEval>>("QacLaCustomValueEvalSignature");
  f.add<CustomSignature<&QacLaCatalog::createCustomVarChooser>>("QacLaCustomVarChooserSignature");
  f.add<CustomSignature<&QacLaCatalog::createCustomValueChooser>>("QacLaCustomValueChooserSignature");
}

// Functions registered at run time (the user black-box functions): each is a
// signature of its own over nodes of type UserObject.
#pragma once

#include <string>
#include <vector>

#include "engine/model/catalog/catalog.h"

class QacLaUserSignature final : public QacLaSignature {
 public:
  QacLaUserSignature(const char* name, const char* prototype, uint16_t index, QacLaFlavor result, uint8_t number,
                     int64_t nbArgs, const uint8_t* specs, void* userData, QacLaCatalog::EvaluateCallback evaluate,
                     QacLaCatalog::ConvertCallback convert, QacLaCatalog::KestrixConvertCallback kestrixConvert);

  bool doCheckObject(const QacLaObject*) const override { return true; }
  QacLaObject* constructObject(const QacLaLocation& location, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override;
  QacLaParamList* getParameters(QacAllocator* allocator, const QacLaObject* node) const override;
  void convert(QacLaCPConverter* converter, const QacLaObject* node) const override;
  void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const override;
  void kestrixConvert(QacLaKxConverter* converter, const QacLaObject* node) const override;

  void* getUserData() const { return _userData; }

 private:
  QacLaCatalog::EvaluateCallback _evaluate;
  QacLaCatalog::ConvertCallback _convert;
  QacLaCatalog::KestrixConvertCallback _kestrixConvert;
  void* _userData;
};

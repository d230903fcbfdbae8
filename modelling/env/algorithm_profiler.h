// The extraction callback of a profiler: kept as a named property of an
// algorithm, called by the extractors around each object of a model.
#pragma once

#include "modelling/env/rtti.h"

class QorExtractableI;
class QorAlgorithmI;

class QorAlgorithmProfilerCallbackI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorAlgorithmProfilerCallbackI, QorRttiEnvObjectI)
 public:
  static const char* const PROPERTY_NAME;
  explicit QorAlgorithmProfilerCallbackI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  virtual void enterExtraction(const QorExtractableI* object) = 0;
  virtual void exitExtraction(const QorExtractableI* object) = 0;
  // The callback an algorithm holds, or null.
  static QorAlgorithmProfilerCallbackI* Of(const QorAlgorithmI* algorithm);
};

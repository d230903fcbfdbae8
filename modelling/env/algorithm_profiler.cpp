#include "modelling/env/algorithm_profiler.h"

#include "modelling/env/algorithm.h"

const char* const QorAlgorithmProfilerCallbackI::PROPERTY_NAME = "__Alg_Profiler_CB";

QorAlgorithmProfilerCallbackI* QorAlgorithmProfilerCallbackI::Of(const QorAlgorithmI* algorithm) {
  if (!algorithm || !algorithm->hasProperty(PROPERTY_NAME)) return nullptr;
  return static_cast<QorAlgorithmProfilerCallbackI*>(algorithm->getAnyProperty(PROPERTY_NAME));
}

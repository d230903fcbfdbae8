// How a profiler follows a solver: an extraction callback kept as a named
// property of the algorithm, and the MIP library's phases as VORAX sections.
#pragma once

#include "language/printer/profiler.h"
#include "modelling/env/rtti.h"

class QorExtractableI;
class QorKalModelI;

// Called by extractors around the extraction of each object of a model.
class QorAlgorithmProfilerCallbackI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorAlgorithmProfilerCallbackI, QorRttiEnvObjectI)
 public:
  static const char* const PROPERTY_NAME;
  explicit QorAlgorithmProfilerCallbackI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  virtual void enterExtraction(const QorExtractableI* object) = 0;
  virtual void exitExtraction(const QorExtractableI* object) = 0;
};

// Labelled constraints accumulate in one EXTRACT node per label; objectives
// get an OBJECTIVE node.
class QorKalAlgorithmProfilerCallbackI : public QorAlgorithmProfilerCallbackI {
  QOR_RTTI_DECL(QorKalAlgorithmProfilerCallbackI, QorAlgorithmProfilerCallbackI)
 public:
  QorKalAlgorithmProfilerCallbackI(QorEnvI* env, QorKalModelI* model, QorKalProfilerI* profiler)
      : QorAlgorithmProfilerCallbackI(env), _model(model), _profiler(profiler) {}
  void enterExtraction(const QorExtractableI* object) override;
  void exitExtraction(const QorExtractableI* object) override;
  QorKalModelI* getModel() const { return _model; }

 private:
  QorKalModelI* _model;
  QorKalProfilerI* _profiler;
};

// The MIP library's profiling callback: turns its phase identifiers into
// VORAX sections of the profiler given as handle.
int QorKalProfilerCallbackFunction(const vrxenv* env, int id, void* handle);

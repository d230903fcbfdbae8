// How a profiler follows a solver: an extraction callback kept as a named
// property of the algorithm, and the MIP library's phases as VORAX sections.
#pragma once

#include "engine/api/cp_profiler.h"
#include "language/printer/profiler.h"
#include "modelling/env/algorithm_profiler.h"
#include "modelling/env/rtti.h"

class QorExtractableI;
class QorKalModelI;
class QorCPI;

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

// Memory of the constraint solver object.
class CPProfilerInfoProvider : public ProfilerInfoProvider {
 public:
  explicit CPProfilerInfoProvider(QorCPI* cp) : _cp(cp) {}
  void doGetCurrentMemory(long& peak, long& current) override;

 private:
  QorCPI* _cp;
};

// Turns the constraint engine's phases into CP sections of a profiler; the
// engine's readings go on the provider stack while one of its sections is open.
class QorKalCPProfilerI : public QorCPProfilerI {
 public:
  QorKalCPProfilerI(QorKalProfilerI* profiler, QorCPI* cp) : _profiler(profiler), _provider(cp) {}
  void enterSection(Section section, const char* name) override;
  void exitSection(Section section, const char* name) override;
  long getDepth() const { return _depth; }
  // The profiler's name of an engine section kind.
  static const char* SectionName(Section section);

 private:
  QorKalProfilerI* _profiler;
  CPProfilerInfoProvider _provider;
  long _depth = 0;
};

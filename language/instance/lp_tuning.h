// Parameter tuning of a model instance: the progress callback the runner
// derives from, its bridge to the MIP solver's tuning callback, the tuning
// operation and the warning about parameters that tuning discards.
// (QorKalModelI::tuneParam and QorKalModelI::warnVoraxParams).
#pragma once

#include "mip/callbacks/callbacks.h"
#include "mip/solver/solver.h"
#include "modelling/env/rtti.h"
#include "modelling/env/timer.h"

#include <string>

class QorKalModelI;

class QorKalTuningCallbackI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalTuningCallbackI, QorRttiEnvObjectI)
 public:
  explicit QorKalTuningCallbackI(QorEnvI* env);
  ~QorKalTuningCallbackI() override {}

  // A model is about to be generated; name may be null.
  virtual void notifyGenerate(QorKalModelI* model, const char* name) = 0;
  virtual void notifyStart(QorVoraxI* solver) = 0;
  virtual void notifyProgress() = 0;
  virtual void notifyEnd(QorVoraxI* solver) = 0;

  // The mean of the generate and the tune progress, in percent.
  double getProgress() const { return (_generateProgress + _tuneProgress) * 0.5; }
  // Estimated processor seconds left: 0 below 1 percent and when negative.
  double getRemaining() const;
  void setGenerateProgress(double percent);
  void setTuneProgress(double percent);
  double getGenerateProgress() const { return _generateProgress; }
  double getTuneProgress() const { return _tuneProgress; }
  QorTimer& getTimer() { return _timer; }

 private:
  QorTimer _timer;
  double _generateProgress = 0;
  double _tuneProgress = 0;
};

// Hands the solver's tuning progress to a QorKalTuningCallbackI (not owned).
class QorKalTuningCallbackBridgeI : public QorVorax::TuningCallbackI {
 public:
  QorKalTuningCallbackBridgeI(QorEnvI* env, QorVoraxI* solver, QorKalTuningCallbackI& callback);
  void main() override;
  QorVorax::CallbackI* duplicateCallback() const override;
  QorKalTuningCallbackI& getCallback() const { return _callback; }

 private:
  QorVoraxI* _solver;
  QorKalTuningCallbackI& _callback;
};

// The settings name of a solver parameter: its library name without the
// library prefix, in lower case.
std::string QorKalVoraxParamName(QorVoraxI* solver, int id);

// The runner's tuning callback: reports the progress of a tuning run on
// standard output.
#pragma once

#include "language/instance/lp_tuning.h"

class MyTuneCallback : public QorKalTuningCallbackI {
 public:
  explicit MyTuneCallback(QorEnvI* env) : QorKalTuningCallbackI(env) {}
  // "<<< Tuning generates <name>", the instance's name when name is null.
  void notifyGenerate(QorKalModelI* model, const char* name) override;
  void notifyStart(QorVoraxI*) override {}
  // "<<< Tuning progress <p>%  remaining <s>s >>>", one decimal each.
  void notifyProgress() override;
  void notifyEnd(QorVoraxI*) override {}
  // The progress line for the given figures, as notifyProgress prints it.
  static void PrintProgress(double progress, double remaining);
};

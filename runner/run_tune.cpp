// Parameter tuning: a run that tunes the MIP solver's parameters on the model
// and writes the best set found, then ends.
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>

#include "language/instance/lp_tuning.h"
#include "language/instance/model.h"
#include "language/instance/run_configuration.h"
#include "language/messages/exceptions.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "runner/command_line.h"
#include "runner/run_driver.h"
#include "runner/run_tune.h"

void MyTuneCallback::notifyGenerate(QorKalModelI* model, const char* name) {
  if (!name && !model) throw QorKalImplMissing(__FILE__, __LINE__);
  std::cout << "<<< Tuning generates " << (name ? name : model->getName()) << std::endl;
}

void MyTuneCallback::notifyProgress() { PrintProgress(getProgress(), getRemaining()); }

// Fixed notation with one decimal stays in force for later output.
void MyTuneCallback::PrintProgress(double progress, double remaining) {
  std::cout << std::fixed << std::setprecision(1) << "<<< Tuning progress " << progress << "% "
            << " remaining " << remaining << "s >>>" << std::dec << std::endl;
}

namespace {

// Releases a parameter set of the environment.
struct SetDeleter {
  void operator()(QorVorax::ParameterSetI* set) const { delete set; }
};
using SetHolder = std::unique_ptr<QorVorax::ParameterSetI, SetDeleter>;

}  // namespace

void QorKalRunZtrLp::tuneParams() {
  if (!commandLine.tuneFile) return;
  QorEnvI* e = env.getImpl();
  if (commandLine.projectMode) throw QorWrongUsage("Project files are not supported by this build.");
  const char* basePath = commandLine.modelPath ? commandLine.modelPath : "";
  bool ok = false;
  {
    // The configuration ends on every way out, before the run's result is thrown.
    struct Ender {
      QorKalRunConfigurationI* configuration;
      ~Ender() { configuration->end(); }
    } ender{makeRunConfiguration()};
    QorKalRunConfigurationI* configuration = ender.configuration;
    QorKalSettingsI* settings = configuration->getSettings();
    if (!settings) throw QorKalImplMissing(__FILE__, __LINE__);
    QorKalModelI* kalModel = configuration->getKalModel();
    const char* log = settings->getRunEngineLog();
    if (log && *log && kalModel->hasAlgorithm())
      installEngineLog(*kalModel->getAlgorithm(), QorKalBuildSourceName(e, log, basePath));
    SetHolder fixed(new (e) QorVorax::ParameterSetI(e));
    if (commandLine.verbose)
      fixed->setParam(QorVorax::IntParam(VRXPARAM_TuningDisplay), 2);
    else if (commandLine.quiet)
      fixed->setParam(QorVorax::IntParam(VRXPARAM_TuningDisplay), 0);
    if (commandLine.tuneFixedFile) {
      fixed->read(QorKalBuildSourceName(e, commandLine.tuneFixedFile, basePath));
      trace("tune fixed params", commandLine.tuneFixedFile);
    }
    MyTuneCallback callback(e);
    SetHolder result(new (e) QorVorax::ParameterSetI(e));
    ok = kalModel->tuneParam(*fixed, result.get(), &callback);
    if (ok) {
      result->write(QorKalBuildSourceName(e, commandLine.tuneFile, basePath));
      trace("tune params", commandLine.tuneFile);
    }
  }
  throw DoneException(ok ? 0 : 2);
}

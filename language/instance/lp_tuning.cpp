#include "language/instance/lp_tuning.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "language/instance/model.h"
#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/messages/message.h"
#include "language/messages/messages.h"
#include "modelling/env/env.h"

// ---- progress callback ----

QorKalTuningCallbackI::QorKalTuningCallbackI(QorEnvI* env) : QorRttiEnvObjectI(env), _timer(QorEnv(env)) {
  InitTypeIndex();
  _timer.start();
}

double QorKalTuningCallbackI::getRemaining() const {
  const double p = getProgress();
  if (p < 1) return 0;
  const double remaining = (100.0 / p - 1.0) * _timer.getTime();
  return remaining > 0 ? remaining : 0;
}

void QorKalTuningCallbackI::setGenerateProgress(double percent) {
  _generateProgress = percent;
  notifyProgress();
}

void QorKalTuningCallbackI::setTuneProgress(double percent) {
  _tuneProgress = percent;
  notifyProgress();
}

// ---- bridge ----

QorKalTuningCallbackBridgeI::QorKalTuningCallbackBridgeI(QorEnvI* env, QorVoraxI* solver,
                                                         QorKalTuningCallbackI& callback)
    : QorVorax::TuningCallbackI(env), _solver(solver), _callback(callback) {}

void QorKalTuningCallbackBridgeI::main() { _callback.setTuneProgress(_solver->getTuneProgress()); }

QorVorax::CallbackI* QorKalTuningCallbackBridgeI::duplicateCallback() const {
  return new (env) QorKalTuningCallbackBridgeI(env, _solver, _callback);
}

// ---- tuning ----

namespace {

// The settings of from, less those the solver object holds itself, into to.
void CopyUnpinned(const QorVorax::ParameterSetI& from, QorVorax::ParameterSetI& to) {
  to.clear();
  for (long k = 0; k < from.intIds.num; ++k)
    if (!QorVoraxI::IsPinnedParam(from.intIds[k])) to.setParam(QorVorax::IntParam(from.intIds[k]), from.intValues[k]);
  for (long k = 0; k < from.numIds.num; ++k)
    if (!QorVoraxI::IsPinnedParam(from.numIds[k])) to.setParam(QorVorax::NumParam(from.numIds[k]), from.numValues[k]);
  for (long k = 0; k < from.boolIds.num; ++k)
    if (!QorVoraxI::IsPinnedParam(from.boolIds[k]))
      to.setParam(QorVorax::BoolParam(from.boolIds[k]), from.boolValues[k]);
  for (long k = 0; k < from.strIds.num; ++k)
    if (!QorVoraxI::IsPinnedParam(from.strIds[k]))
      to.setParam(QorVorax::StringParam(from.strIds[k]), static_cast<const char*>(from.strValues[k]));
  for (long k = 0; k < from.longIds.num; ++k)
    if (!QorVoraxI::IsPinnedParam(from.longIds[k]))
      to.setParam(QorVorax::LongParam(from.longIds[k]), from.longValues[k]);
}

struct BridgeDeleter {
  void operator()(QorKalTuningCallbackBridgeI* bridge) const { delete bridge; }
};

}  // namespace

bool QorKalModelI::tuneParam(QorVorax::ParameterSetI& fixed, QorVorax::ParameterSetI* result,
                             QorKalTuningCallbackI* callback) {
  QorKalModelI& model = *this;
  if (!model.isGenerated()) {
    if (callback) callback->setGenerateProgress(0);
    model.generate();
  }
  if (callback) callback->setGenerateProgress(100);
  warnVoraxParams(nullptr);
  QorVoraxI* solver = model.getVorax();
  solver->setDefaults();
  std::unique_ptr<QorKalTuningCallbackBridgeI, BridgeDeleter> bridge;
  if (callback) bridge.reset(new (model.getAlgoEnv()) QorKalTuningCallbackBridgeI(model.getAlgoEnv(), solver, *callback));
  const int status = solver->tuneParam(&fixed, bridge.get());
  if (status == 0 && result) {
    QorVorax::ParameterSetI tuned(model.getAlgoEnv());
    tuned.extractFrom(solver);
    CopyUnpinned(tuned, *result);
  }
  if (callback) callback->setTuneProgress(100);
  return status == 0;
}

std::string QorKalVoraxParamName(QorVoraxI* solver, int id) {
  // Settings names that differ from the library's own.
  static const struct {
    int id;
    const char* name;
  } known[] = {{VRXPARAM_LPMethod, "rootalg"}, {VRXPARAM_TimeLimit, "timelimit"}};
  for (const auto& k : known)
    if (k.id == id) return k.name;
  char text[VRX_ERRBUF_SIZE] = {};
  if (VRXgetparamname(solver->getVoraxEnv(), id, text) != 0) return std::to_string(id);
  const char* name = text;
  if (std::strncmp(name, "VRX_PARAM_", 10) == 0) name += 10;
  std::string out;
  for (const char* c = name; *c; ++c) out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return out;
}

void QorKalModelI::warnVoraxParams(const char* file) const {
  const QorKalModelI& model = *this;
  if (!model.hasVorax()) return;
  QorVoraxI* solver = model.getVorax();
  if (!solver) return;
  QorVorax::ParameterSetI all(model.getAlgoEnv());
  solver->extractParameterSet(&all);
  QorVorax::ParameterSetI changed(model.getAlgoEnv());
  CopyUnpinned(all, changed);
  std::vector<int> ids;
  for (long k = 0; k < changed.intIds.num; ++k) ids.push_back(changed.intIds[k]);
  for (long k = 0; k < changed.numIds.num; ++k) ids.push_back(changed.numIds[k]);
  for (long k = 0; k < changed.boolIds.num; ++k) ids.push_back(changed.boolIds[k]);
  for (long k = 0; k < changed.strIds.num; ++k) ids.push_back(changed.strIds[k]);
  for (long k = 0; k < changed.longIds.num; ++k) ids.push_back(changed.longIds[k]);
  if (ids.empty()) return;
  std::string names;
  for (int id : ids) {
    if (!names.empty()) names += ' ';
    names += QorKalVoraxParamName(solver, id);
  }
  std::string description = model.getName() ? model.getName() : "";
  if (file) description += std::string(" in '") + file + "'";
  model.getErrorHandler()->warning(
      QorKalMessageImpl(QorKalMessages::MODEL_TUNE_IGNORES_PARAMS, description, std::to_string(ids.size()), names),
      QorKalLocationI::UNKNOWN);
}

// The constraint-engine kind of model instance: its printer on the engine,
// its check of the model's engine, its solution getter and its tear-down.
#include <ostream>

#include "engine/api/qorsolver.h"
#include "engine/core/engine/engine_state.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/service/service_engine.h"
#include "language/builder/factory.h"
#include "language/elements/model_definition.h"
#include "language/instance/model.h"
#include "language/instance/solution_getter.h"
#include "language/messages/exceptions.h"
#include "language/printer/printer.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

// Prints model objects for the engine in the language's syntax. It marks its
// engine with a property, so that one engine gets one printer.
class QorKalCpModelI::CPPrettyPrinter : public QorCPPrettyPrinterCallbackI {
public:
  CPPrettyPrinter(QorEnvI* env, QorAlgorithmI* algorithm) : _algorithm(algorithm) {
    if (algorithm->hasProperty(PROP_CP_PRETTY_PRINTER)) throw QorKalAssertFailed(__FILE__, __LINE__);
    algorithm->setAnyProperty(PROP_CP_PRETTY_PRINTER, static_cast<QorCPPrettyPrinterCallbackI*>(this));
    _printer = new (env) QorKalPrinterI(env);
  }
  ~CPPrettyPrinter() override {
    if (_algorithm && _algorithm->hasProperty(PROP_CP_PRETTY_PRINTER)) _algorithm->removeProperty(PROP_CP_PRETTY_PRINTER);
    delete _printer;
  }
  CPPrettyPrinter(const CPPrettyPrinter&) = delete;
  CPPrettyPrinter& operator=(const CPPrettyPrinter&) = delete;

  void display(std::ostream& out, const QorExtractableI* object) const override { _printer->print(out, object); }
  void printName(std::ostream& out, const QorExtractableI* object) const override { _printer->printName(out, object); }
  QorAlgorithmI* getAlgorithm() const { return _algorithm; }
  void detach() { _algorithm = nullptr; }

private:
  QorAlgorithmI* _algorithm;
  QorKalPrinterI* _printer;
};

QorKalCpModelI::QorKalCpModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorCPI* cp)
    : QorKalModelI(env, definition, cp) {
  setUp(cp);
}

QorKalCpModelI::QorKalCpModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorCPI* cp,
                               QorKalSettingsI* settings)
    : QorKalModelI(env, definition, cp, settings) {
  setUp(cp);
}

void QorKalCpModelI::setUp(QorCPI* cp) {
  _printer = nullptr;
  if (!cp) return;
  if (QorKalKorvelFactory::HasAttachedKal(cp)) {
    if (QorKalModelI* other = QorKalKorvelFactory::GetAttachedKal(cp)) other->forgetLabelCallback();
  }
  if (isDelayExtraction() && cp->getExtractCallback()) cp->setExtractCallback(nullptr);
  if (!cp->hasProperty(QorCPPrettyPrinterCallbackI::PROP_CP_PRETTY_PRINTER))
    _printer = new CPPrettyPrinter(cp->getEnv(), cp);
}

QorKalCpModelI::~QorKalCpModelI() {
  if (getEnv()->isEnding()) return;
  if (hasAlgorithm()) {
    getAlgorithm()->setExtractCallback(nullptr);
  }
  delete _printer;
  _printer = nullptr;
}

QorCPI* QorKalCpModelI::getCP() const {
  getModelDefinition()->checkUsing(QorKalModelDefinitionI::CP);
  return static_cast<QorCPI*>(getAlgorithm());
}

void QorKalCpModelI::removePrinter(QorAlgorithmI* algorithm) {
  if (!algorithm || !algorithm->getEnv()->getModelEvaluatorPop()) return;
  if (!_printer || _printer->getAlgorithm() != algorithm) return;
  _printer->detach();
  delete _printer;
  _printer = nullptr;
}

void QorKalCpModelI::removeAlgorithm(QorAlgorithmI* algorithm) {
  removePrinter(algorithm);
  QorKalModelI::removeAlgorithm(algorithm);
}

QorKalSolutionGetterI* QorKalCpModelI::newDefaultSolutionGetter() {
  return new (getAlgoEnv()) CpSolutionGetter(getAlgoEnv(), hasAlgorithm() ? getAlgorithm() : nullptr, this);
}

// ---------------------------------------------------------------- handle

namespace {

QorKalModelDefinitionI* checkedDefinition(QorKalModelDefinitionI* definition, QorEnvI* env) {
  if (!definition) throw QorKalImplMissing(__FILE__, __LINE__);
  if (env && env != definition->getEnv()) throw QorEnvironmentMismatch();
  return definition;
}

QorKalSettingsI* checkedSettings(QorKalSettingsI* settings) {
  if (!settings) throw QorKalImplMissing(__FILE__, __LINE__);
  return settings;
}

}  // namespace

QorKalModel::QorKalModel(QorKalModelDefinitionI* definition, QorCPI* cp)
    : QorKalModel(static_cast<QorEnvI*>(nullptr), definition, cp) {}

QorKalModel::QorKalModel(QorEnvI* env, QorKalModelDefinitionI* definition, QorCPI* cp) {
  QorKalModelDefinitionI* d = checkedDefinition(definition, env);
  _impl = new (d->getEnv()) QorKalCpModelI(d->getEnv(), d, cp);
}

QorKalModel::QorKalModel(QorKalSettingsI* settings, QorKalModelDefinitionI* definition, QorCPI* cp)
    : QorKalModel(static_cast<QorEnvI*>(nullptr), settings, definition, cp) {}

QorKalModel::QorKalModel(QorEnvI* env, QorKalSettingsI* settings, QorKalModelDefinitionI* definition, QorCPI* cp) {
  QorKalModelDefinitionI* d = checkedDefinition(definition, env);
  _impl = new (d->getEnv()) QorKalCpModelI(d->getEnv(), d, cp, checkedSettings(settings));
}

// ---------------------------------------------------------------- solution getter

QorCPI* CpSolutionGetter::cp() const {
  if (!_algorithm) throw QorKalAssertFailed(__FILE__, __LINE__);
  return static_cast<QorCPI*>(_algorithm);
}

bool CpSolutionGetter::isSolutionAvailable() const {
  if (!isValid()) return false;
  // Nothing to read before the engine's first search; afterwards values come
  // from the current engine state or the solution the solver kept.
  QacCPIEngineView* view = cp()->getEngineInstance()->getEngineView();
  if (!view || view->getMode() == 0) return false;
  return QorCP(cp())._isAllFixed();
}

bool CpSolutionGetter::hasObjValue() const { return cp()->hasObjective(); }
double CpSolutionGetter::getObjValue() const { return cp()->getObjValue(); }
int64_t CpSolutionGetter::getNumberOfCriteria() const { return cp()->getNumberOfCriteria(); }
double CpSolutionGetter::getObjValue(int64_t index) const { return cp()->getObjValue((long)index); }

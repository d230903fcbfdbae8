// The queued tasks: script blocks and the checks of assert statements.
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_labels.h"
#include "language/evaluator/label_callback.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "language/instance/model.h"
#include "language/instance/solution_getter.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"

namespace {

// Keeps a solution getter active for the life of the guard.
struct ActiveGetter {
  QorKalSolutionGetterI* getter;
  explicit ActiveGetter(QorKalSolutionGetterI* g) : getter(g) {
    if (getter) getter->activate();
  }
  ~ActiveGetter() {
    if (getter) getter->desactivate();
  }
};

QorKalSolutionGetterI* SolutionGetterOf(const QorKalLoader& loader) {
  QorKalModelI* model = loader.getModel();
  return model ? model->getCurrentSolutionGetter() : nullptr;
}

// Installed on the model evaluator while an assert is evaluated: a labelled
// constraint that does not hold is reported by its label at its location.
class AssertLabelCallback : public QorAdvLabelCallbackI {
 public:
  AssertLabelCallback(QorEnvI* env, QorAlgorithmI* evaluator, QorKalErrorHandlerI& handler)
      : QorAdvLabelCallbackI(env), _evaluatorAlgorithm(evaluator), _handler(handler) {
    const char* property = QorAdvLabelCallbackI::CALLBACK_PROPERTY_NAME;
    if (evaluator->hasProperty(property)) {
      auto* previous = static_cast<QorRttiEnvObjectI*>(evaluator->getAnyProperty(property));
      if (previous && !previous->isType(QorAdvLabelCallbackI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
      _previous = previous;
      _hadPrevious = true;
    }
    evaluator->setAnyProperty(property, static_cast<QorLabelCallbackI*>(this));
  }
  ~AssertLabelCallback() override { restore(); }

  void restore() {
    if (_restored) return;
    _restored = true;
    if (getEnv()->isEnding()) return;
    const char* property = QorAdvLabelCallbackI::CALLBACK_PROPERTY_NAME;
    if (_hadPrevious)
      _evaluatorAlgorithm->setAnyProperty(property, _previous);
    else
      _evaluatorAlgorithm->removeProperty(property);
  }

  long main(const char* label) override {
    const QorKalLocationI& location = QorKalKorvelFactory::GetLocation(getConstraint());
    // The index names and values of the failing instance need string arrays,
    // not built yet: the label and the location are reported.
    _handler.assertFail(label, nullptr, nullptr, location);
    return 0;
  }

 private:
  QorAlgorithmI* _evaluatorAlgorithm;
  QorKalErrorHandlerI& _handler;
  void* _previous = nullptr;
  bool _hadPrevious = false;
  bool _restored = false;
};

// One assert under the error handler: a false assertion or an error while it is
// evaluated ends in "Model assertion failed." at the assert.
class MyAssertAction : public QorKalErrorHandlerI::TryCatchAction {
 public:
  MyAssertAction(QorKalLoader& loader, const QorKalAssertNode& node)
      : TryCatchAction(loader.getEnv()), _loader(loader), _node(node) {}

  void doTry() override {
    const QorKalKorvelFactory& factory = _loader.getFactory();
    QorKalValue evaluated = _loader.getValue(*_node.getNode(0));
    QorEnvI* env = factory.getModelEnv();
    QorAlgorithmI* evaluator = env->getModelEvaluator();
    AssertLabelCallback* callback =
        evaluator ? new (env) AssertLabelCallback(env, evaluator, _loader.getErrorHandler()) : nullptr;
    QorKalValue snapshot;
    try {
      snapshot = factory.snapshotValue(evaluated);
    } catch (...) {
      if (callback) delete callback;
      throw;
    }
    if (callback) delete callback;
    switch (snapshot.getTag()) {
      case QorKalValue::LONG:
        _passed = snapshot.getLong() > 0;
        break;
      case QorKalValue::DOUBLE:
        _passed = snapshot.getDouble() > 0;
        break;
      default:
        _passed = false;
    }
    ReleaseAllResources(factory, evaluated);
    ReleaseExpr(factory, evaluated);
  }
  void doFinally(QorKalErrorHandlerI& handler) override {
    if (!_passed || isCaught()) handler.error(QorKalMessageImpl(QorKalMessages::LOADER_ASSERT_FAIL), getLocation());
  }
  const QorKalLocationI& getLocation() const override { return _loader.getLocation(_node); }

 private:
  QorKalLoader& _loader;
  const QorKalAssertNode& _node;
  bool _passed = false;
};

struct ProfilerSection {
  const QorKalSettingsI& settings;
  int section;
  ProfilerSection(const QorKalSettingsI& s, int sec, const char* name) : settings(s), section(sec) {
    settings.enterProfilerSection(section, name);
  }
  ~ProfilerSection() { settings.exitProfilerSection(section); }
};

}  // namespace

void ScriptingTask::process(QorKalLoader& loader) const {
  loader.checkAbort();
  QorKalLoaderScriptingI* scripting = loader.getScripting();
  if (!scripting || !_thunk) return;
  if (!_postProcessing) {
    scripting->executeThunk(_thunk);
    return;
  }
  scripting->clearModelPropertyCache(_thunk);
  ActiveGetter getter(SolutionGetterOf(loader));
  scripting->executeThunk(_thunk);
}

void AssertTask::process(QorKalLoader& loader) const {
  loader.checkAbort();
  QorKalSolutionGetterI* getter = nullptr;
  if (_postProcessing) {
    getter = SolutionGetterOf(loader);
    if (getter && getter->isIntermediateSolution()) return;
  }
  ActiveGetter active(getter);
  QorKalSettingsI& settings = loader.getSettings();
  if (settings.isSkipAssert()) {
    if (!loader.isAssertSkipReported()) {
      loader.setAssertSkipReported();
      loader.getErrorHandler().warning(QorKalMessageImpl(QorKalMessages::MODEL_ASSERT_SKIP), QorKalLocationI::UNKNOWN);
    }
    return;
  }
  const char* name = nullptr;
  if (settings.getProfiler()) {
    if (auto* expressionNode = dynamic_cast<const QorKalExpressionNode*>(_node->getNode(0)))
      name = FindConstraintName(*expressionNode->getExpression());
  }
  ProfilerSection section(settings, QorKalProfilerI::ASSERT, name);
  settings.setProfilerLocation(loader.getLocation(*_node));
  loader.getErrorHandler().tryCatch(new (loader.getEnv()) MyAssertAction(loader, *_node));
}

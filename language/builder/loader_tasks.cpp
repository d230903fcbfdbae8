// The queued tasks: script blocks and the checks of assert statements.
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_labels.h"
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

// One assert under the error handler: a false assertion or an error while it is
// evaluated ends in "Model assertion failed." at the assert.
class MyAssertAction : public QorKalErrorHandlerI::TryCatchAction {
 public:
  MyAssertAction(QorKalLoader& loader, const QorKalAssertNode& node)
      : TryCatchAction(loader.getEnv()), _loader(loader), _node(node) {}

  void doTry() override {
    const QorKalKorvelFactory& factory = _loader.getFactory();
    QorKalValue evaluated = _loader.getValue(*_node.getNode(0));
    QorKalValue snapshot = factory.snapshotValue(evaluated);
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

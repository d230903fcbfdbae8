// The loader itself: construction, the order of its phases, the scope chain
// and name lookup, processing tasks, and the visits of the model's frame
// (root, templates, script blocks, asserts, patterns).
#include <cstring>

#include "language/builder/factory.h"
#include "language/builder/initializers.h"
#include "language/builder/loader.h"
#include "language/printer/forms_tuples.h"
#include "language/elements/element_table.h"
#include "language/elements/model_definition.h"
#include "language/instance/model.h"
#include "language/instance/scripting_hook.h"
#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/run/settings.h"
#include "language/types/element_definition.h"
#include "modelling/env/algorithm.h"
#include "modelling/objects/model.h"
#include "src/data/data_source.h"
#include "src/data/loader.h"
#include "src/data/custom_handler.h"
#include "language/instance/model.h"

// ---- exceptions ----

ElementNotAvailable::ElementNotAvailable(const char* name, const QorKalLocationI& location)
    : QorKalExceptionImpl(QorKalMessages::ELEMENT_NOT_AVAILABLE, name ? name : "") {
  setLocation(&location);
}

// ---- scopes ----

QorKalLoader::Scope::Scope(QorEnvI* env, Scope* parent) : QorKalScope<QorKalValue>(env, parent) {}

QorKalLoader::Scope::~Scope() = default;

QorKalScope<QorKalValue>* QorKalLoader::Scope::newScope() {
  Scope* child = new (getEnv()) Scope(getEnv(), this);
  child->anonymous = true;
  return child;
}

int QorKalLoader::Scope::getEffectivePhase() const {
  const Scope* s = this;
  const Scope* last = this;
  for (; s; s = s->getParentScope()) {
    if (s->phase != INHERIT) return s->phase;
    last = s;
  }
  return last->phase;
}

QorKalElementTable* QorKalLoader::Scope::findElementTable() const {
  for (const Scope* s = this; s; s = s->getParentScope())
    if (s->elementTable) return s->elementTable;
  return nullptr;
}

bool QorKalLoader::Scope::find(const char* name, QorKalValue& value) {
  if (_table.find(name, value) == 0) return true;
  if (!isolated && _parent && _parent->find(name, value)) return true;
  return findElement(name, value);
}

bool QorKalLoader::Scope::findElement(const char* name, QorKalValue& value) {
  if (!isElementAvailable(name)) return false;
  QorKalElementTable* table = findElementTable();
  if (!table) return false;
  QorKalValue* found = table->getBuilderValueOrNull(name);
  if (!found) return false;
  value = *found;
  return true;
}

bool QorKalLoader::Scope::isElementAvailable(const char* name) const {
  for (const Scope* s = this; s; s = s->getParentScope()) {
    if (s->available) return s->available->count(QorKalMakeSymbol(getEnv(), name)) != 0;
    if (s->isolated) return true;
  }
  return true;
}

bool QorKalLoader::Scope::existsFormalParameter(const char* name) const {
  for (const Scope* s = this; s; s = s->getParentScope()) {
    if (s->_table.contains(name)) return true;
    if (s->isolated) break;
  }
  return false;
}

QorKalValue QorKalLoader::Scope::get(const char* name) {
  QorKalValue value;
  if (!find(name, value)) throw QorKalInternal("invalid loader scope", name ? name : "");
  return value;
}

QorKalValue QorKalLoader::Scope::get(const char* name, const QorKalLocationI& location) {
  QorKalValue value;
  if (!find(name, value)) throw ElementNotAvailable(name, location);
  return value;
}

// ---- construction ----

QorKalLoader::QorKalLoader(QorKalModelI& model) : QorEnvObjectI(model.getEnv()), _model(&model) {
  _settings = model.getSettings();
  _elementTable = model.getElementTable();
  _korvelModel = model.getKorvelModel();
  QorEnvI* modelEnv = model.hasAlgorithm() ? model.getAlgorithm()->getEnv() : model.getEnv();
  init(modelEnv, model.getEnv());
}

QorKalLoader::QorKalLoader(QorEnvI* env, QorKalSettingsI& settings, QorKalElementTable& table, QorModelI* korvelModel)
    : QorEnvObjectI(env), _settings(&settings), _elementTable(&table), _korvelModel(korvelModel) {
  init(env, env);
}

void QorKalLoader::init(QorEnvI* modelEnv, QorEnvI* dataEnv) {
  QorKalRegisterTupleExceptionConverters();
  if (!_settings || !_elementTable) throw QorKalAssertFailed(__FILE__, __LINE__);
  _factory = new QorKalKorvelFactory(modelEnv, dataEnv, *_settings);
  _withLocations = _settings->isWithLocations() != 0;
  _useSortedSets = _settings->isUseSortedSets() != 0;
  _scope = new (getEnv()) Scope(getEnv(), nullptr);
  _scope->phase = INHERIT;
  _scope->elementTable = _elementTable;
  _scope->anonymous = false;
  _scope->isolated = false;
  resetCurrentValue();
}

QorKalLoader::~QorKalLoader() {
  if (!getEnv()->isEnding()) {
    while (_scope) {
      Scope* parent = _scope->getParentScope();
      delete _scope;
      _scope = parent;
    }
    endTasks(_preTasks);
    endTasks(_postTasks);
  }
  delete _recordedQualifiers;
  delete _factory;
}

// ---- services ----

QorKalErrorHandlerI& QorKalLoader::getErrorHandler() const { return _elementTable->getErrorHandler(); }

QorKalLoaderScriptingI* QorKalLoader::getScripting() const {
  if (_scripting) return _scripting;
  if (_model) {
    try {
      return dynamic_cast<QorKalLoaderScriptingI*>(_model->getScripting());
    } catch (const QorKalException&) {
      return nullptr;  // an instance without scripting
    }
  }
  return nullptr;
}

bool QorKalLoader::usesMultipleEnv() const { return _factory->usesMultipleEnv(); }

long QorKalLoader::toSortSense(QorKalSetType::Modifier modifier) const {
  switch (modifier) {
    case QorKalSetType::ORDERED:
      return QorDataCollection::Unsorted;
    case QorKalSetType::SORTED:
      return QorDataCollection::Ascending;
    case QorKalSetType::REVERSED:
      return QorDataCollection::Descending;
    default:
      return _useSortedSets ? QorDataCollection::Ascending : QorDataCollection::Unsorted;
  }
}

void QorKalLoader::checkAbort() const {
  QorKalErrorHandlerI& handler = getErrorHandler();
  if (handler.getAbortLevel() > 0) handler.throwAborted();
}

QorKalValue QorKalLoader::getValue(const QorKalNode& node) {
  QorKalValue saved = _currentValue;
  try {
    node.acceptVisitor(*this);
  } catch (...) {
    _currentValue = saved;
    throw;
  }
  QorKalValue result = _currentValue;
  _currentValue = saved;
  return result;
}

const QorKalLocationI& QorKalLoader::GetLocation(QorEnvI* env, const QorKalSrcLoc& loc) {
  if (!loc.source) return QorKalLocationI::UNKNOWN;
  QorKalLocationI* l =
      QorKalLocationI::GetLocation(env, loc.firstLine, loc.firstColumn, loc.lastLine, loc.lastColumn, loc.source);
  if (!l) throw QorKalInternal("no location", __FILE__, __LINE__);
  return *l;
}

const QorKalLocationI& QorKalLoader::getLocation(const QorKalNode& node) const {
  return GetLocation(getEnv(), node.getLoc());
}

const QorKalLocationI& QorKalLoader::currentExtractable(QorExtractableI* object, const QorKalNode& node) {
  checkAbort();
  const QorKalLocationI* used = &QorKalLocationI::UNKNOWN;
  if (_withLocations && object) {
    if (QorKalKorvelFactory::HasLocation(object)) {
      used = &QorKalKorvelFactory::GetLocation(object);
    } else {
      used = &getLocation(node);
      QorKalKorvelFactory::addLocation(object, *used);
    }
  }
  QorKalValue v = QorKalValue::Pointer(object);
  v.setType(_currentValue.hasType() ? _currentValue.getType() : nullptr);
  if (_currentValue.hasLocation()) v.setLocation(_currentValue.getLocation());
  _currentValue = v;
  return *used;
}

// ---- declarations and tasks ----

void QorKalLoader::resolve(const char* name, QorKalInitializer* initializer, bool internal, long force) {
  if (!initializer) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (force == 0 && _scope && _scope->anonymous) {
    delete initializer;  // a local declaration of a re-visit
    return;
  }
  bool post = getEffectivePhase() == POST_PROCESSING;
  if (auto* loading = dynamic_cast<LoadingInitializer*>(initializer)) loading->setPostProcessing(post);
  _elementTable->resolve(QorKalMakeSymbol(getEnv(), name), initializer, internal, post);
}

void QorKalLoader::unresolvedExternal(const char* name, QorKalInitializer* initializer) {
  if (_scope && _scope->anonymous) {
    delete initializer;
    return;
  }
  _elementTable->unresolvedExternal(QorKalMakeSymbol(getEnv(), name), initializer);
}

void QorKalLoader::addTask(const QorKalProcessingTask* task) {
  int phase = getEffectivePhase();
  if (phase == POST_PROCESSING) {
    _postTasks.push_back(task);
    return;
  }
  _preTasks.push_back(task);
  // Between the objective and the constraints the pre-processing tasks have
  // already run: a block met there runs at once rather than never.
  if (phase == PRE_PROCESSED) {
    checkAbort();
    task->process(*this);
  }
}

void QorKalLoader::processTasks(const TaskArray& tasks) {
  // The array may grow while a task runs (a script that declares nothing does not,
  // but a late block may be queued); index access keeps that safe.
  for (size_t i = 0; i < tasks.size(); ++i) {
    checkAbort();
    tasks[i]->process(*this);
  }
}

void QorKalLoader::postProcessTasks() {
  _factory->clearModelEvaluator();
  processTasks(_postTasks);
}

void QorKalLoader::endTasks(TaskArray& tasks) {
  for (const QorKalProcessingTask* t : tasks) delete const_cast<QorKalProcessingTask*>(t);
  tasks.clear();
}

// ---- scopes ----

void QorKalLoader::pushScope(long isolated, long postProcessing, const NameSet& available) {
  if (!_scope) return;
  int effective = getEffectivePhase();
  QorKalScopePush<Scope>::push(&_scope);
  _scope->isolated = isolated != 0;
  if (postProcessing) {
    if (effective != POST_PROCESSING) _scope->phase = POST_PROCESSING;
  } else if (effective == POST_PROCESSING) {
    _scope->phase = PRE_PROCESSED;  // a pre-processing element read after the model was closed
  }
  _scope->available = &available;
}

void QorKalLoader::pushScope(int phase) {
  QorKalScopePush<Scope>::push(&_scope);
  _scope->phase = phase;
}

void QorKalLoader::popScope() {
  if (_scope && _scope->getParentScope()) QorKalScopePush<Scope>::pop(&_scope);
}

QorStringHashTable<QorKalValue>::Entry* QorKalLoader::newFormalParameter(const char* name, const QorKalType& type) {
  const char* interned = QorKalMakeSymbol(getEnv(), name);
  QorExtractableI* index = newIndex(*_factory, type);
  if (!index) throw QorKalAssertFailed(__FILE__, __LINE__);
  index->setNameNoNotif(interned);
  QorStringHashTable<QorKalValue>& table = _scope->getTable();
  table.addWithoutCheck(interned, QorKalValue::Pointer(index));
  return table.lookup(interned);
}

// ---- qualifiers recorded for labels ----

long QorKalLoader::recordQualifiersStart() {
  if (_qualifierDepth == 0) {
    delete _recordedQualifiers;
    _recordedQualifiers = new GeneratorArray();
  }
  ++_qualifierDepth;
  return (long)_recordedQualifiers->size();
}

void QorKalLoader::recordQualifiers(const GeneratorArray& generators) {
  if (_qualifierDepth > 0 && _recordedQualifiers)
    _recordedQualifiers->insert(_recordedQualifiers->end(), generators.begin(), generators.end());
}

void QorKalLoader::recordQualifiersEnd(long mark) {
  if (_qualifierDepth <= 0) throw QorKalAssertFailed(__FILE__, __LINE__);
  --_qualifierDepth;
  if (_qualifierDepth == 0) {
    delete _recordedQualifiers;
    _recordedQualifiers = nullptr;
  } else if (_recordedQualifiers && mark >= 0 && (size_t)mark <= _recordedQualifiers->size()) {
    _recordedQualifiers->resize((size_t)mark);
  }
}

// ---- phase steps ----

namespace {
// Leaves a profiler section on every path.
struct ProfilerSection {
  const QorKalSettingsI& settings;
  int section;
  ProfilerSection(const QorKalSettingsI& s, int sec, const char* name) : settings(s), section(sec) {
    settings.enterProfilerSection(section, name);
  }
  ~ProfilerSection() { settings.exitProfilerSection(section); }
};
}  // namespace

namespace {
// The model instance's handler registry, as the element loader asks for it.
class ModelCustomHandlers : public QorKalCustomDataHandlers {
public:
  explicit ModelCustomHandlers(const QorKalModelI* model) : _model(model) {}
  bool hasCustomDataHandler(const char* name) const override { return _model->hasCustomDataHandler(name); }
  QorKalCustomDataHandlerI* getCustomDataHandler(const char* name) const override {
    return _model->getCustomDataHandler(name);
  }
  void getCustomDataHandlerIds(std::vector<const char*>& names) const override {
    _model->getCustomDataHandlerIds(names);
  }

private:
  const QorKalModelI* _model;
};

class ModelDataScripting : public QorKalDataScripting {
public:
  explicit ModelDataScripting(QorKalLoaderScriptingI* scripting) : _scripting(scripting) {}
  bool executePrepare(const char* text, const QorKalLocationI& location) override {
    return _scripting->executePrepare(text, location);
  }
  long executeDataInvoke(const char* element, const char* function, const QorKalLocationI& location) override {
    return _scripting->executeDataInvoke(element, function, location);
  }

private:
  QorKalLoaderScriptingI* _scripting;
};
}  // namespace

void QorKalLoader::loadData() {
  if (!_dataSources || _dataSources->empty()) return;
  QorKalDataElementLoader elementLoader(*_elementTable, *_settings);
  ModelCustomHandlers handlers(_model);
  if (_model) elementLoader.setCustomDataHandlers(&handlers);
  QorKalLoaderScriptingI* scripting = getScripting();
  ModelDataScripting dataScripting(scripting);
  if (scripting) elementLoader.setDataScripting(&dataScripting);
  for (QorKalDataSourceI* source : *_dataSources) {
    if (!source) continue;
    ProfilerSection section(*_settings, QorKalProfilerI::LOAD_DATA, source->getDataSourceName());
    elementLoader.setCurrentDataSource(*source);
    source->setDataHandler(elementLoader);
    source->setErrorHandler(getErrorHandler());
    source->read();
  }
}

void QorKalLoader::closePreData() {
  checkAbort();
  if (getEffectivePhase() != PRE_DATA) return;
  loadData();
  if (_dataOnly) throw DataOnlyException();
  if (_settings->isUndefinedDataError()) _elementTable->errorUnresolvedExternals();
  {
    ProfilerSection section(*_settings, QorKalProfilerI::PRE_PROCESSING, nullptr);
    processTasks(_preTasks);
    if (QorKalLoaderScriptingI* scripting = getScripting()) scripting->closePreProcessing();
  }
  _scope->phase = PRE_PROCESSED;
}

void QorKalLoader::closePreProcessing() {
  checkAbort();
  int phase = getEffectivePhase();
  if (phase != PRE_DATA && phase != PRE_PROCESSED) return;
  closePreData();
  _scope->phase = POST_PROCESSING;
  _factory->clearModelEvaluator();
}

// ---- frame visits ----

void QorKalLoader::visitRoot(const QorKalRootNode& node) {
  checkAbort();
  _scope->phase = PRE_DATA;
  _objective = nullptr;
  try {
    visitComposite(node);
    closePreProcessing();
  } catch (const DataOnlyException&) {
    // a data-only load ends right after the data
  }
}

void QorKalLoader::visitTemplate(const QorKalTemplateNode& node) {
  checkAbort();
  const char* name = node.getName() ? node.getName()->getId() : nullptr;
  if (_model && _model->getParent()) {
    pushScope(INHERIT);
    try {
      _scope->name = name ? name : "";
      _scope->anonymous = name == nullptr;
      _scope->phase = PRE_DATA;
      _objective = nullptr;
      resetCurrentValue();
      visitComposite(node);
      checkAbort();
      if (_withLocations && _korvelModel && !QorKalKorvelFactory::HasLocation(_korvelModel))
        QorKalKorvelFactory::addLocation(_korvelModel, getLocation(node));
      _currentValue = QorKalValue::Pointer(_korvelModel);
      closePreProcessing();
    } catch (...) {
      popScope();
      throw;
    }
    popScope();
    return;
  }
  if (!name) return;
  // Sub-models are made by model instances: a loader of its own has none to give.
  if (!_model) throw QorKalInternal("template outside a model instance", name);
  QorKalModelDefinitionI* parent = _model->getModelDefinition();
  const QorKalElementDefinitionI* element = parent ? parent->getElementDefinition(name) : nullptr;
  const QorKalTemplateElementDefinitionI* declared = element ? element->asTemplate() : nullptr;
  if (!declared || !declared->getAst()) throw QorKalInternal("template without tree", name);
  auto* definition = new QorKalTemplateDefinitionI(*parent, _model->getName(), *declared->getAst(), name);
  QorKalValue value = QorKalValue::Pointer(definition);
  value.setType(&QorKalType::TEMPLATE);
  value.setLocation(&getLocation(node));
  _elementTable->setValue(QorKalMakeSymbol(getEnv(), name), value);
  resetCurrentValue();
}

void QorKalLoader::visitExecute(const QorKalExecuteNode& node) {
  checkAbort();
  QorKalLoaderScriptingI* scripting = getScripting();
  // Without a script engine a block would be dropped silently: say so.
  if (!_settings->isWithJavaScript() || !scripting)
    getErrorHandler().warning(QorKalMessageImpl(QorKalMessages::UNSUPPORTED_JAVASCRIPT), QorKalLocationI::UNKNOWN);
  std::string text = node.getScript() ? node.getScript() : "";
  if (text.size() >= 2)
    text = text.substr(1, text.size() - 2);
  else
    text.clear();
  const QorKalLocationI& scriptLocation = GetLocation(getEnv(), node.getScriptLoc());
  const QorKalLocationI& nodeLocation = getLocation(node);
  if (node.isMain()) {
    if (scripting) scripting->setMainThunk(text.c_str(), scriptLocation, nodeLocation);
    resetCurrentValue();
    return;
  }
  QorKalScriptingThunkInfo* thunk = nullptr;
  if (scripting) {
    QorKalIdNode* id = node.getIdNodeOrNull();
    thunk = id ? scripting->addThunk(id->getId(), text.c_str(), scriptLocation, nodeLocation)
               : scripting->addAnonymousThunk(text.c_str(), scriptLocation, nodeLocation);
  }
  if (thunk) addTask(new (getEnv()) ScriptingTask(getEnv(), thunk, getEffectivePhase() == POST_PROCESSING));
  resetCurrentValue();
}

void QorKalLoader::visitAssert(const QorKalAssertNode& node) {
  checkAbort();
  addTask(new (getEnv()) AssertTask(getEnv(), node, getEffectivePhase() == POST_PROCESSING));
  resetCurrentValue();
}

void QorKalLoader::visitPattern(const QorKalPatternNode& node) {
  checkAbort();
  bool saved = _scope->declaringIndexes;
  _scope->declaringIndexes = true;
  try {
    visitComposite(node);
  } catch (...) {
    _scope->declaringIndexes = saved;
    throw;
  }
  _scope->declaringIndexes = saved;
}

void QorKalLoader::visitType(const QorKalTypeNode&) { checkAbort(); }

void QorKalLoader::visitDimension(const QorKalDimensionNode&) { throw QorKalInternal("QorKalLoader::visitDimension"); }

void QorKalLoader::visitPiece(const QorKalPieceNode&) { throw QorKalInternal("visitPiece"); }

void QorKalLoader::visitOffset(const QorKalOffsetNode&) { throw QorKalInternal("visitOffset"); }

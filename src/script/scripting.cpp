// The scripting object of a model instance, the script machine of the run
// settings and its debugger object, the model's script environments, and the
// translation of script errors into located language messages.
#include "src/script/scripting.h"
#include "src/script/debug_values.h"

#include "src/script/extras.h"

#include <memory>
#include <string>
#include "language/builtins/function.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>

#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/instance/model.h"
#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/messages/message.h"
#include "language/run/execution_controller.h"
#include "language/run/resource_resolver.h"
#include "src/data/data_source.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "language/util/mutexes.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "script/compiler/compiler.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/parser.h"
#include "script/compiler/tokenizer.h"
#include "script/runtime/config.h"
#include "script/runtime/exception.h"
#include "script/runtime/message.h"
#include "script/runtime/vm.h"
#include "src/script/script_support.h"

const char* QorKalScripting::_AnonymousThunkName = "anonymous#";

// ---- thunk records ----

QorKalScriptingThunkInfo::QorKalScriptingThunkInfo(QorEnvI* e, const char* n, const QorKalLocationI* l,
                                                   QijCommandThunk* t)
    : env(e), name(e->strDup(n ? n : "")), location(l), thunk(t) {}

QorKalScriptingThunkInfo::~QorKalScriptingThunkInfo() {
  delete thunk;
  thunk = nullptr;
  if (name && !env->isEnding()) env->strFree(name);
  name = nullptr;
}

// ---- construction ----

const char* QorKalScripting::ToString(Zone zone) {
  switch (zone) {
    case preProcessing:
      return "preProcessing";
    case postProcessing:
      return "postProcessing";
    case main:
      return "main";
  }
  throw QorKalInternal("unexpected zone", "src/script/scripting");
}

QorKalScripting::QorKalScripting(const QorKalModelI& model)
    : _env(model.getEnv()), _model(&model), _factory(model) {
  if (QijVirtualMachine* vm = getVM()) {
    _savedFunctions = new QijHSymbolMap(vm, 0, 1.0);
    syncFunctions(vm, _savedFunctions);
  }
}

QorKalScripting::~QorKalScripting() {
  QijVirtualMachine* vm = getVM();
  if (vm && vm->getGlobalEnvironment()) {
    resetSharedContext();
    if (_savedFunctions) syncFunctions(vm, _savedFunctions);
  }
  _savedFunctions = nullptr;
  _sharedContext = nullptr;
  endThunks(_preProcessingThunks);
  endThunks(_postProcessingThunks);
  delete _mainThunk;
  _mainThunk = nullptr;
  if (vm && vm->getGlobalEnvironment()) QorKalScriptFactory::ClearAllCaches(_env);
}

QijVirtualMachine* QorKalScripting::getVM() const {
  QorKalSettingsI* settings = _model->getSettings();
  return settings ? settings->getVirtualMachine() : nullptr;
}

QorKalErrorHandlerI& QorKalScripting::getErrorHandler() const { return _model->getSettings()->getErrorHandler(); }

QorKalExecutionControllerI* QorKalScripting::getExecutionController() const {
  return _model->getSettings()->getExecutionController();
}

QorKalElementTable* QorKalScripting::getElementTable() const { return _model->getElementTable(); }

// ---- the machine ----

namespace {

QijVirtualMachine* newMachine() {
  qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
  QijVirtualMachine::CheckVersion("QorKalScripting", 20);
  if (!QijVirtualMachine::Initialize())
    throw QorKalInternal(QorKalMessageImpl(QorKalMessages::INTERNAL_ERROR, "initializing VANTIX Script").getLocalized());
  auto* vm = new QijVirtualMachine();
  QorKalDefinePassThroughMessage(vm);
  return vm;
}

}  // namespace

QijVirtualMachine* QorKalScripting::NewVM(const QorKalSettingsI&) { return newMachine(); }
QijVirtualMachine* QorKalScripting::NewVM(QorEnvI*) { return newMachine(); }

QorKalScriptIde::QorKalScriptIde(QorEnvI* env, QijVirtualMachine* vm, bool newMachine)
    : _env(env), _vm(vm), _previous(newMachine ? nullptr : vm->getIde()) {
  // The machine's built-in fallback is no debugger of anyone's.
  if (dynamic_cast<QijDefaultIde*>(_previous)) _previous = nullptr;
  QorKalScriptSuperClass::InitializeLibrary(vm, env);
  QorKalScriptInitializeExtras(*vm);
  vm->setIde(this);
}

QorKalScriptIde::~QorKalScriptIde() {
  QorKalScriptUninitializeExtras(*_vm);
  if (_previous) {
    QorKalScriptSuperClass::UninitializeLibrary(_vm);
    if (_vm->getIde() == this) _vm->setIde(_previous);
  } else if (_vm->getIde() == this) {
    _vm->setIde(nullptr);
  }
}

// A runtime error becomes a located error; a call two or more frames deep
// also gets the call stack as a warning.
void QorKalScriptIde::trapRuntimeError(QijRuntimeError* error) {
  if (!error) return;
  QorKalErrorHandlerI* handler = _handler;
  if (handler) {
    QijHSourceDescPtr source;
    int line = 0;
    error->getSourceLoc(source, line);
    const QorKalLocationI& location = QorKalScripting::GetLocation(source, line, _env);
    QorKalMessageImpl message(QorKalMessages::SCRIPTING_RUNTIME_ERROR);
    QorKalScripting::FillMessage(message, *error);
    handler->error(message, location);
    std::ostringstream stack;
    stack.imbue(std::locale::classic());
    int frames = 0;
    if (QijCallFrame* frame = _vm->getCallFrame()) {
      stack << "\n";
      for (; frame; frame = frame->caller) {
        QijHSourceDescPtr desc;
        int frameLine = 0;
        frame->getSourceLoc(desc, frameLine);
        stack << "    ";
        if (desc) desc->printSourceDesc(stack);
        stack << ":" << frameLine;
        if (frame->thunk) {
          QijHSymbolPtr name;
          frame->thunk->getFunctionName(name);
          if (name) stack << " function " << name->getName();
        }
        stack << "\n";
        ++frames;
      }
    }
    if (frames >= 2) {
      QorKalMessageImpl callStack(QorKalMessages::SCRIPTING_CALLSTACK, stack.str());
      handler->warning(callStack, location);
    }
  }
  if (_previous) _previous->trapRuntimeError(error);
}

int QorKalScriptIde::trapInterruption() { return _previous ? _previous->trapInterruption() : 0; }

int QorKalScriptIde::writeStdOut(const char* text) {
  if (_previous) return _previous->writeStdOut(text);
  std::ostream& out = _out ? *_out : std::cout;
  if (text)
    out << text;
  else
    out.setstate(std::ios::badbit);
  out.flush();
  if (!out) {
    // The text is lost; say so on the same stream and go on.
    out.clear();
    out << std::endl;
    out << "*** WARNING: some characters might be lost" << std::endl;
  }
  return QIJ_STAT_OK;
}

// ---- compilation ----

QorKalScriptingThunkInfo* QorKalScripting::compileThunk(const QijHEnvironmentPtr& env, QijCompilerInput& input,
                                                        const char* name, const QorKalLocationI& location) const {
  QijVirtualMachine* vm = getVM();
  QijErrorList errors;
  QijHExtensibleVarSetPtr varSet(new QijHExtensibleVarSet(vm));
  QijCommandThunk* thunk = nullptr;
  {
    QijCommandCompContext context(vm, &input, &errors, QIJ_INVOKER_SCRIPT, env, varSet);
    QijTokenizer tokenizer(vm, input.getStream());
    QijStdParser parser(vm, &tokenizer, vm->getTempHeap());
    int empty = 0, interrupted = 0, complete = 0;
    thunk = QijCompiler().compileStream(&parser, &context, empty, interrupted, complete);
  }
  for (int i = 0; i < errors.getCount(); ++i) HandleError(errors.get(i), input, getErrorHandler(), false);
  if (!thunk) return nullptr;
  return new QorKalScriptingThunkInfo(_env, name, &location, thunk);
}

QorKalScriptingThunkInfo* QorKalScripting::compileThunk(const QijHEnvironmentPtr& env, const char* name,
                                                        const char* text, const QorKalLocationI& textLocation,
                                                        const QorKalLocationI& location) const {
  QijVirtualMachine* vm = getVM();
  int line = textLocation.getFirstLine() > 0 ? textLocation.getFirstLine() : 1;
  int column = textLocation.getFirstColumn() > 0 ? textLocation.getFirstColumn() : 0;
  QijPositionRecord record(0, line, column);
  QijStrInputStream stream(text ? text : "", &record);
  const char* file = textLocation.getFile() ? textLocation.getFile() : "?";
  QijHSourceDescPtr source(new QijHFileSource(vm, file));
  QijCompilerInput input(&stream, source);
  return compileThunk(env, input, name ? name : "", location);
}

bool QorKalScripting::CheckThunk(const QorKalSettingsI& settings, const char* text, const QorKalLocationI& location) {
  QijVirtualMachine* vm = settings.getVirtualMachine();
  if (!vm) return true;
  int line = location.getFirstLine() > 0 ? location.getFirstLine() : 1;
  int column = location.getFirstColumn() > 0 ? location.getFirstColumn() : 0;
  QijPositionRecord record(0, line, column);
  QijStrInputStream stream(text ? text : "", &record);
  QijHSourceDescPtr source(new QijHFileSource(vm, location.getFile() ? location.getFile() : "?"));
  QijCompilerInput input(&stream, source);
  QijErrorList errors;
  {
    QijTokenizer tokenizer(vm, &stream);
    QijStdParser parser(vm, &tokenizer, vm->getTempHeap());
    while (!parser.isEos()) {
      int before = errors.getCount();
      parser.parseStatement(&errors);
      vm->getTempHeap()->reset();
      if (errors.getCount() > before) {
        if (parser.isEosError() || parser.isInterrupted()) break;
        parser.skipError();
      }
    }
  }
  for (int i = 0; i < errors.getCount(); ++i) HandleError(errors.get(i), input, settings.getErrorHandler(), true);
  return errors.getCount() == 0;
}

// ---- execute and main blocks ----

QorKalScriptingThunkInfo* QorKalScripting::addToZone(const char* name, const char* text,
                                                     const QorKalLocationI& textLocation,
                                                     const QorKalLocationI& location) {
  if (_currentZone == main) throw QorKalInternal("unexpected zone", "src/script/scripting");
  QorKalScriptingThunkInfo* record = compileThunk(makeModelEnv(), name, text, textLocation, location);
  if (!record) return nullptr;
  (_currentZone == preProcessing ? _preProcessingThunks : _postProcessingThunks).push_back(record);
  return record;
}

QorKalScriptingThunkInfo* QorKalScripting::addThunk(const char* name, const char* text,
                                                    const QorKalLocationI& textLocation,
                                                    const QorKalLocationI& location) {
  return addToZone(name, text, textLocation, location);
}

QorKalScriptingThunkInfo* QorKalScripting::addAnonymousThunk(const char* text, const QorKalLocationI& textLocation,
                                                             const QorKalLocationI& location) {
  ++_anonymousCount;
  char name[64];
  std::snprintf(name, sizeof name, "%s%d", _AnonymousThunkName, _anonymousCount);
  return addToZone(name, text, textLocation, location);
}

void QorKalScripting::setMainThunk(const char* text, const QorKalLocationI& textLocation,
                                   const QorKalLocationI& location) {
  Zone saved = _currentZone;
  _currentZone = main;
  try {
    QijHEnvironmentPtr enclosing;
    QijHValuePtr modelValue;
    makeEnclosingEnv(enclosing, modelValue);
    QijHEnvironmentPtr env(new QorKalScriptHMainEnvironment(_env, getVM(), enclosing));
    delete _mainThunk;
    _mainThunk = compileThunk(env, "main", text, textLocation, location);
  } catch (...) {
    _currentZone = saved;
    throw;
  }
  _currentZone = saved;
}

void QorKalScripting::endThunks(ThunkList& list) {
  for (QorKalScriptingThunkInfo* record : list) delete record;
  list.clear();
}

namespace {

// Runs a record under the error handler, which reports model exceptions.
class MyExecuteAction : public QorKalErrorHandlerI::TryCatchAction {
public:
  MyExecuteAction(QorEnvI* env, QorKalScriptFactory& factory, QijVirtualMachine* vm, QorKalScriptingThunkInfo* record,
                  QijHValuePtr* value, int* status)
      : TryCatchAction(env), _factory(factory), _vm(vm), _record(record), _value(value), _status(status) {}
  void doTry() override {
    if (!_record->getThunk()) throw QorKalAssertFailed("src/script/scripting", __LINE__);
    *_status = _record->getThunk()->run(_vm, *_value);
    _factory.resetCurrentLineNo();
  }
  const QorKalLocationI& getLocation() const override {
    int line = _factory.getCurrentLineNo();
    if (line >= 0) {
      const char* file = _record->getLocation() ? _record->getLocation()->getFile() : nullptr;
      return *QorKalLocationI::GetLocation(_factory.getEnv(), line, -1, line, -1, file);
    }
    return _record->getLocation() ? *_record->getLocation() : QorKalLocationI::UNKNOWN;
  }

private:
  QorKalScriptFactory& _factory;
  QijVirtualMachine* _vm;
  QorKalScriptingThunkInfo* _record;
  QijHValuePtr* _value;
  int* _status;
};

}  // namespace

long QorKalScripting::executeThunk(QorKalScriptingThunkInfo* record) const { return executeThunkValue(record, nullptr); }

long QorKalScripting::executeThunkValue(QorKalScriptingThunkInfo* record, int* result) const {
  if (!record) throw QorKalAssertFailed("src/script/scripting", __LINE__);
  QorKalExecutionControllerI* controller = getExecutionController();
  if (record == _mainThunk) {
    long status = -3;
    if (controller && controller->overrideMain(status)) return status;
  } else if (controller && controller->overrideBlock(record->getName())) {
    return 0;
  }
  QijVirtualMachine* vm = getVM();
  QorKalSettingsI* settings = _model->getSettings();
  if (auto* ide = dynamic_cast<QorKalScriptIde*>(vm->getIde())) {
    if (controller) ide->setOutput(&controller->getOut());
    ide->setErrorHandler(&getErrorHandler());
  }
  preExecute(record->getName(), record->getLocation() ? *record->getLocation() : QorKalLocationI::UNKNOWN, true);
  bool gcOff = !settings->usesGC();
  if (gcOff) vm->setGCEnabled(0);
  QijHValuePtr value;
  int status = 2;
  bool ok = false;
  // The block reports its own failure, with its name; the debugger is not asked.
  QijWithTrapErrors noTrap(vm, 0);
  try {
    auto* action = new (_env) MyExecuteAction(_env, _factory, vm, record, &value, &status);
    ok = getErrorHandler().tryCatch(action);
  } catch (...) {
    if (gcOff) vm->setGCEnabled(1);
    vm->cleanUpException();
    postExecute(record->getName(), record->getThunk(), true);
    throw;
  }
  if (gcOff) {
    vm->setGCEnabled(1);
    vm->GC();
  }
  postExecute(record->getName(), record->getThunk(), true);
  if (status == QIJ_STAT_ERROR) {
    cleanUpException(record->getName(),
                     record->getLocation() ? *record->getLocation() : QorKalLocationI::UNKNOWN);
    return -1;
  }
  if (!ok) {
    // A model exception left the script; drop any script error it left behind.
    vm->cleanUpException();
    return -2;
  }
  if ((record == _mainThunk || result) && value) {
    int i = 0;
    bool converted = value->toInt32(i) == QIJ_STAT_OK;
    if (!converted) vm->cleanUpException();
    if (result) {
      *result = converted ? i : 0;
      return 0;
    }
    return converted ? i : 0;
  }
  return 0;
}

bool QorKalScripting::executePrepare(const char* text, const QorKalLocationI& location) {
  std::unique_ptr<QorKalScriptingThunkInfo> record(compileThunk(makeModelEnv(), "prepare", text, location, location));
  if (!record) return false;
  return executeThunk(record.get()) == 0;
}

long QorKalScripting::executeDataInvoke(const char* element, const char* function, const QorKalLocationI& location) {
  std::string text = std::string(function) + "(" + element + ", \"" + element + "\");";
  std::unique_ptr<QorKalScriptingThunkInfo> record(
      compileThunk(makeModelEnv(), "invoke", text.c_str(), location, location));
  if (!record) return 0;
  int result = 0;
  if (executeThunkValue(record.get(), &result) != 0) return 0;
  return result;
}

void QorKalScripting::executeThunks(const ThunkList& list) const {
  for (QorKalScriptingThunkInfo* record : list) executeThunk(record);
}

long QorKalScripting::executeMainBlock() const {
  if (!_mainThunk) throw QorKalAssertFailed("src/script/scripting", __LINE__);
  return executeThunk(_mainThunk);
}

// ---- environments ----

void QorKalScripting::makeEnclosingEnv(QijHEnvironmentPtr& env, QijHValuePtr& modelValue) const {
  QijVirtualMachine* vm = getVM();
  auto* rootMap = new QorKalScriptHRootSymbolMap(vm, &getErrorHandler());
  QijHValuePtr root(rootMap);
  env = new QijHObjectEnvironment(vm, root, vm->_undefined, nullptr, vm->getGlobalEnvironment());
  QijHValuePtr fn(new QorKalScriptHIncludeScriptFunction(vm, this, rootMap));
  rootMap->putNamedProperty(vm->makeSymbol(QorKalScriptSuperClass::FUNC_INCLUDE_SCRIPT), fn);
  fn = new QorKalScriptHFailFunction(vm);
  rootMap->putNamedProperty(vm->makeSymbol(QorKalScriptSuperClass::FUNC_FAIL), fn);
  fn = new QorKalScriptHGetCurrentFrameFunction(vm);
  rootMap->putNamedProperty(vm->makeSymbol(QorKalScriptSuperClass::FUNC_GET_CURRENT_FRAME), fn);
  QijHValuePtr kal(new QorKalScriptHKalFunctionTable(vm, QorKalFunctionTable::GetInstance(_env),
                                                    _currentZone == postProcessing,
                                                    const_cast<QorKalScriptFactory*>(&_factory)));
  rootMap->putNamedProperty(vm->makeSymbol(QorKalScriptSuperClass::PROP_KAL_FUNCTION_TABLE), kal);
  QijHValuePtr zone(new QijHString(vm, ToString(_currentZone)));
  rootMap->putNamedProperty(vm->makeSymbol(QorKalScriptSuperClass::PROP_KAL_ZONE), zone);
  long isMain = _currentZone == main;
  _factory.getModelValue(*_model, modelValue, isMain);
  rootMap->putNamedProperty(vm->makeSymbol(QorKalScriptSuperClass::PROP_THIS_KAL_MODEL), modelValue);
  if (_model->hasAlgorithm() && _model->hasVorax()) {
    QijHValuePtr solver;
    _factory.getVoraxValue(*_model->getVorax(), solver, isMain);
    rootMap->putNamedProperty(vm->makeSymbol(QorKalScriptSuperClass::PROP_VORAX), solver);
  }
  if (_model->hasAlgorithm() && _model->hasCP()) {
    QijHValuePtr engine;
    _factory.getCPValue(*_model->getCP(), engine, isMain);
    rootMap->putNamedProperty(vm->makeSymbol(QorKalScriptSuperClass::PROP_CP), engine);
  }
  rootMap->close(env);
}

QijHEnvironmentPtr QorKalScripting::makeModelEnv() const {
  QijHEnvironmentPtr enclosing;
  QijHValuePtr modelValue;
  makeEnclosingEnv(enclosing, modelValue);
  QijVirtualMachine* vm = getVM();
  return QijHEnvironmentPtr(new QijHObjectEnvironment(vm, modelValue, vm->_undefined, nullptr, enclosing));
}

void QorKalScripting::getSharedContext(QijHValuePtr& out) {
  if (!_sharedContext) _sharedContext = new QijHSymbolMap(getVM(), 0, 1.0);
  out = _sharedContext;
}

void QorKalScripting::resetSharedContext() {
  if (!_sharedContext) return;
  static_cast<QijHSymbolMap*>(_sharedContext.get())->getTable().clear();
}

void QorKalScripting::cleanLocalVars(QijCommandThunk* thunk, bool clearCaches) const {
  QijVirtualMachine* vm = getVM();
  if (thunk && thunk->getEnvironment()) {
    QijHValuePtr vars = thunk->getEnvironment()->getScope();
    QijHPropIteratorPtr it;
    if (vars && vars->getPropIterator(it) == QIJ_STAT_OK && it) {
      QijHValuePtr name;
      while (it->getNextProperty(name) == QIJ_STAT_OK) {
        QijHSymbolPtr symbol;
        if (name->toSymbol(symbol) == QIJ_STAT_OK) vars->setNamedProperty(symbol, vm->_undefined);
      }
    }
  }
  if (clearCaches) {
    QorKalScriptFactory::ClearAllCaches(_env);
    vm->GC();
  }
}

void QorKalScripting::clearModelPropertyCache(QorKalScriptingThunkInfo* record) const {
  if (!record || !record->getThunk()) throw QorKalAssertFailed("src/script/scripting", __LINE__);
  QijVirtualMachine* vm = getVM();
  QijHValuePtr value;
  QijStatus s = record->getThunk()->getEnvironment()->lookUpNamedProperty(
      vm->makeSymbol(QorKalScriptSuperClass::PROP_THIS_KAL_MODEL), value);
  if (s != QIJ_STAT_OK) {
    vm->cleanUpException();
    return;
  }
  if (QorKalScriptHProxy* proxy = _factory.dynamic_cast_proxy(value))
    if (proxy->getPropertyCache()) proxy->getPropertyCache()->clear();
}

void QorKalScripting::includeScriptThunk(const QijHEnvironmentPtr& env, const char* path, bool internal) const {
  if (QorKalIsRunOnServer() && !QorKalCheckPathForCloud(path))
    throw QorKalExceptionImpl(QorKalMessages::CLOUD_UNSUPPORTED_ABSOLUTE_PATH, path, "includeScript");
  std::istream* in = nullptr;
  try {
    in = _model->resolveStream(path);
  } catch (const QorKalException&) {
    in = nullptr;
  }
  if (!in) throw QorKalExceptionImpl(QorKalMessages::SCRIPTING_INCLUDE_FAILED, path);
  QijVirtualMachine* vm = getVM();
  QijPositionRecord record(0, 1, 0);
  int size = QijConfig::GetStreamBufferSize();
  if (size < 17) size = 17;
  long status = -13;
  {
    QijIstreamInputStream stream(*in, &record, size);
    QijHSourceDescPtr source(new QijHFileSource(vm, path));
    QijCompilerInput input(&stream, source);
    std::string name = internal ? std::string() : std::string("includeScript ") + path;
    QorKalScriptingThunkInfo* info = compileThunk(env, input, name.c_str(), CurrentLocation(vm, _env));
    if (info) {
      status = executeThunk(info);
      delete info;
    }
  }
  delete in;
  if (status != 0) throw QorKalExceptionImpl(QorKalMessages::SCRIPTING_INCLUDE_FAILED, path);
}

// ---- errors and locations ----

void QorKalScripting::HandleError(QijCompilerError* error, QijCompilerInput& input, QorKalErrorHandlerI& handler,
                                  bool parseOnly) {
  int line = -1, column = -1;
  const char* file = nullptr;
  if (error->getStart() >= 0) {
    QijPositionRecord* record = input.getStream()->getPositionRecord();
    if (!record->getCountPosition(error->getStart(), line, column)) line = column = -1;
    // The record counts columns from 0 after a line feed; model locations count from 1.
    else if (line != record->getFirstLine()) ++column;
    if (input.getSourceDesc() && input.getSourceDesc()->getSourceType() == 0)
      file = static_cast<QijHFileSource*>(input.getSourceDesc().get())->getFileName();
  }
  QorEnvI* env = handler.getEnv();
  const QorKalLocationI* location = QorKalLocationI::GetLocation(env, line, column, line, column, file);
  std::string text = error->getMessage() ? std::string(error->getMessage()->getText(0).getStringU()) : std::string();
  QorKalMessageImpl message(parseOnly ? QorKalMessages::SCRIPTING_PARSE_ERROR : QorKalMessages::SCRIPTING_COMPILE_ERROR,
                            text);
  if (error->getSeverity() == QIJ_SEVERITY_ERROR)
    handler.error(message, *location);
  else
    handler.warning(message, *location);
}

void QorKalScripting::FillMessage(QorKalMessageImpl& message, QijRuntimeError& error) {
  QijHSourceDescPtr source;
  int line = 0;
  error.getSourceLoc(source, line);
  std::string where;
  if (source && source->getSourceType() == 0) {
    const char* file = static_cast<QijHFileSource*>(source.get())->getFileName();
    where = std::string("(in ") + (file ? file : "") + ") ";
  }
  message.addParameter(where);
  message.addParameter(error.getMessage() ? error.getMessage()->getText(0).getStringU() : "");
  std::string args;
  if (QijValueArray* values = error.getValues()) {
    if (values->getCount() > 0) {
      args = ", ";
      for (int i = 0; i < values->getCount(); ++i) {
        if (i > 0) args += " ";
        QijHStringPtr s;
        if ((*values)[i] && (*values)[i]->toStringNoError(s) == 0 && s) args += std::string("\"") + s->getStringU() + "\"";
      }
    }
  }
  message.addParameter(args);
}

void QorKalScripting::cleanUpException(const char* name, const QorKalLocationI& location) const {
  QijVirtualMachine* vm = getVM();
  QijException* exception = vm->getException();
  if (!exception) return;
  vm->setException(nullptr);
  if (exception->isInterruptException()) {
    exception->cleanUp();
    getErrorHandler().incrementAbortLevel();
    getErrorHandler().ok();
    return;
  }
  std::ostringstream text;
  text.imbue(std::locale::classic());
  if (exception->isRuntimeError())
    static_cast<QijRuntimeError*>(exception)->printMessage(text, 1, 0);
  else
    exception->debugPrint(text);
  exception->cleanUp();
  QorKalMessageImpl message(QorKalMessages::SCRIPTING_THUNK_FAILED, name ? name : "", text.str());
  getErrorHandler().error(message, location);
}

const QorKalLocationI& QorKalScripting::CurrentLocation(QijVirtualMachine* vm, QorEnvI* env) {
  QijCallFrame* frame = vm ? vm->getCallFrame() : nullptr;
  if (!frame) return QorKalLocationI::UNKNOWN;
  QijHSourceDescPtr source;
  int line = -1;
  frame->getSourceLoc(source, line);
  return GetLocation(source, line, env);
}

const QorKalLocationI& QorKalScripting::GetLocation(const QijHSourceDescPtr& source, int line, QorEnvI* env) {
  const char* file = "???";
  if (source && source->getSourceType() == 0) {
    const char* f = static_cast<QijHFileSource*>(source.get())->getFileName();
    if (f) file = f;
  }
  return *QorKalLocationI::GetLocation(env, line, -1, line, -1, file);
}

void QorKalScripting::preExecute(const char* name, const QorKalLocationI& location, bool profile) const {
  if (!profile || !name || !*name) return;
  QorKalSettingsI* settings = _model->getSettings();
  settings->enterProfilerExecute(name);
  settings->setProfilerLocation(location);
}

void QorKalScripting::postExecute(const char* name, QijCommandThunk* thunk, bool profile) const {
  cleanLocalVars(thunk, true);
  if (!profile || !name || !*name) return;
  QorKalSettingsI* settings = _model->getSettings();
  settings->exitProfilerSectionUser();
  settings->exitProfilerSectionOther();
  settings->exitProfilerExecute(name);
}

void QorKalScripting::syncFunctions(QijVirtualMachine* vm, const QijHValuePtr& savedFunctions) {
  if (!vm->getGlobalEnvironment()) return;
  QijHValuePtr global = vm->getGlobalObject();
  auto* saved = static_cast<QijHSymbolMap*>(savedFunctions.get());
  bool recording = saved->getTable().getCount() == 0;
  QijHPropIteratorPtr it;
  if (global->getPropIterator(it) != QIJ_STAT_OK || !it) return;
  std::vector<QijHSymbolPtr> names;
  QijHValuePtr key;
  while (it->getNextProperty(key) == QIJ_STAT_OK) {
    QijHSymbolPtr symbol;
    if (key->toSymbol(symbol) == QIJ_STAT_OK) names.push_back(symbol);
  }
  vm->cleanUpException();
  for (const QijHSymbolPtr& symbol : names) {
    QijHValuePtr value;
    if (global->getNamedProperty(symbol, value) != QIJ_STAT_OK || !value) continue;
    if (!QorKalScriptFactory::IsTypeOf("function", value)) continue;
    if (recording) {
      saved->putNamedProperty(symbol, value);
    } else {
      QijHValuePtr old;
      if (saved->getNamedProperty(symbol, old) == QIJ_STAT_OK)
        global->putNamedProperty(symbol, old);
      else
        global->deleteNamedProperty(symbol);
    }
  }
  vm->cleanUpException();
}

int QorKalScripting::EnvLookupProperty(QijVirtualMachine* vm, const QijHSymbolPtr& name, const QijHValuePtr& object) {
  QijHEnvironmentPtr env = vm->getEnvironment();
  if (!env || !env->getParent()) return 4;
  int result = 0;
  for (QijHEnvironment* e = env.get(); e; e = e->getParent().get()) {
    if (result == 0) {
      if (e->getScope() == object) result = 2;
      continue;
    }
    QijHValuePtr value;
    QijStatus s = e->getScope()->getNamedProperty(name, value);
    if (s == QIJ_STAT_OK) {
      result |= 1;
      break;
    }
    if (s == QIJ_STAT_ERROR) {
      vm->cleanUpException();
      break;
    }
  }
  return result;
}

// ---- the root symbol map ----

QorKalScriptHRootSymbolMap::QorKalScriptHRootSymbolMap(QijVirtualMachine* vm, QorKalErrorHandlerI* handler)
    : QijHSymbolMap(vm, 0, 1.0), _errorHandler(handler) {}

QijStatus QorKalScriptHRootSymbolMap::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  if (!_enclosingEnv || _including) return QijHSymbolMap::setNamedProperty(name, value);
  if (value && QorKalScriptFactory::IsTypeOf("function", value)) return QijHSymbolMap::setNamedProperty(name, value);
  QijStatus s = QijHSymbolMap::setNamedProperty(name, value);
  if (s == QIJ_STAT_NOT_FOUND && _errorHandler) {
    std::string text(name->getName(), name->getLength());
    QorKalMessageImpl message(QorKalMessages::SCRIPTING_NO_PROPERTY, text);
    QorEnvI* env = _errorHandler->getEnv();
    _errorHandler->warning(message, QorKalScripting::CurrentLocation(_vm, env));
    return QijHSymbolMap::putNamedProperty(name, value);
  }
  return returnChecked(name, s, true);
}

QijStatus QorKalScriptHRootSymbolMap::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  if (!_enclosingEnv || _including) return QijHSymbolMap::putNamedProperty(name, value);
  std::string text(name->getName(), name->getLength());
  return _vm->returnError(RT_CANNOT_SET_PROPERTY, text.c_str());
}

QijStatus QorKalScriptHRootSymbolMap::deleteNamedProperty(const QijHSymbolPtr& name) {
  QijStatus s = QijHSymbolMap::deleteNamedProperty(name);
  if (!_enclosingEnv || _including) return s;
  return returnChecked(name, s, true);
}

QijStatus QorKalScriptHRootSymbolMap::returnChecked(const QijHSymbolPtr& name, QijStatus status, bool raise) {
  if (status == QIJ_STAT_OK || !_enclosingEnv || _including) return status;
  bool defined = false;
  for (QijHEnvironment* e = _enclosingEnv->getParent().get(); e; e = e->getParent().get()) {
    QijHValuePtr value;
    if (e->getScope()->getNamedProperty(name, value) == QIJ_STAT_OK) {
      defined = true;
      break;
    }
  }
  if (raise && !defined) {
    std::string text(name->getName(), name->getLength());
    const char* args[1] = {text.c_str()};
    return (QijStatus)QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_NO_PROPERTY,
                                                       args, 1, nullptr);
  }
  return status;
}

// ---- the main environment ----

QorKalScriptHMainEnvironment::QorKalScriptHMainEnvironment(QorEnvI*, QijVirtualMachine* vm,
                                                           const QijHEnvironmentPtr& parent)
    : QijHObjectEnvironment(vm, QijHValuePtr(new QijHSymbolMap(vm, 0, 1.0)), vm->_undefined, nullptr, parent) {
  addConstructors();
}

void QorKalScriptHMainEnvironment::addConstructors() {
  for (const char** name = QorKalScriptSuperClass::CLASSES_WITH_CONSTRUCTOR_IN_MAIN; *name; ++name) {
    auto* cls = dynamic_cast<QorKalScriptSuperClass*>(_vm->getCppProxyClass(*name));
    if (!cls) throw QorKalAssertFailed("src/script/scripting", __LINE__);
    cls->registerConstructor(_scope);
  }
}

// ---- global functions ----

QorKalScriptHIncludeScriptFunction::QorKalScriptHIncludeScriptFunction(QijVirtualMachine* vm,
                                                                       const QorKalScripting* scripting,
                                                                       QorKalScriptHRootSymbolMap* rootMap)
    : QorKalScriptHNopValue(vm, "QorKalScriptHIncludeScriptFunction", "[function importScript()]"),
      _scripting(scripting),
      _rootMap(rootMap) {}

QijStatus QorKalScriptHIncludeScriptFunction::funcall(const QijHValuePtr&, int argc, const QijHValuePtr* argv,
                                                      QijHValuePtr&) {
  if (argc < 1) return _vm->returnError(RT_NOT_ENOUGH_ARGS);
  if (argc > 2) return _vm->returnError(RT_TOO_MANY_ARGS);
  QijHStringPtr path;
  if (QijStatus s = argv[0]->toString(path)) return s;
  int flag = 0;
  if (argc == 2)
    if (QijStatus s = argv[1]->toInt32(flag)) return s;
  std::string text = path->getStringU();
  _rootMap->setIncluding(true);
  try {
    QijHEnvironmentPtr env(_rootMap->getEnclosingEnv());
    _scripting->includeScriptThunk(env, text.c_str(), flag > 0);
  } catch (...) {
    _rootMap->setIncluding(false);
    throw;
  }
  _rootMap->setIncluding(false);
  return QIJ_STAT_OK;
}

QorKalScriptHFailFunction::QorKalScriptHFailFunction(QijVirtualMachine* vm)
    : QorKalScriptHNopValue(vm, "QorKalScriptHFailFunction", "[function fail()]") {}

QijStatus QorKalScriptHFailFunction::funcall(const QijHValuePtr&, int argc, const QijHValuePtr* argv, QijHValuePtr&) {
  auto* values = new QijValueArray(argc);
  for (int i = 0; i < argc; ++i) (*values)[i] = argv[i];
  return (QijStatus)QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_USER_FAIL, nullptr,
                                                     0, values);
}

// ---- installation ----

namespace {

QijVirtualMachine* serviceNewVM(QorEnvI* env) { return QorKalScripting::NewVM(env); }

void serviceDeleteVM(QorEnvI*, QijVirtualMachine* vm) {
  vm->setIde(nullptr);
  delete vm;
}

QorKalScriptIde* serviceNewIde(QorEnvI* env, QijVirtualMachine* vm, bool newMachine) {
  return new QorKalScriptIde(env, vm, newMachine);
}

void serviceDeleteIde(QorEnvI*, QorKalScriptIde* ide) { delete ide; }

void serviceCollect(QorEnvI* env, QijVirtualMachine* vm) {
  QorKalScriptFactory::ClearAllCaches(env);
  vm->GC();
}

void serviceRemoveCache(QorEnvI* env) { QorKalScriptFactory::RemoveCache(env); }

int serviceCurrentLine(QijVirtualMachine* vm) {
  QijCallFrame* frame = vm->getCallFrame();
  return frame && frame->currentStatement ? frame->getLine() : -1;
}

void serviceAddHook(QijVirtualMachine* vm, QijHook* hook) { vm->addHook(hook); }
void serviceRemoveHook(QijVirtualMachine* vm, QijHook* hook) { vm->removeHook(hook); }

// Data files that scripts name are read by the data layer's file reader.
QorKalDataFileReaderI* makeDataFileReader(QorEnvI* env, const char* path, std::istream* stream) {
  auto* reader = new (env) QorKalDataFileReaderI(env, env->strDup(path));
  reader->setStream(stream);
  return reader;
}

QorKalScriptingBase* makeScripting(QorKalModelI& model) {
  if (!model.getSettings() || !model.getSettings()->getVirtualMachine()) return nullptr;
  return new QorKalScripting(model);
}

}  // namespace

void QorKalScriptInstall() {
  QorKalScriptServices& services = QorKalSettingsI::_scriptServices;
  services.newVM = serviceNewVM;
  services.deleteVM = serviceDeleteVM;
  services.newIde = serviceNewIde;
  services.deleteIde = serviceDeleteIde;
  services.collect = serviceCollect;
  services.removeCache = serviceRemoveCache;
  services.currentLine = serviceCurrentLine;
  services.addHook = serviceAddHook;
  services.removeHook = serviceRemoveHook;
  QorKalSetScriptingMaker(makeScripting);
  if (!QorKalResourceResolverI::_dataFileReaderMaker) QorKalResourceResolverI::_dataFileReaderMaker = makeDataFileReader;
}

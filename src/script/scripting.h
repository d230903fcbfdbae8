// The scripting object of a model instance: compiles and runs the model's
// execute blocks, its main block and its script expressions in the script
// machine of the run settings, and turns script errors into located
// language messages. Also the model-specific layer of the script
// environment: the root symbol map, the main environment and the global
// functions "includeScript" and "fail".
#pragma once

#include <vector>

#include "language/builder/loader.h"
#include "language/instance/scripting_hook.h"
#include "script/runtime/environment.h"
#include "script/runtime/hook.h"
#include "src/script/proxies.h"

class QorEnvI;
class QorKalLocationI;
class QorKalElementTable;
class QorKalExecutionControllerI;
class QorKalSolutionGetterI;
class QijCommandThunk;
class QijCompilerInput;
class QijCompilerError;
class QijRuntimeError;
class QorKalMessageImpl;
class QorStringArray;

// One compiled execute or main block.
class QorKalScriptingThunkInfo {
public:
  QorKalScriptingThunkInfo(QorEnvI* env, const char* name, const QorKalLocationI* location,
                           QijCommandThunk* thunk);
  ~QorKalScriptingThunkInfo();
  QorKalScriptingThunkInfo(const QorKalScriptingThunkInfo&) = delete;
  QorKalScriptingThunkInfo& operator=(const QorKalScriptingThunkInfo&) = delete;

  QorEnvI* getEnv() const { return env; }
  const char* getName() const { return name; }
  const QorKalLocationI* getLocation() const { return location; }
  QijCommandThunk* getThunk() const { return thunk; }
  // Hands the compiled statements over to the caller.
  QijCommandThunk* takeThunk() {
    QijCommandThunk* t = thunk;
    thunk = nullptr;
    return t;
  }

  QorEnvI* env;
  char* name;
  const QorKalLocationI* location;
  QijCommandThunk* thunk;
};

class QorKalScripting : public QorKalScriptingBase, public QorKalLoaderScriptingI {
public:
  enum Zone { preProcessing = 0, postProcessing = 1, main = 2 };
  static const char* ToString(Zone zone);
  static const char* _AnonymousThunkName;
  typedef std::vector<QorKalScriptingThunkInfo*> ThunkList;

  explicit QorKalScripting(const QorKalModelI& model);
  ~QorKalScripting() override;
  QorKalScripting(const QorKalScripting&) = delete;
  QorKalScripting& operator=(const QorKalScripting&) = delete;

  // Word lists for editors of model files: the script keywords, the
  // completion scopes, and the entries of one scope ("qualifier|name",
  // "qualifier|name()" or "new|name"), each sorted and without duplicates.
  static void GetKeywords(QorStringArray names);
  static void GetScopes(QorStringArray names);
  static void GetScopeInfos(const char* scope, QorStringArray names);

  // The machine of a settings object, made once per settings.
  static QijVirtualMachine* NewVM(const QorKalSettingsI& settings);
  static QijVirtualMachine* NewVM(QorEnvI* env);

  QorEnvI* getEnv() const { return _env; }
  const QorKalModelI* getKalModel() const { return _model; }
  QijVirtualMachine* getVM() const;
  QorKalErrorHandlerI& getErrorHandler() const;
  QorKalExecutionControllerI* getExecutionController() const;
  QorKalElementTable* getElementTable() const;
  QorKalScriptFactory& getFactory() { return _factory; }
  Zone getCurrentZone() const { return _currentZone; }
  const ThunkList& getPreProcessingThunks() const { return _preProcessingThunks; }
  const ThunkList& getPostProcessingThunks() const { return _postProcessingThunks; }
  QorKalScriptingThunkInfo* getMainThunk() const { return _mainThunk; }

  // Execute and main blocks.
  QorKalScriptingThunkInfo* addThunk(const char* name, const char* text,
                                     const QorKalLocationI& textLocation,
                                     const QorKalLocationI& location) override;
  QorKalScriptingThunkInfo* addAnonymousThunk(const char* text, const QorKalLocationI& textLocation,
                                              const QorKalLocationI& location) override;
  void setMainThunk(const char* text, const QorKalLocationI& textLocation,
                    const QorKalLocationI& location) override;
  void closePreProcessing() override { _currentZone = postProcessing; }
  // 0 done, -1 script error, -2 model exception; the main block's own value.
  long executeThunk(QorKalScriptingThunkInfo* record) const override;
  void executeThunks(const ThunkList& list) const;
  long executeMainBlock() const;
  static void endThunks(ThunkList& list);

  // QorKalScriptingBase.
  bool hasMain() const override { return _mainThunk != nullptr; }
  long executeMain() override { return executeMainBlock(); }
  void setPostProcessing(bool on) override { _postProcessing = on; }
  bool isPostProcessing() const { return _postProcessing; }

  // Compilation cores.
  QorKalScriptingThunkInfo* compileThunk(const QijHEnvironmentPtr& env, QijCompilerInput& input,
                                         const char* name, const QorKalLocationI& location) const;
  QorKalScriptingThunkInfo* compileThunk(const QijHEnvironmentPtr& env, const char* name,
                                         const char* text, const QorKalLocationI& textLocation,
                                         const QorKalLocationI& location) const;
  // Parses without compiling; reports parse errors; true when there were none.
  static bool CheckThunk(const QorKalSettingsI& settings, const char* text,
                         const QorKalLocationI& location);

  // Environments.
  void makeEnclosingEnv(QijHEnvironmentPtr& env, QijHValuePtr& modelValue) const;
  // The enclosing environment with the model's elements in front, as blocks see them.
  QijHEnvironmentPtr makeModelEnv() const;
  void getSharedContext(QijHValuePtr& out);
  void resetSharedContext();
  void cleanLocalVars(QijCommandThunk* thunk, bool clearCaches) const;
  void clearModelPropertyCache(QorKalScriptingThunkInfo* record) const override;
  // Data files: the `prepare` block, and the `invoke` clause that calls
  // `function(element, "element")` and answers its integer result.
  bool executePrepare(const char* text, const QorKalLocationI& location) override;
  long executeDataInvoke(const char* element, const char* function, const QorKalLocationI& location) override;
  void includeScriptThunk(const QijHEnvironmentPtr& env, const char* path, bool internal) const;

  // Error translation and locations.
  static void HandleError(QijCompilerError* error, QijCompilerInput& input,
                          QorKalErrorHandlerI& handler, bool parseOnly);
  static void FillMessage(QorKalMessageImpl& message, QijRuntimeError& error);
  void cleanUpException(const char* name, const QorKalLocationI& location) const;
  static const QorKalLocationI& CurrentLocation(QijVirtualMachine* vm, QorEnvI* env);
  static const QorKalLocationI& GetLocation(const QijHSourceDescPtr& source, int line, QorEnvI* env);
  void preExecute(const char* name, const QorKalLocationI& location, bool profile) const;
  void postExecute(const char* name, QijCommandThunk* thunk, bool profile) const;

  // Records or restores the machine's global functions.
  static void syncFunctions(QijVirtualMachine* vm, const QijHValuePtr& savedFunctions);
  // 4 no enclosing environment, 0 object not in the chain, 2 in it, 3 in it
  // and defined further out.
  static int EnvLookupProperty(QijVirtualMachine* vm, const QijHSymbolPtr& name,
                               const QijHValuePtr& object);

private:
  // executeThunk with the value of the block's last expression as an integer.
  long executeThunkValue(QorKalScriptingThunkInfo* record, int* result) const;
  QorKalScriptingThunkInfo* addToZone(const char* name, const char* text,
                                      const QorKalLocationI& textLocation,
                                      const QorKalLocationI& location);

  QorEnvI* _env;
  const QorKalModelI* _model;
  mutable QorKalScriptFactory _factory;
  ThunkList _preProcessingThunks;
  ThunkList _postProcessingThunks;
  QijHValuePtr _savedFunctions;
  QijHValuePtr _sharedContext;
  Zone _currentZone = preProcessing;
  bool _postProcessing = false;
  int _anonymousCount = 0;
  QorKalScriptingThunkInfo* _mainThunk = nullptr;
};

// The debugger object of a settings' machine: sends script output to the
// run's output stream and registers the class library.
class QorKalScriptIde : public QijIde {
public:
  QorKalScriptIde(QorEnvI* env, QijVirtualMachine* vm, bool newMachine);
  ~QorKalScriptIde() override;
  void trapRuntimeError(QijRuntimeError* error) override;
  int trapInterruption() override;
  int writeStdOut(const char* text) override;
  // Where script output goes; the standard output when none is set.
  void setOutput(std::ostream* out) { _out = out; }
  std::ostream* getOutput() const { return _out; }
  // Where trapped runtime errors are reported; none reports nothing.
  void setErrorHandler(QorKalErrorHandlerI* handler) { _handler = handler; }
  QijIde* getPrevious() const { return _previous; }

private:
  QorEnvI* _env;
  QijVirtualMachine* _vm;
  QijIde* _previous;
  std::ostream* _out = nullptr;
  QorKalErrorHandlerI* _handler = nullptr;
};

// Outermost model-specific scope: the model's global names.
class QorKalScriptHRootSymbolMap : public QijHSymbolMap {
public:
  QorKalScriptHRootSymbolMap(QijVirtualMachine* vm, QorKalErrorHandlerI* handler);
  const char* getClassName() const override { return "QorKalScriptHRootSymbolMap"; }
  void close(const QijHEnvironmentPtr& env) { _enclosingEnv = env.get(); }
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus returnChecked(const QijHSymbolPtr& name, QijStatus status, bool raise);
  QijHEnvironment* getEnclosingEnv() const { return _enclosingEnv; }
  void setIncluding(bool on) { _including = on; }

private:
  QorKalErrorHandlerI* _errorHandler;
  QijHEnvironment* _enclosingEnv = nullptr;
  bool _including = false;
};

// Environment of a main block: holds the constructors of the main classes.
class QorKalScriptHMainEnvironment : public QijHObjectEnvironment {
public:
  QorKalScriptHMainEnvironment(QorEnvI* env, QijVirtualMachine* vm, const QijHEnvironmentPtr& parent);
  const char* getClassName() const override { return "QorKalScriptHMainEnvironment"; }

private:
  void addConstructors();
};

class QorKalScriptHIncludeScriptFunction : public QorKalScriptHNopValue {
public:
  QorKalScriptHIncludeScriptFunction(QijVirtualMachine* vm, const QorKalScripting* scripting,
                                     QorKalScriptHRootSymbolMap* rootMap);
  int isCallable() override { return 1; }
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;

private:
  const QorKalScripting* _scripting;
  QorKalScriptHRootSymbolMap* _rootMap;
};

class QorKalFunctionTable;

// "Kal": the language's built-in functions, read as properties and called
// with script arguments.
class QorKalScriptHKalFunctionTable : public QorKalScriptHNopValue {
public:
  QorKalScriptHKalFunctionTable(QijVirtualMachine* vm, const QorKalFunctionTable* table, bool inPostProcessing,
                                QorKalScriptFactory* factory);
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  const QorKalFunctionTable* getFunctionTable() const { return _table; }
  bool isInPostProcessing() const { return _inPostProcessing; }
  QorKalScriptFactory* getFactory() const { return _factory; }

private:
  const QorKalFunctionTable* _table;
  bool _inPostProcessing;
  QorKalScriptFactory* _factory;
};

class QorKalScriptHKalFunctionTableFunc : public QorKalScriptHNopValue {
public:
  QorKalScriptHKalFunctionTableFunc(QijVirtualMachine* vm, const QijHSymbolPtr& name, const QijHValuePtr& table);
  void map(QijMapFn fn) override;
  int isCallable() override { return 1; }
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;

private:
  QijHSymbolPtr _name;
  QijHValuePtr _table;
};

class QorKalScriptHFailFunction : public QorKalScriptHNopValue {
public:
  explicit QorKalScriptHFailFunction(QijVirtualMachine* vm);
  int isCallable() override { return 1; }
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;
};

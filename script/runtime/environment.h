// Call frames, scope environments, source descriptions, compiler input,
// thunks, script functions and their arguments.
#pragma once

#include <iosfwd>

#include "script/runtime/hobject.h"

class QijRStatement;
class QijInputStream;

class QijHSourceDesc : public QijHData {
 public:
  explicit QijHSourceDesc(QijVirtualMachine* vm) : QijHData(vm) {}
  virtual int getSourceType() = 0;
  virtual void printSourceDesc(std::ostream& s) = 0;
  void printSourceLoc(std::ostream& s, int line, int column);
};

class QijHFileSource : public QijHSourceDesc {
 public:
  QijHFileSource(QijVirtualMachine* vm, const char* fileName);
  ~QijHFileSource() override;
  const char* getClassName() const override { return "QijHFileSource"; }
  int getSourceType() override { return 0; }
  void printSourceDesc(std::ostream& s) override;
  const char* getFileName() const { return _fileName; }

 private:
  char* _fileName;
};

class QijHConsoleSource : public QijHSourceDesc {
 public:
  explicit QijHConsoleSource(QijVirtualMachine* vm) : QijHSourceDesc(vm) {}
  const char* getClassName() const override { return "QijHConsoleSource"; }
  int getSourceType() override { return 1; }
  void printSourceDesc(std::ostream& s) override;
};

class QijHEvalSource : public QijHSourceDesc {
 public:
  QijHEvalSource(QijVirtualMachine* vm, const QijHStringPtr& text);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHEvalSource"; }
  int getSourceType() override { return 2; }
  void printSourceDesc(std::ostream& s) override;

 private:
  QijHStringPtr _text;
};

class QijHGenericSource : public QijHSourceDesc {
 public:
  explicit QijHGenericSource(QijVirtualMachine* vm) : QijHSourceDesc(vm) {}
  const char* getClassName() const override { return "QijHGenericSource"; }
  int getSourceType() override { return 3; }
  void printSourceDesc(std::ostream& s) override;
};

class QijCompilerInput {
 public:
  QijCompilerInput(QijInputStream* stream, const QijHSourceDescPtr& sourceDesc)
      : _stream(stream), _sourceDesc(sourceDesc) {}
  QijInputStream* getStream() const { return _stream; }
  const QijHSourceDescPtr& getSourceDesc() const { return _sourceDesc; }

 private:
  QijInputStream* _stream;
  QijHSourceDescPtr _sourceDesc;
};

class QijArguments;

class QijHEnvironment : public QijHData {
 public:
  QijHEnvironment(QijVirtualMachine* vm, const QijHValuePtr& scope, QijArguments* args,
                  const QijHEnvironmentPtr& parent)
      : QijHData(vm), _scope(scope), _arguments(args), _parent(parent) {}
  void map(QijMapFn fn) override;
  virtual QijHValuePtr* getThatU() = 0;
  QijStatus lookUpNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result);

  const QijHValuePtr& getScope() const { return _scope; }
  QijArguments* getArguments() const { return _arguments; }
  const QijHEnvironmentPtr& getParent() const { return _parent; }

 protected:
  QijHValuePtr _scope;
  QijArguments* _arguments;
  QijHEnvironmentPtr _parent;
};

class QijHObjectEnvironment : public QijHEnvironment {
 public:
  QijHObjectEnvironment(QijVirtualMachine* vm, const QijHValuePtr& object,
                        const QijHValuePtr& thisValue, QijArguments* args,
                        const QijHEnvironmentPtr& parent)
      : QijHEnvironment(vm, object, args, parent), _this(thisValue) {}
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHObjectEnvironment"; }
  QijHValuePtr* getThatU() override { return &_this; }

 private:
  QijHValuePtr _this;
};

class QijHVarSetEnvironment : public QijHEnvironment {
 public:
  QijHVarSetEnvironment(QijVirtualMachine* vm, const QijHVarSetPtr& varSet, QijArguments* args,
                        const QijHEnvironmentPtr& parent);
  const char* getClassName() const override { return "QijHVarSetEnvironment"; }
  QijHValuePtr* getThatU() override;
  QijHVarSet* getVarSet() const;
};

class QijThunk;

class QijCallFrame {
 public:
  QijThunk* thunk = nullptr;
  int serial = 0;
  QijCallFrame* caller = nullptr;
  QijHEnvironmentPtr environment;
  QijRStatement* currentStatement = nullptr;

  void getSourceLoc(QijHSourceDescPtr& desc, int& line) const;
  QijCallFrame* getNext(QijVirtualMachine* vm);
  int getLine() const;
};

class QijValueStackFrame {
 public:
  QijValueStackFrame(int n, QijHValuePtr*& slots);
  ~QijValueStackFrame();
  QijValueStackFrame(const QijValueStackFrame&) = delete;
  QijValueStackFrame& operator=(const QijValueStackFrame&) = delete;
  bool isOnHeap() const { return _heap != nullptr; }

 private:
  QijHValuePtr _inline[5];
  QijHValuePtr* _heap;
};

class QijArguments {
 public:
  QijArguments(QijVirtualMachine* vm, int argc, const QijHValuePtr* argv)
      : _vm(vm), _argc(argc), _argv(argv) {}
  QijStatus getArray(QijHValuePtr& result);
  int getCount() const { return _argc; }
  const QijHValuePtr* getValues() const { return _argv; }

 private:
  QijVirtualMachine* _vm;
  int _argc;
  const QijHValuePtr* _argv;
  QijHValuePtr _array;
};

class QijCompContext;

class QijThunk {
 public:
  QijThunk(QijRStatement* statement, const QijHSourceDescPtr& sourceDesc)
      : _statement(statement), _sourceDesc(sourceDesc) {}
  virtual ~QijThunk();
  virtual void getFunctionName(QijHSymbolPtr& result) { result = nullptr; }
  virtual void debugPrint(std::ostream& s) = 0;

  QijRStatement* getStatement() const { return _statement; }
  const QijHSourceDescPtr& getSourceDesc() const { return _sourceDesc; }

 protected:
  QijRStatement* _statement;
  QijHSourceDescPtr _sourceDesc;
};

class QijCommandThunk : public QijThunk {
 public:
  QijCommandThunk(QijRStatement* statement, const QijHSourceDescPtr& sourceDesc,
                  const QijHEnvironmentPtr& environment)
      : QijThunk(statement, sourceDesc), _environment(environment) {}
  ~QijCommandThunk() override;
  void debugPrint(std::ostream& s) override;
  QijStatus run(QijVirtualMachine* vm, QijHValuePtr& result);
  const QijHEnvironmentPtr& getEnvironment() const { return _environment; }

 private:
  QijHEnvironmentPtr _environment;
};

class QijFunctionThunk : public QijThunk {
 public:
  QijFunctionThunk(QijRStatement* statement, int parameterCount,
                   const QijHSourceDescPtr& sourceDesc, const QijHSymbolMapPtr& localNames,
                   const QijHEnvironmentPtr& definingEnvironment)
      : QijThunk(statement, sourceDesc),
        _parameterCount(parameterCount),
        _localNames(localNames),
        _definingEnvironment(definingEnvironment),
        _function(nullptr) {}
  ~QijFunctionThunk() override;
  void getFunctionName(QijHSymbolPtr& result) override;
  void debugPrint(std::ostream& s) override;
  void map(QijMapFn fn);
  void setFunction(QijHInterpFunction* f) { _function = f; }
  QijStatus run(QijVirtualMachine* vm, const QijHValuePtr& thisValue, int argc,
                const QijHValuePtr* argv, QijHValuePtr& result);
  int getParameterCount() const { return _parameterCount; }
  const QijHSymbolMapPtr& getLocalNames() const { return _localNames; }
  const QijHEnvironmentPtr& getDefiningEnvironment() const { return _definingEnvironment; }

 private:
  int _parameterCount;
  QijHSymbolMapPtr _localNames;
  QijHEnvironmentPtr _definingEnvironment;
  QijHInterpFunction* _function;
};

class QijHInterpFunction : public QijHStdObject {
 public:
  QijHInterpFunction(QijVirtualMachine* vm, const QijHSymbolPtr& name, QijFunctionThunk* thunk);
  ~QijHInterpFunction() override;
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHInterpFunction"; }
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;
  QijStatus construct(int argc, const QijHValuePtr* argv, QijHValuePtr& result) override;
  int isCallable() override { return 1; }
  const QijHSymbolPtr& getName() const { return _name; }
  QijFunctionThunk* getThunk() const { return _thunk; }

 private:
  QijHSymbolPtr _name;
  QijFunctionThunk* _thunk;
};

// Scope guard of a thunk run: pops the frame, restores the environment and
// the stack-depth counter.
class QijWithEnvAndCallFrame {
 public:
  QijWithEnvAndCallFrame(QijVirtualMachine* vm, QijCallFrame* frame,
                         const QijHEnvironmentPtr& env);
  ~QijWithEnvAndCallFrame();

 private:
  QijVirtualMachine* _vm;
  QijHEnvironmentPtr _savedEnv;
};

// Statement evaluation and deletion go through the executable nodes; these
// two calls are the runtime's only use of them.
QijStatus QijEvalStatement(QijRStatement* stmt, QijVirtualMachine* vm, QijHValuePtr* locals,
                           QijHValuePtr& result);
void QijDeleteStatement(QijRStatement* stmt);
int QijStatementLine(QijRStatement* stmt);
void QijDebugPrintStatement(QijRStatement* stmt, std::ostream& s);

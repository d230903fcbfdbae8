// Source descriptions, environments, call frames, thunks and script functions.
#include "script/runtime/environment.h"

#include <cstring>
#include <new>
#include <ostream>

#include "script/compiler/rcode.h"
#include "script/runtime/config.h"
#include "script/runtime/harray.h"
#include "script/runtime/vm.h"

// ---- statement bridge ----

QijStatus QijEvalStatement(QijRStatement* stmt, QijVirtualMachine* vm, QijHValuePtr* locals,
                           QijHValuePtr& result) {
  return stmt->eval(vm, locals, result);
}
void QijDeleteStatement(QijRStatement* stmt) { delete stmt; }
int QijStatementLine(QijRStatement* stmt) { return stmt ? stmt->line : 0; }
void QijDebugPrintStatement(QijRStatement* stmt, std::ostream& s) {
  if (stmt) stmt->debugPrint(s);
}

// ---- source descriptions ----

void QijHSourceDesc::printSourceLoc(std::ostream& s, int line, int column) {
  printSourceDesc(s);
  if (line < 0) return;
  s << ", " << _vm->getMessageFormat(ERROR_LINE) << " " << line;
  if (column < 0) return;
  s << "(" << column << ")";
}

QijHFileSource::QijHFileSource(QijVirtualMachine* vm, const char* fileName)
    : QijHSourceDesc(vm), _fileName(strdup(fileName ? fileName : "")) {}
QijHFileSource::~QijHFileSource() { free(_fileName); }
void QijHFileSource::printSourceDesc(std::ostream& s) { s << '"' << _fileName << '"'; }

void QijHConsoleSource::printSourceDesc(std::ostream& s) { s << "console"; }

QijHEvalSource::QijHEvalSource(QijVirtualMachine* vm, const QijHStringPtr& text)
    : QijHSourceDesc(vm), _text(text) {}
void QijHEvalSource::map(QijMapFn fn) {
  QijHSourceDesc::map(fn);
  fn(&_text);
}
void QijHEvalSource::printSourceDesc(std::ostream& s) { s << "eval code"; }

void QijHGenericSource::printSourceDesc(std::ostream& s) {
  // The message's current text, without any message-name prefix.
  QijMessageDesc* d = _vm->getMessageDb()->findMessageDesc(GENERIC_SOURCE_CODE);
  if (!d) return;
  QijString product(QijVirtualMachine::GetProductName());
  s << d->getFormat().format(&product, 1);
}

// ---- environments ----

void QijHEnvironment::map(QijMapFn fn) {
  QijHData::map(fn);
  fn(&_scope);
  fn(&_parent);
}

QijStatus QijHEnvironment::lookUpNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  for (QijHEnvironment* e = this; e; e = e->_parent.get()) {
    QijStatus s = e->_scope->getNamedProperty(name, result);
    if (s != QIJ_STAT_NOT_FOUND) return s;
  }
  return QIJ_STAT_NOT_FOUND;
}

void QijHObjectEnvironment::map(QijMapFn fn) {
  QijHEnvironment::map(fn);
  fn(&_this);
}

QijHVarSetEnvironment::QijHVarSetEnvironment(QijVirtualMachine* vm, const QijHVarSetPtr& varSet,
                                             QijArguments* args, const QijHEnvironmentPtr& parent)
    : QijHEnvironment(vm, QijHValuePtr(varSet), args, parent) {}
QijHVarSet* QijHVarSetEnvironment::getVarSet() const { return static_cast<QijHVarSet*>(_scope.get()); }
QijHValuePtr* QijHVarSetEnvironment::getThatU() { return &getVarSet()->getSlots()[0]; }

// ---- call frames ----

void QijCallFrame::getSourceLoc(QijHSourceDescPtr& desc, int& line) const {
  desc = thunk ? thunk->getSourceDesc() : QijHSourceDescPtr();
  line = currentStatement ? QijStatementLine(currentStatement) : 0;
}
int QijCallFrame::getLine() const { return currentStatement ? QijStatementLine(currentStatement) : 0; }

QijCallFrame* QijCallFrame::getNext(QijVirtualMachine* vm) {
  for (QijCallFrame* f = vm->getCallFrame(); f; f = f->caller)
    if (f->caller == this) return f;
  return nullptr;
}

QijValueStackFrame::QijValueStackFrame(int n, QijHValuePtr*& slots) : _heap(nullptr) {
  if (n <= 5) {
    slots = _inline;
  } else {
    _heap = new QijHValuePtr[n];
    slots = _heap;
  }
}
QijValueStackFrame::~QijValueStackFrame() { delete[] _heap; }

QijStatus QijArguments::getArray(QijHValuePtr& result) {
  if (_array) {
    result = _array;
    return QIJ_STAT_OK;
  }
  QijHArray* a = new QijHArray(_vm, _argc, 1.5);
  QijHValuePtr keep(a);
  for (int i = 0; i < _argc; i++) a->setElement(i, _argv[i]);
  _array = keep;
  result = keep;
  return QIJ_STAT_OK;
}

// ---- thunks ----

QijThunk::~QijThunk() { QijDeleteStatement(_statement); }

QijWithEnvAndCallFrame::QijWithEnvAndCallFrame(QijVirtualMachine* vm, QijCallFrame* frame,
                                               const QijHEnvironmentPtr& env)
    : _vm(vm), _savedEnv(vm->getEnvironment()) {
  vm->setEnvironment(env);
  vm->setCallFrame(frame);
}
QijWithEnvAndCallFrame::~QijWithEnvAndCallFrame() {
  QijCallFrame* f = _vm->getCallFrame();
  if (f) _vm->setCallFrame(f->caller);
  _vm->setEnvironment(_savedEnv);
  _vm->stackDepth()++;
}

QijCommandThunk::~QijCommandThunk() {}

void QijCommandThunk::debugPrint(std::ostream& s) {
  s << "QijCommandThunk(env=" << (const void*)_environment.get() << ",body=";
  QijDebugPrintStatement(_statement, s);
  s << ")";
}

QijStatus QijCommandThunk::run(QijVirtualMachine* vm, QijHValuePtr& result) {
  vm->checkConsistency();
  QijCallFrame frame;
  frame.thunk = this;
  frame.caller = vm->getCallFrame();
  frame.serial = vm->nextFrameSerial();
  frame.environment = _environment;
  if (vm->nativeStackLow()) {
    vm->manageNativeStackOverflow();
    return QIJ_STAT_ERROR;
  }
  if (vm->stackDepth()-- == 1) {
    vm->manageStackOverflow();
    return QIJ_STAT_ERROR;
  }
  QijHValuePtr* slots = nullptr;
  QijHEnvironment* env = _environment.get();
  if (env && env->getScope()) {
    QijHVarSet* vs = dynamic_cast<QijHVarSet*>(env->getScope().get());
    if (vs) slots = vs->getSlots();
  }
  QijWithEnvAndCallFrame guard(vm, &frame, _environment);
  result = vm->_undefined;
  // A request the allocator cannot meet ends the run with an error.
  try {
    return QijEvalStatement(_statement, vm, slots, result);
  } catch (const std::bad_alloc&) {
    result = vm->_undefined;
    return vm->returnOutOfMemory();
  }
}

QijFunctionThunk::~QijFunctionThunk() {}

void QijFunctionThunk::getFunctionName(QijHSymbolPtr& result) {
  if (_function)
    result = _function->getName();
  else
    result = nullptr;
}

void QijFunctionThunk::debugPrint(std::ostream& s) {
  s << "QijFunctionThunk(outerEnv=" << (const void*)_definingEnvironment.get()
    << ",nparms=" << _parameterCount << ",body=";
  QijDebugPrintStatement(_statement, s);
  s << ")";
}

void QijFunctionThunk::map(QijMapFn fn) {
  fn(&_localNames);
  fn(&_definingEnvironment);
}

namespace {
// Activation data live on the native stack; one extra count keeps every
// counting pointer from freeing them, and the holder destroys them in place.
template <class T>
struct StackDatum {
  alignas(T) unsigned char buf[sizeof(T)];
  T* p = nullptr;
  template <class... A>
  T* make(A&&... a) {
    p = new (buf) T(std::forward<A>(a)...);
    p->incRef();
    return p;
  }
  ~StackDatum() {
    if (p) p->~T();
  }
};
}  // namespace

QijStatus QijFunctionThunk::run(QijVirtualMachine* vm, const QijHValuePtr& thisValue, int argc,
                                const QijHValuePtr* argv, QijHValuePtr& result) {
  vm->checkConsistency();
  int n = _localNames ? _localNames->getSize() : 0;
  QijHValuePtr* slots;
  QijValueStackFrame stack(n + 1, slots);
  slots[0] = thisValue;
  int k = argc < _parameterCount ? argc : _parameterCount;
  for (int i = 0; i < k; i++) slots[i + 1] = argv[i];
  for (int i = k + 1; i <= n; i++) slots[i] = vm->_undefined;
  QijArguments args(vm, argc, argv);
  // Destroyed in reverse order: environment, then variable set.
  StackDatum<QijHFixedVarSet> varSet;
  StackDatum<QijHVarSetEnvironment> env;
  varSet.make(vm, _localNames, slots, n + 1);
  env.make(vm, QijHVarSetPtr(varSet.p), &args, _definingEnvironment);
  QijHEnvironmentPtr envPtr(env.p);
  QijCallFrame frame;
  frame.thunk = this;
  frame.caller = vm->getCallFrame();
  frame.serial = vm->nextFrameSerial();
  frame.environment = envPtr;
  if (vm->nativeStackLow()) {
    vm->manageNativeStackOverflow();
    return QIJ_STAT_ERROR;
  }
  if (vm->stackDepth()-- == 1) {
    vm->manageStackOverflow();
    return QIJ_STAT_ERROR;
  }
  QijStatus status;
  {
    QijWithEnvAndCallFrame guard(vm, &frame, envPtr);
    result = vm->_undefined;
    status = QijEvalStatement(_statement, vm, slots, result);
    if (status == QIJ_STAT_ERROR) {
      QijException* e = vm->getException();
      if (e && e->isReturnException()) status = QIJ_STAT_OK;
    } else if (status == QIJ_STAT_OK) {
      result = vm->_undefined;
    }
  }
  frame.environment = nullptr;
  envPtr = nullptr;
  return status;
}

// ---- script functions ----

QijHInterpFunction::QijHInterpFunction(QijVirtualMachine* vm, const QijHSymbolPtr& name,
                                       QijFunctionThunk* thunk)
    : QijHStdObject(vm), _name(name), _thunk(thunk) {
  _prototype = vm->_functionPrototype;
  putNamedProperty(vm->_symPrototype, QijHValuePtr(new QijHSymbolMap(vm, 0, 1)));
}
QijHInterpFunction::~QijHInterpFunction() {
  delete _thunk;
  _thunk = nullptr;
}
void QijHInterpFunction::map(QijMapFn fn) {
  QijHStdObject::map(fn);
  fn(&_name);
  if (_thunk) _thunk->map(fn);
}
void QijHInterpFunction::getTypeOf(QijHStringPtr& result) { result = _vm->_typeFunction; }
QijStatus QijHInterpFunction::toStringDefault(QijHStringPtr& result) {
  std::string t = "function ";
  if (_name) t.append(_name->getName(), _name->getLength());
  t += "() { [interpreted code] }";
  result = new QijHString(_vm, t.c_str(), (int)t.size());
  return QIJ_STAT_OK;
}
QijStatus QijHInterpFunction::funcall(const QijHValuePtr& thisValue, int argc,
                                      const QijHValuePtr* argv, QijHValuePtr& result) {
  QijHValuePtr keep(this);  // the call may drop the last outside reference
  return _thunk->run(_vm, thisValue, argc, argv, result);
}
QijStatus QijHInterpFunction::construct(int argc, const QijHValuePtr* argv, QijHValuePtr& result) {
  QijHValuePtr proto;
  QijStatus s = getNamedProperty(_vm->_symPrototype, proto);
  if (s == QIJ_STAT_ERROR) return s;
  if (s == QIJ_STAT_NOT_FOUND) proto = _vm->_undefined;
  QijHValuePtr obj(new QijHUserObject(_vm, proto));
  result = obj;
  QijHValuePtr scratch;
  s = funcall(obj, argc, argv, scratch);
  result = obj;
  return s;
}

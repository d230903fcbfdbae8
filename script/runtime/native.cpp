// Argument and receiver wrappers and the primitive function values.
#include "script/runtime/native.h"

#include <string>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

static QijStatus checkCount(QijVirtualMachine* vm, const QijHSymbolPtr& name, int count, int min,
                            int max) {
  if (count < min) return vm->returnError(name, RT_NOT_ENOUGH_ARGS);
  if (max >= 0 && count > max) return vm->returnError(name, RT_TOO_MANY_ARGS);
  return QIJ_STAT_OK;
}

static QijStatus toPositive(QijVirtualMachine* vm, const QijHSymbolPtr& name,
                            const QijHValuePtr& v, int& out) {
  if (v->toInt32StdCheck(out) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (out < 0) return vm->returnError(name, RT_NOT_POSITIVE_INT, v);
  return QIJ_STAT_OK;
}

QijStatus QijFunWrapperRaw::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                 const QijHSymbolPtr& name, QijThatFrame* that, int count,
                                 const QijHValuePtr* args, QijHValuePtr& result) {
  QijArgFrameRaw f;
  f.count = count;
  f.arguments = args;
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperNoArg::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                   const QijHSymbolPtr& name, QijThatFrame* that, int count,
                                   const QijHValuePtr*, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 0, 0)) return QIJ_STAT_ERROR;
  return fn(vm, name, that, nullptr, result);
}
QijStatus QijFunWrapperB::call(QijVirtualMachine* vm, QijNativeFunction fn,
                               const QijHSymbolPtr& name, QijThatFrame* that, int count,
                               const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 1, 1)) return QIJ_STAT_ERROR;
  QijArgFrameB f;
  f.first = args[0]->isTrue();
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperN::call(QijVirtualMachine* vm, QijNativeFunction fn,
                               const QijHSymbolPtr& name, QijThatFrame* that, int count,
                               const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 1, 1)) return QIJ_STAT_ERROR;
  QijArgFrameN f;
  if (args[0]->toNumberStdCheck(f.first)) return QIJ_STAT_ERROR;
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperNN::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                const QijHSymbolPtr& name, QijThatFrame* that, int count,
                                const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 2, 2)) return QIJ_STAT_ERROR;
  QijArgFrameNN f;
  if (args[0]->toNumberStdCheck(f.first)) return QIJ_STAT_ERROR;
  if (args[1]->toNumberStdCheck(f.second)) return QIJ_STAT_ERROR;
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperI::call(QijVirtualMachine* vm, QijNativeFunction fn,
                               const QijHSymbolPtr& name, QijThatFrame* that, int count,
                               const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 1, 1)) return QIJ_STAT_ERROR;
  QijArgFrameI f;
  if (args[0]->toInt32StdCheck(f.first)) return QIJ_STAT_ERROR;
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperP::call(QijVirtualMachine* vm, QijNativeFunction fn,
                               const QijHSymbolPtr& name, QijThatFrame* that, int count,
                               const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 1, 1)) return QIJ_STAT_ERROR;
  QijArgFrameP f;
  if (toPositive(vm, name, args[0], f.first)) return QIJ_STAT_ERROR;
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperPoP::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                 const QijHSymbolPtr& name, QijThatFrame* that, int count,
                                 const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 1, 2)) return QIJ_STAT_ERROR;
  QijArgFramePoP f;
  if (toPositive(vm, name, args[0], f.first)) return QIJ_STAT_ERROR;
  if (count == 2) {
    f.present = 1;
    if (toPositive(vm, name, args[1], f.second)) return QIJ_STAT_ERROR;
  }
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperS::call(QijVirtualMachine* vm, QijNativeFunction fn,
                               const QijHSymbolPtr& name, QijThatFrame* that, int count,
                               const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 1, 1)) return QIJ_STAT_ERROR;
  QijArgFrameS f;
  if (args[0]->toString(f.first)) return QIJ_STAT_ERROR;
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperoS::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                const QijHSymbolPtr& name, QijThatFrame* that, int count,
                                const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 0, 1)) return QIJ_STAT_ERROR;
  QijArgFrameoS f;
  if (count == 1) {
    f.present = 1;
    if (args[0]->toString(f.first)) return QIJ_STAT_ERROR;
  }
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperSS::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                const QijHSymbolPtr& name, QijThatFrame* that, int count,
                                const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 2, 2)) return QIJ_STAT_ERROR;
  QijArgFrameSS f;
  if (args[0]->toString(f.first)) return QIJ_STAT_ERROR;
  if (args[1]->toString(f.second)) return QIJ_STAT_ERROR;
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperSX::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                const QijHSymbolPtr& name, QijThatFrame* that, int count,
                                const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 2, 2)) return QIJ_STAT_ERROR;
  QijArgFrameSX f;
  if (args[0]->toString(f.first)) return QIJ_STAT_ERROR;
  f.second = args[1];
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperSoI::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                 const QijHSymbolPtr& name, QijThatFrame* that, int count,
                                 const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 1, 2)) return QIJ_STAT_ERROR;
  QijArgFrameSoI f;
  if (args[0]->toString(f.first)) return QIJ_STAT_ERROR;
  if (count == 2) {
    f.present = 1;
    if (args[1]->toInt32StdCheck(f.second)) return QIJ_STAT_ERROR;
  }
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperX::call(QijVirtualMachine* vm, QijNativeFunction fn,
                               const QijHSymbolPtr& name, QijThatFrame* that, int count,
                               const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 1, 1)) return QIJ_STAT_ERROR;
  QijArgFrameX f;
  f.first = args[0];
  return fn(vm, name, that, &f, result);
}
QijStatus QijFunWrapperoA::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                const QijHSymbolPtr& name, QijThatFrame* that, int count,
                                const QijHValuePtr* args, QijHValuePtr& result) {
  if (checkCount(vm, name, count, 0, 1)) return QIJ_STAT_ERROR;
  QijArgFrameoA f;
  if (count == 1) {
    f.present = 1;
    f.first = args[0];
  }
  return fn(vm, name, that, &f, result);
}

QijStatus QijMethWrapperTyped::call(QijVirtualMachine* vm, QijNativeFunction fn,
                                    const QijHSymbolPtr& name, QijFunWrapper* argWrapper,
                                    const QijHValuePtr& receiver, int count,
                                    const QijHValuePtr* args, QijHValuePtr& result) {
  if (_type >= 0 && (!receiver || receiver->getType() != _type))
    return vm->returnError(name, RT_DISPLACED_METHOD);
  QijThatFrame frame;
  frame.that = receiver ? receiver : vm->_undefined;
  return argWrapper->call(vm, fn, name, &frame, count, args, result);
}

// ---- primitive function values ----

void QijHPrimFunction::map(QijMapFn fn) {
  QijHFunction::map(fn);
  fn(&_name);
}

static std::string symText(const QijHSymbolPtr& s) {
  return s ? std::string(s->getName(), s->getLength()) : std::string();
}

static void installIn(QijVirtualMachine* vm, const QijHValuePtr& container,
                      const QijHSymbolPtr& sym, QijHValue* value) {
  QijHValuePtr v(value);
  if (container->putNamedProperty(sym, v) != QIJ_STAT_OK)
    QijConfig::AssertFailed("container->putNamedProperty(symName, this) == QIJ_STAT_OK",
                            "src/hprimfun", 60);
}

QijHPrimStatic* QijHPrimStatic::Install(QijVirtualMachine* vm, const char* name,
                                        QijFunWrapper* wrapper, QijNativeFunction fn,
                                        const QijHValuePtr& container) {
  QijHSymbolPtr sym = vm->makeSymbol(name);
  QijHPrimStatic* f = new QijHPrimStatic(vm, sym, wrapper, fn);
  installIn(vm, container, sym, f);
  return f;
}
QijStatus QijHPrimStatic::toStringDefault(QijHStringPtr& result) {
  std::string t = "[primitive function " + symText(_name) + "]";
  result = new QijHString(_vm, t.c_str(), (int)t.size());
  return QIJ_STAT_OK;
}
QijStatus QijHPrimStatic::funcall(const QijHValuePtr&, int argc, const QijHValuePtr* argv,
                                  QijHValuePtr& result) {
  QijHSymbolPtr name(_name);
  QijHValuePtr keep(this);
  return _wrapper->call(_vm, _fn, name, nullptr, argc, argv, result);
}

QijHPrimMethod* QijHPrimMethod::Install(QijVirtualMachine* vm, const char* name,
                                        QijMethWrapper* mw, QijFunWrapper* wrapper,
                                        QijNativeFunction fn, const QijHValuePtr& container) {
  QijHSymbolPtr sym = vm->makeSymbol(name);
  QijHPrimMethod* f = new QijHPrimMethod(vm, sym, mw, wrapper, fn);
  installIn(vm, container, sym, f);
  return f;
}
QijStatus QijHPrimMethod::toStringDefault(QijHStringPtr& result) {
  std::string t = "[primitive method " + symText(_name) + "]";
  result = new QijHString(_vm, t.c_str(), (int)t.size());
  return QIJ_STAT_OK;
}
QijStatus QijHPrimMethod::funcall(const QijHValuePtr& thisValue, int argc,
                                  const QijHValuePtr* argv, QijHValuePtr& result) {
  QijHSymbolPtr name(_name);
  QijHValuePtr keep(this);
  return _methWrapper->call(_vm, _fn, name, _wrapper, thisValue, argc, argv, result);
}

QijHPrimConstructor::QijHPrimConstructor(QijVirtualMachine* vm, const QijHSymbolPtr& name,
                                         const QijHValuePtr& proto, QijFunWrapper* wrapper,
                                         QijNativeFunction fn)
    : QijHStdObject(vm), _name(name), _wrapper(wrapper), _fn(fn) {
  initPrototype(proto);
}
QijHPrimConstructor::~QijHPrimConstructor() { delete _wrapper; }

QijHPrimConstructor* QijHPrimConstructor::Install(QijVirtualMachine* vm, const char* name,
                                                  const QijHValuePtr& proto,
                                                  QijFunWrapper* wrapper, QijNativeFunction fn,
                                                  const QijHValuePtr& container) {
  QijHSymbolPtr sym = vm->makeSymbol(name);
  QijHPrimConstructor* c = new QijHPrimConstructor(vm, sym, proto, wrapper, fn);
  installIn(vm, container, sym, c);
  return c;
}

void QijHPrimConstructor::initPrototype(const QijHValuePtr& proto) {
  _prototype = _vm->_functionPrototype;
  if (QijHStdObject::putNamedProperty(_vm->_symPrototype, proto) != QIJ_STAT_OK)
    QijConfig::AssertFailed("QijHStdObject::putNamedProperty(sym, proto) == QIJ_STAT_OK",
                            "src/hprimfun", 90);
}
void QijHPrimConstructor::map(QijMapFn fn) {
  QijHStdObject::map(fn);
  fn(&_name);
}
QijStatus QijHPrimConstructor::setNamedProperty(const QijHSymbolPtr& name,
                                                const QijHValuePtr& value) {
  if (name == _vm->_symPrototype) return _vm->returnSetReadOnlyPropertyStatus(name, value);
  return QijHStdObject::setNamedProperty(name, value);
}
QijStatus QijHPrimConstructor::putNamedProperty(const QijHSymbolPtr& name,
                                                const QijHValuePtr& value) {
  if (name == _vm->_symPrototype) return _vm->returnSetReadOnlyPropertyStatus(name, value);
  return QijHStdObject::putNamedProperty(name, value);
}
QijStatus QijHPrimConstructor::deleteNamedProperty(const QijHSymbolPtr& name) {
  if (name == _vm->_symPrototype) return _vm->returnDeleteDontDeletePropertyStatus(name, self());
  return QijHStdObject::deleteNamedProperty(name);
}
void QijHPrimConstructor::getTypeOf(QijHStringPtr& result) { result = _vm->_typeFunction; }
QijStatus QijHPrimConstructor::toStringDefault(QijHStringPtr& result) {
  std::string t = "[primitive constructor " + symText(_name) + "]";
  result = new QijHString(_vm, t.c_str(), (int)t.size());
  return QIJ_STAT_OK;
}
QijStatus QijHPrimConstructor::funcall(const QijHValuePtr&, int argc, const QijHValuePtr* argv,
                                       QijHValuePtr& result) {
  return construct(argc, argv, result);
}
QijStatus QijHPrimConstructor::construct(int argc, const QijHValuePtr* argv, QijHValuePtr& result) {
  QijHSymbolPtr name(_name);
  QijHValuePtr keep(this);
  return _wrapper->call(_vm, _fn, name, nullptr, argc, argv, result);
}

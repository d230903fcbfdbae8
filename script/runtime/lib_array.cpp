// Array library.
#include "script/runtime/harray.h"
#include "script/runtime/libs.h"
#include "script/runtime/native.h"
#include "script/runtime/vm.h"


QIJ_NATIVE(QijPrimArray) {
  QijArgFrameRaw* f = static_cast<QijArgFrameRaw*>(argFrame);
  QijHArray* a = new QijHArray(vm, 0, 1.5);
  result = a;
  if (f->count == 1 && f->arguments[0]->getType() == QIJ_TYPE_NUMBER) {
    unsigned n = 0;
    f->arguments[0]->toUInt32(n);
    a->setLength(n);
    return QIJ_STAT_OK;
  }
  for (int i = 0; i < f->count; i++) a->setElement(i, f->arguments[i]);
  return QIJ_STAT_OK;
}

static QijHArray* thisArray(QijThatFrame* that) { return static_cast<QijHArray*>(that->that.get()); }

QIJ_NATIVE(QijPrimJoin) {
  QijArgFrameoS* f = static_cast<QijArgFrameoS*>(argFrame);
  QijHStringPtr sep = f->present ? f->first : QijHStringPtr(new QijHString(vm, ","));
  return thisArray(that)->join(sep, result);
}

QIJ_NATIVE(QijPrimReverse) {
  thisArray(that)->reverse();
  result = that->that;
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimSort) {
  QijArgFrameoA* f = static_cast<QijArgFrameoA*>(argFrame);
  result = that->that;
  return thisArray(that)->sort(f->present ? f->first : QijHValuePtr());
}

void QijInitLibArray(QijVirtualMachine* vm) {
  QijHPrimConstructor::Install(vm, "Array", vm->_arrayPrototype, new QijFunWrapperRaw, QijPrimArray,
                               vm->getGlobalObject());
  QijInstallToStringMethod(vm->_arrayPrototype);
  const QijHValuePtr& p = vm->_arrayPrototype;
  QijHPrimMethod::Install(vm, "join", new QijMethWrapperR, new QijFunWrapperoS, QijPrimJoin, p);
  QijHPrimMethod::Install(vm, "reverse", new QijMethWrapperR, new QijFunWrapperNoArg, QijPrimReverse, p);
  QijHPrimMethod::Install(vm, "sort", new QijMethWrapperR, new QijFunWrapperoA, QijPrimSort, p);
}

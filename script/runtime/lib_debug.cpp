// Debug, message, collector, debug-print and configuration libraries.
#include <cmath>
#include <string>

#include "script/runtime/config.h"
#include "script/runtime/libs.h"
#include "script/runtime/native.h"
#include "script/runtime/vm.h"

static QijStatus QijWriteStrings(QijVirtualMachine* vm, QijArgFrameRaw* f, QijHValuePtr& result,
                                 bool newline) {
  std::string out;
  for (int i = 0; i < f->count; i++) {
    QijHStringPtr s;
    if (f->arguments[i]->toString(s) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    out.append(s->getStringU(), s->getText().getSize());
  }
  if (newline) out.push_back('\n');
  result = vm->_undefined;
  int r = vm->writeStdOut(out.c_str());
  if (newline) return r == QIJ_STAT_ERROR ? QIJ_STAT_ERROR : QIJ_STAT_OK;
  return (QijStatus)r;
}

QIJ_NATIVE(QijPrimWrite) {
  return QijWriteStrings(vm, static_cast<QijArgFrameRaw*>(argFrame), result, false);
}
QIJ_NATIVE(QijPrimWriteln) {
  return QijWriteStrings(vm, static_cast<QijArgFrameRaw*>(argFrame), result, true);
}
QIJ_NATIVE(QijPrimStop) {
  if (vm->interrupt() != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  result = vm->_undefined;
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimSetMessage) {
  QijArgFrameSS* f = static_cast<QijArgFrameSS*>(argFrame);
  QijMessageDesc* d = vm->getMessageDb()->findMessageDesc(f->first->getStringU());
  if (!d) return vm->returnError(RT_UNDEFINED_MESSAGE, f->first->getStringU());
  int arity = f->second->getText().getFormatArity();
  if (arity != d->getArity()) {
    std::string a = std::to_string(arity), e = std::to_string(d->getArity());
    return vm->returnError(QijHSymbolPtr(), RT_BAD_FORMAT_ARITY, a.c_str(), e.c_str());
  }
  d->setFormat(f->second->getText());
  result = vm->_undefined;
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimGC) {
  vm->GC();
  result = vm->_undefined;
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimDebugPrint) {
  vm->GC();
  vm->setNumberPrintMode(1);
  result = vm->_undefined;
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimGetConfigParameter) {
  QijConfigParam* p = QijConfig::GetParamNamed(static_cast<QijArgFrameS*>(argFrame)->first->getStringU());
  if (!p) {
    result = vm->_undefined;
    return QIJ_STAT_OK;
  }
  switch (p->getType()) {
    case 0:
      result = vm->getBoolean(static_cast<QijBooleanConfigParam*>(p)->getValue());
      break;
    case 1:
      vm->getNumber(static_cast<QijNumericConfigParam*>(p)->getValue(), result);
      break;
    default: {
      const char* t = static_cast<QijStringConfigParam*>(p)->getValue();
      result = new QijHString(vm, t ? t : "");
    }
  }
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimSetConfigParameter) {
  QijArgFrameSX* f = static_cast<QijArgFrameSX*>(argFrame);
  QijConfigParam* p = QijConfig::GetParamNamed(f->first->getStringU());
  if (!p) {
    result = vm->_undefined;
    return QIJ_STAT_OK;
  }
  const QijHValuePtr& v = f->second;
  switch (p->getType()) {
    case 0:
      if (v->getType() != QIJ_TYPE_BOOLEAN || dynamic_cast<QijHBooleanObject*>(v.get()))
        return vm->returnError(RT_WRONG_TYPE, "boolean", v);
      static_cast<QijBooleanConfigParam*>(p)->setValue(v->isTrue());
      break;
    case 1: {
      double d;
      QijStatus s = v->toNumberStd(d);
      if (s == QIJ_STAT_NOT_NUMBER) return vm->returnError(RT_WRONG_TYPE, "number", v);
      if (s != QIJ_STAT_OK) return s;
      // Values outside the 32-bit range saturate; NaN stores 0.
      int i = std::isnan(d) ? 0 : d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? (-2147483647 - 1) : (int)d;
      static_cast<QijNumericConfigParam*>(p)->setValue(i);
      break;
    }
    default: {
      QijHStringPtr s;
      if (v->toString(s) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
      static_cast<QijStringConfigParam*>(p)->setValue(s->getStringU());
    }
  }
  result = v;
  return QIJ_STAT_OK;
}

void QijInitLibMsg(QijVirtualMachine* vm) {
  QijHPrimStatic::Install(vm, "SetMessage", new QijFunWrapperSS, QijPrimSetMessage, vm->getBrandObject());
}
void QijInitLibConfig(QijVirtualMachine* vm) {
  QijHPrimStatic::Install(vm, "SetParam", new QijFunWrapperSX, QijPrimSetConfigParameter,
                          vm->getBrandObject());
  QijHPrimStatic::Install(vm, "GetParam", new QijFunWrapperS, QijPrimGetConfigParameter,
                          vm->getBrandObject());
}
void QijInitLibGC(QijVirtualMachine* vm) {
  QijHPrimStatic::Install(vm, "GC", new QijFunWrapperNoArg, QijPrimGC, vm->getBrandObject());
}
void QijInitLibDebugPrint(QijVirtualMachine* vm) {
  QijHPrimStatic::Install(vm, "DebugPrint", new QijFunWrapperNoArg, QijPrimDebugPrint,
                          vm->getBrandObject());
}
void QijInitLibDebug(QijVirtualMachine* vm) {
  const QijHValuePtr& g = vm->getGlobalObject();
  QijHPrimStatic::Install(vm, "write", new QijFunWrapperRaw, QijPrimWrite, g);
  QijHPrimStatic::Install(vm, "writeln", new QijFunWrapperRaw, QijPrimWriteln, g);
  QijHPrimStatic::Install(vm, "stop", new QijFunWrapperNoArg, QijPrimStop, g);
}

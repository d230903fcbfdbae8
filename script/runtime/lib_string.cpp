// String library.
#include <vector>

#include "script/runtime/harray.h"
#include "script/runtime/libs.h"
#include "script/runtime/native.h"
#include "script/runtime/vm.h"


static const QijString& thisText(QijThatFrame* that) {
  return static_cast<QijHString*>(that->that.get())->getText();
}

static QijStatus newString(QijVirtualMachine* vm, const QijString& s, QijHValuePtr& result) {
  result = new QijHString(vm, s);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimString) {
  result = new QijHStringObject(vm, static_cast<QijArgFrameS*>(argFrame)->first);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimFromCharCode) {
  QijArgFrameRaw* f = static_cast<QijArgFrameRaw*>(argFrame);
  std::vector<wchar_t> codes(f->count + 1, 0);
  for (int i = 0; i < f->count; i++) {
    int c;
    if (f->arguments[i]->toInt32StdCheck(c) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    if (c < 0) return vm->returnError(name, RT_NOT_POSITIVE_INT, f->arguments[i]);
    codes[i] = (wchar_t)c;
  }
  if (f->count == 0) return newString(vm, QijString(""), result);
  // Codes that fit a byte stay single-byte text.
  bool bytes = true;
  for (int i = 0; i < f->count; i++)
    if ((unsigned)codes[i] > 255) bytes = false;
  if (bytes) {
    std::string b;
    for (int i = 0; i < f->count; i++) b.push_back((char)codes[i]);
    return newString(vm, QijString(b.data(), (int)b.size()), result);
  }
  return newString(vm, QijString(codes.data(), f->count), result);
}

QIJ_NATIVE(QijPrimSubstring) {
  QijArgFramePoP* f = static_cast<QijArgFramePoP*>(argFrame);
  const QijString& s = thisText(that);
  int L = s.getLength();
  int a = f->first;
  if (!f->present) return newString(vm, a >= L ? QijString("") : s.tail(a), result);
  int lo = a < f->second ? a : f->second;
  int hi = a < f->second ? f->second : a;
  if (lo >= L) return newString(vm, QijString(""), result);
  if (hi >= L) return newString(vm, s.tail(lo), result);
  return newString(vm, s.substring(lo, hi), result);
}

QIJ_NATIVE(QijPrimCharAt) {
  int i = static_cast<QijArgFrameI*>(argFrame)->first;
  const QijString& s = thisText(that);
  if (i >= 0 && i < s.getLength()) return newString(vm, s.substring(i, i + 1), result);
  return newString(vm, QijString(""), result);
}

QIJ_NATIVE(QijPrimCharCodeAt) {
  int i = static_cast<QijArgFrameI*>(argFrame)->first;
  const QijString& s = thisText(that);
  if (i >= 0 && i < s.getLength())
    vm->getNumber((double)(unsigned)s.charAt(i), result);
  else
    vm->getNaN(result);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimIndexOf) {
  QijArgFrameSoI* f = static_cast<QijArgFrameSoI*>(argFrame);
  const QijString& s = thisText(that);
  int L = s.getLength();
  int r;
  if (!f->present) {
    r = L == 0 ? -1 : s.indexOf(f->first->getText(), 0);
  } else if (f->second >= L) {
    r = -1;
  } else {
    r = s.indexOf(f->first->getText(), f->second < 0 ? 0 : f->second);
  }
  vm->getNumber(r, result);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimLastIndexOf) {
  QijArgFrameSoI* f = static_cast<QijArgFrameSoI*>(argFrame);
  const QijString& s = thisText(that);
  int L = s.getLength();
  int start = f->present ? (f->second >= L ? L - 1 : f->second) : L - 1;
  int r = start < 0 ? -1 : s.lastIndexOf(f->first->getText(), start);
  vm->getNumber(r, result);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimToLowerCase) { return newString(vm, thisText(that).toLowerCase(), result); }
QIJ_NATIVE(QijPrimToUpperCase) { return newString(vm, thisText(that).toUpperCase(), result); }

QIJ_NATIVE(QijPrimSplit) {
  const QijString& sep = static_cast<QijArgFrameS*>(argFrame)->first->getText();
  const QijString& s = thisText(that);
  QijHArray* a = new QijHArray(vm, 10, 2);
  result = a;
  int L = s.getLength();
  int m = sep.getLength();
  if (m > 0) {
    if (L == 0) return QIJ_STAT_OK;
    int c = 0;
    unsigned j = 0;
    for (;;) {
      int f = s.indexOf(sep, c);
      if (f < 0) break;
      a->setElement(j++, QijHValuePtr(new QijHString(vm, s.substring(c, f))));
      c = f + m;
    }
    a->setElement(j, QijHValuePtr(new QijHString(vm, s.tail(c))));
    return QIJ_STAT_OK;
  }
  for (int i = 0; i < L; i++) a->setElement(i, QijHValuePtr(new QijHString(vm, s.substring(i, i + 1))));
  return QIJ_STAT_OK;
}

void QijInitLibString(QijVirtualMachine* vm) {
  QijHValuePtr ctor(QijHPrimConstructor::Install(vm, "String", vm->_stringPrototype,
                                                 new QijFunWrapperS, QijPrimString,
                                                 vm->getGlobalObject()));
  QijInstallToStringMethod(vm->_stringPrototype);
  QijHPrimStatic::Install(vm, "fromCharCode", new QijFunWrapperRaw, QijPrimFromCharCode, ctor);
  const QijHValuePtr& p = vm->_stringPrototype;
  QijHPrimMethod::Install(vm, "substring", new QijMethWrapperS, new QijFunWrapperPoP, QijPrimSubstring, p);
  QijHPrimMethod::Install(vm, "charAt", new QijMethWrapperS, new QijFunWrapperI, QijPrimCharAt, p);
  QijHPrimMethod::Install(vm, "charCodeAt", new QijMethWrapperS, new QijFunWrapperI, QijPrimCharCodeAt, p);
  QijHPrimMethod::Install(vm, "indexOf", new QijMethWrapperS, new QijFunWrapperSoI, QijPrimIndexOf, p);
  QijHPrimMethod::Install(vm, "lastIndexOf", new QijMethWrapperS, new QijFunWrapperSoI, QijPrimLastIndexOf, p);
  QijHPrimMethod::Install(vm, "toLowerCase", new QijMethWrapperS, new QijFunWrapperNoArg, QijPrimToLowerCase, p);
  QijHPrimMethod::Install(vm, "toUpperCase", new QijMethWrapperS, new QijFunWrapperNoArg, QijPrimToUpperCase, p);
  QijHPrimMethod::Install(vm, "split", new QijMethWrapperS, new QijFunWrapperS, QijPrimSplit, p);
}

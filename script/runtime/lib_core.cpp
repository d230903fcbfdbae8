// Object, Boolean and Number libraries, parseInt and parseFloat, and the
// toString method shared by the built-in prototypes.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "script/runtime/config.h"
#include "script/runtime/libs.h"
#include "script/runtime/native.h"
#include "script/runtime/vm.h"

QIJ_NATIVE(QijPrimToString) {
  QijHStringPtr s;
  QijStatus st = that->that->toStringDefault(s);
  if (st == QIJ_STAT_OK) result = s;
  return st;
}

void QijInstallToStringMethod(const QijHValuePtr& proto) {
  QijVirtualMachine* vm = proto->getVM();
  QijHPrimMethod::Install(vm, "toString", new QijMethWrapperA, new QijFunWrapperNoArg,
                          QijPrimToString, proto);
}

QIJ_NATIVE(QijPrimObject) {
  result = new QijHObjectObject(vm);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimBoolean) {
  result = new QijHBooleanObject(vm, static_cast<QijArgFrameB*>(argFrame)->first);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimNumber) {
  result = new QijHNumberObject(vm, static_cast<QijArgFrameN*>(argFrame)->first);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimParseInt) {
  QijArgFrameSoI* f = static_cast<QijArgFrameSoI*>(argFrame);
  int radix = f->present ? f->second : 0;
  const char* text = f->first->getStringU();
  // Radixes strtol does not know convert nothing.
  if (radix != 0 && (radix < 2 || radix > 36)) {
    vm->getNaN(result);
    return QIJ_STAT_OK;
  }
  char* end = const_cast<char*>(text);
  errno = 0;
  long long v = std::strtoll(text, &end, radix);
  if (end == text) {
    vm->getNaN(result);
    return QIJ_STAT_OK;
  }
  vm->getNumber((double)v, result);
  return QIJ_STAT_OK;
}

// Decimal text with "." as the point whatever the locale; other forms go to
// strtod as they stand.
static double parseFloatText(const char* text, bool& ok) {
  const char* p = text;
  while (std::isspace((unsigned char)*p)) p++;
  const char* q = p;
  if (*q == '+' || *q == '-') q++;
  const char* digits = q;
  while (std::isdigit((unsigned char)*q)) q++;
  if (*q == '.') {
    const char* r = q + 1;
    while (std::isdigit((unsigned char)*r)) r++;
    if (r - digits <= 1 && !std::isdigit((unsigned char)q[1]) && q == digits) {
      ok = false;
      return 0;
    }
    if (*r == 'e' || *r == 'E') {
      const char* e = r + 1;
      if (*e == '+' || *e == '-') e++;
      if (std::isdigit((unsigned char)*e)) {
        while (std::isdigit((unsigned char)*e)) e++;
        r = e;
      }
    }
    std::string num(p, r - p);
    ok = true;
    return std::strtod(num.c_str(), nullptr);
  }
  char* end = nullptr;
  double d = std::strtod(text, &end);
  ok = end != text;
  return d;
}

QIJ_NATIVE(QijPrimParseFloat) {
  QijArgFrameS* f = static_cast<QijArgFrameS*>(argFrame);
  bool ok;
  double d = parseFloatText(f->first->getStringU(), ok);
  if (!ok) {
    vm->getNaN(result);
    return QIJ_STAT_OK;
  }
  vm->getNumber(d, result);
  return QIJ_STAT_OK;
}

void QijInitLibObject(QijVirtualMachine* vm) {
  QijHPrimConstructor::Install(vm, "Object", vm->_objectPrototype, new QijFunWrapperNoArg,
                               QijPrimObject, vm->getGlobalObject());
  QijInstallToStringMethod(vm->_objectPrototype);
}

void QijInitLibBool(QijVirtualMachine* vm) {
  QijHPrimConstructor::Install(vm, "Boolean", vm->_booleanPrototype, new QijFunWrapperB,
                               QijPrimBoolean, vm->getGlobalObject());
  QijInstallToStringMethod(vm->_booleanPrototype);
}

void QijInitLibNumber(QijVirtualMachine* vm) {
  QijHValuePtr ctor(QijHPrimConstructor::Install(vm, "Number", vm->_numberPrototype,
                                                 new QijFunWrapperN, QijPrimNumber,
                                                 vm->getGlobalObject()));
  QijInstallToStringMethod(vm->_numberPrototype);
  if (ctor->putNamedProperty(vm->makeSymbol("MAX_VALUE"), vm->makeNumber(DBL_MAX)) != QIJ_STAT_OK)
    QijConfig::AssertFailed("ctor->putNamedProperty(name, maxval) == QIJ_STAT_OK", "src/libnumber", 80);
  if (ctor->putNamedProperty(vm->makeSymbol("MIN_VALUE"), vm->makeNumber(DBL_MIN)) != QIJ_STAT_OK)
    QijConfig::AssertFailed("ctor->putNamedProperty(name, minval) == QIJ_STAT_OK", "src/libnumber", 84);
  if (ctor->putNamedProperty(vm->makeSymbol("NaN"), vm->_nan) != QIJ_STAT_OK)
    QijConfig::AssertFailed("ctor->putNamedProperty(name, nan) == QIJ_STAT_OK", "src/libnumber", 88);
  QijHPrimStatic::Install(vm, "parseInt", new QijFunWrapperSoI, QijPrimParseInt,
                          vm->getGlobalObject());
  QijHPrimStatic::Install(vm, "parseFloat", new QijFunWrapperS, QijPrimParseFloat,
                          vm->getGlobalObject());
}

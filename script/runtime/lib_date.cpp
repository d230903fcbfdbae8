// Date values, calendar conversion and the Date library.
#include <sys/time.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <ostream>
#include <string>

#include "script/runtime/config.h"
#include "script/runtime/hdate.h"
#include "script/runtime/libs.h"
#include "script/runtime/native.h"
#include "script/runtime/vm.h"


double QijDate::TimeZoneOffset = -1;

static tm* QijLocalTime(const time_t* t, tm* buf) { return buf ? localtime_r(t, buf) : localtime(t); }
static tm* QijGmTime(const time_t* t, tm* buf) { return buf ? gmtime_r(t, buf) : gmtime(t); }

long long QijDate::JYearStart(long long y) { return 365 * y + y / 4 - y / 100 + y / 400 - 719468; }

int QijDate::QijFMod(double x, int n) {
  int r = (int)std::fmod(x, (double)n);
  if (x >= 0) return r;
  return r == 0 ? 0 : r + n;
}

double QijDate::GetTimeZoneOffset() {
  QijMutexLock l(QijMutex::_TheDateMutex);
  if (TimeZoneOffset == -1) {
    time_t t = 31579200;
    tm lt, gt;
    QijLocalTime(&t, &lt);
    QijGmTime(&t, &gt);
    TimeZoneOffset = (double)(lt.tm_hour - gt.tm_hour) * 3600000.0;
  }
  return TimeZoneOffset;
}

QijDate::QijDate(int y, int mo, int d, int h, int mi, int s, int ms, int isUTC)
    : year(y), month(mo), day(d), hour(h), minute(mi), second(s), millisecond(ms) {
  if (!isUTC && y >= 1971 && y <= 2037) {
    tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_year = y - 1900;
    t.tm_mon = mo;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    time = (double)mktime(&t) * 1000.0 + ms;
    return;
  }
  long long yp, mp;
  if (mo < 2) {
    yp = (long long)y - 1;
    mp = (long long)mo + 10;
  } else {
    yp = y;
    mp = (long long)mo - 2;
  }
  double days = (double)(d - 1) + std::floor((153.0 * mp + 2) / 5) + (double)JYearStart(yp);
  time = (((days * 24 + h) * 60 + mi) * 60 + s) * 1000 + ms;
  if (!isUTC) time -= GetTimeZoneOffset();
}

// Beyond some 3 million years the calendar arithmetic leaves the integer
// ranges; such times have no components, like NaN.
static bool hasComponents(double t) { return std::isfinite(t) && std::fabs(t) < 1e17; }

QijDate::QijDate(double t, int isUTC) : time(t) {
  if (!hasComponents(t)) {
    year = month = hour = minute = second = millisecond = 0;
    day = 1;
    return;
  }
  double secs = t / 1000;
  if (secs >= 31536000 && secs < 2145916800) {
    time_t tt = (time_t)secs;
    tm b;
    if (isUTC)
      QijGmTime(&tt, &b);
    else
      QijLocalTime(&tt, &b);
    year = b.tm_year + 1900;
    month = b.tm_mon;
    day = b.tm_mday;
    hour = b.tm_hour;
    minute = b.tm_min;
    second = b.tm_sec;
    millisecond = QijFMod(t, 1000);
    return;
  }
  if (!isUTC) t += GetTimeZoneOffset();
  millisecond = QijFMod(t, 1000);
  double s = std::floor(t / 1000);
  second = QijFMod(s, 60);
  double m = std::floor(s / 60);
  minute = QijFMod(m, 60);
  double h = std::floor(m / 60);
  hour = QijFMod(h, 24);
  long long days = (long long)std::floor(h / 24);
  long long c = (long long)std::floor((days + 719468) / 365.2425);
  if (days < JYearStart(c))
    c--;
  else if (days >= JYearStart(c + 1))
    c++;
  long long d0 = JYearStart(c);
  long long e = (long long)std::floor((5.0 * (days - d0) + 2) / 153);
  day = (int)((days - d0) - (long long)std::floor((153.0 * e + 2) / 5) + 1);
  if (e <= 9) {
    year = (int)c;
    month = (int)e + 2;
  } else {
    year = (int)c + 1;
    month = (int)e - 10;
  }
}

QijDate* QijDate::Parse(const char* text) {
  int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0, ms = 0;
  int n = std::sscanf(text, "%d/%d/%d %d:%d:%d %d", &mo, &d, &y, &h, &mi, &s, &ms);
  if (n < 3) return nullptr;
  if (n < 4) h = 0;
  if (n < 5) mi = 0;
  if (n < 6) s = 0;
  if (n < 7) ms = 0;
  return new QijDate(y, mo - 1, d, h, mi, s, ms, 0);
}

char* QijDate::toString() const {
  char buf[128];
  if (!hasComponents(time)) {
    std::snprintf(buf, sizeof buf, "Invalid Date");
  } else {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%d %02d:%02d:%02d %03d", month + 1, day, year, hour,
                  minute, second, millisecond);
  }
  size_t n = std::strlen(buf);
  char* r = new char[n + 1];
  std::memcpy(r, buf, n + 1);
  return r;
}

// ---- QijHDate ----

QijHDate::QijHDate(QijVirtualMachine* vm, double time) : QijHStdObject(vm), _time(time) {
  _prototype = vm->_datePrototype;
}

int QijHDate::equals(const QijHValuePtr& other) {
  if (other->getType() != QIJ_TYPE_DATE) return 0;
  QijHDate* d = dynamic_cast<QijHDate*>(other.get());
  return d && d->_time == _time;
}
void QijHDate::getTypeOf(QijHStringPtr& result) { result = _vm->_typeDate; }
QijStatus QijHDate::toStringDefault(QijHStringPtr& result) {
  toLocaleString(result);
  return QIJ_STAT_OK;
}
QijStatus QijHDate::toNumberStd(double& result) {
  result = _time;
  return QIJ_STAT_OK;
}
QijStatus QijHDate::applyOpEq(const QijHValuePtr& other, int, QijHValuePtr& result) {
  result = _vm->getBoolean(equals(other));
  return QIJ_STAT_OK;
}

int QijHDate::getYear() const { return QijDate(_time, 0).year; }
int QijHDate::getMonth() const { return QijDate(_time, 0).month; }
int QijHDate::getDay() const { return QijDate(_time, 0).day; }
int QijHDate::getHour() const { return QijDate(_time, 0).hour; }
int QijHDate::getMin() const { return QijDate(_time, 0).minute; }
int QijHDate::getSec() const { return QijDate(_time, 0).second; }
int QijHDate::getMsec() const { return QijDate(_time, 0).millisecond; }

QijStatus QijHDate::setComponent(int which, int v, const char* opName) {
  QijDate d(_time, 0);
  int* fields[] = {&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second, &d.millisecond};
  *fields[which] = v;
  double nt = QijDate(d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond, 0).time;
  QijDate back(nt, 0);
  int* backFields[] = {&back.year, &back.month, &back.day, &back.hour, &back.minute, &back.second,
                       &back.millisecond};
  if (hasComponents(nt) && *backFields[which] == v) {
    _time = nt;
    return QIJ_STAT_OK;
  }
  std::string value = std::to_string(v);
  return _vm->returnError(QijHSymbolPtr(), SET_DATE_IMPOSSIBLE, opName, value.c_str(), self());
}
QijStatus QijHDate::setYear(int v) { return setComponent(0, v, "setYear"); }
QijStatus QijHDate::setMonth(int v) { return setComponent(1, v, "setMonth"); }
QijStatus QijHDate::setDay(int v) { return setComponent(2, v, "setDay"); }
QijStatus QijHDate::setHour(int v) { return setComponent(3, v, "setHour"); }
QijStatus QijHDate::setMin(int v) { return setComponent(4, v, "setMin"); }
QijStatus QijHDate::setSec(int v) { return setComponent(5, v, "setSec"); }
QijStatus QijHDate::setMsec(int v) { return setComponent(6, v, "setMsec"); }

void QijHDate::toLocaleString(QijHStringPtr& result) {
  char* t = QijDate(_time, 0).toString();
  result = new QijHString(_vm, t, (int)std::strlen(t), 0);
}
void QijHDate::toUTCString(QijHStringPtr& result) {
  char* t = QijDate(_time, 1).toString();
  result = new QijHString(_vm, t, (int)std::strlen(t), 0);
}
bool QijHDate::Parse(const char* text, double& time) {
  QijDate* d = QijDate::Parse(text);
  if (!d) return false;
  time = d->time;
  delete d;
  return true;
}
double QijHDate::LocalTime(int y, int mo, int d, int h, int mi, int s, int ms) {
  return QijDate(y, mo, d, h, mi, s, ms, 0).time;
}
double QijHDate::UTCTime(int y, int mo, int d, int h, int mi, int s, int ms) {
  return QijDate(y, mo, d, h, mi, s, ms, 1).time;
}

// ---- library ----

static QijStatus componentsOf(QijVirtualMachine* vm, const QijHSymbolPtr& name, int count,
                             const QijHValuePtr* args, int c[7]) {
  if (count > 7) return vm->returnError(name, RT_TOO_MANY_ARGS);
  int defaults[7] = {0, 0, 1, 0, 0, 0, 0};
  for (int i = 0; i < 7; i++) c[i] = defaults[i];
  for (int i = 0; i < count; i++)
    if (args[i]->toInt32StdCheck(c[i]) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (c[0] < 100) c[0] += 1900;
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimDate) {
  QijArgFrameRaw* f = static_cast<QijArgFrameRaw*>(argFrame);
  double t;
  if (f->count == 0) {
    timeval tv;
    gettimeofday(&tv, nullptr);
    t = (double)tv.tv_sec * 1000.0 + (double)tv.tv_usec / 1000.0;
  } else if (f->count == 1) {
    const QijHValuePtr& a = f->arguments[0];
    if (a->getType() == QIJ_TYPE_STRING) {
      QijHStringPtr s;
      a->toStringDefault(s);
      if (!QijHDate::Parse(s->getStringU(), t)) return vm->returnError(RT_BAD_DATE_SYNTAX, a);
    } else {
      if (a->toNumberStdCheck(t) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    }
  } else {
    int c[7];
    if (componentsOf(vm, name, f->count, f->arguments, c) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    t = QijHDate::LocalTime(c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
  }
  result = new QijHDate(vm, t);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimUTC) {
  QijArgFrameRaw* f = static_cast<QijArgFrameRaw*>(argFrame);
  int c[7];
  if (f->count == 0) {
    vm->getNumber(QijHDate::UTCTime(1900, 0, 1, 0, 0, 0, 0), result);
    return QIJ_STAT_OK;
  }
  if (componentsOf(vm, name, f->count, f->arguments, c) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  vm->getNumber(QijHDate::UTCTime(c[0], c[1], c[2], c[3], c[4], c[5], c[6]), result);
  return QIJ_STAT_OK;
}

QIJ_NATIVE(QijPrimParse) {
  const QijHStringPtr& s = static_cast<QijArgFrameS*>(argFrame)->first;
  double t;
  if (!QijHDate::Parse(s->getStringU(), t)) return vm->returnError(RT_BAD_DATE_SYNTAX, QijHValuePtr(s));
  vm->getNumber(t, result);
  return QIJ_STAT_OK;
}

static QijHDate* thisDate(QijThatFrame* that) { return static_cast<QijHDate*>(that->that.get()); }

QIJ_NATIVE(QijPrimToLocaleString) {
  QijHStringPtr s;
  thisDate(that)->toLocaleString(s);
  result = s;
  return QIJ_STAT_OK;
}
QIJ_NATIVE(QijPrimToUTCString) {
  QijHStringPtr s;
  thisDate(that)->toUTCString(s);
  result = s;
  return QIJ_STAT_OK;
}
QIJ_NATIVE(QijPrimGetTime) {
  vm->getNumber(thisDate(that)->getTime(), result);
  return QIJ_STAT_OK;
}
QIJ_NATIVE(QijPrimSetTime) {
  thisDate(that)->setTime(static_cast<QijArgFrameN*>(argFrame)->first);
  result = vm->_undefined;
  return QIJ_STAT_OK;
}

#define QIJ_DATE_GET(fn, getter)                     \
  QIJ_NATIVE(fn) {                                   \
    vm->getNumber(thisDate(that)->getter(), result); \
    return QIJ_STAT_OK;                              \
  }
#define QIJ_DATE_SET(fn, setter)                                                       \
  QIJ_NATIVE(fn) {                                                                     \
    if (thisDate(that)->setter(static_cast<QijArgFrameI*>(argFrame)->first) != QIJ_STAT_OK) \
      return QIJ_STAT_ERROR;                                                           \
    result = vm->_undefined;                                                           \
    return QIJ_STAT_OK;                                                                \
  }
QIJ_DATE_GET(QijPrimGetYear, getYear)
QIJ_DATE_GET(QijPrimGetMonth, getMonth)
QIJ_DATE_GET(QijPrimGetDate, getDay)
QIJ_DATE_GET(QijPrimGetHours, getHour)
QIJ_DATE_GET(QijPrimGetMinutes, getMin)
QIJ_DATE_GET(QijPrimGetSeconds, getSec)
QIJ_DATE_GET(QijPrimGetMilliseconds, getMsec)
QIJ_DATE_SET(QijPrimSetYear, setYear)
QIJ_DATE_SET(QijPrimSetMonth, setMonth)
QIJ_DATE_SET(QijPrimSetDate, setDay)
QIJ_DATE_SET(QijPrimSetHours, setHour)
QIJ_DATE_SET(QijPrimSetMinutes, setMin)
QIJ_DATE_SET(QijPrimSetSeconds, setSec)
QIJ_DATE_SET(QijPrimSetMilliseconds, setMsec)

void QijInitLibDate(QijVirtualMachine* vm) {
  QijHValuePtr ctor(QijHPrimConstructor::Install(vm, "Date", vm->_datePrototype, new QijFunWrapperRaw,
                                                 QijPrimDate, vm->getGlobalObject()));
  QijInstallToStringMethod(vm->_datePrototype);
  QijHPrimStatic::Install(vm, "UTC", new QijFunWrapperRaw, QijPrimUTC, ctor);
  QijHPrimStatic::Install(vm, "parse", new QijFunWrapperS, QijPrimParse, ctor);
  const QijHValuePtr& p = vm->_datePrototype;
  struct M {
    const char* name;
    QijNativeFunction fn;
    int kind;  // 0 no argument, 1 number, 2 integer
  };
  static const M methods[] = {
      {"toLocaleString", QijPrimToLocaleString, 0}, {"toUTCString", QijPrimToUTCString, 0},
      {"getTime", QijPrimGetTime, 0},               {"setTime", QijPrimSetTime, 1},
      {"getYear", QijPrimGetYear, 0},               {"getMonth", QijPrimGetMonth, 0},
      {"getDate", QijPrimGetDate, 0},               {"getHours", QijPrimGetHours, 0},
      {"getMinutes", QijPrimGetMinutes, 0},         {"getSeconds", QijPrimGetSeconds, 0},
      {"getMilliseconds", QijPrimGetMilliseconds, 0}, {"setYear", QijPrimSetYear, 2},
      {"setMonth", QijPrimSetMonth, 2},             {"setDate", QijPrimSetDate, 2},
      {"setHours", QijPrimSetHours, 2},             {"setMinutes", QijPrimSetMinutes, 2},
      {"setSeconds", QijPrimSetSeconds, 2},         {"setMilliseconds", QijPrimSetMilliseconds, 2}};
  for (const M& m : methods) {
    QijFunWrapper* w = m.kind == 0 ? (QijFunWrapper*)new QijFunWrapperNoArg
                       : m.kind == 1 ? (QijFunWrapper*)new QijFunWrapperN
                                     : (QijFunWrapper*)new QijFunWrapperI;
    QijHPrimMethod::Install(vm, m.name, new QijMethWrapperD, w, m.fn, p);
  }
}

// Date values and calendar conversion.
#pragma once

#include "script/runtime/hprim.h"

class QijDate {
 public:
  QijDate(int year, int month, int day, int hour, int minute, int second, int millisecond,
          int isUTC);
  QijDate(double time, int isUTC);
  static double GetTimeZoneOffset();
  static long long JYearStart(long long year);
  static int QijFMod(double x, int n);
  static QijDate* Parse(const char* text);
  // A new array (delete[]) with the printed form.
  char* toString() const;

  double time;
  int year, month, day, hour, minute, second, millisecond;
  static double TimeZoneOffset;
};

class QijHDate : public QijHStdObject {
 public:
  QijHDate(QijVirtualMachine* vm, double time);
  const char* getClassName() const override { return "QijHDate"; }
  int getType() override { return QIJ_TYPE_DATE; }
  int equals(const QijHValuePtr& other) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toNumberStd(double& result) override;
  QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;

  double getTime() const { return _time; }
  void setTime(double t) { _time = t; }
  int getYear() const;
  int getMonth() const;
  int getDay() const;
  int getHour() const;
  int getMin() const;
  int getSec() const;
  int getMsec() const;
  QijStatus setYear(int v);
  QijStatus setMonth(int v);
  QijStatus setDay(int v);
  QijStatus setHour(int v);
  QijStatus setMin(int v);
  QijStatus setSec(int v);
  QijStatus setMsec(int v);
  void toLocaleString(QijHStringPtr& result);
  void toUTCString(QijHStringPtr& result);
  static bool Parse(const char* text, double& time);
  static double LocalTime(int year, int month, int day, int hour, int minute, int second, int ms);
  static double UTCTime(int year, int month, int day, int hour, int minute, int second, int ms);

 private:
  QijStatus setComponent(int which, int v, const char* opName);
  double _time;
};

// The value protocol: the base of every script value.
#pragma once

#include "script/runtime/hdata.h"

class QijHValue : public QijHData {
 public:
  explicit QijHValue(QijVirtualMachine* vm) : QijHData(vm) {}

  virtual int getType();
  virtual int equals(const QijHValuePtr& other);
  virtual QijStatus getProperty(const QijHValuePtr& key, QijHValuePtr& result);
  virtual QijStatus getPropertyOrError(const QijHValuePtr& key, QijHValuePtr& result);
  virtual QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) = 0;
  virtual QijStatus getNamedPropertyOrError(const QijHSymbolPtr& name, QijHValuePtr& result);
  virtual QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) = 0;
  virtual QijStatus putProperty(const QijHValuePtr& key, const QijHValuePtr& value);
  virtual QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) = 0;
  virtual QijStatus deleteProperty(const QijHValuePtr& key);
  virtual QijStatus deleteNamedProperty(const QijHSymbolPtr& name) = 0;
  virtual QijStatus getPropIterator(QijHPropIteratorPtr& result) = 0;
  virtual void getTypeOf(QijHStringPtr& result) = 0;
  virtual QijStatus toStringDefault(QijHStringPtr& result) = 0;
  virtual QijStatus toString(QijHStringPtr& result);
  virtual QijStatus toNumber(double& result);
  virtual QijStatus toNumberStd(double& result);
  virtual int isTrue();
  virtual QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                            QijHValuePtr& result);
  virtual QijStatus construct(int argc, const QijHValuePtr* argv, QijHValuePtr& result);
  virtual int getArithmeticWeight();
  virtual QijStatus applyMinus(QijHValuePtr& result);
  virtual QijStatus applyPlus(QijHValuePtr& result);
  virtual QijStatus applyBitNot(QijHValuePtr& result);
  virtual QijStatus applyLognot(QijHValuePtr& result);
  virtual QijStatus applyOpAdd(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpSub(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpMul(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpDiv(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpMod(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpBitand(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpBitor(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpBitxor(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpLShift(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpRShift(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpURShift(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpNEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpLe(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpGe(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpLt(const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  virtual QijStatus applyOpGt(const QijHValuePtr& other, int reversed, QijHValuePtr& result);

  // True when funcall is the protocol's default (the value is not callable).
  virtual int isCallable() { return 0; }

  int toStringNoError(QijHStringPtr& result);
  QijStatus toSymbol(QijHSymbolPtr& result);
  QijStatus toNumberCheck(double& result);
  QijStatus toNumberStdCheck(double& result);
  QijStatus toInt32(int& result);
  QijStatus toInt32Check(int& result);
  QijStatus toInt32Std(int& result);
  QijStatus toInt32StdCheck(int& result);
  QijStatus toUInt32(unsigned int& result);
  QijStatus toUInt32Check(unsigned int& result);
  QijStatus getNumberArgs(const QijHValuePtr& other, double& mine, double& theirs);
  QijStatus getLRNumberArgs(const QijHValuePtr& other, double& left, double& right, int reversed);
  QijStatus getIntArgs(const QijHValuePtr& other, int& mine, int& theirs);
  QijStatus getLRIntArgs(const QijHValuePtr& other, int& left, int& right, int reversed);

  // The value itself as a counting pointer.
  QijHValuePtr self() { return QijHValuePtr(this); }

 protected:
  QijStatus compareOp(int op, const QijHValuePtr& other, int reversed, QijHValuePtr& result);
};

class QijHPrimitive : public QijHValue {
 public:
  explicit QijHPrimitive(QijVirtualMachine* vm) : QijHValue(vm) {}
  virtual QijHValuePtr& getPrototypeU() = 0;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override;
};

class QijHFunction : public QijHPrimitive {
 public:
  explicit QijHFunction(QijVirtualMachine* vm) : QijHPrimitive(vm) {}
  QijHValuePtr& getPrototypeU() override;
  void getTypeOf(QijHStringPtr& result) override;
  int isCallable() override { return 1; }
};

// Special doubles.
double QijCreateNan();
double QijCreatePosInfinity();
double QijCreateNegInfinity();
int QijInfinite(double x, int& sign);
int QijGetNumberType(double x);
int QijIsNan(double x);
int QijFinite(double x);
int NumIsInteger(double x);

// Evaluator dispatch of the operator codes over two values.
QijStatus QijApplyBinaryOp(QijVirtualMachine* vm, int op, const QijHValuePtr& left,
                           const QijHValuePtr& right, QijHValuePtr& result);
QijStatus QijApplyUnaryOp(QijVirtualMachine* vm, int op, const QijHValuePtr& value,
                          QijHValuePtr& result);

// Numbers, booleans, undefined, null, strings and symbols.
#pragma once

#include "script/runtime/hobject.h"
#include "script/runtime/qstring.h"

class QijHNumber : public QijHPrimitive {
 public:
  QijHNumber(QijVirtualMachine* vm, double value) : QijHPrimitive(vm), _value(value) {}
  const char* getClassName() const override { return "QijHNumber"; }
  int getType() override { return QIJ_TYPE_NUMBER; }
  int equals(const QijHValuePtr& other) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toNumber(double& result) override;
  QijStatus toNumberStd(double& result) override;
  int isTrue() override;
  int getArithmeticWeight() override { return 3; }
  QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijHValuePtr& getPrototypeU() override;
  // Number with number skips the conversions; the results are those of the
  // general rules.
  QijStatus applyOpAdd(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpSub(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpMul(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpLe(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpGe(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpLt(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpGt(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;

  double getValue() const { return _value; }
  static int PrintToBuffer(char* buffer, double x, int mode);

  // Numbers come and go with every operation; they reuse a per-thread pool.
  static void* operator new(size_t n);
  static void operator delete(void* p, size_t n);

 protected:
  double _value;
};

class QijHNumberObject : public QijHNumber {
 public:
  QijHNumberObject(QijVirtualMachine* vm, double value);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHNumberObject"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override;
  int getArithmeticWeight() override { return 1; }
  QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;

 private:
  QijHSymbolMapPtr _properties;
};

class QijHBoolean : public QijHPrimitive {
 public:
  QijHBoolean(QijVirtualMachine* vm, int value) : QijHPrimitive(vm), _value(value ? 1 : 0) {}
  const char* getClassName() const override { return "QijHBoolean"; }
  int getType() override { return QIJ_TYPE_BOOLEAN; }
  int equals(const QijHValuePtr& other) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toNumberStd(double& result) override;
  int isTrue() override { return _value; }
  QijHValuePtr& getPrototypeU() override;
  int getValue() const { return _value; }

 protected:
  int _value;
};

class QijHBooleanObject : public QijHBoolean {
 public:
  QijHBooleanObject(QijVirtualMachine* vm, int value);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHBooleanObject"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override;
  QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;

 private:
  QijHSymbolMapPtr _properties;
};

class QijHUndef : public QijHPrimitive {
 public:
  explicit QijHUndef(QijVirtualMachine* vm) : QijHPrimitive(vm) {}
  const char* getClassName() const override { return "QijHUndef"; }
  int getType() override { return QIJ_TYPE_UNDEFINED; }
  int equals(const QijHValuePtr& other) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toNumber(double& result) override;
  int isTrue() override { return 0; }
  QijHValuePtr& getPrototypeU() override;
};

class QijHNull : public QijHObject {
 public:
  explicit QijHNull(QijVirtualMachine* vm) : QijHObject(vm) {}
  const char* getClassName() const override { return "QijHNull"; }
  int getType() override { return QIJ_TYPE_NULL; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toNumberStd(double& result) override;
  int isTrue() override { return 0; }
};

class QijHString : public QijHPrimitive {
 public:
  QijHString(QijVirtualMachine* vm, const char* text);
  QijHString(QijVirtualMachine* vm, const char* bytes, int length);
  QijHString(QijVirtualMachine* vm, char* bytes, int length, int copy);
  QijHString(QijVirtualMachine* vm, const QijString& text);
  ~QijHString() override;
  const char* getClassName() const override { return "QijHString"; }
  int getType() override { return QIJ_TYPE_STRING; }
  int equals(const QijHValuePtr& other) override;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toNumber(double& result) override;
  QijStatus toNumberStd(double& result) override;
  int isTrue() override;
  int getArithmeticWeight() override { return 4; }
  QijStatus applyOpAdd(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpLe(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpGe(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpLt(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpGt(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijHValuePtr& getPrototypeU() override;

  const QijString& getText() const { return _text; }
  const char* getStringU() const { return _text.getStringU(); }

 protected:
  QijStatus order(int op, const QijHValuePtr& other, int reversed, QijHValuePtr& result);
  QijString _text;
};

class QijHStringObject : public QijHString {
 public:
  QijHStringObject(QijVirtualMachine* vm, const QijHStringPtr& text);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHStringObject"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override;
  int getArithmeticWeight() override { return 2; }
  QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;

 private:
  QijHSymbolMapPtr _properties;
};

class QijSymbolTable;

class QijHSymbol : public QijHData {
 public:
  QijHSymbol(QijVirtualMachine* vm, const char* name, int length, QijSymbolTable* table);
  ~QijHSymbol() override;
  const char* getClassName() const override { return "QijHSymbol"; }
  void debugPrintValue(std::ostream& s) override;
  int equals(const char* text) const;
  void getString(QijHStringPtr& result);
  const char* getName() const { return _name; }
  int getLength() const { return _length; }

  char* _name;
  int _length;
  QijSymbolTable* _table;
  QijHSymbol** _symPrevLink;
  QijHSymbol* _nextSym;
};

class QijSymbolTable {
 public:
  QijSymbolTable(QijVirtualMachine* vm, int size, int threshold);
  ~QijSymbolTable();
  void getSymbol(const char* name, int length, QijHSymbolPtr& result);
  void getSymbol(const char* name, QijHSymbolPtr& result);
  void getSymbol(const QijHStringPtr& text, QijHSymbolPtr& result);
  int hashpjw(const char* name, int length) const;
  void createTable(int size);
  void expand(int size);
  void rehashSymbol(QijHSymbol* s);
  QijHSymbol* getSymbolInternal(const char* name, int length);
  void debugCheckConsistency();

  int getSize() const { return _size; }
  int getCount() const { return _count; }
  QijHSymbol* getBucket(int i) const { return _buckets[i]; }

  int _size;
  QijHSymbol** _buckets;
  QijVirtualMachine* _vm;
  int _count;
  int _threshold;
};

// Number reader shared by string conversion: reads a decimal, hexadecimal
// or octal literal from the start of text; false when the number is not
// finite. end receives the number of bytes read.
bool QijStrtod(const char* text, int size, double& result, int& used);

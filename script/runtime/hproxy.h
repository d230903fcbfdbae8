// The host-object bridge: native handles, proxy descriptors, proxy classes
// and the script values that stand for native objects.
#pragma once

#include "script/runtime/hprim.h"

class QijCppHandleTable;
class QijCppProxyClass;
class QijCppProxyFunction;
class QijHCppProxy;

class QijHCppHandle : public QijHData {
 public:
  QijHCppHandle(QijVirtualMachine* vm, void* address, QijCppHandleTable* table,
                QijHCppHandle** link, QijHCppHandle* next)
      : QijHData(vm), _address(address), _table(table), _link(link), _nextHandle(next) {}
  ~QijHCppHandle() override { removeFromTable(); }
  const char* getClassName() const override { return "QijHCppHandle"; }
  void removeFromTable();
  void* getAddress() const { return _address; }

  void* _address;
  QijCppHandleTable* _table;
  QijHCppHandle** _link;
  QijHCppHandle* _nextHandle;
};

class QijCppHandleTable {
 public:
  QijCppHandleTable(QijVirtualMachine* vm, int size, int threshold);
  ~QijCppHandleTable();
  QijHCppHandle* getHandleU(void* address);
  QijHCppHandle* makeHandleU(void* address);
  QijHCppHandle* unregisterHandle(void* address);
  void expand(int newSize);
  void rehashHandle(QijHCppHandle* h);
  void createTable(int size);
  int bucketOf(void* address) const;
  void debugCheckConsistency();
  int getSize() const { return _size; }
  int getCount() const { return _count; }

  QijVirtualMachine* _vm;
  int _size;
  QijHCppHandle** _buckets;
  int _count;
  int _threshold;
};

class QijCppProxyDesc {
 public:
  QijCppProxyDesc() : _vm(nullptr) {}
  virtual ~QijCppProxyDesc() {}
  // Lets go of what the descriptor holds of the machine, before the machine goes.
  virtual void cleanUp() { _lastString = nullptr; }
  virtual void initialize(QijVirtualMachine* vm) { _vm = vm; }
  virtual int isClass(const QijHSymbolPtr&) { return 0; }

  QijStatus parseName(const char* name, QijHValuePtr& container, QijHSymbolPtr& last);
  QijCppProxyClass* getClass(const char* name);
  QijStatus checkArity(const QijHSymbolPtr& name, int argc, int min, int max);
  QijStatus returnReadOnlyError(const QijHSymbolPtr& name);
  QijStatus returnError(const QijHSymbolPtr& name, const char* text);
  QijStatus toCppBoolean(const QijHValuePtr& v, int& out);
  QijStatus toCppString(const QijHValuePtr& v, char*& out);
  QijStatus toCppInt(const QijHValuePtr& v, int& out);
  QijStatus toCppIntStd(const QijHValuePtr& v, int& out);
  QijStatus toCppDouble(const QijHValuePtr& v, double& out);
  QijStatus toCppDoubleStd(const QijHValuePtr& v, double& out);
  QijStatus fromCppBoolean(int b, QijHValuePtr& out);
  QijStatus fromCppString(const char* s, QijHValuePtr& out);
  QijStatus fromCppStringNoDup(char* s, QijHValuePtr& out);
  QijStatus fromCppInt(int i, QijHValuePtr& out);
  QijStatus fromCppDouble(double d, QijHValuePtr& out);
  QijStatus fromCppObject(void* object, QijCppProxyClass* cls, QijHValuePtr& out);
  QijStatus fromCppObject(void* object, const char* className, QijHValuePtr& out);
  QijStatus toCppObject(const QijHValuePtr& v, QijCppProxyClass* cls, void*& out);
  QijStatus toCppObject(const QijHValuePtr& v, const char* className, void*& out);
  QijStatus toCppObjectOrNull(const QijHValuePtr& v, QijCppProxyClass* cls, void*& out);
  QijStatus toCppObjectOrNull(const QijHValuePtr& v, const char* className, void*& out);

  QijVirtualMachine* getVM() const { return _vm; }

 protected:
  QijVirtualMachine* _vm;
  // Keeps the last converted text alive for toCppString.
  QijHStringPtr _lastString;
};

class QijCppProxyProperty {
 public:
  QijCppProxyProperty(const QijHSymbolPtr& sym, QijCppProxyClass* cls) : _symbol(sym), _class(cls) {}
  virtual ~QijCppProxyProperty() {}
  virtual QijStatus getValue(void* object, QijCppProxyClass* dynamicClass, QijHValuePtr& result) = 0;
  virtual QijStatus setValue(void* object, QijCppProxyClass* dynamicClass,
                             const QijHValuePtr& value) = 0;
  const QijHSymbolPtr& getSymbol() const { return _symbol; }
  QijCppProxyClass* getClass() const { return _class; }

 protected:
  QijHSymbolPtr _symbol;
  QijCppProxyClass* _class;
};

class QijCppProxyIndProperty : public QijCppProxyProperty {
 public:
  QijCppProxyIndProperty(const QijHSymbolPtr& sym, QijCppProxyClass* cls, int index)
      : QijCppProxyProperty(sym, cls), _index(index) {}
  QijStatus getValue(void* object, QijCppProxyClass* dynamicClass, QijHValuePtr& result) override;
  QijStatus setValue(void* object, QijCppProxyClass* dynamicClass,
                     const QijHValuePtr& value) override;

 private:
  int _index;
};

class QijCppProxyConstProperty : public QijCppProxyProperty {
 public:
  QijCppProxyConstProperty(const QijHSymbolPtr& sym, QijCppProxyClass* cls, const QijHValuePtr& v)
      : QijCppProxyProperty(sym, cls), _value(v) {}
  QijStatus getValue(void* object, QijCppProxyClass* dynamicClass, QijHValuePtr& result) override;
  QijStatus setValue(void* object, QijCppProxyClass* dynamicClass,
                     const QijHValuePtr& value) override;

 private:
  QijHValuePtr _value;
};

class QijCppProxyClass : public QijCppProxyDesc {
 public:
  QijCppProxyClass() : _table(nullptr), _propertyCount(0) {}
  ~QijCppProxyClass() override;
  void cleanUp() override;
  void initialize(QijVirtualMachine* vm) override;
  int isClass(const QijHSymbolPtr& sym) override;

  virtual const char* getName() = 0;
  virtual QijCppProxyClass* getSuper() { return nullptr; }
  virtual const char** getPropertyNames();
  virtual QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                     QijHValuePtr& result);
  virtual QijStatus setPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                     const QijHValuePtr& value);
  virtual int errorWhenNoProperty();
  virtual const char** getMethodNames();
  virtual QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                               const QijHValuePtr* argv, QijHValuePtr& result);
  virtual int hasConstructor() { return 0; }
  virtual QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                              void*& object);
  virtual void lock(void*) {}
  virtual void unlock(void*) {}
  virtual void* castToSuper(void* object) { return object; }
  virtual void* castFromSuper(void* object) { return object; }
  virtual QijHCppProxy* makeCppProxyU(void* object);
  virtual QijCppProxyClass* getExactProxyClass(void*) { return this; }

  QijCppProxyProperty* lookUpProp(const QijHSymbolPtr& name);
  void* castTo(void* object, QijCppProxyClass* target);
  void* castFrom(void* object, QijCppProxyClass* from);
  int isSubclassOf(QijCppProxyClass* other);
  QijValueArray* getAllPropertyNames();
  QijStatus methodNotOverridden(const char* operation);
  int getPropertyCount() const { return _propertyCount; }
  const QijHSymbolPtr& getNameSymbol() const { return _nameSymbol; }

 private:
  QijCppProxyProperty** _table;
  int _propertyCount;
  QijHSymbolPtr _nameSymbol;
};

class QijCppProxyFunction : public QijCppProxyDesc {
 public:
  void cleanUp() override { QijCppProxyDesc::cleanUp(); }
  void initialize(QijVirtualMachine* vm) override;
  virtual const char* getName() = 0;
  virtual QijStatus funcall(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                            QijHValuePtr& result) = 0;
};

class QijHCppProxy : public QijHValue {
 public:
  QijHCppProxy(QijVirtualMachine* vm, void* object, QijCppProxyClass* cls);
  ~QijHCppProxy() override;
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHCppProxy"; }
  void debugPrintValue(std::ostream& s) override;
  int getType() override { return QIJ_TYPE_NATIVE; }
  int equals(const QijHValuePtr& other) override;
  QijStatus getPropertyOrError(const QijHValuePtr& key, QijHValuePtr& result) override;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus getNamedPropertyOrError(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override;
  int getArithmeticWeight() override { return 6; }
  QijStatus applyOpAdd(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;

  QijStatus returnDeletedObjectError();
  QijStatus getCppPtrCast(QijCppProxyClass* target, void*& out);
  void* getPointer() const;
  QijCppProxyClass* getProxyClass() const { return _class; }
  const QijHCppHandlePtr& getHandle() const { return _handle; }

 protected:
  QijHCppHandlePtr _handle;
  QijCppProxyClass* _class;
  const char* _className;
};

class QijHCppProxyIndMethod : public QijHFunction {
 public:
  QijHCppProxyIndMethod(QijVirtualMachine* vm, QijCppProxyClass* cls, int index,
                        const QijHSymbolPtr& name)
      : QijHFunction(vm), _class(cls), _index(index), _symbol(name) {}
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHCppProxyIndMethod"; }
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;

 private:
  QijCppProxyClass* _class;
  int _index;
  QijHSymbolPtr _symbol;
};

class QijHCppProxyFunction : public QijHFunction {
 public:
  QijHCppProxyFunction(QijVirtualMachine* vm, QijCppProxyFunction* fn, const QijHSymbolPtr& name)
      : QijHFunction(vm), _desc(fn), _symbol(name) {}
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHCppProxyFunction"; }
  void debugPrintValue(std::ostream& s) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;

 private:
  QijCppProxyFunction* _desc;
  QijHSymbolPtr _symbol;
};

class QijHCppProxyConstructor : public QijHStdObject {
 public:
  QijHCppProxyConstructor(QijVirtualMachine* vm, QijCppProxyClass* cls, const QijHSymbolPtr& name);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHCppProxyConstructor"; }
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus construct(int argc, const QijHValuePtr* argv, QijHValuePtr& result) override;

 private:
  QijCppProxyClass* _class;
  QijHSymbolPtr _symbol;
};

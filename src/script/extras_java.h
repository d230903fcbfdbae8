// Java calls from scripts: the functions "QorKalCallJava" and
// "QorKalImportJava", the conversions of script values to Java objects and
// back, and the script values that stand for Java objects. Every call goes
// through one Java object of vantix.kal.QorKalExternalCall, made by the first
// call once the Java virtual machine runs in the process.
#pragma once

#include <jni.h>

#include <unordered_set>

#include "script/runtime/hproxy.h"

class QorKalScriptCallJavaFunction : public QijCppProxyFunction {
public:
  static const char* const EXTERNAL_CALL_CLASS;
  static const char* const MODEL_CLASS;
  static const char* const DATA_SOURCE_CLASS;
  static const char* const ELEMENT_CLASS;

  ~QorKalScriptCallJavaFunction() override;
  const char* getName() override { return "QorKalCallJava"; }
  QijStatus funcall(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, QijHValuePtr& result) override;
  void cleanUp() override;

  // Starts Java and makes the external-call object on the first call; the
  // error status once Java turned out unavailable.
  QijStatus lazyInit(const QijHSymbolPtr& name);
  // Adds a path to the class path of the external-call object.
  void addToClasspath(JNIEnv* env, const char* path);
  // Turns a pending Java exception into a script error.
  QijStatus checkJavaExceptionAndSetStatus(JNIEnv* env, const QijHSymbolPtr& name, QijStatus status);

  // A local reference (or null) for a script value; an undefined or absent
  // value gives null.
  jobject QijToJava(JNIEnv* env, const QijHValuePtr& value);
  QijHValuePtr JavaToQij(JNIEnv* env, jobject object);
  // A wrapper of class className over a native pointer, and back.
  jobject wrapToJava(JNIEnv* env, void* pointer, const char* className);
  void* getCppPtrFromJava(JNIEnv* env, jobject object, const char* className);

  bool isAvailable() const { return _available; }
  bool isStarted() const { return _started; }

private:
  bool _available = true;
  bool _started = false;
  jobject _externalCall = nullptr;
  // The cells whose addresses the wrappers carry; they live as long as the
  // descriptor, which the machine keeps to its end.
  std::unordered_set<void**> _cells;
};

class QorKalScriptImportJavaFunction : public QijCppProxyFunction {
public:
  explicit QorKalScriptImportJavaFunction(QorKalScriptCallJavaFunction* callJava) : _callJava(callJava) {}
  const char* getName() override { return "QorKalImportJava"; }
  QijStatus funcall(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, QijHValuePtr& result) override;

private:
  QorKalScriptCallJavaFunction* _callJava;
};

// A Java object without a script counterpart; each property is a method.
class QijHJavaRef : public QijHValue {
public:
  QijHJavaRef(QijVirtualMachine* vm, QorKalScriptCallJavaFunction* function, jobject object);
  ~QijHJavaRef() override;
  const char* getClassName() const override { return "QijHJavaRef"; }
  int getType() override { return QIJ_TYPE_OBJECT; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;

  jobject getJavaObject() const { return _object; }
  QorKalScriptCallJavaFunction* getFunction() const { return _function; }

private:
  QorKalScriptCallJavaFunction* _function;
  jobject _object = nullptr;
};

// A method of a Java reference, ready to be called.
class QijHJavaRefProperty : public QijHValue {
public:
  QijHJavaRefProperty(QijVirtualMachine* vm, const QijHValuePtr& reference, const QijHSymbolPtr& method)
      : QijHValue(vm), _reference(reference), _method(method) {}
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHJavaRefProperty"; }
  int getType() override { return QIJ_TYPE_NATIVE; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv, QijHValuePtr& result) override;
  int isCallable() override { return 1; }

private:
  QijHValuePtr _reference;
  QijHSymbolPtr _method;
};

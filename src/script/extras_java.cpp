#include "src/script/extras_java.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "language/elements/element_view.h"
#include "language/instance/model.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/message.h"
#include "language/messages/messages.h"
#include "language/util/kal_utils.h"
#include "language/util/utils_mt.h"
#include "language/types/type.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/java_strings.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"
#include "script/runtime/harray.h"
#include "script/runtime/hobject.h"
#include "script/runtime/message.h"
#include "script/runtime/vm.h"
#include "src/script/proxies.h"
#include "src/script/scripting.h"

const char* const QorKalScriptCallJavaFunction::EXTERNAL_CALL_CLASS = "vantix/kal/QorKalExternalCall";
const char* const QorKalScriptCallJavaFunction::MODEL_CLASS = "vantix/kal/QorKalModel";
const char* const QorKalScriptCallJavaFunction::DATA_SOURCE_CLASS = "vantix/kal/QorKalDataSource";
const char* const QorKalScriptCallJavaFunction::ELEMENT_CLASS = "vantix/kal/QorKalElement";

namespace {

using Msg = QorKalMessages;

// The most arguments a call takes: the target, the method, the signature and
// up to 1310 arguments of the method.
constexpr int kMaxCallArguments = 1313;

QijStatus ReturnKalError(QijVirtualMachine* vm, const QijHSymbolPtr& name, const Msg::Key& key,
                         const char* argument) {
  const char* args[1] = {argument ? argument : ""};
  return static_cast<QijStatus>(QorKalScriptFactory::ReturnError(vm, name, key, args, argument ? 1 : 0, nullptr));
}

QijStatus CloudRefusal(QijVirtualMachine* vm, const QijHSymbolPtr& name, const char* function) {
  qor_kal_cloud_error_stop_here();
  return ReturnKalError(vm, name, Msg::CLOUD_UNSUPPORTED_JAVA_OP, function);
}

// Local references made while converting die with the frame.
class LocalFrame {
public:
  LocalFrame(JNIEnv* env, jint capacity) : _env(env), _pushed(env->PushLocalFrame(capacity) == 0) {
    if (!_pushed) _env->ExceptionClear();
  }
  ~LocalFrame() {
    if (_pushed) _env->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

private:
  JNIEnv* _env;
  bool _pushed;
};

// A class by its JNI name, null (with no pending exception) when missing.
jclass FindClassQuietly(JNIEnv* env, const char* name) {
  jclass c = env->FindClass(name);
  if (!c && env->ExceptionCheck()) env->ExceptionClear();
  return c;
}

jmethodID MethodQuietly(JNIEnv* env, jclass c, const char* name, const char* signature, bool isStatic) {
  if (!c) return nullptr;
  jmethodID m = isStatic ? env->GetStaticMethodID(c, name, signature) : env->GetMethodID(c, name, signature);
  if (!m && env->ExceptionCheck()) env->ExceptionClear();
  return m;
}

bool IsInstance(JNIEnv* env, jobject object, const char* className) {
  jclass c = FindClassQuietly(env, className);
  if (!c) return false;
  bool is = env->IsInstanceOf(object, c);
  env->DeleteLocalRef(c);
  return is;
}

QijHValuePtr NewString(QijVirtualMachine* vm, const char* text) { return QijHValuePtr(new QijHString(vm, text)); }

QorKalScriptFactory& FactoryOf(QijVirtualMachine* vm) {
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(vm);
  if (!factory) throw QorKalAssertFailed("src/script/extras_java", __LINE__);
  return *factory;
}

// The text of a script value, or the error status of a failed conversion.
QijStatus TextOf(const QijHValuePtr& value, std::string& out) {
  QijHStringPtr text;
  if (value->toString(text) != QIJ_STAT_OK || !text) return QIJ_STAT_ERROR;
  out = text->getStringU();
  return QIJ_STAT_OK;
}

// Elements of a primitive Java array as script values.
template <class Array, class Element, class Make>
QijHValuePtr PrimitiveArray(JNIEnv* env, QijVirtualMachine* vm, jobject object,
                            Element* (JNIEnv::*get)(Array, jboolean*), void (JNIEnv::*release)(Array, Element*, jint),
                            Make make) {
  auto array = static_cast<Array>(object);
  jsize length = env->GetArrayLength(array);
  QijHArrayPtr result(new QijHArray(vm, length, 1.5));
  Element* items = (env->*get)(array, nullptr);
  if (!items) return vm->_null;
  for (jsize i = 0; i < length; ++i) result->setElement(static_cast<unsigned>(i), make(items[i]));
  (env->*release)(array, items, JNI_ABORT);
  return QijHValuePtr(result);
}

bool OfClass(QijVirtualMachine* vm, QorKalScriptHProxy& proxy, const char* className) {
  QijCppProxyClass* c = vm->getCppProxyClass(className);
  return c && proxy.getProxyClass()->isSubclassOf(c);
}

// The language type of a decision variable, expression or constraint behind
// a host value; null for other values.
const QorKalType* ElementTypeOf(QijVirtualMachine* vm, QorKalScriptHProxy& proxy, QorExtractableI& object) {
  using S = QorKalScriptSuperClass;
  if (OfClass(vm, proxy, S::CLASS_QorNumVar) && object.isType(QorNumVarI::GetTypeInfo()))
    return static_cast<QorNumVarI&>(object).getType() == QORFLOAT ? &QorKalType::DVAR_FLOAT : &QorKalType::DVAR_INT;
  if (OfClass(vm, proxy, S::CLASS_QorNumExpr) && object.isType(QorNumExprI::GetTypeInfo()))
    return static_cast<QorNumExprI&>(object).isInteger() ? &QorKalType::DEXPR_INT : &QorKalType::DEXPR_FLOAT;
  if (OfClass(vm, proxy, S::CLASS_QorConstraint) && object.isType(QorConstraintI::GetTypeInfo()))
    return &QorKalType::CONSTRAINT;
  return nullptr;
}

// An element object of the model's element table for a decision variable,
// expression or constraint, so that Java receives it as an element; null for
// other values. (Piecewise functions have no script values yet.)
QorKalElementI* MakeElementObject(QorKalScriptFactory& factory, const QijHValuePtr& value) {
  QorKalScriptHProxy* proxy = factory.dynamic_cast_proxy(value);
  auto* object = proxy ? static_cast<QorExtractableI*>(proxy->getObject()) : nullptr;
  if (!object) return nullptr;
  const QorKalType* type = ElementTypeOf(factory.getVM(), *proxy, *object);
  if (!type) return nullptr;
  auto* model = const_cast<QorKalModelI*>(factory.getKalModel());
  if (!model) throw QorKalAssertFailed("src/script/extras_java", __LINE__);
  QorEnvI* env = proxy->getEnv() ? proxy->getEnv() : factory.getEnv();
  QorKalValue element = QorKalValue::Pointer(object);
  element.setType(type);
  return new (env) QorKalElementTableElementI(env, object->getName(), element, *model->getElementTable(),
                                              model->getCurrentSolutionGetter());
}

}  // namespace

// ---------------------------------------------------------------- QorKalCallJava

QorKalScriptCallJavaFunction::~QorKalScriptCallJavaFunction() {
  for (void** cell : _cells) delete cell;
}

void QorKalScriptCallJavaFunction::cleanUp() {
  if (_started) {
    QorKalUtilsMT::log("QorKalScriptCallJavaFunction::cleanUp");
    if (_externalCall) {
      if (JNIEnv* env = QorKalUtilsMT::QorKalGetJVMsilent()) env->DeleteGlobalRef(_externalCall);
      _externalCall = nullptr;
    }
  }
  QijCppProxyFunction::cleanUp();
}

QijStatus QorKalScriptCallJavaFunction::lazyInit(const QijHSymbolPtr& name) {
  if (!_started) {
    _started = true;
    // Unavailable until the external-call object exists: a start that fails
    // half-way (no Java found, a fatal message caught by the script) leaves
    // no half-made state behind for the next call.
    _available = false;
    QorKalScriptFactory& factory = FactoryOf(_vm);
    QorKalErrorHandlerI* handler = factory.getErrorHandler();
    if (!handler) throw QorKalAssertFailed("src/script/extras_java", __LINE__);
    const QorKalLocationI& location = QorKalScripting::CurrentLocation(_vm, factory.getEnv());
    JNIEnv* env = QorKalUtilsMT::QorKalInitJVM(false, *handler, &location);
    if (!env) {
      handler->fatal(QorKalMessageImpl(Msg::SCRIPTING_NOT_SHARED_LIB), location);
      return ReturnKalError(_vm, name, Msg::SCRIPTING_JAVA_UNAVAILABLE, nullptr);
    }
    LocalFrame frame(env, 16);
    jclass c = FindClassQuietly(env, EXTERNAL_CALL_CLASS);
    jmethodID init = MethodQuietly(env, c, "<init>", "()V", false);
    jobject object = init ? env->NewObject(c, init) : nullptr;
    if (object) _externalCall = env->NewGlobalRef(object);
    if (!_externalCall) {
      if (env->ExceptionCheck()) env->ExceptionClear();
      return returnError(name, "Can't find vantix.kal.QorKalExternalCall class: java call from script will be unavailable");
    }
    _available = true;
    return QIJ_STAT_OK;
  }
  if (!_available) return ReturnKalError(_vm, name, Msg::SCRIPTING_JAVA_UNAVAILABLE, nullptr);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptCallJavaFunction::funcall(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                                                QijHValuePtr& result) {
  if (QorKalIsRunOnServer()) return CloudRefusal(_vm, name, "QorKalCallJava");
  if (lazyInit(name) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (checkArity(name, argc, 3, kMaxCallArguments)) return QIJ_STAT_ERROR;
  if (!_externalCall) return ReturnKalError(_vm, name, Msg::SCRIPTING_JAVA_UNAVAILABLE, nullptr);
  QorKalErrorHandlerI* handler = FactoryOf(_vm).getErrorHandler();
  JNIEnv* env = QorKalUtilsMT::QorKalGetJVM(*handler);
  LocalFrame frame(env, 32);
  QijStatus status = QIJ_STAT_OK;
  jclass objectClass = FindClassQuietly(env, "java/lang/Object");
  jobjectArray arguments = objectClass ? env->NewObjectArray(argc - 3, objectClass, nullptr) : nullptr;
  if (!arguments) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    status = returnError(name, "can't create object array");
    return checkJavaExceptionAndSetStatus(env, name, status);
  }
  for (int i = 3; i < argc; ++i) {
    jobject argument = QijToJava(env, argv[i]);
    env->SetObjectArrayElement(arguments, i - 3, argument);
    if (argument) env->DeleteLocalRef(argument);
  }
  std::string method, signature;
  if (TextOf(argv[1], method) != QIJ_STAT_OK || TextOf(argv[2], signature) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  jclass callClass = env->GetObjectClass(_externalCall);
  jobject answer = nullptr;
  bool called = false;
  int targetType = argv[0]->getType();
  if (targetType == QIJ_TYPE_NATIVE || targetType == QIJ_TYPE_OBJECT) {
    jmethodID call = MethodQuietly(env, callClass, "callJava",
                                   "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;[Ljava/lang/Object;)"
                                   "Ljava/lang/Object;",
                                   false);
    if (!call) {
      status = returnError(name, "can't find java method QorKalExternalCall.callMethod");
    } else {
      jobject target = QijToJava(env, argv[0]);
      answer = env->CallObjectMethod(_externalCall, call, target, env->NewStringUTF(method.c_str()),
                                     env->NewStringUTF(signature.c_str()), arguments);
      called = true;
    }
  } else {
    jmethodID call = MethodQuietly(env, callClass, "callStaticJava",
                                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[Ljava/lang/Object;)"
                                   "Ljava/lang/Object;",
                                   false);
    std::string className;
    if (!call) {
      status = returnError(name, "can't find java method QorKalExternalCall.callStaticJava");
    } else if (TextOf(argv[0], className) != QIJ_STAT_OK) {
      return QIJ_STAT_ERROR;
    } else {
      answer = env->CallObjectMethod(_externalCall, call, env->NewStringUTF(className.c_str()),
                                     env->NewStringUTF(method.c_str()), env->NewStringUTF(signature.c_str()),
                                     arguments);
      called = true;
    }
  }
  if (called && !env->ExceptionCheck()) result = JavaToQij(env, answer);
  return checkJavaExceptionAndSetStatus(env, name, status);
}

void QorKalScriptCallJavaFunction::addToClasspath(JNIEnv* env, const char* path) {
  if (!_externalCall) throw std::runtime_error("can't get QorKalExternalCall.addToClasspath");
  LocalFrame frame(env, 8);
  jclass callClass = env->GetObjectClass(_externalCall);
  jmethodID add = MethodQuietly(env, callClass, "addToClasspath", "(Ljava/lang/String;)V", false);
  if (!add) throw std::runtime_error("can't get QorKalExternalCall.addToClasspath");
  env->CallVoidMethod(_externalCall, add, QorJNINewStringNative(env, path));
}

QijStatus QorKalScriptCallJavaFunction::checkJavaExceptionAndSetStatus(JNIEnv* env, const QijHSymbolPtr& name,
                                                                       QijStatus status) {
  if (!env->ExceptionCheck()) return status;
  LocalFrame frame(env, 8);
  jthrowable exception = env->ExceptionOccurred();
  env->ExceptionClear();
  jstring text = nullptr;
  jclass callClass = FindClassQuietly(env, EXTERNAL_CALL_CLASS);
  if (jmethodID describe =
          MethodQuietly(env, callClass, "exceptionToString", "(Ljava/lang/Throwable;)Ljava/lang/String;", true)) {
    text = static_cast<jstring>(env->CallStaticObjectMethod(callClass, describe, exception));
  } else if (jmethodID toString =
                 MethodQuietly(env, env->GetObjectClass(exception), "toString", "()Ljava/lang/String;", false)) {
    text = static_cast<jstring>(env->CallObjectMethod(exception, toString));
  }
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    text = nullptr;
  }
  if (char* chars = text ? QorJNIGetStringNativeChars(env, text) : nullptr) {
    QorKalUtilsMT::log(chars);
    returnError(name, chars);
    QorJNIReleaseStringNativeChars(chars);
    return QIJ_STAT_ERROR;
  }
  returnError(name, "exception in Java, can't get message");
  if (env->ExceptionCheck()) env->ExceptionClear();
  return QIJ_STAT_ERROR;
}

// ---------------------------------------------------------------- conversions

jobject QorKalScriptCallJavaFunction::QijToJava(JNIEnv* env, const QijHValuePtr& value) {
  if (!value) return nullptr;
  switch (value->getType()) {
    case QIJ_TYPE_UNDEFINED:
    case QIJ_TYPE_NULL:
      return nullptr;
    case QIJ_TYPE_BOOLEAN: {
      jclass c = FindClassQuietly(env, "java/lang/Boolean");
      jmethodID init = MethodQuietly(env, c, "<init>", "(Z)V", false);
      jobject boxed = init ? env->NewObject(c, init, value->isTrue() ? JNI_TRUE : JNI_FALSE) : nullptr;
      if (c) env->DeleteLocalRef(c);
      if (!boxed) {
        env->ExceptionClear();
        throw std::runtime_error("can't create java.lang.Boolean");
      }
      return boxed;
    }
    case QIJ_TYPE_NUMBER: {
      double d = 0;
      value->toNumberCheck(d);
      jclass c = FindClassQuietly(env, "java/lang/Double");
      jmethodID init = MethodQuietly(env, c, "<init>", "(D)V", false);
      jobject boxed = init ? env->NewObject(c, init, d) : nullptr;
      if (c) env->DeleteLocalRef(c);
      if (!boxed) {
        env->ExceptionClear();
        throw std::runtime_error("can't create java.lang.Double");
      }
      return boxed;
    }
    case QIJ_TYPE_STRING: {
      QijHStringPtr text;
      if (value->toString(text) != QIJ_STAT_OK || !text) return nullptr;
      return QorJNINewStringNative(env, text->getStringU());
    }
    case QIJ_TYPE_ARRAY: {
      auto* array = static_cast<QijHArray*>(value.get());
      QijHValuePtr lengthValue;
      double length = 0;
      if (array->getNamedProperty(_vm->makeSymbol("length"), lengthValue) != QIJ_STAT_OK || !lengthValue ||
          lengthValue->toNumber(length) != QIJ_STAT_OK || length < 0 || length > 0x7FFFFFFF)
        length = 0;
      jclass objectClass = FindClassQuietly(env, "java/lang/Object");
      jobjectArray result =
          objectClass ? env->NewObjectArray(static_cast<jsize>(length), objectClass, nullptr) : nullptr;
      if (objectClass) env->DeleteLocalRef(objectClass);
      if (!result) return nullptr;
      for (jsize i = 0; i < static_cast<jsize>(length); ++i) {
        QijHValuePtr item;
        array->getElement(static_cast<unsigned>(i), item);
        jobject converted = QijToJava(env, item);
        env->SetObjectArrayElement(result, i, converted);
        if (converted) env->DeleteLocalRef(converted);
      }
      return result;
    }
    case QIJ_TYPE_NATIVE: {
      QorKalScriptFactory& factory = FactoryOf(_vm);
      QijCppProxyClass* modelClass = _vm->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorKalModel);
      if (QorKalScriptHProxy* model = modelClass ? QorKalScriptFactory::dynamic_cast_proxy(modelClass, value) : nullptr) {
        if (void* object = model->getObject()) return wrapToJava(env, object, MODEL_CLASS);
      }
      if (factory.hasAttachedElementObject(value))
        return wrapToJava(env, factory.getAttachedElementObject(value), ELEMENT_CLASS);
      if (QorKalElementI* element = MakeElementObject(factory, value)) {
        QijHValuePtr attached = value;
        factory.setAttachedElementObject(element, attached);
        return wrapToJava(env, factory.getAttachedElementObject(attached), ELEMENT_CLASS);
      }
      QijHStringPtr text;
      if (value->toString(text) != QIJ_STAT_OK || !text) return nullptr;
      return QorJNINewStringNative(env, text->getStringU());
    }
    case QIJ_TYPE_OBJECT: {
      if (std::strcmp(value->getClassName(), "QijHJavaRef") == 0)
        return env->NewLocalRef(static_cast<QijHJavaRef*>(value.get())->getJavaObject());
      QijHValuePtr held;
      if (value->getNamedProperty(_vm->makeSymbol("_javaRef"), held) == QIJ_STAT_OK && held &&
          std::strcmp(held->getClassName(), "QijHJavaRef") == 0)
        return env->NewLocalRef(static_cast<QijHJavaRef*>(held.get())->getJavaObject());
      return QorJNINewStringNative(env, "UNKNOWN");
    }
    default:
      return QorJNINewStringNative(env, "UNKNOWN");
  }
}

QijHValuePtr QorKalScriptCallJavaFunction::JavaToQij(JNIEnv* env, jobject object) {
  if (!object) return _vm->_null;
  LocalFrame frame(env, 16);
  if (IsInstance(env, object, "java/lang/Number")) {
    jmethodID get = MethodQuietly(env, env->GetObjectClass(object), "doubleValue", "()D", false);
    return get ? _vm->makeNumber(env->CallDoubleMethod(object, get)) : _vm->_null;
  }
  if (IsInstance(env, object, "java/lang/Boolean")) {
    jmethodID get = MethodQuietly(env, env->GetObjectClass(object), "booleanValue", "()Z", false);
    return _vm->getBoolean(get && env->CallBooleanMethod(object, get));
  }
  if (IsInstance(env, object, "java/lang/String")) {
    char* chars = QorJNIGetStringNativeChars(env, static_cast<jstring>(object));
    if (!chars) {
      if (env->ExceptionCheck()) env->ExceptionClear();
      return _vm->_null;
    }
    QijHValuePtr text = NewString(_vm, chars);
    QorJNIReleaseStringNativeChars(chars);
    return text;
  }
  if (IsInstance(env, object, MODEL_CLASS)) {
    auto* model = static_cast<QorKalModelI*>(getCppPtrFromJava(env, object, MODEL_CLASS));
    QijHValuePtr value;
    if (FactoryOf(_vm).makeMainValue(*model, value) != 0 || !value) return _vm->_null;
    return value;
  }
  if (IsInstance(env, object, DATA_SOURCE_CLASS)) {
    auto* source = static_cast<QorKalDataSourceI*>(getCppPtrFromJava(env, object, DATA_SOURCE_CLASS));
    QijHValuePtr value;
    if (FactoryOf(_vm).makeMainValue(*source, value) != 0 || !value) return _vm->_null;
    return value;
  }
  if (IsInstance(env, object, "[Ljava/lang/Object;")) {
    auto array = static_cast<jobjectArray>(object);
    jsize length = env->GetArrayLength(array);
    QijHArrayPtr result(new QijHArray(_vm, length, 1.5));
    for (jsize i = 0; i < length; ++i) {
      jobject item = env->GetObjectArrayElement(array, i);
      result->setElement(static_cast<unsigned>(i), JavaToQij(env, item));
      if (item) env->DeleteLocalRef(item);
    }
    return QijHValuePtr(result);
  }
  QijVirtualMachine* vm = _vm;
  if (IsInstance(env, object, "[I"))
    return PrimitiveArray<jintArray, jint>(env, vm, object, &JNIEnv::GetIntArrayElements,
                                           &JNIEnv::ReleaseIntArrayElements,
                                           [vm](jint v) { return vm->makeNumber(v); });
  if (IsInstance(env, object, "[Z"))
    return PrimitiveArray<jbooleanArray, jboolean>(env, vm, object, &JNIEnv::GetBooleanArrayElements,
                                                   &JNIEnv::ReleaseBooleanArrayElements,
                                                   [vm](jboolean v) { return vm->getBoolean(v != 0); });
  if (IsInstance(env, object, "[D"))
    return PrimitiveArray<jdoubleArray, jdouble>(env, vm, object, &JNIEnv::GetDoubleArrayElements,
                                                 &JNIEnv::ReleaseDoubleArrayElements,
                                                 [vm](jdouble v) { return vm->makeNumber(v); });
  return QijHValuePtr(new QijHJavaRef(_vm, this, object));
}

jobject QorKalScriptCallJavaFunction::wrapToJava(JNIEnv* env, void* pointer, const char* className) {
  jclass c = FindClassQuietly(env, className);
  jmethodID init = MethodQuietly(env, c, "<init>", "(JZ)V", false);
  if (!init) {
    if (c) env->DeleteLocalRef(c);
    throw std::runtime_error("can't get wrapper class");
  }
  auto* cell = new void*(pointer);
  _cells.insert(cell);
  jobject wrapper = env->NewObject(c, init, static_cast<jlong>(reinterpret_cast<intptr_t>(cell)), JNI_TRUE);
  env->DeleteLocalRef(c);
  if (!wrapper) {
    env->ExceptionClear();
    throw std::runtime_error("can't create wrapper");
  }
  return wrapper;
}

void* QorKalScriptCallJavaFunction::getCppPtrFromJava(JNIEnv* env, jobject object, const char* className) {
  std::string signature = std::string("(L") + className + ";)J";
  jclass c = FindClassQuietly(env, className);
  jmethodID get = MethodQuietly(env, c, "getCPtr", signature.c_str(), true);
  if (!get) {
    if (c) env->DeleteLocalRef(c);
    throw std::runtime_error("can't get ptr of wrapped object");
  }
  jlong address = env->CallStaticLongMethod(c, get, object);
  env->DeleteLocalRef(c);
  if (env->ExceptionCheck()) env->ExceptionClear();
  // Only cells this descriptor handed out are read: an address made up on
  // the Java side must not be followed.
  auto* cell = reinterpret_cast<void**>(static_cast<intptr_t>(address));
  if (!_cells.count(cell) || !*cell) throw QorKalImplMissing(__FILE__, __LINE__);
  return *cell;
}

// ---------------------------------------------------------------- QorKalImportJava

QijStatus QorKalScriptImportJavaFunction::funcall(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                                                  QijHValuePtr&) {
  if (QorKalIsRunOnServer()) return CloudRefusal(_vm, name, "QorKalImportJava");
  if (_callJava->lazyInit(name) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
  std::string path;
  if (TextOf(argv[0], path) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  QorKalScriptFactory& factory = FactoryOf(_vm);
  const char* resolved = factory.resolvePath(path.c_str());
  std::string full = resolved ? resolved : path;
  JNIEnv* env = QorKalUtilsMT::QorKalGetJVM(*factory.getErrorHandler());
  _callJava->addToClasspath(env, full.c_str());
  return _callJava->checkJavaExceptionAndSetStatus(env, name, QIJ_STAT_OK);
}

// ---------------------------------------------------------------- Java references

QijHJavaRef::QijHJavaRef(QijVirtualMachine* vm, QorKalScriptCallJavaFunction* function, jobject object)
    : QijHValue(vm), _function(function) {
  QorKalScriptFactory& factory = FactoryOf(vm);
  QorKalUtilsMT* utils = QorKalUtilsMT::newInstance(*factory.getErrorHandler());
  struct Release {
    QorKalUtilsMT* u;
    ~Release() { delete u; }
  } release{utils};
  utils->setCurrentLocation(QorKalScripting::CurrentLocation(vm, factory.getEnv()));
  JNIEnv* env = utils->QorKalGetJVM();
  _object = env->NewGlobalRef(object);
}

QijHJavaRef::~QijHJavaRef() {
  if (!_object) return;
  if (JNIEnv* env = QorKalUtilsMT::QorKalGetJVMsilent()) env->DeleteGlobalRef(_object);
}

QijStatus QijHJavaRef::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  result = new QijHJavaRefProperty(_vm, self(), name);
  return QIJ_STAT_OK;
}

namespace {

QijStatus RefuseSet(QijVirtualMachine* vm, const QijHSymbolPtr& name) {
  std::string text(name->getName(), static_cast<size_t>(name->getLength()));
  return vm->returnError(RT_CANNOT_SET_PROPERTY, text.c_str());
}

QijStatus RefuseDelete(QijVirtualMachine* vm, const QijHSymbolPtr& name) {
  std::string text(name->getName(), static_cast<size_t>(name->getLength()));
  return vm->returnError(RT_CANNOT_DELETE_PROPERTY, text.c_str());
}

QijStatus RefuseIteration(QijVirtualMachine* vm, const char* className) {
  std::string text = std::string("cannot enumerate the properties of a ") + className;
  return vm->returnError(RT_OTHER, text.c_str());
}

}  // namespace

QijStatus QijHJavaRef::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr&) {
  return RefuseSet(_vm, name);
}
QijStatus QijHJavaRef::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr&) {
  return RefuseSet(_vm, name);
}
QijStatus QijHJavaRef::deleteNamedProperty(const QijHSymbolPtr& name) { return RefuseDelete(_vm, name); }
QijStatus QijHJavaRef::getPropIterator(QijHPropIteratorPtr&) { return RefuseIteration(_vm, getClassName()); }
void QijHJavaRef::getTypeOf(QijHStringPtr& result) { result = new QijHString(_vm, getClassName()); }
QijStatus QijHJavaRef::toStringDefault(QijHStringPtr& result) {
  result = new QijHString(_vm, getClassName());
  return QIJ_STAT_OK;
}

void QijHJavaRefProperty::map(QijMapFn fn) {
  QijHValue::map(fn);
  fn(&_reference);
  fn(&_method);
}

QijStatus QijHJavaRefProperty::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr&) {
  std::string text = std::string("a Java method has no property ") + std::string(name->getName(), name->getLength());
  return _vm->returnError(RT_OTHER, text.c_str());
}
QijStatus QijHJavaRefProperty::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr&) {
  return RefuseSet(_vm, name);
}
QijStatus QijHJavaRefProperty::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr&) {
  return RefuseSet(_vm, name);
}
QijStatus QijHJavaRefProperty::deleteNamedProperty(const QijHSymbolPtr& name) { return RefuseDelete(_vm, name); }
QijStatus QijHJavaRefProperty::getPropIterator(QijHPropIteratorPtr&) { return RefuseIteration(_vm, getClassName()); }
void QijHJavaRefProperty::getTypeOf(QijHStringPtr& result) { result = new QijHString(_vm, getClassName()); }
QijStatus QijHJavaRefProperty::toStringDefault(QijHStringPtr& result) {
  result = new QijHString(_vm, getClassName());
  return QIJ_STAT_OK;
}

QijStatus QijHJavaRefProperty::funcall(const QijHValuePtr&, int argc, const QijHValuePtr* argv,
                                       QijHValuePtr& result) {
  auto* reference = static_cast<QijHJavaRef*>(_reference.get());
  std::vector<QijHValuePtr> arguments;
  arguments.reserve(static_cast<size_t>(argc) + 3);
  arguments.push_back(_reference);
  QijHStringPtr method;
  _method->getString(method);
  arguments.push_back(QijHValuePtr(method));
  arguments.push_back(NewString(_vm, ""));
  for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
  return reference->getFunction()->funcall(QijHSymbolPtr(), static_cast<int>(arguments.size()), arguments.data(),
                                           result);
}

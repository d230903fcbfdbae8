#include "modelling/env/java_strings.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace {

std::string forcedJavaCharsetName;
std::atomic<jclass> Class_java_lang_String{nullptr};
jmethodID MID_String_init_with_charset = nullptr;
jmethodID MID_String_getBytes_with_charset = nullptr;
QorFastMutex JNIUtilMutex;

// Locks unless the calling thread already holds the mutex.
class RecursiveScope {
 public:
  explicit RecursiveScope(QorFastMutex& m) : _m(nullptr) {
    if (!m.isLocked()) {
      m.lock();
      _m = &m;
    }
  }
  ~RecursiveScope() {
    if (_m) _m->unlock();
  }
  RecursiveScope(const RecursiveScope&) = delete;
  RecursiveScope& operator=(const RecursiveScope&) = delete;

 private:
  QorFastMutex* _m;
};

// JNI's modified UTF-8 writes a character above U+FFFF as its two UTF-16
// surrogates, three bytes each. Standard UTF-8 text is brought to that form
// on the way in, and such pairs back to four-byte UTF-8 on the way out, so
// that characters outside the first plane are not mangled.
bool hasFourByteUtf8(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p >= 0xF0 && *p <= 0xF4) return true;
  return false;
}

std::string toModifiedUtf8(const char* text) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    if (*p >= 0xF0 && *p <= 0xF4 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) {
      unsigned long c = ((p[0] & 0x07UL) << 18) | ((p[1] & 0x3FUL) << 12) | ((p[2] & 0x3FUL) << 6) | (p[3] & 0x3FUL);
      if (c >= 0x10000 && c <= 0x10FFFF) {
        c -= 0x10000;
        for (unsigned long unit : {0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF)}) {
          out += static_cast<char>(0xE0 | (unit >> 12));
          out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (unit & 0x3F));
        }
        p += 4;
        continue;
      }
    }
    out += static_cast<char>(*p++);
  }
  return out;
}

// Rewrites surrogate pairs in place as four-byte UTF-8 (never longer).
void fromModifiedUtf8(char* text) {
  unsigned char* in = reinterpret_cast<unsigned char*>(text);
  unsigned char* out = in;
  while (*in) {
    if (in[0] == 0xED && (in[1] & 0xF0) == 0xA0 && (in[2] & 0xC0) == 0x80 && in[3] == 0xED &&
        (in[4] & 0xF0) == 0xB0 && (in[5] & 0xC0) == 0x80) {
      unsigned long hi = ((in[1] & 0x0FUL) << 6) | (in[2] & 0x3FUL);
      unsigned long lo = ((in[4] & 0x0FUL) << 6) | (in[5] & 0x3FUL);
      unsigned long c = 0x10000 + ((hi << 10) | lo);
      *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
      *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
      in += 6;
      continue;
    }
    *out++ = *in++;
  }
  *out = 0;
}

void JNIInitIDs(JNIEnv* env) {
  if (Class_java_lang_String.load(std::memory_order_acquire)) return;
  RecursiveScope scope(JNIUtilMutex);
  if (Class_java_lang_String.load(std::memory_order_acquire)) return;
  jclass local = env->FindClass("java/lang/String");
  if (!local) return;
  jclass global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  MID_String_init_with_charset = env->GetMethodID(global, "<init>", "([BLjava/lang/String;)V");
  MID_String_getBytes_with_charset = env->GetMethodID(global, "getBytes", "(Ljava/lang/String;)[B");
  Class_java_lang_String.store(global, std::memory_order_release);
}

void throwJava(JNIEnv* env, const char* className, const char* message) {
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    return;
  }
  jclass c = env->FindClass(className);
  if (c) {
    env->ThrowNew(c, message);
    env->DeleteLocalRef(c);
  }
}

}  // namespace

// ---------------------------------------------------------------- cache

QorJavaStringCache* QorJavaStringCache::_Instance = nullptr;
int64_t QorJavaStringCache::_InstanceCount = 0;
QorFastMutex QorJavaStringCache::_Mutex;

QorJavaStringCache::QorJavaStringCache() : _env(), _table(_env.getMemoryManager(), 31) {}

QorJavaStringCache::~QorJavaStringCache() { end(nullptr); }

void QorJavaStringCache::Enable() {
  RecursiveScope scope(_Mutex);
  if (_Instance) {
    ++_InstanceCount;
  } else {
    _Instance = new QorJavaStringCache();
    _InstanceCount = 1;
  }
}

void QorJavaStringCache::Disable(JNIEnv* env) {
  RecursiveScope scope(_Mutex);
  if (!_Instance) return;
  if (--_InstanceCount <= 0) {
    _Instance->end(env);
    delete _Instance;
    _Instance = nullptr;
    _InstanceCount = 0;
  }
}

jstring QorJavaStringCache::DoFind(const char* text) {
  RecursiveScope scope(_Mutex);
  return _Instance ? _Instance->doFind(text) : nullptr;
}

void QorJavaStringCache::DoAdd(const char* text, JNIEnv* env, jstring s) {
  RecursiveScope scope(_Mutex);
  if (_Instance) _Instance->doAdd(text, env, s);
}

bool QorJavaStringCache::Exists() {
  RecursiveScope scope(_Mutex);
  return _Instance != nullptr;
}

long QorJavaStringCache::Count() {
  RecursiveScope scope(_Mutex);
  return _Instance ? _Instance->getCount() : 0;
}

jstring QorJavaStringCache::doFind(const char* text) const {
  jstring s = nullptr;
  if (_table.find(const_cast<char*>(text), s) != 0) return nullptr;
  return s;
}

void QorJavaStringCache::doAdd(const char* text, JNIEnv* env, jstring s) {
  void* key = const_cast<char*>(text);
  if (_table.contains(key)) throw QorWrongUsage("QorJavaStringCache inconsistent");
  jstring ref = static_cast<jstring>(env->NewGlobalRef(s));
  _table.addWithoutCheck(key, ref);
}

void QorJavaStringCache::end(JNIEnv* env) {
  if (!_env.getImpl()) return;
  if (env && _table.getCount() > 0) {
    for (QorAddressHashTable<jstring>::Iterator it(_table); it.ok(); ++it)
      if (it.getValue()) env->DeleteGlobalRef(it.getValue());
  }
  _table.clear();
  _env.end();
  _env = QorEnv(static_cast<QorEnvI*>(nullptr));
}

// ---------------------------------------------------------------- conversions

void QorJNISetStringNativeCharset(const char* name) { forcedJavaCharsetName = name ? name : ""; }

jstring QorJNINewStringNative(JNIEnv* env, const char* text) {
  JNIInitIDs(env);
  if (!text) return nullptr;
  if (env->EnsureLocalCapacity(2) < 0) return nullptr;
  size_t len = std::strlen(text);
  if (len > 0x7FFFFFFFu) return nullptr;
  if (forcedJavaCharsetName.empty())
    return env->NewStringUTF(hasFourByteUtf8(text) ? toModifiedUtf8(text).c_str() : text);
  jclass cls = Class_java_lang_String.load(std::memory_order_acquire);
  if (!cls || !MID_String_init_with_charset) return nullptr;
  jbyteArray bytes = env->NewByteArray(static_cast<jsize>(len));
  if (!bytes) return nullptr;
  env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(len), reinterpret_cast<const jbyte*>(text));
  jstring charset = env->NewStringUTF(forcedJavaCharsetName.c_str());
  jstring result = nullptr;
  if (charset) {
    result = static_cast<jstring>(env->NewObject(cls, MID_String_init_with_charset, bytes, charset));
    env->DeleteLocalRef(charset);
  }
  env->DeleteLocalRef(bytes);
  return result;
}

char* QorJNIGetStringNativeChars(JNIEnv* env, jstring s) {
  JNIInitIDs(env);
  if (!s) return nullptr;
  if (env->EnsureLocalCapacity(2) < 0) return nullptr;
  if (forcedJavaCharsetName.empty()) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return nullptr;
    size_t len = std::strlen(chars);
    char* copy = static_cast<char*>(std::malloc(len + 1));
    if (copy) {
      std::memcpy(copy, chars, len + 1);
      fromModifiedUtf8(copy);
    }
    env->ReleaseStringUTFChars(s, chars);
    if (!copy) throwJava(env, "java/lang/OutOfMemoryError", nullptr);
    return copy;
  }
  jstring charset = env->NewStringUTF(forcedJavaCharsetName.c_str());
  if (!charset) return nullptr;
  jbyteArray bytes =
      static_cast<jbyteArray>(env->CallObjectMethod(s, MID_String_getBytes_with_charset, charset));
  env->DeleteLocalRef(charset);
  if (jthrowable pending = env->ExceptionOccurred()) {
    env->ExceptionDescribe();
    env->DeleteLocalRef(pending);
    if (bytes) env->DeleteLocalRef(bytes);
    return nullptr;
  }
  if (!bytes) return nullptr;
  jsize len = env->GetArrayLength(bytes);
  char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
  if (!buffer) {
    jclass oom = env->FindClass("java/lang/OutOfMemoryError");
    if (oom) {
      env->ThrowNew(oom, nullptr);
      env->DeleteLocalRef(oom);
    }
    env->DeleteLocalRef(bytes);
    return nullptr;
  }
  env->GetByteArrayRegion(bytes, 0, len, reinterpret_cast<jbyte*>(buffer));
  buffer[len] = '\0';
  env->DeleteLocalRef(bytes);
  return buffer;
}

void QorJNIReleaseStringNativeChars(char* text) { std::free(text); }

jstring QorJNINewStringNativeCached(JNIEnv* env, const char* text) {
  try {
    if (QorJavaStringCache::Exists()) {
      if (jstring hit = QorJavaStringCache::DoFind(text)) return hit;
    }
    jstring s = QorJNINewStringNative(env, text);
    if (s && QorJavaStringCache::Exists()) QorJavaStringCache::DoAdd(text, env, s);
    return s;
  } catch (const QorForwardException&) {
  } catch (const std::bad_alloc& e) {
    throwJava(env, "vantix/korvel/QorMemoryException", e.what());
  } catch (const std::exception& e) {
    throwJava(env, "vantix/korvel/QorException", e.what());
  } catch (const QorMemoryException& e) {
    if (!QorForwardAsQorException::IsForward(e))
      throwJava(env, "vantix/korvel/QorMemoryException", e.getMessage());
  } catch (const QorException& e) {
    if (!QorForwardAsQorException::IsForward(e))
      throwJava(env, "vantix/korvel/QorException", e.getMessage());
  } catch (...) {
    throwJava(env, "java/lang/RuntimeException", "internal error (Please notify OSTREL)");
  }
  return nullptr;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return 0x00010004; }

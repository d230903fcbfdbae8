// Native text <-> Java strings across JNI, a cache of Java strings keyed by
// the address of interned native texts, and the forwarding markers that let
// a pending Java exception travel through native code.
#pragma once

#include <jni.h>

#include <cstdint>

#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/hash.h"
#include "modelling/env/threads.h"

// Thrown by native code when a Java exception is already pending (the other
// form is a QorException "__FORWARD", see QorForwardAsQorException).
class QorForwardException {};

class QorJavaStringCache {
 public:
  static void Enable();
  static void Disable(JNIEnv* env);
  static jstring DoFind(const char* text);
  static void DoAdd(const char* text, JNIEnv* env, jstring s);

  // For tests and diagnostics.
  static bool Exists();
  static long Count();

  QorJavaStringCache();
  ~QorJavaStringCache();
  jstring doFind(const char* text) const;
  void doAdd(const char* text, JNIEnv* env, jstring s);
  void end(JNIEnv* env);
  long getCount() const { return _table.getCount(); }

 private:
  QorEnv _env;
  QorAddressHashTable<jstring> _table;

  static QorJavaStringCache* _Instance;
  static int64_t _InstanceCount;
  static QorFastMutex _Mutex;
};

void QorJNISetStringNativeCharset(const char* name);
jstring QorJNINewStringNative(JNIEnv* env, const char* text);
jstring QorJNINewStringNativeCached(JNIEnv* env, const char* text);
char* QorJNIGetStringNativeChars(JNIEnv* env, jstring s);
void QorJNIReleaseStringNativeChars(char* text);

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

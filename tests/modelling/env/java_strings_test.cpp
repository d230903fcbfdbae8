#include "modelling/env/java_strings.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One JVM for the whole test program (JNI allows only one per process).
JNIEnv* TestJVM() {
  static JNIEnv* env = [] () -> JNIEnv* {
    std::string home;
    if (const char* h = std::getenv("JAVA_HOME")) home = h;
    const char* candidates[] = {"/lib/server/libjvm.so"};
    std::string lib = home + candidates[0];
    struct stat st;
    if (home.empty() || stat(lib.c_str(), &st) != 0) lib = "/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so";
    void* h = dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!h) return nullptr;
    using Create = jint (*)(JavaVM**, void**, void*);
    using Created = jint (*)(JavaVM**, jsize, jsize*);
    auto created = reinterpret_cast<Created>(dlsym(h, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<Create>(dlsym(h, "JNI_CreateJavaVM"));
    if (!create || !created) return nullptr;
    JavaVM* vm = nullptr;
    jsize n = 0;
    JNIEnv* e = nullptr;
    if (created(&vm, 1, &n) == JNI_OK && n == 1) {
      vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
      return e;
    }
    JavaVMOption options[1];
    options[0].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_2;
    args.nOptions = 1;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    if (create(&vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) return nullptr;
    return e;
  }();
  return env;
}

class JavaStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    env = TestJVM();
    if (!env) GTEST_SKIP() << "no JVM on this machine";
    QorJNISetStringNativeCharset(nullptr);
  }
  void TearDown() override {
    QorJNISetStringNativeCharset(nullptr);
    if (env) env->ExceptionClear();
  }
  std::string back(jstring s) {
    char* c = QorJNIGetStringNativeChars(env, s);
    EXPECT_NE(c, nullptr);
    std::string r = c ? c : "";
    QorJNIReleaseStringNativeChars(c);
    return r;
  }
  jstring fromChars(std::initializer_list<jchar> chars) {
    return env->NewString(chars.begin(), static_cast<jsize>(chars.size()));
  }
  JNIEnv* env = nullptr;
};

TEST_F(JavaStrings, ModifiedUtf8BothWays) {
  struct Case {
    const char* text;
    jsize javaLength;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"x y\tz", 5},
      {"\xC3\xA9\xE2\x82\xAC", 2},  // e acute, euro sign
  };
  for (const Case& c : cases) {
    jstring s = QorJNINewStringNative(env, c.text);
    ASSERT_NE(s, nullptr) << c.text;
    EXPECT_EQ(env->GetStringLength(s), c.javaLength) << c.text;
    EXPECT_EQ(back(s), c.text);
    env->DeleteLocalRef(s);
  }
}

TEST_F(JavaStrings, NulStaysTwoBytesAndCharactersAboveTheFirstPlaneAreStandardUtf8) {
  // U+0000 is two bytes, as JNI writes it
  jstring nul = fromChars({'a', 0, 'b'});
  EXPECT_EQ(back(nul), "a\xC0\x80" "b");
  // a surrogate pair comes out as one four-byte character, and goes in again as the pair
  jstring smile = fromChars({0xD83D, 0xDE00});
  EXPECT_EQ(back(smile), "\xF0\x9F\x98\x80");
  jstring text = QorJNINewStringNative(env, "hello \xF0\x9F\x98\x80 x");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(env->GetStringLength(text), 10);
  EXPECT_EQ(back(text), "hello \xF0\x9F\x98\x80 x");
  // the modified form itself is still read as the same two UTF-16 units
  jstring again = QorJNINewStringNative(env, "\xED\xA0\xBD\xED\xB8\x80");
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(env->GetStringLength(again), 2);
  jchar units[2];
  env->GetStringRegion(again, 0, 2, units);
  EXPECT_EQ(units[0], 0xD83D);
  EXPECT_EQ(units[1], 0xDE00);
}

TEST_F(JavaStrings, NullInputsGiveNull) {
  EXPECT_EQ(QorJNINewStringNative(env, nullptr), nullptr);
  EXPECT_EQ(QorJNIGetStringNativeChars(env, nullptr), nullptr);
  QorJNIReleaseStringNativeChars(nullptr);
}

TEST_F(JavaStrings, ForcedCharsetBothWays) {
  QorJNISetStringNativeCharset("UTF-8");
  jstring smile = QorJNINewStringNative(env, "\xF0\x9F\x98\x80");
  ASSERT_NE(smile, nullptr);
  EXPECT_EQ(env->GetStringLength(smile), 2);
  EXPECT_EQ(back(smile), "\xF0\x9F\x98\x80");

  QorJNISetStringNativeCharset("ISO-8859-1");
  jstring e = QorJNINewStringNative(env, "caf\xE9");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(env->GetStringLength(e), 4);
  jchar last;
  env->GetStringRegion(e, 3, 1, &last);
  EXPECT_EQ(last, 0xE9);
  EXPECT_EQ(back(e), "caf\xE9");

  // a null name goes back to JNI's own conversion: NUL as two bytes
  QorJNISetStringNativeCharset(nullptr);
  EXPECT_EQ(back(fromChars({'a', 0})), "a\xC0\x80");
  EXPECT_EQ(back(smile), "\xF0\x9F\x98\x80");
}

TEST_F(JavaStrings, UnknownCharsetGivesNull) {
  QorJNISetStringNativeCharset("no-such-charset");
  jstring s = env->NewStringUTF("abc");
  // getBytes fails: the exception is printed and cleared
  EXPECT_EQ(QorJNIGetStringNativeChars(env, s), nullptr);
  EXPECT_FALSE(env->ExceptionCheck());
  // the constructor fails: the Java exception stays for the caller
  EXPECT_EQ(QorJNINewStringNative(env, "abc"), nullptr);
  EXPECT_TRUE(env->ExceptionCheck());
  env->ExceptionClear();
}

TEST_F(JavaStrings, CacheConvertsOnceByAddress) {
  QorJavaStringCache::Enable();
  static const char text[] = "interned";
  char copy[] = "interned";
  jstring first = QorJNINewStringNativeCached(env, text);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(env->GetObjectRefType(first), JNILocalRefType);
  EXPECT_EQ(QorJavaStringCache::Count(), 1);
  jstring second = QorJNINewStringNativeCached(env, text);
  EXPECT_EQ(env->GetObjectRefType(second), JNIGlobalRefType);
  EXPECT_TRUE(env->IsSameObject(first, second));
  jstring other = QorJNINewStringNativeCached(env, copy);
  EXPECT_EQ(env->GetObjectRefType(other), JNILocalRefType);
  EXPECT_FALSE(env->IsSameObject(first, other));
  EXPECT_EQ(QorJavaStringCache::Count(), 2);
  QorJavaStringCache::Disable(env);
  EXPECT_FALSE(QorJavaStringCache::Exists());
  // without a cache every call converts
  jstring plain = QorJNINewStringNativeCached(env, text);
  EXPECT_EQ(env->GetObjectRefType(plain), JNILocalRefType);
  EXPECT_EQ(back(plain), "interned");
}

TEST_F(JavaStrings, CacheLifetimeFollowsEnableDisable) {
  QorJavaStringCache::Disable(env);  // nothing to disable: no effect
  EXPECT_FALSE(QorJavaStringCache::Exists());
  QorJavaStringCache::Enable();
  QorJavaStringCache::Enable();
  static const char text[] = "kept";
  QorJNINewStringNativeCached(env, text);
  QorJavaStringCache::Disable(env);
  EXPECT_TRUE(QorJavaStringCache::Exists());
  EXPECT_EQ(QorJavaStringCache::Count(), 1);
  QorJavaStringCache::Disable(env);
  EXPECT_FALSE(QorJavaStringCache::Exists());
  EXPECT_EQ(QorJavaStringCache::Count(), 0);
}

TEST_F(JavaStrings, CacheGrowsAndReleasesManyEntries) {
  QorJavaStringCache::Enable();
  static char texts[200][8];
  for (int i = 0; i < 200; ++i) {
    std::snprintf(texts[i], sizeof texts[i], "t%d", i);
    jstring s = QorJNINewStringNativeCached(env, texts[i]);
    ASSERT_NE(s, nullptr);
    env->DeleteLocalRef(s);
  }
  EXPECT_EQ(QorJavaStringCache::Count(), 200);
  for (int i = 0; i < 200; i += 37) EXPECT_EQ(back(QorJavaStringCache::DoFind(texts[i])), texts[i]);
  QorJavaStringCache::Disable(env);
  EXPECT_EQ(QorJavaStringCache::DoFind(texts[0]), nullptr);
}

TEST_F(JavaStrings, DuplicateAddressIsWrongUsage) {
  QorJavaStringCache cache;
  static const char text[] = "dup";
  jstring s = env->NewStringUTF(text);
  cache.doAdd(text, env, s);
  EXPECT_THROW(cache.doAdd(text, env, s), QorWrongUsage);
  EXPECT_EQ(cache.getCount(), 1);
  EXPECT_TRUE(env->IsSameObject(cache.doFind(text), s));
  cache.end(env);
  EXPECT_EQ(cache.getCount(), 0);
}

// A null entry makes the cache miss and then refuse the add: the native
// failure must come out as a Java exception or a null, never as a C++ one.
TEST_F(JavaStrings, NativeFailureBecomesJavaException) {
  static const char text[] = "broken";
  QorJavaStringCache::Enable();
  QorJavaStringCache::DoAdd(text, env, nullptr);
  // no Java exception pending: one is thrown (the product's class is absent
  // here, so the JVM raises its own class-loading error)
  EXPECT_EQ(QorJNINewStringNativeCached(env, text), nullptr);
  EXPECT_TRUE(env->ExceptionCheck());
  env->ExceptionClear();
  // a Java exception already pending: it is printed and cleared, nothing new
  jclass ise = env->FindClass("java/lang/IllegalStateException");
  env->ThrowNew(ise, "already pending");
  testing::internal::CaptureStderr();
  EXPECT_EQ(QorJNINewStringNativeCached(env, text), nullptr);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("already pending"), std::string::npos);
  EXPECT_FALSE(env->ExceptionCheck());
  QorJavaStringCache::Disable(env);
}

TEST(JavaStringsNoVM, OnLoadAnswersJni14) { EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x00010004); }

}  // namespace

// Own run-time type scheme: type identities that can be walked up to the
// bases, dense type indexes handed out on first use, and type names.
//
// A class X of the scheme puts QOR_RTTI_DECL(X, Base) in its body (Base is
// its direct base in the scheme, QorRtti at the root). Nothing has to be
// defined in a .cpp file.
#pragma once

#include <cstddef>
#include <new>

class QorEnvI;
class QorEnv;
class QorGenAlloc;
class QorMemoryManager;

// The identity of a class X is the address of X::GetBaseTypeInfo.
typedef void (*QorTypeInfo)();

// Identity of the base of the class whose identity is t (null for the root).
QorTypeInfo QorGetBaseTypeInfo(QorTypeInfo t);

class QorRtti {
 public:
  static long _counter;  // last type index handed out

  static QorTypeInfo GetBaseTypeInfo() { return nullptr; }
  static QorTypeInfo GetTypeInfo() { return reinterpret_cast<QorTypeInfo>(&QorRtti::GetBaseTypeInfo); }
  static void InitTypeIndex() {}
  static long GetTypeIndex() { return 0; }

  // Numbers the class whose index lives in *index, under the global lock.
  static void NumberType(long* index);

  virtual ~QorRtti() {}
  virtual long getTypeIndex() const { return 0; }
  virtual QorTypeInfo getTypeInfo() const { return GetTypeInfo(); }
  virtual bool isType(QorTypeInfo t) const { return t == GetTypeInfo(); }
  virtual const char* getRttiTypeName() const = 0;
  virtual QorTypeInfo getBaseTypeInfo() const = 0;
  virtual long getBaseTypeIndex() const = 0;
};

#define QOR_RTTI_DECL(X, Base)                                                                   \
 public:                                                                                         \
  inline static long _rttiIndex = 0;                                                             \
  static QorTypeInfo GetBaseTypeInfo() { return Base::GetTypeInfo(); }                          \
  static QorTypeInfo GetTypeInfo() { return reinterpret_cast<QorTypeInfo>(&X::GetBaseTypeInfo); } \
  static void InitTypeIndex() {                                                                  \
    if (!X::_rttiIndex) QorRtti::NumberType(&X::_rttiIndex);                                     \
  }                                                                                              \
  static long GetTypeIndex() {                                                                   \
    X::InitTypeIndex();                                                                          \
    return X::_rttiIndex;                                                                        \
  }                                                                                              \
  static const char* GetRttiTypeName() { return #X; }                                           \
  long getTypeIndex() const override { return X::_rttiIndex; }                                  \
  QorTypeInfo getTypeInfo() const override { return X::GetTypeInfo(); }                         \
  bool isType(QorTypeInfo t) const override { return t == X::GetTypeInfo() || Base::isType(t); } \
  const char* getRttiTypeName() const override { return #X; }                                   \
  QorTypeInfo getBaseTypeInfo() const override { return Base::GetTypeInfo(); }                  \
  long getBaseTypeIndex() const override { return Base::GetTypeIndex(); }

// Placement forms used for every object of the bases below:
//   new (env) X(...)    with env a QorEnvI* (or a QorEnv handle)
//   new (alloc) X(...)  with alloc a QorGenAlloc* (or a QorMemoryManager)
// Deleting the object gives its storage, with its size, back to where it came from.
#define QOR_ENV_OBJECT_ALLOCATION                                                   \
 public:                                                                            \
  static void* operator new(size_t size, QorEnvI* env);                             \
  static void* operator new(size_t size, const QorEnv& env);                        \
  static void operator delete(void*, QorEnvI*) {}                                   \
  static void operator delete(void*, const QorEnv&) {}                              \
  static void* operator new(size_t size) = delete;                                  \
  static void* operator new(size_t, void* where) { return where; }                  \
  static void operator delete(void*, void*) {}

#define QOR_ALLOC_OBJECT_ALLOCATION                                                 \
 public:                                                                            \
  static void* operator new(size_t size, QorGenAlloc* alloc);                       \
  static void* operator new(size_t size, const QorMemoryManager& mm);               \
  static void* operator new(size_t size, QorEnvI* env);                             \
  static void operator delete(void*, QorGenAlloc*) {}                               \
  static void operator delete(void*, const QorMemoryManager&) {}                    \
  static void operator delete(void*, QorEnvI*) {}                                   \
  static void* operator new(size_t size) = delete;                                  \
  static void* operator new(size_t, void* where) { return where; }                  \
  static void operator delete(void*, void*) {}

// Plain environment object (no run-time type).
class QorEnvObjectI {
  QOR_ENV_OBJECT_ALLOCATION
 public:
  explicit QorEnvObjectI(QorEnvI* env) : _env(env) {}
  virtual ~QorEnvObjectI() {}
  void operator delete(QorEnvObjectI* p, std::destroying_delete_t, size_t size);
  QorEnvI* getEnv() const { return _env; }
  QorMemoryManager getMemoryManager() const;

 protected:
  QorEnvI* _env;
};

class QorRttiEnvObjectI : public QorRtti {
  QOR_ENV_OBJECT_ALLOCATION
  QOR_RTTI_DECL(QorRttiEnvObjectI, QorRtti)
 public:
  explicit QorRttiEnvObjectI(QorEnvI* env) : _env(env) {}
  ~QorRttiEnvObjectI() override {}
  void operator delete(QorRttiEnvObjectI* p, std::destroying_delete_t, size_t size);
  QorEnvI* getEnv() const { return _env; }
  QorMemoryManager getMemoryManager() const;

  virtual bool isKalRefCounted() const { return false; }
  virtual QorRttiEnvObjectI* makeKalClone(QorEnvI* env) const;
  virtual void garbage() {}

 protected:
  QorEnvI* _env;
};

class QorMemoryManagerObjectI {
  QOR_ALLOC_OBJECT_ALLOCATION
 public:
  explicit QorMemoryManagerObjectI(QorGenAlloc* alloc) : _alloc(alloc) {}
  explicit QorMemoryManagerObjectI(const QorMemoryManager& mm);
  virtual ~QorMemoryManagerObjectI() {}
  void operator delete(QorMemoryManagerObjectI* p, std::destroying_delete_t, size_t size);
  QorGenAlloc* getAllocator() const { return _alloc; }
  QorMemoryManager getMemoryManager() const;
  QorEnv getEnv() const;

 protected:
  QorGenAlloc* _alloc;
};

class QorRttiMemoryManagerObjectI : public QorRtti {
  QOR_ALLOC_OBJECT_ALLOCATION
  QOR_RTTI_DECL(QorRttiMemoryManagerObjectI, QorRtti)
 public:
  explicit QorRttiMemoryManagerObjectI(QorGenAlloc* alloc) : _alloc(alloc) {}
  explicit QorRttiMemoryManagerObjectI(const QorMemoryManager& mm);
  ~QorRttiMemoryManagerObjectI() override {}
  void operator delete(QorRttiMemoryManagerObjectI* p, std::destroying_delete_t, size_t size);
  QorGenAlloc* getAllocator() const { return _alloc; }
  QorMemoryManager getMemoryManager() const;
  QorEnv getEnv() const;

 protected:
  QorGenAlloc* _alloc;
};

// The engine's own run-time types: a dense index per class, handed out on
// first use from one process-wide counter, an identity derived from it, a test
// that walks up the bases, the class name and the object size.
//
// A class X whose base in the scheme is QacRtti puts QAC_RTTI_FIRST_DECL(X) in
// its body; a class further down puts QAC_RTTI_DECL(X, Base). The _NAMED forms
// leave WriteRttiTypeName to the class (templates write their arguments).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class QacZTRErrorReporter;

// An opaque identity whose value is the type index; only ever compared.
typedef void (*QacTypeInfo)();

inline QacTypeInfo QacTypeInfoOfIndex(long index) {
  return reinterpret_cast<QacTypeInfo>(static_cast<intptr_t>(index));
}

// Writes name on os (kept out of line so this header needs no <ostream>).
std::ostream& QacWriteTypeName(std::ostream& os, const char* name);

class QacRtti {
 public:
  static long _counter;  // last type index handed out

  // Ensures *slot holds its class's index; the first test takes no lock.
  static void InitTypeIndex(long* slot) {
    if (__atomic_load_n(slot, __ATOMIC_ACQUIRE) == 0) AssignTypeIndex(slot);
  }
  // The index in *slot, assigned first when needed.
  static long TypeIndexOf(long* slot) {
    long index = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    return index ? index : AssignTypeIndex(slot);
  }
  static QacTypeInfo GetTypeInfo() { return nullptr; }
  static long GetTypeIndex() { return 0; }
  static QacTypeInfo GetBaseTypeInfo() { return nullptr; }
  static std::ostream& WriteRttiTypeName(std::ostream& os) { return QacWriteTypeName(os, "QacRtti"); }

  virtual ~QacRtti() {}
  virtual long getTypeIndex() const { return 0; }
  virtual QacTypeInfo getTypeInfo() const { return nullptr; }
  virtual bool isType(QacTypeInfo t) const { return t == nullptr; }
  virtual std::ostream& writeRttiTypeName(std::ostream& os) const { return WriteRttiTypeName(os); }
  virtual long getRttiTypeSize() const = 0;
  virtual QacZTRErrorReporter* getErrorReporter() const { return nullptr; }

 private:
  static long AssignTypeIndex(long* slot);  // under the engine lock
};

// Name of a type on a stream: `os << QacRttiTypeName<T>()`.
template <class T>
struct QacRttiTypeName {};

template <class T>
std::ostream& operator<<(std::ostream& os, QacRttiTypeName<T>) {
  return T::WriteRttiTypeName(os);
}
#define QAC_RTTI_FIXED_TYPE_NAME(T, text) \
  inline std::ostream& operator<<(std::ostream& os, QacRttiTypeName<T>) { return QacWriteTypeName(os, text); }
QAC_RTTI_FIXED_TYPE_NAME(void, "void")
QAC_RTTI_FIXED_TYPE_NAME(const char*, "const char*")
QAC_RTTI_FIXED_TYPE_NAME(char*, "char*")
QAC_RTTI_FIXED_TYPE_NAME(char, "char")
QAC_RTTI_FIXED_TYPE_NAME(long, "QacInt")
QAC_RTTI_FIXED_TYPE_NAME(double, "QacFloat")
QAC_RTTI_FIXED_TYPE_NAME(unsigned char, "unsigned char")
QAC_RTTI_FIXED_TYPE_NAME(void*, "QacAny")
#undef QAC_RTTI_FIXED_TYPE_NAME

// The class name of object, as its writeRttiTypeName writes it.
std::string QacGetRttiTypeName(const QacRtti* object);
// Everything written to the stream so far.
std::string QacGetStdString(const std::ostringstream& stream);

#define QAC_RTTI_MEMBERS_(X, Base)                                                                         \
 public:                                                                                                  \
  inline static long _rttiIndex = 0;                                                                      \
  static long GetTypeIndex() { return QacRtti::TypeIndexOf(&X::_rttiIndex); }                            \
  static QacTypeInfo GetTypeInfo() { return QacTypeInfoOfIndex(X::GetTypeIndex()); }                     \
  static QacTypeInfo GetBaseTypeInfo() { return Base::GetTypeInfo(); }                                   \
  long getTypeIndex() const override { return X::GetTypeIndex(); }                                       \
  QacTypeInfo getTypeInfo() const override { return X::GetTypeInfo(); }                                  \
  bool isType(QacTypeInfo t) const override { return t == X::GetTypeInfo() || Base::isType(t); }         \
  std::ostream& writeRttiTypeName(std::ostream& os) const override { return X::WriteRttiTypeName(os); } \
  long getRttiTypeSize() const override { return static_cast<long>(sizeof(X)); }

#define QAC_RTTI_NAME_(X) \
  static std::ostream& WriteRttiTypeName(std::ostream& os) { return QacWriteTypeName(os, #X); }

// Classes directly below QacRtti introduce the base queries.
#define QAC_RTTI_FIRST_DECL_NAMED(X)                                          \
  QAC_RTTI_MEMBERS_(X, QacRtti)                                               \
  virtual QacTypeInfo getBaseTypeInfo() const { return QacRtti::GetTypeInfo(); } \
  virtual long getBaseTypeIndex() const { return QacRtti::GetTypeIndex(); }

#define QAC_RTTI_DECL_NAMED(X, Base)                                              \
  QAC_RTTI_MEMBERS_(X, Base)                                                      \
  QacTypeInfo getBaseTypeInfo() const override { return Base::GetTypeInfo(); } \
  long getBaseTypeIndex() const override { return Base::GetTypeIndex(); }

#define QAC_RTTI_FIRST_DECL(X) \
  QAC_RTTI_FIRST_DECL_NAMED(X) \
  QAC_RTTI_NAME_(X)

#define QAC_RTTI_DECL(X, Base) \
  QAC_RTTI_DECL_NAMED(X, Base) \
  QAC_RTTI_NAME_(X)

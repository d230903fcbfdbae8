// Tagged values of model elements before they become language values, and
// the base of the lazy initialisers that produce them.
#pragma once

#include <cstdint>
#include <iosfwd>

class QorEnvI;
class QorKalType;
class QorKalLocationI;

class QorKalValue {
public:
  enum Tag : int32_t { LONG = 0, DOUBLE = 1, STRING = 2, POINTER = 3 };

  QorKalValue() { payload.pointer = nullptr; }
  static QorKalValue Long(long v) {
    QorKalValue x;
    x.tag = LONG;
    x.payload.l = v;
    return x;
  }
  static QorKalValue Double(double v) {
    QorKalValue x;
    x.tag = DOUBLE;
    x.payload.d = v;
    return x;
  }
  static QorKalValue String(const char* v) {
    QorKalValue x;
    x.tag = STRING;
    x.payload.s = v;
    return x;
  }
  static QorKalValue Pointer(void* v) {
    QorKalValue x;
    x.tag = POINTER;
    x.payload.pointer = v;
    return x;
  }

  // Readings of text: integers (and "maxint", "true", "false"), numbers
  // (and the infinities), truth values ("true..." is 1, anything else 0).
  void ParseInt(const char* text);
  void ParseNum(const char* text);
  void ParseBool(const char* text);

  long getLong() const;
  double getDouble() const;
  const char* getString() const;
  void* getPointer() const;
  const QorKalType* getType() const;
  const QorKalLocationI* getLocation() const;
  int32_t getTag() const { return tag; }
  bool hasType() const { return type != nullptr; }
  bool hasLocation() const { return location != nullptr; }
  void setType(const QorKalType* t) { type = t; }
  void setLocation(const QorKalLocationI* l) { location = l; }

  std::ostream& printOn(std::ostream& out) const;

private:
  union {
    long l;
    double d;
    const char* s;
    void* pointer;
  } payload;
  int32_t tag = POINTER;
  const QorKalType* type = nullptr;
  const QorKalLocationI* location = nullptr;
};

// Base of the lazy initialisers of model elements.
class QorKalInitializer {
public:
  QorKalInitializer(QorEnvI* env, const QorKalType& type);
  QorKalInitializer(QorEnvI* env, const QorKalType& type, const QorKalLocationI& location);
  virtual ~QorKalInitializer();
  QorKalInitializer(const QorKalInitializer&) = delete;
  QorKalInitializer& operator=(const QorKalInitializer&) = delete;

  virtual void doInitialize(QorKalValue& value);
  virtual void doReset() {}
  virtual QorKalValue initialize();

  QorEnvI* getEnv() const { return env; }
  const QorKalType* getType() const { return type; }
  bool isInitializing() const { return initializing != 0; }
  const QorKalLocationI& getLocation() const { return *location; }

private:
  QorEnvI* env;
  const QorKalType* type;
  long initializing = 0;
  const QorKalLocationI* location;
};

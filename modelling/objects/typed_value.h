// A typed value: one payload word and a tag that says how to read it.
#pragma once

#include <cstdint>
#include <iosfwd>

class QorEnvI;
class QorSymbol;
class QorIntCollection;
class QorNumCollection;
class QorAnyCollection;
class QorNumRange;

class QorObjectBase {
 public:
  enum Type : uint32_t {
    Untyped = 0,
    Object = 1,
    Index = 2,
    Int = 4,
    Num = 8,
    Symbol = 16,
    Tuple = 32,
    TuplePattern = 64,
    IntCollection = 128,
    NumCollection = 256,
    SymbolCollection = 512,
    TupleSet = 1024,
    String = 2048,
    Constraint = 4096,
    Map = 0x8000,
    IntervalVar = 0x10000,
    PiecewiseFunction = 0x20000,
    IntervalSequenceVar = 0x40000,
    CumulFunctionExpr = 0x80000,
    StateFunctionExpr = 0x100000,
  };

  QorObjectBase() : _type(Untyped), _payload(0) {}
  QorObjectBase(long v);
  QorObjectBase(int v) : QorObjectBase((long)v) {}
  QorObjectBase(double v);
  QorObjectBase(const QorSymbol& s);
  QorObjectBase(const char* text);
  QorObjectBase(const QorIntCollection& c);
  QorObjectBase(const QorNumCollection& c);
  QorObjectBase(const QorAnyCollection& c);
  // Ranges are never held: raises QorWrongUsage.
  QorObjectBase(const QorNumRange& r);
  QorObjectBase(Type type, void* pointer);
  QorObjectBase(const QorObjectBase& o) = default;
  QorObjectBase& operator=(const QorObjectBase& o) = default;
  virtual ~QorObjectBase() {}

  Type getType() const { return (Type)_type; }
  long getInt() const { return (long)_payload; }
  double getNum() const;
  void* getPointer() const { return reinterpret_cast<void*>(_payload); }
  // Bit 1 set, or the constant tuple pattern.
  bool isObject() const { return (_type & Object) || _type == TuplePattern; }

  bool operator==(const QorObjectBase& o) const;
  bool operator!=(const QorObjectBase& o) const { return !(*this == o); }
  bool isTypeCompatible(Type t) const;
  QorObjectBase getClone(QorEnvI* env) const;
  void display(std::ostream& os) const;

 protected:
  uint32_t _type;
  uint64_t _payload;
};

std::ostream& operator<<(std::ostream& os, const QorObjectBase& v);

// Identity of symbol constant expressions, whose clones become symbol values;
// set by the class that defines them.
extern void (*QorSymbolConstTypeInfo)();
// Symbol held by a symbol constant expression.
extern void* (*QorSymbolConstSymbol)(const void* expr);

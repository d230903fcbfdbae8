// Conversion records: the engine objects a converted model node stands for,
// one record per form (flavor), the form it was built in at the head.
#pragma once

#include <cstdint>

#include "engine/model/node.h"

class QacLaCPConverter;
class QacObjective;
class QacZTRConstraintI;
class QacZTRFloatExpI;
class QacZTRIntExpI;
class QacZTRIntVarI;
class QacZTRManagerI;

// An engine array of pointers (int expressions, constraints, variables)
// in manager memory: the size sits in the word before the first element.
struct QacLaEngineArray {
  static void** create(QacZTRManagerI* manager, long n);
  static long getSize(void* const* elements) { return elements ? reinterpret_cast<const long*>(elements)[-1] : 0; }
};

class QacLaCPConversion {
 public:
  static constexpr uint64_t FlavorMask = 0xff;
  static constexpr uint64_t LinearizerOnly = 0x100;

  QacLaCPConversion(long value, const QacLaObject* node);
  QacLaCPConversion(double value, const QacLaObject* node);
  QacLaCPConversion(QacZTRIntVarI* var, const QacLaObject* node);
  // intVar when the node is an integer variable node, else intExpr.
  QacLaCPConversion(QacZTRIntExpI* expr, const QacLaObject* node);
  // floatVar when the node is a float variable node, else floatExpr.
  QacLaCPConversion(QacZTRFloatExpI* expr, const QacLaObject* node);
  // Named unless it is the manager's true constraint or its opposite.
  QacLaCPConversion(QacZTRConstraintI* constraint, const QacLaObject* node);
  QacLaCPConversion(QacObjective* objective, const QacLaObject* node);
  // An engine object of the given flavor, left unnamed.
  QacLaCPConversion(void* object, QacLaFlavor flavor) : _flavor(uint64_t(flavor)) { _payload.object = object; }

  QacLaFlavor getFlavor() const { return QacLaFlavor(_flavor & FlavorMask); }
  bool isLinearizerOnly() const { return (_flavor & LinearizerOnly) != 0; }
  void setLinearizerOnly() { _flavor |= LinearizerOnly; }
  void* getPayload() const { return _payload.object; }
  void setPayload(void* object) { _payload.object = object; }
  double getNumber() const { return _payload.number; }
  QacLaCPConversion* getNext() const { return _next; }
  void setNext(QacLaCPConversion* next) { _next = next; }

  // The head's own object; numbers become engine constants.
  void* getQacObject(QacZTRManagerI* manager) const;
  // The node's object in `flavor`, derived once and cached behind the head.
  void* getQacObject(QacLaFlavor flavor, const QacLaCPConverter* converter);
  // Derives the object of `flavor` from this record, recording nothing;
  // null when there is no such derivation.
  void* convertTo(QacLaFlavor flavor, QacZTRManagerI* manager) const;
  // The first integer expression or variable along the list, or null.
  void* getConstraintAsExpr() const;
  static QacZTRIntVarI* fromConstraintToIntVar(QacZTRConstraintI* constraint);

 private:
  uint64_t _flavor;
  union {
    double number;
    void* object;
  } _payload;
  QacLaCPConversion* _next = nullptr;
};

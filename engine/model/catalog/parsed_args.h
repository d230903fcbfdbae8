// Parsed arguments of the engine model text format, and the lists that carry
// them to the catalog, to the declarations and back from a node for writing.
#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>

#include "engine/model/location.h"
#include "engine/model/node.h"

class QacLaErrorReporter;
class QacLaModel;

struct QacLaParameter {
  enum Kind : uint32_t { Node = 0, Number = 1, Range = 2, Pair = 3, Triplet = 4, Null = 5 };

  Kind kind = Node;
  uint64_t first = 0;   // node, number, range minimum or first element
  uint64_t second = 0;  // range maximum, or second element
  uint64_t third = 0;   // third element of a triplet
  const char* name = nullptr;
  QacLaLocation location;
  QacLaLocation secondLocation;

  static QacLaParameter node(QacLaObject* n, const QacLaLocation& at = QacLaLocation());
  static QacLaParameter number(double v, const QacLaLocation& at = QacLaLocation());
  static QacLaParameter range(int64_t lo, int64_t hi, const QacLaLocation& at = QacLaLocation());
  static QacLaParameter pair(double x, double y, const QacLaLocation& at = QacLaLocation(),
                             const QacLaLocation& secondAt = QacLaLocation());
  static QacLaParameter triplet(double x, double y, double z, const QacLaLocation& at = QacLaLocation(),
                                const QacLaLocation& secondAt = QacLaLocation());
  static QacLaParameter keyword(const char* word, const QacLaLocation& at = QacLaLocation());

  QacLaObject* getNode() const { return reinterpret_cast<QacLaObject*>(first); }
  double getNumber() const { return asDouble(first); }
  int64_t getMin() const { return int64_t(first); }
  int64_t getMax() const { return int64_t(second); }
  double getFirst() const { return asDouble(first); }
  double getSecond() const { return asDouble(second); }
  double getThird() const { return asDouble(third); }
  bool isNamed() const { return name != nullptr; }

  // Names the argument; its location becomes that of the name.
  bool setAttribute(const QacLaLocation& at, const char* attributeName);
  // "null" for an absent node, "int"/"float" for a number, "Range", "Pair", ...
  const char* getFlavorName() const;
  // A Number, or a constant node, holding an exact integer.
  bool convertToInt(int64_t& value) const;
  // A named integer or integer range within [min, max] (errors 33 and 19).
  bool convertAttributeToIntRangeInternal(QacLaErrorReporter* reporter, int64_t& lo, int64_t& hi, int64_t min,
                                          int64_t max) const;
  // Numbers of the model text format (limits by name, shortest exact text).
  static void writeFloat(std::ostream& stream, double value);

  static double asDouble(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  static uint64_t bitsOf(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
  }
};

// Error 112 for a constraint used inside an expression, naming its function
// (its type when it has none).
void QacLaErrorConstraintInExpression(QacLaErrorReporter* reporter, const QacLaObject* constraint);

// A present node of a usable flavor: not unknown (reported where it
// failed) and not a constraint (error 112).
bool QacLaUsableNode(QacLaErrorReporter* reporter, const QacLaObject* node);

// The constant value of a node, when it is a constant node.
bool QacLaConstantValue(const QacLaObject* node, double& value);

class QacLaParamList {
 public:
  QacLaParamList() : _params(new QacLaParameter[5]), _capacity(5) {}
  ~QacLaParamList() { delete[] _params; }
  QacLaParamList(const QacLaParamList&) = delete;
  QacLaParamList& operator=(const QacLaParamList&) = delete;

  int64_t getCount() const { return _count; }
  int64_t getCapacity() const { return _capacity; }
  QacLaParameter& operator[](int64_t i) { return _params[i]; }
  const QacLaParameter& operator[](int64_t i) const { return _params[i]; }
  const QacLaParameter* begin() const { return _params; }
  const QacLaParameter* end() const { return _params + _count; }
  // Appends, doubling the capacity (5 at first) when full.
  void append(const QacLaParameter& p);
  QacLaLocation trailingComma;
  bool hasTrailingComma() const { return trailingComma.isValued(); }

  // Integer values back as arguments: runs of three or more consecutive
  // ascending values become ranges.
  void readArray(const int64_t* values, int64_t n);
  void readFloatArray(const double* values, int64_t n);
  // The printable flavors joined by ", ", cut to size - 1 characters.
  void printParamFlavors(char* buffer, size_t size) const;
  int64_t getNamedParameterIndex() const;

  // Each reports at most one error, for the first argument that breaks it.
  bool verifyNotAttributes(QacLaErrorReporter* reporter) const;
  bool verifyAllAttributes(QacLaErrorReporter* reporter) const;
  bool verifyNotRanges(QacLaErrorReporter* reporter) const;
  bool verifyNotPairsOrTriplets(QacLaErrorReporter* reporter) const;
  bool verifyValidFlavors(QacLaErrorReporter* reporter) const;
  bool verifyValidArrayFlavors(QacLaErrorReporter* reporter) const;
  bool verifyNormalFunctionParams(QacLaErrorReporter* reporter) const;
  bool verifyArrayParams(QacLaErrorReporter* reporter) const;
  bool verifyStepFunction(QacLaErrorReporter* reporter, const char* functionName, int64_t smallestY) const;

  // All values as integers, ranges expanded; on failure (error 23 with what)
  // null and count 1. The caller frees the array with delete[].
  int64_t* getAsIntArray(QacLaModel* model, const char* what, uint64_t& count) const;
  // One value per argument; null after error 21 or 25.
  double* getAsFloatArray(QacLaModel* model) const;

  // Call resolution: -1 when every argument fits the signature, its position
  // when one does not, 2^53 - 1 when the count is outside the signature's.
  int64_t tryMatch(const class QacLaSignature* signature) const;
  // Numbers for constant nodes at number parameters, then the missing
  // optional parameters: defaults for numbers, empty nodes otherwise.
  void prepareForCall(const class QacLaSignature* signature);

 private:
  QacLaParameter* _params = nullptr;
  int64_t _count = 0;
  int64_t _capacity = 0;
};

// Bounded copies into a buffer of size bytes, always terminated.
void QacSafeStrcpy(char* destination, const char* source, size_t size);
void QacSafeStrcat(char* destination, const char* source, size_t size);

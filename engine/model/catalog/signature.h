// One overload of one engine function or operator, and the behaviour of the
// kind of node it builds. Every built-in overload is a class derived from
// QacLaSignature; the catalog holds one object of each.
#pragma once

#include <cstdint>

#include "engine/model/location.h"
#include "engine/model/node.h"

class QacAllocator;
class QacLaCPConverter;
class QacLaErrorReporter;
class QacLaKxConverter;
class QacLaLSConverter;
class QacLaModelEvaluator;
class QacLaModelReaderBase;
class QacLaParamList;
class QacsLinearizerI;

// A row of the signature table: what the prototype does not say.
struct QacLaSignatureRow {
  const char* className;
  const char* prototype;
  QacLaType objectType;
  uint8_t variant;
  uint16_t flags;
  int8_t priority;
  int32_t minVersion;
  int32_t maxVersion;
};

// Everything a built-in signature's constructor needs: its row with the
// fields its prototype fixes (see signature_family.h).
struct QacLaSignatureData {
  const char* name;
  const char* prototype;
  uint16_t index;
  QacLaFlavor resultFlavor;
  QacLaType objectType;
  uint16_t flags;
  uint8_t variant;
  int64_t minParams;
  int64_t maxParams;
  const uint8_t* paramSpecs;  // null without parameters
  const double* defaults;     // null without optional parameters
  const uint8_t* rangeRules;  // null when no number parameter has a range rule
  uint32_t elementFlavor;     // non-zero for the bracket forms
  int8_t priority;
  int32_t minVersion;
  int32_t maxVersion;
};

class QacLaSignature {
 public:
  // One byte per parameter: the flavor in the low seven bits, ChildBit when
  // the argument becomes a child of the node rather than a number kept in it.
  using ParamSpec = uint8_t;
  static constexpr ParamSpec ChildBit = 0x80;

  enum Flag : uint16_t {
    MatchVariant = 0x001,
    FreeArguments = 0x002,
    SetTimesMark = 0x004,
    TrailingCommaAllowed = 0x008,
    KestrixCompliant = 0x020,
    LocalSearchCompliant = 0x040,
    LinearizationLeaf = 0x080,
    NotLinearized = 0x200,
  };
  static constexpr int64_t AnyNumberOfChildren = 9007199254740991LL;

  // What a number parameter written "sint", "uint" or "bit" must hold.
  enum RangeRule : uint8_t { NoRule = 0, SignedTime = 1, NonNegative = 2, Bit = 3 };

  QacLaSignature(const char* name, const char* prototype, uint16_t index, QacLaFlavor resultFlavor,
                 QacLaType objectType, int64_t baseFlags, uint8_t variant, int64_t minParams, int64_t maxParams,
                 int64_t setTimesMark, int64_t trailingComma);
  // A built-in signature from its row.
  explicit QacLaSignature(const QacLaSignatureData& data);
  QacLaSignature(const QacLaSignature&) = delete;
  QacLaSignature& operator=(const QacLaSignature&) = delete;

  // Slots, in this order.
  virtual bool doCheckObject(const QacLaObject* node) const = 0;
  virtual ~QacLaSignature() = default;
  virtual QacLaObject* constructObject(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                       QacLaParamList* args) const = 0;
  virtual QacLaParamList* getParameters(QacAllocator* allocator, const QacLaObject* node) const = 0;
  virtual void convert(QacLaCPConverter* converter, const QacLaObject* node) const;
  virtual void linConvert(QacsLinearizerI* linearizer, QacLaCPConverter* converter, const QacLaObject* node) const;
  virtual void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const;
  virtual void kestrixConvert(QacLaKxConverter* converter, const QacLaObject* node) const;
  virtual void lsConvert(QacLaLSConverter* converter, const QacLaObject* node) const;

  void setParams(const ParamSpec* paramSpecs, const double* defaults);
  // Error 122 (123 for an array element) naming this signature, unless the
  // child is still of flavor unknown; position counts from 1.
  void errorCantConvertChild(QacLaErrorReporter* reporter, const QacLaObject* child, long position,
                             QacLaFlavor wanted) const;
  void errorCantConvertArrayChild(QacLaErrorReporter* reporter, const QacLaObject* element, long index,
                                  QacLaFlavor wanted) const;

  const char* getName() const { return name; }
  const char* getPrototype() const { return prototype; }
  QacLaFlavor getResultFlavor() const { return QacLaFlavor(resultFlavor); }
  QacLaType getObjectType() const { return QacLaType(objectType); }
  QacLaFlavor getElementFlavor() const { return QacLaFlavor(elementFlavor); }
  QacLaFlavor getParamFlavor(int64_t i) const { return QacLaFlavor(paramSpecs[i] & 0x7f); }
  bool isChildParam(int64_t i) const { return (paramSpecs[i] & ChildBit) != 0; }
  bool hasFlag(uint16_t f) const { return (flags & f) != 0; }
  bool isInVersion(int64_t version) const { return minVersion <= version && version <= maxVersion; }
  bool isFunction() const { return priority < 0; }
  // The child position of parameter i, or -1 for a number parameter.
  int64_t childPosition(int64_t i) const;
  // The range rules of the number arguments of a completed list, in order;
  // the first violation is error 16 at that argument and answers false.
  bool checkNumberRanges(QacLaModelReaderBase* reader, const QacLaParamList* args) const;
  // Arguments of a completed list as constructObject reads them: a node (the
  // shared constant for a number, null for anything else), a number
  // truncated toward zero, a number as it is.
  static QacLaObject* nodeArg(QacLaModelReaderBase* reader, const QacLaParamList* args, int64_t i);
  static long intArg(const QacLaParamList* args, int64_t i);
  static double floatArg(const QacLaParamList* args, int64_t i);

  // Default of optional parameter i (i >= minParams), 0 without defaults.
  double getDefault(int64_t i) const { return defaults ? defaults[i - minParams] : 0.0; }

  const char* name;
  const char* prototype;
  uint32_t elementFlavor = 0;
  int64_t minParams;
  int64_t maxParams;
  const ParamSpec* paramSpecs = nullptr;
  const double* defaults = nullptr;
  const uint8_t* rangeRules = nullptr;
  int64_t minChildren = 0;
  int64_t maxChildren = 0;
  int32_t minVersion = 0;
  int32_t maxVersion = 99999;
  uint16_t flags;
  uint16_t index;
  uint8_t resultFlavor;
  uint8_t objectType;
  int8_t priority = -1;
  uint8_t variant;
};

// Orders signatures by node type, then index: -1, 0 or 1.
int QacLaCmpSignatures(const QacLaSignature* a, const QacLaSignature* b);

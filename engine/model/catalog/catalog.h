// The engine's function catalog: every signature by node type, the named
// functions and operators of the model text format with their overloads, the
// resolution of parsed calls, and the declarations.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/catalog/parsed_args.h"
#include "engine/model/catalog/signature.h"

class QacLaIntVar;
class QacLaModel;
class QacLaUserSignature;
class QacLaModelReaderBase;
class QacMemoryMeter;
struct QacLaBuiltinCatalog;

// A function or operator name with its overloads, in creation order.
struct QacLaOperation {
  const QacLaSignature* const* overloads = nullptr;
  int64_t overloadCount = 0;
  const char* getName() const { return overloads[0]->name; }
};

class QacLaCatalog {
  const QacLaBuiltinCatalog& _builtin;  // first: the members below refer to it
  struct UserPart;
  UserPart* _user;

 public:
  // The built-in signatures are made once per process (on first use) and
  // shared by every catalog; a catalog adds what is its own.
  explicit QacLaCatalog(QacMemoryMeter* meter = nullptr);
  ~QacLaCatalog();
  QacLaCatalog(const QacLaCatalog&) = delete;
  QacLaCatalog& operator=(const QacLaCatalog&) = delete;

  // Signatures sorted by (node type, index).
  int64_t getNbSignatures() const;
  const QacLaSignature* getSignature(int64_t position) const;
  // The built-in signature of a given index (1 to 366).
  const QacLaSignature* getSignatureByIndex(int64_t index) const;
  // The signatures of one node type, in index order.
  const QacLaSignature* const* getSignaturesOfType(QacLaType type, int64_t& count) const;
  // The signature of an existing node; with quiet zero a failure is reported
  // to the node's model (errors 112, 51, 52/53 with their candidates).
  const QacLaSignature* getSignatureFor(const QacLaObject* node, int64_t quiet) const;

  int64_t getNbOperations() const;
  const QacLaOperation& getOperation(int64_t i) const;
  // A named function by its exact name, or null.
  const QacLaOperation* findOperation(const char* name) const;
  // A typed array form ("intArray", "intExprArray", ...) by name, or null.
  const QacLaSignature* findTypedArray(const char* name) const;
  // The overloads of an operator symbol ("+", "<=", "div", ...), or null.
  const QacLaOperation* findOperator(const char* symbol) const;

  const QacLaOperation& greaterOp;
  const QacLaOperation& equalOp;
  const QacLaOperation& plusOp;
  const QacLaOperation& timesOp;
  const QacLaOperation& andOp;
  const QacLaOperation& lessOrEqualOp;
  const QacLaOperation& diffOp;
  const QacLaOperation& greaterOrEqualOp;
  const QacLaOperation& notOp;
  const QacLaOperation& floatDivOp;
  const QacLaOperation& ifThenOp;
  const QacLaOperation& lessOp;
  const QacLaOperation& orOp;
  const QacLaOperation& modOp;
  const QacLaOperation& minusOp;
  const QacLaOperation& powerOp;
  const QacLaOperation& intDivOp;
  const QacLaSignature* intArraySignature;
  const QacLaSignature* floatArraySignature;
  const QacLaSignature* intervalVarArraySignature;
  const QacLaSignature* tupleSetSignature;

  // User functions: a name callable in model text read afterwards, whose
  // nodes (type UserObject) evaluate and convert through the callbacks.
  // Refused with exceptions 1200 (name taken), 1201 (result flavor) and 1202
  // (argument flavor), leaving the catalog unchanged.
  using EvaluateCallback = void (*)(QacLaModelEvaluator* evaluator, const QacLaObject* node,
                                    const QacLaUserSignature* signature);
  using ConvertCallback = void (*)(QacLaCPConverter* converter, const QacLaObject* node,
                                   const QacLaUserSignature* signature);
  using KestrixConvertCallback = void (*)(QacLaKxConverter* converter, const QacLaObject* node,
                                          const QacLaUserSignature* signature);
  void registerUserFunction(QacLaFlavor result, const char* name, int64_t nbArgs, const QacLaFlavor* argFlavors,
                            void* userData, EvaluateCallback evaluate, ConvertCallback convert,
                            KestrixConvertCallback kestrixConvert);
  const QacLaUserSignature* getUserFunction(const char* name) const;

  // Whether a value of flavor `given` is accepted where `wanted` is required
  // by a parameter of an ordinary signature.
  static bool convertsTo(QacLaFlavor given, QacLaFlavor wanted);

  // The first overload in the version window that every argument fits, or
  // null; firstUnfit gets the position of the first unfit argument of the
  // last overload tried (-1 when none was tried).
  static const QacLaSignature* chooseOverload(const QacLaOperation& operation, const QacLaParamList& list,
                                              int64_t version, int64_t& firstUnfit);

  // Call resolution. parseFunction and parseArray release the list.
  QacLaObject* parseFunction(const QacLaLocation& location, QacLaModelReaderBase* reader,
                             const QacLaOperation& operation, QacLaParamList* list, int64_t version) const;
  QacLaObject* doParseFunction(const QacLaLocation& location, QacLaModelReaderBase* reader,
                               const QacLaOperation& operation, QacLaParamList* list, int64_t version) const;
  QacLaObject* parseOperator(const QacLaLocation& location, QacLaModelReaderBase* reader,
                             const QacLaOperation& operation, QacLaParamList* list, int64_t version) const;
  QacLaObject* parseArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                          const QacLaSignature* signature, QacLaParamList* list) const;
  QacLaObject* doParseArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                            const QacLaSignature* signature, QacLaParamList* list) const;
  QacLaObject* constructIntArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                 QacLaParamList* list) const;
  QacLaObject* constructFloatArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                   QacLaParamList* list) const;
  QacLaObject* constructIntervalVarArray(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                         QacLaParamList* list) const;
  QacLaObject* constructTupleSet(const QacLaLocation& location, QacLaModelReaderBase* reader,
                                 QacLaParamList* list) const;

  // Declarations: each reads its whole argument list itself, reports its
  // faults to the model's reporter and builds nothing after one.
  enum IntVarKind { IntVarKindPublic = 0, IntVarKindInternal = 1, BoolVarKindPublic = 2, BoolVarKindInternal = 3 };
  static QacLaObject* createIntVar(QacLaModel* model, IntVarKind kind, const char* functionName,
                                   const QacLaLocation& location, const QacLaParamList* args);
  static QacLaParamList* getIntVarParameters(QacAllocator* allocator, const QacLaObject* var);
  static QacLaObject* createEqMarker(QacLaModel* model, const char* functionName, const QacLaLocation& location,
                                     const QacLaParamList* args);
  static QacLaParamList* getEqMarkerParameters(QacAllocator* allocator, const QacLaObject* marker);
  static bool checkEqMarker(const QacLaObject* marker);
  static QacLaObject* createCustomConstraint(QacLaModel* model, const char* functionName,
                                             const QacLaLocation& location, const QacLaParamList* args);
  static QacLaObject* createBlackbox(QacLaModel* model, const char* functionName, const QacLaLocation& location,
                                     const QacLaParamList* args);
  static QacLaObject* createCustomVarEval(QacLaModel* model, const char* functionName,
                                          const QacLaLocation& location, const QacLaParamList* args);
  static QacLaObject* createCustomValueEval(QacLaModel* model, const char* functionName,
                                            const QacLaLocation& location, const QacLaParamList* args);
  static QacLaObject* createCustomVarChooser(QacLaModel* model, const char* functionName,
                                             const QacLaLocation& location, const QacLaParamList* args);
  static QacLaObject* createCustomValueChooser(QacLaModel* model, const char* functionName,
                                               const QacLaLocation& location, const QacLaParamList* args);
  static QacLaObject* createTransitionMatrix(QacLaModel* model, const char* functionName,
                                             const QacLaLocation& location, const QacLaParamList* args);
  static QacLaParamList* getTransitionMatrixParameters(QacAllocator* allocator, const QacLaObject* matrix);
  // The argument reading of the declarations whose nodes are built over
  // these values; each reports its first fault and answers false.
  struct IntervalVarArgs {
    int64_t startMin = 0, startMax = 4503599627370494LL;
    int64_t endMin = 0, endMax = 4503599627370494LL;
    int64_t lengthMin = 0, lengthMax = 4503599627370494LL;
    int64_t sizeMin = 0, sizeMax = 4503599627370494LL;
    int status = 0;  // 0 present, 1 optional, 2 absent
    QacLaObject* intensity = nullptr;
    int64_t granularity = 100;
  };
  static bool readIntervalVarArgs(QacLaModel* model, const char* functionName, const QacLaParamList* args,
                                  IntervalVarArgs& out);
  struct SegmentedFunctionArgs {
    double firstSlope = 0, firstValue = 0;
    std::vector<double> x, values, slopes;  // one per segment after the first
  };
  static bool readSegmentedFunctionArgs(QacLaModel* model, const char* functionName, const QacLaLocation& location,
                                        const QacLaParamList* args, SegmentedFunctionArgs& out);
  // (start, end) windows, in order.
  static bool readIntervalArrayArgs(QacLaModel* model, const QacLaParamList* args, std::vector<int64_t>& windows);

  // One node argument per child.
  static QacLaParamList* getObjectParameters(QacAllocator* allocator, const QacLaObject* node);
};

// The engine-model extractor of one constraint solver object: turns modelling
// objects into engine-model nodes, each once, through extract objects chosen
// by the object's type index, and keeps the links both ways.
#pragma once

#include <cstdint>

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/ext_array.h"
#include "engine/model/hash_table.h"

class QorCPI;
class QacCPEngineI;
class QacLaModel;
class QacLaObject;
class QacLaIntArray;
class QacLaFloatArray;
class QacLaCustomExtractor;
class QorAlgorithmI;
class QorExtractableI;
class QorExtractable;
class QorExtractableArray;
class QorConstraintI;
class QorObjectiveI;
class QorNumExprI;
class QorIntExprI;
class QorAndI;
class QorOrI;
class QorArrayI;
class QorIntExprArray;
class QorNumExprArray;
class QorIntArray;
class QorNumArray;
class QorLabelCallbackI;
class QorStateFunctionI;
class QorIntervalVarI;
class QorIntervalVarEvalI;
class QorAdvExprPiecewiseLinearI;
class QorZTRCPConstraintI;
class QorLaExtractorI;

// Extract object of one modelling type: stateless, one instance per type and
// extractor. A null result declines the object.
class QorLaObjectExtractor {
 public:
  virtual ~QorLaObjectExtractor() {}
  virtual QacLaObject* extract(QorLaExtractorI* extractor, const QorExtractableI* object) = 0;
  virtual long getMemorySize() const { return 8; }
};

// Registry of extract objects indexed by modelling type index.
class QorLaExtractorSet {
 public:
  explicit QorLaExtractorSet(QorLaExtractorI* owner);
  virtual ~QorLaExtractorSet();
  QorLaExtractorSet(const QorLaExtractorSet&) = delete;
  QorLaExtractorSet& operator=(const QorLaExtractorSet&) = delete;
  virtual void registerAll() {}

  QacFastAllocator* getAllocator() const;
  QorLaExtractorI* getOwner() const { return owner; }
  void registerExtractor(long typeIndex, QorLaObjectExtractor* extractor);
  bool canExtract(long typeIndex) const {
    return typeIndex >= 0 && typeIndex < extractors.getSize() && extractors[typeIndex] != nullptr;
  }
  QorLaObjectExtractor* getObjectExtractor(long typeIndex) const {
    return typeIndex >= 0 && typeIndex < extractors.getSize() ? extractors[typeIndex] : nullptr;
  }
  long getSize() const { return extractors.getSize(); }
  long getCapacity() const { return extractors.getCapacity(); }

  // Allocates an extract object of class X from the owner's allocator and
  // registers it under the type index of the modelling class T.
  template <class T, class X>
  void add() {
    void* block = getAllocator()->allocBlock(sizeof(X));
    registerExtractor(T::GetTypeIndex(), new (block) X());
  }

 protected:
  QorLaExtractorI* owner;
  QacZTRExtArray<QorLaObjectExtractor*> extractors;
};

#define QOR_LA_EXTRACT_OBJECT(Name)                                                         \
  class Name : public QorLaObjectExtractor {                                                \
   public:                                                                                  \
    QacLaObject* extract(QorLaExtractorI* extractor, const QorExtractableI* object) override; \
  };

// The built-in registry: one extract object per modelling class.
class QorLaZTRExtractorSet : public QorLaExtractorSet {
 public:
  explicit QorLaZTRExtractorSet(QorLaExtractorI* owner) : QorLaExtractorSet(owner) {}
  ~QorLaZTRExtractorSet() override {}
  void registerAll() override;

  // Model body, linear and quadratic terms, ranges, objective, variables.
  QOR_LA_EXTRACT_OBJECT(extractQorModelI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumVarI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntLinTermI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumLinTermI)
  QOR_LA_EXTRACT_OBJECT(extractQorQuadExpr)
  QOR_LA_EXTRACT_OBJECT(extractQorRangeI)
  QOR_LA_EXTRACT_OBJECT(extractQorObjectiveI)
  // Comparisons.
  QOR_LA_EXTRACT_OBJECT(extractQorNumEqI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumLeI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumGeI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumLTI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumGTI)
  QOR_LA_EXTRACT_OBJECT(extractQorDiffI)
  // Logical constraints.
  QOR_LA_EXTRACT_OBJECT(extractQorConstConstraintI)
  QOR_LA_EXTRACT_OBJECT(extractQorConstraintIndVarI)
  QOR_LA_EXTRACT_OBJECT(extractQorConditionalConstraintI)
  QOR_LA_EXTRACT_OBJECT(extractQorNotI)
  QOR_LA_EXTRACT_OBJECT(extractQorInferredI)
  QOR_LA_EXTRACT_OBJECT(extractQorAndI)
  QOR_LA_EXTRACT_OBJECT(extractQorOrI)
  QOR_LA_EXTRACT_OBJECT(extractQorIfThenI)
  // Piecewise-linear functions.
  QOR_LA_EXTRACT_OBJECT(extractQorExprPiecewiseLinearI)
  // Arithmetic.
  QOR_LA_EXTRACT_OBJECT(extractQorIntTimesI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumTimesI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntTimesCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumTimesCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntDivI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumDivI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntDivCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumDivCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntRecDivCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumRecDivCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntModuloI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntModuloCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntRecModuloCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumPowerI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumPowerCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumRecPowerCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntMinI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumMinI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntMinCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumMinCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntMaxI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumMaxI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntMaxCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumMaxCstI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntSquareI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumSquareI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntAbsI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumAbsI)
  QOR_LA_EXTRACT_OBJECT(extractQorLogI)
  QOR_LA_EXTRACT_OBJECT(extractQorExponentI)
  QOR_LA_EXTRACT_OBJECT(extractQorSgnI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumToIntI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumCeilI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumFloorI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumTruncI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumFractI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumRoundI)
  QOR_LA_EXTRACT_OBJECT(extractQorDistToIntI)
  // Arrays, elements, memberships.
  QOR_LA_EXTRACT_OBJECT(extractQorIntArrayElementI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumArrayElementI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntExprArrayElementI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumExprArrayElementI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntMinArrayI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumMinArrayI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntMaxArrayI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumMaxArrayI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntArrayMemberI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumArrayMemberI)
  // Global constraints (their extract functions live in laextract_globals.cpp).
  QOR_LA_EXTRACT_OBJECT(extractQorCountI)
  QOR_LA_EXTRACT_OBJECT(extractQorCountDifferentI)
  QOR_LA_EXTRACT_OBJECT(extractQorStandardDeviationI)
  QOR_LA_EXTRACT_OBJECT(extractQorAllDiffI)
  QOR_LA_EXTRACT_OBJECT(extractQorAllMinDistanceI)
  QOR_LA_EXTRACT_OBJECT(extractQorDistributeI)
  QOR_LA_EXTRACT_OBJECT(extractQorInverseI)
  QOR_LA_EXTRACT_OBJECT(extractQorPackI)
  QOR_LA_EXTRACT_OBJECT(extractQorSequenceI)
  QOR_LA_EXTRACT_OBJECT(extractQorSpreadI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntAbstractionI)
  QOR_LA_EXTRACT_OBJECT(extractQorBoolIntAbstractionI)
  QOR_LA_EXTRACT_OBJECT(extractQorLexicographicI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntTupleSetI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntTableSetConstraintI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntTableElementConstraint2I)
  QOR_LA_EXTRACT_OBJECT(extractQorStrongI)
  QOR_LA_EXTRACT_OBJECT(extractQorSubCircuitI)
};

// The engine-side builder of a custom constraint's engine constraint.
class QacLaCustomConstraintExtractor;

// Extractor of one solver object.
class QorLaExtractorI {
 public:
  // Array of forall range families recorded for a constraint.
  struct ForAllRangesHash {
    static uint64_t hash(const QorExtractableI* key) {
      uint64_t h = 0;
      uint64_t bytes = uint64_t(reinterpret_cast<uintptr_t>(key));
      for (int i = 0; i < 8; ++i) {
        h = (h << 3) | (h >> 61);
        h ^= (bytes >> (8 * i)) & 0xffu;
      }
      return h;
    }
    static bool equal(const QorExtractableI* a, const QorExtractableI* b) { return a == b; }
    static long bucket(uint64_t h, long n) { return long(h & uint64_t(n - 1)); }
  };
  struct ArrayCacheHash {
    static uint64_t hash(const void* key) { return ForAllRangesHash::hash(static_cast<const QorExtractableI*>(key)); }
    static bool equal(const void* a, const void* b) { return a == b; }
    static long bucket(uint64_t h, long n) { return long(h & uint64_t(n - 1)); }
  };
  using ForAllRangesTable = QacZTRHashBase<QacAllocator*, const QorExtractableI*, ForAllRangesHash, QorArrayI*>;
  using ArrayCache = QacZTRHashBase<QacAllocator*, const void*, ArrayCacheHash, QacLaObject*>;

  // Marker returned for an extracted model; never a node.
  static QacLaObject* ModelMarker() { return reinterpret_cast<QacLaObject*>(~uintptr_t(0)); }

  explicit QorLaExtractorI(QorCPI* solver);
  // An extractor over an algorithm and an engine model, without a solver
  // object: the algorithm's extraction must call extractToLayer.
  QorLaExtractorI(QorAlgorithmI* algorithm, QacLaModel* model, QacAllocator* persistent);
  virtual ~QorLaExtractorI();
  QorLaExtractorI(const QorLaExtractorI&) = delete;
  QorLaExtractorI& operator=(const QorLaExtractorI&) = delete;

  virtual void clear();
  virtual bool isForKAL() const { return false; }
  // Bytes of the object, for giving them back to the allocator it was made in.
  virtual size_t getObjectSize() const { return sizeof(QorLaExtractorI); }
  virtual QorLaObjectExtractor* getObjectExtractor(long typeIndex) const;
  virtual QorLaObjectExtractor* getObjectExtractor(const QorExtractableI* e) const;
  virtual void callLabelCallback(QorConstraintI* ct);
  virtual QacLaObject* getExtractedOrExtractTransitionMatrix(QorStateFunctionI* f);
  virtual bool mustBeEvaluated(QorNumExprI* e) const;
  virtual bool isDecisionExpr(QorNumExprI* e) const;
  virtual long evaluate(QorIntExprI* e) const;
  virtual double evaluate(QorNumExprI* e) const;
  virtual QacLaObject* getIntensity(QorIntervalVarI* var);
  virtual QacLaObject* getSegmentedFunction(QorAdvExprPiecewiseLinearI* f);
  virtual QacLaObject* getSegmentedFunction(QorIntervalVarEvalI* f);

  void initialize();
  void saveMemory();

  // Owner, engine model and allocators.
  QorCPI* getSolver() const { return solver; }
  QorAlgorithmI* getAlgorithm() const { return algorithm; }
  QacCPEngineI* getEngine() const { return engine; }
  QacLaModel* getLayerModel() const;
  QacFastAllocator* getAllocator() { return &allocator; }
  QacAllocator* getPersistentAllocator() const { return persistent; }
  // Whether the engine's time limit is reached (never without a solver).
  bool isTimeLimitReached() const;

  // Dispatch.
  QacLaObject* extractToLayer(const QorExtractableI* e);
  void registerExtractor(QorLaExtractorSet* set);
  QorLaZTRExtractorSet* getDefaultSet() const { return defaultSet; }
  long getNbExtractorSets() const { return extractorSets.getSize(); }
  // Extracts an operand through the algorithm (each object once) and
  // returns its recorded node.
  QacLaObject* extractObject(const QorExtractableI* e);
  // The recorded node of an extracted object, or null.
  QacLaObject* getExtracted(const QorExtractableI* e) const;
  void extract(const QorExtractableArray& array);
  QacLaObject* extractCustomConstraint(QorZTRCPConstraintI* ct);

  // Links.
  void addLink(QacLaObject* node, const QorExtractableI* e);
  void forceLink(QacLaObject* node, const QorExtractableI* e);
  void removeLink(QacLaObject* node);
  void addToKorvel(const QorExtractable& e, QacLaObject* node);
  void addToKorvelWithName(const QorExtractable& e, QacLaObject* node);
  void markUsed(const QorExtractable& e, void* data);
  const QorExtractableI* getLink(long id) const {
    return id >= 0 && id < linkTable.getSize() ? linkTable[id] : nullptr;
  }
  const QacZTRExtArray<const QorExtractableI*>& getLinkTable() const { return linkTable; }

  // Objective.
  void setObjective(QorObjectiveI* o);
  QorObjectiveI* getObjective() const { return objective; }

  // Log mode of one constraint's extraction.
  void setLogging(bool on) { logging = on; }
  bool isLogging() const { return logging; }
  void clearLogs();
  QacZTRExtArray<const QorExtractableI*>& getLoggedExtractables() { return loggedExtractables; }
  QacZTRExtArray<QacLaObject*>& getLoggedObjects() { return loggedObjects; }

  // Model member under extraction.
  const QorExtractableI* getCurrentModelMember() const { return currentModelMember; }
  void setCurrentModelMember(const QorExtractableI* e) { currentModelMember = e; }

  // Flattening of conjunctions and disjunctions.
  static long QorAndSize(QorAndI* a);
  static long QorOrSize(QorOrI* o);
  static QorConstraintI* QorAndFindOne(QorAndI* a);
  static QorConstraintI* QorOrFindOne(QorOrI* o);
  void andArrayFill(QorAndI* a, QacZTRExtArray<QacLaObject*>& nodes);
  void orArrayFill(QorOrI* o, QacZTRExtArray<QacLaObject*>& nodes);

  // Arrays. A returned buffer stays valid until the next request to it.
  QacLaObject* getExtractedObjectArray(const QorIntExprArray& a);
  QacLaObject* getExtractedObjectArray(const QorNumExprArray& a);
  QacLaObject** getExtractedObjectArray(const QorExtractableArray& a, long& n);
  QacLaObject** getExtractedObjects(const QorNumExprArray& a, long& n);
  QacLaObject** getExtractedObjects(const QorExtractableArray& a, long& n);
  QacLaIntArray* getExtractedIntArray(const QorIntArray& a);
  QacLaFloatArray* getExtractedNumArray(const QorNumArray& a);
  QacLaFloatArray* getExtractedNumArray(const QorIntArray& a);
  QacLaObject** useObjectBuffer(long n);
  long* useIntBuffer(long n);
  double* useNumBuffer(long n);
  ArrayCache* getArrayCache() { return arrayCache; }
  QacLaObject* findInArrayCache(const void* key) const;
  void addToArrayCache(const void* key, QacLaObject* node);

  // Label callback.
  QorLabelCallbackI* getCPLabelCallback() const;
  long initializeLabelCallback();
  void setLabelCallbackEnabled(bool on) { labelCallbackEnabled = on; }
  bool isLabelCallbackEnabled() const { return labelCallbackEnabled; }
  QorLabelCallbackI* getLabelCallback() const { return labelCallback; }
  // The label callback when labels are being reported, else null.
  QorLabelCallbackI* getActiveLabelCallback() {
    if (!labelCallbackEnabled) return nullptr;
    return labelCallback || initializeLabelCallback() ? labelCallback : nullptr;
  }

  // Forall ranges recorded per constraint.
  void initForAllRangesContainer();
  // Appends the range families recorded for ct to result and returns it.
  QorExtractableArray getForAllRanges(QorExtractableArray result, const QorConstraintI* ct) const;
  void endForAllRanges();
  ForAllRangesTable* getForAllRangesTable() const { return forAllRanges; }
  void setForAllRanges(const QorExtractableI* ct, QorArrayI* ranges);

  // Source locations and renumbering.
  void importLocations();
  void remapIds(const QacZTRExtArray<long>* map);

 protected:
  QorLaExtractorI(QorCPI* solver, QorAlgorithmI* algorithm, QacLaModel* model, QacAllocator* persistent);
  [[noreturn]] void failExtraction(const QorExtractableI* e);
  void linkSlot(long id, const QorExtractableI* e);
  void attachSolver();
  void releaseTables();

  QorCPI* solver;
  QorAlgorithmI* algorithm;
  QacLaModel* model;  // set when there is no solver object
  QacAllocator* persistent;
  QacCPEngineI* engine;
  QacFastAllocator allocator;
  QacZTRExtArray<QorLaExtractorSet*> extractorSets;
  QacZTRExtArray<const QorExtractableI*> linkTable;
  ArrayCache* arrayCache;
  QorObjectiveI* objective;
  QacZTRExtArray<long> intBuffer;
  QacZTRExtArray<double> numBuffer;
  QacZTRExtArray<QacLaObject*> objectBuffer;
  bool logging;
  QacZTRExtArray<const QorExtractableI*> loggedExtractables;
  QacZTRExtArray<QacLaObject*> loggedObjects;
  QorLabelCallbackI* labelCallback;
  bool labelCallbackEnabled;
  QorLaZTRExtractorSet* defaultSet;
  ForAllRangesTable* forAllRanges;
  const QorExtractableI* currentModelMember;
};

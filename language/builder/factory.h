// The object factory of one model instance: turns language values into
// modelling objects, records everything it makes and ends it with the model.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/elements/map_helper.h"
#include "language/types/value.h"
#include "modelling/collections/collection.h"
#include "modelling/env/arrays.h"
#include "modelling/objects/extractable_array.h"

class QorEnvI;
class QorAlgorithmI;
class QorModelEvaluatorI;
class QorRandomI;
class QorSymbolI;
class QorRttiEnvObjectI;
class QorExtractableI;
class QorNumExprI;
class QorIntExprI;
class QorConstraintI;
class QorGeneratorI;
class QorComprehensionI;
class QorRangeI;
class QorForAllRangeI;
class QorNumVarI;
class QorIntRangeI;
class QorNumRangeI;
class QorIntCollectionI;
class QorNumCollectionI;
class QorAnySetI;
class QorIntCollectionExprI;
class QorNumCollectionExprI;
class QorIntRangeExprI;
class QorNumRangeExprI;
class QorTupleSchemaI;
class QorKalSettingsI;
class QorKalLocationI;
class QorKalModelI;
class QorKalType;
class QorIntervalVarI;
class QorMultiCriterionExprI;
class QorNumCollectedMapI;
class QorNumExprArray;
class QorMapI;
class QorMapIndexArray;
class QorKalLoader;
class QorIntIndexI;
class QorNumIndexI;
class QorSymbolIndexI;
class GeneratorNotifiedPlugIn;

// Not built yet by their layers; the factory only passes them along.
class QorSearchPhaseI;
class QorTupleI;
class QorTupleSetI;
class QorTupleMap;
class QorTupleSetMap;

class QorKalKorvelFactory {
public:
  // Snapshot of one value: the factory, the value, the tuple collection that
  // receives tuple results (or none).
  typedef QorKalValue (*SnapshotFunction)(const QorKalKorvelFactory&, const QorKalValue&,
                                          QorDiscreteDataCollectionI*);

  // Property names of the bookkeeping kept on modelling objects.
  static const char* const PROPERTY_LOCATION;
  static const char* PROPERTY_LABEL;  // the label callback's name once known
  static const char* const PROPERTY_LEFT;
  static const char* const PROPERTY_MID;
  static const char* const PROPERTY_RIGHT;
  static const char* const PROPERTY_POSITION;
  static const char* const PROPERTY_ATTACHED_KAL;
  static const char* const PROPERTY_ALGORITHM_TYPE;

  // TEMPORARY hooks filled by the model instance until its header exists:
  // whether a model belongs to a parent model instance, and the ending of a
  // model's elements when another model is attached to its algorithm.
  static bool (*IsInnerModelHook)(const QorKalModelI* model);
  static void (*EndModelElementsHook)(QorKalModelI* model);
  // TEMPORARY: ends one search phase; filled by the engine layer once it has them.
  static void (*EndSearchPhaseHook)(QorSearchPhaseI* phase);

  QorKalKorvelFactory(QorEnvI* modelEnv, QorEnvI* dataEnv, const QorKalSettingsI& settings);
  ~QorKalKorvelFactory();
  QorKalKorvelFactory(const QorKalKorvelFactory&) = delete;
  QorKalKorvelFactory& operator=(const QorKalKorvelFactory&) = delete;

  // --- accessors ---
  bool usesMultipleEnv() const { return multipleEnv; }
  QorEnvI* getModelEnv() const { return modelEnv; }
  QorEnvI* getDataEnv() const { return dataEnv; }
  QorEnvI* getKalCloneEnv() const { return multipleEnv ? modelEnv : dataEnv; }
  const QorKalSettingsI& getSettings() const { return *settings; }
  QorModelEvaluatorI* getEvaluator() const { return evaluator; }
  QorRandomI* getRandom() const { return random; }
  void clearModelEvaluator() const;
  QorSymbolI* symbol(const char* text) const;
  const char* symbolString(const char* text) const;

  // --- recording (each returns its argument) ---
  QorConstraintI* recordConstraint(QorConstraintI* constraint) const;
  QorExtractableI* recordExtractable(QorExtractableI* object) const;
  QorExtractableI* recordDVar(QorExtractableI* variable) const;
  QorNumExprI* recordExpr(QorNumExprI* expr) const;
  // Object expressions (symbols, tuples, sets of objects).
  QorExtractableI* recordAnyExpr(QorExtractableI* expr) const;
  QorGeneratorI* recordGenerator(QorGeneratorI* generator) const;
  QorRttiEnvObjectI* recordObject(QorRttiEnvObjectI* object) const;
  QorSearchPhaseI* recordSearchPhase(QorSearchPhaseI* phase) const;
  void removeExpr(QorNumExprI* expr) const;
  void removeAnyExpr(QorExtractableI* expr) const;
  void removeGenerator(QorGeneratorI* generator) const;
  bool hasGenerator(const QorGeneratorI* generator) const;
  long getGeneratorCount() const { return generatorCount; }

  // Record sizes, for inspection.
  long getConstraintCount() const { return constraints.getSize(); }
  long getExtractableCount() const { return extractables.getSize(); }
  long getDVarCount() const { return variables.getSize(); }
  long getNumExprCount() const { return (long)numExprs.size(); }
  long getAnyExprCount() const { return (long)anyExprs.size(); }
  long getObjectCount() const { return (long)objects.size(); }

  // --- ending ---
  void releaseExprs() const;
  void endObjects() const;
  void endSearchPhase() const;
  void endAll() const;
  void releaseAllResources(QorExtractableI*) const {}

  // --- locations, labels and marks (static) ---
  static void addLocation(QorExtractableI* object, const QorKalLocationI& location);
  static bool HasLocation(const QorExtractableI* object);
  static const QorKalLocationI& GetLocation(const QorExtractableI* object);
  static void addLabel(QorConstraintI* constraint, const char* text);
  static bool HasLabel(const QorConstraintI* constraint);
  static const char* GetLabel(const QorConstraintI* constraint);
  static const char* GetDecisionExprName(const QorExtractableI* expr);

  static void MarkLeftMidRight(QorConstraintI* constraint, QorNumExprI* left, QorNumExprI* mid, QorNumExprI* right);
  static void LockLeftMidRight(QorNumExprI* left, QorNumExprI* mid, QorNumExprI* right);
  static void FindLeftMidRight(const QorConstraintI* constraint, QorNumExprI*& left, QorNumExprI*& mid,
                               QorNumExprI*& right);
  static void UnlockLeftMidRight(QorConstraintI* constraint);
  static QorNumExprI* GetMarkedArg(const QorConstraintI* constraint, const char* name);
  static void UnlockMarkedArg(QorConstraintI* constraint, const char* name);

  static void SetFixedPosition(QorForAllRangeI* range, long position);
  static long GetFixedPosition(const QorForAllRangeI* range);

  static void AttachKal(QorAlgorithmI* algorithm, QorKalModelI* model);
  static void DetachKal(QorAlgorithmI* algorithm, QorKalModelI* model);
  static bool HasAttachedKal(const QorAlgorithmI* algorithm);
  static QorKalModelI* GetAttachedKal(const QorAlgorithmI* algorithm);
  static long GetAlgorithmType(const QorAlgorithmI* algorithm);
  static void SetAlgorithmType(QorAlgorithmI* algorithm, long type);

  // --- literal conversions ---
  QorIntExprI* getLiteralInt(const QorKalValue& value) const;
  QorNumExprI* getLiteralNum(const QorKalValue& value) const;
  QorExtractableI* getLiteralSymbol(const QorKalValue& value) const;
  QorConstraintI* getLiteralConstraint(const QorKalValue& value) const;
  QorIntRangeExprI* getLiteralIntRange(const QorKalValue& value) const;
  QorIntCollectionExprI* getLiteralIntCollection(const QorKalValue& value) const;
  QorNumCollectionExprI* getLiteralNumCollection(const QorKalValue& value) const;
  QorExtractableI* getLiteralSymbolCollection(const QorKalValue& value) const;
  QorExtractableI* getLiteralTuple(const QorKalValue& value) const;
  QorExtractableI* getLiteralTupleSet(const QorKalValue& value) const;

  QorExtractableI* symbolExpr(const char* text) const;
  QorExtractableI* symbolExpr(QorSymbolI* symbol) const;
  QorExtractableI* tupleExpr(QorTupleI* tuple) const;
  QorExtractableI* tupleSetExpr(QorTupleSetI* set) const;
  QorIntCollectionExprI* intCollectionExpr(QorIntCollectionI* collection) const;
  QorNumCollectionExprI* numCollectionExpr(QorNumCollectionI* collection) const;
  QorExtractableI* symbolCollectionExpr(QorAnySetI* set) const;

  // A recorded constant constraint, true when value is not 0.
  QorConstraintI* literalCt(long value) const;
  void markSortedSetExpr(QorExtractableI* expr, QorDataCollection::SortSense sense) const;

  // --- arithmetic (nothing recorded) ---
  QorIntExprI* plus(QorIntExprI* a, QorIntExprI* b) const;
  QorIntExprI* minus(QorIntExprI* a, QorIntExprI* b) const;
  QorIntExprI* mult(QorIntExprI* a, QorIntExprI* b) const;
  QorIntExprI* div(QorIntExprI* a, QorIntExprI* b) const;
  QorIntExprI* mod(QorIntExprI* a, QorIntExprI* b) const;
  QorIntExprI* neg(QorIntExprI* a) const;
  QorNumExprI* plus(QorNumExprI* a, QorNumExprI* b) const;
  QorNumExprI* minus(QorNumExprI* a, QorNumExprI* b) const;
  QorNumExprI* mult(QorNumExprI* a, QorNumExprI* b) const;
  QorNumExprI* div(QorNumExprI* a, QorNumExprI* b) const;
  QorNumExprI* neg(QorNumExprI* a) const;

  // --- comparisons (recorded) ---
  QorConstraintI* le(QorNumExprI* a, QorNumExprI* b) const;
  QorConstraintI* ge(QorNumExprI* a, QorNumExprI* b) const;
  QorConstraintI* eq(QorNumExprI* a, QorNumExprI* b) const;
  QorConstraintI* lt(QorNumExprI* a, QorNumExprI* b) const;
  QorConstraintI* gt(QorNumExprI* a, QorNumExprI* b) const;
  QorConstraintI* lt(QorIntExprI* a, QorIntExprI* b) const;
  QorConstraintI* gt(QorIntExprI* a, QorIntExprI* b) const;

  // String comparisons (texts or string expressions); two texts fold to a
  // constant constraint. Recorded.
  QorConstraintI* symbolEq(const QorKalValue& a, const QorKalValue& b) const;
  QorConstraintI* symbolNe(const QorKalValue& a, const QorKalValue& b) const;

  // --- conditional expressions c ? a : b (nothing recorded) ---
  QorNumExprI* conditionalNum(QorConstraintI* c, QorNumExprI* a, QorNumExprI* b) const;
  QorIntExprI* conditionalInt(QorConstraintI* c, QorIntExprI* a, QorIntExprI* b) const;
  QorIntCollectionExprI* conditionalIntSet(QorConstraintI* c, QorIntCollectionExprI* a,
                                           QorIntCollectionExprI* b) const;
  QorNumCollectionExprI* conditionalNumSet(QorConstraintI* c, QorNumCollectionExprI* a,
                                           QorNumCollectionExprI* b) const;

  // --- logical constraints and filters ---
  QorConstraintI* conditionalCt(QorConstraintI* c, QorConstraintI* a, QorConstraintI* b) const;
  QorConstraintI* implyCt(QorConstraintI* a, QorConstraintI* b) const;
  QorConstraintI* andCt(QorConstraintI* a, QorConstraintI* b) const;
  QorConstraintI* TMPfilterLt(QorNumExprI* a, QorNumExprI* b) const;
  QorConstraintI* TMPfilterGt(QorNumExprI* a, QorNumExprI* b) const;

  // --- chained comparisons lo OP e OP hi (recorded) ---
  QorConstraintI* rangeLELE(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const;
  QorConstraintI* rangeLELT(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const;
  QorConstraintI* rangeLTLE(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const;
  QorConstraintI* rangeLTLT(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const;
  QorConstraintI* rangeGEGE(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const;
  QorConstraintI* rangeGEGT(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const;
  QorConstraintI* rangeGTGE(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const;
  QorConstraintI* rangeGTGT(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const;
  QorConstraintI* rangeLELE(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const;
  QorConstraintI* rangeLELT(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const;
  QorConstraintI* rangeLTLE(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const;
  QorConstraintI* rangeLTLT(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const;
  QorConstraintI* rangeGEGE(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const;
  QorConstraintI* rangeGEGT(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const;
  QorConstraintI* rangeGTGE(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const;
  QorConstraintI* rangeGTGT(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const;

  // --- indexes, generators, comprehensions, foralls, sums ---
  // A new index, recorded (released with the unused expressions).
  QorIntIndexI* intIndex(const char* name = nullptr) const;
  QorNumIndexI* numIndex(const char* name = nullptr) const;
  QorSymbolIndexI* symbolIndex(const char* name = nullptr) const;
  // An index running over a collection expression, recorded.
  QorGeneratorI* generator(QorExtractableI* index, QorExtractableI* collectionExpr) const;
  // An index running over a collection (integer, float or string), recorded.
  QorGeneratorI* generator(QorExtractableI* index, QorDiscreteDataCollectionI* collection) const;
  // Adds the filter "i before j in the collection" to the generator; both recorded.
  QorGeneratorI* orderedGenerator(QorRttiEnvObjectI* collection, QorGeneratorI* generator, QorExtractableI* i,
                                  QorExtractableI* j) const;

  // A comprehension over the generators (at least one), not recorded.
  QorComprehensionI* comprehension(const std::vector<QorGeneratorI*>& generators) const;
  // The body posted once per instantiation of the comprehension; recorded.
  QorConstraintI* forAll(QorComprehensionI* comprehension, QorConstraintI* body, const char* name = nullptr) const;
  // Sum of the body over the comprehension (integer for an integer body); not recorded.
  QorNumExprI* sum(QorComprehensionI* comprehension, QorNumExprI* body) const;

  // --- objectives (recorded with recordExtractable) ---
  // sense +1 minimize, -1 maximize.
  QorExtractableI* objective(QorNumExprI* expr, int sense, const char* name = nullptr) const;

  // --- decision variables and expressions ---
  // A variable over the shared domain of the bounds; integer when isInt.
  QorNumVarI* numVar(double lb, double ub, bool isInt, const char* name = nullptr) const;
  QorNumExprI* decisionNumExpr(QorNumExprI* expr, const char* name) const;
  QorIntExprI* decisionIntExpr(QorIntExprI* expr, const char* name) const;

  // --- lexicographic objectives ---
  QorRttiEnvObjectI* staticLex(QorNumExprI* e1) const;
  QorRttiEnvObjectI* staticLex(QorNumExprI* e1, QorNumExprI* e2) const;
  QorRttiEnvObjectI* staticLex(QorNumExprI* e1, QorNumExprI* e2, QorNumExprI* e3) const;
  QorRttiEnvObjectI* staticLex(QorNumExprI* e1, QorNumExprI* e2, QorNumExprI* e3, QorNumExprI* e4) const;
  QorRttiEnvObjectI* staticLex(const std::vector<QorNumExprI*>& criteria) const;
  QorRttiEnvObjectI* staticLex(QorNumCollectedMapI* criteria) const;
  // With weights, priorities and tolerances; the arrays are kept by the objective.
  QorRttiEnvObjectI* staticLex(QorNumExprArray criteria, QorNumArray weights, QorIntArray priorities,
                               QorNumArray absTols, QorNumArray relTols) const;

  // --- piecewise functions, strings, scheduling ---
  // Checks its arguments; the function class itself is not built yet.
  QorNumExprI* piecewise(QorNumExprI* x, const std::vector<QorNumExprI*>& points,
                         const std::vector<QorNumExprI*>& slopes, QorNumExprI* x0, QorNumExprI* y0) const;
  QorIntExprI* atoi(QorExtractableI* text) const;
  QorExtractableI* itoa(QorIntExprI* value) const;
  QorExtractableI* intervalVar(const char* name, const std::vector<QorKalValue>* properties) const;
  QorExtractableI* intervalVar(const std::vector<QorKalValue>* properties) const;
  QorExtractableI* sequenceVar(const char* name, QorExtractableI* intervals) const;

  // --- arrays of declared elements (data environment, reference counted) ---
  QorExtractableMap varMap(const char* name, QorDiscreteDataCollectionArray indexSets) const;
  QorIntMap intMap(const char* name, QorDiscreteDataCollectionArray indexSets) const;
  QorNumMap numMap(const char* name, QorDiscreteDataCollectionArray indexSets) const;
  QorIntSetMap intSetMap(const char* name, QorDiscreteDataCollectionArray indexSets,
                         QorDataCollection::SortSense sense) const;
  QorNumSetMap numSetMap(const char* name, QorDiscreteDataCollectionArray indexSets,
                         QorDataCollection::SortSense sense) const;
  QorSymbolSetMap symbolSetMap(const char* name, QorDiscreteDataCollectionArray indexSets,
                               QorDataCollection::SortSense sense = QorDataCollection::Unsorted) const;
  QorConstraintMap constraintMap(const char* name, QorDiscreteDataCollectionArray indexSets) const;
  // Arrays of strings: every item the empty string.
  QorMapI* symbolMap(const char* name, QorDiscreteDataCollectionArray indexSets) const;
  // Arrays of tuples (language/tuples/tuple_map.h) and of tuple sets
  // (language/builder/tuple_set_map.h) over a schema.
  QorTupleMap tupleMap(const char* name, QorDiscreteDataCollectionArray indexSets, QorTupleSchemaI* schema) const;
  QorTupleSetMap tupleSetMap(const char* name, QorTupleSchemaI* schema, QorDiscreteDataCollectionArray indexSets,
                             QorDataCollection::SortSense sense) const;

  // --- access cursors of arrays (data environment) ---
  QorKalMapHelper::AbsoluteAccessI* mapAbsoluteAccess(QorAbstractMapI* array) const;
  // Continues an access one dimension deeper, at a position.
  QorKalMapHelper::AbsoluteAccessI* mapAbsoluteAccess(QorKalMapHelper::AbsoluteAccessI* access, long position) const;
  QorKalMapHelper::AccessI* mapAccess(QorAbstractMapI* array) const;
  // Continues an access with an index value.
  QorKalMapHelper::AccessI* mapAccess(QorKalMapHelper::AccessI* access, const QorKalObject& index) const;

  // --- tuple schemas (data environment, reference counted) ---
  QorTupleSchemaI* tupleSchema(const char* name) const;
  QorTupleSchemaI* tupleSchema(QorEnvI* env, const char* name) const;
  QorTupleSchemaI* intervalSolutionTupleSchema(QorEnvI* env, const char* name) const;
  QorTupleSchemaI* sequenceSolutionTupleSchema(QorEnvI* env, const char* name) const;

  // --- copies and clones ---
  QorDiscreteDataCollectionI* cloneCollection(QorDiscreteDataCollectionI* set,
                                              QorDataCollection::SortSense sense) const;
  QorDiscreteDataCollectionI* copyCollection(QorDiscreteDataCollectionI* set,
                                             QorDataCollection::SortSense sense) const;
  QorMapI* cloneMap(QorMapI* array) const;
  QorMapI* copyMap(QorMapI* array) const;
  QorIntRangeI* cloneIntRange(QorIntRangeI* range) const;
  QorIntRangeI* copyIntRange(QorIntRangeI* range) const;
  QorNumRangeI* cloneNumRange(QorNumRangeI* range) const;
  QorNumRangeI* copyNumRange(QorNumRangeI* range) const;

  // --- evaluation of ground expressions ---
  long evaluate(QorIntExprI* expr) const;
  double evaluate(QorNumExprI* expr) const;
  QorIntCollectionI* evaluateSet(QorIntCollectionExprI* expr) const;
  QorNumCollectionI* evaluateSet(QorNumCollectionExprI* expr) const;
  QorIntRangeI* evaluate(QorIntRangeExprI* expr) const;
  QorNumRangeI* evaluate(QorNumRangeExprI* expr) const;
  QorIntCollectionI* getIntCollectionIfConst(QorExtractableI* expr) const;
  QorNumCollectionI* getNumCollectionIfConst(QorExtractableI* expr) const;
  QorAnySetI* getAnyCollectionIfConst(QorExtractableI* expr) const;

  // Domain adjustments of declared variables.
  static void AdjustPositiveRange(QorIntRangeI* range);
  static void AdjustBooleanRange(QorIntRangeI* range);
  static void AdjustPositiveRange(QorNumRangeI* range);

  // --- value snapshots ---
  QorKalValue snapshotValue(const QorKalValue& value, QorDiscreteDataCollectionI* tupleSet = nullptr,
                            SnapshotFunction* chosen = nullptr) const;
  static void SnapshotEndResult(const QorKalValue& source, const QorKalValue& snapshot);
  void snapshotAndSetIntervalProps(QorIntervalVarI* var, const std::vector<QorKalValue>* properties) const;

private:
  friend class GeneratorNotifiedPlugIn;
  // Bookkeeping of records destroyed elsewhere (an index released with its
  // last generator, a constraint ended by a script), so that they are
  // neither released nor ended a second time.
  // Variables are counted rather than hashed one by one (a model may hold
  // millions): any destroyed variable counts as gone while some are recorded.
  void noteRecorded(const QorExtractableI* x) const;
  void noteRecordedVar(const QorExtractableI* x) const;
  void noteDestroyed(const QorExtractableI* x) const;
  bool hasRecords() const { return recordedVars > 0 || !recorded.empty(); }
  bool isGone(const QorExtractableI* x) const { return !gone.empty() && gone.count(x) != 0; }
  void dropGone(QorExtractableArray& list) const;
  mutable std::unordered_set<const QorExtractableI*> recorded;
  mutable std::unordered_set<const QorExtractableI*> gone;
  mutable long recordedVars = 0;
  bool multipleEnv = false;
  QorEnvI* modelEnv;
  QorEnvI* dataEnv;
  QorModelEvaluatorI* evaluator = nullptr;
  QorRandomI* random = nullptr;
  const QorKalSettingsI* settings;
  mutable QorExtractableArray variables;
  mutable QorExtractableArray extractables;
  mutable QorExtractableArray constraints;
  mutable std::vector<QorNumExprI*> numExprs;
  mutable std::vector<QorExtractableI*> anyExprs;
  // Insertion-ordered generator set: removed entries leave an empty slot.
  mutable std::vector<QorGeneratorI*> generators;
  mutable std::unordered_map<const QorGeneratorI*, size_t> generatorPositions;
  mutable long generatorCount = 0;
  GeneratorNotifiedPlugIn* watch = nullptr;
  mutable std::vector<QorRttiEnvObjectI*> objects;
  mutable std::vector<QorSearchPhaseI*> searchPhases;
};

// Deep copy of a snapshot so that the stored value shares no set or integer
// range with the value it was computed from (sets cloned in the sort sense of
// the value's set type).
QorKalValue SnapshotDeepCopyIfNeeded(const QorKalKorvelFactory& factory, const QorKalValue& source,
                                     const QorKalValue& snapshot);
// The sort sense of a set type's modifier: sorted (and none, when the
// settings sort by default) ascending, reversed descending, ordered unsorted.
QorDataCollection::SortSense QorKalSortSenseOf(const QorKalType* setType, bool sortedByDefault);

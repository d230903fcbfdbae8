// The engine model: owner of every node, their ids, top-level objects,
// names, locations, the sharing tables and the builders of every node kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/ext_array.h"
#include "engine/model/hash_table.h"
#include "engine/model/location.h"
#include "engine/model/node.h"

class QacLaCatalog;
class QacLaErrorReporter;
class QacLaConstant;
class QacLaIntVar;
class QacLaFloatVar;
class QacLaIntArray;
class QacLaFloatArray;
class QacLaObjectArray;
class QacLaObjective;
class QacLaFastChildReplace;

struct QacLaHashConstants {
  static uint64_t hash(double v) { return QacLaFnvDouble(QacLaFnvBasis, v); }
  static bool equal(double a, double b) { return a == b; }
  static long bucket(uint64_t h, long n) { return long(h & uint64_t(n - 1)); }
};
struct QacHashLaObject {
  static uint64_t hash(const QacLaObject* node);
  static bool equal(const QacLaObject* a, const QacLaObject* b) { return a == b; }
  static long bucket(uint64_t h, long n) {
    int64_t s = int64_t(h);
    uint64_t a = s < 0 ? uint64_t(0) - h : h;
    return long(a & uint64_t(n - 1));
  }
};
struct QacHashLaObjectWithoutChildren {
  static uint64_t hash(const QacLaObject* node) { return uint64_t(node->getId()); }
  static bool equal(const QacLaObject* a, const QacLaObject* b) { return a == b; }
  static long bucket(uint64_t h, long n) { return long(h & uint64_t(n - 1)); }
};

// Name table of the model; uniqueness is checked while it exists.
using QacLaSymbolTable = std::unordered_map<std::string_view, QacLaObject*>;

class QacLaTransitionMatrix;

class QacLaModel {
 public:
  class ObjectIterator;
  class AddedObjectIterator;
  QacLaModel(QacLaCatalog* catalog, QacLaErrorReporter* reporter, const char* name);
  ~QacLaModel();
  QacLaModel(const QacLaModel&) = delete;
  QacLaModel& operator=(const QacLaModel&) = delete;
  void initialize();

  // Memory: every node and table of the model comes from here.
  void* allocBlock(std::size_t size);
  void freeBlock(void* block, std::size_t size);
  char* copyText(const char* text);
  void freeText(char* text);
  QacLaObject** createObjectBlock(long count, QacLaObject* const* nodes);
  QacLaObject** createObjectBlock(long count, QacLaObject* a);
  QacLaObject** createObjectBlock(long count, QacLaObject* a, QacLaObject* b);
  QacLaObject** createObjectBlock(long count, QacLaObject* a, QacLaObject* b, QacLaObject* c);
  QacLaObject** createObjectBlock(long count, QacLaObject* a, QacLaObject* b, QacLaObject* c, QacLaObject* d);
  // Destroys a node and returns its block.
  void destroyNode(QacLaObject* node);

  QacLaCatalog* getCatalog() const { return _catalog; }
  QacLaErrorReporter* getErrorReporter() const { return _reporter; }
  const char* getName() const { return _name.c_str(); }
  QacFastAllocator* getAllocator() { return &_allocator; }
  std::ostream& out() const { return *_out; }
  void setOut(std::ostream& out) { _out = &out; }

  // Ids and registration.
  long getNextId() const { return _nextId; }
  long getNodeTableSize() const { return long(_nodes.size()); }
  long getNodeTableCapacity() const { return long(_nodes.capacity()); }
  QacLaObject* getObject(long id) const { return id >= 0 && id < long(_nodes.size()) ? _nodes[id] : nullptr; }
  const std::vector<QacLaObject*>& getNodeTable() const { return _nodes; }
  long getNbOfType(QacLaType type) const { return _countByType[int(type)]; }
  long takeNextId() { return _nextId++; }
  void registerObject(QacLaObject* node);
  bool isRegistered(const QacLaObject* node) const;
  void reduceIdCount();
  void unregisterObject(QacLaObject* node);

  // Top-level objects, persistence, release and collection.
  void add(QacLaObject* node) { addInternal(node); }
  void addInternal(QacLaObject* node);
  void remove(QacLaObject* node) { removeInternal(node); }
  void removeInternal(QacLaObject* node);
  void makePersistent(QacLaObject* node) { node->setFlag(QacLaObject::Persistent); }
  void makeNonPersistent(QacLaObject* node);
  void release(QacLaObject* node);
  void couldBeReleased(QacLaObject* node);
  void objectIsReleased(QacLaObject* node);
  void collect();
  void removeUnusedExpressions();
  void keepOnlyFromFile();
  bool isFromFile() const;
  void setModelIsFromFile();
  void markAllAsUserModel();
  void removeUserModelMarks();
  void setInconsistent();
  long getAddedFalseCount() const { return _addedFalseCount; }
  long getNbAdded() const;
  long getNbAddedConstraints() const;
  void setEqMarkerVar(const QacLaObject* node);
  void clearEqMarkerVar(const QacLaObject* node);
  bool isEqMarkerVar(const QacLaObject* node) const;
  void lock();
  void unlock();
  bool isLocked() const { return _locked; }
  void setPresolveContextName(const char* name) { _presolveContextName = name; _hasPresolveContext = true; }
  void clearPresolveContext() { _hasPresolveContext = false; _presolveContextName = nullptr; }
  void tracePropagationInternal(const char* text);
  long getReleaseListSize() const { return long(_releaseList.size()); }
  bool isInReleaseList(const QacLaObject* node) const;

  // Sharing and constants.
  void setSharing(bool on) { _sharing = on; }
  bool isSharing() const { return _sharing; }
  void clearSharingTable() { _sharingTable.clear(); }
  long getSharingTableCount() const { return _sharingTable.getCount(); }
  QacLaObject* deduplicate(QacLaObject* node);
  QacLaConstant* createConstant(double value, const char* name = nullptr);
  void getOrCreateConstant(double value, QacLaConstant*& constant, long& created);
  void rebuildHashOfConstants();
  long getConstantTableBuckets() const { return _constants.getNbBuckets(); }
  long getConstantTableCount() const { return _constants.getCount(); }
  QacLaObject* createTrue(const char* name = nullptr);
  QacLaObject* createFalse(const char* name = nullptr);
  // Undoes the construction of the node built last; `destroy` false when its
  // constructor has not finished (the caller frees the block).
  void discardNewNode(QacLaObject* node, bool destroy = true);

  // Messages recorded while the model has no error reporter.
  struct Message {
    long code;
    std::string text;
  };
  std::vector<Message>& getMessages() { return _messages; }

  // Names, aliases, KPIs.
  const char* getName(const QacLaObject* node) const {
    long id = node->getId();
    return id < long(_names.size()) ? _names[id] : nullptr;
  }
  long getNamesSize() const { return long(_names.size()); }
  void setName(QacLaObject* node, const char* name);
  void setPreferedName(QacLaObject* node, const char* name);
  void moveName(QacLaObject* from, QacLaObject* to);
  const char* createAlias(QacLaObject* node, const char* name);
  void addKPI(QacLaObject* node, const char* name);
  void removeKPI(const char* name);
  void removeAllKPIs();
  long getNbKPIs() const { return long(_kpis.size()); }
  const char* getKPIName(long i) const { return _kpis[i].first; }
  QacLaObject* getKPI(long i) const { return _kpis[i].second; }
  long getFileKPICount() const { return _fileKpiCount; }
  long getNbAliases() const { return long(_aliases.size()); }
  const char* getAliasName(long i) const { return _aliases[i].first; }
  QacLaObject* getAlias(long i) const { return _aliases[i].second; }
  void buildSymbolTable();
  QacLaObject* findObjectByName(const char* name);
  void deleteSymbolTable();
  bool hasSymbolTable() const { return _symbols != nullptr; }

  // Locations.
  const char* copyFileName(const char* name);
  void setPendingLocation(const QacLaLocation& location) { _pendingLocation = location; }
  const QacLaLocation& getPendingLocation() const { return _pendingLocation; }
  void setLocation(long id, const QacLaLocation& location);
  QacLaLocation getLocation(long id) const {
    return id >= 0 && id < long(_locations.size()) ? _locations[id] : QacLaLocation();
  }
  long getLocationTableSize() const { return long(_locations.size()); }
  void setLocationToNewObject(QacLaObject* node);
  void dump(std::ostream& out, const QacLaObject* node) const;
  void dump(std::ostream& out) const;
  // The whole model in the model text format, as a dump (text/writer.cpp);
  // with a solution, its values as the starting point.
  void write(std::ostream& out, class QacCPEngineI* engine = nullptr, const class QacLaSolution* solution = nullptr);

  // Cloning and renumbering.
  QacLaObject* clone(const QacLaObject* node, QacLaModel* target) const;
  void cloneSubtree(const QacLaObject* node, QacLaModel* target);
  QacLaModel* clone(const char* name) const;
  QacLaModel* cloneAddedConstraints(long count, const long* ids) const;
  void remapIds(const QacZTRExtArray<long>& map);
  void sortIds(QacZTRExtArray<long>& map);

  // Replacement and flavor propagation.
  void replaceEverywhere(QacLaObject* old, QacLaObject* by);
  bool replaceSomewhere(QacLaObject* old, QacLaObject* by, QacLaObject* except);
  void replaceHere(QacLaObject* parent, QacLaObject* old, QacLaObject* by);
  void replaceChild(QacLaObject* parent, QacLaObject* old, QacLaObject* by);
  void replaceChildrenUsingMap(QacLaObject* node, QacZTRExtArray<QacLaObject*>* map);
  void finishReplaceByMap(const QacZTRExtArray<QacLaObject*>* map);
  void initializeFastChildReplace();
  void setFastReplaceThreshold(long n) { _fastReplaceThreshold = n; }
  long getFastReplaceThreshold() const { return _fastReplaceThreshold; }
  QacLaFastChildReplace* getFastChildReplace(const QacLaObject* parent) const;
  void queueParentsForFlavorCheck(QacLaObject* node);
  void propagateFlavorChanges();
  void doWhenFlavorChanged(QacLaObject* node);
  void whenFlavorChangedToBoolExpr(QacLaObject* node);
  void flavorChanged(QacLaObject* node, QacLaFlavor oldFlavor, QacLaFlavor newFlavor);
  void recomputeFlavor(QacLaObject* node);
  bool isUsedInExpression(QacLaObject* target, QacLaObject* root);
  bool isThereEqualConstraint(QacLaObject* expr, double value) const;
  void removeDuplicatesFrom(QacZTRExtArray<QacLaObject*>& array);

  // Traversal.
  void testAcyclicity(std::ostream& out);

  // Builders of expressions.
  QacLaObject* createUnaryMinus(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createAbs(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createSquare(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createNot(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createLog(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createExponent(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createSgn(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createCeil(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createFloor(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createTrunc(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createFract(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createRound(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createDistToInt(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createFloatToInt(QacLaObject* x, const char* name = nullptr);
  QacLaObject* createPlus(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createVerbatimPlus(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createMinus(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createTimes(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createVerbatimTimes(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createIntDiv(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createFloatDiv(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createMod(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createPower(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createMin(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createVerbatimMin(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createMax(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createVerbatimMax(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createEqual(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createVerbatimEqual(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createDiff(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createVerbatimDiff(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createLess(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createGreater(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createLessOrEqual(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createGreaterOrEqual(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createAnd(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createVerbatimAnd(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createOr(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createVerbatimOr(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createIfThen(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createEqMarker(QacLaObject* expr, QacLaObject* marker, const char* name = nullptr);
  QacLaObject* createSum(QacLaObject* array, const char* name = nullptr);
  QacLaObject* createMin(QacLaObject* array, const char* name = nullptr);
  QacLaObject* createMax(QacLaObject* array, const char* name = nullptr);
  QacLaObject* createArrayAnd(QacLaObject* array, const char* name = nullptr);
  QacLaObject* createArrayOr(QacLaObject* array, const char* name = nullptr);
  QacLaObject* createAllEqual(QacLaObject* array, const char* name = nullptr);
  QacLaObject* createConditional(QacLaObject* c, QacLaObject* t, QacLaObject* e, const char* name = nullptr);
  QacLaObject* createRange(QacLaObject* x, double lb, double ub, const char* name = nullptr);
  QacLaObject* createNotRange(QacLaObject* x, double lb, double ub, const char* name = nullptr);
  QacLaObject* createSmartPlus(double c, QacLaObject* x);
  QacLaObject* createSmartMinus(double c, QacLaObject* x);
  QacLaObject* createSmartTimes(double c, QacLaObject* x, const char* name = nullptr);
  QacLaObject* createSmartTimes(QacLaObject* a, QacLaObject* b, const char* name = nullptr);
  QacLaObject* createSmartAnd(long& n, QacLaObject** list);
  QacLaObject* createSmartOr(long& n, QacLaObject** list);

  // Builders of arrays, data objects and global constraints.
  QacLaIntArray* createIntArray(long n, const long* values, const char* name = nullptr);
  // A new size x size matrix, never shared.
  QacLaTransitionMatrix* createTransitionMatrix(long size, const char* name = nullptr);
  QacLaIntArray* createIntArray(long n, const double* values, const char* name = nullptr);
  QacLaFloatArray* createFloatArray(long n, const double* values, const char* name = nullptr);
  QacLaFloatArray* getAsFloatArray(const QacLaIntArray* array);
  QacLaObjectArray* createFlavoredObjectArray(long n, QacLaObject* const* nodes, QacLaFlavor flavor,
                                              const char* name = nullptr);
  QacLaObjectArray* createBoolExprArray(long n, QacLaObject* const* nodes, const char* name = nullptr);
  QacLaObjectArray* createIntExprArray(long n, QacLaObject* const* nodes, const char* name = nullptr);
  QacLaObjectArray* createFloatExprArray(long n, QacLaObject* const* nodes, const char* name = nullptr);
  QacLaObjectArray* createIntVarSelectorArray(long n, QacLaObject* const* nodes, const char* name = nullptr);
  QacLaObjectArray* createIntValueSelectorArray(long n, QacLaObject* const* nodes, const char* name = nullptr);
  QacLaObjectArray* getAsIntExprArray(const QacLaIntArray* array);
  QacLaObjectArray* getAsFloatExprArray(const QacLaFloatArray* array);
  QacLaObject* createTupleSet(long n, QacLaObject* const* arrays, const char* name = nullptr);
  QacLaObject* createBlackbox(long n, QacLaObject* const* args, const char* name = nullptr);
  QacLaObject* createBlackboxExpr(QacLaObject* blackbox, long output, const char* name = nullptr);
  QacLaObject* createUserObject(QacLaFlavor flavor, unsigned subtype, long n, QacLaObject** block,
                                const char* name = nullptr);
  QacLaObject* createScalProd(QacLaObject* coefs, QacLaObject* exprs, const char* name = nullptr);
  QacLaObject* createGeneralScalProd(QacLaObject* x, QacLaObject* y, const char* name = nullptr);
  QacLaObject* createCount(QacLaObject* exprs, long value, const char* name = nullptr);
  QacLaObject* createIntElement(QacLaObject* array, QacLaObject* index, const char* name = nullptr);
  QacLaObject* createFloatElement(QacLaObject* array, QacLaObject* index, const char* name = nullptr);
  QacLaObject* createObjectElement(QacLaObject* array, QacLaObject* index, const char* name = nullptr);
  QacLaObject* createShiftedIntElement(QacLaObject* array, QacLaObject* index, long shift,
                                       const char* name = nullptr);
  QacLaObject* createStandardDeviation(QacLaObject* exprs, double meanLB, double meanUB, const char* name = nullptr);
  // Search phases, their evaluators, selectors and host-provided choosers.
  QacLaObject* createIntVarEval(long kind, const char* name = nullptr);
  QacLaObject* createIntValueEval(long kind, const char* name = nullptr);
  QacLaObject* createVarIndex(double defaultEval, const char* name = nullptr);
  QacLaObject* createVarIndex(QacLaObject* vars, double defaultEval, const char* name = nullptr);
  QacLaObject* createValueIndex(QacLaObject* values, double defaultEval, const char* name = nullptr);
  QacLaObject* createExplicitVarEval(QacLaObject* evals, double defaultEval, const char* name = nullptr);
  QacLaObject* createExplicitVarEval(QacLaObject* vars, QacLaObject* evals, double defaultEval,
                                     const char* name = nullptr);
  QacLaObject* createExplicitValueEval(QacLaObject* values, QacLaObject* evals, double defaultEval,
                                       const char* name = nullptr);
  QacLaObject* createVarLocalImpact(long effort, const char* name = nullptr);
  QacLaObject* createCustomVarEval(void* handle, const char* name = nullptr);
  QacLaObject* createCustomValueEval(void* handle, const char* name = nullptr);
  QacLaObject* createCustomVarChooser(void* handle, const char* name = nullptr);
  QacLaObject* createCustomValueChooser(void* handle, const char* name = nullptr);
  QacLaObject* createSelectRandomVar(const char* name = nullptr);
  QacLaObject* createSelectRandomValue(const char* name = nullptr);
  QacLaObject* createSelectSmallest(QacLaObject* eval, long type, double parameter, const char* name = nullptr);
  QacLaObject* createSelectLargest(QacLaObject* eval, long type, double parameter, const char* name = nullptr);
  // The catalog forms check the parameter: a tolerance (evaluator first) may
  // not be negative, a count (parameter first) not below 1.
  QacLaObject* createSelectSmallestFromCatalog(long type, QacLaObject* eval, double parameter);
  QacLaObject* createSelectSmallestFromCatalog(long type, double parameter, QacLaObject* eval);
  QacLaObject* createSelectLargestFromCatalog(long type, QacLaObject* eval, double parameter);
  QacLaObject* createSelectLargestFromCatalog(long type, double parameter, QacLaObject* eval);
  // No default names: the three forms would be ambiguous.
  QacLaObject* createIntegerSearchPhase(QacLaObject* vars, QacLaObject* varChooser, QacLaObject* valueChooser,
                                        const char* name);
  QacLaObject* createIntegerSearchPhase(QacLaObject* varChooser, QacLaObject* valueChooser, const char* name);
  QacLaObject* createIntegerSearchPhase(QacLaObject* vars, const char* name);
  QacLaObject* createSetTimesSearchPhase(QacLaObject* intervals, const char* name = nullptr);
  QacLaObject* createRankSearchPhase(QacLaObject* sequences, const char* name = nullptr);
  QacLaObject* createSetStatusesSearchPhase(QacLaObject* intervals, const char* name = nullptr);
  QacLaObject* createSlopePiecewiseLinear(QacLaObject* x, QacLaObject* points, QacLaObject* slopes, double refX,
                                          double refY, const char* name = nullptr);
  QacLaObject* createCoordinatePiecewiseLinear(QacLaObject* x, double firstSlope, QacLaObject* points,
                                               QacLaObject* values, double lastSlope, const char* name = nullptr);
  QacLaObject* createAllowedAssignments(QacLaObject* exprs, QacLaObject* tuples, const char* name = nullptr);
  QacLaObject* createForbiddenAssignments(QacLaObject* exprs, QacLaObject* tuples, const char* name = nullptr);
  QacLaObject* createIntMember(QacLaObject* x, QacLaObject* values, const char* name = nullptr);
  QacLaObject* createNotMember(QacLaObject* x, QacLaObject* values, const char* name = nullptr);
  QacLaObject* createInverse(QacLaObject* f, QacLaObject* invf, const char* name = nullptr);
  QacLaObject* createIndexOf(QacLaObject* exprs, long monitoredValue, long defaultValue, const char* name = nullptr);
  QacLaObject* createAllDiff(QacLaObject* exprs, const char* name = nullptr);
  QacLaObject* createCountDifferent(QacLaObject* exprs, const char* name = nullptr);
  QacLaObject* createSubCircuit(QacLaObject* exprs, const char* name = nullptr);
  QacLaObject* createStrong(QacLaObject* exprs, const char* name = nullptr);
  QacLaObject* createDistribute(QacLaObject* counts, QacLaObject* values, QacLaObject* exprs,
                                const char* name = nullptr);
  QacLaObject* createDistribute(QacLaObject* counts, QacLaObject* exprs, const char* name = nullptr);
  QacLaObject* createDistance(QacLaObject* x, QacLaObject* y, const char* name = nullptr);
  QacLaObject* createAsymDistance(QacLaObject* x, QacLaObject* y, const char* name = nullptr);
  QacLaObject* createEqAsymDistance(QacLaObject* x, QacLaObject* y, QacLaObject* z, const char* name = nullptr);
  QacLaObject* createMinDistance(QacLaObject* x, QacLaObject* y, long distance, const char* name = nullptr);
  QacLaObject* createMaxDistance(QacLaObject* x, QacLaObject* y, long distance, const char* name = nullptr);
  QacLaObject* createAllMinDistance(QacLaObject* exprs, long distance, const char* name = nullptr);
  QacLaObject* createPack(QacLaObject* load, QacLaObject* where, QacLaObject* size, QacLaObject* used,
                          const char* name = nullptr);
  QacLaObject* createBinarySPEqual(QacLaObject* coefs, QacLaObject* exprs, long target, const char* name = nullptr);
  QacLaObject* createSequence(long min, long max, long width, QacLaObject* exprs, QacLaObject* values,
                              QacLaObject* cards, const char* name = nullptr);
  QacLaObject* createSpread(QacLaObject* exprs, QacLaObject* mean, QacLaObject* deviation,
                            const char* name = nullptr);
  QacLaObject* createAbstraction(QacLaObject* y, QacLaObject* x, QacLaObject* values, long abstractValue,
                                 const char* name = nullptr);
  QacLaObject* createBoolAbstraction(QacLaObject* y, QacLaObject* x, QacLaObject* values,
                                     const char* name = nullptr);
  QacLaObject* createLexicographic(QacLaObject* x, QacLaObject* y, const char* name = nullptr);
  QacLaObject* createStrictLexicographic(QacLaObject* x, QacLaObject* y, const char* name = nullptr);
  QacLaObject* createTableElement(QacLaObject* x, QacLaObject* values, QacLaObject* y, const char* name = nullptr);
  QacLaObject* createEqualOrEscape(QacLaObject* x, QacLaObject* y, long escapeValue, const char* name = nullptr);
  QacLaObject* createAffine(long coef, QacLaObject* x, long offset, const char* name = nullptr);
  QacLaObject* createClause(QacLaObject* signs, QacLaObject* vars, const char* name = nullptr);
  QacLaObject* createClause(QacLaObject* vars, const char* name = nullptr);
  QacLaObject* createLinear01Leq(QacLaObject* coefs, QacLaObject* vars, double rhs, const char* name = nullptr);
  QacLaObject* createMixedLinear01Leq(QacLaObject* coefs, QacLaObject* vars, double rhsCoef, QacLaObject* rhsVar,
                                      double rhsConstant, const char* name = nullptr);
  QacLaObject* createTwoVarLeq(long leftCoef, QacLaObject* leftVar, long leftConstant, long rightCoef,
                               QacLaObject* rightVar, const char* name = nullptr);

  // Variables.
  QacLaIntVar* createIntVar(long lower, long upper, long count, const long* values, const char* name = nullptr);
  QacLaIntVar* createVerbatimIntermediateIntVar(long lower, long upper, long count, const long* values,
                                                const char* name = nullptr);
  QacLaIntVar* createPersistentIntVar(long lower, long upper, long count, const long* values,
                                      const char* name = nullptr);
  QacLaIntVar* createIntermediateBoolVar(long lower, long upper, const char* name = nullptr);
  QacLaIntVar* createPersistentBoolVar(long lower, long upper, const char* name = nullptr);
  QacLaFloatVar* createFloatVar(double lower, double upper, const char* name = nullptr);
  QacLaFloatVar* createPersistentFloatVar(double lower, double upper, const char* name = nullptr);
  long* createDomain(long count, const long* values, long& outCount);
  void freeDomain(long* values);

  // Objectives.
  QacLaObjective* createObjective(long minimize, QacLaObject* expr, const char* name = nullptr);
  QacLaObjective* createObjective(long minimize, long kind, QacLaObject* array, const char* name = nullptr);
  QacLaObjective* createObjectiveFromCatalog(unsigned subtype, QacLaObject* argument, const char* name = nullptr);

  // Scratch lists reused by builders.
  std::vector<long>& getIntScratch() { return _intScratch; }
  std::vector<QacLaObject*>& getNodeScratch() { return _nodeScratch; }
  std::vector<QacLaObject*>& getFlavorCheckStack() { return _flavorCheck; }

  // Builds a node of class T in the model's memory (steps 1-3 of construction).
  template <class T, class... Args>
  T* newNode(Args&&... args) {
    void* block = allocBlock(sizeof(T));
    try {
      return new (block) T(this, static_cast<Args&&>(args)...);
    } catch (...) {
      freeBlock(block, sizeof(T));
      throw;
    }
  }
  // Names the new node, sets its flavor and shares it when sharing is on.
  QacLaObject* finishNode(QacLaObject* node, const char* name, QacLaFlavor flavor, bool checkChildren = true,
                          bool share = true);

 private:
  friend class QacLaObject;
  struct ReleaseEntry {
    QacLaObject* node;
    long remaining;
  };
  void freeTables();
  QacLaObject* cloneNode(const QacLaObject* node, QacLaModel* target) const;
  void recountAddedFalse();
  void growNodeTable(long id);
  QacLaConstant* newConstant(double value, const char* name);
  QacLaObject* buildUnary(QacLaType type, QacLaObject* x, QacLaFlavor flavor, const char* name);
  QacLaObject* buildBinary(QacLaType type, QacLaObject* a, QacLaObject* b, QacLaFlavor flavor, const char* name,
                           bool ordered);
  void unlinkNewNode(QacLaObject* node);
  void replaceInParent(QacLaObject* parent, QacLaObject* old, QacLaObject* by);

  std::string _name;
  QacFastAllocator _allocator;
  long _nextId = 0;
  std::vector<QacLaObject*> _nodes;
  std::vector<char*> _names;
  std::vector<QacLaFastChildReplace*> _fastReplacers;
  long _fastReplaceThreshold;
  long _countByType[QacLaNbTypes];
  bool _hasPresolveContext = false;
  const char* _presolveContextName = nullptr;
  std::ostream* _out;
  std::vector<QacLaObject*> _releaseStack;
  std::vector<ReleaseEntry> _releaseList;
  std::vector<long> _releaseIndex;
  long _addedFalseCount = 0;
  QacLaErrorReporter* _reporter;
  QacLaCatalog* _catalog;
  std::vector<QacLaLocation> _locations;
  std::vector<char*> _fileNames;
  QacLaLocation _pendingLocation;
  QacZTRHashBase<QacLaModel*, double, QacLaHashConstants, QacLaConstant*> _constants;
  bool _sharing = false;
  QacZTRHashBase<QacLaModel*, QacLaObject*, QacHashLaObject, void> _sharingTable;
  std::vector<long> _intScratch;
  std::vector<QacLaObject*> _nodeScratch;
  std::vector<std::pair<char*, QacLaObject*>> _aliases;
  std::vector<std::pair<char*, QacLaObject*>> _kpis;
  long _fileKpiCount = 0;
  bool _locked = false;
  QacLaSymbolTable* _symbols = nullptr;
  std::vector<unsigned char> _eqMarkers;
  std::vector<QacLaObject*> _flavorCheck;
  std::vector<Message> _messages;
};

// Grows `table` so that index `i` is valid: capacity to the next power of two
// above i, entries from the old size up to i set to `fill`.
template <class T>
void QacLaUseIndex(std::vector<T>& table, long i, const T& fill) {
  if (i < long(table.size())) return;
  if (i >= long(table.capacity())) table.reserve(std::size_t(QacLaPow2AtLeast(i + 1)));
  table.resize(std::size_t(i + 1), fill);
}

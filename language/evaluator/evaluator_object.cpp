// The evaluator object: construction, registration, clear, extraction
// dispatch, the roads to a node and the value readers.
#include <cmath>
#include <cstring>
#include <new>
#include <sstream>
#include <string>

#include "language/arrays/end_collection.h"
#include "language/arrays/map.h"
#include "language/arrays/set_table.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/constraint_logic.h"
#include "language/evaluator/eval_iterator.h"
#include "language/evaluator/homomorphism.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/evaluator/normalizer.h"
#include "language/evaluator/set_nodes.h"
#include "language/evaluator/substitution.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/schema.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tuple_expr.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/env/hash.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable.h"

namespace {
long IntKeyHash(long key, long n) { return QorIntegerHashFunction(key, n); }
long IntKeyComp(long a, long b) { return a == b; }
long FloatKeyHash(double key, long n) { return QorFloatHashFunction(key, n); }
long FloatKeyComp(double a, double b) { return a == b; }
long AddrHash(void* key, long n) { return QorAddressHashFunction(key, n); }
long AddrComp(void* a, void* b) { return a == b; }

typedef QorEnvHashTable<void*, void*> AddressTable;

AddressTable* makeAddressTable(QorGenAlloc* alloc) {
  return new (alloc->alloc(sizeof(AddressTable))) AddressTable(alloc, 31, &AddrHash, &AddrComp, false);
}

void destroyAddressTable(AddressTable* t) {
  if (!t) return;
  t->~AddressTable();
}
}  // namespace

QorAdvModelEvaluatorI::QorAdvModelEvaluatorI(QorEnvI* env)
    : QorModelEvaluatorI(env),
      currentStamp(1),
      status(0),
      jumpArmed(0),
      overflowSeen(0),
      postingFilters(0),
      modelChanged(0),
      stateLevel(0),
      workAllocator(&_work),
      nodeAllocator(&_nodes),
      queue(makeQueue()),
      trail(makeTrail()),
      indexStack(this, 8),
      inMembershipTest(0),
      inPatternNormalization(0),
      extractorTable(env),
      changerTable(env) {
  construct(false);
}

QorAdvModelEvaluatorI::QorAdvModelEvaluatorI(QorAlgorithmI* owner)
    : QorModelEvaluatorI(owner),
      currentStamp(1),
      status(0),
      jumpArmed(0),
      overflowSeen(0),
      postingFilters(0),
      modelChanged(0),
      stateLevel(0),
      workAllocator(&_work),
      nodeAllocator(&_nodes),
      queue(makeQueue()),
      trail(makeTrail()),
      indexStack(this, 8),
      inMembershipTest(0),
      inPatternNormalization(0),
      extractorTable(owner->getEnv()),
      changerTable(owner->getEnv()) {
  construct(true);
}

void QorAdvModelEvaluatorI::construct(bool registerEarly) {
  QorEnvI* env = getEnv();
  _modelEvaluator = this;
  try {
    keptNodes = new (env) QorSetTable(env, 31);
    nodeGenAlloc = new (workAllocator->allocate(sizeof(QorStackGenAlloc))) QorStackGenAlloc(nodeAllocator);
    substitutionManager =
        new (workAllocator->allocate(sizeof(QorSubstitutionManager))) QorSubstitutionManager(workAllocator);
    substitutionDataVector = new (workAllocator->allocate(sizeof(QorSubstitutionDataVectorI)))
        QorSubstitutionDataVectorI(substitutionManager);
    defaultConstraint = makeDefaultConstraint();
    normalizer = new (workAllocator->allocate(sizeof(QorEvalNormalizer))) QorEvalNormalizer(this);
    if (registerEarly) registerAll();
    makeTables();
    getTrue();
    getFalse();
    if (!registerEarly) registerAll();
  } catch (...) {
    QorEvalTableReset(changerTable);
    QorEvalTableReset(extractorTable);
    throw;
  }
}

void QorAdvModelEvaluatorI::makeTables() {
  QorGenAlloc* alloc = getEnv()->getGeneralAllocator();
  collectionClones = makeAddressTable(alloc);
  schemaClones = makeAddressTable(alloc);
  intConstants = new (alloc->alloc(sizeof(QorEnvHashTable<long, void*>)))
      QorEnvHashTable<long, void*>(alloc, 31, &IntKeyHash, &IntKeyComp, false);
  floatConstants = new (alloc->alloc(sizeof(QorEnvHashTable<double, void*>)))
      QorEnvHashTable<double, void*>(alloc, 31, &FloatKeyHash, &FloatKeyComp, false);
  symbolConstants = makeAddressTable(alloc);
  tupleConstants = makeAddressTable(alloc);
  prodMemo = makeAddressTable(alloc);
  divMemo = makeAddressTable(alloc);
  sumMemo = makeAddressTable(alloc);
}

QorAdvModelEvaluatorI::~QorAdvModelEvaluatorI() {
  extractionCounter = 0;
  invalidateIterators();
  if (keptNodes) {
    keptNodes->forEach([](void* n) { static_cast<QorEvalExprI*>(n)->releaseAllResources(); });
    delete keptNodes;
    keptNodes = nullptr;
  }
  QorGenAlloc* alloc = getEnv()->getGeneralAllocator();
  auto drop = [alloc](AddressTable*& t) {
    if (!t) return;
    destroyAddressTable(t);
    alloc->free(t, sizeof(AddressTable));
    t = nullptr;
  };
  if (intConstants) {
    intConstants->~QorEnvHashTable<long, void*>();
    alloc->free(intConstants, sizeof(*intConstants));
  }
  if (floatConstants) {
    floatConstants->~QorEnvHashTable<double, void*>();
    alloc->free(floatConstants, sizeof(*floatConstants));
  }
  drop(symbolConstants);
  drop(tupleConstants);
  if (tupleSetsBySchema) {
    for (QorEnvHashTable<const QorTupleSchemaI*, QorTupleSetI*>::Iterator it(*tupleSetsBySchema); it.ok(); ++it)
      QorTupleSet(it.getValue()).end();
    tupleSetsBySchema->~QorEnvHashTable<const QorTupleSchemaI*, QorTupleSetI*>();
    alloc->free(tupleSetsBySchema, sizeof(*tupleSetsBySchema));
    tupleSetsBySchema = nullptr;
  }
  if (patternTable) {
    patternTable->~QorEnvHashTable<QorEvalTuplePatternI*, QorEvalTuplePatternI*>();
    alloc->free(patternTable, sizeof(*patternTable));
    patternTable = nullptr;
  }
  drop(prodMemo);
  drop(divMemo);
  drop(sumMemo);
  if (collectionClones) {
    if (QorEndCollectionCallbackI::HasInstance(getEnv())) {
      QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(getEnv());
      for (AddressTable::Iterator it(*collectionClones); it.ok(); ++it)
        cb->endCollection(static_cast<QorRttiEnvObjectI*>(it.getValue()));
    }
  }
  drop(collectionClones);
  drop(schemaClones);
  QorEvalTableFreeHandlers(changerTable);
  QorEvalTableFreeHandlers(extractorTable);
  QorEvalTableReset(changerTable);
  QorEvalTableReset(extractorTable);
  for (QorEvalPathArray* p : freePathArrays) p->size = 0;
  if (nodeGenAlloc) nodeGenAlloc->~QorStackGenAlloc();
}

void QorAdvModelEvaluatorI::registerAll() {
  QorModelEvaluatorCommonExtractor::RegisterInto(extractorTable);
  QorModelEvaluatorCommonChanger::RegisterInto(changerTable);
  if (QorExtractorRegistration hook = getEnv()->getExtractors()) hook(this);
}

void QorAdvModelEvaluatorI::registerExtractor(long typeIndex, QorModelEvaluatorInnerExtractor* extractor) {
  QorEvalRegister(extractorTable, typeIndex, extractor);
}

void QorAdvModelEvaluatorI::registerChanger(long typeIndex, QorModelEvaluatorInnerChanger* changer) {
  QorEvalRegister(changerTable, typeIndex, changer);
}

QorGenAlloc* QorAdvModelEvaluatorI::getNodeGenAlloc() const { return nodeGenAlloc; }

void QorAdvModelEvaluatorI::emptyTables() {
  intConstants->clear();
  floatConstants->clear();
  symbolConstants->clear();
  tupleConstants->clear();
  // Inner memo tables live in the node allocator: their entries go with it.
  prodMemo->clear();
  divMemo->clear();
  sumMemo->clear();
  if (QorEndCollectionCallbackI::HasInstance(getEnv())) {
    QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(getEnv());
    for (AddressTable::Iterator it(*collectionClones); it.ok(); ++it)
      cb->endCollection(static_cast<QorRttiEnvObjectI*>(it.getValue()));
  }
  collectionClones->clear();
  if (tupleSetsBySchema) {
    for (QorEnvHashTable<const QorTupleSchemaI*, QorTupleSetI*>::Iterator it(*tupleSetsBySchema); it.ok(); ++it)
      QorTupleSet(it.getValue()).end();
    tupleSetsBySchema->clear();
  }
  if (patternTable) patternTable->clear();
}

void QorAdvModelEvaluatorI::clear() {
  trueNode = nullptr;
  falseNode = nullptr;
  emptyTables();
  if (extractionCounter == 0) return;
  extractionCounter = 0;
  invalidateIterators();
  keptNodes->forEach([](void* n) { static_cast<QorEvalExprI*>(n)->releaseAllResources(); });
  keptNodes->clear();
  clearQueue();
  clearTrail();
  stateLevel = 0;
  indexStack.setTop(-1);
  substitutionManager->clear();
  normalizer->clear();
  _modelEvaluator = nullptr;
  if (touchedOverflow) {
    try {
      QorAlgorithmI::clear();
    } catch (...) {
      _modelEvaluator = this;
      throw;
    }
  } else {
    // Only the entries extracted since the last clear can be set.
    _extractFailures->setSize(0);
    _removeFailures->setSize(0);
    for (long id : touchedIds) {
      if (id < 0 || id >= _tableSize) continue;
      _dataTable[id] = nullptr;
      _useCounts[id] = 0;
    }
    _model = nullptr;
  }
  touchedIds.clear();
  touchedOverflow = false;
  _modelEvaluator = this;
  _nodes.reset();
  status = 0;
  countNode = nullptr;
  dummyNode = nullptr;
  modelChanged = 0;
  currentStamp = 1;
  instantiationCounter = 1;
  modelNode = nullptr;
  freeExprCells = nullptr;
}

// --- extraction dispatch ---

long QorAdvModelEvaluatorI::doExtract(const QorExtractableI* object, void** node) {
  ++extractionCounter;
  noteTouched(object->getId());
  try {
    return QorEvalRunExtractor(extractorTable, this, object, node) ? 1 : 0;
  } catch (const QorAdvModelEvaluator::AggregateFilter&) {
    throw;
  } catch (QorGenerator::InvalidFilter& e) {
    if (!e.getContext()) e.setContext(object);
    throw;
  } catch (const QorGenerator::MultipleDefinition&) {
    throw;
  } catch (const QorGenerator::OutOfScope&) {
    throw;
  } catch (const QorAdvModelEvaluator::AggregateSetBody&) {
    throw;
  } catch (const QorWrongUsage&) {
    throw;
  } catch (const QorInvalidExpression&) {
    throw;
  } catch (const QorMapOutOfBoundException&) {
    throw;
  } catch (const QorAdvModelEvaluator::Overflow&) {
    throw;
  } catch (const QorModelEvaluator::Unbound&) {
    // Not among the kinds that leave extraction: a node that cannot be
    // built yet.
    return 0;
  } catch (const QorException&) {
    return 0;
  }
}

void QorAdvModelEvaluatorI::checkHasNotChanged() const {
  if (modelChanged) throw QorAlgorithm::Exception("Model has been changed", 0);
}

QorEvalExprI* QorAdvModelEvaluatorI::getExpr(const QorExtractableI* object) const {
  checkHasNotChanged();
  long id = object->getId();
  if (QorAlgorithmDataVectorI* v = getDataVector()) return static_cast<QorEvalExprI*>(v->getData(id));
  return static_cast<QorEvalExprI*>(getData(id));
}

void QorAdvModelEvaluatorI::applyDefaultChange() {
  if (getModel())
    modelChanged = 1;
  else
    clear();
}

QorEvalExprI* QorAdvModelEvaluatorI::doGetExpr(const QorExtractableI* object) {
  long id = object->getId();
  if (getUseCount(id) > 0) {
    bool recorded = getDataVector() ? getDataVector()->hasData(id) != 0 : getData(id) != nullptr;
    if (recorded) return getExpr(object);
    _useCounts[id] = 0;
  }
  extract(object);
  return getExpr(object);
}

QorEvalExprI* QorAdvModelEvaluatorI::fetchExpr(const QorExtractableI* object) const {
  QorEvalExprI* node = getExpr(object);
  if (!node) throw QorAlgorithm::NotExtractedException(this, object);
  return node;
}

QorEvalExprI* QorAdvModelEvaluatorI::extractExpr(const QorExtractableI* object) {
  extract(object);
  return fetchExpr(object);
}

QorEvalExprI* QorAdvModelEvaluatorI::extractAndNormalize(const QorExtractableI* object) {
  long id = object->getId();
  if (!getDataVector() && uses(id)) {
    ++_useCounts[id];
    return fetchExpr(object);
  }
  try {
    extract(object);
  } catch (const QorAdvModelEvaluator::AggregateFilter&) {
    throw;
  } catch (const QorAlgorithm::ExtractFailure&) {
    throw QorAlgorithm::CannotExtractException(this, object);
  }
  QorEvalExprI* node = fetchExpr(object);
  normalizeEvaluated(object);
  return node;
}

void QorAdvModelEvaluatorI::normalizeEvaluated(const QorExtractableI* object) {
  QorEvalExprI* node = fetchExpr(object);
  normalizer->reset(object);
  if (indexStack.getTop() < 0) {
    node->normalize(*normalizer);
    return;
  }
  // Bring the comprehensions being enumerated into scope.
  QorEvalNormalizer::State first = normalizer->pushState(this);
  bool pushed = false;
  try {
    for (long i = 0; i <= indexStack.getTop(); ++i) {
      QorEvalNormalizer::State s = normalizer->pushState(indexStack.getEntry(i).generator);
      if (!pushed) first = s;
      pushed = true;
    }
    node->normalize(*normalizer);
  } catch (...) {
    if (pushed) normalizer->popState(first);
    throw;
  }
  if (pushed) normalizer->popState(first);
}

QorEvalIntExprI* QorAdvModelEvaluatorI::getIntExpr(const QorIntExprI* expr) const {
  QorEvalExprI* node = fetchExpr(expr);
  if (!node->isInteger()) throw QorAlgorithm::Exception("Not an integer.", 0);
  return static_cast<QorEvalIntExprI*>(node);
}

QorEvalNumExprI* QorAdvModelEvaluatorI::getNumExpr(const QorNumExprI* expr) const {
  return static_cast<QorEvalNumExprI*>(fetchExpr(expr));
}

QorEvalHomomorphismI* QorAdvModelEvaluatorI::getHomomorphism(const QorExtractableI* object) const {
  QorEvalExprI* node = fetchExpr(object);
  return QorEvalHomomorphismOf(node);
}

long QorAdvModelEvaluatorI::getIndexValue(const QorIntIndexI* index) const {
  QorEvalExprI* node = getExpr(index);
  if (!node) throw QorWrongUsage("can not extract", 0);
  return static_cast<QorEvalIntIndexI*>(node)->getSubstitution();
}

double QorAdvModelEvaluatorI::getIndexValue(const QorNumIndexI* index) const {
  QorEvalExprI* node = getExpr(index);
  if (!node) throw QorWrongUsage("can not extract", 0);
  return static_cast<QorEvalNumIndexI*>(node)->getSubstitution();
}

// --- changes and removals ---

long QorAdvModelEvaluatorI::doApply(const QorChange* change, void** data, const QorExtractableI*) {
  if (getDataVector())
    throw QorAlgorithm::Exception("QorModelEvaluator: cannot change model during substitution", 0);
  QorModelEvaluatorInnerChanger* changer = QorEvalFindChanger(changerTable, change);
  if (changer) {
    try {
      return changer->apply(this, change, data) ? 1 : 0;
    } catch (const QorException&) {
      return 0;
    }
  }
  modelChanged = 1;
  return 1;
}

long QorAdvModelEvaluatorI::doRemove(const QorExtractableI* object, void*) {
  long id = object->getId();
  bool has = getDataVector() ? getDataVector()->hasData(id) != 0 : getData(id) != nullptr;
  if (has) clear();
  return 1;
}

bool QorAdvModelEvaluatorI::isGround(const QorExtractableI* object) const {
  auto* self = const_cast<QorAdvModelEvaluatorI*>(this);
  self->setMaxId(object->getId());
  QorEvalExprI* node = getExpr(object);
  if (!node) {
    if (object->getTypeInfo() == QorNumVarI::GetTypeInfo()) return true;
    self->extract(object);
    node = getExpr(object);
    if (!node) throw QorAlgorithm::NotExtractedException(this, object);
  }
  return node->isGround();
}

bool QorAdvModelEvaluatorI::isDecisionExpr(const QorExtractableI* object) const {
  auto* self = const_cast<QorAdvModelEvaluatorI*>(this);
  self->setMaxId(object->getId());
  QorEvalExprI* node = getExpr(object);
  if (!node) {
    if (object->getTypeInfo() == QorNumVarI::GetTypeInfo()) return true;
    self->extract(object);
    node = getExpr(object);
    if (!node) throw QorAlgorithm::NotExtractedException(this, object);
  }
  return node->isDecision();
}

bool QorAdvModelEvaluatorI::hasSubstitutionExpr(const QorNumExprI* expr) const {
  QorEvalExprI* node = getExpr(expr);
  if (!node || !node->isNumeric()) return false;
  return static_cast<QorEvalNumExprI*>(node)->hasSubstitutionExpr(1);
}

QorNumExprI* QorAdvModelEvaluatorI::getSubstitutionAsNumExpr(const QorNumExprI* expr) const {
  QorEvalExprI* node = getExpr(expr);
  if (!node || !node->isNumeric()) return nullptr;
  return static_cast<QorEvalNumExprI*>(node)->getSubstitutionAsNumExpr();
}

// --- value readers of the evaluator ---

double QorAdvModelEvaluatorI::getObjValue() const { throw QorAlgorithm::NoObjectiveException(this); }
double QorAdvModelEvaluatorI::getValue(const QorObjectiveI*) const { throw QorAlgorithm::NoObjectiveException(this); }

namespace {
bool inUse(const QorAdvModelEvaluatorI* ev, const QorExtractableI* x) { return ev->uses(x->getId()); }
}  // namespace

double QorAdvModelEvaluatorI::getValue(const QorNumVarI* var) const {
  if (!inUse(this, var)) throw QorAlgorithm::NotExtractedException(this, var);
  auto* node = static_cast<QorEvalNumExprI*>(fetchExpr(var));
  double lo = node->getLB(), hi = node->getUB();
  if (lo == hi) return lo;
  throw QorAlgorithm::Exception("Variable not evaluated.", 0);
}

long QorAdvModelEvaluatorI::getIntValue(const QorNumVarI* var) const {
  if (!inUse(this, var)) throw QorAlgorithm::NotExtractedException(this, var);
  if (var->getType() == QORFLOAT) throw QorAlgorithm::Exception("QorAlgorithm::getIntValue not an integer variable", 0);
  QorEvalExprI* node = fetchExpr(var);
  if (!node->isInteger()) throw QorAlgorithm::Exception("Variable not evaluated.", 0);
  auto* n = static_cast<QorEvalIntExprI*>(node);
  n->refresh();
  if (n->min == n->max) return n->min;
  throw QorAlgorithm::Exception("Variable not evaluated.", 0);
}

double QorAdvModelEvaluatorI::getValue(const QorConstraintI* ct) const {
  if (!inUse(this, ct)) throw QorAlgorithm::NotExtractedException(this, ct);
  auto* n = static_cast<QorEvalIntExprI*>(fetchExpr(ct));
  n->refresh();
  if (n->min == n->max) return static_cast<double>(n->min);
  throw QorAlgorithm::Exception("Constraint not evaluated.", 0);
}

bool QorAdvModelEvaluatorI::isBound(const QorExtractableI* object) const {
  auto* self = const_cast<QorAdvModelEvaluatorI*>(this);
  if (!uses(object->getId())) {
    try {
      self->extract(object);
      if (!object->isNumExpr()) throw QorWrongUsage("can not call QorAdvModelEvaluatorI::isBound", 0);
      self->normalizeEvaluated(object);
      QorEvalExprI* node = fetchExpr(object);
      return static_cast<QorEvalIndexExprI*>(node)->isBound();
    } catch (const QorInvalidExpression&) {
      // A division by zero and the like is an error of the model, not a value yet unknown.
      throw;
    } catch (const QorException&) {
      return false;
    }
  }
  if (!getDataVector()) ++self->_useCounts[object->getId()];
  if (!object->isNumExpr()) throw QorWrongUsage("can not call QorAdvModelEvaluatorI::isBound", 0);
  QorEvalExprI* node = getExpr(object);
  if (!node) return false;
  try {
    return static_cast<QorEvalIndexExprI*>(node)->isBound();
  } catch (const QorInvalidExpression&) {
    throw;
  } catch (const QorException&) {
    return false;
  }
}

double QorAdvModelEvaluatorI::evaluate(QorNumExprI* expr) {
  auto* getter = dynamic_cast<const QorModelEvaluatorSolutionGetterI*>(getSolutionGetter());
  bool converted = getter && getter->isConvertAllIntVars();
  // Decision expressions are rebuilt from the getter's current values.
  if (converted && expr->isDecisionExpr() && !expr->isType(QorNumVarI::GetTypeInfo())) {
    extractionCounter = extractionCounter ? extractionCounter : 1;
    clear();
  }
  QorEvalExprI* node = extractAndNormalize(expr);
  if (converted && expr->isType(QorNumVarI::GetTypeInfo()))
    return getter->getNumValue(static_cast<const QorNumVarI*>(static_cast<QorExtractableI*>(expr)));
  auto* n = static_cast<QorEvalNumExprI*>(node);
  if (n->isBound()) return n->getTheLB();
  throw QorModelEvaluator::Unbound(node->extractable);
}

long QorAdvModelEvaluatorI::evaluate(QorIntExprI* expr) {
  QorEvalExprI* node;
  long id = expr->getId();
  if (!getDataVector() && uses(id)) {
    ++_useCounts[id];
    node = fetchExpr(expr);
  } else {
    node = extractAndNormalize(expr);
    if (node->isConstraint()) node->addObserver(getOrMakeDummyExpr());
  }
  auto* n = static_cast<QorEvalIntExprI*>(node);
  if (n->isBound()) {
    n->refresh();
    long result = n->min;
    n->assertFailed(expr);
    return result;
  }
  throw QorModelEvaluator::Unbound(node->extractable);
}

QorNumExprI* QorAdvModelEvaluatorI::evaluateToNumExpr(QorNumExprI* expr) {
  QorEvalExprI* node;
  long id = expr->getId();
  if (!getDataVector() && uses(id)) {
    ++_useCounts[id];
    node = fetchExpr(expr);
  } else {
    node = extractAndNormalize(expr);
  }
  auto* n = static_cast<QorEvalNumExprI*>(node);
  if (!n->supportSubstitution() || n->hasSubstitutionExpr(1)) return n->getSubstitutionAsNumExpr();
  if (n->hasSubstitutionAsNum()) {
    QorNumExpr value(QorEnv(expr->getEnv()), n->getSubstitutionAsNum());
    QorNumExprI* impl = value.getImpl();
    return impl;
  }
  std::ostringstream text;
  text << "'";
  node->display(text);
  text << "' is not supported here";
  throw QorWrongUsage(text.str().c_str(), 1);
}

// --- failure exits ---

void QorAdvModelEvaluatorI::fail() {
  inMembershipTest = 0;
  inPatternNormalization = 0;
  if (jumpArmed) throw QorEvalFailJump{};
  throw QorFailureJump("Unsupported use case.", 0);
}

void QorAdvModelEvaluatorI::makeIncorrectExpression(QorInvalidExprType type, QorExtractableI* object,
                                                    QorKalObject value1, QorKalObject value2) const {
  throw QorInvalidExpression(type, object, value1, value2);
}

// --- stores ---

QorEvalConstraintI* QorAdvModelEvaluatorI::makeDefaultConstraint() {
  return QorEvalConstConstraintI::MakeDefault(this);
}

QorEvalConstConstraintI* QorAdvModelEvaluatorI::getTrue() {
  if (!trueNode)
    trueNode = new (workAllocator->allocate(sizeof(QorEvalConstConstraintI)))
        QorEvalConstConstraintI(this, nullptr, 1);
  return trueNode;
}

QorEvalConstConstraintI* QorAdvModelEvaluatorI::getFalse() {
  if (!falseNode)
    falseNode = new (workAllocator->allocate(sizeof(QorEvalConstConstraintI)))
        QorEvalConstConstraintI(this, nullptr, 0);
  return falseNode;
}

QorEvalExprCell* QorAdvModelEvaluatorI::allocateExprCell(QorEvalExprCell* next, QorEvalExprI* node) {
  QorEvalExprCell* cell = freeExprCells;
  if (cell)
    freeExprCells = cell->next;
  else
    cell = static_cast<QorEvalExprCell*>(workAllocator->allocate(sizeof(QorEvalExprCell)));
  cell->next = next;
  cell->node = node;
  return cell;
}

void QorAdvModelEvaluatorI::freeExprCell(QorEvalExprCell* cell) {
  cell->next = freeExprCells;
  freeExprCells = cell;
}

QorEvalAnyCell* QorAdvModelEvaluatorI::allocateAnyCell(QorEvalAnyCell* next, void* value) {
  QorEvalAnyCell* cell = freeCells;
  if (cell)
    freeCells = cell->next;
  else
    cell = static_cast<QorEvalAnyCell*>(workAllocator->allocate(sizeof(QorEvalAnyCell)));
  cell->next = next;
  cell->value = value;
  return cell;
}

void QorAdvModelEvaluatorI::freeAnyCell(QorEvalAnyCell* cell) {
  cell->next = freeCells;
  freeCells = cell;
}

void QorAdvModelEvaluatorI::registerClone(QorDiscreteDataCollectionI* source, QorDiscreteDataCollectionI* clone,
                                          long share) {
  collectionClones->addWithoutCheck(source, clone);
  if (share && clone && QorEndCollectionCallbackI::HasInstance(clone->getEnv()))
    QorEndCollectionCallbackI::GetInstance(clone->getEnv())->shareCollection(clone);
}

QorDiscreteDataCollectionI* QorAdvModelEvaluatorI::hasClone(QorDiscreteDataCollectionI* source) const {
  AddressTable::Entry* e = collectionClones->lookup(source);
  return e ? static_cast<QorDiscreteDataCollectionI*>(e->value) : nullptr;
}

void QorAdvModelEvaluatorI::unregisterClone(QorDiscreteDataCollectionI* source) { collectionClones->remove(source); }

void QorAdvModelEvaluatorI::registerClone(const QorTupleSchemaI* source, const QorTupleSchemaI* clone) {
  schemaClones->addWithoutCheck(const_cast<QorTupleSchemaI*>(source), const_cast<QorTupleSchemaI*>(clone));
}

const QorTupleSchemaI* QorAdvModelEvaluatorI::hasClone(const QorTupleSchemaI* source) const {
  AddressTable::Entry* e = schemaClones->lookup(const_cast<QorTupleSchemaI*>(source));
  return e ? static_cast<const QorTupleSchemaI*>(e->value) : nullptr;
}

void QorAdvModelEvaluatorI::unregisterClone(const QorTupleSchemaI* source) {
  schemaClones->remove(const_cast<QorTupleSchemaI*>(source));
}

void QorAdvModelEvaluatorI::keepNode(QorEvalExprI* node) { keptNodes->addWithoutCheck(node); }

void QorAdvModelEvaluatorI::forgetNode(QorEvalExprI* node) { keptNodes->remove(node); }

// --- substitutions ---

void QorAdvModelEvaluatorI::saveSubstitutionState(QorSubstitutionState& state) {
  substitutionManager->saveState(state);
}

void QorAdvModelEvaluatorI::restoreSubstitutionState(QorSubstitutionState& state) {
  substitutionManager->restoreState(state);
}

void QorAdvModelEvaluatorI::restoreSubstitutionTopState() { substitutionManager->restoreTopState(); }

void* QorAdvModelEvaluatorI::substitute(QorAlgorithmI* algorithm, const QorExtractableI* object) {
  if (algorithm == this) {
    extract(object);
  } else {
    QorAlgorithmDataVectorI* saved = algorithm->getDataVector();
    bool replace = saved != substitutionDataVector;
    if (replace) algorithm->setDataVector(substitutionDataVector);
    try {
      algorithm->extract(object);
    } catch (...) {
      if (replace) algorithm->setDataVector(saved);
      throw;
    }
    if (replace) algorithm->setDataVector(saved);
  }
  void* data = substitutionDataVector->getData(object->getId());
  substitutionManager->restoreTopState();
  return data;
}

QorMapIndexArray QorAdvModelEvaluatorI::makeMapIndexArray() const {
  QorMapIndexArray result(getEnv(), 0);
  for (long i = 0; i <= indexStack.getTop(); ++i) {
    QorEvalGeneratorI* g = indexStack.getEntry(i).generator;
    // A pattern generator also stands on the stack for the items it binds.
    if (indexStack.getEntry(i).key != reinterpret_cast<long>(g->indexKey)) continue;
    QorExtractableI* index = g->getIndexNode() ? g->getIndexNode()->extractable : nullptr;
    if (g->isTupleGenerator() && index)
      result.add(QorKalObject(QorTupleExprArg(static_cast<QorTupleExprI*>(index))));
    else if (g->isIntGenerator())
      result.add(QorKalObject(QorIntIndex(static_cast<QorIntIndexI*>(index))));
    else if (g->isNumGenerator())
      result.add(QorKalObject(QorNumIndex(static_cast<QorNumIndexI*>(index))));
    else if (g->isSymbolGenerator() && index)
      result.add(QorKalObject(QorExtractable(index)));
    else
      throw QorWrongUsage("QorAdvModelEvaluatorI::makeMapIndexArray : bad generator type", 0);
  }
  return result;
}

QorEvalPathArray* QorAdvModelEvaluatorI::takePathArray(long n) {
  QorEvalPathArray* path;
  if (!freePathArrays.empty()) {
    path = freePathArrays.back();
    freePathArrays.pop_back();
  } else {
    path = new (workAllocator->allocate(sizeof(QorEvalPathArray))) QorEvalPathArray(workAllocator);
  }
  path->size = 0;
  if (path->capacity < n) {
    long capacity = 1;
    while (capacity < n) capacity *= 2;
    auto* data = static_cast<long*>(path->allocator->allocate(capacity * sizeof(long)));
    if (path->data) path->allocator->free(path->data, path->capacity * sizeof(long));
    path->data = data;
    path->capacity = capacity;
  }
  return path;
}

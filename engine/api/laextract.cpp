// The engine-model extractor: construction and clearing, dispatch of one
// object to its extract object, the links both ways, the objective, the log
// of one constraint's extraction and the evaluation services.
#include "engine/api/laextract.h"

#include <new>

#include "engine/api/qorsolver.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {
// Capacity that makes index i valid: the smallest power of two above i.
long capacityFor(long i) {
  long capacity = 1;
  while (capacity <= i) capacity <<= 1;
  return capacity;
}

// Shrinks an array's storage to its size (none when empty).
template <class T>
void shrinkToSize(QacZTRExtArray<T>& a) {
  if (a.getSize() == 0)
    a.reset();
  else if (a.getCapacity() > a.getSize())
    a.reallocToSize(a.getSize());
}
}  // namespace

QorCP::MultipleObjException::MultipleObjException(QorObjectiveI* objective)
    : Exception(-1, "QorCP can not handle more than one objective object"), _objective(objective) {}

// ---------------------------------------------------------------------------
// Construction and lifetime

QorLaExtractorI::QorLaExtractorI(QorCPI* owner)
    : QorLaExtractorI(owner, owner, nullptr, owner->getPersistentAllocator()) {}

QorLaExtractorI::QorLaExtractorI(QorAlgorithmI* alg, QacLaModel* layerModel, QacAllocator* persistentAllocator)
    : QorLaExtractorI(nullptr, alg, layerModel, persistentAllocator) {}

QorLaExtractorI::QorLaExtractorI(QorCPI* owner, QorAlgorithmI* alg, QacLaModel* layerModel,
                                 QacAllocator* persistentAllocator)
    : solver(owner),
      algorithm(alg),
      model(layerModel),
      persistent(persistentAllocator),
      engine(nullptr),
      allocator(nullptr, "QorLaExtractorI"),
      extractorSets(&allocator),
      linkTable(&allocator),
      arrayCache(nullptr),
      objective(nullptr),
      intBuffer(&allocator),
      numBuffer(&allocator),
      objectBuffer(&allocator),
      logging(false),
      loggedExtractables(&allocator),
      loggedObjects(&allocator),
      labelCallback(nullptr),
      labelCallbackEnabled(true),
      defaultSet(nullptr),
      forAllRanges(nullptr),
      currentModelMember(nullptr) {
  try {
    defaultSet = QacNewIn<QorLaZTRExtractorSet>(&allocator, this);
    defaultSet->registerAll();
    extractorSets.add(defaultSet);
    arrayCache = QacNewIn<ArrayCache>(&allocator, &allocator, 1, 2.0);
    arrayCache->init();
    initForAllRangesContainer();
    attachSolver();
  } catch (...) {
    releaseTables();
    throw;
  }
}

void QorLaExtractorI::attachSolver() {
  if (solver && solver->getServiceEngine()) engine = solver->getServiceEngine();
}

void QorLaExtractorI::releaseTables() {
  clear();
  QacDestroyIn(&allocator, defaultSet);
  defaultSet = nullptr;
  extractorSets.reset();
  QacDestroyIn(&allocator, arrayCache);
  arrayCache = nullptr;
  if (forAllRanges) {
    endForAllRanges();
    QacDestroyIn(persistent, forAllRanges);
    forAllRanges = nullptr;
  }
}

QorLaExtractorI::~QorLaExtractorI() { releaseTables(); }

void QorLaExtractorI::clear() {
  linkTable.reset();
  intBuffer.reset();
  numBuffer.reset();
  objectBuffer.reset();
  loggedExtractables.reset();
  loggedObjects.reset();
  objective = nullptr;
  labelCallback = nullptr;
  labelCallbackEnabled = true;
}

void QorLaExtractorI::initialize() {
  clear();
  if (arrayCache) arrayCache->clear();
  initForAllRangesContainer();
}

void QorLaExtractorI::saveMemory() {
  intBuffer.reset();
  numBuffer.reset();
  objectBuffer.reset();
  shrinkToSize(linkTable);
  shrinkToSize(loggedExtractables);
  shrinkToSize(loggedObjects);
  QacDestroyIn(&allocator, arrayCache);
  arrayCache = nullptr;
  arrayCache = QacNewIn<ArrayCache>(&allocator, &allocator, 1, 2.0);
  arrayCache->init();
}

QacLaModel* QorLaExtractorI::getLayerModel() const { return solver ? solver->getLayerModel() : model; }

bool QorLaExtractorI::isTimeLimitReached() const { return solver && solver->isTimeLimitReached(); }

// ---------------------------------------------------------------------------
// Dispatch

QorLaObjectExtractor* QorLaExtractorI::getObjectExtractor(long typeIndex) const {
  for (long i = 0; i < extractorSets.getSize(); ++i) {
    QorLaExtractorSet* set = extractorSets[i];
    if (set->canExtract(typeIndex)) return set->getObjectExtractor(typeIndex);
  }
  return nullptr;
}

QorLaObjectExtractor* QorLaExtractorI::getObjectExtractor(const QorExtractableI* e) const {
  return getObjectExtractor(e->getTypeIndex());
}

void QorLaExtractorI::registerExtractor(QorLaExtractorSet* set) {
  set->registerAll();
  extractorSets.add(set);
}

QacLaObject* QorLaExtractorI::extractToLayer(const QorExtractableI* e) {
  QacLaObject* result = nullptr;
  if (QorLaObjectExtractor* x = getObjectExtractor(e)) result = x->extract(this, e);
  if (!result) failExtraction(e);
  const bool isModel = e->isType(QorModelI::GetTypeInfo());
  if (!isModel) {
    QacLaObject* node = result;
    if (node->getFlavor() == QacLaFlavor::Unknown) failExtraction(e);
    QacLaModel* layer = getLayerModel();
    if (!layer->getName(node) && e->getName()) layer->setName(node, e->getName());
    const long id = node->getId();
    bool linked = id < linkTable.getSize() && linkTable[id];
    if (logging) {
      loggedExtractables.add(e);
      if (!linked) loggedObjects.add(node);
    }
    if (!linked) linkSlot(id, e);
  }
  if (e->isConstraint()) callLabelCallback(const_cast<QorConstraintI*>(static_cast<const QorConstraintI*>(e)));
  return result;
}

void QorLaExtractorI::failExtraction(const QorExtractableI* e) {
  QacLaModel* layer = getLayerModel();
  QacLaErrorReporter* reporter = layer ? layer->getErrorReporter() : nullptr;
  if (reporter && reporter->_errors && reporter->_errors->getNbMessages() > 0) reporter->throwErrors();
  throw QorAlgorithm::CannotExtractException(algorithm, e);
}

QacLaObject* QorLaExtractorI::extractObject(const QorExtractableI* e) {
  algorithm->extract(e);
  return getExtracted(e);
}

QacLaObject* QorLaExtractorI::getExtracted(const QorExtractableI* e) const {
  if (!e) return nullptr;
  if (solver) return solver->getLayerData(e);
  return static_cast<QacLaObject*>(algorithm->getData(e->getId()));
}

void QorLaExtractorI::extract(const QorExtractableArray& array) {
  const long n = array.getSize();
  for (long i = 0; i < n; ++i) algorithm->extract(array[i]);
}

// ---------------------------------------------------------------------------
// Links

void QorLaExtractorI::linkSlot(long id, const QorExtractableI* e) {
  const long size = linkTable.getSize();
  if (id >= size) {
    if (id >= linkTable.getCapacity()) linkTable.reallocToSize(capacityFor(id));
    for (long i = size; i <= id; ++i) linkTable.add(nullptr);
  }
  linkTable[id] = e;
}

void QorLaExtractorI::addLink(QacLaObject* node, const QorExtractableI* e) {
  const long id = node->getId();
  if (id < linkTable.getSize() && linkTable[id]) return;
  linkSlot(id, e);
}

void QorLaExtractorI::forceLink(QacLaObject* node, const QorExtractableI* e) { linkSlot(node->getId(), e); }

void QorLaExtractorI::removeLink(QacLaObject* node) {
  if (!node) return;
  const long id = node->getId();
  if (id < 0 || id >= linkTable.getSize() || !linkTable[id]) return;
  const long objectId = linkTable[id]->getId();
  if (objectId < algorithm->getTableSize()) algorithm->setData(objectId, nullptr);
  linkTable[id] = nullptr;
}

void QorLaExtractorI::markUsed(const QorExtractable& e, void* data) {
  const long id = e.getId();
  if (id >= algorithm->getTableSize()) algorithm->setMaxId(id);
  algorithm->setData(id, data);
  algorithm->setUseCount(id, algorithm->getUseCount(id) + 1);
}

void QorLaExtractorI::addToKorvel(const QorExtractable& e, QacLaObject* node) {
  addLink(node, e.getImpl());
  markUsed(e, node);
}

void QorLaExtractorI::addToKorvelWithName(const QorExtractable& e, QacLaObject* node) {
  if (const char* name = getLayerModel()->getName(node)) e.getImpl()->setName(name);
  addToKorvel(e, node);
}

// ---------------------------------------------------------------------------
// Objective and log

void QorLaExtractorI::setObjective(QorObjectiveI* o) {
  if (objective) throw QorCP::MultipleObjException(o);
  objective = o;
}

void QorLaExtractorI::clearLogs() {
  loggedExtractables.reset();
  loggedObjects.reset();
}

// ---------------------------------------------------------------------------
// Scratch buffers and the array cache

QacLaObject** QorLaExtractorI::useObjectBuffer(long n) {
  if (objectBuffer.getCapacity() < n) objectBuffer.reallocToSize(capacityFor(n - 1));
  return objectBuffer.getData();
}

long* QorLaExtractorI::useIntBuffer(long n) {
  if (intBuffer.getCapacity() < n) intBuffer.reallocToSize(capacityFor(n - 1));
  return intBuffer.getData();
}

double* QorLaExtractorI::useNumBuffer(long n) {
  if (numBuffer.getCapacity() < n) numBuffer.reallocToSize(capacityFor(n - 1));
  return numBuffer.getData();
}

QacLaObject* QorLaExtractorI::findInArrayCache(const void* key) const {
  if (!arrayCache) return nullptr;
  auto* entry = arrayCache->find(key);
  return entry ? entry->value : nullptr;
}

void QorLaExtractorI::addToArrayCache(const void* key, QacLaObject* node) { arrayCache->unsafeAdd(key, node); }

// ---------------------------------------------------------------------------
// Evaluation services

namespace {
QorModelEvaluatorI* evaluatorOf(QorAlgorithmI* algorithm) {
  return dynamic_cast<QorModelEvaluatorI*>(algorithm->getModelEvaluator());
}
bool isGivenExpr(QorModelEvaluatorI* m, const QorNumExprI* e) {
  return m ? !m->isDecisionExpr(e) : !e->isDecisionExpr();
}
const QorNumVarI* asNumVar(const QorNumExprI* e) {
  return e->isType(QorNumVarI::GetTypeInfo()) ? static_cast<const QorNumVarI*>(e) : nullptr;
}
}  // namespace

double QorLaExtractorI::evaluate(QorNumExprI* e) const {
  if (!e) throw QorAlgorithm::ExtractFailure(nullptr);
  QorModelEvaluatorI* m = evaluatorOf(algorithm);
  if (m && isGivenExpr(m, e)) return m->evaluate(e);
  if (const QorNumVarI* v = asNumVar(e))
    if (v->getLB() == v->getUB()) return v->getLB();
  throw QorAlgorithm::ExtractFailure(nullptr);
}

long QorLaExtractorI::evaluate(QorIntExprI* e) const {
  if (!e) throw QorAlgorithm::ExtractFailure(nullptr);
  QorModelEvaluatorI* m = evaluatorOf(algorithm);
  if (m && isGivenExpr(m, e)) return m->evaluate(e);
  if (const QorNumVarI* v = asNumVar(e)) {
    if (v->getType() != QORFLOAT) {
      const long lb = static_cast<long>(v->getLB());
      if (static_cast<double>(lb) == v->getUB()) return lb;
    }
  }
  throw QorAlgorithm::ExtractFailure(nullptr);
}

bool QorLaExtractorI::isDecisionExpr(QorNumExprI* e) const {
  QorModelEvaluatorI* m = evaluatorOf(algorithm);
  return m ? m->isDecisionExpr(e) : e->isDecisionExpr();
}

bool QorLaExtractorI::mustBeEvaluated(QorNumExprI*) const { return true; }

// Services that only the language's extractor provides.
QacLaObject* QorLaExtractorI::getExtractedOrExtractTransitionMatrix(QorStateFunctionI*) {
  throw QorWrongUsage("QorStateFunctionI can be used only in KAL context!");
}

QacLaObject* QorLaExtractorI::getIntensity(QorIntervalVarI*) {
  throw QorWrongUsage("QorIntervalVarI can be used only in KAL context!");
}

QacLaObject* QorLaExtractorI::getSegmentedFunction(QorAdvExprPiecewiseLinearI*) {
  throw QorWrongUsage("QorAdvPiecewiseFunctionExprI can be used only in KAL context!");
}

QacLaObject* QorLaExtractorI::getSegmentedFunction(QorIntervalVarEvalI*) {
  throw QorWrongUsage("QorIntervalVarEvalI can be used only in KAL context!");
}

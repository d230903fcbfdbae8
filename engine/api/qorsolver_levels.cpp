// Per-constraint inference levels and the starting point of the solver object.
#include "engine/api/qorsolver_internal.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/engine/parameters.h"
#include "engine/core/instance/cpi.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/alldiff.h"
#include "modelling/expr/count_nodes.h"

using qorsolver::translated;

// --- table ---

QorCPInferenceLevelTable::QorCPInferenceLevelTable(QacAllocator* allocator)
    : _allocator(allocator), _buckets(nullptr), _bucketCount(16), _count(0) {
  _buckets = static_cast<Node**>(_allocator->allocBlock(sizeof(Node*) * (unsigned long)(_bucketCount)));
  for (long i = 0; i < _bucketCount; ++i) _buckets[i] = nullptr;
}

QorCPInferenceLevelTable::~QorCPInferenceLevelTable() {
  for (long i = 0; i < _bucketCount; ++i) {
    for (Node* n = _buckets[i]; n;) {
      Node* next = n->next;
      _allocator->freeBlock(n, sizeof(Node));
      n = next;
    }
  }
  _allocator->freeBlock(_buckets, sizeof(Node*) * (unsigned long)(_bucketCount));
}

long QorCPInferenceLevelTable::find(long id) const {
  for (const Node* n = _buckets[bucketOf(id)]; n; n = n->next)
    if (n->id == id) return n->level;
  return -1;
}

void QorCPInferenceLevelTable::set(long id, long level) {
  for (Node* n = _buckets[bucketOf(id)]; n; n = n->next) {
    if (n->id == id) {
      n->level = level;
      return;
    }
  }
  Node* node = static_cast<Node*>(_allocator->allocBlock(sizeof(Node)));
  const unsigned long b = bucketOf(id);
  *node = Node{id, level, _buckets[b]};
  _buckets[b] = node;
  if (++_count > _bucketCount) grow();
}

void QorCPInferenceLevelTable::grow() {
  const long oldCount = _bucketCount;
  Node** old = _buckets;
  _bucketCount = oldCount * 2;
  _buckets = static_cast<Node**>(_allocator->allocBlock(sizeof(Node*) * (unsigned long)(_bucketCount)));
  for (long i = 0; i < _bucketCount; ++i) _buckets[i] = nullptr;
  for (long i = 0; i < oldCount; ++i) {
    for (Node* n = old[i]; n;) {
      Node* next = n->next;
      const unsigned long b = bucketOf(n->id);
      n->next = _buckets[b];
      _buckets[b] = n;
      n = next;
    }
  }
  _allocator->freeBlock(old, sizeof(Node*) * (unsigned long)(oldCount));
}

// --- solver object ---

namespace {

enum : long {
  AllDiffInferenceLevel = 2,
  AllMinDistanceInferenceLevel = 6,
  CountDifferentInferenceLevel = 104,
};

// The inference-level parameter of a constraint's kind, or 0 for a kind
// without one.
long levelParameterOf(const QorExtractableI* c) {
  if (c->isType(QorAllDiffI::GetTypeInfo())) return AllDiffInferenceLevel;
  if (c->isType(QorAllMinDistanceI::GetTypeInfo())) return AllMinDistanceInferenceLevel;
  if (c->isType(QorCountDifferentI::GetTypeInfo())) return CountDifferentInferenceLevel;
  return 0;
}

}  // namespace

void QorCPI::createConstraintInferenceLevels() {
  _inferenceLevels = QacNewIn<QorCPInferenceLevelTable>(_persistentAllocator, _persistentAllocator);
}

void QorCPI::destroyConstraintInferenceLevels() {
  QacDestroyIn(_persistentAllocator, _inferenceLevels);
  _inferenceLevels = nullptr;
}

void QorCPI::resetConstraintInferenceLevels() {
  destroyConstraintInferenceLevels();
  createConstraintInferenceLevels();
}

long QorCPI::getInferenceLevel(long parameter) const {
  const long level = _engineInstance->getFastIntParameter(parameter);
  if (level != QacCPEngineParam::Default) return level;
  return _engineInstance->getFastIntParameter(QacCPEngineParam::DefaultInferenceLevel);
}

long QorCPI::getFilterLevel(long parameter) const {
  const long level = getInferenceLevel(parameter);
  return level >= QacCPEngineParam::Basic && level <= QacCPEngineParam::Extended ? level - 3 : 0;
}

long QorCPI::getInferenceLevel(const void* constraint) const {
  const QorExtractableI* c = static_cast<const QorExtractableI*>(constraint);
  const long recorded = _inferenceLevels->find(c->getId());
  if (recorded >= 0) return recorded;
  const long parameter = levelParameterOf(c);
  if (!parameter) return QacCPEngineParam::Default;
  return getInferenceLevel(parameter);
}

void QorCPI::setInferenceLevel(const void* constraint, long level) {
  if (level < QacCPEngineParam::Default || level > QacCPEngineParam::Extended)
    throw QorCP::Exception(-1, "Inference level is outside range");
  const QorExtractableI* c = static_cast<const QorExtractableI*>(constraint);
  if (!levelParameterOf(c)) throw QorCP::Exception(-1, "Inference level cannot be changed for this constraint");
  _inferenceLevels->set(c->getId(), level);
}

long QorCPI::getFilterLevel(const void* constraint) const {
  const long level = getInferenceLevel(constraint);
  return level >= QacCPEngineParam::Basic && level <= QacCPEngineParam::Extended ? level - 3 : 0;
}

// --- handle ---

long QorCP::_getInferenceLevel(const QorConstraint& constraint) const {
  QorCPI* cp = checkImpl();
  if (!constraint.getImpl()) throw EmptyHandle("QorConstraint is an empty handle");
  return translated([&] { return cp->getInferenceLevel(constraint.getImpl()); });
}

void QorCP::_setInferenceLevel(const QorConstraint& constraint, long level) const {
  QorCPI* cp = checkImpl();
  if (!constraint.getImpl()) throw EmptyHandle("QorConstraint is an empty handle");
  translated([&] { cp->setInferenceLevel(constraint.getImpl(), level); });
}

void QorCP::_resetConstraintInferenceLevels() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->resetConstraintInferenceLevels(); });
}

// --- starting point ---

void QorCP::_clearStartingPoint() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->clearStartingPoint(); });
}

// Mark arrays, the decision-expression map and the expander and evaluator hooks.
#include <cstdlib>
#include <cstring>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/hash.h"

namespace {
void** makeMarkBlock(long length) {
  void** block = static_cast<void**>(std::malloc(static_cast<size_t>(length + 1003) * sizeof(void*)));
  if (!block) throw QorMemoryException();
  std::memset(block, 0, static_cast<size_t>(length + 1003) * sizeof(void*));
  block[2] = reinterpret_cast<void*>(length + 1000);
  return block;
}
long capacityOf(void** block) { return reinterpret_cast<long>(block[2]); }
}  // namespace

void QorEnvI::initMarkArray(void** block) {
  long length = _idManager->getMaxId();
  std::memset(block, 0, static_cast<size_t>(length + 1003) * sizeof(void*));
  block[2] = reinterpret_cast<void*>(length + 1000);
}

void QorEnvI::useMTSafeNormalization(long flag) {
  if (flag && !_mtSafeNormalization) {
    void** block = makeMarkBlock(_idManager->getMaxId());
    block[0] = _markArrays;
    _markArrays = block;
  } else if (!flag && _mtSafeNormalization) {
    freeMarks();
  }
  _mtSafeNormalization = flag;
}

void** QorEnvI::getMarkArray() {
  if (!_mtSafeNormalization) throw QorNotSupportedOperation();
  QorEnvMutexScope lock(_envMutex);
  long length = _idManager->getMaxId();
  void*** link = reinterpret_cast<void***>(&_markArrays);
  while (void** block = *link) {
    if (!block[1]) {
      if (capacityOf(block) < length) {
        void** fresh = makeMarkBlock(length);
        fresh[0] = block[0];
        *link = fresh;
        std::free(block);
        block = fresh;
      }
      block[1] = reinterpret_cast<void*>(1L);
      return block + 3;
    }
    link = reinterpret_cast<void***>(&block[0]);
  }
  void** fresh = makeMarkBlock(length);
  *link = fresh;
  fresh[1] = reinterpret_cast<void*>(1L);
  return fresh + 3;
}

void QorEnvI::releaseMarkArray(void** marks) {
  QorEnvMutexScope lock(_envMutex);
  marks[-2] = nullptr;
}

void QorEnvI::freeMarks() {
  while (_markArrays) {
    void** next = static_cast<void**>(_markArrays[0]);
    std::free(_markArrays);
    _markArrays = next;
  }
}

QorAny2BoolHashTable* QorEnvI::getDecisionExprMap() {
  if (!_decisionExprMap) _decisionExprMap = new (this) QorAny2BoolHashTable(_generalAlloc, 31);
  return _decisionExprMap;
}

QorExpanderI* QorEnvI::getExpander() {
  if (!_expander && _expanderFactory) {
    QorLocalEnvI* local = _localEnv;
    _localEnv = nullptr;
    try {
      _expander = static_cast<QorExpanderI*>(_expanderFactory(this));
    } catch (...) {
      _localEnv = local;
      throw;
    }
    _localEnv = local;
  }
  return _expander;
}

QorAlgorithmI* QorEnvI::getModelEvaluator() {
  if (!_expanderFactory) return nullptr;
  QorExpanderI* e = getExpander();
  return e ? e->getModelEvaluator() : nullptr;
}

// Shared variable domains, one per bounds, and guarded expression release.
#include <cstdint>
#include <limits>
#include <new>

#include "modelling/collections/range.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"
#include "modelling/env/hash.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"

// Keys of the two tables: the bounds of the domain.
struct QorDomainBounds {
  double numLb, numUb;
  long intLb, intUb;
};

namespace {
const double MaxFinite = std::numeric_limits<double>::max();

long numDomainHash(const QorDomainBounds* k, long n) {
  double lb = (k->numLb < -MaxFinite || k->numLb > MaxFinite) ? -14 : k->numLb;
  double ub = (k->numUb < -MaxFinite || k->numUb > MaxFinite) ? 27 : k->numUb;
  uint64_t sum = static_cast<uint64_t>(QorNumDataTableHashFunction(lb, n)) +
                 static_cast<uint64_t>(QorNumDataTableHashFunction(ub, n));
  return static_cast<long>(sum % static_cast<uint64_t>(n));
}
long numDomainComp(const QorDomainBounds* a, const QorDomainBounds* b) {
  return a->numLb == b->numLb && a->numUb == b->numUb;
}
long intDomainHash(const QorDomainBounds* k, long n) {
  long lb = (k->intLb == QorIntMax || k->intLb == -QorIntMax) ? 13 : k->intLb;
  long ub = (k->intUb == QorIntMax || k->intUb == -QorIntMax) ? 113 : k->intUb;
  uint64_t h = (17 * static_cast<uint64_t>(QorIntDataTableHashFunction(lb, n))) ^
               static_cast<uint64_t>(QorIntDataTableHashFunction(ub, n));
  return static_cast<long>(h % static_cast<uint64_t>(n));
}
long intDomainComp(const QorDomainBounds* a, const QorDomainBounds* b) {
  return a->intLb == b->intLb && a->intUb == b->intUb;
}
typedef QorEnvHashTable<const QorDomainBounds*, QorVarDomainI*> DomainTable;
}  // namespace

class QorSharedDomains {
 public:
  explicit QorSharedDomains(QorEnvI* env)
      : num(env->getGeneralAllocator(), 31, &numDomainHash, &numDomainComp),
        ints(env->getGeneralAllocator(), 31, &intDomainHash, &intDomainComp) {}
  DomainTable num;
  DomainTable ints;
};

namespace {
QorSharedDomains* tables(QorEnvI* env) {
  QorSharedDomains* d = env->getSharedDomains();
  if (!d) {
    d = new (env->alloc(sizeof(QorSharedDomains))) QorSharedDomains(env);
    env->setSharedDomains(d);
  }
  return d;
}

const QorDomainBounds* keyCopy(QorEnvI* env, const QorDomainBounds& probe) {
  return new (env->alloc(sizeof(QorDomainBounds))) QorDomainBounds(probe);
}
}  // namespace

QorNumVarDomainI* QorEnvI::getOrMakeSharedDomain(double lb, double ub) {
  if (lb == 0 && ub > MaxFinite) return nullptr;
  if (_localEnv) return new (alloc(sizeof(QorNumVarDomainI))) QorNumVarDomainI(lb, ub);
  DomainTable& t = tables(this)->num;
  QorDomainBounds probe{lb, ub, 0, 0};
  if (DomainTable::Entry* e = t.lookup(&probe)) return static_cast<QorNumVarDomainI*>(e->value);
  QorNumSharedVarDomainI* d = new (alloc(sizeof(QorNumSharedVarDomainI))) QorNumSharedVarDomainI(lb, ub);
  t.addWithoutCheck(keyCopy(this, probe), d);
  return d;
}

QorNumVarDomainI* QorEnvI::getOrMakeSharedDomain(QorNumRangeI* range) {
  return getOrMakeSharedDomain(range->getLB(), range->getUB());
}

QorVarDomainI* QorEnvI::getOrMakeSharedDomain(long lb, long ub) {
  bool boolean = lb == 0 && ub == 1;
  if (_localEnv) {
    if (boolean) return new (alloc(sizeof(QorBoolVarDomainI))) QorBoolVarDomainI(0, 1);
    return new (alloc(sizeof(QorIntVarDomainI))) QorIntVarDomainI(lb, ub, 0);
  }
  DomainTable& t = tables(this)->ints;
  QorDomainBounds probe{0, 0, lb, ub};
  if (DomainTable::Entry* e = t.lookup(&probe)) return e->value;
  QorVarDomainI* d;
  if (boolean)
    d = new (alloc(sizeof(QorBoolSharedVarDomainI))) QorBoolSharedVarDomainI();
  else
    d = new (alloc(sizeof(QorIntSharedVarDomainI))) QorIntSharedVarDomainI(lb, ub);
  t.addWithoutCheck(keyCopy(this, probe), d);
  return d;
}

QorVarDomainI* QorEnvI::getOrMakeSharedDomain(QorIntRangeI* range) {
  return getOrMakeSharedDomain(static_cast<long>(range->getLB()), static_cast<long>(range->getUB()));
}

bool QorEnvI::isDestroyedByRemoval(const void* e) const { return _activeBin && _activeBin->isDestroyed(e); }

void QorEnvI::release(QorNumExprI* e) {
  if (_ending || isDestroyedByRemoval(e)) return;
  e->release();
}

void QorEnvI::release(QorGeneratorI* e) {
  if (_ending || isDestroyedByRemoval(e)) return;
  e->release();
}

void QorEnvI::release(QorComprehensionI* e) {
  if (_ending || isDestroyedByRemoval(e)) return;
  e->release();
}

// --- symbols ---

QorSymbolI* QorEnvI::getSymbol(const char* text) const { return _symbols->get(text); }

bool QorEnvI::hasSymbol(const char* text) const {
  if (!text || !_symbols->hasBuckets()) return false;
  return _symbols->lookup(text) != nullptr;
}

QorSymbolI* QorEnvI::makeSymbol(const char* text) { return _symbols->make(text); }

// --- term cells ---

QorNumLinExprTermI* QorEnvI::newTerm(QorNumVarI* var, double coef) {
  void* p = _localEnv ? _localEnv->alloc(sizeof(QorNumLinExprTermI)) : _termPool24->alloc(_memory);
  QorNumLinExprTermI* t = static_cast<QorNumLinExprTermI*>(p);
  t->_var = var;
  t->_next = nullptr;
  t->_coef = coef;
  return t;
}

QorNumQuadExprTermI* QorEnvI::newTerm(QorNumVarI* x, QorNumVarI* y, double coef) {
  void* p = _localEnv ? _localEnv->alloc(sizeof(QorNumQuadExprTermI)) : _termPool32->alloc(_memory);
  QorNumQuadExprTermI* t = static_cast<QorNumQuadExprTermI*>(p);
  bool xFirst = x->getId() > y->getId();
  t->_var1 = xFirst ? x : y;
  t->_var2 = xFirst ? y : x;
  t->_next = nullptr;
  t->_coef = coef;
  return t;
}

void QorEnvI::recycleTerm(QorNumLinExprTermI* cell) {
  if (_localEnv)
    _localEnv->free(cell, sizeof(QorNumLinExprTermI));
  else
    _termPool24->free(cell);
}

void QorEnvI::recycleTerm(QorNumQuadExprTermI* cell) {
  if (_localEnv)
    _localEnv->free(cell, sizeof(QorNumQuadExprTermI));
  else
    _termPool32->free(cell);
}
